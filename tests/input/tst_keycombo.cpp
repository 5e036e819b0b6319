/*
 * Checks keyboard triggers from the key table up to whole combos. Codes and names are converted in
 * both directions, modifier values are set and read as bits, and combos are described and
 * compared. Qt keys are translated to the same virtual key codes, and the last test joins the
 * steps: a Qt key and the held modifiers become a combo that must equal one built from a key name.
 * A fixed keyboard state supplies the modifiers, so no real keyboard is read.
 */
#include "input/keyboardstate.h"
#include "input/keycombo.h"
#include "input/qtkeys.h"

#include "inputtesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

TEST(KeyCombo, a_new_one_is_undefined)
{
    const KeyCombo key;
    EXPECT_FALSE(key.isDefined());
    EXPECT_EQ(key.keyName(), u"undef"_s);
    EXPECT_EQ(key.description(), u"undef"_s);
    EXPECT_EQ(key.modifiers(), 0);
}

// --- the key table ---------------------------------------------------------------------------

TEST(KeyTable, holds_162_codes_under_161_names_and_notes_the_known_double_clear_quietly)
{
    // The capture has to exist before the table, which logs the double name while it is being
    // built.
    LogCapture log;
    const KeyCodeTable table;
    // The counts differ by one because codes 254 and 12 share the name "Clear".
    EXPECT_EQ(table.countCodes(), 162);
    EXPECT_EQ(table.countNames(), 161);
    EXPECT_EQ(
        log.lines(),
        QList<QString>{u"DEBUG [keys] Multiple keys are named \"Clear\" (key codes 254, 12)"_s});
    EXPECT_EQ(table.name(12), u"Clear"_s);
    // The shared name leads to 254 only, so 12 turns into "Clear" but does not come back as 12.
    EXPECT_EQ(table.code(u"clear"_s), 254);
}

namespace {

struct NameCase
{
    qint64 code;
    const char *name;
};

class KeyNames : public testing::TestWithParam<NameCase>
{
};

} // namespace

// The upper-cased name must give the same code, so name lookup ignores letter case while the table
// keeps its own spelling.
TEST_P(KeyNames, code_and_name_convert_both_ways)
{
    const NameCase &c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(KeyCombo::keyCodeToName(c.code), name);
    EXPECT_EQ(KeyCombo::keyNameToCode(name), c.code);
    EXPECT_EQ(KeyCombo::keyNameToCode(name.toUpper()), c.code);
}

// Code 12 would fail in this table, since its name reads back as 254. The cases are labelled by
// code because test names may hold only letters, digits and underscores, which rules out names
// such as "KP*".
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNames,
    testing::Values(
        NameCase{8, "Back"}, NameCase{9, "Tab"}, NameCase{13, "Enter"}, NameCase{20, "Caps Lock"},
        NameCase{31, "IME Mode Change"}, NameCase{44, "PrintScr"}, NameCase{48, "0"},
        NameCase{57, "9"}, NameCase{65, "a"}, NameCase{90, "z"}, NameCase{91, "LWin"},
        NameCase{93, "Apps"}, NameCase{96, "KP0"}, NameCase{105, "KP9"}, NameCase{106, "KP*"},
        NameCase{108, "KPSep"}, NameCase{111, "KP/"}, NameCase{112, "F1"}, NameCase{116, "F5"},
        NameCase{135, "F24"}, NameCase{145, "ScrLock"}, NameCase{165, "RMenu"},
        NameCase{172, "BrowserStartHome"}, NameCase{179, "PlayPause"}, NameCase{183, "StartApp2"},
        NameCase{186, ";"}, NameCase{187, "+"}, NameCase{192, "`"}, NameCase{219, "["},
        NameCase{220, "\\"}, NameCase{222, "'"}, NameCase{226, "OEM102"},
        NameCase{229, "IME Process"}, NameCase{249, "EraseEOF"}, NameCase{253, "PA1"},
        NameCase{254, "Clear"}, NameCase{255, "Fn"}),
    [](const auto &info) { return "code_" + std::to_string(info.param.code); });

