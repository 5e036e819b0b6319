/*
 * Collects a bug report or feature suggestion in a modal dialog and either posts it to a web
 * address or writes it to a text file. Callers prepare it with the setters, then call reportBug or
 * suggestFeature, which set the wording and run it. Sending and saving both draw on buildForm,
 * which reads the fields at that moment and folds user text, stack trace and system information
 * into one description. Between an accepted post and replyArrived, m_awaitingResponse keeps the
 * buttons disabled. Name and address pass from one dialog to the next through two file-level
 * strings.
 */
#include "ui/gui/zyl_reportbugdialog.h"

#include "base/gui/dialogrunner.h"
#include "base/gui/markdownoutputstream.h"
#include "base/logger.h"
#include "base/systeminformation.h"
#include "base/util/stringutils.h"
#include "base/zyl_debug.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The reporter's name and address for the next report of the run; never stored on disk.
QString s_lastName;
// Written by the destructor and read by the constructor, so the last dialog destroyed decides what
// the next one shows.
QString s_lastEmail;

constexpr int SendTimeoutMs = 60000;

// Right alignment marks a field's caption, which stays on one line; other texts wrap. AlignCenter
// does not contain the AlignRight bit, so the waiting line may wrap as well.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &place,
              Qt::Alignment alignment, AnchorEdges locks)
{
    auto *result = new QLabel(parent);
    result->setObjectName(name);
    ZYL_Controls::setText(result, text);
    result->setAlignment(alignment);
    result->setWordWrap(!(alignment & Qt::AlignRight));
    result->setGeometry(place);
    EdgeAnchors::setLocks(result, locks);
    return result;
}

// Clears the captions, which end at 90, and leaves a 20 pixel margin on the right: 98 + 702 = 800
// of 820.
QixTextField *field(QWidget *parent, const QString &name, int top)
{
    auto *result = new QixTextField(parent);
    result->setObjectName(name);
    result->setGeometry(98, top, 702, 22);
    EdgeAnchors::setLocks(result, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);
    return result;
}

QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption, int left,
                        AnchorEdges locks)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(name);
    // QDialog makes its buttons auto-default, so without this Enter in a text field could press
    // one of them before the report is finished.
    result->setAutoDefault(false);
    result->setGeometry(left, 597, 80, 23);
    EdgeAnchors::setLocks(result, locks);
    return result;
}

} // namespace

