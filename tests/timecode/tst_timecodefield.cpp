/*
 * Drives a timecode input widget with synthetic key and focus events and checks its text, tint,
 * signals and beeps. Typing only validates the text; leaving the field, pressing backtick or
 * reading the time commits it, and a commit of invalid text beeps and restores the previous time.
 * The fixture supplies a beep counter and a wrapped formatter, and its tests mostly set a time,
 * retype the text, commit and compare. The last tests cover the context menu and the help widget,
 * including the icon it paints itself when the theme has none.
 */
#include "timecode/gui/timecodefield.h"
#include "timecode/gui/timecodefieldhelp.h"

#include "support/printers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using Qix::TimeCode;
using Qix::TimeCodeField;
using Qix::TimeCodeFormatter;

namespace {

TimeCodeFormatter documentFormatter(qint64 rate = 30, bool omitFrames = false)
{
    TimeCodeFormatter f(rate, omitFrames);
    f.defaultTemplate(false);
    // The wrapper is there to show that the field drops it: the text appears without brackets.
    f.setWrapper(u"[x]"_s);
    return f;
}

void typeText(QWidget &w, const QString &text)
{
    for (QChar c : text) {
        // One event per character makes the field validate after each keystroke, as with real
        // typing.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &press);
    }
}

void leave(QWidget &w)
{
    // Sending the event directly commits the text without a visible window or real keyboard focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&w, &out);
}

QColor tint(const TimeCodeField &field)
{
    return field.palette().color(QPalette::Base);
}

} // namespace

class TimeCodeFieldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Counting calls in place of a sound lets a test tell one rejection from two or none.
        field.setBeeper([this] { ++beeps; });
        field.setFormatter(documentFormatter());
    }

    // Replaces the whole text as a user would by selecting all and typing.
    void retype(const QString &text)
    {
        // With everything selected, the first typed character replaces the old text instead of
        // extending it.
        field.selectAll();
        typeText(field, text);
    }

    TimeCodeField field;
    int beeps = 0;
};

TEST_F(TimeCodeFieldTest, shows_the_time_without_the_document_wrapper)
{
    // 5415 s is 1 h (3600) plus 30 min (1800) plus 15 s.
    field.setTime(5415.0);
    EXPECT_EQ(field.text(), u"01:30:15.00"_s);
    EXPECT_FALSE(field.needsUpdate());
    EXPECT_EQ(field.formatter().wrapper(), QString());
    EXPECT_EQ(field.getTimeString(), u"01:30:15.00"_s);
}

TEST_F(TimeCodeFieldTest, relative_entries_move_the_time_at_commit_only)
{
    field.setTime(u"01:30:15.00"_s);
    QSignalSpy status(&field, &TimeCodeField::ValidationStatus);
    retype(u"+5m"_s);
    EXPECT_TRUE(field.needsUpdate());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_TRUE(status.last().at(0).toBool());
    EXPECT_EQ(tint(field), TimeCodeField::validColor());
    // The three keystrokes were each validated, but the time moves once, here: 01:30:15 plus 5
    // minutes. Had the partial text +5 been applied, 5 extra frames would show.
    leave(field);
    EXPECT_EQ(field.text(), u"01:35:15.00"_s);
    EXPECT_EQ(beeps, 0);

    field.setTime(u"01:01:00.00"_s);
    retype(u"-15"_s);
    leave(field);
    EXPECT_EQ(field.text(), u"01:00:59.15"_s);
}

TEST_F(TimeCodeFieldTest, invalid_text_is_tinted_and_replaced_by_the_previous_time)
{
    field.setTime(61.0);
    QSignalSpy status(&field, &TimeCodeField::ValidationStatus);
    QSignalSpy changes(&field, &TimeCodeField::subTextChange);
    retype(u"1-2"_s);
    EXPECT_EQ(tint(field), TimeCodeField::invalidColor());
    EXPECT_FALSE(status.last().at(0).toBool());
    EXPECT_FALSE(field.isTextValid());
    // One change per typed character; replacing the selection does not add a fourth.
    EXPECT_EQ(changes.size(), 3);

    leave(field);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(field.text(), u"00:01:01.00"_s);
    EXPECT_EQ(tint(field), TimeCodeField::validColor());
    EXPECT_TRUE(status.last().at(0).toBool());
    EXPECT_FALSE(field.needsUpdate());
}

