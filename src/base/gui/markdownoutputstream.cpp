#include "base/gui/markdownoutputstream.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

void MarkdownOutputStream::header(int level, const QString &text)
{
    m_chunks.append(QString(std::max(level, 1), u'#') + u' ' + text);
}

void MarkdownOutputStream::code(const QString &text, const QString &language)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    m_chunks.append(u"```"_s + language + u'\n' + text.left(end) + u"\n```"_s);
}

void MarkdownOutputStream::paragraph(const QString &text)
{
    m_chunks.append(text);
}

QString MarkdownOutputStream::toString() const
{
    QStringList ended;
    ended.reserve(m_chunks.size());
    for (const QString &chunk : m_chunks)
        ended.append(chunk + u'\n');
    return ended.join(u'\n');
}

} // namespace Qix
