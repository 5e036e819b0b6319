// Two and more runs of the real program over one settings folder: the windows, their places
// and the recent files come back.
#include "programrun.h"
#include "support/printers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Keeps one home folder for a whole test, so that what one run of the program leaves there is what
// the next run finds. Between runs a test may edit those files to play the part of an earlier
// state.
class TwoRuns : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no program is started
        // without a folder of its own.
        ASSERT_TRUE(home.isValid());
        // This matches the XDG_DATA_HOME that run() sets: the program's files are looked for in
        // QixNoterra below it.
        settings = home.filePath(u"data/QixNoterra"_s);
        QDir().mkpath(settings);
        writeSettings();
    }

    QString document(const QString &name)
    {
        const QString path = home.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("app=QixNoterra\nversion=1.1\ntext=Some words\n");
        return path;
    }

    /// Runs the program with arguments until it has started up, then asks it to quit.
    void run(const QStringList &arguments)
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the real windows be created on a machine without a display.
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // These three variables point the program at the temporary home, so it neither reads nor
        // changes the data of whoever runs the tests.
        env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        env.insert(u"HOME"_s, home.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Counted before the start, because the log may already hold entries from earlier runs in
        // the same folder. With one entry there, the wait below goes on until there are two.
        const qsizetype startsBefore = startUpsLogged();
        program.start(QStringLiteral(QIX_PROGRAM_PATH), arguments);
        ASSERT_TRUE(program.waitForStarted(30000));
        // The start-up's end is logged; the windows are all up by then.
        QDeadlineTimer limit(60000);
        // The loop ends when the count changes, when the program stops, or after 60 seconds. The
        // two checks after it tell these cases apart.
        while (startUpsLogged() == startsBefore && program.state() == QProcess::Running
               && !limit.hasExpired())
            QThread::msleep(50);
        ASSERT_EQ(program.state(), QProcess::Running);
        ASSERT_GT(startUpsLogged(), startsBefore) << "the start-up never ended";
        // terminate() asks the program to close and does not kill it, so it can write its state on
        // the way out. Waiting for the end matters as much, since the tests read and rewrite that
        // file next.
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0);
    }
    /// Preferences that log the start-up's end, and the lines given.
    void writeSettings(const QByteArray &lines = {})
    {
        QFile prefs(settings + u"/settings.json"_s);
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        // The given lines are spliced in before the last entry, so each must end with a comma, as
        // in "restore.documents": false, followed by a space. The log level stays in every variant
        // because run() waits for a logged line.
        prefs.write(R"({"__type__": "settings", "__schema__": 30, )" + lines
                    + R"("log.level": "info"})");
    }
    qsizetype startUpsLogged() const
    {
        QFile log(settings + u"/qixnoterra_log.txt"_s);
        // No log file yet counts as no start-ups, which is the normal case before the first run.
        return log.open(QIODevice::ReadOnly) ? log.readAll().count("New version check") : 0;
    }

    // The window entries as the last run saved them, in file order. Contents that do not parse
    // give an empty array.
    QJsonArray windows()
    {
        QFile file(settings + u"/uistate.json"_s);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value(u"windows"_s).toArray();
    }
    // One string for each window: its type, then the file name if it has a path, then "hidden" if
    // it is not visible. Examples are "transcript a.qixntr" and "tips hidden". An entry without a
    // "visible" value counts as hidden.
    QStringList kinds()
    {
        QStringList out;
        for (const QJsonValue &value : windows()) {
            const QJsonObject entry = value.toObject();
            out << entry.value(u"type"_s).toString()
                       + (entry.value(u"path"_s).isString()
                              ? u" "_s + QFileInfo(entry.value(u"path"_s).toString()).fileName()
                              : QString())
                       + (entry.value(u"visible"_s).toBool() ? QString() : u" hidden"_s);
        }
        return out;
    }
    // The raw bytes, empty if the file is missing. Tests search them for a file name and do not
    // rely on the format.
    QByteArray recents()
    {
        QFile file(settings + u"/recents.bin"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir home;
    QString settings;
};

TEST_F(TwoRuns, documents_floating_windows_and_recent_files_come_back)
{
    const QString a = document(u"a.qixntr"_s);
    const QString b = document(u"b.qixntr"_s);
    run({a, b});
    // First launch: the floating windows are shown; the documents named come in front.
    QStringList first = kinds();
    // Sorted so that this check is about which windows exist. Their stacking order is checked
    // separately, on an unsorted list.
    first.sort();
    EXPECT_EQ(first, (QStringList{u"library"_s, u"shortcuts"_s, u"snippets"_s, u"tips"_s,
                                  u"transcript a.qixntr"_s, u"transcript b.qixntr"_s}))
        << "the first launch opens the library too";
    const QStringList documents = kinds().filter(u"transcript"_s);
    EXPECT_EQ(documents.last(), u"transcript b.qixntr"_s) << "the last document named is in front";
    EXPECT_TRUE(recents().contains("b.qixntr")) << "named documents join the recent files";
    EXPECT_TRUE(recents().contains("a.qixntr"));

    // A saved window moved and hidden, a document deleted.
    QJsonArray saved = windows();
    for (qsizetype i = 0; i < saved.size(); ++i) {
        QJsonObject entry = saved.at(i).toObject();
        if (entry.value(u"type"_s) == u"tips"_s) {
            entry.insert(u"visible"_s, false);
            entry.insert(u"left"_s, 50);
            entry.insert(u"top"_s, 60);
        }
        // The entry is a copy, so changes to it reach the array only through this assignment.
        saved[i] = entry;
    }
    QFile state(settings + u"/uistate.json"_s);
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    // Only the windows are written back, and the file must be closed before the next run starts to
    // read it.
    state.write(QJsonDocument(QJsonObject{{u"windows"_s, saved}}).toJson());
    state.close();
    QFile::remove(b);
    // With no arguments, any transcript window in the second run has to come from the saved state.
    run({});
    QStringList second = kinds();
    second.sort();
    EXPECT_EQ(second, (QStringList{u"library"_s, u"shortcuts"_s, u"snippets"_s, u"tips hidden"_s,
                                   u"transcript a.qixntr"_s}))
        << "the deleted document is skipped, the rest come back as they were";
    // The place is checked on a window that stayed hidden, so being hidden must not cost it its
    // position.
    for (const QJsonValue &value : windows()) {
        if (value.toObject().value(u"type"_s) == u"tips"_s) {
            EXPECT_EQ(value.toObject().value(u"left"_s).toInt(), 50);
            EXPECT_EQ(value.toObject().value(u"top"_s).toInt(), 60);
        }
    }
}

TEST_F(TwoRuns, a_damaged_state_is_kept_aside_and_restore_documents_off_saves_no_documents)
{
    QFile state(settings + u"/uistate.json"_s);
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("{ not json");
    state.close();
    // Replaces the file from SetUp() with one that also turns off restoring documents.
    writeSettings(R"("restore.documents": false, )");
    // The document is named on the command line, yet it must not appear among the saved windows
    // checked below.
    run({document(u"c.qixntr"_s)});
    QFile aside(settings + u"/uistate.json.damaged"_s);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The bytes must match exactly: the unreadable state is preserved as it was, while a new state
    // file takes its place.
    EXPECT_EQ(aside.readAll(), QByteArray("{ not json"));
    QStringList saved = kinds();
    saved.sort();
    // The first launch in the test above had no state file and showed these floating windows. Here
    // a file exists but cannot be read, and they come back hidden, with the library alone visible.
    EXPECT_EQ(saved, (QStringList{u"library"_s, u"shortcuts hidden"_s, u"snippets hidden"_s,
                                  u"tips hidden"_s}))
        << "no document entry, and a damaged file shows no floating windows";
}

// The library window of the real program across three launches: shown at the first, back where
// it stood at the second, and hidden at the third as it was at quit.
TEST(LibraryAcrossRuns, comes_back_where_it_was_and_hidden_when_it_was_hidden)
{
    QixTest::ProgramRun run;
    run.writeSettings();
    const QString state = run.settings + u"/uistate.json"_s;
    const auto launch = [&](const QStringList &arguments) {
        QFile::remove(run.settings + u"/qixnoterra_log.txt"_s); // each run waits for its own end
        ASSERT_TRUE(run.start(arguments));
        ASSERT_TRUE(run.quit());
    };
    // Returns the saved library entry, or an empty object if there is none, so isEmpty() tells a
    // missing window from a hidden one.
    const auto library = [&]() -> QJsonObject {
        QFile file(state);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QJsonValue &value :
             QJsonDocument::fromJson(file.readAll()).object().value(u"windows"_s).toArray()) {
            if (value.toObject().value(u"type"_s) == u"library"_s)
                return value.toObject();
        }
        return {};
    };
    // Edits the library entry between launches and writes the other windows back unchanged. It
    // must run while the program is stopped, since the program writes the same file.
    const auto rewrite = [&](const std::function<void(QJsonObject &)> &change) {
        QFile file(state);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonArray windows
            = QJsonDocument::fromJson(file.readAll()).object().value(u"windows"_s).toArray();
        // The same QFile is opened again for writing below, and it has to be closed first.
        file.close();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            QJsonObject entry = windows.at(i).toObject();
            if (entry.value(u"type"_s) == u"library"_s)
                change(entry);
            windows[i] = entry;
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject{{u"windows"_s, windows}}).toJson());
    };

    launch({});
    ASSERT_FALSE(library().isEmpty()) << "the first launch shows the library";
    EXPECT_TRUE(library().value(u"visible"_s).toBool());

    rewrite([](QJsonObject &entry) {
        entry.insert(u"left"_s, 40);
        entry.insert(u"top"_s, 50);
    });
    launch({});
    // The second run has written the file anew at quit, so 40 here means the position was read,
    // applied and saved again.
    EXPECT_EQ(library().value(u"left"_s).toInt(), 40) << "placed where it stood";
    EXPECT_EQ(library().value(u"top"_s).toInt(), 50);
    EXPECT_TRUE(library().value(u"visible"_s).toBool());

    // Changes visibility alone, so the position from the earlier edit stays and can be checked
    // after the third launch.
    rewrite([](QJsonObject &entry) { entry.insert(u"visible"_s, false); });
    const QString document = run.home.filePath(u"d.qixntr"_s);
    QFile doc(document);
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("app=QixNoterra\nversion=1.1\ntext=Some words\n");
    doc.close();
    launch({document});
    EXPECT_FALSE(library().isEmpty()) << "a hidden library window is written too";
    // The default of true makes a missing "visible" value fail the check, where a plain toBool()
    // would pass it as hidden.
    EXPECT_FALSE(library().value(u"visible"_s).toBool(true)) << "hidden at quit, hidden after";
    EXPECT_EQ(library().value(u"left"_s).toInt(), 40);
}

} // namespace
