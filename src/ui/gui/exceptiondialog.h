#pragma once

#include "base/gui/dialogfactory.h"
#include "base/result.h"
#include "ui/gui/buttononlydialog.h"

#include <exception>
#include <functional>
#include <memory>

class QLabel;

namespace Qix {

class DialogRunner;
class KV_PushButton;

/// "Oops, an Error": names an error that no code caught and offers a bug report with the error
/// attached, Continue and Quit. Only its buttons end it. Submit Bug Report hides it while the
/// report window runs and shows it again afterwards, so the user still chooses Continue or Quit.
class ExceptionDialog : public ButtonOnlyDialog, public ExceptionReportDialog
{
    Q_OBJECT

public:
    using ReporterMaker = std::function<Result<std::unique_ptr<BugReportDialog>>()>;

    /// reporter makes the prepared report window (DialogUtilities::dlgGetBugReporter); quit
    /// starts the program's quit once the dialog has ended; dialogs shows why no report window
    /// could be made. dialogs is held by reference.
    ExceptionDialog(ReporterMaker reporter, std::function<void()> quit, DialogRunner &dialogs,
                    QWidget *parent = nullptr);

    /// Shows the error's description: its class name and, when it has one, its message.
    void setException(std::exception_ptr exception) override;
    /// Returns once Continue or Quit was pressed; Quit's quit runs after the dialog is hidden.
    void runModal() override;

    void ReportButton_Action();
    void ContinueButton_Action();
    void QuitButton_Action();

    QLabel *description() const { return m_description; }
    KV_PushButton *reportButton() const { return m_report; }
    KV_PushButton *continueButton() const { return m_continue; }
    KV_PushButton *quitButton() const { return m_quitButton; }

private:
    enum class Choice { None, Report, Continue, Quit };

    void dismiss(Choice choice);
    void submitReport();

    ReporterMaker m_reporter;
    std::function<void()> m_quit;
    DialogRunner &m_dialogs;
    std::exception_ptr m_error;
    Choice m_choice = Choice::None;
    QLabel *m_description = nullptr;
    KV_PushButton *m_report = nullptr;
    KV_PushButton *m_continue = nullptr;
    KV_PushButton *m_quitButton = nullptr;
};

} // namespace Qix