TEST_F(TimeCodeFieldTest, reading_commits_and_returns_the_previous_time_for_invalid_text)
{
    field.setTime(61.0);
    retype(u"fred"_s);
    // Reading is itself a commit, so the invalid text beeps once and the earlier 61 s come back.
    EXPECT_EQ(field.getSeconds(), 61.0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(field.text(), u"00:01:01.00"_s);

    retype(u"1221"_s);
    const TimeCode tc = field.getTime();
    EXPECT_EQ(tc.toString(30), u"00:00:12.21"_s);
    // Still 1 from the first half, since valid text commits silently.
    EXPECT_EQ(beeps, 1);
}

TEST_F(TimeCodeFieldTest, backtick_commits_and_is_not_typed)
{
    field.setTime(0.0);
    retype(u"1h"_s);
    QKeyEvent backtick(QEvent::KeyPress, Qt::Key_QuoteLeft, Qt::NoModifier, u"`"_s);
    QApplication::sendEvent(&field, &backtick);
    EXPECT_EQ(field.text(), u"01:00:00.00"_s);
    EXPECT_FALSE(field.text().contains(u'`'));
}

TEST_F(TimeCodeFieldTest, formatter_that_omits_frames_reads_hours_minutes_seconds)
{
    field.setFormatter(documentFormatter(30, true));
    field.setTime(0.0);
    EXPECT_EQ(field.text(), u"00:00:00"_s);
    retype(u"1:30"_s);
    // Without frames 1:30 is 1 min 30 s; with frames counted it would be 1 s and 30 frames, or 2
    // s.
    leave(field);
    EXPECT_EQ(field.text(), u"00:01:30"_s);
}

TEST_F(TimeCodeFieldTest, text_times_are_read_strictly_at_the_formatter_rate)
{
    // The formatter goes in before the time because the text is read at its rate.
    field.setFormatter(documentFormatter(-29));
    field.setTime(u"1:00:00;00"_s);
    EXPECT_EQ(field.getTime().ticks(), 10789200);
    EXPECT_EQ(field.text(), u"01:00:00;00"_s);
}

TEST(TimeCodeFieldDefaults, a_field_without_a_set_formatter_still_shows_its_time)
{
    TimeCodeField field;
    field.setTime(61.0);
    EXPECT_EQ(field.text(), u"00:01:01.00"_s);
}

TEST_F(TimeCodeFieldTest, contextual_menu_follows_selection_and_clipboard)
{
    field.setTime(61.0);
    // The clipboard is shared by the whole application, so text left by other code must not affect
    // the Paste checks.
    QApplication::clipboard()->clear();
    field.deselect();
    // The caller owns the returned menu, so the smart pointer deletes it.
    std::unique_ptr<QMenu> menu(field.createContextMenu());
    const QList<QAction *> actions = menu->actions();
    // Stops the test before the indexed accesses below if the menu is shorter than expected.
    ASSERT_EQ(actions.size(), 6);
    QStringList captions;
    for (QAction *a : actions)
        captions << (a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(captions,
              (QStringList{u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Delete"_s, u"-"_s, u"Select All"_s}));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_TRUE(actions[5]->isEnabled());

    // Pasting from an empty clipboard counts as a handled action but leaves the text alone.
    EXPECT_TRUE(field.contextMenuAction(u"Paste"_s));
    EXPECT_EQ(field.text(), u"00:01:01.00"_s);

    actions[5]->trigger();
    EXPECT_EQ(field.selectedText(), u"00:01:01.00"_s);
    field.contextMenuAction(u"Cut"_s);
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), u"00:01:01.00"_s);
    // The cut emptied the field, and empty text is not a valid time.
    EXPECT_FALSE(field.isTextValid());

    std::unique_ptr<QMenu> again(field.createContextMenu());
    EXPECT_TRUE(again->actions()[2]->isEnabled());
    again->actions()[2]->trigger();
    EXPECT_EQ(field.text(), u"00:01:01.00"_s);
    // Pasted text waits for a commit like typed text, even though it equals the time shown before
    // the cut.
    EXPECT_TRUE(field.needsUpdate());
    EXPECT_FALSE(field.contextMenuAction(u"Frobnicate"_s));
}

TEST(TimeCodeFieldHelp, press_asks_for_the_help_link)
{
    Qix::TimeCodeFieldHelp help;
    EXPECT_EQ(help.toolTip(), u"Learn different ways to enter times into the timecode field."_s);
    QSignalSpy spy(&help, &Qix::TimeCodeFieldHelp::openLinkRequested);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&help, &press);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), u"timecodefields"_s);
    help.resize(16, 16);
    EXPECT_FALSE(help.grab().isNull());
}

