/*
 * Gives access to a QTextEdit's text, selection and changes in character positions of its
 * document. Without an edit, reads answer with empty text or 0 and writes do nothing. Positions
 * match text() because both count one character per paragraph break, and storedForm brings outside
 * text into that same form.
 */
#include "controls/gui/textareatarget.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

TextAreaTarget::TextAreaTarget(QTextEdit *edit, std::function<void()> selectAll)
    : WidgetTextEditTarget(edit, std::move(selectAll))
{}

QString TextAreaTarget::text() const
{
    return m_edit ? m_edit->document()->toRawText() : QString();
}

qint64 TextAreaTarget::selectionStart() const
{
    return m_edit ? m_edit->textCursor().selectionStart() : 0;
}

qint64 TextAreaTarget::selectionLength() const
{
    if (!m_edit)
        return 0;
    const QTextCursor cursor = m_edit->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TextAreaTarget::setSelection(qint64 start, qint64 length)
{
    if (!m_edit)
        return;
    // characterCount includes the final paragraph separator, so "abc" counts 4 and its last caret
    // position is 3.
    const qint64 size = m_edit->document()->characterCount() - 1;
    const qint64 from = std::clamp<qint64>(start, 0, size);
    // Both ends are clamped separately: with size 5, start 2 and length 10 select 2 to 5.
    const qint64 to = std::clamp<qint64>(start + length, 0, size);
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

void TextAreaTarget::replaceSelection(const QString &text)
{
    if (!m_edit)
        return;
    QTextCursor cursor = m_edit->textCursor();
    cursor.insertText(storedForm(text));
    m_edit->setTextCursor(cursor);
}

QString TextAreaTarget::storedForm(const QString &text) const
{
    // What QTextCursor::insertText turns into paragraph breaks.
    QString stored = text;
    // The pair goes first; otherwise "\r\n" would become two breaks and lengths would no longer
    // match the document.
    stored.replace(u"\r\n"_s, QString(QChar::ParagraphSeparator));
    stored.replace(u'\r', QChar::ParagraphSeparator);
    stored.replace(u'\n', QChar::ParagraphSeparator);
    return stored;
}

qint64 TextAreaTarget::positionAt(const QPoint &point) const
{
    return m_edit ? m_edit->cursorForPosition(point).position() : 0;
}

void TextAreaTarget::setChangeHandler(std::function<void()> handler)
{
    if (!m_edit)
        return;
    // Connects to the document the edit has at this moment; the handler must not be empty, as it
    // is called unchecked.
    replaceChangeConnection(
        QObject::connect(m_edit->document(), &QTextDocument::contentsChange, m_edit,
                         [handler = std::move(handler)](int, int, int) { handler(); }));
}

} // namespace Qix
