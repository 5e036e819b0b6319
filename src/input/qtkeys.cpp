/*
 * Translates Qt keys to Windows virtual-key codes through two hashes, one for the keypad and one
 * for all other keys. virtualKeyForQtKey asks the keypad table first when the flag is set, then
 * the main table, and gives NoKey when neither has the key. Both tables are built on first use and
 * only read afterwards. Several Qt keys can share one code, so the mapping cannot be turned round.
 */
#include "input/qtkeys.h"

#include "input/keycombo.h"

#include <QHash>

namespace Qix {

// Holds just the keys whose code differs on the keypad. Qt reports the same key value in both
// places: Key_Minus is 109 here and 189 in the main table.
static const QHash<int, qint64> &keypadCodes()
{
    static const QHash<int, qint64> codes = [] {
        QHash<int, qint64> map;
        // Relies on Qt numbering its digit keys in sequence: Key_7 becomes 96 + 7 = 103, against
        // 55 in the main table.
        for (int digit = 0; digit <= 9; ++digit)
            map.insert(Qt::Key_0 + digit, 96 + digit);
        map.insert(Qt::Key_Asterisk, 106);
        map.insert(Qt::Key_Plus, 107);
        map.insert(Qt::Key_Comma, 108);
        map.insert(Qt::Key_Minus, 109);
        map.insert(Qt::Key_Period, 110);
        map.insert(Qt::Key_Slash, 111);
        return map;
    }();
    return codes;
}

static const QHash<int, qint64> &keyCodes()
{
    static const QHash<int, qint64> codes = [] {
        QHash<int, qint64> map;
        for (int digit = 0; digit <= 9; ++digit)
            map.insert(Qt::Key_0 + digit, 48 + digit);
        // Qt's letter keys are consecutive as well, so Key_C, two after Key_A, becomes 67.
        for (int letter = 0; letter < 26; ++letter)
            map.insert(Qt::Key_A + letter, 65 + letter);
        // Covers F1 to F24, codes 112 to 135. Qt's higher function keys stay out of the table and
        // give NoKey.
        for (int f = 0; f < 24; ++f)
            map.insert(Qt::Key_F1 + f, 112 + f);
        // Keys that share a code cannot be told apart by a trigger: Return and Enter are both 13.
        // A Shift symbol of the digit row takes its digit's code, so "*" is 56, the 8 key, while
        // the keypad's "*" is 106.
        const std::initializer_list<std::pair<int, qint64>> rows = {
            {Qt::Key_Backspace, 8},
            {Qt::Key_Tab, 9},
            {Qt::Key_Backtab, 9}, // Shift+Tab
            {Qt::Key_Clear, 12},
            {Qt::Key_Return, 13},
            {Qt::Key_Enter, 13},
            {Qt::Key_Shift, 16},
            {Qt::Key_Control, 17},
            {Qt::Key_Alt, 18},
            {Qt::Key_Pause, 19},
            {Qt::Key_CapsLock, 20},
            {Qt::Key_Hangul, 21},
            {Qt::Key_Kana_Lock, 21},
            {Qt::Key_Hangul_Jeonja, 23},
            {Qt::Key_Kanji, 25},
            {Qt::Key_Hangul_Hanja, 25},
            {Qt::Key_Escape, 27},
            {Qt::Key_Henkan, 28},
            {Qt::Key_Muhenkan, 29},
            {Qt::Key_Mode_switch, 31},
            {Qt::Key_Space, 32},
            {Qt::Key_PageUp, 33},
            {Qt::Key_PageDown, 34},
            {Qt::Key_End, 35},
            {Qt::Key_Home, 36},
            {Qt::Key_Left, 37},
            {Qt::Key_Up, 38},
            {Qt::Key_Right, 39},
            {Qt::Key_Down, 40},
            {Qt::Key_Select, 41},
            {Qt::Key_Printer, 42},
            {Qt::Key_Execute, 43},
            {Qt::Key_Print, 44}, // the Print Screen key
            {Qt::Key_SysReq, 44},
            {Qt::Key_Insert, 45},
            {Qt::Key_Delete, 46},
            {Qt::Key_Help, 47},
            {Qt::Key_Super_L, 91},
            {Qt::Key_Meta, 91},
            {Qt::Key_Super_R, 92},
            {Qt::Key_Menu, 93},
            {Qt::Key_NumLock, 144},
            {Qt::Key_ScrollLock, 145},
            {Qt::Key_AltGr, 165},
            {Qt::Key_Back, 166},
            {Qt::Key_Forward, 167},
            {Qt::Key_Refresh, 168},
            {Qt::Key_Stop, 169},
            {Qt::Key_Search, 170},
            {Qt::Key_Favorites, 171},
            {Qt::Key_HomePage, 172},
            {Qt::Key_VolumeMute, 173},
            {Qt::Key_VolumeDown, 174},
            {Qt::Key_VolumeUp, 175},
            {Qt::Key_MediaNext, 176},
            {Qt::Key_MediaPrevious, 177},
            {Qt::Key_MediaStop, 178},
            {Qt::Key_MediaPlay, 179},
            {Qt::Key_MediaPause, 179},
            {Qt::Key_MediaTogglePlayPause, 179},
            {Qt::Key_LaunchMail, 180},
            {Qt::Key_LaunchMedia, 181},
            {Qt::Key_Launch0, 182},
            {Qt::Key_Launch1, 183},
            // Punctuation, with the symbol that Shift gives on the same US key.
            {Qt::Key_Semicolon, 186},
            {Qt::Key_Colon, 186},
            {Qt::Key_Equal, 187},
            {Qt::Key_Plus, 187},
            {Qt::Key_Comma, 188},
            {Qt::Key_Less, 188},
            {Qt::Key_Minus, 189},
            {Qt::Key_Underscore, 189},
            {Qt::Key_Period, 190},
            {Qt::Key_Greater, 190},
            {Qt::Key_Slash, 191},
            {Qt::Key_Question, 191},
            {Qt::Key_QuoteLeft, 192},
            {Qt::Key_AsciiTilde, 192},
            {Qt::Key_BracketLeft, 219},
            {Qt::Key_BraceLeft, 219},
            {Qt::Key_Backslash, 220},
            {Qt::Key_Bar, 220},
            {Qt::Key_BracketRight, 221},
            {Qt::Key_BraceRight, 221},
            {Qt::Key_Apostrophe, 222},
            {Qt::Key_QuoteDbl, 222},
            {Qt::Key_Exclam, 49},
            {Qt::Key_At, 50},
            {Qt::Key_NumberSign, 51},
            {Qt::Key_Dollar, 52},
            {Qt::Key_Percent, 53},
            {Qt::Key_AsciiCircum, 54},
            {Qt::Key_Ampersand, 55},
            {Qt::Key_Asterisk, 56},
            {Qt::Key_ParenLeft, 57},
            {Qt::Key_ParenRight, 48},
            {Qt::Key_Play, 250},
            {Qt::Key_Zoom, 251},
        };
        // insert replaces an earlier entry, so a Qt key given a second row, or one already filled
        // by the loops above, would keep the last code.
        for (const auto &[key, code] : rows)
            map.insert(key, code);
        return map;
    }();
    return codes;
}

// Key_5 gives 101 with the keypad flag and 53 without it.
qint64 virtualKeyForQtKey(int qtKey, bool keypad)
{
    // A miss here must fall through to the main table: keypad Enter, or Home with the keypad flag,
    // is found only there, as 13 and 36.
    if (keypad) {
        const auto it = keypadCodes().constFind(qtKey);
        if (it != keypadCodes().constEnd())
            return *it;
    }
    // The explicit default matters, because a plain value() would give 0 for an unknown key and a
    // KeyCombo holding 0 counts as defined.
    return keyCodes().value(qtKey, KeyCombo::NoKey);
}

} // namespace Qix
