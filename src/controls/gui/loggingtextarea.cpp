/*
 * Writes each entry as one or two styled runs at the document's end, using a separate cursor so
 * that selected text is not replaced.
 */
#include "controls/gui/loggingtextarea.h"

#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

void insertAtEnd(QTextEdit &edit, const QString &text, bool bold)
{
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(text, format);
    // Becomes the visible cursor, which drops any selection and scrolls the view to the new text.
    edit.setTextCursor(cursor);
}

} // namespace

LoggingTextarea::LoggingTextarea(QWidget *parent)
    : QTextEdit(parent)
{
    // The label and the text are runs of their own style.
    setAcceptRichText(true);
}

void LoggingTextarea::log(const QString &text, const QString &label)
{
    if (!label.isEmpty())
        insertAtEnd(*this, label + u": "_s, true);
    insertAtEnd(*this, text + u"\n"_s, false);
}

} // namespace Qix
