/*
 * Shows an uncaught error and lets the user report it, continue or quit. setException() comes
 * first, then runModal() loops: each button stores a choice and hides the dialog, a report choice
 * runs the reporter and shows the dialog again, and the other two leave the loop. A failure while
 * reporting becomes a message box, so it does not escape as another uncaught error.
 */
#include "ui/gui/exceptiondialog.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/zyl_debug.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace Qix {

static QLabel *wrappedLabel(QWidget *parent, const QString &name, const QString &text,
                            const QRect &place)
{
    QLabel *label
        = ZYL_Controls::createLabel(parent, name, text, place, Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// The bottom edge stays when a button takes its height.
static KV_PushButton *button(QWidget *parent, const QString &name, const QString &caption,
                             const QRect &place)
{
    return KV_PushButton::create(parent, name, caption, place, 2);
}

// The reporter is called anew for each press of the report button, so it has to be able to make
// more than one window. The dialog runner must outlive this dialog.
ExceptionDialog::ExceptionDialog(ReporterMaker reporter, std::function<void()> quit,
                                 DialogRunner &dialogs, QWidget *parent)
    : ButtonOnlyDialog(parent)
    , m_reporter(std::move(reporter))
    , m_quit(std::move(quit))
    , m_dialogs(dialogs)
{
    setObjectName(u"ExceptionDialog"_s);
    setWindowTitle(u"Oops, an Error"_s);
    setFixedSize(480, 240);

    wrappedLabel(this, u"StaticText1"_s,
                 u"QixNoterra has encountered an error. A brief description of the error "
                 u"(assuming I know that much) is shown below."_s,
                 {20, 14, 440, 40});
    m_description = wrappedLabel(this, u"Description"_s, QString(), {40, 60, 387, 57});
    // Starting from the label's own font keeps its family and size; only the weight changes.
    QFont bold = m_description->font();
    bold.setBold(true);
    m_description->setFont(bold);
    wrappedLabel(this, u"StaticText2"_s,
                 u"Please submit a bug report if you can. I suggest you quit QixNoterra now, but "
                 u"if you need to save your data, you can try to continue using QixNoterra. (No "
                 u"guarantees, sorry.)"_s,
                 {20, 124, 440, 56});

    m_report = button(this, u"ReportButton"_s, u"Submit Bug Report"_s, {20, 200, 160, 20});
    m_continue = button(this, u"ContinueButton"_s, u"Continue"_s, {288, 200, 80, 20});
    m_quitButton = button(this, u"QuitButton"_s, u"Quit"_s, {380, 200, 80, 20});
    setTabOrder(m_report, m_continue);
    setTabOrder(m_continue, m_quitButton);

    connect(m_report, &QPushButton::clicked, this, &ExceptionDialog::ReportButton_Action);
    connect(m_continue, &QPushButton::clicked, this, &ExceptionDialog::ContinueButton_Action);
    connect(m_quitButton, &QPushButton::clicked, this, &ExceptionDialog::QuitButton_Action);
}

void ExceptionDialog::setException(std::exception_ptr exception)
{
    // Holding the exception_ptr keeps the exception object alive, so it can be attached to a
    // report long after the catch block that caught it has ended.
    m_error = std::move(exception);
    ZYL_Controls::setText(m_description, ZYL_Debug::describeException(m_error));
}

void ExceptionDialog::ReportButton_Action()
{
    dismiss(Choice::Report);
}

void ExceptionDialog::ContinueButton_Action()
{
    dismiss(Choice::Continue);
}

void ExceptionDialog::QuitButton_Action()
{
    dismiss(Choice::Quit);
}

void ExceptionDialog::dismiss(Choice choice)
{
    // runModal() reads this once exec() has returned.
    m_choice = choice;
    hide(); // ends the modal run
}

void ExceptionDialog::runModal()
{
    for (;;) {
        // Reset on each round. If exec() returned without a button press, an old Report would
        // otherwise open the reporter again; None leaves the loop and does not quit.
        m_choice = Choice::None;
        exec();
        if (m_choice != Choice::Report)
            break;
        submitReport();
    }
    // Runs after the loop, when the dialog no longer holds a modal event loop. An empty quit
    // function makes Quit act like Continue.
    if (m_choice == Choice::Quit && m_quit)
        m_quit();
}

void ExceptionDialog::submitReport()
{
    QString problem;
    try {
        // There are two ways to fail: the maker returns an error, whose detail is shown, or
        // something throws, here or in the calls below, and is described by the handler. Both end
        // in the message at the bottom.
        Result<std::unique_ptr<BugReportDialog>> report = m_reporter();
        if (report) {
            // The error goes in before reportBug() runs, so the report carries it from the start.
            report.value()->setError(m_error);
            report.value()->reportBug();
            return;
        }
        problem = report.error().detail;
    } catch (...) {
        // This dialog is the one for errors, so one here cannot open another: say it here.
        problem = ZYL_Debug::describeException(std::current_exception());
        // Only a thrown failure is logged; an error that was returned is just shown to the user.
        Logger::error(u"app"_s, u"The bug report failed: "_s + problem);
    }
    MessageRequest request;
    request.icon = MessageIcon::Caution;
    request.title = u"Submit a Bug Report"_s;
    request.message = u"The report dialog could not be opened."_s;
    request.explanation = problem;
    request.parent = this;
    m_dialogs.runMessage(request);
}

} // namespace Qix