// Places the widgets by hand for a size of 820 by 640 and gives them edge locks. Project, error
// and application details arrive later through the setters, so the system information filled in
// here does not hold them yet.
ZYL_ReportBugDialog::ZYL_ReportBugDialog(DialogRunner &dialogs, SystemInformation &system,
                                         BugReportSettings settings, QWidget *parent)
    : ButtonOnlyDialog(parent)
    , m_dialogs(dialogs)
    , m_system(system)
    , m_settings(std::move(settings))
    , m_request(m_network)
{
    setObjectName(u"ZYL_ReportBugDialog"_s);
    setWindowTitle(u"Report a Bug"_s);
    resize(820, 640);
    setMinimumSize(700, 500);
    setSizeGripEnabled(true);
    m_request.setLoopbackHttpAllowed(m_settings.loopbackHttpAllowed);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const AnchorEdges topLeft = AnchorEdge::Left | AnchorEdge::Top;
    label(this, u"StaticText2"_s, u"Name:"_s, {20, 20, 70, 22}, right, topLeft);
    m_name = field(this, u"NameField"_s, 20);
    label(this, u"StaticText3"_s, u"Email:"_s, {20, 50, 70, 22}, right, topLeft);
    m_email = field(this, u"EmailField"_s, 50);
    m_email->setToolTip(u"If you would like us to reply to this request, be sure to include a "
                        u"valid email address."_s);
    label(this, u"StaticText1"_s, u"Subject:"_s, {20, 80, 70, 22}, right, topLeft);
    m_summary = field(this, u"SummaryField"_s, 80);

    m_descriptionPrompt = label(
        this, u"DescriptionPrompt"_s,
        u"A detailed description of the problem. What happened? What were you doing when this "
        u"happened? How is this different from what you expected to happen?"_s,
        {20, 112, 780, 36}, Qt::AlignLeft | Qt::AlignTop,
        AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"TabPanel1"_s);
    m_tabs->setGeometry(20, 154, 780, 365);
    EdgeAnchors::setLocks(m_tabs, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                      | AnchorEdge::Bottom);
    // Made without a parent, like the system information field; addTab takes ownership. Both must
    // be in the tabs before the tab order is set, since setTabOrder links widgets of one window.
    m_descriptionField = new QixTextArea;
    m_descriptionField->setObjectName(u"DescriptionField"_s);
    // Pasted formatting is dropped, so the user sees the same plain text that buildDescription
    // reads.
    m_descriptionField->setAcceptRichText(false);
    m_descriptionField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tabs->addTab(m_descriptionField, u"Description"_s);
    m_sysInfo = new QPlainTextEdit;
    m_sysInfo->setObjectName(u"SysInfoField"_s);
    m_sysInfo->setReadOnly(true);
    m_sysInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_sysInfo->setToolTip(
        u"This information helps us better understand your request. It includes your "
        u"preferences, shortcuts and snippets, and the titles and media details of open "
        u"documents. If you'd prefer to not include this information, uncheck the box below."_s);
    m_tabs->addTab(m_sysInfo, u"System Information"_s);
    m_tabs->setCurrentIndex(0);

    m_includeSysInfo = new QCheckBox(u"Include System Information"_s, this);
    m_includeSysInfo->setObjectName(u"IncludeSysInfo"_s);
    m_includeSysInfo->setGeometry(20, 527, 780, 20);
    m_includeSysInfo->setChecked(true);
    m_includeSysInfo->setToolTip(u"Checking this includes some information about your system. "
                                 u"This information will help us diagnose your problem faster."_s);
    EdgeAnchors::setLocks(m_includeSysInfo, AnchorEdge::Left | AnchorEdge::Bottom);

    // The placeholder's first occurrence takes the address; the brackets around it stay.
    QString submit = u"Click \"Send\" to submit your report over the Internet. Click \"Save\" to "
                     u"save this report as a text file, which you can email to <@EMAIL>."_s;
    // The 6 is the length of the placeholder, so the two change together. Replacing by position
    // leaves any later match alone, even one inside the inserted address.
    submit.replace(submit.indexOf(u"@EMAIL"_s), 6, m_settings.supportEmail);
    m_submitPrompt
        = label(this, u"SubmitPrompt"_s, submit, {20, 553, 780, 36}, Qt::AlignLeft | Qt::AlignTop,
                AnchorEdge::Left | AnchorEdge::Right | AnchorEdge::Bottom);

    m_cancel = pushButton(this, u"CancelButton"_s, u"Close"_s, 20,
                          AnchorEdge::Left | AnchorEdge::Bottom);
    // Fits between Close, which ends at 100, and Save, which starts at 630, with 10 pixels free on
    // either side: 110 + 510 = 620.
    m_pleaseWait = label(this, u"PleaseWait"_s, QString(), {110, 600, 510, 18}, Qt::AlignCenter,
                         AnchorEdge::Left | AnchorEdge::Right | AnchorEdge::Bottom);
    m_save
        = pushButton(this, u"SaveButton"_s, u"Save"_s, 630, AnchorEdge::Right | AnchorEdge::Bottom);
    m_send
        = pushButton(this, u"SendButton"_s, u"Send"_s, 720, AnchorEdge::Right | AnchorEdge::Bottom);

    // Runs from top to bottom, then along the button row. Each call starts with the widget the
    // previous one ended with; a control added in between has to join that chain.
    setTabOrder(m_name, m_email);
    setTabOrder(m_email, m_summary);
    setTabOrder(m_summary, m_tabs);
    setTabOrder(m_tabs, m_descriptionField);
    setTabOrder(m_descriptionField, m_includeSysInfo);
    setTabOrder(m_includeSysInfo, m_cancel);
    setTabOrder(m_cancel, m_save);
    setTabOrder(m_save, m_send);

    connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(m_save, &QPushButton::clicked, this, [this] { doSave(); });
    connect(m_send, &QPushButton::clicked, this, [this] { doSend(); });
    connect(&m_request, &ServiceRequest::finished, this, &ZYL_ReportBugDialog::replyArrived);

    // Opening.
    m_url = m_settings.defaultUrl;
    // Taken once, so a report that is sent and also saved carries the same time, that of making
    // the dialog. The clock in the settings is used when there is one.
    m_timestamp = m_settings.now ? m_settings.now() : QDateTime::currentDateTime();
    m_email->setText(s_lastEmail);
    m_name->setText(s_lastName);
    refreshSysInfo();
    updateControls();
}

