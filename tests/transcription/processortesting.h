/*
 * Surrounds the job processing with recorders and prepared answers, so a test can run real tools
 * and then examine what the processing reported. RecordingSink keeps posts and errors in order and
 * can call back into the test at each post, which lets a test step in while a job is running.
 * FakeModels and FakeUsage answer from fields the test fills in beforehand. makeClip produces the
 * input media with ffmpeg, and childProcesses reads /proc to show which child processes are still
 * there.
 */
#pragma once

// Fakes around the job processing: the page and the user, the model catalogue, the usage
// report, and the media the real tools run on.
#include "transcription/speechmodellookup.h"
#include "transcription/whisperjobprocessor.h"
#include "transcription/whisperusage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <functional>

namespace processortesting {

/// Records what the processing sends to its page and shows to the user.
class RecordingSink : public Qix::WhisperJobSink
{
public:
    void postMessage(const QJsonObject &message) override
    {
        // Stored before onPost runs, so a callback that looks at posts finds the current message
        // as the last entry.
        posts.append(message);
        if (onPost)
            onPost(message);
    }
    void showError(const QString &message, const QString &explanation) override
    {
        errors.append(message);
        explanations.append(explanation);
    }
    void explainInvalidOutput(const Qix::WhisperJob &job, const QString &outputFile) override
    {
        ++explained;
        explainedJob = job.name();
        // Read during the call and not later by path, because the file may be gone once the call
        // returns. The marker text tells a missing file from an empty one.
        QFile file(outputFile);
        if (file.open(QIODevice::ReadOnly))
            explainedBytes = file.readAll();
        else
            explainedBytes = "(missing while the dialog was open)";
    }
    qint64 frameRate() override { return rate; }

    QStringList names() const
    {
        QStringList out;
        for (const QJsonObject &post : posts)
            out.append(post.value(QStringLiteral("name")).toString());
        return out;
    }
    QList<QJsonObject> named(const QString &name) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &post : posts)
            if (post.value(QStringLiteral("name")).toString() == name)
                out.append(post);
        return out;
    }
    /// The statuses of the "updateProcessing" messages in order.
    QStringList statuses() const
    {
        // A message without a progress object or status adds an empty string, so the list has one
        // entry for each "updateProcessing" post.
        QStringList out;
        for (const QJsonObject &post : named(QStringLiteral("updateProcessing")))
            out.append(post.value(QStringLiteral("progress"))
                           .toObject()
                           .value(QStringLiteral("status"))
                           .toString());
        return out;
    }

    QList<QJsonObject> posts;
    QStringList errors;
    QStringList explanations;
    int explained = 0;
    QString explainedJob;
    QByteArray explainedBytes;
    qint64 rate = 25;
    std::function<void(const QJsonObject &)> onPost;
};

class FakeModels : public Qix::SpeechModelLookup
{
public:
    std::optional<QString> modelFile(const QString &modelFilename) const override
    {
        // Names must match exactly, case included; a name the test did not enter counts as a model
        // that is not there.
        const auto found = files.constFind(modelFilename);
        return found == files.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    QHash<QString, QString> files;
};

class FakeUsage : public Qix::WhisperUsageSink
{
public:
    bool sharingAllowed() const override { return allowed; }
    void whispered(const Qix::WhisperUsage &usage) override { events.append(usage); }
    bool allowed = true;
    QList<Qix::WhisperUsage> events;
};

/// Runs ffmpeg to make a test clip: a tone, with a small picture when video is true.
inline bool makeClip(const QString &path, int seconds, bool video)
{
    const QString duration = QString::number(seconds);
    QStringList arguments{QStringLiteral("-loglevel"), QStringLiteral("error"),
                          QStringLiteral("-y"),        QStringLiteral("-f"),
                          QStringLiteral("lavfi"),     QStringLiteral("-i"),
                          QStringLiteral("sine=frequency=440:duration=") + duration};
    if (video) {
        // The picture is a second input beside the tone, and -shortest ends the clip with the
        // shorter of the two. Without video the sound is written as 16000 Hz mono instead.
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("color=c=blue:s=64x48:d=") + duration
                  << QStringLiteral("-shortest") << QStringLiteral("-c:v")
                  << QStringLiteral("mpeg4") << QStringLiteral("-c:a") << QStringLiteral("aac");
    } else {
        arguments << QStringLiteral("-ar") << QStringLiteral("16000") << QStringLiteral("-ac")
                  << QStringLiteral("1");
    }
    // The output path comes last because ffmpeg applies options to the file named after them.
    arguments << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // False as well when ffmpeg cannot be started or takes longer than 60 seconds.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && QFile::exists(path);
}

/// The names of this process's child processes that still exist.
inline QStringList childProcesses()
{
    QStringList out;
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    // The listing also holds folders that are no process; they drop out below, having no readable
    // stat file or no parentheses in it.
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The name may itself hold blanks and parentheses, so it runs from the first "(" to the
        // last ")". In "42 (my tool) S 7 ..." these stand at 3 and 11; the text from 13 on splits
        // into "S" and "7", and field 1 is the parent's id. A child that has ended but was not
        // waited for is still listed.
        const qsizetype close = text.lastIndexOf(')');
        const qsizetype open = text.indexOf('(');
        if (close < 0 || open < 0)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self)
            out.append(QString::fromUtf8(text.mid(open + 1, close - open - 1)));
    }
    return out;
}

inline qsizetype countOf(const QStringList &lines, const QString &line)
{
    return lines.count(line);
}

} // namespace processortesting
