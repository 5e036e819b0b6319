#pragma once

#include "app/systemrequirements.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QDialog;

namespace Qix {

class QixWeb;
class WindowsRequirementsDialog;

/// The system requirements check of one launch. start() asks the audio tool and the speech
/// recognizer for their versions in the background, early, so that no window ever waits for
/// them; meets() judges at once what the start-up needs (the web engine) and shows the
/// requirements dialog when it is missing, whose tool rows fill in as the answers come. The
/// tools' rows are warnings only, logged when both the answers and meets() have come. Main
/// thread.
class RequirementsCheck : public QObject
{
    Q_OBJECT

public:
    /// runner is held by reference.
    explicit RequirementsCheck(CommandRunner &runner, QObject *parent = nullptr);
    ~RequirementsCheck() override;

    /// Runs the audio tool and the recognizer (AppLocations::whisperTool unless given); once,
    /// and at the latest from meets().
    void start(const QString &audioTool = QStringLiteral("ffmpeg"),
               const std::optional<QString> &recognizer = {},
               int timeoutMs = SystemRequirements::ToolTimeoutMs);
    bool toolsAnswered() const { return m_toolsAnswered; }

    /// Shows the requirements dialog (through show, normally exec) when something the program
    /// cannot run without is missing; true only when nothing is. Waits for the tools only
    /// where a required row depends on them (.NET on Windows).
    bool meets(const QixWeb &web, std::function<void(QDialog &)> show = {});
    /// The rows as judged so far.
    RequirementsStatus status() const { return m_status; }

signals:
    /// The tools' rows are judged (and logged), after meets() and the answers have come.
    void toolsChecked(const Qix::RequirementsStatus &status);

private:
    void onToolsAnswered(const SystemFacts &tools);
    void judgeTools();

    CommandRunner &m_runner;
    SystemFacts m_tools;
    RequirementsStatus m_status;
    bool m_started = false;
    bool m_toolsAnswered = false;
    bool m_judged = false;
    bool m_toolsJudged = false;
    std::function<void()> m_wakeUp;
    QPointer<WindowsRequirementsDialog> m_dialog;
};

} // namespace Qix
