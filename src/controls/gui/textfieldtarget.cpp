/*
 * Reads and edits a QLineEdit directly, keeping no copy of its text or selection. Without a
 * control the getters give an empty text or 0 and the setters do nothing.
 */
#include "controls/gui/textfieldtarget.h"

#include <algorithm>

namespace Qix {

TextFieldTarget::TextFieldTarget(QLineEdit *edit, std::function<void()> selectAll)
    : WidgetTextEditTarget(edit, std::move(selectAll))
{}

QString TextFieldTarget::text() const
{
    return m_edit ? m_edit->text() : QString();
}

qint64 TextFieldTarget::selectionStart() const
{
    if (!m_edit)
        return 0;
    // QLineEdit gives -1 as the start when nothing is selected, so the caret stands in for an
    // empty selection.
    return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
}

qint64 TextFieldTarget::selectionLength() const
{
    return m_edit && m_edit->hasSelectedText() ? m_edit->selectionLength() : 0;
}

void TextFieldTarget::setSelection(qint64 start, qint64 length)
{
    if (!m_edit)
        return;
    const qint64 size = m_edit->text().size();
    const qint64 from = std::clamp<qint64>(start, 0, size);
    // Clamping the end, not the length, keeps only the overlap: start -2 and length 5 in a text of
    // 10 select 0 to 3.
    const qint64 to = std::clamp<qint64>(start + length, 0, size);
    if (to == from)
        m_edit->setCursorPosition(int(from));
    else
        m_edit->setSelection(int(from), int(to - from));
}

void TextFieldTarget::replaceSelection(const QString &text)
{
    if (m_edit)
        m_edit->insert(text);
}

qint64 TextFieldTarget::positionAt(const QPoint &point) const
{
    return m_edit ? m_edit->cursorPositionAt(point) : 0;
}

void TextFieldTarget::setChangeHandler(std::function<void()> handler)
{
    if (!m_edit)
        return;
    replaceChangeConnection(
        QObject::connect(m_edit, &QLineEdit::textChanged, m_edit,
                         [handler = std::move(handler)](const QString &) { handler(); }));
}

} // namespace Qix
