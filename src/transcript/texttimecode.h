#pragma once

#include "timecode/timecode.h"

#include <QString>
#include <QStringView>

namespace Qix {

/// A time code together with where it stands in a text: offset and length in UTF-16 code
/// units, brackets and source name included.
class TextTimeCode : public TimeCode
{
public:
    TextTimeCode() = default;

    /// True when the selection lies strictly inside the code: a selection that begins at the
    /// code's first character, or a caret right after the code, is outside.
    bool containsSelection(qint64 selectionStart, qint64 selectionLength) const;

    qint64 getLength() const { return m_length; }
    qint64 getOffset() const { return m_offset; }
    QString getSnippet() const { return m_snippet; }
    void setLength(qint64 length) { m_length = length; }
    void setOffset(qint64 offset) { m_offset = offset; }
    void setSnippet(const QString &snippet) { m_snippet = snippet; }

    /// Stores offset and length, then reads the time from text[offset, offset + length) at
    /// the rate (offset counted from 0; a stretch outside the text is clipped to it).
    void setTimeFromLocation(QStringView text, qint64 offset, qint64 length, qint64 rate);

private:
    qint64 m_length = 0;
    qint64 m_offset = 0;
    QString m_snippet;
};

} // namespace Qix
