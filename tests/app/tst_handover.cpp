/*
 * Tests how a later launch hands its document to the program already running, through a local
 * socket and a lock file. A launch sends its command line as UTF-8 ended by a NUL byte; the
 * running program splits it into arguments and opens the first one after the program name. The
 * tests go from splitting the line, over raw bytes on the socket with limits and idle peers, to
 * bad files, stale locks and a second real process. In the tests within one process the program
 * reads on the test's own thread, so waiting there has to keep the event loop running.
 */
#include "appfixture.h"
#include "programrun.h"
#include "support/printers.h"

#include "app/zyl_application.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

using namespace QixTest;

struct ArgsCase
{
    const char *name;
    QString line;
    QStringList arguments;
};
class ParseArgs : public testing::TestWithParam<ArgsCase>
{
};

TEST_P(ParseArgs, splits_at_blanks_outside_quotes)
{
    EXPECT_EQ(Qix::ZYL_Application::parseArgs(GetParam().line), GetParam().arguments);
}

// A blank ends an argument, so two in a row leave an empty one between them, while a blank at the
// very end adds nothing. Quotes are dropped wherever they stand and only switch the splitting off:
// x"a b"c becomes "xa bc". An unclosed quote reaches to the end of the line, and backslashes are
// ordinary characters.
INSTANTIATE_TEST_SUITE_P(
    App, ParseArgs,
    testing::Values(
        ArgsCase{"quoted_paths",
                 QStringLiteral("\"C:\\Program Files\\QixNoterra.exe\" \"D:\\my docs\\a.qixntr\""),
                 {QStringLiteral("C:\\Program Files\\QixNoterra.exe"),
                  QStringLiteral("D:\\my docs\\a.qixntr")}},
        ArgsCase{"two_blanks",
                 QStringLiteral("prog  doc"),
                 {QStringLiteral("prog"), QString(), QStringLiteral("doc")}},
        ArgsCase{"quoted_stretch_inside",
                 QStringLiteral("prog x\"a b\"c"),
                 {QStringLiteral("prog"), QStringLiteral("xa bc")}},
        ArgsCase{"trailing_blank",
                 QStringLiteral("prog doc "),
                 {QStringLiteral("prog"), QStringLiteral("doc")}},
        ArgsCase{"leading_blank", QStringLiteral(" prog"), {QString(), QStringLiteral("prog")}},
        ArgsCase{"unclosed_quote",
                 QStringLiteral("prog \"a b c"),
                 {QStringLiteral("prog"), QStringLiteral("a b c")}},
        ArgsCase{"non_ascii",
                 QStringLiteral("prog /tmp/Überprüfung 日本.qixntr"),
                 {QStringLiteral("prog"), QStringLiteral("/tmp/Überprüfung"),
                  QStringLiteral("日本.qixntr")}},
        ArgsCase{"empty", QString(), {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JoinArgs, round_trips_through_parse_args)
{
    // The two hard cases are an empty argument, which must not vanish, and a path with blanks,
    // which must not be split.
    const QStringList arguments{QStringLiteral("/usr/bin/QixNoterra"), QString(),
                                QStringLiteral("/home/me/my talk.qixntr")};
    EXPECT_EQ(Qix::ZYL_Application::parseArgs(Qix::ZYL_Application::joinArgs(arguments)),
              arguments);
}

namespace {

/// Sends raw bytes to the fixture's listening socket and lets the event loop deliver them.
class HandOver : public testing::Test
{
protected:
    void SetUp() override
    {
        f.hooks.restoreHandled = false;
        f.settings.firstLibrary = false;
        f.runStartup();
        // A fatal failure in SetUp() keeps the test body from running, so the tests can rely on a
        // listening socket.
        ASSERT_TRUE(f.app->isListening());
    }
    // Sends the chunks over one new connection and returns after the program has dealt with them.
    // A failed ASSERT in here leaves only this function; the calling test goes on.
    void send(const QList<QByteArray> &chunks)
    {
        QLocalSocket socket;
        socket.connectToServer(f.app->getSocketPath());
        ASSERT_TRUE(socket.waitForConnected(30000));
        // The program reads on this thread: the event loop runs while the bytes go out.
        const auto sent = [&socket] {
            // The second condition covers a program that drops the connection halfway, as it does
            // with an oversized message. The remaining bytes would then never go out and the wait
            // would run into its limit.
            return socket.bytesToWrite() == 0
                   || socket.state() != QLocalSocket::ConnectedState;
        };
        for (const QByteArray &chunk : chunks) {
            socket.write(chunk);
            ASSERT_TRUE(QTest::qWaitFor(sent, 30000));
            pump(50); // mostly read as a piece of its own
        }
        socket.disconnectFromServer();
        // Done once the program has read everything and let its end of the connection go.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Both ends have to be finished. The program's sockets are children of the
                // application object, so none left among them means that it has let go of the
                // connection.
                return socket.state() == QLocalSocket::UnconnectedState
                       && f.app->findChildren<QLocalSocket *>().isEmpty();
            },
            30000));
        // What it read is acted on from its event loop.
        pump(100);
    }
    // Runs the event loop for a fixed time, for moments where there is no condition to wait for.
    static void pump(int ms)
    {
        QDeadlineTimer until(ms);
        while (!until.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    AppFixture f;
};

} // namespace

TEST_F(HandOver, messages_together_or_in_pieces_open_in_order)
{
    const QString a = f.makeFile("Ä one.qixntr");
    const QString b = f.makeFile("two.qixntr");
    // The quotes keep the blank in the file name together. The extra argument after it must not be
    // opened.
    const QByteArray first = ("prog \"" + a + "\" ignored").toUtf8();
    const QByteArray second = ("prog " + b).toUtf8();
    // The first chunk holds one whole message, its NUL and the first six bytes of the next, "prog
    // /"; the rest and the final NUL follow separately. Messages must therefore be cut at the NUL
    // and not where a read happens to end.
    send({first + '\0' + second.left(6), second.mid(6), QByteArray(1, '\0')});
    EXPECT_EQ(f.documents.opened, (QStringList{a, b}));
    EXPECT_TRUE(f.ipcLines.contains(QStringLiteral("received command params: ")
                                    + QString::fromUtf8(first)));
}

TEST_F(HandOver, keeps_listening_after_a_peer_and_after_a_bad_message)
{
    // The lengths are given because the text alone would be taken only up to the NUL. "prog" and
    // its terminator make 5 bytes.
    send({QByteArray("prog\0", 5)});
    // With two blanks the argument after the program name is empty, and "nothing" is only the one
    // after that.
    send({QByteArray("prog  nothing\0", 14)});
    send({QByteArray("prog relative.qixntr\0", 21)});
    EXPECT_TRUE(f.documents.opened.isEmpty());
    EXPECT_TRUE(f.app->isListening());
    const QString doc = f.makeFile("later.qixntr");
    // Each send() uses a new connection, so this also shows that the earlier ones did not use up
    // the listener.
    send({("prog " + doc).toUtf8() + '\0'});
    EXPECT_EQ(f.documents.opened, QStringList{doc});
}

TEST_F(HandOver, a_relative_path_is_refused_even_when_it_exists_here)
{
    const QString doc = f.makeFile("here.qixntr");
    const QString previous = QDir::currentPath();
    // With the folder switched the relative name does lead to an existing file, so a refusal can
    // only be due to the path being relative.
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(doc).absolutePath()));
    send({QByteArray("prog here.qixntr\0", 17)});
    // The current folder belongs to the whole process, so it is put back before the expectations
    // are checked.
    QDir::setCurrent(previous);
    EXPECT_TRUE(f.documents.opened.isEmpty());
    EXPECT_TRUE(
        f.ipcLines.contains(QStringLiteral("Could not open here.qixntr: not an absolute path")));
}

