/*
 * Runs the selected shortcut on the front window. The button, a double-click and the Return keys
 * all end in doCommand, which checks selection, receiver and shortcut before it hands over.
 */
#include "input/gui/quickrefwindow.h"

#include "input/gui/shortcutlistbox.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"
#include "input/shortcutreceiver.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

QuickRefWindow::QuickRefWindow(QWidget *shell, ShortcutWindowServices services)
    : ShortcutToolWindow(shell, std::move(services), ShortcutListBox::Commands,
                         u"Lists all shortcuts and snippets with triggers."_s, u"Do It"_s,
                         QSize(MinimumWidth, MinimumHeight))
{
    PerformButton()->setObjectName(u"PerformButton"_s);
}

void QuickRefWindow::doCommand()
{
    const std::shared_ptr<QZ_Shortcut> shortcut = ListBox1()->getSelectedShortcut();
    // Without a selection nothing happens, not even a beep.
    if (!shortcut)
        return;
    // Null without a front window and also for one that is no ShortcutReceiver; both lead to the
    // beep.
    auto *receiver = dynamic_cast<ShortcutReceiver *>(frontWindow());
    const QList<std::shared_ptr<QZ_Shortcut>> &set = services().shortcuts->shortcuts();
    // A list can still show a shortcut that a reset took out of the set.
    const bool inSet = std::find(set.cbegin(), set.cend(), shortcut) != set.cend();
    if (!receiver || !inSet || shortcut->isUnknownAction()) {
        beep();
        return;
    }
    receiver->doShortcut(shortcut);
}

bool QuickRefWindow::listKeyPressed(QKeyEvent *event)
{
    // Key_Enter is the keypad's key. False leaves other keys unhandled here.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    doCommand();
    return true;
}

} // namespace Qix
