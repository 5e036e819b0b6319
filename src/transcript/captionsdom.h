#pragma once

#include "transcript/timerecord.h"
#include "transcript/transcriptparsertarget.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Qix {

/// Caption records of a transcript: one TimeRecord per time code with the text after it, the
/// text before the first code as prologue; out points and speakers on request. The input of
/// every exporter. Used on one thread.
class CaptionsDOM : public TranscriptParserTarget
{
public:
    CaptionsDOM() = default;

    /// Compute out points after parsing (default off).
    void setParseOutPoints(bool on) { m_parseOutPoints = on; }
    /// Split speakers off the texts after parsing (default off).
    void setParseSpeakers(bool on) { m_parseSpeakers = on; }
    /// Frame-rate code at which the text's time codes are read.
    void setSourceFPS(qint64 rate) { m_sourceFPS = rate; }
    /// Text between a speaker and the caption (default ":").
    void setSpeakerDelimiter(const QString &delimiter) { m_speakerDelimiter = delimiter; }
    /// Frame-rate code of the computed out points.
    void setTargetFPS(qint64 rate) { m_targetFPS = rate; }

    bool parseOutPointsEnabled() const { return m_parseOutPoints; }
    bool parseSpeakersEnabled() const { return m_parseSpeakers; }
    qint64 sourceFPS() const { return m_sourceFPS; }
    QString speakerDelimiter() const { return m_speakerDelimiter; }
    qint64 targetFPS() const { return m_targetFPS; }

    /// Builds the records from the text, replacing earlier ones. endTime is the out point of
    /// the last caption (the media's end); without it the last caption gets no out point.
    void parse(const QString &text, bool recognizeUnbracketed,
               const std::optional<TimeCode> &endTime);

    qsizetype recordCount() const { return m_records.size(); }
    /// The n-th record counting from 1; null (and an assertion log) outside 1 … recordCount.
    TimeRecord *getNthRecord(qsizetype n);
    const TimeRecord *getNthRecord(qsizetype n) const;
    const QList<TimeRecord> &records() const { return m_records; }
    QString getPrologue() const { return m_prologue; }

    void tpEnd() override;
    void tpStart(const TranscriptParser &parser) override;
    void tpTextRun(const QString &text) override;
    void tpTimeCode(TimeCode timeCode) override;

private:
    void parseOutPoints(const std::optional<TimeCode> &endTime);
    void parseSpeakers();
    void tpFlushRecord();

    QList<bool> m_blank; // per record: hasNoText before the speaker split (inside parse only)
    bool m_collecting = false;
    QStringList m_currentTextRuns;
    std::optional<TimeCode> m_currentTimeCode;
    bool m_parseOutPoints = false;
    bool m_parseSpeakers = false;
    QString m_prologue;
    QList<TimeRecord> m_records;
    qint64 m_sourceFPS = 0;
    QString m_speakerDelimiter = QStringLiteral(":");
    qint64 m_targetFPS = 0;
};

} // namespace Qix
