#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Qix {

/// One input device as a back end (SDL2, a fake in tests) reports it. Names are text already
/// decoded (the back end declares UTF-8 for names that carry no encoding). Main thread only.
class GameInputDevice
{
public:
    virtual ~GameInputDevice() = default;

    virtual QString name() const = 0;
    virtual int elementCount() const = 0;
    /// The name of the element at a 0-based position; none when that position has no element.
    virtual std::optional<QString> elementName(int index) const = 0;
    /// The element's value as of the back end's last update: a pressed button reads 128, a
    /// released one 0, axes their raw position. 0 for no element and for a device that is gone.
    virtual qint64 elementValue(int index) const = 0;
    /// False once the device was unplugged; it never comes back as the same object.
    virtual bool isAttached() const = 0;
};

/// One element of a device as a value: the device object and the element's 0-based position.
/// Two are the same element when both the device object and the position are the same.
struct GameInputElement
{
    std::shared_ptr<GameInputDevice> device;
    int index = -1;

    /// The element's name; empty when the device has none there.
    QString name() const
    {
        return device ? device->elementName(index).value_or(QString()) : QString();
    }
    qint64 value() const { return device ? device->elementValue(index) : 0; }
    bool operator==(const GameInputElement &other) const
    {
        return device == other.device && index == other.index;
    }
};

/// The device facility behind the input device manager: the devices connected now, and one
/// update of their state per poll tick.
class GameInputManager
{
public:
    virtual ~GameInputManager() = default;

    virtual int deviceCount() const = 0;
    /// The device at a 0-based position; the same object on every call.
    virtual std::shared_ptr<GameInputDevice> device(int index) const = 0;
    /// Reads the devices' current state (and notices unplugged ones).
    virtual void update() = 0;
};

/// A facility without devices, for a system where none can be reached.
class NoGameInput : public GameInputManager
{
public:
    int deviceCount() const override { return 0; }
    std::shared_ptr<GameInputDevice> device(int) const override { return {}; }
    void update() override {}
};

/// Makes a device facility; device managers take one so that back ends can be combined.
using GameInputFactory = std::function<std::unique_ptr<GameInputManager>()>;

/// What the factory makes; a facility without devices for an empty factory or a null result.
inline std::unique_ptr<GameInputManager> createGameInput(const GameInputFactory &factory)
{
    std::unique_ptr<GameInputManager> made = factory ? factory() : nullptr;
    return made ? std::move(made) : std::make_unique<NoGameInput>();
}

} // namespace Qix
