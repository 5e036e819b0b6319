#include "input/evdevgameinput.h"

#include "input/evdevsystemdevices.h"

#include <libevdev/libevdev.h>

#include <cerrno>

namespace Qix {

namespace Evdev {

ReadResult drainEvents(const NextEvent &next, int limit)
{
    unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
    input_event event{};
    for (int read = 0; read < limit; ++read) {
        const int rc = next(flags, event);
        if (rc == LIBEVDEV_READ_STATUS_SUCCESS)
            continue;
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // Events were dropped; libevdev hands out the state difference until -EAGAIN.
            flags = LIBEVDEV_READ_FLAG_SYNC;
            continue;
        }
        if (rc == -EAGAIN && flags == LIBEVDEV_READ_FLAG_SYNC) {
            flags = LIBEVDEV_READ_FLAG_NORMAL;
            continue;
        }
        if (rc == -EAGAIN || rc == -EINTR)
            return ReadResult::Idle;
        return ReadResult::Gone;
    }
    return ReadResult::Busy;
}

} // namespace Evdev

namespace {

class EvdevGameDevice : public GameInputDevice
{
public:
    EvdevGameDevice(std::shared_ptr<EvdevDevice> device, EvdevPedal pedal)
        : m_device(std::move(device))
        , m_pedal(std::move(pedal))
    {}

    QString name() const override { return m_pedal.name; }
    int elementCount() const override { return int(m_pedal.elementNames.size()); }
    std::optional<QString> elementName(int index) const override
    {
        if (index < 0 || index >= m_pedal.elementNames.size())
            return std::nullopt;
        return m_pedal.elementNames.at(index);
    }
    qint64 elementValue(int index) const override
    {
        return m_device ? m_pedal.value(m_device->evdev(), index) : 0;
    }
    bool isAttached() const override { return m_device != nullptr; }

    void update()
    {
        // A device that is gone is closed at once; its elements read released from now on.
        if (m_device && !m_device->readEvents(EvdevGameInput::EventsPerUpdate))
            m_device.reset();
    }

private:
    std::shared_ptr<EvdevDevice> m_device;
    EvdevPedal m_pedal;
};

} // namespace

EvdevGameInput::EvdevGameInput()
    : EvdevGameInput(std::make_unique<EvdevSystemDevices>())
{}

EvdevGameInput::EvdevGameInput(std::unique_ptr<EvdevDeviceSource> source)
{
    if (!source)
        return;
    for (std::shared_ptr<EvdevDevice> &device : source->openDevices()) {
        if (!device)
            continue;
        if (std::optional<EvdevPedal> pedal
            = EvdevPedal::fromDevice(device->evdev(), device->productName())) {
            m_devices << std::make_shared<EvdevGameDevice>(std::move(device), std::move(*pedal));
        }
        // Any other device is closed here, unread.
    }
}

EvdevGameInput::~EvdevGameInput() = default;

int EvdevGameInput::deviceCount() const
{
    return int(m_devices.size());
}

std::shared_ptr<GameInputDevice> EvdevGameInput::device(int index) const
{
    return m_devices.value(index);
}

void EvdevGameInput::update()
{
    for (const auto &device : m_devices)
        static_cast<EvdevGameDevice &>(*device).update();
}

} // namespace Qix
