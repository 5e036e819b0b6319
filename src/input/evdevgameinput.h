#pragma once

#include "input/evdevpedal.h"
#include "input/gameinput.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct input_event;
struct libevdev;

namespace Qix {

/// One opened Linux input device: its capabilities and state in a libevdev object, and the
/// reading of the events that keep that state current. Closing happens in the destructor.
class EvdevDevice
{
public:
    virtual ~EvdevDevice() = default;

    virtual const libevdev *evdev() const = 0;
    /// The USB product string; empty when unknown.
    virtual QString productName() const = 0;
    /// Reads the pending events, at most limit of them, without waiting. False once the device
    /// is gone (unplugged, or reading failed); it is not read again then.
    virtual bool readEvents(int limit) = 0;
};

/// Where the evdev back end finds its devices: the readable devices of the system, or the
/// tests' own.
class EvdevDeviceSource
{
public:
    virtual ~EvdevDeviceSource() = default;
    /// The devices present now, opened; the back end keeps those that are pedals.
    virtual QList<std::shared_ptr<EvdevDevice>> openDevices() = 0;
};

namespace Evdev {

enum class ReadResult {
    Idle, ///< nothing more to read now
    Busy, ///< the limit was reached with events still coming
    Gone, ///< the device went away or cannot be read
};

/// libevdev_next_event of one device: (flags, event) → its return code.
using NextEvent = std::function<int(unsigned flags, input_event &event)>;

/// Reads events until none is pending or limit events were read, following libevdev's
/// resynchronisation after dropped events. Any error but "nothing pending" means gone.
ReadResult drainEvents(const NextEvent &next, int limit);

} // namespace Evdev

/// The foot pedals that are neither keyboards nor joysticks (so SDL does not list them), read
/// through Linux input devices with libevdev: the VEC Infinity and other button-only pedals
/// (see EvdevPedal). The devices are those present when it is made; one bounded, non-blocking
/// read per device per update. A device that goes away reads released and disconnected and is
/// closed, never read again. Main thread only.
class EvdevGameInput : public GameInputManager
{
public:
    /// Events read per device and update; a flooding device catches up over later ticks.
    static constexpr int EventsPerUpdate = 256;

    /// The system's devices (/dev/input/event*).
    EvdevGameInput();
    explicit EvdevGameInput(std::unique_ptr<EvdevDeviceSource> source);
    ~EvdevGameInput() override;

    int deviceCount() const override;
    std::shared_ptr<GameInputDevice> device(int index) const override;
    void update() override;

private:
    QList<std::shared_ptr<GameInputDevice>> m_devices;
};

} // namespace Qix
