/*
 * Ties a time code to its stretch of text: one method cuts out the stretch and has the base class
 * read it, the other tests selections against the stored bounds.
 */
#include "transcript/texttimecode.h"

#include <algorithm>

namespace Qix {

bool TextTimeCode::containsSelection(qint64 selectionStart, qint64 selectionLength) const
{
    return m_offset < selectionStart && selectionStart + selectionLength < m_offset + m_length;
}

void TextTimeCode::setTimeFromLocation(QStringView text, qint64 offset, qint64 length, qint64 rate)
{
    m_offset = offset;
    m_length = length;
    const qint64 size = text.size();
    const qint64 from = std::clamp<qint64>(offset, 0, size);
    // Written so that huge offsets or lengths cannot overflow.
    const qint64 end = length <= 0 ? from : (offset > size - length ? size : offset + length);
    // With 10 characters, offset 8 and length 5, only characters 8 and 9 are read.
    const qint64 to = std::clamp<qint64>(end, from, size);
    setTime(text.sliced(from, to - from), rate);
}

} // namespace Qix