TEST(KeyNames, codes_without_a_name_read_as_key_and_the_code)
{
    // The list holds gaps inside the table as well as values outside a byte: 256 reads as "Key256"
    // and -5 as "Key-5".
    for (qint64 code : {0,   7,   10,  11,  14,  15,  22,  26,  58,  64,  94,  95,  136, 143, 146,
                        159, 184, 185, 193, 218, 224, 225, 227, 228, 230, 245, 252, 256, -5}) {
        EXPECT_EQ(KeyCombo::keyCodeToName(code), u"Key"_s + QString::number(code));
    }
    EXPECT_EQ(KeyCombo::keyCodeToName(12), u"Clear"_s);
    // -999 is the answer for a name the table does not know, and also for an empty one.
    EXPECT_EQ(KeyCombo::keyNameToCode(u"Foo"_s), -999);
    EXPECT_EQ(KeyCombo::keyNameToCode(QString()), -999);
}

TEST(KeyCombo, key_names_read_back_as_the_table_writes_them)
{
    // A name without a code leaves the combo undefined, but the text is kept and shown as it was
    // given.
    auto unknown = keyNamed(u"Foo"_s);
    EXPECT_FALSE(unknown->isDefined());
    EXPECT_EQ(unknown->keyName(), u"Foo"_s);
    EXPECT_EQ(unknown->triggerDescription(), u"Foo"_s);

    auto letter = keyNamed(u"A"_s);
    // The name goes through the code: "A" finds 65, and 65 is written as "a". Only the description
    // shows the letter in upper case.
    EXPECT_EQ(letter->keyCode, 65);
    EXPECT_EQ(letter->keyName(), u"a"_s);
    EXPECT_EQ(letter->triggerDescription(), u"A"_s);

    auto q = keyNamed(u"q"_s);
    q->ignoreModifiers = true;
    q->controlKey = true;
    // Reset drops the key and the Control flag, but the name and ignoreModifiers survive it.
    q->reset();
    EXPECT_FALSE(q->isDefined());
    EXPECT_EQ(q->keyName(), u"q"_s);
    EXPECT_TRUE(q->ignoreModifiers);
    EXPECT_FALSE(q->controlKey);
    EXPECT_EQ(keyNamed(u"Caps Lock"_s)->triggerDescription(), u"Caps Lock"_s);
    EXPECT_EQ(keyNamed(u";"_s)->triggerDescription(), u";"_s);
}

// --- modifiers, descriptions, comparison ------------------------------------------------------

TEST(InputCombo, modifier_values_set_all_five_flags)
{
    // 5 is Control (4) plus Shift (1).
    KeyCombo key;
    key.setModifiers(5);
    EXPECT_TRUE(key.shiftKey && key.controlKey);
    EXPECT_FALSE(key.altKey() || key.commandKey || key.ignoreModifiers);
    EXPECT_EQ(key.modifiers(), 5);
    // 20 is 16 plus 4. Both flags are set, yet modifiers() answers 16 alone: once modifiers are
    // ignored, the others no longer show in the value.
    key.setModifiers(20);
    EXPECT_TRUE(key.controlKey && key.ignoreModifiers);
    EXPECT_EQ(key.modifiers(), 16);
    key.setModifiers(0);
    EXPECT_FALSE(key.shiftKey || key.controlKey || key.altKey() || key.commandKey
                 || key.ignoreModifiers);
    // Bits above 16 are dropped, so 111 reads back as 15.
    key.setModifiers(15 | 32 | 64);
    EXPECT_EQ(key.modifiers(), 15);
}

// The older values swap Shift and Control: 1 becomes 4 and 4 becomes 1, while Alt (2) and Command
// (8) stay. Ignoring moves from 64 to 16, and the old 16 and 32 set nothing. 7 stays 7 because it
// holds all three of the lower bits.
TEST(InputCombo, older_modifier_values_use_their_own_bits)
{
    const struct
    {
        qint64 old;
        qint64 current;
    } cases[] = {{1, 4}, {2, 2}, {4, 1}, {8, 8}, {64, 16}, {16, 0}, {32, 0}, {7, 7}};
    for (const auto &c : cases) {
        KeyCombo key;
        // Starts with every flag set, so a flag that the older value lacks must be cleared. A
        // leftover ignore flag would show as 16 in each row.
        key.setModifiers(31);
        key.setOldModifiers(c.old);
        EXPECT_EQ(key.modifiers(), c.current) << c.old;
    }
}