// Keeps name and address however the dialog ended, whether the report was sent, saved or given up.
// The fields still exist here, because QWidget deletes its children after this body has run.
ZYL_ReportBugDialog::~ZYL_ReportBugDialog()
{
    s_lastEmail = m_email->text();
    s_lastName = m_name->text();
}

// Call it while no dialog is alive: a living one writes its fields back when it is destroyed.
void ZYL_ReportBugDialog::forgetLastReporter()
{
    s_lastEmail.clear();
    s_lastName.clear();
}

// --- preparing ------------------------------------------------------------------------------

void ZYL_ReportBugDialog::setURL(const QUrl &address)
{
    m_url = address;
}

// The name goes into the form, the suggested file name and the first line of the system
// information. The tab is not redrawn here, so call this before setAppSpecificInfo, which does
// that.
void ZYL_ReportBugDialog::setProject(const QString &project, const QString &code)
{
    m_projectName = project;
    m_projectCode = code;
}

// The text is inserted as it stands, so it has to be Markdown already.
void ZYL_ReportBugDialog::setAppSpecificInfo(const QString &markdown)
{
    m_appSpecificInfo = markdown;
    refreshSysInfo();
}

// A description that is not empty turns the report into one with an exception, whatever the window
// title says, and also fills the form's error field. The stack gets a section of its own, or none
// when it is empty.
void ZYL_ReportBugDialog::setError(std::exception_ptr exception)
{
    m_error = ZYL_Debug::describeException(exception);
    m_stackTrace = ZYL_Debug::exceptionStack(exception).join(u'\n');
}

// Replaces what the field holds and takes the text literally, so markup in it is not interpreted.
void ZYL_ReportBugDialog::setDescription(const QString &text)
{
    m_descriptionField->setPlainText(text);
}

void ZYL_ReportBugDialog::setSummary(const QString &text)
{
    m_summary->setText(text);
}

// --- showing --------------------------------------------------------------------------------

void ZYL_ReportBugDialog::reportBug()
{
    // getReportTypeLabel looks for the word Bug in this title, so a new wording has to keep it.
    setWindowTitle(u"Submit a Bug Report"_s);
    ZYL_Controls::setText(m_descriptionPrompt,
                          u"Please describe the problem you've encountered. What happened? What "
                          u"were you doing when this happened? How is this different from what "
                          u"you expected to happen?"_s);
    doOpen();
}

void ZYL_ReportBugDialog::suggestFeature()
{
    // This title has to stay without the word Bug, or the suggestion would be labelled a bug
    // report.
    setWindowTitle(u"Suggest a New Feature"_s);
    ZYL_Controls::setText(m_descriptionPrompt,
                          u"Please describe the feature you would like to see. If possible, also "
                          u"describe the nature of the task you're trying to accomplish. It helps "
                          u"us understand how the feature would be used."_s);
    doOpen();
}

