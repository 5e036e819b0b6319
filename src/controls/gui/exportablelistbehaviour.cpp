/*
 * Adds copying of rows to an item view from outside, as a child object that filters the view's
 * events and answers its context menu signal. Keys and menu choices both end in doCopy or
 * doSelectAll, so the two ways act alike. Copying walks the model from the view's root index and
 * gathers one line for each selected row that is shown. The selection mode is asked anew each
 * time, so it may change after installation.
 */
#include "controls/gui/exportablelistbehaviour.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString kCopy = u"Copy"_s;
static const QString kSelectAll = u"Select All"_s;

ExportableListBehaviour *ExportableListBehaviour::install(QAbstractItemView *view)
{
    if (!view)
        return nullptr;
    // Only direct children are searched, so a behaviour installed on another view nested deeper in
    // this one is not taken for its own.
    if (auto *existing
        = view->findChild<ExportableListBehaviour *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ExportableListBehaviour(view);
}

ExportableListBehaviour::ExportableListBehaviour(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
    // The view emits customContextMenuRequested only under this policy; without it the menu below
    // would never open.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            &ExportableListBehaviour::showContextualMenu);
}

/// A row counts as selected when any of its cells is. (rowIntersectsSelection gives up at the
/// first selected range under another parent, so it misses children of expanded rows.)
static bool isRowSelected(const QItemSelectionModel &selection, const QAbstractItemModel &model,
                          int row, const QModelIndex &parent)
{
    for (int column = 0; column < model.columnCount(parent); ++column) {
        if (selection.isSelected(model.index(row, column, parent)))
            return true;
    }
    return false;
}

/// Appends the lines of the selected rows under parent, expanded rows' children after them.
static void collectRows(const QAbstractItemView &view, const QModelIndex &parent,
                        QStringList &lines)
{
    // Cells are read in model column order, whatever the view's header shows. An empty cell keeps
    // its tab, so the cells "a", "" and "c" give "a", two tabs and "c".
    const QAbstractItemModel *model = view.model();
    const QItemSelectionModel *selection = view.selectionModel();
    const auto *tree = qobject_cast<const QTreeView *>(&view);
    const int columns = model->columnCount(parent);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        // Skipping here also leaves out everything below a hidden row, because the descent comes
        // later in the loop.
        if (tree && tree->isRowHidden(row, parent))
            continue;
        if (selection && isRowSelected(*selection, *model, row, parent)) {
            QStringList cells;
            for (int column = 0; column < columns; ++column)
                cells.append(model->index(row, column, parent).data(Qt::DisplayRole).toString());
            lines.append(cells.join(u'\t'));
        }
        // The descent does not depend on the row's own selection: a selected child of an
        // unselected but expanded row is copied, while children of a collapsed row are not, even
        // if selected. Children are looked up under column 0, where tree views expect them.
        const QModelIndex index = model->index(row, 0, parent);
        if (tree && tree->isExpanded(index) && model->hasChildren(index))
            collectRows(view, index, lines);
    }
}

QStringList ExportableListBehaviour::selectedLines() const
{
    QStringList lines;
    if (m_view && m_view->model())
        collectRows(*m_view, m_view->rootIndex(), lines);
    return lines;
}

QString ExportableListBehaviour::copyText() const
{
    return selectedLines().join(u'\n');
}

bool ExportableListBehaviour::doCopy()
{
    // No selected row leaves the clipboard alone; a selected row of empty cells still copies.
    const QStringList lines = selectedLines();
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    return true;
}

// The menu item, the Ctrl+A key and the claim on the shortcut all ask this, so they agree on
// whether Select All is offered.
bool ExportableListBehaviour::allowsSeveralRows() const
{
    if (!m_view)
        return false;
    const auto mode = m_view->selectionMode();
    return mode == QAbstractItemView::ExtendedSelection || mode == QAbstractItemView::MultiSelection
           || mode == QAbstractItemView::ContiguousSelection;
}

bool ExportableListBehaviour::doSelectAll()
{
    if (!allowsSeveralRows())
        return false;
    m_view->selectAll();
    return true;
}

bool ExportableListBehaviour::constructContextualMenu(QMenu &menu)
{
    menu.addAction(kCopy);
    if (allowsSeveralRows())
        menu.addAction(kSelectAll);
    return true;
}

bool ExportableListBehaviour::contextualMenuAction(const QAction *item)
{
    if (!item)
        return false;
    // Items are recognised by the same constants that labelled them, so a label changed in one
    // place only would make its command do nothing.
    if (item->text() == kCopy)
        return doCopy();
    if (item->text() == kSelectAll)
        return doSelectAll();
    return false;
}

/// The letter of a Control key press, also when the platform reports the control character.
static QChar controlLetter(const QKeyEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return {};
    // Control characters are numbered by the letter's place in the alphabet: C is 3 and A is 1.
    // Other modifiers are not looked at, so Ctrl+Shift+C counts as well.
    if (event->key() == Qt::Key_C || event->text() == QChar(3))
        return u'c';
    if (event->key() == Qt::Key_A || event->text() == QChar(1))
        return u'a';
    return {};
}

bool ExportableListBehaviour::keyDown(const QKeyEvent *event)
{
    const QChar letter = controlLetter(event);
    if (letter == u'c')
        return doCopy();
    if (letter == u'a')
        return doSelectAll();
    return false;
}

bool ExportableListBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep the window's Copy and Select All shortcuts from taking the keys this list uses.
        const QChar letter = controlLetter(static_cast<QKeyEvent *>(event));
        // Copy is claimed even with no row selected, as doCopy always uses the key. Ctrl+A is
        // claimed only where doSelectAll would succeed; in a single-selection list the window's
        // shortcut can still have it. Accepting makes Qt send the key on as a KeyPress, which does
        // the work below.
        if (letter == u'c' || (letter == u'a' && allowsSeveralRows()))
            event->accept();
        return false;
    }
    // True stops the event before the view sees it; false lets the view handle the key as usual.
    if (event->type() == QEvent::KeyPress)
        return keyDown(static_cast<QKeyEvent *>(event));
    return false;
}

void ExportableListBehaviour::showContextualMenu(const QPoint &position)
{
    if (!m_view)
        return;
    QMenu menu(m_view);
    if (!constructContextualMenu(menu))
        return;
    // Item views report the position in viewport coordinates, so it is the viewport that maps it
    // to the screen. A menu closed without a choice gives null.
    if (const QAction *chosen = menu.exec(m_view->viewport()->mapToGlobal(position)))
        contextualMenuAction(chosen);
}

} // namespace Qix
