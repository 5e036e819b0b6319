// Insert Time Series: the dialog while it runs modally, and through the window's Edit menu.
#include "menutesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "support/modaldialogs.h"
#include "support/shots.h"
#include "timecode/gui/timecodefield.h"
#include "window/gui/inserttimeseriesdialog.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Runs the dialog on a 30-frame formatter that wraps codes in brackets; each test gets the text
// the dialog would insert, or an empty one when it gives nothing.
class InsertSeries : public testing::Test
{
protected:
    InsertSeries()
    {
        formatter.defaultTemplate(false);
        // The x marks the place of the code, as the expected "[00:00:00.00]" shows.
        formatter.setWrapper(u"[x]"_s);
    }

    // Runs the dialog from 0 to end seconds and hands it to act once it is up.
    QString run(std::function<void(InsertTimeSeriesDialog *)> act, double end = 30)
    {
        whenShown<InsertTimeSeriesDialog>([act = std::move(act)](InsertTimeSeriesDialog *d) {
            act(d);
            // An act that leaves the dialog open would keep the modal call below from returning,
            // so it is dismissed here, which gives an empty text.
            if (d->isVisible())
                d->reject();
        });
        return InsertTimeSeriesDialog::displayDialog(nullptr, formatter, TimeCode(),
                                                     TimeCode::fromSeconds(end), &dialogs);
    }

    static void typeInto(QWidget *field, const QString &text)
    {
        field->setFocus();
        // In a line field typing replaces the old value; a text area has no such step, and the
        // typed text joins what is there.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->selectAll();
        QTest::keyClicks(field, text);
    }

    // Not constant: the test of the long series swaps in another rate before it runs the dialog.
    TimeCodeFormatter formatter{TimeCode::Rate30, false};
    ScriptedDialogRunner runner;
    DialogFactory factory;
    BugReportSources sources;
    DialogUtilities dialogs{runner, factory, sources};
};

} // namespace

TEST_F(InsertSeries, the_defaults_insert_a_code_every_ten_seconds_each_on_its_line)
{
    // From 0 to 30 seconds by the default 10 gives four codes, not three, as the end counts when a
    // step lands on it.
    const QString text = run([](InsertTimeSeriesDialog *d) {
        EXPECT_EQ(d->StartField()->text(), u"00:00:00.00"_s) << "the fields show no wrapper";
        EXPECT_FALSE(d->SuffixEditField()->isEnabled());
        d->InsertButton()->click();
    });
    EXPECT_EQ(text, u"[00:00:00.00]\n[00:00:10.00]\n[00:00:20.00]\n[00:00:30.00]\n"_s);
}

