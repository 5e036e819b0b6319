/*
 * Judges a launch's requirements in two halves that may finish in either order. The system facts
 * are read and judged inside meets(), while the tools' versions arrive through a callback started
 * by start(). Flags record which half is done, and judgeTools() adds the tool rows once both are
 * there. On Windows, meets() holds a local event loop open until the tools have answered.
 */
#include "app/requirementscheck.h"

#include "app/windowsrequirementsdialog.h"

#include <QDialog>
#include <QEventLoop>

namespace Qix {

RequirementsCheck::RequirementsCheck(CommandRunner &runner, QObject *parent)
    : QObject(parent)
    , m_runner(runner)
{}

RequirementsCheck::~RequirementsCheck() = default;

void RequirementsCheck::start(const QString &audioTool, const std::optional<QString> &recognizer,
                              int timeoutMs)
{
    // Later calls return here, so the arguments of the first call stand; the one from meets()
    // changes nothing after an early start().
    if (std::exchange(m_started, true))
        return;
    SystemRequirements::probeTools(
        m_runner, this, [this](const SystemFacts &tools) { onToolsAnswered(tools); }, audioTool,
        recognizer, timeoutMs);
}

bool RequirementsCheck::meets(const QixWeb &web, std::function<void(QDialog &)> show)
{
    start();
    SystemFacts facts = SystemRequirements::probeSystem();
    if (facts.windows && !m_toolsAnswered) {
        // .NET decides whether the program runs at all: that answer is waited for.
        QEventLoop wait;
        // The callback refers to a loop on this stack frame, so it is cleared as soon as exec()
        // returns.
        m_wakeUp = [&wait] { wait.quit(); };
        wait.exec();
        m_wakeUp = {};
    }
    if (m_toolsAnswered)
        SystemRequirements::mergeTools(facts, m_tools);
    m_status = SystemRequirements::evaluateSystem(facts);
    m_status.toolsAnswered = false;
    // From here on a late answer is judged straight from onToolsAnswered().
    m_judged = true;
    if (m_toolsAnswered)
        judgeTools();
    return WindowsRequirementsDialog::meetsWindowsRequirements(
        m_status, web, [this, &show](QDialog &dialog) {
            m_dialog = static_cast<WindowsRequirementsDialog *>(&dialog);
            if (show)
                show(dialog);
            else
                dialog.exec();
        });
}

void RequirementsCheck::onToolsAnswered(const SystemFacts &tools)
{
    m_tools = tools;
    m_toolsAnswered = true;
    // While meets() waits, m_status is not filled yet; waking it is enough, as it judges the tools
    // itself.
    if (m_wakeUp)
        m_wakeUp();
    else if (m_judged)
        judgeTools();
}

void RequirementsCheck::judgeTools()
{
    if (std::exchange(m_toolsJudged, true))
        return;
    SystemFacts facts;
    facts.windows = m_status.windows;
    SystemRequirements::mergeTools(facts, m_tools);
    SystemRequirements::evaluateTools(facts, m_status);
    if (m_dialog) {
        m_dialog->setStatus(m_status);
        m_dialog->updateRequirements();
    }
    emit toolsChecked(m_status);
}

} // namespace Qix
