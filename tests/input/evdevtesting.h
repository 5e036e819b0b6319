#pragma once

// In-memory Linux input devices for the evdev back end.
#include "input/evdevgameinput.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <libevdev/libevdev.h>

#include <memory>
#include <utility>

namespace QixTest {

using EvdevHandle = std::unique_ptr<libevdev, decltype(&libevdev_free)>;

/// An in-memory input device with a name, USB ids and the given codes.
inline EvdevHandle makeEvdev(const char *name, quint16 vendor, quint16 product,
                             std::initializer_list<std::pair<unsigned, unsigned>> codes)
{
    EvdevHandle device(libevdev_new(), &libevdev_free);
    libevdev_set_name(device.get(), name);
    libevdev_set_id_bustype(device.get(), BUS_USB);
    libevdev_set_id_vendor(device.get(), vendor);
    libevdev_set_id_product(device.get(), product);
    libevdev_enable_event_type(device.get(), EV_SYN);
    for (const auto &[type, code] : codes) {
        input_absinfo axis{0, 0, 255, 0, 0, 1};
        libevdev_enable_event_code(device.get(), type, code, type == EV_ABS ? &axis : nullptr);
    }
    return device;
}

inline EvdevHandle vecPedal()
{
    return makeEvdev("VEC  VEC USB Footpedal", 0x05f3, 0x00ff,
                     {{EV_KEY, BTN_0}, {EV_KEY, BTN_1}, {EV_KEY, BTN_2}, {EV_MSC, MSC_SCAN}});
}

inline EvdevHandle twoButtons()
{
    return makeEvdev("Acme Corp Acme Foot Switch", 0x1234, 0x0002,
                     {{EV_KEY, BTN_1}, {EV_KEY, BTN_0}});
}

inline void press(const EvdevHandle &device, unsigned code, bool down)
{
    libevdev_set_event_value(device.get(), EV_KEY, code, down ? 1 : 0);
}

/// A device of the test's list: its state is set by the test, it goes away when told, and it
/// notes whether it was read once gone and when it was closed.
class FakeEvdev : public Qix::EvdevDevice
{
public:
    struct Log
    {
        int reads = 0;
        int readsWhenGone = 0;
        bool closed = false;
    };

    FakeEvdev(EvdevHandle device, QString product, std::shared_ptr<Log> log)
        : m_device(std::move(device))
        , m_product(std::move(product))
        , m_log(std::move(log))
    {}
    ~FakeEvdev() override { m_log->closed = true; }

    const libevdev *evdev() const override { return m_device.get(); }
    QString productName() const override { return m_product; }
    bool readEvents(int limit) override
    {
        EXPECT_EQ(limit, Qix::EvdevGameInput::EventsPerUpdate);
        ++m_log->reads;
        if (*gone)
            ++m_log->readsWhenGone;
        return !*gone;
    }

    std::shared_ptr<bool> gone = std::make_shared<bool>(false);

private:
    EvdevHandle m_device;
    QString m_product;
    std::shared_ptr<Log> m_log;
};

class FakeEvdevList : public Qix::EvdevDeviceSource
{
public:
    explicit FakeEvdevList(QList<std::shared_ptr<Qix::EvdevDevice>> devices)
        : m_devices(std::move(devices))
    {}
    QList<std::shared_ptr<Qix::EvdevDevice>> openDevices() override
    {
        return std::exchange(m_devices, {});
    }

private:
    QList<std::shared_ptr<Qix::EvdevDevice>> m_devices;
};

} // namespace QixTest
