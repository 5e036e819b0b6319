#pragma once

#include "base/gui/dialogfactory.h"
#include "base/util/networkutilities.h"
#include "base/util/servicerequest.h"
#include "ui/gui/buttononlydialog.h"

#include <QDateTime>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace Qix {

class DialogRunner;
class QixTextArea;
class QixTextField;
class SystemInformation;

/// What a report window takes from the program besides its dialogs and the system facts.
struct BugReportSettings
{
    /// The program's display version, sent with every report.
    QString version;
    /// The support e-mail address shown in the prompt and the saved file.
    QString supportEmail;
    /// Where a report goes until setURL names the service's address.
    QUrl defaultUrl;
    /// The clock of the report's time stamp; the current time when empty.
    std::function<QDateTime()> now;
    /// The locale of the time stamp.
    QLocale locale = QLocale::system();
    /// Lets reports reach a plain-http server on 127.0.0.1: the tests' server only.
    bool loopbackHttpAllowed = false;
};

/// The window in which the user writes a bug report or a suggestion and sends it to the maker's
/// service over https or saves it as a text file. Everything it carries shows on its System
/// Information tab before it is sent. Only its buttons end it; Send, Save and Close are off
/// while a report is on its way. Made hidden by the program's dialog factory.
class ZYL_ReportBugDialog : public ButtonOnlyDialog, public BugReportDialog
{
    Q_OBJECT

public:
    /// dialogs runs the message boxes and the save dialog; system gives the system lines. Both
    /// are held by reference.
    ZYL_ReportBugDialog(DialogRunner &dialogs, SystemInformation &system,
                        BugReportSettings settings, QWidget *parent = nullptr);
    /// Keeps the name and e-mail address for the next report of the run.
    ~ZYL_ReportBugDialog() override;

    // --- preparing (BugReportDialog) -------------------------------------------------------
    void setURL(const QUrl &address) override;
    void setProject(const QString &project, const QString &code) override;
    /// Stores the Markdown appendix and shows it on the System Information tab.
    void setAppSpecificInfo(const QString &markdown) override;
    /// The error's description and, for the program's own errors, its call stack.
    void setError(std::exception_ptr exception) override;
    void setDescription(const QString &text);
    void setSummary(const QString &text);

    // --- showing: each returns once Close hid the dialog -----------------------------------
    void reportBug() override;
    void suggestFeature() override;

    // --- the report ------------------------------------------------------------------------
    /// "Bug Report (with exception)", "Bug Report (manual submission)" or "Feature Suggestion".
    QString getReportTypeLabel() const;
    /// The Markdown description: kind, time stamp, the user's text, the stack, and the
    /// optional information while its box is checked.
    QString buildDescription() const;
    /// The System Information and Application Information sections.
    QString optionalInformation() const;
    /// The nine system lines, read now.
    QStringList gatherSystemInfo() const;
    /// The nine pairs in the order the service reads them.
    QList<NetworkUtilities::FormField> buildForm() const;
    /// The saved report: the support line and one line per pair, each ended by "\n".
    QString savedReport() const;
    /// "Timestamp: " + the locale's short date and time + the zone's abbreviation.
    static QString timestampLine(const QDateTime &when, const QLocale &locale);

    void doSend();
    void doSave();
    bool isAwaitingResponse() const { return m_awaitingResponse; }

    /// Forgets the name and e-mail address kept from earlier reports (tests).
    static void forgetLastReporter();

    QixTextField *nameField() const { return m_name; }
    QixTextField *emailField() const { return m_email; }
    QixTextField *summaryField() const { return m_summary; }
    QixTextArea *descriptionField() const { return m_descriptionField; }
    QPlainTextEdit *sysInfoField() const { return m_sysInfo; }
    QCheckBox *includeSysInfo() const { return m_includeSysInfo; }
    QTabWidget *tabPanel() const { return m_tabs; }
    QLabel *descriptionPrompt() const { return m_descriptionPrompt; }
    QLabel *submitPrompt() const { return m_submitPrompt; }
    QLabel *pleaseWait() const { return m_pleaseWait; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *sendButton() const { return m_send; }

private:
    void doOpen();
    void dismiss();
    void notify(const QString &message);
    void updateControls();
    void refreshSysInfo();
    void replyArrived(const ServiceRequest::Reply &reply);

    DialogRunner &m_dialogs;
    SystemInformation &m_system;
    BugReportSettings m_settings;
    QNetworkAccessManager m_network;
    ServiceRequest m_request;

    bool m_awaitingResponse = false;
    QString m_appSpecificInfo;
    QString m_error;
    QString m_projectCode;
    QString m_projectName;
    QString m_stackTrace;
    QUrl m_url;
    QDateTime m_timestamp;

    QixTextField *m_name = nullptr;
    QixTextField *m_email = nullptr;
    QixTextField *m_summary = nullptr;
    QLabel *m_descriptionPrompt = nullptr;
    QTabWidget *m_tabs = nullptr;
    QixTextArea *m_descriptionField = nullptr;
    QPlainTextEdit *m_sysInfo = nullptr;
    QCheckBox *m_includeSysInfo = nullptr;
    QLabel *m_submitPrompt = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_pleaseWait = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_send = nullptr;
};

} // namespace Qix
