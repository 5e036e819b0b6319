#pragma once

#include "input/gameinput.h"

#include <QList>

#include <memory>
#include <vector>

namespace Qix {

/// Several device facilities as one: the devices of each in turn, a device whose name an
/// earlier one has already (letter case ignored) left out, since the device manager knows
/// devices by name. Every update reaches every facility.
class CombinedGameInput : public GameInputManager
{
public:
    explicit CombinedGameInput(std::vector<std::unique_ptr<GameInputManager>> parts);
    ~CombinedGameInput() override;

    int deviceCount() const override;
    std::shared_ptr<GameInputDevice> device(int index) const override;
    void update() override;

private:
    std::vector<std::unique_ptr<GameInputManager>> m_parts;
    QList<std::shared_ptr<GameInputDevice>> m_devices;
};

} // namespace Qix