TEST_F(HandOver, a_message_over_the_size_limit_is_refused_and_the_program_keeps_listening)
{
    const QString doc = f.makeFile("big.qixntr");
    // The document exists and comes first in the line, so it would open if the start of the
    // message were acted on despite its size.
    QByteArray huge = ("prog " + doc + " ").toUtf8();
    huge.append(QByteArray(Qix::ZYL_Application::MaxMessageBytes, 'x'));
    // Several pieces, and no NUL ever comes: the limit alone ends it.
    QList<QByteArray> pieces;
    // The padding alone is 1048576 bytes, four pieces of 256 KiB, and the text in front of it
    // spills over into a short fifth one.
    for (qsizetype at = 0; at < huge.size(); at += 256 * 1024)
        pieces.append(huge.mid(at, 256 * 1024));
    send(pieces);
    EXPECT_TRUE(f.documents.opened.isEmpty());
    EXPECT_TRUE(f.ipcLines.contains(QStringLiteral("IPC message over 1048576 bytes refused; "
                                                   "connection dropped")));
    EXPECT_TRUE(f.app->isListening());

    // Right at the limit a message is still taken.
    QByteArray fits = ("prog " + doc + " ").toUtf8();
    // Pads the line to exactly MaxMessageBytes. The NUL comes on top of that, so the terminator
    // does not count towards the limit.
    fits.append(QByteArray(Qix::ZYL_Application::MaxMessageBytes - fits.size(), 'x'));
    send({fits + '\0'});
    EXPECT_EQ(f.documents.opened, QStringList{doc});
}