// exec runs an event loop of its own and returns once the dialog is hidden, so reportBug and
// suggestFeature block their caller until then. A reply to a post is handled inside that loop.
void ZYL_ReportBugDialog::doOpen()
{
    m_pleaseWait->clear();
    exec();
}

// Hiding ends the loop in doOpen. The object and what was typed remain, so the same dialog can be
// opened again.
void ZYL_ReportBugDialog::dismiss()
{
    hide();
}

// Borrows the current window title, so the message matches the bug or feature wording in use.
void ZYL_ReportBugDialog::notify(const QString &message)
{
    MessageRequest request;
    request.icon = MessageIcon::Note;
    request.title = windowTitle();
    request.message = message;
    request.actionCaption = u"OK"_s;
    request.parent = this;
    m_dialogs.runMessage(request);
}

// Works from m_awaitingResponse alone, so it has to follow each change of that flag. Close is
// disabled along with the others while a reply is due.
void ZYL_ReportBugDialog::updateControls()
{
    for (QPushButton *button : {m_send, m_save, m_cancel})
        button->setEnabled(!m_awaitingResponse);
    m_pleaseWait->setText(m_awaitingResponse ? u"Sending report, please wait..."_s : QString());
}

void ZYL_ReportBugDialog::refreshSysInfo()
{
    m_sysInfo->setPlainText(optionalInformation());
}

// --- the report -----------------------------------------------------------------------------

QString ZYL_ReportBugDialog::getReportTypeLabel() const
{
    // The exception outranks the title: a suggestion with an error set is still labelled a bug
    // report.
    if (!m_error.isEmpty())
        return u"Bug Report (with exception)"_s;
    if (windowTitle().contains(u"Bug"_s, Qt::CaseInsensitive))
        return u"Bug Report (manual submission)"_s;
    return u"Feature Suggestion"_s;
}

// The short format leaves out the time zone, so its abbreviation is appended. Without it a reader
// elsewhere could not place the time.
QString ZYL_ReportBugDialog::timestampLine(const QDateTime &when, const QLocale &locale)
{
    return u"Timestamp: "_s + locale.toString(when, QLocale::ShortFormat) + u' '
           + when.timeZoneAbbreviation();
}

// Reads the fields and the check box on each call, so edits made after a failed attempt are in the
// next report.
QString ZYL_ReportBugDialog::buildDescription() const
{
    MarkdownOutputStream out;
    out.header(1, getReportTypeLabel());
    out.paragraph(timestampLine(m_timestamp, m_settings.locale));
    out.header(2, u"User Description"_s);
    const QString description = m_descriptionField->toPlainText();
    // The fallback line keeps the heading from standing bare. A field holding just spaces counts
    // as filled.
    out.paragraph(description.isEmpty() ? u"(No description provided.)"_s : description);
    if (!m_stackTrace.isEmpty()) {
        out.header(2, u"Stack Trace"_s);
        out.code(m_stackTrace, QString());
    }
    // Unchecking the box drops the application information too, since both come from one text.
    // Project and version still go along as form fields.
    if (m_includeSysInfo->isChecked())
        out.raw(optionalInformation());
    return out.toString();
}

// Shared by the tab and the report, so the user can read the same sections that would be sent. The
// text is built anew each time, so figures such as available memory may differ between the two.
QString ZYL_ReportBugDialog::optionalInformation() const
{
    MarkdownOutputStream out;
    out.header(2, u"System Information"_s);
    out.list(gatherSystemInfo());
    out.header(2, u"Application Information"_s);
    out.raw(m_appSpecificInfo);
    return out.toString();
}

QStringList ZYL_ReportBugDialog::gatherSystemInfo() const
{
    return {
        m_projectName + u' ' + m_settings.version,
        u"OS: "_s + m_system.productName() + u" / "_s + m_system.kernelVersion(),
        u"WebView2: "_s + m_system.browserVersion(),
        u"Locale: "_s + m_system.locale(),
        u"CPU: "_s + m_system.cpuBrand(),
        u"CPU cores: "_s + QString::number(m_system.coreCount()),
        u"System RAM: "_s + StringUtils::formatSize(m_system.physicalMemory()),
        u"Available RAM: "_s + StringUtils::formatSize(m_system.availableMemory()),
        QString::number(m_system.liveObjects()) + u" objects, using "_s
            + StringUtils::formatSize(m_system.memoryInUse()),
    };
}

