#include "transcription/outputlineassembler.h"

namespace Qix {

QStringList OutputLineAssembler::addChunk(QByteArrayView chunk)
{
    m_pending += m_decoder.decode(chunk);
    return takeLines(false);
}

QStringList OutputLineAssembler::flush()
{
    m_pending += m_decoder.decode(QByteArrayView());
    m_decoder.resetState();
    QStringList lines = takeLines(true);
    if (!m_pending.isEmpty())
        lines.append(m_pending);
    m_pending.clear();
    return lines;
}

QStringList OutputLineAssembler::takeLines(bool final)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = m_pending.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = m_pending.at(i);
        if (c == u'\n') {
            lines.append(m_pending.mid(start, i - start));
            start = i + 1;
        } else if (c == u'\r') {
            // A CR at the very end may be the first half of a CR LF pair: wait for the next chunk.
            if (i + 1 == size && !final)
                break;
            lines.append(m_pending.mid(start, i - start));
            if (i + 1 < size && m_pending.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    m_pending.remove(0, start);
    return lines;
}

} // namespace Qix
