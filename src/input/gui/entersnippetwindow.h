#pragma once

#include "input/gui/shortcuttoolwindow.h"

#include <QRect>
#include <QString>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace Qix {

/// The contents of the floating window "Snippets", the snippet picker: the snippets of the
/// shortcut set with their triggers; "Insert" (also a double-click, Return and Enter) inserts
/// the selected one into the front document window and gives its text the focus.
///
/// As a pop-up (invoke while hidden) it finds a snippet as the user types (keys less than
/// 500 ms apart make one search text, letter case ignored), and hides again after an insertion
/// or Escape. It stays showing, as a palette, when it was showing before invoke or the user has
/// moved or resized it since; placing, restoring and showing the window are no user moves.
class EnterSnippetWindow : public ShortcutToolWindow
{
    Q_OBJECT

public:
    static constexpr int MinimumWidth = 64;
    static constexpr int MinimumHeight = 64;
    static constexpr int TypeAheadMs = 500;
    /// After each showing, the window system's own placing of the window is no user move.
    static constexpr int ShowSettleMs = 500;

    EnterSnippetWindow(QWidget *shell, ShortcutWindowServices services);

    QPushButton *InsertButton() const { return actionButton(); }
    QTimer *TypeAheadTimer() const { return m_typeAheadTimer; }

    /// Shows the picker in front with the focus in its list, selects the first row when none
    /// is, and starts a new type-ahead with a non-empty prefix.
    void invoke(const QString &prefix);
    /// Showing, with the keyboard focus in its list.
    bool isActive() const;
    /// Inserts the selected snippet into the front document window, then dismiss.
    void enterSnippet();
    /// Hides the picker unless it is a palette; the front document window's text takes the
    /// focus.
    void dismiss();
    /// Adds the key to the search text and selects the first title that starts with it.
    void typeahead(const QString &key);
    QString typeAheadText() const { return mTypeAhead; }
    /// Whether dismiss leaves the picker showing.
    bool wasVisible() const { return mWasVisible; }
    /// Whether a move or resize now would be the user's (showing, and settled since).
    bool followsUserMoves() const;

protected:
    bool listKeyPressed(QKeyEvent *event) override;
    void actOnSelection() override { enterSnippet(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void shellGeometryChanged();

    QTimer *m_typeAheadTimer = nullptr;
    QTimer *m_settleTimer = nullptr;
    QString mTypeAhead;
    QRect m_knownGeometry;
    bool fListFocus = false;
    bool mWasVisible = false;
};

} // namespace Qix
