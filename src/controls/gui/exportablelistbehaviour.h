#pragma once

#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QAbstractItemView;
class QAction;
class QKeyEvent;
class QMenu;
QT_END_NAMESPACE

namespace Qix {

/// Copying of a list's rows, shared by every list that offers it (ExportableListBox, the
/// status window's message list). Installed on an item view, it takes over the view's
/// contextual menu ("Copy", and "Select All" where several rows may be selected), Ctrl+C and
/// Ctrl+A. The copy text is the selected rows in display order, the cells of a row joined by a
/// tab, the rows by "\n", with nothing after the last row. Owned by the view.
class ExportableListBehaviour : public QObject
{
    Q_OBJECT

public:
    /// Installs the behaviour on the view (once; a second call returns the first behaviour).
    static ExportableListBehaviour *install(QAbstractItemView *view);

    /// The text Copy puts on the clipboard; empty when no row is selected.
    QString copyText() const;
    /// Puts the copy text on the clipboard; with no row selected the clipboard keeps what it
    /// had. Always true: the command is handled either way.
    bool doCopy();
    /// Selects every row where several may be selected and answers true; otherwise false.
    bool doSelectAll();
    /// Adds the contextual menu's items to menu; true (the menu shows).
    bool constructContextualMenu(QMenu &menu);
    /// Runs a chosen item of that menu by its text; false for an item it did not add.
    bool contextualMenuAction(const QAction *item);
    /// Ctrl+C copies and Ctrl+A selects all; true when the key was used, false to leave it to
    /// the view's own handling.
    bool keyDown(const QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ExportableListBehaviour(QAbstractItemView *view);
    QStringList selectedLines() const;
    bool allowsSeveralRows() const;
    void showContextualMenu(const QPoint &position);

    QPointer<QAbstractItemView> m_view;
};

} // namespace Qix
