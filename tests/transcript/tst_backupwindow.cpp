/*
 * Tests the window that offers left-over backups, and the copying of text between transcripts and
 * text widgets. Each window test first puts files into the backup folder, then builds the window
 * and drives it by its public calls. Recovered documents arrive through a callback and are
 * collected in the fixture, while questions and warnings go to a scripted runner that gives queued
 * answers and keeps the messages for checking.
 */
#include "transcript/gui/backupwindow.h"
#include "transcript/gui/transcripttextarea.h"

#include "documenttesting.h"

#include "base/gui/scripteddialogrunner.h"
#include "transcript/documentbackups.h"
#include "transcript/transcriptdocument.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class BackupWindowTest : public testing::Test
{
protected:
    BackupWindowTest()
    {
        // The folder must exist before leaveBackup runs, because writeAll does not create it.
        QDir().mkpath(folder);
        env.services.backups = &backups;
    }

    void leaveBackup(const QString &name, const QByteArray &content)
    {
        writeAll(folder + u'/' + name, content);
    }

    std::unique_ptr<BackupWindow> makeWindow()
    {
        // The callback takes ownership and keeps the document in the fixture, so it stays alive
        // after the window is gone. It holds this, so the window must not outlive the fixture; the
        // tests keep it in a local variable.
        return std::make_unique<BackupWindow>(backups, env.services, runner,
                                              [this](std::unique_ptr<TranscriptDocument> doc) {
                                                  recovered.push_back(std::move(doc));
                                              });
    }

    QTemporaryDir dir;
    QString folder = dir.filePath(u"Backups"_s);
    // The start time is an hour ahead, so files written during the test count as left over from an
    // earlier run.
    DocumentBackups backups{folder, QDateTime::currentDateTime().addSecs(3600)};
    DocumentTestServices env;
    ScriptedDialogRunner runner;
    // Declared last and therefore destroyed first, while the backups and services the documents
    // were made with still exist.
    std::vector<std::unique_ptr<TranscriptDocument>> recovered;
};

} // namespace

TEST_F(BackupWindowTest, stays_hidden_without_backups)
{
    auto window = makeWindow();
    EXPECT_FALSE(window->showIfBackupsPresent());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(BackupWindowTest, lists_and_recovers_into_a_new_document)
{
    // This file brings its own name for the list; the next one has none and appears as 200.qixntr.
    leaveBackup(u"100.qixntr"_s,
                "app=QixNoterra\nversion=1.1\nbackup.name=Talk.qixntr\ntext=one\n");
    leaveBackup(u"200.qixntr"_s, "app=QixNoterra\nversion=1.1\ntext=two\n");
    auto window = makeWindow();
    ASSERT_TRUE(window->showIfBackupsPresent());
    EXPECT_TRUE(window->isVisible());
    QTreeWidget *list = window->backupList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QStringList names{list->topLevelItem(0)->text(0), list->topLevelItem(1)->text(0)};
    names.sort();
    EXPECT_EQ(names, (QStringList{u"200.qixntr"_s, u"Talk.qixntr"_s}));

    // Searches by name because the order of the rows is not taken for granted.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == u"Talk.qixntr"_s)
            list->setCurrentItem(list->topLevelItem(i));
    }
    window->recoverSelected();
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered.front()->transcript().toString(), u"one"_s);
    EXPECT_TRUE(recovered.front()->isDirty());
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"200.qixntr"_s);

    // No row is chosen by the test this time, so the call relies on the window still having a
    // current row after the first was removed. With the last backup gone the window hides itself.
    window->recoverSelected();
    EXPECT_EQ(recovered.size(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(runner.messages().isEmpty());
}

TEST_F(BackupWindowTest, deletes_only_when_confirmed_and_reports_damaged_backups)
{
    leaveBackup(u"300.qixntr"_s, "not a document at all");
    auto window = makeWindow();
    ASSERT_TRUE(window->showIfBackupsPresent());

    // A backup that can't be read yields a warning that names it, hands over no document and
    // leaves the file in place.
    window->recoverSelected();
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().at(0).icon, MessageIcon::Caution);
    EXPECT_TRUE(runner.messages().at(0).message.contains(u"300.qixntr"_s));
    EXPECT_TRUE(recovered.empty());
    EXPECT_TRUE(QFileInfo::exists(folder + u"/300.qixntr"_s));

    // The answer is queued before the call, because deleteSelected asks its question while it
    // runs.
    runner.addAnswer(DialogAnswer::Cancel);
    window->deleteSelected();
    EXPECT_TRUE(QFileInfo::exists(folder + u"/300.qixntr"_s));
    runner.addAnswer(DialogAnswer::Action);
    window->deleteSelected();
    EXPECT_FALSE(QFileInfo::exists(folder + u"/300.qixntr"_s));
    EXPECT_EQ(window->backupList()->topLevelItemCount(), 0);
    // Index 0 is the warning from the failed recovery, 1 the question that was cancelled, and 2
    // the one that was confirmed.
    EXPECT_EQ(runner.messages().at(2).actionCaption, u"Delete"_s);
}

TEST_F(BackupWindowTest, closing_hides_while_running_and_closes_when_quitting)
{
    leaveBackup(u"1.qixntr"_s, "app=QixNoterra\n");
    auto window = makeWindow();
    bool quitting = false;
    int lastWindowChecks = 0;
    // Both checks capture by reference, so the test can change quitting later and read the
    // counter.
    window->setQuittingCheck([&] { return quitting; });
    window->setLastWindowCheck([&](QWidget *) {
        ++lastWindowChecks;
        return false;
    });
    // Created without a parent. Installing it makes the window its parent, and Qt then deletes it
    // with the window.
    auto *bar = new QWidget;
    window->installMenuBar(bar);
    EXPECT_EQ(bar->parentWidget(), window.get());
    window->showIfBackupsPresent();
    window->close();
    EXPECT_FALSE(window->isVisible());
    // An ordinary close hides the window and asks once whether it was the last one. While
    // quitting, that question is skipped, so the count is still 1 at the end.
    EXPECT_EQ(lastWindowChecks, 1);

    window->show();
    quitting = true;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(lastWindowChecks, 1);
}

TEST(TranscriptTextAreaTest, copies_the_whole_text_both_ways)
{
    QPlainTextEdit plain;
    // Two lines with a time code, an equals sign and a literal backslash and n: the last three
    // characters mean something in the key=value file form but must pass through widgets as plain
    // text.
    plain.setPlainText(u"[00:00:01.00] one\ntwo = three\\n"_s);
    const TranscriptContent content = TranscriptTextArea::fromTextArea(plain);
    // The line break does not split the text; both lines come back as one run.
    ASSERT_EQ(content.runs().size(), 1);
    EXPECT_EQ(content.toString(), plain.toPlainText());

    QTextEdit rich;
    TranscriptTextArea::toTextArea(content, rich);
    EXPECT_EQ(rich.toPlainText(), plain.toPlainText());
    EXPECT_EQ(TranscriptTextArea::fromTextArea(rich), content);
}