TEST_F(InsertSeries, an_invalid_time_disables_insert_until_it_is_mended)
{
    const QString text = run([](InsertTimeSeriesDialog *d) {
        typeInto(d->EndTimeField(), u"later"_s);
        EXPECT_FALSE(d->InsertButton()->isEnabled());
        // The field is still invalid, so this Return must neither close the dialog nor insert.
        QTest::keyClick(d->EndTimeField(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible()) << "Return does not press a disabled Insert";
        // Makes both times wrong, so that mending the end alone must not bring Insert back.
        typeInto(d->StartField(), u"oops"_s);
        typeInto(d->EndTimeField(), u"0:00:20.00"_s);
        EXPECT_FALSE(d->InsertButton()->isEnabled()) << "the start is still invalid";
        typeInto(d->StartField(), u"0:00:05.00"_s);
        EXPECT_TRUE(d->InsertButton()->isEnabled());
        // From 5 to 20 in steps of 10 gives 5 and 15; 25 lies past the end.
        d->InsertButton()->click();
    });
    EXPECT_EQ(text, u"[00:00:05.00]\n[00:00:15.00]\n"_s);
}

TEST_F(InsertSeries, the_text_below_follows_every_code_and_only_while_chosen)
{
    const QString text = run([](InsertTimeSeriesDialog *d) {
        d->SuffixPopupMenu()->setCurrentIndex(2);
        ASSERT_TRUE(d->SuffixEditField()->isEnabled());
        typeInto(d->SuffixEditField(), u" Q:"_s);
        // Adds a line break to the suffix, which becomes " Q:\n" and so ends each code's line.
        QTest::keyClick(d->SuffixEditField(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible()) << "Return in the text area is a line break";
        typeInto(d->IntervalField(), u"15"_s);
        d->InsertButton()->click();
    });
    EXPECT_EQ(text, u"[00:00:00.00] Q:\n[00:00:15.00] Q:\n[00:00:30.00] Q:\n"_s);

    const QString two = run(
        [](InsertTimeSeriesDialog *d) {
            d->SuffixPopupMenu()->setCurrentIndex(2);
            typeInto(d->SuffixEditField(), u"ignored"_s);
            // Moving away from the text choice disables the area and drops "ignored" from the
            // result; this choice puts an empty line after each code instead.
            d->SuffixPopupMenu()->setCurrentIndex(1);
            EXPECT_FALSE(d->SuffixEditField()->isEnabled());
            // With this unit an interval of 1 is a minute, so 60 seconds give two codes.
            d->IntervalPopup()->setCurrentIndex(2);
            typeInto(d->IntervalField(), u"1"_s);
            d->InsertButton()->click();
        },
        60);
    EXPECT_EQ(two, u"[00:00:00.00]\n\n[00:01:00.00]\n\n"_s);
}

TEST_F(InsertSeries, cancel_escape_and_a_bad_interval_give_nothing)
{
    EXPECT_TRUE(run([](InsertTimeSeriesDialog *d) {
                    typeInto(d->IntervalField(), u"2"_s);
                    d->CancelButton()->click();
                }).isEmpty());
    EXPECT_TRUE(run([](InsertTimeSeriesDialog *d) {
                    QTest::keyClick(d->IntervalField(), Qt::Key_Escape);
                }).isEmpty());
    EXPECT_TRUE(run([](InsertTimeSeriesDialog *d) {
                    // A bad interval does not disable Insert, unlike a bad time: the click closes
                    // the dialog, with an empty result and no message.
                    typeInto(d->IntervalField(), u"ten"_s);
                    d->InsertButton()->click();
                    EXPECT_FALSE(d->isVisible());
                }).isEmpty());
    EXPECT_TRUE(runner.messages().isEmpty());
}

TEST_F(InsertSeries, a_series_too_long_is_refused_with_a_message_and_the_dialog_stays)
{
    // At a thousand codes a second, a step of one over 2000 seconds makes about two million, well
    // over the limit.
    formatter = TimeCodeFormatter(TimeCode::RateMilliseconds, false);
    formatter.defaultTemplate(false);
    bool stayed = false;
    const QString text = run(
        [&stayed](InsertTimeSeriesDialog *d) {
            typeInto(d->IntervalField(), u"1"_s);
            d->IntervalPopup()->setCurrentIndex(0);
            d->InsertButton()->click();
            // Read before Cancel, which would close the dialog in either case.
            stayed = d->isVisible();
            d->CancelButton()->click();
        },
        2000);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().first().message,
              u"The series would hold more than 1,000,000 timecodes."_s);
}

// The dialog as the user sees it; with QIX_SHOT_DIR set the picture is kept there.
TEST_F(InsertSeries, renders_as_a_sentence)
{
    QImage shot;
    run([&shot](InsertTimeSeriesDialog *d) {
        EXPECT_EQ(d->size(), QSize(524, 317));
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_LT(d->InsertButton()->x(), d->CancelButton()->x());
        // The picture is taken while the dialog is up, since it cannot be reached after run()
        // returns.
        shot = d->grab().toImage();
        d->CancelButton()->click();
    });
    ASSERT_FALSE(shot.isNull());
    keepShot(shot, u"inserttimeseries.png"_s);
}

TEST(InsertSeriesWindow, the_edit_menu_item_inserts_the_series_as_one_undo_step)
{
    MenuFixture f;
    // Sends the menu item to the real dialog, but with the fixture's own dialogs behind it.
    f.services.insertTimeSeries = [&f](QWidget *parent, const TimeCodeFormatter &formatter,
                                       const TimeCode &start, const TimeCode &end) {
        return InsertTimeSeriesDialog::displayDialog(parent, formatter, start, end, &f.menuDialogs);
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"Notes: "_s));
    QTextCursor end = w->MyTranscript()->textCursor();
    end.movePosition(QTextCursor::End);
    // textCursor() hands out a copy, so the move to the end counts only once it is set back.
    w->MyTranscript()->setTextCursor(end);
    // Brings the menu items up to date with the window before the item's state is read.
    f.menus.runPass(w);
    ASSERT_TRUE(f.enabled(u"EditInsertTimeSeries"_s));
    whenShown<InsertTimeSeriesDialog>([](InsertTimeSeriesDialog *d) {
        // Steps of 20 minutes over an hour give 0, 20, 40 and 60 minutes.
        d->IntervalPopup()->setCurrentIndex(2);
        d->IntervalField()->setText(u"20"_s);
        d->InsertButton()->click();
    });
    ASSERT_TRUE(f.menus.choose(w, u"EditInsertTimeSeries"_s));
    EXPECT_EQ(w->MyTranscript()->toPlainText(),
              u"Notes: [00:00:00.00]\n[00:20:00.00]\n[00:40:00.00]\n[01:00:00.00]\n"_s)
        << "the fake media's hour, in the document's format";
    // One undo has to remove all four lines and leave the text from before.
    w->MyTranscript()->undo();
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"Notes: "_s);
}
