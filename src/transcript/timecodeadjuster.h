#pragma once

#include "transcript/transcriptparsertarget.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Qix {

class TimecodeFormatSource;

/// Rewrites every time code of a text: adds an offset, re-prints it at the output rate in the
/// format source's current form, and leaves the text between codes untouched. Use it as the
/// target of TranscriptParser::parse, then read getResult(). Main thread.
class TimecodeAdjuster : public TranscriptParserTarget
{
public:
    /// The format source is not owned and must outlive the adjuster.
    explicit TimecodeAdjuster(const TimecodeFormatSource &format);

    /// Added to every code; a negative value moves codes earlier; none adds nothing.
    void setAdjustment(const std::optional<TimeCode> &adjustment) { m_adjustment = adjustment; }
    /// Rate code of the printed codes; 0 (the default) takes the parser's rate at tpStart.
    void setOutputFrameRate(qint64 rate) { m_outputFrameRate = rate; }
    qint64 outputFrameRate() const { return m_outputFrameRate; }

    /// The rewritten text.
    QString getResult() const;

    void tpEnd() override;
    void tpStart(const TranscriptParser &parser) override;
    void tpTextRun(const QString &text) override;
    void tpTimeCode(TimeCode timeCode) override;
    /// Kept as written: re-printing it would replace the user's text by a zero time.
    void tpUnreadableTimeCode(const QString &text, TimeCode timeCode) override;

private:
    std::optional<TimeCode> m_adjustment;
    qint64 m_outputFrameRate = 0;
    QStringList m_result;
    const TimecodeFormatSource &m_format;
};

} // namespace Qix
