/*
 * Builds the JSON objects that drive the transcription page. Each builder starts from message(),
 * which sets "name", then inserts its own keys beside it, so a further key called "name" would
 * replace the one that identifies the message. Jobs enter through exportToWhisper(), and nothing
 * is kept between calls.
 */
#include "transcription/whisperpagemessages.h"

#include "transcription/whisperjob.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace Qix::WhisperPageMessages {

namespace {

// Zero stays a number, so 0 seconds remaining differs from unknown, while -1 gives null.
QJsonValue knownOrNull(double value)
{
    // NaN fails the comparison too.
    return value >= 0 ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject message(const QString &name)
{
    return QJsonObject{{u"name"_s, name}};
}

QJsonObject startProcessing(const WhisperJob &job)
{
    QJsonObject out = message(u"startProcessing"_s);
    out.insert(u"job"_s, job.exportToWhisper());
    return out;
}

QJsonObject updateProcessing(const QString &status, double elapsed, double remaining, double rate,
                             const QStringList &lines)
{
    // Elapsed goes in unfiltered: a negative value would reach the page as a number.
    const QJsonObject progress{{u"status"_s, status},
                               {u"elapsed"_s, elapsed},
                               {u"remaining"_s, knownOrNull(remaining)},
                               {u"rate"_s, knownOrNull(rate)}};
    QJsonObject out = message(u"updateProcessing"_s);
    out.insert(u"progress"_s, progress);
    out.insert(u"lines"_s, QJsonArray::fromStringList(lines));
    return out;
}

// This top-level "rate" is the frame-rate code, unlike the one nested under "progress".
QJsonObject jobSuccess(const WhisperJob &job, qint64 frameRate)
{
    QJsonObject out = message(u"jobSuccess"_s);
    out.insert(u"job"_s, job.exportToWhisper());
    out.insert(u"rate"_s, frameRate);
    return out;
}

QJsonObject jobFailure(const WhisperJob &job)
{
    QJsonObject out = message(u"jobFailure"_s);
    out.insert(u"job"_s, job.exportToWhisper());
    return out;
}

QJsonObject jobNameChanged(const QString &name)
{
    QJsonObject out = message(u"jobNameChanged"_s);
    out.insert(u"jobName"_s, name);
    return out;
}

QJsonObject setFrameRate(qint64 frameRate)
{
    QJsonObject out = message(u"setFrameRate"_s);
    out.insert(u"rate"_s, frameRate);
    return out;
}

QJsonObject reset()
{
    return message(u"reset"_s);
}

} // namespace Qix::WhisperPageMessages
