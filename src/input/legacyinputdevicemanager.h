#pragma once

#include "input/gameinput.h"
#include "input/inputelementregistry.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace Qix {

class InputElement;
class KeyboardState;

/// The device manager of the older design, kept to read the device bindings of the older
/// preferences ("inputMapping") when their shortcuts are carried over: its element registry
/// resolves an older shortcut's negative code to the device and elements it named. It also has
/// the older way of learning a binding (the buttons held together on one device), its block
/// list, the rest values it learns, and its device listing. Main thread only.
class LegacyInputDeviceManager
{
public:
    using GameInputFactory = Qix::GameInputFactory;

    /// makeGameInput makes the device facility once; an empty function (or a null result)
    /// gives one without devices, which is all that reading older bindings needs. keyboard
    /// (not owned) answers pollKeyboard; none: no key is down.
    explicit LegacyInputDeviceManager(GameInputFactory makeGameInput = {},
                                      const KeyboardState *keyboard = nullptr);
    ~LegacyInputDeviceManager();
    LegacyInputDeviceManager(const LegacyInputDeviceManager &) = delete;
    LegacyInputDeviceManager &operator=(const LegacyInputDeviceManager &) = delete;

    /// Makes the device facility when there is none and binds the registry to it; does nothing
    /// once it is made.
    void reset();
    GameInputManager *getManager() const { return mManager.get(); }
    /// The facility's devices in its order.
    QList<std::shared_ptr<GameInputDevice>> allDevices() const;

    /// The block list: the name contains "Mouse", "Keyboard" or "Trackpad", or is "USB Receiver"
    /// or empty (letter case ignored, not trimmed).
    static bool isInvalidDeviceName(const QString &name);
    /// True for none and for a blocked name.
    static bool isInvalidDevice(const GameInputDevice *device);
    /// An axis of a mouse or trackpad.
    static bool isMouseAxis(const GameInputElement &element);
    /// True for none, for a mouse axis and for an element whose name starts with "Page".
    static bool isInvalidElement(const GameInputElement &element);

    /// Updates the devices and notes the buttons that went down; then the binding of the
    /// buttons held now on the device of the one held longest, registered the first time it
    /// is seen. None when no button is held.
    std::shared_ptr<InputElement> pollDevices();
    /// Whether the element moved from its rest value; the first test learns the rest value.
    bool elementIsTriggered(const GameInputElement &element);
    /// Relearns every element's rest value from its value now.
    void resetDefaultElementValues();
    /// One line per device (LF between), " (ignored)" after a blocked one.
    QString listAllElements() const;

    // --- the element registry -------------------------------------------------------------
    InputElementRegistry &elements() { return m_registry; }
    const InputElementRegistry &elements() const { return m_registry; }
    void fromString(const QString &text) { m_registry.fromString(text); }
    QString toString() const { return m_registry.toString(); }
    std::shared_ptr<InputElement> getElement(qint64 code) const
    {
        return m_registry.getElement(code);
    }
    const QList<qint64> &keycodes() const { return m_registry.keycodes(); }

protected:
    void pollElement(const GameInputElement &element);
    void pollDevice(const std::shared_ptr<GameInputDevice> &device);

private:
    struct ElementKey
    {
        const GameInputDevice *device;
        int index;
        bool operator==(const ElementKey &other) const
        {
            return device == other.device && index == other.index;
        }
    };
    friend size_t qHash(const ElementKey &key, size_t seed)
    {
        return qHashMulti(seed, key.device, key.index);
    }
    static QString restValueKey(const GameInputElement &element);

    InputElementRegistry m_registry;
    std::unique_ptr<GameInputManager> mManager;
    GameInputFactory m_makeGameInput;
    /// The buttons seen going down and not yet up, in the order they went down.
    QList<GameInputElement> mCurrentButtons;
    struct PriorValue
    {
        GameInputElement element; ///< keeps the device the key points to alive
        qint64 value = 0;
    };
    /// Each element's value at its last poll, by element identity.
    QHash<ElementKey, PriorValue> mPriorValues;
    /// Rest values under "<device>/<element>", lower case.
    QHash<QString, qint64> defaultElementValues;
};

} // namespace Qix
