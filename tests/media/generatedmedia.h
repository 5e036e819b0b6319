#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Runs the event loop until the condition holds or the limit passes; the limit is far beyond
// what a loaded machine takes, so only a condition that never comes reaches it.
inline bool waitFor(const std::function<bool()> &condition, int limitMs = 60000)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs a media tool; false when it is not installed or fails.
inline bool makeMedia(const QString &tool, const QStringList &args)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return false;
    QProcess p;
    p.start(tool, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Small media files made by sox and ffmpeg in a temporary folder; a path stays empty when its
// tool is missing.
struct GeneratedMedia
{
    GeneratedMedia()
    {
        const QString d = dir.path();
        const QString tone = d + QStringLiteral("/tone.wav");
        if (makeMedia(QStringLiteral("sox"),
                      {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                       QStringLiteral("-c"), QStringLiteral("1"), tone, QStringLiteral("synth"),
                       QStringLiteral("3"), QStringLiteral("sine"), QStringLiteral("440")}))
            wav = tone;
        const QString mp3Path = d + QStringLiteral("/tone.mp3");
        if (makeMedia(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=440:duration=3"), QStringLiteral("-c:a"),
                       QStringLiteral("libmp3lame"), mp3Path}))
            mp3 = mp3Path;
        const QString clip = d + QStringLiteral("/clip.mp4");
        if (makeMedia(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc=size=320x240:rate=25:duration=2"),
                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=440:duration=2"), QStringLiteral("-c:v"),
                       QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                       QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                       QStringLiteral("-shortest"), clip}))
            mp4 = clip;
    }

    QTemporaryDir dir;
    QString wav;
    QString mp3;
    QString mp4;
};
