#pragma once

#include "library/libraryobject.h"

namespace Qix {

/// A row of the table "job": one automatic transcription that ended, with its settings, result
/// and log. Changes stay in memory until save().
class JobObject : public LibraryObject
{
public:
    explicit JobObject(LibraryObject object)
        : LibraryObject(std::move(object))
    {}

    QString name() const { return textValue(Name); }
    void setName(const QString &name) { setValue(Name, name); }
    QString mediaURL() const { return textValue(MediaUrl); }
    void setMediaURL(const QString &url) { setValue(MediaUrl, url); }
    QString tool() const { return textValue(Tool); }
    void setTool(const QString &tool) { setValue(Tool, tool); }
    /// "model", "language", "translate_en", "extra_args".
    QJsonObject params() const { return objectValue(Params); }
    void setParams(const QJsonObject &params) { setValue(Params, params); }
    std::optional<QDateTime> completedAt() const { return dateTimeValue(CompletedAt); }
    void setCompletedAt(const QDateTime &when) { setValue(CompletedAt, when); }
    /// Seconds of the extracted audio.
    double mediaDuration() const { return doubleValue(MediaDuration); }
    void setMediaDuration(double seconds) { setValue(MediaDuration, seconds); }
    /// Seconds from the job's start to its end.
    double processingTime() const { return doubleValue(ProcessingTime); }
    void setProcessingTime(double seconds) { setValue(ProcessingTime, seconds); }
    /// The recognizer's JSON result as text; empty for a failed job.
    QString transcript() const { return textValue(Transcript); }
    void setTranscript(const QString &text) { setValue(Transcript, text); }
    /// A JSON object as text with "output" and "preview".
    QString log() const { return textValue(Log); }
    void setLog(const QString &text) { setValue(Log, text); }
    bool trash() const { return booleanValue(Trash); }
    void setTrash(bool trash) { setValue(Trash, trash); }
    bool error() const { return booleanValue(Error); }
    void setError(bool failed) { setValue(Error, failed); }

    /// The row as the library page receives it: "id" as decimal text, then every column but
    /// "transcript" and "log".
    QJsonObject exportToLibrary() const;

    static inline const QString Name = QStringLiteral("name");
    static inline const QString MediaUrl = QStringLiteral("media_url");
    static inline const QString Tool = QStringLiteral("tool");
    static inline const QString Params = QStringLiteral("params");
    static inline const QString CompletedAt = QStringLiteral("completed_at");
    static inline const QString MediaDuration = QStringLiteral("media_duration");
    static inline const QString ProcessingTime = QStringLiteral("processing_time");
    static inline const QString Transcript = QStringLiteral("transcript");
    static inline const QString Log = QStringLiteral("log");
    static inline const QString Trash = QStringLiteral("trash");
    static inline const QString Error = QStringLiteral("error");
};

} // namespace Qix
