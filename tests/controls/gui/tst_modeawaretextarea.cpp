/*
 * Checks how ModeAwareTextArea translates positions, selections and lines between its modes and
 * the control's own text. Positions are UTF-16 units here, so an emoji takes two, and selections
 * must not split such a pair. The fixture's area counts in Points, and tests reach it through the
 * mode-taking calls or, to bypass them, through a plain text cursor. Tests about lines and
 * scrolling show the widget first, since their results depend on its layout.
 */
#include "controls/gui/modeawaretextarea.h"

#include "storage/logcapture.h"
#include "support/printers.h"

#include <QScrollBar>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

using Mode = ModeAwareTextArea::UnicodeMode;

class TextArea : public testing::Test
{
protected:
    TextArea() { area.setUnicodeMode(Mode::Points); }
    // Sets the selection with Qt's cursor and not with setSelection(), so a test can start from a
    // known state that does not rely on the code under test.
    void select(int from, int to)
    {
        QTextCursor cursor(area.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
    }
    ModeAwareTextArea area;
};

// A selection set through the modes, and what the control then holds.
struct SelectionCase
{
    const char *name;
    QString text;
    // Start and length are given in units of mode and may lie outside the text; the two expected
    // values are what the control must report afterwards.
    qint64 start;
    qint64 length;
    Mode mode;
    qint64 selectionStart;
    qint64 selectionLength;
};

class Selections : public TextArea, public testing::WithParamInterface<SelectionCase>
{
};

} // namespace

TEST_P(Selections, land_on_whole_characters_within_the_text)
{
    const SelectionCase &c = GetParam();
    area.setPlainText(c.text);
    area.setSelection(c.start, c.length, c.mode);
    EXPECT_EQ(area.selectionStart(), c.selectionStart);
    EXPECT_EQ(area.selectionLength(), c.selectionLength);
    // Default is left out because the mode-taking calls refuse it.
    for (const Mode mode : {Mode::Characters, Mode::Points}) {
        EXPECT_EQ(area.getSelectionStart(mode), c.selectionStart);
        EXPECT_EQ(area.getSelectionLength(mode), c.selectionLength);
    }
}

