/*
 * Translates between Windows virtual-key codes and the key names shown and stored for shortcuts,
 * and builds key combinations from them. One shared table, filled on construction, maps codes to
 * names and lower-case names to codes. KeyCombo goes through that table in both directions and
 * falls back on the name as it was given when no code is known for it. A combination can also be
 * taken from a key code together with the modifiers held at that moment.
 */
#include "input/keycombo.h"

#include "base/logger.h"
#include "input/keyboardstate.h"

using namespace Qt::StringLiterals;

namespace Qix {

KeyCodeTable::KeyCodeTable()
{
    addKeyboardIndependentCodesWin();
}

const KeyCodeTable &KeyCodeTable::shared()
{
    // The table is built at the first call, and the language guarantees that this happens once. It
    // is const, so callers can share the reference.
    static const KeyCodeTable table;
    return table;
}

QString KeyCodeTable::name(qint64 code) const
{
    const auto it = m_names.constFind(code);
    // A code without an entry still gets a readable name: 7 gives "Key7". That name is not in the
    // table, so looking it up yields NoKey.
    return it != m_names.constEnd() ? *it : u"Key"_s + QString::number(code);
}

qint64 KeyCodeTable::code(const QString &name) const
{
    // addKeyCode stores the names in lower case, so "ESC" and "Esc" both find 27.
    return m_codes.value(name.toLower(), KeyCombo::NoKey);
}

// The last call wins in both directions. The two lookups come before the inserts because the log
// lines quote the entries about to be replaced. A code that gets a second name can still be found
// under its first one.
void KeyCodeTable::addKeyCode(qint64 code, const QString &name, SharedName shared)
{
    const auto known = m_names.constFind(code);
    if (known != m_names.constEnd()) {
        Logger::warning(u"keys"_s, u"Key code %1 is named \"%2\", replacing \"%3\""_s.arg(code).arg(
                                       name, *known));
    }
    const auto taken = m_codes.constFind(name.toLower());
    if (taken != m_codes.constEnd()) {
        const QString line
            = u"Multiple keys are named \"%1\" (key codes %2, %3)"_s.arg(name).arg(code).arg(*taken);
        // The table's own double is no news at every launch.
        if (shared == SharedName::Known)
            Logger::debug(u"keys"_s, line);
        else
            Logger::warning(u"keys"_s, line);
    }
    m_codes.insert(name.toLower(), code);
    m_names.insert(code, name);
}

void KeyCodeTable::addKeyboardIndependentCodesWin()
{
    const auto add
        = [this](qint64 code, const char *name) { addKeyCode(code, QString::fromUtf8(name)); };
    add(8, "Back");
    add(9, "Tab");
    add(12, "Clear");
    add(13, "Enter");
    add(16, "Shift");
    add(17, "Ctrl");
    add(18, "Alt");
    add(19, "Pause");
    add(20, "Caps Lock");
    add(21, "IME Kana");
    add(23, "IME Junja");
    add(24, "IME Final");
    add(25, "IME Kanji");
    add(27, "Esc");
    add(28, "IME Convert");
    add(29, "IME Nonconvert");
    add(30, "IME Accept");
    add(31, "IME Mode Change");
    add(32, "Space");
    add(33, "PageUp");
    add(34, "PageDown");
    add(35, "End");
    add(36, "Home");
    add(37, "Left");
    add(38, "Up");
    add(39, "Right");
    add(40, "Down");
    add(41, "Select");
    add(42, "Print");
    add(43, "Execute");
    add(44, "PrintScr");
    add(45, "Ins");
    add(46, "Del");
    add(47, "Help");
    for (int digit = 0; digit <= 9; ++digit)
        addKeyCode(48 + digit, QString::number(digit));
    // Codes 65 to 90 are the letters A to Z. Their names are lower case here, and
    // triggerDescription raises them for display.
    for (int letter = 0; letter < 26; ++letter)
        addKeyCode(65 + letter, QString(QChar(u'a' + letter)));
    add(91, "LWin");
    add(92, "RWin");
    add(93, "Apps");
    // The keypad digits have codes 96 to 105 and the prefix "KP", which keeps them apart from the
    // digits 48 to 57 of the main row.
    for (int digit = 0; digit <= 9; ++digit)
        addKeyCode(96 + digit, u"KP"_s + QString::number(digit));
    add(106, "KP*");
    add(107, "KP+");
    add(108, "KPSep");
    add(109, "KP-");
    add(110, "KP.");
    add(111, "KP/");
    // F1 is 111 + 1 = 112 and F24 is 135.
    for (int f = 1; f <= 24; ++f)
        addKeyCode(111 + f, u"F"_s + QString::number(f));
    add(144, "NumLock");
    add(145, "ScrLock");
    // The sided modifiers have names of their own, apart from the general "Shift", "Ctrl" and
    // "Alt" at 16 to 18.
    add(160, "LShift");
    add(161, "RShift");
    add(162, "LControl");
    add(163, "RControl");
    add(164, "LMenu");
    add(165, "RMenu");
    add(166, "BrowserBack");
    add(167, "BrowserFwd");
    add(168, "BrowserRefresh");
    add(169, "BrowserStop");
    add(170, "BrowserSearch");
    add(171, "BrowserFaves");
    add(172, "BrowserStartHome");
    add(173, "VolMute");
    add(174, "VolDown");
    add(175, "VolUp");
    add(176, "NextTrack");
    add(177, "PrevTrack");
    add(178, "Stop");
    add(179, "PlayPause");
    add(180, "StartMail");
    add(181, "SelectMedia");
    add(182, "StartApp1");
    add(183, "StartApp2");
    add(186, ";");
    add(187, "+");
    add(188, ",");
    add(189, "-");
    add(190, ".");
    add(191, "/");
    add(192, "`");
    add(219, "[");
    add(220, "\\");
    add(221, "]");
    add(222, "'");
    add(223, "OEM8");
    add(226, "OEM102");
    add(229, "IME Process");
    add(246, "Attn");
    add(247, "CrSel");
    add(248, "ExSel");
    add(249, "EraseEOF");
    add(250, "Play");
    add(251, "Zoom");
    add(253, "PA1");
    // VK_OEM_CLEAR shares its name with VK_CLEAR (12); the name looks up this code.
    addKeyCode(254, u"Clear"_s, SharedName::Known);
    add(255, "Fn");
}

QString KeyCombo::triggerDescription() const
{
    const QString name = keyName();
    // One-character names are the letters, digits and punctuation keys; raising the case changes
    // just the letters, so "a" is shown as "A" while "Esc" stays as it is.
    return name.size() == 1 ? name.toUpper() : name;
}

void KeyCombo::reset()
{
    keyCode = NoKey;
    commandKey = false;
    controlKey = false;
    shiftKey = false;
    setAltKey(false);
}

QString KeyCombo::keyName() const
{
    // The name as given is used when there is no code, so a name the table does not know is not
    // lost.
    return keyCode == NoKey ? rawKeyName : keyCodeToName(keyCode);
}

void KeyCombo::setKeyName(const QString &name)
{
    // Both forms are kept. "ESC" sets the code 27 and reads back as "Esc", the table's spelling;
    // an unknown name sets NoKey and reads back unchanged.
    rawKeyName = name;
    keyCode = keyNameToCode(name);
}

QString KeyCombo::keyCodeToName(qint64 code)
{
    return KeyCodeTable::shared().name(code);
}

qint64 KeyCombo::keyNameToCode(const QString &name)
{
    return KeyCodeTable::shared().code(name);
}

std::shared_ptr<KeyCombo> KeyCombo::fromWindowsEvent(qint64 code, const KeyboardState &keyboard)
{
    auto combo = std::make_shared<KeyCombo>();
    combo->keyCode = code;
    // The modifiers are read once, as the keys physically are now, not as recorded for the event
    // being handled, so the three flags describe the same moment. The code is taken over without a
    // check against the table.
    const Qt::KeyboardModifiers held = keyboard.modifiers();
    combo->shiftKey = held.testFlag(Qt::ShiftModifier);
    combo->controlKey = held.testFlag(Qt::ControlModifier);
    combo->setAltKey(held.testFlag(Qt::AltModifier));
    return combo;
}

} // namespace Qix
