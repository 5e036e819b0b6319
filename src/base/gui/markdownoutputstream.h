#pragma once

#include <QString>
#include <QStringList>

namespace Qix {

/// Builds Markdown text as a list of chunks, one per block; toString() separates chunks by an
/// empty line. Nothing is escaped or wrapped: text goes in as it is passed.
class MarkdownOutputStream
{
public:
    /// One chunk, the text as it is; every other adding function ends in this one.
    void addChunk(const QString &text);
    /// "#" repeated level times (at least once), a blank and the text.
    void header(int level, const QString &text);
    /// A fenced block: "```" + language, the text without trailing white space, "```". The
    /// fence grows past the longest backtick run inside, so the text cannot close it early.
    void code(const QString &text, const QString &language);
    /// "- " and the item, one line per item; no items add an empty chunk.
    void list(const QStringList &items);
    void paragraph(const QString &text);
    /// Markdown that another writer produced, embedded as it is.
    void raw(const QString &text);

    /// Every chunk ended by a line feed, joined by line feeds. Changes nothing.
    QString toString() const;
    const QStringList &chunks() const { return m_chunks; }

private:
    QStringList m_chunks;
};

} // namespace Qix
