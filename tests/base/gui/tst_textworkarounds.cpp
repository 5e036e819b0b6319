/*
 * Checks text counting, device-name decoding, a keycode helper and the edit-control messages that
 * WinNative::SendMessage carries out on a QTextEdit. The first tests call plain functions with
 * fixed bytes or strings and compare the result. The TextControl tests begin with the same typed
 * text, drive the widget through send(), and then read back its text, geometry or update state.
 * Their steps build on one another, since each message acts on the text, selection and undo
 * history left by the one before.
 */
#include "base/gui/keyboardutilities.h"
#include "base/gui/winnative.h"
#include "base/gui/workarounds.h"

#include "support/printers.h"

#include <QRect>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

struct CountCase
{
    const char *name;
    QString text;
    qint64 expected;
};

class CountCharacters : public testing::TestWithParam<CountCase>
{
};

// Shows the shape the pointer overload of nameWithEncoding needs: a type with a const name() that
// returns an EncodedString.
struct Device
{
    EncodedString m_name;
    EncodedString name() const { return m_name; }
};

// A text control with "Hello world" typed in as two undo steps.
class TextControl : public testing::Test
{
protected:
    // Leaves "Hello" at positions 0 to 5, the block break at 5 and "world" at 6 to 11. The
    // selections in the tests rely on these offsets.
    TextControl()
    {
        QTextCursor cursor(edit.document());
        cursor.insertText(u"Hello"_s);
        cursor.insertBlock();
        cursor.insertText(u"world"_s);
        edit.setTextCursor(cursor);
    }
    // Equal arguments leave just a caret. A QTextCursor is detached from the widget, so the
    // selection takes effect only once it is handed back with setTextCursor.
    void select(int from, int to)
    {
        QTextCursor cursor(edit.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    }
    qint64 send(quint64 message, quint64 wParam = 0, qint64 lParam = 0)
    {
        return WinNative::SendMessage(&edit, message, wParam, lParam);
    }
    QTextEdit edit;
};

} // namespace

TEST_P(CountCharacters, counts_code_points)
{
    EXPECT_EQ(Workarounds::countCharacters(GetParam().text), GetParam().expected);
}

