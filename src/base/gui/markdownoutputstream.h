#pragma once

#include <QString>
#include <QStringList>

namespace Qix {

/// Builds Markdown text as a list of chunks; toString() separates chunks by an empty line.
class MarkdownOutputStream
{
public:
    /// "#" repeated level times (at least once), a blank and the text.
    void header(int level, const QString &text);
    /// A fenced block: "```" + language, the text without trailing white space, "```".
    void code(const QString &text, const QString &language);
    void paragraph(const QString &text);

    /// Every chunk ended by a line feed, joined by line feeds.
    QString toString() const;
    const QStringList &chunks() const { return m_chunks; }

private:
    QStringList m_chunks;
};

} // namespace Qix
