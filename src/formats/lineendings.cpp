/*
 * Copies the stretches between line breaks and puts the wanted ending in place of each break.
 */
#include "formats/lineendings.h"

namespace Qix {

QString replaceLineEndings(QStringView text, QStringView ending)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype size = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(text.mid(runStart, i - runStart));
        out.append(ending);
        // Skips the LF of a CR LF pair, which would otherwise give a second ending.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    out.append(text.mid(runStart));
    return out;
}

} // namespace Qix
