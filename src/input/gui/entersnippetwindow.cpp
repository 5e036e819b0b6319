/*
 * Drives the snippet picker: keys in the list search, insert or put it away, and the chosen text
 * goes to the front window when that is a SnippetReceiver. The flag mWasVisible decides whether
 * dismiss hides the shell; invoke sets it from the shell's state, and the event filter raises it
 * when a later move or resize counts as the user's. To judge that, each showing starts
 * m_settleTimer and the last geometry is kept for comparison. A second timer empties the search
 * text once typing pauses.
 */
#include "input/gui/entersnippetwindow.h"

#include "input/gui/shortcutlistbox.h"
#include "input/qz_shortcut.h"
#include "input/shortcutreceiver.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Qix {

EnterSnippetWindow::EnterSnippetWindow(QWidget *shell, ShortcutWindowServices services)
    : ShortcutToolWindow(shell, std::move(services), ShortcutListBox::Snippets,
                         u"Insert a snippet by double-clicking or pressing return."_s, u"Insert"_s,
                         QSize(MinimumWidth, MinimumHeight))
    , m_typeAheadTimer(new QTimer(this))
    , m_settleTimer(new QTimer(this))
{
    InsertButton()->setObjectName(u"InsertButton"_s);
    ListBox1()->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_typeAheadTimer->setObjectName(u"TypeAheadTimer"_s);
    m_typeAheadTimer->setSingleShot(true);
    m_typeAheadTimer->setInterval(TypeAheadMs);
    connect(m_typeAheadTimer, &QTimer::timeout, this, [this] { mTypeAhead.clear(); });
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(ShowSettleMs);
    // The place the window has settled in becomes the one that later moves are compared with.
    connect(m_settleTimer, &QTimer::timeout, this, [this] {
        if (QWidget *window = this->shell())
            m_knownGeometry = window->geometry();
    });
    if (QWidget *window = this->shell()) {
        m_knownGeometry = window->geometry();
        window->installEventFilter(this);
    }
}

void EnterSnippetWindow::invoke(const QString &prefix)
{
    QWidget *window = shell();
    if (!window)
        return;
    // Read before show(); afterwards it would be true for a pop-up too, and dismiss would leave
    // the picker open.
    mWasVisible = window->isVisible();
    window->show();
    window->raise();
    window->activateWindow();
    ListBox1()->setFocus(Qt::OtherFocusReason);
    if (!ListBox1()->getSelectedShortcut() && ListBox1()->count() > 0)
        ListBox1()->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    if (!prefix.isEmpty()) {
        mTypeAhead.clear();
        typeahead(prefix);
    }
}

bool EnterSnippetWindow::isActive() const
{
    return shell() && shell()->isVisible() && fListFocus;
}

void EnterSnippetWindow::enterSnippet()
{
    const std::shared_ptr<QZ_Shortcut> snippet = ListBox1()->getSelectedShortcut();
    // A null front window casts to a null receiver, so both missing cases end in the plain dismiss
    // below.
    QWidget *front = frontWindow();
    auto *receiver = dynamic_cast<SnippetReceiver *>(front);
    if (!snippet || !receiver) {
        dismiss();
        return;
    }
    front->show();
    front->raise();
    front->activateWindow();
    receiver->insertSnippet(snippet->getParam(0).toString(), snippet->name);
    dismiss();
}

void EnterSnippetWindow::dismiss()
{
    // Taken before the hiding, so the answer can't depend on which window comes forward then.
    QWidget *front = frontWindow();
    if (!mWasVisible && shell())
        shell()->hide();
    if (auto *receiver = dynamic_cast<SnippetReceiver *>(front)) {
        front->activateWindow();
        receiver->focusTranscript();
    }
}

void EnterSnippetWindow::typeahead(const QString &key)
{
    // "a" and then "b" within the interval search for "ab". A title shorter than the search text
    // can't match, and without a match the selection stays.
    mTypeAhead += key;
    const qsizetype length = mTypeAhead.size();
    for (int row = 0; row < ListBox1()->count(); ++row) {
        if (ListBox1()->item(row)->text().left(length).compare(mTypeAhead, Qt::CaseInsensitive)
            == 0) {
            ListBox1()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            break;
        }
    }
    // Starting a running timer restarts it, so the interval counts from the latest key, not the
    // first.
    m_typeAheadTimer->start();
}

bool EnterSnippetWindow::followsUserMoves() const
{
    return shell() && shell()->isVisible() && !m_settleTimer->isActive();
}

bool EnterSnippetWindow::listKeyPressed(QKeyEvent *event)
{
    // True keeps the key from the list; false leaves it to the list's own handling.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterSnippet();
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    // The tab order stays.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // Keys without text (Home, End, the page keys) search for nothing and move nothing.
        if (!event->text().isEmpty())
            typeahead(event->text());
        return true;
    }
}

bool EnterSnippetWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListBox1()) {
        if (event->type() == QEvent::FocusIn)
            fListFocus = true;
        else if (event->type() == QEvent::FocusOut)
            fListFocus = false;
    } else if (watched == shell()) {
        switch (event->type()) {
        case QEvent::Show:
            // Shell events are watched but passed on: this branch returns false after noting them.
            m_knownGeometry = shell()->geometry();
            m_settleTimer->start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            shellGeometryChanged();
            break;
        default:
            break;
        }
        return false;
    }
    return ShortcutToolWindow::eventFilter(watched, event);
}

void EnterSnippetWindow::shellGeometryChanged()
{
    QWidget *window = shell();
    const QRect now = window->geometry();
    // Placing or restoring a hidden window, showing it, and the window system's settling of
    // a new showing are not the user's doing; nor is a report of a place already known.
    if (window->isVisible() && !m_settleTimer->isActive() && now != m_knownGeometry)
        mWasVisible = true;
    // Updated even when the change was not the user's, so the next comparison starts from the
    // present place.
    m_knownGeometry = now;
}

} // namespace Qix
