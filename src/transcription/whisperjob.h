#pragma once

#include "base/result.h"
#include "library/jobobject.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace Qix {

class JobsTable;

/// One automatic-transcription job: a typed view over its row of the library's table "job".
/// Every setter changes the row in memory only; save() alone writes it. Main thread only.
class WhisperJob
{
public:
    /// The recognizer as a program with its arguments; no shell ever sees them.
    struct Command
    {
        QString program;
        QStringList arguments;
    };

    explicit WhisperJob(JobObject row);

    /// A new unsaved job for the media file: its name, file URL, the tool "whisper" and now.
    static WhisperJob newJobForFile(JobsTable &jobs, const QString &mediaFile,
                                    const QDateTime &now = QDateTime::currentDateTime());
    /// The job of the row with that id, trashed or not; none when there is no such row.
    static Result<std::optional<WhisperJob>> getJobByID(JobsTable &jobs, qint64 id);

    JobObject &dbObject() { return m_row; }
    const JobObject &dbObject() const { return m_row; }
    /// Inserts the row the first time, updates it afterwards.
    Result<void> save() { return m_row.save(); }

    QString name() const { return m_row.name(); }
    void setName(const QString &name) { m_row.setName(name); }
    QString mediaURL() const { return m_row.mediaURL(); }
    void setMediaURL(const QString &url) { m_row.setMediaURL(url); }
    /// The percent-decoded text after the last "/" of the media URL.
    QString mediaName() const;
    /// The local file of the media URL; InvalidInput for an address that is no local file.
    Result<QString> mediaFile() const;
    std::optional<QDateTime> completedAt() const { return m_row.completedAt(); }
    void setCompletedAt(const QDateTime &when) { m_row.setCompletedAt(when); }
    double mediaDuration() const { return m_row.mediaDuration(); }
    void setMediaDuration(double seconds) { m_row.setMediaDuration(seconds); }
    double processingTime() const { return m_row.processingTime(); }
    void setProcessingTime(double seconds) { m_row.setProcessingTime(seconds); }
    bool error() const { return m_row.error(); }
    void setError(bool failed) { m_row.setError(failed); }

    /// The recognizer's JSON result as text.
    QString transcript() const { return m_row.transcript(); }
    /// Also forgets the parsed result.
    void setTranscript(const QString &text);
    /// The parsed result, kept until the transcript changes; {} for a blank text, and {} with
    /// one ERROR line in "whisperjob" for one that does not parse.
    QJsonObject data() const;
    void setData(const QJsonObject &data) { m_data = data; }

    /// Parameters: "model", "language" ("auto"), "translate_en", "extra_args".
    QString modelFilename() const;
    void setModelFilename(const QString &file);
    QString language() const;
    void setLanguage(const QString &code);
    bool translateToEnglish() const;
    void setTranslateToEnglish(bool translate);
    QString extraArguments() const;
    void setExtraArguments(const QString &arguments);

    /// The log column parsed, kept for the job's life; {} for a blank or unreadable text.
    QJsonObject logObject() const;
    void setLogObject(const QJsonObject &log) { m_logObject = log; }
    QString logOutput() const;
    /// Stores the text under "output" and writes the whole log object back into the row.
    void setLogOutput(const QString &text);
    QString preview() const;
    void setPreview(const QString &text);

    /// The recognizer run: -m <model> -l <language> [-tr] -o <output> -f <wav>, then the extra
    /// arguments split as a command line would be.
    Command transcribeArguments(const QString &tool, const QString &model, const QString &wav,
                                const QString &output) const;
    /// The same run as one quoted line, for the job's log only.
    QString transcribeCommand(const QString &tool, const QString &model, const QString &wav,
                              const QString &output) const;
    /// The job as the transcription page receives it.
    QJsonObject exportToWhisper() const;

private:
    QJsonObject parsedColumn(const QString &text, const char *column) const;
    void setParam(const QString &key, const QJsonValue &value);
    void setLogKey(const QString &key, const QString &text);

    JobObject m_row;
    mutable std::optional<QJsonObject> m_data;
    mutable std::optional<QJsonObject> m_logObject;
};

} // namespace Qix
