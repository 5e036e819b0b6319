#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace Qix {

class WhisperJob;

/// The messages that the program sends to the transcription page "whisper.html". Each is a
/// JSON object whose "name" names it. Stateless.
namespace WhisperPageMessages {

/// {"name": name}.
QJsonObject message(const QString &name);
/// "startProcessing" with the job's page record as "job".
QJsonObject startProcessing(const WhisperJob &job);
/// "updateProcessing": "progress" {"status", "elapsed", "remaining", "rate"} and "lines". A
/// remaining time or rate below 0 (or not a number) is sent as null: unknown.
QJsonObject updateProcessing(const QString &status, double elapsed, double remaining, double rate,
                             const QStringList &lines);
/// "jobSuccess" with "job" and the frame-rate code as "rate".
QJsonObject jobSuccess(const WhisperJob &job, qint64 frameRate);
/// "jobFailure" with "job".
QJsonObject jobFailure(const WhisperJob &job);
/// "jobNameChanged" with "jobName".
QJsonObject jobNameChanged(const QString &name);
/// "setFrameRate" with "rate".
QJsonObject setFrameRate(qint64 frameRate);
/// "reset".
QJsonObject reset();

} // namespace WhisperPageMessages
} // namespace Qix
