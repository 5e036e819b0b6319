/*
 * Tests how unsaved documents are backed up, listed after a crash, recovered and removed. The
 * fixture ties one DocumentBackups to the services, so a document made from them writes its
 * backups into the temporary folder, under names taken from a counted tick instead of the clock.
 * The start time given to DocumentBackups decides whether a file counts as left over, which the
 * tests steer by an hour forward or back. The last test leaves the fixture aside and kills a real
 * editing process to compare what it reported with what is on disk.
 */
#include "transcript/documentbackups.h"

#include "documenttesting.h"

#include "transcript/transcriptdocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class Backups : public testing::Test
{
protected:
    Backups()
    {
        // Has to be set before a test creates a document, because the document receives the
        // services in its constructor.
        env.services.backups = &backups;
        // Counts up before returning, so the first backup is named 1001, and a name that is
        // already taken leads on to 1002.
        backups.setTickSource([this] { return ++tick; });
    }

    // Looks at the folder directly instead of asking the class under test. The filter passes plain
    // files ending in .qixntr, so 400.ntr, notes.txt and folders do not show up here, while a name
    // such as 401-temp.qixntr does.
    QStringList backupFiles() const
    {
        return QDir(folder).entryList({u"*.qixntr"_s}, QDir::Files, QDir::Name);
    }

    // The order of these members matters: folder is built from dir and backups from folder.
    // Destruction runs the other way, so the temporary directory goes last, after the objects that
    // work in it.
    QTemporaryDir dir;
    QString folder = dir.filePath(u"Backups"_s);
    qint64 tick = 1000;
    // Everything already on disk counts as left over from an earlier run.
    DocumentBackups backups{folder, QDateTime::currentDateTime().addSecs(3600)};
    DocumentTestServices env;
};

} // namespace

TEST_F(Backups, a_dirty_document_is_backed_up_until_saved)
{
    TranscriptDocument doc(env.services);
    // A clean document has nothing to back up: the call reports success and writes no file.
    EXPECT_TRUE(doc.saveBackup());
    EXPECT_TRUE(backupFiles().isEmpty());

    doc.setTranscript(TranscriptContent::fromPlainText(u"first words"_s));
    ASSERT_TRUE(doc.saveBackup());
    EXPECT_EQ(backupFiles(), QStringList{u"1001.qixntr"_s});
    doc.setTranscript(TranscriptContent::fromPlainText(u"more words"_s));
    ASSERT_TRUE(doc.saveBackup());
    // The second backup replaces the first under the same name; a new tick would have given 1002.
    EXPECT_EQ(backupFiles(), QStringList{u"1001.qixntr"_s});
    EXPECT_TRUE(QString::fromUtf8(readAll(doc.backupFile())).contains(u"text=more words"_s));
    EXPECT_TRUE(QString::fromUtf8(readAll(doc.backupFile())).contains(u"backup.name=untitled"_s));

    // The backup of an open document is never offered for recovery.
    EXPECT_TRUE(backups.getBackupFiles().isEmpty());

    env.dialogs.saveAnswer = dir.filePath(u"doc.qixntr"_s);
    ASSERT_EQ(doc.save(), TranscriptDocument::Written);
    // A written save makes the backup obsolete. The name kept for recovery belongs to backups
    // alone and must not leak into the saved document, as the next check shows.
    EXPECT_TRUE(backupFiles().isEmpty());
    EXPECT_FALSE(QString::fromUtf8(readAll(doc.file())).contains(u"backup.name"_s));
}

TEST_F(Backups, a_failed_save_keeps_the_backup_and_close_removes_it)
{
    TranscriptDocument doc(env.services);
    doc.setTranscript(TranscriptContent::fromPlainText(u"precious"_s));
    ASSERT_TRUE(doc.saveBackup());
    // The parent folders do not exist, so the write fails. The backup is then the one copy of the
    // text on disk and has to stay until the document is closed.
    env.dialogs.saveAnswer = dir.filePath(u"no/such/folder/doc.qixntr"_s);
    EXPECT_EQ(doc.save(), TranscriptDocument::NotWritten);
    EXPECT_EQ(backupFiles().size(), 1);
    doc.close();
    EXPECT_TRUE(backupFiles().isEmpty());
}