// Expected values are code points, not QString units: the surrogate_pair text has 4 UTF-16 units
// but counts 3, because the pair is one character. A surrogate without its partner still counts as
// one, which gives 2 with the "x".
INSTANTIATE_TEST_SUITE_P(
    Workarounds, CountCharacters,
    testing::Values(CountCase{"empty", QString(), 0}, CountCase{"ascii", u"abc def"_s, 7},
                    CountCase{"accented", u"caf\u00e9"_s, 4},
                    CountCase{"surrogate_pair", u"a\U0001F600b"_s, 3},
                    CountCase{"lone_surrogate", QString(QChar(0xD83D)) + u"x"_s, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Workarounds, names_without_an_encoding_are_declared_utf8_with_the_same_bytes)
{
    const QByteArray bytes = "Pedal \xC3\xA9"_ba;
    EXPECT_EQ(Workarounds::nameWithEncoding(EncodedString{bytes, {}}),
              (EncodedString{bytes, "UTF-8"_ba}));
    // An encoding that is already declared is kept, and the bytes are not converted.
    const EncodedString latin1{"Pedal \xE9"_ba, "ISO-8859-1"_ba};
    EXPECT_EQ(Workarounds::nameWithEncoding(latin1), latin1);

    const Device device{EncodedString{bytes, {}}};
    EXPECT_EQ(Workarounds::nameWithEncoding(&device), (EncodedString{bytes, "UTF-8"_ba}));
    // A null device gives an empty name, still declared as UTF-8, instead of being dereferenced.
    EXPECT_EQ(Workarounds::nameWithEncoding(static_cast<const Device *>(nullptr)),
              (EncodedString{{}, "UTF-8"_ba}));
}

TEST(Workarounds, safe_to_text_uses_the_fallback_only_without_an_encoding)
{
    const Result<QString> fromFallback
        = Workarounds::safeToText(EncodedString{"Pedal \xC3\xA9"_ba, {}}, "UTF-8"_ba);
    ASSERT_TRUE(fromFallback);
    EXPECT_EQ(*fromFallback, u"Pedal \u00e9"_s);

    // The byte E9 on its own is not valid UTF-8, so getting the accented letter proves that the
    // declared encoding won over the fallback.
    const Result<QString> ownEncoding
        = Workarounds::safeToText(EncodedString{"Pedal \xE9"_ba, "ISO-8859-1"_ba}, "UTF-8"_ba);
    ASSERT_TRUE(ownEncoding);
    EXPECT_EQ(*ownEncoding, u"Pedal \u00e9"_s);

    // A declared but unknown encoding is an error. The fallback does not step in for it, although
    // "x" would decode in UTF-8.
    const Result<QString> unknown
        = Workarounds::safeToText(EncodedString{"x"_ba, "no-such-encoding"_ba}, "UTF-8"_ba);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().code, ErrorCode::Unsupported);
}

TEST(KeyboardUtilities, last_keycode_is_always_nine)
{
    EXPECT_EQ(KeyboardUtilities::getLastKeycode(), 9);
}

TEST_F(TextControl, undo_and_redo_messages_step_the_history)
{
    EXPECT_EQ(send(WinNative::EM_UNDO), 1);
    EXPECT_EQ(edit.toPlainText(), u"Hello\n"_s);
    EXPECT_EQ(send(WinNative::EM_REDO), 1);
    EXPECT_EQ(edit.toPlainText(), u"Hello\nworld"_s);
}

TEST_F(TextControl, can_undo_and_can_redo_answer_from_the_history)
{
    // The fixture's control already has history from typing, so the zero answers need an untouched
    // one.
    QTextEdit fresh;
    EXPECT_EQ(WinNative::SendMessage(&fresh, WinNative::EM_CANUNDO, 0, 0), 0);
    EXPECT_EQ(WinNative::SendMessage(&fresh, WinNative::EM_CANREDO, 0, 0), 0);
    EXPECT_EQ(send(WinNative::EM_CANUNDO), 1);
    EXPECT_EQ(send(WinNative::EM_CANREDO), 0);
    send(WinNative::EM_UNDO);
    EXPECT_EQ(send(WinNative::EM_CANREDO), 1);
}

TEST_F(TextControl, cut_copy_paste_and_clear_act_on_the_selection)
{
    select(0, 5);
    send(WinNative::WM_COPY);
    // Collapses the selection to the end of the text, so the paste inserts there and does not
    // replace the copied word.
    select(11, 11);
    send(WinNative::WM_PASTE);
    EXPECT_EQ(edit.toPlainText(), u"Hello\nworldHello"_s);

    // Positions 6 to 11 hold "world" in "Hello\nworldHello". Cutting it also replaces the
    // clipboard, so the next paste brings "world" and not "Hello".
    select(6, 11);
    send(WinNative::WM_CUT);
    EXPECT_EQ(edit.toPlainText(), u"Hello\nHello"_s);
    select(0, 0);
    send(WinNative::WM_PASTE);
    EXPECT_EQ(edit.toPlainText(), u"worldHello\nHello"_s);

    // In "worldHello\nHello" this range covers the first "Hello" and the block break at 10, so
    // clearing it joins "world" to the last "Hello".
    select(5, 11);
    EXPECT_EQ(send(WinNative::WM_CLEAR), 1);
    EXPECT_EQ(edit.toPlainText(), u"worldHello"_s);

    // A read-only control ignores WM_CLEAR even with text selected.
    edit.setReadOnly(true);
    select(0, 5);
    send(WinNative::WM_CLEAR);
    EXPECT_EQ(edit.toPlainText(), u"worldHello"_s);
}

TEST_F(TextControl, margins_are_set_without_entering_the_undo_history)
{
    // Setting zero margins first lays the hidden control out, so the geometries compare.
    QTextEdit fresh;
    WinNative::SendMessage(&fresh, WinNative::EM_SETMARGINS, 3, 0);
    const QRect before = fresh.viewport()->geometry();
    // The low word of lParam is the left margin and the high word the right one, so 0x000A000A
    // asks for 10 pixels on both sides. The viewport shrinks by that much at each edge.
    EXPECT_EQ(WinNative::SendMessage(&fresh, WinNative::EM_SETMARGINS,
                                     WinNative::EC_LEFTMARGIN | WinNative::EC_RIGHTMARGIN,
                                     0x000A000A),
              1);
    EXPECT_EQ(fresh.viewport()->geometry(), before.adjusted(10, 0, -10, 0));
    EXPECT_FALSE(fresh.document()->isUndoAvailable());

    // Only the margin named in wParam changes, and the typed text keeps its history.
    send(WinNative::EM_SETMARGINS, 3, 0);
    const QRect typed = edit.viewport()->geometry();
    // Packs right 7 and left 3, but wParam names just the right margin, so the 3 must have no
    // effect.
    send(WinNative::EM_SETMARGINS, WinNative::EC_RIGHTMARGIN, (7 << 16) | 3);
    EXPECT_EQ(edit.viewport()->geometry(), typed.adjusted(0, 0, -7, 0));
    // One undo takes away "world", which shows that the margin change did not become an undo step
    // of its own.
    send(WinNative::EM_UNDO);
    EXPECT_EQ(edit.toPlainText(), u"Hello\n"_s);
}

TEST_F(TextControl, redraw_switches_repainting_and_unknown_messages_do_nothing)
{
    send(WinNative::WM_SETREDRAW, 0);
    EXPECT_FALSE(edit.viewport()->updatesEnabled());
    send(WinNative::WM_SETREDRAW, 1);
    EXPECT_TRUE(edit.viewport()->updatesEnabled());

    // An unhandled message answers 0 and leaves the text alone. A null widget also answers 0.
    EXPECT_EQ(send(0x9999), 0);
    EXPECT_EQ(edit.toPlainText(), u"Hello\nworld"_s);
    EXPECT_EQ(WinNative::SendMessage(nullptr, WinNative::EM_UNDO, 0, 0), 0);
}