TEST(InputCombo, descriptions_name_the_modifiers_in_a_fixed_order)
{
    EXPECT_EQ(keyNamed(u"F5"_s, 5)->description(), u"Ctrl+Shift+F5"_s);
    EXPECT_EQ(keyNamed(u"a"_s, 15)->description(), u"Cmd+Ctrl+Alt+Shift+A"_s);
    // The first plus sign is the separator and the second is the key.
    EXPECT_EQ(keyNamed(u"+"_s, 4)->description(), u"Ctrl++"_s);
    EXPECT_EQ(keyNamed(u"F5"_s)->description(), u"F5"_s);
    // The description still names Ctrl although modifiers() would give 16 for this combo.
    auto ignoring = keyNamed(u"F5"_s, 4);
    ignoring->ignoreModifiers = true;
    EXPECT_EQ(ignoring->description(), u"Ctrl+F5"_s);
    EXPECT_EQ(InputCombo().description(), u"TRIGGER"_s);
}

TEST(InputCombo, compares_by_key_description_then_modifier_value)
{
    const auto a = keyNamed(u"a"_s, 4);
    EXPECT_EQ(a->Operator_Compare(nullptr), 1);
    EXPECT_EQ(a->Operator_Compare(keyNamed(u"A"_s, 4).get()), 0);
    // With equal keys the result is the difference of the modifier values, here 4 - 1 = 3; below
    // it is 16 - 0 = 16.
    EXPECT_EQ(a->Operator_Compare(keyNamed(u"a"_s, 1).get()), 3);
    auto ignoring = keyNamed(u"a"_s);
    ignoring->ignoreModifiers = true;
    EXPECT_EQ(ignoring->Operator_Compare(keyNamed(u"a"_s).get()), 16);
    // The key decides first: "A" sorts before "B" even though its modifier value is 15 against 0.
    EXPECT_LT(keyNamed(u"a"_s, 15)->Operator_Compare(keyNamed(u"b"_s).get()), 0);
    // Unknown names have no code to bring them to one spelling, so letter case keeps them apart,
    // unlike "a" and "A" above.
    EXPECT_NE(keyNamed(u"Foo"_s)->Operator_Compare(keyNamed(u"foo"_s).get()), 0);
    EXPECT_FALSE(a->overrides(keyNamed(u"a"_s).get()));
    EXPECT_FALSE(a->overrides(nullptr));
}

