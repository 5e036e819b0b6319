/*
 * Checks how a quit walks through unsaved documents, and what ends it early or lets it reach the
 * exit. Dialog answers are queued in the fixture's runner before the action; afterwards the tests
 * read back the messages shown, the steps recorded and the documents' dirty flags. A refused quit
 * must leave the application as if it had not been asked, so that later closes ask again. The
 * signal test at the end uses no fixture: it raises a real SIGTERM and waits for the request in
 * the event loop.
 */
#include "appfixture.h"
#include "ui/gui/menuregistry.h"
#include "support/printers.h"

#include "app/quitsignals.h"

#include <QAction>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace QixTest;
using Qix::DialogAnswer;
using Outcome = Qix::AppDocument::SaveOutcome;

namespace {

/// Three dirty documents; the last one made is the front-most and is asked first.
class Quitting : public testing::Test
{
protected:
    void SetUp() override
    {
        f.hooks.restoreHandled = false;
        f.settings.firstLibrary = false;
        f.runStartup();
        for (int i = 0; i < 3; ++i) {
            Qix::DocumentWindow *window = f.app->doNewFile();
            // The cast is unchecked and holds because the fixture's documents are FakeDocument
            // objects. Prepending puts the newest at index 0, so the list runs in the order of the
            // questions.
            docs.prepend(static_cast<FakeDocument *>(window->document()));
            docs.first()->dirty = true;
        }
        // Cleared last, so the lists compared in the tests hold what the quit records and nothing
        // from the startup.
        f.steps.clear();
    }
    // Counts messages whose action button reads "Save". An error message has another caption, so a
    // failed write gives two messages but one question.
    int questions() const
    {
        int count = 0;
        for (const auto &message : f.runner.messages())
            count += message.actionCaption == QStringLiteral("Save");
        return count;
    }
    AppFixture f;
    QList<FakeDocument *> docs; // front-most first
};

} // namespace

// Answers are used up in order: Save goes to docs[0], Cancel to docs[1], and docs[2] gets none.
// The first document stays saved although the quit is called off.
TEST_F(Quitting, cancel_at_the_second_window_stops_the_quit_after_the_first_was_answered)
{
    f.runner.addAnswer(DialogAnswer::Action); // Save
    f.runner.addAnswer(DialogAnswer::Cancel);
    f.app->doQuit();
    EXPECT_EQ(questions(), 2) << "the third window is never asked";
    EXPECT_FALSE(docs.at(0)->dirty);
    EXPECT_EQ(docs.at(0)->saves, 1);
    EXPECT_TRUE(docs.at(1)->dirty);
    EXPECT_TRUE(docs.at(2)->dirty);
    EXPECT_FALSE(f.app->appQuitting());
    EXPECT_FALSE(f.steps.contains("exit"));
    EXPECT_EQ(f.app->windowList().documentWindows().size(), 3);
}

TEST_F(Quitting, save_and_dont_save_let_the_quit_end_the_run)
{
    f.runner.addAnswer(DialogAnswer::Action);
    f.runner.addAnswer(DialogAnswer::Alternate); // Don't Save
    f.runner.addAnswer(DialogAnswer::Alternate);
    f.app->doQuit();
    EXPECT_EQ(questions(), 3);
    EXPECT_EQ(docs.at(0)->saves, 1);
    EXPECT_EQ(docs.at(1)->saves, 0);
    // Don't Save clears the dirty flag without writing: no save was counted, yet the document no
    // longer holds up the quit.
    EXPECT_FALSE(docs.at(1)->dirty);
    // The whole list is compared, so order and repeats count: window state twice, then the
    // cleanup, with the exit last.
    EXPECT_EQ(f.steps, (QStringList{"saveUIState", "saveUIState", "updaterCleanup", "exit"}));
    EXPECT_EQ(f.exitCode, 0);
}

struct FailedSaveCase
{
    // Becomes the end of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char *name;
    Outcome outcome;
    int messages; // the question, plus an error for a failed write
};
class FailedSave : public Quitting, public testing::WithParamInterface<FailedSaveCase>
{
};

TEST_P(FailedSave, cancels_the_quit)
{
    docs.at(0)->saveOutcome = GetParam().outcome;
    f.runner.addAnswer(DialogAnswer::Action);
    f.app->doQuit();
    EXPECT_EQ(docs.at(0)->saves, 1);
    EXPECT_TRUE(docs.at(0)->dirty);
    // With write_failed this is 2, the question and the error; with save_as_dismissed it is 1, as
    // the user already knows. The count of questions is 1 in both.
    EXPECT_EQ(f.runner.messages().size(), GetParam().messages);
    EXPECT_EQ(questions(), 1) << "no other window is asked";
    EXPECT_FALSE(f.app->appQuitting());
    EXPECT_FALSE(f.steps.contains("exit"));
}