// In the emoji text a is at 0, the pair at 1 and 2, and b at 3. Start 2 with length 2 covers 2 to
// 4; the start moves back to 1, which makes the length 3. With length 0 the caret just moves to 1.
// For abc, start 2 with length 10 ends at 3 and leaves 1, while start -4 with length 5 ends at 1,
// so the part before the text is cut off and not shifted in.
INSTANTIATE_TEST_SUITE_P(
    Controls, Selections,
    testing::Values(
        // The emoji is two units in both modes; a selection of its first unit takes it whole.
        SelectionCase{"emoji_taken_whole", u"a\U0001F600b"_s, 1, 1, Mode::Characters, 1, 2},
        SelectionCase{"start_inside_the_pair_moves_back", u"a\U0001F600b"_s, 2, 2, Mode::Points, 1,
                      3},
        SelectionCase{"caret_inside_the_pair_goes_before_it", u"a\U0001F600b"_s, 2, 0, Mode::Points,
                      1, 0},
        SelectionCase{"full_width_exclamation_counts_one", u"a\uFF01b"_s, 1, 1, Mode::Characters, 1,
                      1},
        SelectionCase{"byte_order_mark_counts_one", u"\uFEFFab"_s, 1, 2, Mode::Points, 1, 2},
        SelectionCase{"lone_surrogate_counts_one", QString(QChar(0xD83D)) + u"xy"_s, 0, 1,
                      Mode::Characters, 0, 1},
        SelectionCase{"beyond_the_end_is_clamped", u"abc"_s, 2, 10, Mode::Characters, 2, 1},
        SelectionCase{"negative_start_is_clamped", u"abc"_s, -4, 5, Mode::Points, 0, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextArea, converts_between_modes_and_refuses_mode_zero)
{
    area.setPlainText(u"a\U0001F600b"_s);
    EXPECT_EQ(area.convertExternalIndex(3, Mode::Characters), 3);
    EXPECT_EQ(area.convertInternalIndexTo(3, Mode::Characters), 3);
    EXPECT_EQ(area.convertExternalIndex(9, Mode::Points), 9); // own mode: unchanged
    // A value that names no mode converts to 0 in both directions.
    EXPECT_EQ(area.convertExternalIndex(5, static_cast<Mode>(3)), 0);
    EXPECT_EQ(area.convertInternalIndexTo(5, static_cast<Mode>(3)), 0);

    // The capture starts here, so the two lines counted below belong to the two calls with
    // Default.
    LogCapture log;
    select(1, 3);
    EXPECT_EQ(area.convertExternalIndex(5, Mode::Default), 0);
    // Had this been accepted, the selection would be 0 and 1; it must stay on the emoji chosen
    // above.
    area.setSelection(0, 1, Mode::Default);
    EXPECT_EQ(area.selectionStart(), 1);
    EXPECT_EQ(area.selectionLength(), 2);
    EXPECT_EQ(log.countContaining(u"ERROR [assert]"_s), 2);
}

TEST_F(TextArea, a_control_in_default_mode_counts_points)
{
    ModeAwareTextArea plain;
    EXPECT_EQ(plain.unicodeMode(), Mode::Default);
    EXPECT_EQ(plain.effectiveMode(), Mode::Points);
}

TEST_F(TextArea, the_map_is_dropped_before_sub_text_change_is_raised)
{
    area.setPlainText(u"ab"_s);
    // This read builds the map for the two letters, so that there is something outdated to drop.
    EXPECT_EQ(area.getCounter().lengthPoints(), 2);
    qint64 seen = -1;
    int changes = 0;
    QObject::connect(&area, &ModeAwareTextArea::subTextChange, &area, [&] {
        // Reads the counter from inside the signal. A map kept too long would still say 2 here;
        // the right answer is 2 letters plus 2 units for the emoji.
        seen = area.getCounter().lengthPoints();
        ++changes;
    });
    area.insertPlainText(u"\U0001F600"_s);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, 4);
}

TEST_F(TextArea, visual_lines_start_where_the_wrapped_text_does)
{
    // Wrapping at ten columns, anywhere in a word, makes the breaks independent of font and widget
    // width.
    area.setLineWrapMode(QTextEdit::FixedColumnWidth);
    area.setLineWrapColumnOrWidth(10);
    area.setWordWrapMode(QTextOption::WrapAnywhere);
    area.setPlainText(u"0123456789abcdefghijKLM\nsecond"_s);
    area.resize(300, 200);
    area.show();
    EXPECT_EQ(area.characterPositionOfLine(0), 0);
    EXPECT_EQ(area.characterPositionOfLine(1), 10);
    EXPECT_EQ(area.characterPositionOfLine(2), 20);
    EXPECT_EQ(area.characterPositionOfLine(3), 24); // the second paragraph
    // A line past the last one gives the end of the text: the second paragraph starts at 24 and
    // has 6 characters.
    EXPECT_EQ(area.characterPositionOfLine(40), 30);
    EXPECT_EQ(area.getCharacterPositionAtLine(3, Mode::Characters), 24);
}

TEST_F(TextArea, the_scroll_position_counts_visual_lines)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(u"line %1"_s.arg(i));
    area.setPlainText(lines.join(u'\n'));
    area.resize(300, 120);
    area.show();
    EXPECT_EQ(area.scrollPosition(), 0);
    area.setScrollPosition(50);
    // The pixel value depends on the font, so it is just checked to have moved; the exact check is
    // made in lines.
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
    EXPECT_EQ(area.scrollPosition(), 50);
    const qint64 top = area.getCharacterPositionAtXY(2, 2, Mode::Characters);
    EXPECT_EQ(top, lines.mid(0, 50).join(u'\n').size() + 1);
}

TEST_F(TextArea, hit_positions_of_zero_and_one_are_returned_as_they_are)
{
    area.setPlainText(u"\U0001F600x"_s);
    area.resize(300, 120);
    area.show();
    EXPECT_EQ(area.getCharacterPositionAtXY(0, 0, Mode::Characters), 0);
    // A point far beyond the text hits its end: two units for the emoji and one for x.
    EXPECT_EQ(area.getCharacterPositionAtXY(250, 100, Mode::Characters), 3);
}
