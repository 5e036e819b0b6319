#include "base/gui/markdownoutputstream.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

void MarkdownOutputStream::addChunk(const QString &text)
{
    m_chunks.append(text);
}

void MarkdownOutputStream::header(int level, const QString &text)
{
    addChunk(QString(std::max(level, 1), u'#') + u' ' + text);
}

void MarkdownOutputStream::code(const QString &text, const QString &language)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    // A fence longer than any backtick run inside, so a snippet or path holding "```" cannot
    // close the block early and spill the rest of the report out as Markdown.
    qsizetype longestRun = 0;
    for (qsizetype i = 0, run = 0; i < end; ++i) {
        run = text.at(i) == u'`' ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    const QString fence(std::max<qsizetype>(3, longestRun + 1), u'`');
    addChunk(fence + language + u'\n' + text.left(end) + u'\n' + fence);
}

void MarkdownOutputStream::list(const QStringList &items)
{
    QStringList lines;
    lines.reserve(items.size());
    for (const QString &item : items)
        lines.append(u"- "_s + item);
    addChunk(lines.join(u'\n'));
}

void MarkdownOutputStream::paragraph(const QString &text)
{
    addChunk(text);
}

void MarkdownOutputStream::raw(const QString &text)
{
    addChunk(text);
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