INSTANTIATE_TEST_SUITE_P(App, FailedSave,
                         testing::Values(FailedSaveCase{"write_failed", Outcome::NotWritten, 2},
                                         FailedSaveCase{"save_as_dismissed", Outcome::Cancelled,
                                                        1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Quitting, a_dismissed_question_keeps_the_work)
{
    f.app->doQuit(); // no answers: the question is closed without one
    EXPECT_TRUE(docs.at(0)->dirty);
    EXPECT_FALSE(f.steps.contains("exit"));
}

TEST_F(Quitting, after_a_refused_quit_closing_a_window_asks_again)
{
    f.runner.addAnswer(DialogAnswer::Cancel);
    f.app->doQuit();
    ASSERT_FALSE(f.app->appQuitting());
    Qix::DocumentWindow *front = f.app->frontTranscriptWindow();
    f.runner.addAnswer(DialogAnswer::Cancel);
    EXPECT_FALSE(front->close());
    // One question came from the refused quit and one from the close. A count of 1 would mean that
    // the close went by without asking.
    EXPECT_EQ(questions(), 2);
    EXPECT_TRUE(docs.at(0)->dirty);
}

TEST_F(Quitting, a_window_that_still_refuses_at_its_own_close_ends_the_quit)
{
    // With clean documents no question is asked, so the refusal can come from the guard alone.
    for (FakeDocument *doc : docs)
        doc->dirty = false;
    auto *guard = new QWidget;
    struct Refuser : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            // ignore() makes close() return false, and returning true keeps the event from
            // QWidget's own handler, which would accept it again.
            event->ignore();
            return true;
        }
    } refuser;
    guard->installEventFilter(&refuser);
    f.app->windowList().add(guard, Qix::AppWindowList::Kind::AppWindow);
    f.app->doQuit();
    EXPECT_FALSE(f.steps.contains("exit"));
    EXPECT_FALSE(f.app->appQuitting()) << "later closes ask to save again";
    delete guard;
}

TEST_F(Quitting, closing_the_only_visible_window_schedules_the_quit)
{
    QList<Qix::DocumentWindow *> windows = f.app->windowList().documentWindows();
    for (int i = 1; i < windows.size(); ++i)
        windows.at(i)->hide();
    windows.first()->show();
    EXPECT_FALSE(windows.first()->close());
    EXPECT_TRUE(f.scheduler.has("doQuit"));
    EXPECT_EQ(f.runner.messages().size(), 0) << "the quit asks, not the close";
}

TEST(QuitEarly, before_the_window_manager_exists_writes_no_window_state)
{
    // No runStartup() here, so the saveUIState steps of a normal quit must be missing from the
    // list.
    AppFixture f;
    f.app->doQuit();
    EXPECT_EQ(f.steps, (QStringList{"updaterCleanup", "exit"}));
    EXPECT_TRUE(f.app->appQuitting());
}

TEST_F(Quitting, the_status_window_hides_unless_it_is_the_last_window)
{
    Qix::StatusWindow *status = f.app->statsWindow();
    ASSERT_NE(status, nullptr);
    f.app->_ToolsShowStatus_Action();
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(status->close());
    EXPECT_FALSE(status->isVisible()) << "hidden, not closed";
    // Document windows are still visible, so hiding this one must not schedule a quit. Once they
    // are hidden below, the same close leaves the window up and schedules one.
    EXPECT_FALSE(f.scheduler.has("doQuit"));

    for (Qix::DocumentWindow *window : f.app->windowList().documentWindows())
        window->hide();
    f.app->_ToolsShowStatus_Action();
    EXPECT_FALSE(status->close());
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(f.scheduler.has("doQuit"));
}

TEST_F(Quitting, a_save_command_that_cannot_write_tells_the_user)
{
    Qix::DocumentWindow *window = f.app->frontTranscriptWindow();
    FakeDocument *doc = docs.at(0);
    // File > Save through the window's menu bar.
    const auto save = [&] { return f.app->menus().choose(window, QStringLiteral("FileSave")); };
    // choose() returns true for all three outcomes below, so its result says that the command ran,
    // not that a file was written.
    doc->saveOutcome = Outcome::NotWritten;
    f.runner.addAnswer(DialogAnswer::Action); // OK
    EXPECT_TRUE(save());
    ASSERT_EQ(f.runner.messages().size(), 1) << "a failed write is never silent";
    EXPECT_EQ(f.runner.messages().first().title, QStringLiteral("Error Saving File"));
    EXPECT_TRUE(doc->dirty);

    doc->saveOutcome = Outcome::Cancelled; // a dismissed Save As needs no message
    EXPECT_TRUE(save());
    doc->saveOutcome = Outcome::Written;
    EXPECT_TRUE(save());
    EXPECT_EQ(f.runner.messages().size(), 1);
    // Counts attempts, not successes: the failed, the dismissed and the written save make 3.
    EXPECT_EQ(doc->saves, 3);
    EXPECT_FALSE(doc->dirty);
}

TEST(QuitSignalsTest, a_stop_before_the_event_loop_asks_to_quit_once)
{
    // Must come before raise(): under the default action SIGTERM would end the test process.
    Qix::QuitSignals::install();
    std::raise(SIGTERM); // before anything listens, as at an early session end
    Qix::QuitSignals stops;
    int requests = 0;
    QObject::connect(&stops, &Qix::QuitSignals::quitRequested, [&] { ++requests; });
    QDeadlineTimer until(30000);
    while (requests == 0 && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A second request would follow at once.
    QDeadlineTimer more(300);
    while (!more.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Puts the default actions back, so that a later signal ends the test process as usual.
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
    EXPECT_EQ(requests, 1);
}