namespace {

// Without the desktop theme's help icon for the test's length; the names come back after.
struct NoIconTheme
{
    NoIconTheme()
    {
        QIcon::setThemeName(u"qix-no-such-theme"_s);
        // The fallback theme is replaced too, as Qt would otherwise look there for the icon.
        QIcon::setFallbackThemeName(u"qix-no-such-theme"_s);
    }
    ~NoIconTheme()
    {
        QIcon::setThemeName(name);
        QIcon::setFallbackThemeName(fallback);
    }
    // Member initializers run before the constructor body, so both names are saved before the body
    // overwrites them.
    const QString name = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
};

bool near(QRgb pixel, const QColor &colour)
{
    // Each channel may differ by up to 39, which lets slightly blended edge pixels pass.
    return std::abs(qRed(pixel) - colour.red()) < 40
           && std::abs(qGreen(pixel) - colour.green()) < 40
           && std::abs(qBlue(pixel) - colour.blue()) < 40;
}

} // namespace

TEST(TimeCodeFieldHelp, without_a_theme_icon_draws_a_circled_question_mark)
{
    // Must outlive the widget's painting below, because its destructor brings the theme back.
    const NoIconTheme noTheme;
    ASSERT_FALSE(QIcon::hasThemeIcon(u"help-browser"_s));
    Qix::TimeCodeFieldHelp help;
    help.setFont(QFont(u"DejaVu Sans"_s, 9));
    help.resize(16, 16);
    const QImage image = help.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The pixel positions below assume one image pixel per widget unit; a display scale of 2 would
    // give 32 by 32.
    ASSERT_EQ(image.size(), QSize(16, 16));
    const QColor background = help.palette().color(QPalette::Window);
    const QColor disc = help.palette().color(QPalette::Highlight);
    const QColor mark = help.palette().color(QPalette::HighlightedText);
    for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
        EXPECT_TRUE(near(image.pixel(corner), background)) << "outside the circle";
    // These points lie near the rim but clear of the middle, where the mark is drawn.
    for (const QPoint inside : {QPoint(2, 8), QPoint(13, 8), QPoint(8, 1), QPoint(8, 14)})
        EXPECT_TRUE(near(image.pixel(inside), disc))
            << "the disc at " << inside.x() << "," << inside.y();
    int markPixels = 0;
    for (int y = 3; y < 13; ++y) {
        for (int x = 5; x < 11; ++x)
            markPixels += near(image.pixel(x, y), mark) ? 1 : 0;
    }
    // Six of the 60 scanned pixels are enough, which leaves room for thin, blended glyph strokes.
    EXPECT_GE(markPixels, 6) << "the question mark on the disc";
}
