/*
 * Builds the common contents of the floating shortcut windows and routes their input. Clicks on
 * the first button and double-clicks go to the subclass's actOnSelection, key presses in the list
 * to its listKeyPressed, and the edit button to the edit service. Selection changes run
 * xableListButtons, so the buttons follow the list. The list and both buttons must exist before
 * the filter is set, since filling the list can already signal.
 */
#include "input/gui/shortcuttoolwindow.h"

#include "controls/gui/edgeanchors.h"
#include "input/gui/shortcutlistbox.h"
#include "input/gui/smalltype.h"
#include "input/qz_shortcut.h"
#include "ui/gui/floatingwindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Qix {

ShortcutToolWindow::ShortcutToolWindow(QWidget *shell, ShortcutWindowServices services,
                                       qint64 filter, const QString &tooltip,
                                       const QString &actionCaption, const QSize &minimum)
    : QWidget(shell)
    , m_services(std::move(services))
    , m_shell(shell)
{
    // Required because the next lines bind the list to this set by reference; the check exists in
    // debug builds only.
    Q_ASSERT(m_services.shortcuts);
    // Laid out at the design size; the anchors follow the shell from there.
    setGeometry(0, 0, DesignWidth, DesignHeight);
    m_list = new ShortcutListBox(*m_services.shortcuts, this);
    m_list->setObjectName(u"ListBox1"_s);
    m_list->setGeometry(0, 0, 240, 168);
    m_list->setToolTip(tooltip);
    useSmallType(m_list);
    m_list->setShowTrigger(true);
    EdgeAnchors::setLocks(m_list, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                      | AnchorEdge::Bottom);
    const auto makeButton = [this](const QString &caption, int left, const char *name) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        useSmallType(button);
        button->setAutoDefault(false);
        // Left edges of 9 and 76 with a width of 54 leave 13 pixels between the buttons; they end
        // at 190 of the 200 design pixels.
        button->setGeometry(left, 173, 54, 17);
        EdgeAnchors::setLocks(button, AnchorEdge::Left | AnchorEdge::Bottom);
        return button;
    };
    m_action = makeButton(actionCaption, 9, "ActionButton");
    m_edit = makeButton(u"Edit..."_s, 76, "EditButton");
    adjustSmallButtonInFloatingWindow(m_action);
    adjustSmallButtonInFloatingWindow(m_edit);
    setTabOrder(m_list, m_action);
    setTabOrder(m_action, m_edit);

    connect(m_list, &QListWidget::itemSelectionChanged, this,
            &ShortcutToolWindow::xableListButtons);
    // Both lambdas make a virtual call, but only when the signal arrives, by which time the
    // subclass is constructed.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { actOnSelection(); });
    connect(m_action, &QPushButton::clicked, this, [this] { actOnSelection(); });
    connect(m_edit, &QPushButton::clicked, this, &ShortcutToolWindow::EditButton_Action);
    // The filter sees key presses before the list does, so the subclass can replace the list's own
    // key handling.
    m_list->installEventFilter(this);

    if (shell) {
        shell->setMinimumSize(minimum);
        auto *layout = new QVBoxLayout(shell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(this);
    }
    m_list->setFilter(filter);
    // Needed for the starting state: with no row selected yet, no selection signal is certain to
    // have come.
    xableListButtons();
}

bool ShortcutToolWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the list; false lets the list handle it as usual.
    if (watched == m_list && event->type() == QEvent::KeyPress)
        return listKeyPressed(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void ShortcutToolWindow::xableListButtons()
{
    m_action->setEnabled(m_list->getSelectedShortcut() != nullptr);
    const bool editor = m_services.canEdit ? m_services.canEdit() : bool(m_services.edit);
    // A canEdit that says yes does not suffice: without edit the button would do nothing.
    m_edit->setEnabled(editor && m_services.edit);
}

QWidget *ShortcutToolWindow::frontWindow() const
{
    return m_services.frontWindow ? m_services.frontWindow() : nullptr;
}

void ShortcutToolWindow::beep() const
{
    if (m_services.beep)
        m_services.beep();
    else
        QApplication::beep();
}

void ShortcutToolWindow::EditButton_Action()
{
    if (!m_services.edit)
        return;
    // The button works without a selection, so edit must accept null. The local reference keeps
    // the shortcut alive during the call, even if the list is rebuilt meanwhile.
    const std::shared_ptr<QZ_Shortcut> selected = m_list->getSelectedShortcut();
    m_services.edit(selected.get());
}

} // namespace Qix
