#pragma once

#include "timecode/timecode.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace Qix {

class TranscriptDOM;

/// One time code of a transcript and the text after it up to the next time code. Positions
/// and lengths are UTF-16 code units (QString indices) from the start of the whole text.
///
/// Inside a TranscriptDOM the texts are slices of the DOM's copy of the transcript, so
/// building a DOM copies no text; timeText() and content() are views, valid while the DOM
/// lives and is not fed further. A span made on its own, or copied out of a DOM, keeps its
/// own text.
class TranscriptTimeSpan
{
public:
    explicit TranscriptTimeSpan(qint64 frameRate);
    TranscriptTimeSpan(const TranscriptTimeSpan &other);
    TranscriptTimeSpan &operator=(const TranscriptTimeSpan &other);
    /// A moved span keeps viewing the DOM's store when it did.
    TranscriptTimeSpan(TranscriptTimeSpan &&other) noexcept;
    TranscriptTimeSpan &operator=(TranscriptTimeSpan &&other) noexcept;
    ~TranscriptTimeSpan() = default;

    /// Sets the code's literal text and the position of its first character; drops the
    /// parsed time.
    void addTime(QStringView text, qsizetype offset);
    void addContent(QStringView text);

    /// The text after the code up to the next code (or the end).
    QStringView content() const;
    qsizetype offsetChars() const { return m_offsetChar; }
    /// The time code exactly as written (brackets and source name included).
    QStringView timeText() const;
    qint64 frameRate() const { return m_frameRate; }
    /// The time text read at the span's frame rate, parsed on first use and kept; unreadable
    /// text gives time zero.
    const TimeCode &time() const;

    qsizetype getTimeLengthChars() const { return m_timeLength; }
    /// Length in the text control's position units; the control counts UTF-16 code units,
    /// as the scanner does.
    qsizetype getTimeLengthPoints() const { return m_timeLength; }

    /// offsetChars <= position < offsetChars + getTimeLengthChars.
    bool timecodeContainsCharPos(qsizetype position) const;
    /// A caret (length 0) must stand strictly inside the code; a selection must lie within it,
    /// possibly from its first to its last character.
    bool timecodeContainsSelection(qsizetype start, qsizetype length) const;

private:
    friend class TranscriptDOM;

    // A span whose texts live in the DOM's store.
    TranscriptTimeSpan(qint64 frameRate, QString *store);
    // Takes store[start, start + length) as the time text, with the given position.
    void setStoredTime(qsizetype start, qsizetype length, qsizetype offset);
    // Adds store[start, start + length) to the content; copies when it does not adjoin it.
    void addStoredContent(qsizetype start, qsizetype length);

    QString m_ownStore;
    QString *m_store = &m_ownStore; // m_ownStore or the DOM's store; never null
    qsizetype m_timeStart = 0;
    qsizetype m_timeLength = 0;
    qsizetype m_contentStart = 0;
    qsizetype m_contentLength = 0;
    qint64 m_frameRate = 0;
    qsizetype m_offsetChar = 0;
    void takeFrom(TranscriptTimeSpan &other) noexcept;

    // Filled lazily by the one thread that reads the DOM.
    mutable std::optional<TimeCode> m_timeCode;
};

} // namespace Qix
