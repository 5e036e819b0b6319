#pragma once

// Fakes for the transcription pane's roles that record what the pane asked of them.
#include "transcription/gui/whisperpaneroles.h"
#include "transcription/whisperjob.h"

#include <QJsonDocument>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace panetesting {

inline QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// Every dialog the pane opened, as one line each ("log: <media name>: <text>").
class RecordingJobDialogs : public Qix::WhisperJobDialogs
{
public:
    explicit RecordingJobDialogs(QStringList &events)
        : m_events(events)
    {}
    void showLog(const Qix::WhisperJob &job, const QString &log) override
    {
        m_events.append(QStringLiteral("log: ") + job.mediaName() + QStringLiteral(": ") + log);
    }
    void showRawOutput(const Qix::WhisperJob &job, const QString &output) override
    {
        m_events.append(QStringLiteral("output: ") + job.mediaName() + QStringLiteral(": ")
                        + output);
    }
    void showRawData(const Qix::WhisperJob &job, const QJsonObject &data) override
    {
        m_events.append(QStringLiteral("data: ") + job.mediaName() + QStringLiteral(": ")
                        + compact(data));
    }
    void explainError(const Qix::WhisperJob &job, const QString &) override
    {
        m_events.append(QStringLiteral("explain: ") + job.name());
    }

private:
    QStringList &m_events;
};

/// Answers the rename question from a script and records the questions.
class ScriptedQuestion : public Qix::OneLineQuestion
{
public:
    std::optional<QString> ask(const QString &title, const QString &prompt,
                               const QString &answer) override
    {
        questions.append(title + QStringLiteral(" | ") + prompt + QStringLiteral(" | ") + answer);
        return reply;
    }
    std::optional<QString> reply;
    QStringList questions;
};

class RecordingPreviewHost : public Qix::TranscriptPreviewHost
{
public:
    void openTranscriptionPreview(const Qix::WhisperJob &job, const QString &text) override
    {
        opened.append(job.mediaName() + QStringLiteral(": ") + text);
    }
    QStringList opened;
};

} // namespace panetesting
