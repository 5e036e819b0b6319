/*
 * Tests the status window through the two ways data reaches it: seek messages sent by a
 * broadcaster, which change the counters, and log lines, which become table rows. The fixture
 * holds one broadcaster and one window, with helpers that send a seek or add a line with a fixed
 * time. Further tests cover copying, logging from another thread and the choice between hiding and
 * closing. The last one renders both tabs to pictures.
 */
#include "support/printers.h"
#include "support/shots.h"

#include "base/appbroadcaster.h"
#include "base/gui/statuslogmodel.h"
#include "base/gui/statuswindow.h"
#include "base/logger.h"
#include "base/zyl_message.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <thread>

using namespace Qix;

namespace {

class StatusWindowTest : public testing::Test
{
protected:
    // The order is last seek, average, then drops over total, and the expected lists below rely on
    // it.
    QStringList labels() const
    {
        return {window.lastLabel()->text(), window.averageLabel()->text(),
                window.dropLabel()->text()};
    }
    // The duration travels as the message's first parameter, in seconds.
    void completed(double seconds)
    {
        broadcaster.broadcastMessage(
            ZYL_Message(&broadcaster, QStringLiteral("seek.completed"), {seconds}));
    }
    void dropped()
    {
        broadcaster.broadcastMessage(ZYL_Message(&broadcaster, QStringLiteral("seek.dropped")));
    }
    void line(const QString &message)
    {
        // The time has single digits so that the leading zeros of 09:05:03 are tested too.
        window.log(QDateTime(QDate(2025, 3, 14), QTime(9, 5, 3)), QStringLiteral("INFO"),
                   QStringLiteral("startup"), message);
    }

    // Declared before the window, which is given its address, so that it is also destroyed after
    // it.
    AppBroadcaster broadcaster;
    StatusWindow window{&broadcaster};
};

} // namespace

TEST_F(StatusWindowTest, starts_hidden_with_its_tabs_and_empty_figures)
{
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("QixNoterra Status"));
    EXPECT_EQ(window.tabPanel()->tabText(0), QStringLiteral("Logs"));
    EXPECT_EQ(window.tabPanel()->tabText(1), QStringLiteral("Media Engine"));
    EXPECT_EQ(window.tabPanel()->currentIndex(), 0);
    // The average shows a dash, not a zero, as long as no seek has completed.
    EXPECT_EQ(labels(), (QStringList{"0.000", "-", "0/0"}));
}

TEST_F(StatusWindowTest, seek_figures_follow_the_messages_and_reset)
{
    completed(0.25);
    EXPECT_EQ(labels(), (QStringList{"0.250", "0.250", "0/1"}));
    dropped();
    // A drop raises both numbers, since it was a seek as well, but leaves the last time and the
    // average alone.
    EXPECT_EQ(labels(), (QStringList{"0.250", "0.250", "1/2"}));
    completed(0.5);
    // The average is (0.25 + 0.5) / 2 = 0.375: the drop in between is not part of the divisor.
    EXPECT_EQ(labels(), (QStringList{"0.500", "0.375", "1/3"}));
    line(QStringLiteral("kept"));
    window.resetButton()->click();
    EXPECT_EQ(labels(), (QStringList{"0.000", "-", "0/0"}));
    EXPECT_EQ(window.logModel()->rowCount(), 1) << "the log rows stay";
    for (int i = 0; i < 3; ++i)
        dropped();
    // Drops alone give no average, so the dash stays although three seeks were counted.
    EXPECT_EQ(labels(), (QStringList{"0.000", "-", "3/3"}));
    broadcaster.broadcastMessage(ZYL_Message(&broadcaster, QStringLiteral("seek.completed")));
    EXPECT_EQ(labels(), (QStringList{"0.000", "0.000", "3/4"})) << "no parameter counts as 0 s";
    broadcaster.broadcastMessage(ZYL_Message(&broadcaster, QStringLiteral("seek.other")));
    // Counts completed seeks only, so it is 1 while the label's total is 4. The unknown message
    // added nothing.
    EXPECT_EQ(window.seekCount(), 1);
}

TEST_F(StatusWindowTest, log_rows_hold_time_level_and_category_with_message)
{
    line(QStringLiteral("ok"));
    window.log(QDateTime(QDate(2025, 1, 1), QTime(23, 59, 0)), QString(), QString(),
               QStringLiteral("bare"));
    const StatusLogModel *model = window.logModel();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("09:05:03"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("INFO"));
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), QStringLiteral("[startup] ok"));
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QString());
    // The brackets stay even with an empty category.
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), QStringLiteral("[] bare"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Message"));
}

TEST_F(StatusWindowTest, keeps_only_the_newest_thousand_lines)
{
    // One line more than the limit, so exactly the oldest one has to go.
    for (int i = 1; i <= 1001; ++i)
        line(QString::number(i));
    const StatusLogModel *model = window.logModel();
    ASSERT_EQ(model->rowCount(), 1000);
    EXPECT_EQ(model->row(0).message, QStringLiteral("[startup] 2"));
    EXPECT_EQ(model->row(999).message, QStringLiteral("[startup] 1001"));
}

