#pragma once

#include "timecode/timecode.h"

#include <QString>

#include <optional>

namespace Qix {

/// One time code of a transcript and the text after it up to the next time code. Positions
/// and lengths are UTF-16 code units (QString indices) from the start of the whole text.
class TranscriptTimeSpan
{
public:
    explicit TranscriptTimeSpan(qint64 frameRate);

    /// Sets the code's literal text and the position of its first character; drops the
    /// parsed time.
    void addTime(const QString &text, qsizetype offset);
    void addContent(const QString &text);

    const QString &content() const { return m_content; }
    qsizetype offsetChars() const { return m_offsetChar; }
    /// The time code exactly as written (brackets and source name included).
    const QString &timeText() const { return m_time; }
    qint64 frameRate() const { return m_frameRate; }
    /// The time text read at the span's frame rate, parsed on first use and kept; unreadable
    /// text gives time zero.
    const TimeCode &time() const;

    qsizetype getTimeLengthChars() const { return m_time.size(); }
    /// Length in the text control's position units; the control counts UTF-16 code units,
    /// as the scanner does.
    qsizetype getTimeLengthPoints() const { return m_time.size(); }

    /// offsetChars <= position < offsetChars + getTimeLengthChars.
    bool timecodeContainsCharPos(qsizetype position) const;
    /// A caret (length 0) must stand strictly inside the code; a selection must lie within it,
    /// possibly from its first to its last character.
    bool timecodeContainsSelection(qsizetype start, qsizetype length) const;

private:
    QString m_content;
    qint64 m_frameRate = 0;
    qsizetype m_offsetChar = 0;
    QString m_time;
    // Filled lazily by the one thread that reads the DOM.
    mutable std::optional<TimeCode> m_timeCode;
};

} // namespace Qix