TEST_F(HandOver, idle_connections_are_closed_and_never_more_are_held_than_the_cap)
{
    // A short idle time, so that the silent connections below run out while the test waits.
    f.app->setConnectionIdleMs(300);
    // The sockets are kept to the end, so a connection that closes was closed by the program and
    // not by the test. They sit behind pointers because a QLocalSocket cannot be copied or moved.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    qsizetype mostHeld = 0;
    for (int i = 0; i < 50; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(f.app->getSocketPath());
        ASSERT_TRUE(idle.back()->waitForConnected(30000));
        // Without a NUL the message never becomes complete, which leaves the connection waiting.
        idle.back()->write("prog /half a message");
        idle.back()->flush();
        // Lets the program accept what has arrived. The count is taken in every round, since a
        // peak in between would not show at the end.
        QCoreApplication::processEvents();
        mostHeld = std::max(mostHeld, f.app->connectionCount());
    }
    EXPECT_LE(mostHeld, Qix::ZYL_Application::MaxConnections);
    // A launch that comes meanwhile still gets its document across.
    const QString doc = f.makeFile("meanwhile.qixntr");
    QLocalSocket launch;
    launch.connectToServer(f.app->getSocketPath());
    ASSERT_TRUE(launch.waitForConnected(30000));
    launch.write(("prog " + doc).toUtf8() + '\0');
    launch.flush();
    // This launch may have to wait until idle connections have been closed, hence the long limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.documents.opened == QStringList{doc}; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Checked from both sides: the program holds no connection, and each idle peer has
            // seen its own end close.
            return f.app->connectionCount() == 0
                   && std::all_of(idle.cbegin(), idle.cend(), [](const auto &socket) {
                          return socket->state() == QLocalSocket::UnconnectedState;
                      });
        },
        60000))
        << f.app->connectionCount() << " still held";
    EXPECT_TRUE(f.app->isListening());
    EXPECT_TRUE(f.ipcLines.contains(QStringLiteral("IPC connection idle: closed")));
}

namespace {

/// One later launch after another, each on its own connection, from a thread of its own, so that
/// they arrive while the program's main thread shows a message.
void handOverFromLaunches(const QString &socketPath, const QStringList &documents)
{
    for (const QString &document : documents) {
        // Created in the loop and on this thread, as a socket is used on the thread it belongs to.
        // The waitFor calls do the work here, since this thread runs no event loop.
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(10000))
            return;
        // joinArgs() keeps names with blanks in one piece, such as "valid 0.qixntr".
        socket.write(Qix::ZYL_Application::joinArgs({QStringLiteral("prog"), document}).toUtf8()
                     + '\0');
        // The wait itself moves the bytes, so the body stays empty. A timeout or an error ends the
        // loop.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(10000)) {
        }
        socket.disconnectFromServer();
        // The connection may already be closed by now, and then there is nothing left to wait for.
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(10000);
    }
}

} // namespace