TEST(KeyCombo, key_events_take_the_modifiers_held_at_that_moment)
{
    FixedKeyboardState keyboard(Qt::ControlModifier);
    const auto combo = KeyCombo::fromWindowsEvent(65, keyboard);
    EXPECT_EQ(combo->Operator_Compare(keyNamed(u"a"_s, 4).get()), 0);
    // Shift (1) and Alt (2) give 3; the Meta key that is also held adds nothing.
    keyboard.setModifiers(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const auto other = KeyCombo::fromWindowsEvent(9, keyboard);
    EXPECT_EQ(other->modifiers(), 3);
    EXPECT_EQ(InputCombo::getAsyncModifiers(keyboard), 3);
    keyboard.setModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(InputCombo::getAsyncModifiers(keyboard), 5);
}

// --- Qt keys ---------------------------------------------------------------------------------

namespace {

struct QtKeyCase
{
    const char *name;
    int key;
    // The same Qt key can mean two physical keys: Key_5 is 101 from the keypad and 53 from the
    // number row.
    bool keypad;
    qint64 code;
};

class QtKeys : public testing::TestWithParam<QtKeyCase>
{
};

} // namespace

TEST_P(QtKeys, translate_to_virtual_key_codes)
{
    const QtKeyCase &c = GetParam();
    EXPECT_EQ(virtualKeyForQtKey(c.key, c.keypad), c.code);
}

// A shifted symbol leads to the key that types it on a US layout, so "*" gives 56, the code of 8,
// unless it comes from the keypad, where it is 106. Keypad keys without Num Lock keep their
// navigation codes, such as 36 for Home. Keys with no counterpart give -999.
INSTANTIATE_TEST_SUITE_P(
    Keys, QtKeys,
    testing::Values(
        QtKeyCase{"letter_a", Qt::Key_A, false, 65}, QtKeyCase{"letter_z", Qt::Key_Z, false, 90},
        QtKeyCase{"digit", Qt::Key_5, false, 53}, QtKeyCase{"keypad_digit", Qt::Key_5, true, 101},
        QtKeyCase{"keypad_zero", Qt::Key_0, true, 96},
        QtKeyCase{"keypad_times", Qt::Key_Asterisk, true, 106},
        QtKeyCase{"shifted_eight", Qt::Key_Asterisk, false, 56},
        QtKeyCase{"keypad_plus", Qt::Key_Plus, true, 107},
        QtKeyCase{"shifted_equal", Qt::Key_Plus, false, 187},
        QtKeyCase{"keypad_point", Qt::Key_Period, true, 110},
        QtKeyCase{"keypad_divide", Qt::Key_Slash, true, 111},
        QtKeyCase{"keypad_enter", Qt::Key_Enter, true, 13},
        QtKeyCase{"keypad_home_without_num_lock", Qt::Key_Home, true, 36},
        QtKeyCase{"keypad_five_without_num_lock", Qt::Key_Clear, true, 12},
        QtKeyCase{"return", Qt::Key_Return, false, 13},
        QtKeyCase{"backtab", Qt::Key_Backtab, false, 9},
        QtKeyCase{"open_brace", Qt::Key_BraceLeft, false, 219},
        QtKeyCase{"close_brace", Qt::Key_BraceRight, false, 221},
        QtKeyCase{"close_paren", Qt::Key_ParenRight, false, 48},
        QtKeyCase{"exclamation", Qt::Key_Exclam, false, 49}, QtKeyCase{"at", Qt::Key_At, false, 50},
        QtKeyCase{"question", Qt::Key_Question, false, 191},
        QtKeyCase{"colon", Qt::Key_Colon, false, 186},
        QtKeyCase{"double_quote", Qt::Key_QuoteDbl, false, 222},
        QtKeyCase{"tilde", Qt::Key_AsciiTilde, false, 192},
        QtKeyCase{"bar", Qt::Key_Bar, false, 220}, QtKeyCase{"f1", Qt::Key_F1, false, 112},
        QtKeyCase{"f24", Qt::Key_F24, false, 135},
        QtKeyCase{"play_pause", Qt::Key_MediaTogglePlayPause, false, 179},
        QtKeyCase{"volume_up", Qt::Key_VolumeUp, false, 175},
        QtKeyCase{"next_track", Qt::Key_MediaNext, false, 176},
        QtKeyCase{"super", Qt::Key_Super_L, false, 91},
        QtKeyCase{"shift", Qt::Key_Shift, false, 16},
        QtKeyCase{"accented_letter", Qt::Key_Eacute, false, -999},
        QtKeyCase{"unknown", Qt::Key_unknown, false, -999}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QtKeys, ctrl_shift_brace_is_the_default_review_trigger)
{
    const FixedKeyboardState keyboard(Qt::ControlModifier | Qt::ShiftModifier);
    // Shift turns the bracket key into a brace in Qt, and the translation undoes that: the brace
    // gives 219, whose name is "[". Without it the combo would never equal the one built from the
    // key name.
    const auto pressed
        = KeyCombo::fromWindowsEvent(virtualKeyForQtKey(Qt::Key_BraceLeft, false), keyboard);
    auto review = std::make_shared<KeyCombo>();
    review->keyCode = KeyCombo::keyNameToCode(u"["_s);
    review->setModifiers(InputCombo::ControlBit | InputCombo::ShiftBit);
    EXPECT_EQ(pressed->Operator_Compare(review.get()), 0);
    EXPECT_EQ(pressed->description(), u"Ctrl+Shift+["_s);
}