TEST_F(Backups, left_overs_are_listed_recovered_and_discarded)
{
    // Created by hand because writeAll does not make folders.
    QDir().mkpath(folder);
    writeAll(folder + u"/500.qixntr"_s,
             "app=QixNoterra\nversion=1.1\nbackup.name=Interview.qixntr\ntext=lost words\n");
    // Has the older extension and no backup.name line, so it is listed under its own file name.
    writeAll(folder + u"/400.ntr"_s, "app=QixNoterra\nversion=1.1\ntext=older\n");
    // Looks like an intermediate file, but there is no 401.qixntr beside it. It is not offered for
    // recovery, and it is still there at the end of the test.
    writeAll(folder + u"/401-temp.qixntr"_s, "app=QixNoterra\nversion=1.1\ntext=ha");
    writeAll(folder + u"/notes.txt"_s, "not a backup");
    // Listed although unreadable, so that it can be seen and discarded; recovering it fails
    // further down.
    writeAll(folder + u"/600.qixntr"_s, "garbage");
    // Intermediate files of replacements interrupted in an earlier run.
    writeAll(folder + u"/500-temp.qixntr"_s, "app=QixNoterra\nversion=1.1\ntext=lost wo");
    writeAll(folder + u"/500-swap-2.qixntr"_s, "app=QixNoterra\nversion=1.1\ntext=lost");
    writeAll(folder + u"/600-temp.qixntr"_s, "garb");
    writeAll(folder + u"/.600.qixntr.swap-2"_s, "garbage");

    const QList<DocumentBackups::Backup> listed = backups.describeBackups();
    QStringList names;
    for (const DocumentBackups::Backup &backup : listed)
        names.append(backup.name);
    // Sorted here so that the test does not depend on the order of the listing.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"400.ntr"_s, u"600.qixntr"_s, u"Interview.qixntr"_s}));

    auto recovered = backups.recover(folder + u"/500.qixntr"_s, env.services);
    ASSERT_TRUE(recovered);
    TranscriptDocument &doc = *recovered.value();
    EXPECT_EQ(doc.transcript().toString(), u"lost words"_s);
    EXPECT_TRUE(doc.isDirty());
    EXPECT_TRUE(doc.file().isEmpty());
    EXPECT_EQ(doc.backupName(), u"Interview.qixntr"_s);
    // Still on disk, now as the recovered document's own backup.
    EXPECT_TRUE(QFileInfo::exists(folder + u"/500.qixntr"_s));
    // 400.ntr and 600.qixntr remain on offer. 500.qixntr now belongs to an open document, so it is
    // neither listed nor open to being discarded.
    EXPECT_EQ(backups.getBackupFiles().size(), 2);
    EXPECT_FALSE(backups.discard(folder + u"/500.qixntr"_s));

    doc.setTranscript(TranscriptContent::fromPlainText(u"lost words, found"_s));
    ASSERT_TRUE(doc.saveBackup());
    EXPECT_TRUE(QString::fromUtf8(readAll(folder + u"/500.qixntr"_s)).contains(u"found"_s));
    // A second crash still lists it under the name it was recovered from.
    EXPECT_TRUE(QString::fromUtf8(readAll(folder + u"/500.qixntr"_s))
                    .contains(u"backup.name=Interview.qixntr"_s));
    auto old = backups.recover(folder + u"/400.ntr"_s, env.services);
    ASSERT_TRUE(old);
    EXPECT_EQ(old.value()->transcript().toString(), u"older"_s);
    EXPECT_FALSE(backups.recover(folder + u"/600.qixntr"_s, env.services));

    // Discarding a backup also takes its intermediate files along, the visible 600-temp as well as
    // the hidden swap file.
    EXPECT_TRUE(backups.discard(folder + u"/600.qixntr"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/600-temp.qixntr"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/.600.qixntr.swap-2"_s));
    EXPECT_FALSE(backups.discard(dir.filePath(u"elsewhere.qixntr"_s)));
    // A document outside the backup folder is never taken over (and later deleted) as a backup.
    writeAll(dir.filePath(u"elsewhere.qixntr"_s), "app=QixNoterra\nversion=1.1\ntext=mine\n");
    EXPECT_FALSE(backups.recover(dir.filePath(u"elsewhere.qixntr"_s), env.services));
    // The path begins with the backup folder but leads out of it, so comparing the start of the
    // text would not be enough to refuse it.
    EXPECT_FALSE(backups.recover(folder + u"/../elsewhere.qixntr"_s, env.services));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"elsewhere.qixntr"_s)));
    env.dialogs.saveAnswer = dir.filePath(u"found.qixntr"_s);
    ASSERT_EQ(doc.save(), TranscriptDocument::Written);
    EXPECT_FALSE(QFileInfo::exists(folder + u"/500.qixntr"_s));
    // By now 500-temp and 500-swap-2 are gone together with their backup. The filter hides 400.ntr
    // and notes.txt, so this line says nothing about them.
    EXPECT_EQ(backupFiles(), QStringList{u"401-temp.qixntr"_s});
}