TEST(HandOverDuringAMessage,
     bad_files_handed_over_while_a_message_shows_never_take_the_program_down)
{
    AppFixture f(FixtureDocuments::Files);
    f.hooks.restoreHandled = false;
    f.settings.firstLibrary = false;
    f.runStartup();
    ASSERT_TRUE(f.app->isListening());
    // Each message runs an event loop of its own while it shows, as a modal dialog does; the
    // connections of later launches end and go meanwhile.
    f.runner.setWhileShown([](const Qix::MessageRequest &) {
        QEventLoop shown;
        // Keeps each message up for 15 ms, during which further hand-overs can arrive on the main
        // thread.
        QTimer::singleShot(15, &shown, &QEventLoop::quit);
        shown.exec();
    });

    QByteArray noise(20 * 1024, Qt::Uninitialized);
    // The fixed seed makes the noise the same on each run. bounded(256) gives 0 to 255, so all
    // byte values can occur.
    QRandomGenerator random(44);
    for (char &byte : noise)
        byte = char(random.bounded(256));
    QStringList opened;
    for (int round = 0; round < 50; ++round) {
        // Makes the names new in each round; a path from an earlier round would already have its
        // window.
        const QString tag = QString::number(round);
        const QString valid = f.dir.filePath(QStringLiteral("valid ") + tag + ".qixntr");
        {
            // The block ends the writing document before the program is handed the file.
            Qix::TranscriptDocument written(f.fileDocuments->services());
            written.setTranscript(Qix::TranscriptContent::fromPlainText(QStringLiteral("hello")));
            ASSERT_TRUE(written.writeVersion2(valid, false).hasValue());
        }
        // The good file comes after two that fail, so it opens only if the program gets past
        // those. The missing one adds no message, which leaves two for each round.
        const QStringList documents{f.makeFile("random" + tag + ".qixntr", noise),
                                    f.makeFile("empty" + tag + ".qixntr", QByteArray()), valid,
                                    f.dir.filePath("missing" + tag + ".qixntr")};
        const qsizetype messagesBefore = f.runner.messages().size();
        std::unique_ptr<QThread> launches(
            QThread::create(handOverFromLaunches, f.app->getSocketPath(), documents));
        launches->start();
        // Waiting has to keep the event loop going: the launches need the program to read, and it
        // reads on this thread. Blocking in wait() at this point would stop both sides.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return launches->isFinished() && f.app->getDocumentByFile(valid)
                       && f.runner.messages().size() == messagesBefore + 2;
            },
            60000))
            << "round " << round;
        // A QThread must not be destroyed while it still runs, and the pointer deletes it at the
        // end of the round.
        launches->wait();
        opened.append(valid);
        ASSERT_TRUE(f.app->isListening());
    }
    // Fifty rounds with two messages each, one for the noise and one for the empty file.
    ASSERT_EQ(f.runner.messages().size(), 100);
    for (const Qix::MessageRequest &message : f.runner.messages())
        EXPECT_TRUE(message.message.startsWith(QStringLiteral("There was a problem opening file")))
            << message.message.toStdString();
    // One window for each good file, so the failed ones leave none behind.
    EXPECT_EQ(f.app->windowList().documentWindows().size(), opened.size());
}

TEST(HandOverDuringAMessage, a_pipe_or_a_device_named_as_a_document_is_refused_without_blocking)
{
    AppFixture f(FixtureDocuments::Files);
    f.hooks.restoreHandled = false;
    f.settings.firstLibrary = false;
    f.runStartup();
    const QString pipe = f.dir.filePath("pipe.qixntr");
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
    // does so here. Reading /dev/zero never comes to an end. Both must be refused before such a
    // read starts.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = f.dir.filePath("zero.qixntr");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    // The program keeps running its event loop meanwhile: a timer of its own still fires.
    int ticks = 0;
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&ticks] { ++ticks; });
    alive.start(10);
    std::unique_ptr<QThread> launches(
        QThread::create(handOverFromLaunches, f.app->getSocketPath(), QStringList{pipe, zero}));
    launches->start();
    // More than two ticks show that the event loop was not held up while both files were refused.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return launches->isFinished() && f.runner.messages().size() == 2 && ticks > 2; },
        60000));
    launches->wait();
    // A link is named by what it leads to, as the hand-over resolves it.
    for (const QString &file : {pipe, QStringLiteral("/dev/zero")}) {
        // For the link the quoted name is 'zero' and not 'zero.qixntr', because the message names
        // the target.
        const QString named = QStringLiteral("'%1'").arg(QFileInfo(file).fileName());
        const auto shown
            = std::find_if(f.runner.messages().cbegin(), f.runner.messages().cend(),
                           [&](const auto &message) { return message.message.contains(named); });
        // Stops the test before the end iterator would be dereferenced below.
        ASSERT_NE(shown, f.runner.messages().cend()) << file.toStdString();
        EXPECT_EQ(shown->explanation, QStringLiteral("It is not a regular file."));
    }
    EXPECT_TRUE(f.app->windowList().documentWindows().isEmpty());
    EXPECT_TRUE(f.app->isListening());
}

