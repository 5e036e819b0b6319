#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QKeyEvent;
class QPushButton;
QT_END_NAMESPACE

namespace Qix {

class QZ_Shortcut;
class ShortcutListBox;
class ShortcutManager;

/// What the Shortcuts and Snippets windows work through.
struct ShortcutWindowServices
{
    /// The shortcut set listed; outlives the window. Required.
    ShortcutManager *shortcuts = nullptr;
    /// The front-most document window, none when no document is open; it plays its roles
    /// (ShortcutReceiver, SnippetReceiver) for the window. Unset: never one.
    std::function<QWidget *()> frontWindow = {};
    /// Opens the shortcut editor on this window's set with the shortcut selected (or none).
    std::function<void(QZ_Shortcut *shortcut)> edit = {};
    /// Whether there is an editor to open; asked each time the buttons are enabled. Unset:
    /// there is one when edit is set.
    std::function<bool()> canEdit = {};
    /// The system beep. Unset: QApplication::beep.
    std::function<void()> beep = {};
};

/// The contents of a floating tool window (the "Shortcuts" and "Snippets" shells): a shortcut
/// list above two small buttons at the lower left, the first acting on the selected shortcut,
/// the second ("Edit...") opening the editor on it. The list follows all four edges of the shell,
/// the buttons its lower left corner. Owned by the shell; main thread only.
class ShortcutToolWindow : public QWidget
{
    Q_OBJECT

public:
    /// Design size of the contents.
    static constexpr int DesignWidth = 240;
    static constexpr int DesignHeight = 200;

    ShortcutListBox *ListBox1() const { return m_list; }
    QPushButton *EditButton() const { return m_edit; }
    /// The floating window this fills.
    QWidget *shell() const { return m_shell; }

protected:
    /// Fills shell with the list (filter, tooltip) and the buttons; the first is captioned
    /// actionCaption. The shell gets its minimum size.
    ShortcutToolWindow(QWidget *shell, ShortcutWindowServices services, qint64 filter,
                       const QString &tooltip, const QString &actionCaption, const QSize &minimum);

    /// The list's key presses; true when handled.
    virtual bool listKeyPressed(QKeyEvent *event) = 0;
    /// The first button, a double-click and Return or Enter in the list.
    virtual void actOnSelection() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Enables the first button exactly when a row is selected, Edit... when there is an editor.
    void xableListButtons();
    QPushButton *actionButton() const { return m_action; }
    QWidget *frontWindow() const;
    void beep() const;
    const ShortcutWindowServices &services() const { return m_services; }

private:
    void EditButton_Action();

    ShortcutWindowServices m_services;
    QPointer<QWidget> m_shell;
    ShortcutListBox *m_list = nullptr;
    QPushButton *m_action = nullptr;
    QPushButton *m_edit = nullptr;
};

} // namespace Qix
