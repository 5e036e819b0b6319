#pragma once

#include "input/gui/shortcuttoolwindow.h"

namespace Qix {

/// The contents of the floating window "Shortcuts": the commands of the shortcut set with their
/// triggers; "Do It" (also a double-click, Return and Enter) runs the selected one on the
/// front document window, as a press of its trigger would, without a release; "Edit..." opens
/// the shortcut editor on it. Without a document window, and for a shortcut that has left the
/// set or whose command the table lacks, it only beeps.
class QuickRefWindow : public ShortcutToolWindow
{
    Q_OBJECT

public:
    static constexpr int MinimumWidth = 100;
    static constexpr int MinimumHeight = 100;

    QuickRefWindow(QWidget *shell, ShortcutWindowServices services);

    QPushButton *PerformButton() const { return actionButton(); }
    void doCommand();

protected:
    bool listKeyPressed(QKeyEvent *event) override;
    void actOnSelection() override { doCommand(); }
};

} // namespace Qix