// savedReport writes the pairs in this order. The description comes last because it can span many
// lines, which keeps the short fields together at the top. The error is empty unless setError
// supplied one.
QList<NetworkUtilities::FormField> ZYL_ReportBugDialog::buildForm() const
{
    return {
        {u"project"_s, m_projectName},
        {u"code"_s, m_projectCode},
        {u"reporter"_s, m_name->text()},
        {u"email"_s, m_email->text()},
        {u"title"_s, m_summary->text()},
        {u"version"_s, m_settings.version},
        {u"format"_s, u"text"_s},
        {u"error"_s, m_error},
        {u"description"_s, buildDescription()},
    };
}

// Writes one name=value pair after another without escaping: the subject Crash gives title=Crash.
// The description keeps its line breaks and runs to the end of the file.
QString ZYL_ReportBugDialog::savedReport() const
{
    QString text = u"[Please email the contents of this file to <"_s + m_settings.supportEmail
                   + u">. Thanks!]\n"_s;
    for (const NetworkUtilities::FormField &pair : buildForm())
        text += pair.first + u'=' + pair.second + u'\n';
    return text;
}

// --- sending and saving ---------------------------------------------------------------------

void ZYL_ReportBugDialog::doSend()
{
    // The button is disabled while a reply is due; this test holds for any other call and keeps it
    // to one post at a time.
    if (m_awaitingResponse)
        return;
    const QByteArray body = NetworkUtilities::encodeFormData(buildForm()).toUtf8();
    // The report holds preferences and document titles: it never travels in clear.
    if (!m_request.post(m_url, body, "application/x-www-form-urlencoded", {}, SendTimeoutMs)) {
        notify(u"Error sending report: reports are sent over https only, not to \"%1\"."_s.arg(
            m_url.toDisplayString()));
        return;
    }
    // Set only after the post was accepted. A refusal returns above with the buttons still
    // enabled, so the report can be saved instead.
    m_awaitingResponse = true;
    updateControls();
}

// Clears the flag before any message, so a failed report can be sent again or saved. Only status
// 200 counts as success and shows the server's own text. Another status, such as 404, shows its
// number, and a request that got no status shows the error text.
void ZYL_ReportBugDialog::replyArrived(const ServiceRequest::Reply &reply)
{
    m_awaitingResponse = false;
    updateControls();
    if (reply.status == 200)
        notify(QString::fromUtf8(reply.body));
    else if (reply.hasStatus())
        notify(u"Error sending report: "_s + QString::number(reply.status));
    else
        notify(u"Error sending report: "_s + reply.errorText);
}

void ZYL_ReportBugDialog::doSave()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = u"Save Report"_s;
    request.actionCaption = u"Save Report"_s;
    request.filter = u"Text File (*.txt)"_s;
    request.suggestedName = m_projectName + u" Report.txt"_s;
    request.parent = this;
    const std::optional<QString> path = m_dialogs.runFileDialog(request);
    // No path means that no file was chosen, so nothing is written or reported.
    if (!path)
        return;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure on the way
    // leaves an existing report of that name as it was.
    QSaveFile file(*path);
    const QByteArray content = savedReport().toUtf8();
    // The steps stop at the first failure. A write error returns -1 and a partial write a smaller
    // count, so comparing with the full size catches both. Without a commit the temporary file is
    // discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.commit()) {
        Logger::error(u"app"_s,
                      u"Saving the report to %1 failed: %2"_s.arg(*path, file.errorString()));
        notify(u"Error saving report."_s);
        return;
    }
    notify(u"Report saved."_s);
}

} // namespace Qix