TEST_F(Backups, links_and_other_entries_are_never_listed_recovered_or_written_through)
{
    QDir().mkpath(folder);
    const QString secret = dir.filePath(u"secret.qixntr"_s);
    writeAll(secret, "app=QixNoterra\nversion=1.1\ntext=not a backup\n");
    // The link leads to a readable document and bears a valid backup name, so it can be refused
    // only for being a link. The folder 800.qixntr does the same for entries that are not files.
    ASSERT_TRUE(QFile::link(secret, folder + u"/700.qixntr"_s));
    ASSERT_TRUE(QDir(folder).mkdir(u"800.qixntr"_s));
    // A link that points nowhere yet, under the next name a backup would take.
    const QString planted = dir.filePath(u"planted.txt"_s);
    ASSERT_TRUE(QFile::link(planted, folder + u"/1001.qixntr"_s));

    EXPECT_TRUE(backups.getBackupFiles().isEmpty());
    EXPECT_TRUE(backups.describeBackups().isEmpty());
    EXPECT_FALSE(backups.recover(folder + u"/700.qixntr"_s, env.services));
    EXPECT_FALSE(backups.recover(folder + u"/800.qixntr"_s, env.services));
    EXPECT_FALSE(backups.discard(folder + u"/700.qixntr"_s));
    EXPECT_TRUE(QFileInfo::exists(secret));

    TranscriptDocument doc(env.services);
    doc.setTranscript(TranscriptContent::fromPlainText(u"confidential"_s));
    ASSERT_TRUE(doc.saveBackup());
    // Tick 1001 is occupied by the dangling link, so the backup moves on to 1002.
    // QFileInfo::exists reports false for such a link, and a plain open for writing would have
    // created planted.txt with the confidential text in it.
    EXPECT_EQ(doc.backupFile(), folder + u"/1002.qixntr"_s);
    EXPECT_FALSE(QFileInfo::exists(planted));

    // A backup file replaced by a link since the last backup is not written through either.
    ASSERT_TRUE(QFile::remove(doc.backupFile()));
    ASSERT_TRUE(QFile::link(secret, doc.backupFile()));
    doc.setTranscript(TranscriptContent::fromPlainText(u"confidential, more"_s));
    ASSERT_TRUE(doc.saveBackup());
    // The link now sits at 1002, so the document gives up that name and takes 1003, leaving the
    // target's content as it was.
    EXPECT_EQ(doc.backupFile(), folder + u"/1003.qixntr"_s);
    EXPECT_EQ(readAll(secret), "app=QixNoterra\nversion=1.1\ntext=not a backup\n");
    EXPECT_TRUE(QString::fromUtf8(readAll(doc.backupFile())).contains(u"confidential, more"_s));
    doc.close();
}

TEST_F(Backups, the_folder_and_its_backups_are_for_the_owner_alone)
{
    TranscriptDocument doc(env.services);
    doc.setTranscript(TranscriptContent::fromPlainText(u"private words"_s));
    ASSERT_TRUE(doc.saveBackup());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Masks out the owner's bits and expects nothing to remain, whatever the owner may do.
    EXPECT_EQ(QFileInfo(folder).permissions() & others, QFile::Permissions());
    EXPECT_EQ(QFileInfo(doc.backupFile()).permissions() & others, QFile::Permissions());
    doc.close();
}