TEST(SingleInstance, stale_socket_and_lock_of_a_crashed_run_never_block)
{
    AppFixture f;
    const QString folder = Qix::AppLocations::settingsFolder();
    // An ordinary file sits where the socket belongs, and its name has to be freed before the
    // program can listen there.
    f.makeFile("data/QixNoterra/ipc.sock", "stale");
    // A lock naming a process that no longer runs.
    f.makeFile("data/QixNoterra/com.qixnoterra.QixNoterra.lock",
               "999999\nQixNoterra\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Called directly, without runStartup(). True means that this program goes on as the first
    // instance.
    EXPECT_TRUE(f.app->checkForOtherInstances());
    EXPECT_TRUE(f.app->isListening());
    EXPECT_TRUE(QFile::exists(folder + "/ipc.sock"));
    // Only this user may hand documents over.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Masks out the owner's bits and expects nothing to remain for group and others.
    EXPECT_EQ(QFileInfo(folder + "/ipc.sock").permissions() & others, QFile::Permissions());
}

TEST(SingleInstance, a_lock_written_on_another_machine_never_blocks)
{
    // Its owner cannot be checked from here, and could not take a hand-over through this socket.
    AppFixture f;
    const QString lock = Qix::AppLocations::settingsFolder() + "/com.qixnoterra.QixNoterra.lock";
    // The process number is that of this test and therefore of a live process. Only the host name
    // in the third line shows that the lock comes from elsewhere, so a check of the number alone
    // would take it as held.
    f.makeFile("data/QixNoterra/com.qixnoterra.QixNoterra.lock",
               QByteArray::number(QCoreApplication::applicationPid())
                   + "\nQixNoterra\nanother-machine-" + QSysInfo::machineHostName().toUtf8()
                   + "\n");
    ASSERT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(f.app->checkForOtherInstances());
    EXPECT_TRUE(f.app->isListening());
}

TEST(SingleInstance, an_unusable_settings_folder_still_launches_a_first_instance)
{
    AppFixture f;
    f.makeFile("blocked");
    // The data folder now points at an ordinary file, so no folder, lock or socket can be created
    // below it. The program must still start, only without being able to take hand-overs there.
    Qix::AppLocations::setApplicationDataFolder(f.dir.filePath("blocked"));
    EXPECT_TRUE(f.app->checkForOtherInstances());
}

TEST(SingleInstance, a_held_lock_makes_a_second_instance)
{
    AppFixture first;
    ASSERT_TRUE(first.app->checkForOtherInstances());
    AppFixture second;
    // The folder setting is shared by the whole process. It is pointed at the first fixture's data
    // once the second is built, so that both applications look at the same lock and socket.
    Qix::AppLocations::setApplicationDataFolder(first.dir.filePath("data"));
    second.app->setCommandLine(QStringLiteral("prog"));
    // Same process, so the lock reads as held by a live owner.
    EXPECT_FALSE(second.app->checkForOtherInstances());
    EXPECT_TRUE(second.ipcLines.first().startsWith(QStringLiteral("Second instance launched: ")));
}

TEST(SingleInstance, second_launch_hands_its_document_to_the_first_program)
{
    // Here the program runs as a process of its own, so the test can follow it only through its
    // files and its log.
    ProgramRun run;
    run.writeUsedSettings();
    const QString document = run.home.filePath("handed over.qixntr");
    {
        // Writes the document in the test's own process. Only preferences are supplied, since
        // saving is all that is asked here; they are declared first because the services refer to
        // them.
        Qix::DefaultDocumentPreferences preferences;
        Qix::DocumentServices services{.preferences = preferences,
                                       .dialogs = nullptr,
                                       .addRecentFile = {},
                                       .createDataFormat = {}};
        Qix::TranscriptDocument written(services);
        written.setTranscript(Qix::TranscriptContent::fromPlainText(QStringLiteral("hello")));
        ASSERT_TRUE(written.writeVersion2(document, false).hasValue());
    }

    // Listening, and past its start-up.
    ASSERT_TRUE(run.start()) << run.logText().toStdString();
    // The second launch needs this socket to reach the first program.
    ASSERT_TRUE(QFile::exists(run.settings + "/ipc.sock"));
    EXPECT_TRUE(run.launchAgain({document}));

    // The document is opened in the other process at some point after the hand-over, so the log is
    // watched for it. The check for a failure message makes sense only after that line has
    // appeared.
    EXPECT_TRUE(run.waitForLog("Opening document handed over.qixntr", 10000))
        << run.logText().toStdString();
    EXPECT_FALSE(run.logText().contains("There was a problem opening file"))
        << run.logText().toStdString();
    EXPECT_EQ(run.process.state(), QProcess::Running);
    // Ends the first program in the regular way, which also shows that it still responds after the
    // hand-over.
    EXPECT_TRUE(run.quit());
}