TEST_F(StatusWindowTest, copies_selected_rows_as_tab_separated_lines)
{
    line(QStringLiteral("one"));
    line(QStringLiteral("two"));
    line(QStringLiteral("three"));
    // The lower row is selected first on purpose: the copied text must follow the table's order,
    // not the order of selection.
    window.messageList()->selectRow(2);
    // Select without Clear adds this row to the selection instead of replacing it.
    window.messageList()->selectionModel()->select(
        window.logModel()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("09:05:03\tINFO\t[startup] one\n09:05:03\tINFO\t[startup] three"));
    window.messageList()->clearSelection();
    window.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("09:05:03\tINFO\t[startup] one\n09:05:03\tINFO\t[startup] three"))
        << "copying nothing keeps the clipboard";
}

TEST_F(StatusWindowTest, lines_from_another_thread_arrive_on_the_window_thread)
{
    Logger::setLevel(LogLevel::Debug);
    Logger::setLogWindow(&window);
    std::thread worker([] { Logger::warning(QStringLiteral("worker"), QStringLiteral("late")); });
    // Waiting for the worker first means the line has surely been logged. If it is not in the
    // model yet, it must be waiting for this thread's event loop.
    worker.join();
    EXPECT_EQ(window.logModel()->rowCount(), 0) << "queued, not added from the worker";
    // An upper limit in milliseconds, so that a lost line fails the test instead of hanging it.
    QDeadlineTimer until(30000);
    while (window.logModel()->rowCount() == 0 && !until.hasExpired())
        QCoreApplication::processEvents();
    // Comes before the ASSERT, which may leave the test early, because the logger is shared with
    // the other tests.
    Logger::reset();
    ASSERT_EQ(window.logModel()->rowCount(), 1);
    EXPECT_EQ(window.logModel()->row(0).message, QStringLiteral("[worker] late"));
}

TEST_F(StatusWindowTest, closing_hides_unless_quitting_and_hidden_windows_keep_counting)
{
    StatusWindow::CloseAction action = StatusWindow::CloseAction::Hide;
    // The guard reads the variable by reference, so assigning to it below changes what the next
    // close() does.
    window.setCloseGuard([&] { return action; });
    window.show();
    line(QStringLiteral("before"));
    // Hiding refuses the close event, so close() returns false although the window disappears.
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
    dropped();
    window.show();
    EXPECT_EQ(window.logModel()->rowCount(), 1);
    // The drop sent while the window was hidden has been counted.
    EXPECT_EQ(window.dropLabel()->text(), QStringLiteral("1/1"));

    action = StatusWindow::CloseAction::Refuse;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible()) << "the last window stays until the quit asks";

    action = StatusWindow::CloseAction::Close;
    EXPECT_TRUE(window.close());
    dropped();
    // Still 1 from the earlier drop: a real close ends the counting, unlike hiding.
    EXPECT_EQ(window.seekDrops(), 1) << "no seek messages after the quit closed it";
}

// Renders the window as the user sees it; with QIX_SHOT_DIR set the pictures are kept there.
TEST(StatusWindowPicture, renders_both_tabs)
{
    AppBroadcaster broadcaster;
    StatusWindow window(&broadcaster);
    const QDateTime when(QDate(2025, 3, 14), QTime(9, 26, 53));
    window.log(when, QStringLiteral("INFO"), QStringLiteral("app"),
               QStringLiteral("Launch at 2025-03-14 09:26:53"));
    window.log(when, QStringLiteral("DEBUG"), QStringLiteral("timer:startup"),
               QStringLiteral("1.02s: Loaded prefs"));
    window.log(when, QStringLiteral("WARN"), QStringLiteral("media"),
               QStringLiteral("Imprecise timing for interview.mp3"));
    window.log(when, QStringLiteral("ERROR"), QStringLiteral("app"),
               QStringLiteral("There was a problem opening file 'broken.qixntr'."));
    broadcaster.seekCompleted(0.25);
    broadcaster.seekCompleted(0.5);
    broadcaster.seekDropped();
    window.show();
    // Lets the window lay itself out and paint before the picture is taken.
    QCoreApplication::processEvents();
    const QImage logs = window.grab().toImage();
    window.tabPanel()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const QImage media = window.grab().toImage();
    ASSERT_FALSE(logs.isNull());
    // A lower bound only, because the picture is in device pixels and grows with the screen's
    // scale.
    EXPECT_GE(logs.width(), 680);
    // Two equal pictures would mean that the tab switch had not shown.
    EXPECT_NE(logs, media);
    keepShot(logs, QStringLiteral("statuswindow-logs.png"));
    keepShot(media, QStringLiteral("statuswindow-media.png"));
}