TEST(BackupsRun, backups_of_this_run_are_not_left_overs)
{
    QTemporaryDir dir;
    // The run is said to have begun an hour ago, so a file written now is newer than the start and
    // belongs to this run. The fixture uses the opposite offset.
    DocumentBackups backups(dir.path(), QDateTime::currentDateTime().addSecs(-3600));
    writeAll(dir.filePath(u"1.qixntr"_s), "app=QixNoterra\n");
    EXPECT_FALSE(backups.hasBackups());
}

// Kills an editing process at random moments; each time, the saved document or its backup
// holds every edit up to the last backup tick, and the document always opens.
TEST(BackupsKill, survive_sigkill_at_random_moments)
{
    // The fixed seed repeats the same line counts and delays in each test run, though the exact
    // instruction at which a kill lands still depends on scheduling.
    QRandomGenerator random(20241219);
    DocumentTestServices env;
    static const QRegularExpression editLine(u"^edit (\\d+) = \\\\n$"_s);
    auto lastEdit = [](const QString &text) {
        long long expected = 1;
        const QStringList lines = text.split(u"\r\n"_s, Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = editLine.match(line);
            if (!match.hasMatch() || match.captured(1).toLongLong() != expected)
                return -1LL;
            ++expected;
        }
        return expected - 1;
    };

    int runsWithBackup = 0;
    for (int run = 0; run < 100; ++run) {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"doc.qixntr"_s);
        const QString folder = dir.filePath(u"Backups"_s);
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(BACKUP_CHILD_PATH), {file, folder});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        // Ends with the "ready" line or after ten seconds without output. Killing earlier could
        // hit the first save, before there is a document to open.
        while (!output.contains("ready\n") && child.waitForReadyRead(10000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready\n")) << child.readAllStandardError().toStdString();

        // Draws 0 to 39 lines beyond "ready". Thirty edits print ten backup and three saved lines,
        // so 39 lines are reached at edit 90.
        const int linesToWait = int(random.bounded(40));
        while (output.count('\n') < linesToWait + 1 && child.waitForReadyRead(10000))
            output += child.readAllStandardOutput();
        // A further delay of up to 2999 microseconds moves the kill away from the moment a line is
        // printed and into the edits and writes that follow.
        QThread::usleep(random.bounded(3000));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        // Lines still in the pipe count as reported. Without them lastBackup could be too low and
        // the final comparison too easy.
        output += child.readAllStandardOutput();

        long long lastBackup = 0;
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("backup "))
                lastBackup = line.mid(7).toLongLong();
        }

        auto saved = TranscriptDocument::openFile(file, env.services);
        ASSERT_TRUE(saved) << "run " << run << ": " << saved.error().detail.toStdString();
        const long long savedEdits = lastEdit(saved.value()->transcript().toString());
        // Zero is allowed, since the first save holds no edits; -1 would mean a damaged text.
        ASSERT_GE(savedEdits, 0) << "run " << run;

        long long backupEdits = 0;
        // The start lies an hour ahead, so the backups the child has just written count as left
        // over.
        DocumentBackups leftOvers(folder, QDateTime::currentDateTime().addSecs(3600));
        for (const QString &backup : leftOvers.getBackupFiles()) {
            auto recovered = leftOvers.recover(backup, env.services);
            ASSERT_TRUE(recovered) << "run " << run << ": " << backup.toStdString();
            backupEdits
                = std::max(backupEdits, lastEdit(recovered.value()->transcript().toString()));
        }
        // Either place may hold the newest text. With 20 edits saved and a backup of 27, the
        // larger is 27. After a save at 30 the backup is gone, but the saved 30 still covers
        // "backup 30".
        EXPECT_GE(std::max(savedEdits, backupEdits), lastBackup) << "run " << run;
        if (lastBackup > 0)
            ++runsWithBackup;
    }
    // Most kills come after backups were written, so the check above means something.
    EXPECT_GT(runsWithBackup, 50);
}
