#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace Qix {

class GameInputDevice;
class GameInputManager;
class InputElement;
class KeyboardState;
class TypedDictionary;
struct GameInputElement;

/// The older binding model's table of inputs, which both device managers hold: every binding
/// (an InputElement) under its own code, device bindings numbered -11, -12 … below the lowest
/// code in use, so they stay clear of the keyboard's virtual-key codes. It reads and writes the
/// table as text (one binding per line), binds the entries to the device facility's live
/// elements, and polls them and the keyboard. Main thread only.
class InputElementRegistry
{
public:
    /// keycodes: the virtual-key codes pollKeyboard tests, in order. keyboard (not owned)
    /// answers whether a key is down; none: no key is.
    explicit InputElementRegistry(QList<qint64> keycodes = {},
                                  const KeyboardState *keyboard = nullptr);
    ~InputElementRegistry();

    /// The device facility the entries are bound to (not owned); every entry is bound anew.
    void setManager(GameInputManager *manager);
    GameInputManager *getManager() const { return mManager; }

    /// Registers the binding under a new code, bound to the facility, unless an equal one is
    /// registered already; the code of the registered one either way.
    qint64 addElement(const std::shared_ptr<InputElement> &element);
    /// The registered binding of that one live element, registered with a new code the first
    /// time.
    std::shared_ptr<InputElement> retrieveInputElement(const GameInputElement &element);
    /// The registered binding equal to this one, or this one under a new code. It keeps the
    /// live elements it holds.
    std::shared_ptr<InputElement> registerHeld(const std::shared_ptr<InputElement> &element);
    /// The first entry of that code; none when there is none.
    std::shared_ptr<InputElement> getElement(qint64 code) const;
    /// One below the lowest code in use, and never above -11.
    qint64 getUniqueKeyCode() const;
    bool isPressed(qint64 code) const;
    /// "<element names> on <device>", or "UNDEFINED" for a code no entry has.
    QString keycodeToLabel(qint64 code) const;
    /// The codes of the entries that went down since the last poll, in table order.
    QList<qint64> poll();
    /// The first of the tested key codes that is down now; -1 when none is.
    qint64 pollKeyboard() const;
    /// {"elements": the dictionary of every entry whose code is listed, each once}.
    TypedDictionary saveAsDict(const QList<qint64> &codes) const;
    /// Replaces the table by the text's lines (any line ending); a line whose code is taken
    /// already is left out with a warning.
    void fromString(const QString &text);
    /// One line per entry, LF between them.
    QString toString() const;
    /// The text to the developer log, which keeps nothing in this program.
    void dumpElements() const;
    /// The virtual-key codes from 8 to 254 without Shift, Control and Alt of either side (238).
    static QList<qint64> keyboardCodes();
    /// The device named "Keyboard".
    static bool isKeyboard(const GameInputDevice &device);

    const QList<std::shared_ptr<InputElement>> &elements() const { return mElements; }
    const QList<qint64> &keycodes() const { return mKeycodes; }

private:
    std::shared_ptr<InputElement> findEqual(const InputElement &element) const;

    QList<std::shared_ptr<InputElement>> mElements;
    QList<qint64> mKeycodes;
    GameInputManager *mManager = nullptr;
    const KeyboardState *m_keyboard;
};

} // namespace Qix
