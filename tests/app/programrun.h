#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace QixTest {

/// The program itself as a process, offscreen, with a home and a settings folder of its own.
struct ProgramRun
{
    ProgramRun()
    {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), home.path());
        // A first launch shows the library, a web page; as root its engine runs unsandboxed.
        if (::geteuid() == 0)
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        QDir().mkpath(settings);
    }
    ~ProgramRun()
    {
        for (QProcess *run : {&process, &second}) {
            if (run->state() != QProcess::NotRunning) {
                run->kill();
                run->waitForFinished(10000);
            }
        }
    }

    /// Preferences that log the start-up's end, for the owner alone as the program makes them.
    void writeSettings(const QByteArray &json = R"({"__type__": "settings", "__schema__": 30,
                                                    "log.level": "info"})")
    {
        QFile prefs(settings + QStringLiteral("/settings.json"));
        if (prefs.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner))
            prefs.write(json);
    }
    /// A used settings folder: the library is not due for a first launch.
    void writeUsedSettings()
    {
        writeSettings(R"({"__type__": "settings", "__schema__": 30, "log.level": "info",
                          "first.time.library": false})");
    }

    QString logText() const
    {
        QFile file(settings + QStringLiteral("/qixnoterra_log.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool waitForLog(const QString &text, int limitMs = 60000) const
    {
        QDeadlineTimer limit(limitMs);
        while (!logText().contains(text)) {
            if (limit.hasExpired())
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    /// Starts the program and waits until its start-up has ended (the log says so).
    bool start(const QStringList &arguments = {})
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        return process.waitForStarted(30000) && waitForLog(QStringLiteral("New version check"));
    }
    /// A later launch, which hands its arguments over and ends; true when it ended cleanly.
    bool launchAgain(const QStringList &arguments)
    {
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(program, arguments);
        return second.waitForFinished(60000) && second.exitStatus() == QProcess::NormalExit
               && second.exitCode() == 0;
    }
    /// Asks the program to quit as the desktop does; true when it ended cleanly.
    bool quit()
    {
        process.terminate();
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    /// The program started: the build's, or an installed one.
    QString program = QStringLiteral(QIX_PROGRAM_PATH);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString settings = home.filePath(QStringLiteral("data/QixNoterra"));
    QProcess process;
    QProcess second;
};

} // namespace QixTest
