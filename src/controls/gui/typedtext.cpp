#include "controls/gui/typedtext.h"

#include <QTextCursor>
#include <QTextDocument>

namespace Qix {

// The separators a text document keeps among its characters, as the text says them.
static QString typedTextOf(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // where a frame (a table) begins
        case 0xfdd1: // and where it ends
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}

QString typedText(const QTextDocument &document)
{
    return typedTextOf(document.toRawText());
}

QString typedText(const QTextCursor &cursor)
{
    return typedTextOf(cursor.selectedText());
}

} // namespace Qix
