#pragma once

#include "input/gameinput.h"

#include <QList>

#include <memory>

namespace Qix {

/// Foot pedals and game controllers through SDL2's joystick and game-controller API. The
/// devices are those connected when it is made; one SDL joystick update per poll tick. Game
/// controllers (those in SDL's controller database) name their buttons by SDL's names
/// ("a", "back", "dpup" …), other joysticks "Button 1", "Button 2" …; axes are elements whose
/// names carry "Axis", which the device records leave out. A pressed button reads 128. Events
/// are read also while the program is in the background; the polls decide what to do then.
class SdlGameInput : public GameInputManager
{
public:
    SdlGameInput();
    ~SdlGameInput() override;
    SdlGameInput(const SdlGameInput &) = delete;
    SdlGameInput &operator=(const SdlGameInput &) = delete;

    /// False when SDL could not start; there are no devices then.
    bool isStarted() const { return m_started; }

    int deviceCount() const override;
    std::shared_ptr<GameInputDevice> device(int index) const override;
    void update() override;

private:
    bool m_started = false;
    QList<std::shared_ptr<GameInputDevice>> m_devices;
};

} // namespace Qix
