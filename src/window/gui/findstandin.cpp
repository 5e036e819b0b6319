/*
 * Keeps one find text and searches a text field for it. openWindow obtains the text, from the
 * given prompt or an input dialog, then hands over to doFindNext, which turns the field's
 * selection into a start position, searches from there and selects the match. enableFindMenus
 * derives the state of Find Next from the same stored text.
 */
#include "window/gui/findstandin.h"

#include "ui/menumodel.h"
#include "window/windowcommands.h"

#include <QInputDialog>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace Qix {

FindStandIn::FindStandIn(Prompt prompt)
    : m_prompt(std::move(prompt))
{}

void FindStandIn::openWindow(QTextEdit &field, QWidget *parent, const Messenger &messages)
{
    std::optional<QString> chosen;
    if (m_prompt) {
        chosen = m_prompt(parent, m_find);
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, u"Find"_s, u"Find:"_s,
                                                   QLineEdit::Normal, m_find, &ok);
        if (ok)
            chosen = text;
    }
    // Cancelling keeps the previous text, while confirming an empty one clears it and starts no
    // search.
    if (!chosen)
        return;
    m_find = *chosen;
    if (!m_find.isEmpty())
        doFindNext(field, messages);
}

bool FindStandIn::doFindNext(QTextEdit &field, const Messenger &messages) const
{
    if (m_find.isEmpty())
        return false;
    const QString text = field.toPlainText();
    const QTextCursor selection = field.textCursor();
    // The selected text is passed too, so that a selection already holding the find text can be
    // stepped over.
    const qsizetype start = WindowCommands::findNextStart(
        selection.selectionStart(), selection.selectedText(), m_find);
    const qsizetype found = WindowCommands::searchString(text, m_find, start, false);
    if (found < 0) {
        if (messages)
            messages(u"The text \""_s + m_find + u"\" was not found."_s, QString(),
                     u"Text Not Found"_s);
        return false;
    }
    QTextCursor match(field.document());
    // The match is built on a separate cursor, anchor first: found at 4 with 3 characters, it
    // selects from 4 to 7 and leaves the caret at 7.
    match.setPosition(int(found));
    match.setPosition(int(found + m_find.size()), QTextCursor::KeepAnchor);
    field.setTextCursor(match);
    field.ensureCursorVisible();
    return true;
}

void FindStandIn::enableFindMenus(MenuModel &menus, bool editable) const
{
    Q_UNUSED(editable);
    menus.setEnabled(u"FindNext"_s, !m_find.isEmpty());
    for (const QString &name : {u"FindReplace"_s, u"FindReplaceFind"_s, u"FindReplaceAll"_s})
        menus.setEnabled(name, false);
}

} // namespace Qix
