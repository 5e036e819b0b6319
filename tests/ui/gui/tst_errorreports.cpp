// The error dialog, the bug-report window, what a report says, and how it is sent and saved.
#include "base/gui/scripteddialogrunner.h"
#include "base/gui/widgetdialogrunner.h"
#include "base/qixexception.h"
#include "base/zyl_debug.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "support/fakesysteminformation.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"
#include "support/testhttpserver.h"
#include "ui/gui/exceptiondialog.h"
#include "ui/gui/zyl_reportbugdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// What the dialog should build from FakeSystemInformation plus the application text set in
// prepared(). The Locale line reads de_DE although settings() passes an English locale, so that
// line comes from the system information and not from the settings. prepared() supplies "###
// Media\n" and the section ends in "### Media\n\n", so the dialog adds one line break after the
// application's text.
const QString kSystemSection = u"## System Information\n\n"
                               u"- QixNoterra 3.0.1.430\n"
                               u"- OS: Debian GNU/Linux 12 (bookworm) / 6.1.0-18-amd64\n"
                               u"- WebView2: 108.0.5359.220\n"
                               u"- Locale: de_DE\n"
                               u"- CPU: Test CPU @ 3.00GHz\n"
                               u"- CPU cores: 8\n"
                               u"- System RAM: 16.0 GB\n"
                               u"- Available RAM: 1.5 KB\n"
                               u"- 1234 objects, using 1024 bytes\n\n"
                               u"## Application Information\n\n"
                               u"### Media\n\n"_s;

// Gives each report test a fixed clock, locale and font, and a scripted runner in place of real
// message and file dialogs. Tests queue answers in the runner before an action and read back
// afterwards what it was asked to show.
class ReportFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process-wide locale and font are pinned so that number formats and widget sizes
        // don't depend on the machine running the tests.
        QLocale::setDefault(QLocale::c());
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
        // The reporter's name and address outlive a dialog, so they are cleared here; otherwise an
        // earlier test in the same process could fill fields that a later one expects to be empty.
        ZYL_ReportBugDialog::forgetLastReporter();
    }
    void TearDown() override
    {
        // Cleared again afterwards, because the remembered reporter would also reach tests that
        // don't use this fixture.
        ZYL_ReportBugDialog::forgetLastReporter();
        QLocale::setDefault(QLocale::system());
    }

    // With loopback true the dialog accepts the plain http address of the local test server; with
    // false that same address is refused.
    BugReportSettings settings(bool loopback = true) const
    {
        BugReportSettings s;
        s.version = u"3.0.1.430"_s;
        s.supportEmail = u"help@example.org"_s;
        // The clock is fixed, so two calls of buildDescription() give the same text and can be
        // compared. In the US English locale below, 09:26:53 on 14 March 2025 becomes "3/14/25
        // 9:26 AM UTC", with the seconds dropped.
        s.now = [] { return QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53), Qt::UTC); };
        s.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        s.loopbackHttpAllowed = loopback;
        return s;
    }

    // Builds a dialog that is ready to send but not shown. The title is left at its default, so
    // tests that depend on the report's label set it themselves.
    std::unique_ptr<ZYL_ReportBugDialog> prepared(bool loopback = true)
    {
        auto dialog = std::make_unique<ZYL_ReportBugDialog>(runner, system, settings(loopback));
        // Only a starting value: the tests that send replace it with an address of the local
        // server or with one that must fail.
        dialog->setURL(QUrl(u"https://example.org/applink/report/"_s));
        dialog->setProject(u"QixNoterra"_s, u"media"_s);
        dialog->setAppSpecificInfo(u"### Media\n"_s);
        return dialog;
    }

    // The start shared by all descriptions, up to the point where the user's text or its
    // placeholder follows. Only the kind in the first line varies.
    QString header(const QString &kind) const
    {
        return u"# "_s + kind + u"\n\nTimestamp: 3/14/25 9:26 AM UTC\n\n## User Description\n\n"_s;
    }

    // Both are handed to the dialogs, which are locals of the test bodies and so are gone before
    // these members are destroyed.
    ScriptedDialogRunner runner;
    FakeSystemInformation system;
};

} // namespace

// --- what a report says ---------------------------------------------------------------------

TEST_F(ReportFixture, a_manual_bug_report_carries_the_system_and_application_information)
{
    auto dialog = prepared();
    dialog->setWindowTitle(u"Submit a Bug Report"_s);
    // An empty description is replaced by a placeholder rather than left out. With the system
    // section included, the text ends in one more line break than the section itself has.
    EXPECT_EQ(dialog->buildDescription(), header(u"Bug Report (manual submission)"_s)
                                              + u"(No description provided.)\n\n"_s + kSystemSection
                                              + u"\n"_s);
    EXPECT_EQ(dialog->sysInfoField()->toPlainText(), kSystemSection)
        << "everything sent shows before it is sent";

    // Unticking the box removes the section from the report only; the field on the second tab
    // keeps its text, as the last check shows.
    dialog->includeSysInfo()->setChecked(false);
    dialog->descriptionField()->setPlainText(u"It *stopped*.\nTwice."_s);
    // The asterisks go through unescaped, and a single line break closes the text when no section
    // follows.
    EXPECT_EQ(dialog->buildDescription(),
              header(u"Bug Report (manual submission)"_s) + u"It *stopped*.\nTwice.\n"_s);
    EXPECT_EQ(dialog->sysInfoField()->toPlainText(), kSystemSection) << "the tab still shows it";
}

TEST_F(ReportFixture, a_report_of_an_error_carries_its_description_and_stack)
{
    auto dialog = prepared();
    dialog->setWindowTitle(u"Suggest a New Feature"_s); // the error decides, not the title
    const std::exception_ptr error = std::make_exception_ptr(QixException(u"No media"_s));
    dialog->setError(error);
    dialog->includeSysInfo()->setChecked(false);
    // The expected stack is taken from the same exception_ptr the dialog was given, so the
    // comparison doesn't depend on what the frames look like on this platform.
    const QString stack = ZYL_Debug::exceptionStack(error).join(u'\n');
    // Without frames the block would be left out of the report, so the comparison below would fail
    // for a reason that has nothing to do with the layout. Stopping here makes the cause plain.
    ASSERT_FALSE(stack.isEmpty());
    EXPECT_EQ(dialog->buildDescription(),
              header(u"Bug Report (with exception)"_s) + u"(No description provided.)\n\n"_s
                  + u"## Stack Trace\n\n```\n"_s + stack + u"\n```\n"_s);
    // Position 7 is the error field, which holds the class name with the message in brackets. The
    // stack goes into the description only.
    EXPECT_EQ(dialog->buildForm().at(7),
              (NetworkUtilities::FormField{u"error"_s, u"QixException (No media)"_s}));

    // An error that is not the program's own has no stack, so no block.
    auto other = prepared();
    // The label still says "with exception", since that depends on an error being set and not on
    // whether it has a stack.
    other->setError(std::make_exception_ptr(std::out_of_range("index 3")));
    other->includeSysInfo()->setChecked(false);
    EXPECT_EQ(other->buildDescription(),
              header(u"Bug Report (with exception)"_s) + u"(No description provided.)\n"_s);
}

TEST_F(ReportFixture, a_suggestion_is_labelled_as_one)
{
    auto dialog = prepared();
    dialog->setWindowTitle(u"Suggest a New Feature"_s);
    dialog->includeSysInfo()->setChecked(false);
    EXPECT_EQ(dialog->buildDescription(),
              header(u"Feature Suggestion"_s) + u"(No description provided.)\n"_s);
    // The label is worked out from the title at the time of the call, so changing the title of an
    // existing dialog changes the kind of report.
    dialog->setWindowTitle(u"Report a Bug"_s);
    EXPECT_EQ(dialog->getReportTypeLabel(), u"Bug Report (manual submission)"_s);
}

TEST_F(ReportFixture, the_form_has_nine_pairs_in_the_services_order)
{
    auto dialog = prepared();
    // The values contain "&", "+" and "=", which have a meaning in an encoded form. buildForm()
    // must return them untouched, because encoding belongs to the sending step.
    dialog->nameField()->setText(u"Ann & Bo"_s);
    dialog->emailField()->setText(u"ann+bo@example.org"_s);
    dialog->summaryField()->setText(u"a=b"_s);
    dialog->includeSysInfo()->setChecked(false);
    QStringList names;
    for (const auto &pair : dialog->buildForm())
        names << pair.first;
    // Compared as an ordered list, so a swapped pair fails as well as a missing one. The checks
    // below rely on these positions.
    EXPECT_EQ(names, (QStringList{u"project"_s, u"code"_s, u"reporter"_s, u"email"_s, u"title"_s,
                                  u"version"_s, u"format"_s, u"error"_s, u"description"_s}));
    const QList<NetworkUtilities::FormField> form = dialog->buildForm();
    EXPECT_EQ(form.at(0).second, u"QixNoterra"_s);
    EXPECT_EQ(form.at(1).second, u"media"_s);
    EXPECT_EQ(form.at(2).second, u"Ann & Bo"_s);
    EXPECT_EQ(form.at(5).second, u"3.0.1.430"_s);
    EXPECT_EQ(form.at(6).second, u"text"_s);
    // No error was set, yet the pair is still present with an empty value, which keeps the count
    // at nine.
    EXPECT_EQ(form.at(7).second, QString());
    EXPECT_EQ(form.at(8).second, dialog->buildDescription());
}

TEST_F(ReportFixture, the_window_names_the_support_address_and_remembers_the_reporter)
{
    {
        // The inner block destroys the first dialog before the second is built, so whatever the
        // second one shows must have been kept outside both objects.
        auto first = prepared();
        EXPECT_EQ(first->windowTitle(), u"Report a Bug"_s);
        EXPECT_EQ(first->submitPrompt()->text(),
                  u"Click \"Send\" to submit your report over the Internet. Click \"Save\" to save "
                  u"this report as a text file, which you can email to <help@example.org>."_s);
        EXPECT_TRUE(first->nameField()->text().isEmpty());
        EXPECT_TRUE(first->includeSysInfo()->isChecked());
        EXPECT_EQ(first->tabPanel()->currentIndex(), 0);
        EXPECT_TRUE(first->sysInfoField()->isReadOnly());
        EXPECT_TRUE(
            first->sysInfoField()->toolTip().contains(u"preferences, shortcuts and snippets"_s));
        first->nameField()->setText(u"Ann"_s);
        first->emailField()->setText(u"ann@example.org"_s);
        first->summaryField()->setText(u"Subject"_s);
    }
    auto second = prepared();
    EXPECT_EQ(second->nameField()->text(), u"Ann"_s) << "kept for the run, never sent or saved";
    EXPECT_EQ(second->emailField()->text(), u"ann@example.org"_s);
    // The subject belongs to a single report, so unlike the name and address it starts empty
    // again.
    EXPECT_TRUE(second->summaryField()->text().isEmpty());
}

// --- saving ---------------------------------------------------------------------------------

TEST_F(ReportFixture, saving_writes_the_support_line_and_one_line_per_pair)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"QixNoterra Report.txt"_s);
    // The answer has to be queued before doSave(), which asks the runner for a file and goes on
    // with whatever it returns.
    runner.addAnswer(ChosenFile{path});
    auto dialog = prepared();
    dialog->includeSysInfo()->setChecked(false);
    dialog->setWindowTitle(u"Submit a Bug Report"_s);
    dialog->nameField()->setText(u"Ann"_s);
    dialog->doSave();

    // An assertion that stops the test, because the next lines read entry 0 and there would be
    // none if no file had been asked for.
    ASSERT_EQ(runner.fileDialogs().size(), 1);
    EXPECT_EQ(runner.fileDialogs().at(0).kind, FileDialogKind::Save);
    EXPECT_EQ(runner.fileDialogs().at(0).title, u"Save Report"_s);
    EXPECT_EQ(runner.fileDialogs().at(0).suggestedName, u"QixNoterra Report.txt"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Values are written as they are, one "name=value" per pair, and empty ones keep their line.
    // The description ends in one line break of its own and saving adds the one that closes each
    // pair, hence the two at the end.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              u"[Please email the contents of this file to <help@example.org>. Thanks!]\n"
              u"project=QixNoterra\ncode=media\nreporter=Ann\nemail=\ntitle=\n"
              u"version=3.0.1.430\nformat=text\nerror=\ndescription="_s
                  + header(u"Bug Report (manual submission)"_s)
                  + u"(No description provided.)\n\n"_s);
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().at(0).message, u"Report saved."_s);
}

TEST_F(ReportFixture, a_cancelled_save_writes_nothing_and_says_nothing)
{
    QTemporaryDir dir;
    // Cancelling must be told apart from a failed write: the user chose it, so no message follows.
    runner.addAnswer(DialogAnswer::Cancel);
    auto dialog = prepared();
    dialog->doSave();
    EXPECT_EQ(runner.fileDialogs().size(), 1);
    EXPECT_TRUE(runner.messages().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ReportFixture, a_file_that_cannot_be_written_is_reported)
{
    QTemporaryDir dir;
    // The parent folders don't exist, so opening the file for writing fails. The last check in
    // this test shows that saving doesn't create them either.
    runner.addAnswer(ChosenFile{dir.filePath(u"missing/folder/report.txt"_s)});
    auto dialog = prepared();
    dialog->doSave();
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().at(0).message, u"Error saving report."_s);
    EXPECT_EQ(runner.messages().at(0).icon, MessageIcon::Note);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// --- sending --------------------------------------------------------------------------------

namespace {

// One reply of the server and the message the user should get for it. The name becomes the end of
// the test's name, so it must be unique and made of letters, digits and underscores.
struct SendCase
{
    const char *name;
    HttpAnswer answer;
    QString shown;
};

// Joins the fixture with a parameter, so the same sending test runs once for each reply listed
// below.
class ReportSending : public ReportFixture, public testing::WithParamInterface<SendCase>
{
};

} // namespace

TEST_P(ReportSending, posts_the_form_and_shows_the_outcome_once_it_arrives)
{
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    HttpAnswer answer = GetParam().answer;
    answer.delayMs = 300; // long enough to look at the buttons while it is on its way
    server.answer("/applink/report/", answer);
    // The target of the redirect case. It answers with success, so a client that followed the
    // redirect would show "followed" and leave a second request behind.
    server.answer("/elsewhere", HttpAnswer{.status = 200, .body = "followed"});
    auto dialog = prepared();
    dialog->setURL(server.url(u"/applink/report/"_s));
    dialog->nameField()->setText(u"Ann & Bo"_s);
    // The plus, equals sign, line break and non-ASCII letter each break in a different way if the
    // form is encoded wrongly.
    dialog->descriptionField()->setPlainText(u"a+b=c\nnext ä"_s);
    // Returns while the request is still under way. The checks that follow must come before the
    // event loop runs again, as the reply's arrival enables the buttons and clears the waiting
    // text.
    dialog->doSend();

    EXPECT_TRUE(dialog->isAwaitingResponse());
    EXPECT_FALSE(dialog->sendButton()->isEnabled());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_EQ(dialog->pleaseWait()->text(), u"Sending report, please wait..."_s);
    // Keeps the event loop running until the outcome is shown, which is what lets both the server
    // and the reply make progress in this one test.
    QTRY_VERIFY_WITH_TIMEOUT(runner.messages().size() == 1, 30000);
    EXPECT_EQ(runner.messages().at(0).message, GetParam().shown);
    EXPECT_TRUE(dialog->sendButton()->isEnabled());
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    EXPECT_TRUE(dialog->pleaseWait()->text().isEmpty());

    // Counted after the outcome has arrived, so a followed redirect or a second attempt made
    // before the message would show up here.
    ASSERT_EQ(server.requests().size(), 1) << "no redirect followed, nothing retried";
    const HttpRequest &request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
    // The body is parsed as a query string. QUrlQuery leaves a plus sign as it is and doesn't read
    // it as a space, so the values below only match if spaces were sent percent-encoded.
    const QUrlQuery form(QString::fromUtf8(request.body));
    QStringList names;
    for (const auto &item : form.queryItems())
        names << item.first;
    EXPECT_EQ(names, (QStringList{u"project"_s, u"code"_s, u"reporter"_s, u"email"_s, u"title"_s,
                                  u"version"_s, u"format"_s, u"error"_s, u"description"_s}));
    EXPECT_EQ(form.queryItemValue(u"reporter"_s, QUrl::FullyDecoded), u"Ann & Bo"_s);
    // Building the description again gives exactly what was sent, because the clock is fixed and
    // no field has changed since.
    EXPECT_EQ(form.queryItemValue(u"description"_s, QUrl::FullyDecoded),
              dialog->buildDescription());
    EXPECT_TRUE(dialog->buildDescription().contains(u"a+b=c\nnext ä"_s));
}

// Only a 200 shows the body, even an empty one, which still produces a message. For 500 and 302
// the status number is shown and the body is dropped.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReportSending,
    testing::Values(
        // The service's text is shown as it came, never as markup.
        SendCase{"thanks", HttpAnswer{.status = 200, .body = "<b>Thanks</b>"}, u"<b>Thanks</b>"_s},
        SendCase{"empty_thanks", HttpAnswer{.status = 200, .body = ""}, QString()},
        SendCase{"server_error", HttpAnswer{.status = 500, .body = "<h1>Oops</h1>"},
                 u"Error sending report: 500"_s},
        SendCase{"redirect",
                 HttpAnswer{.status = 302, .body = "", .headers = "Location: /elsewhere\r\n"},
                 u"Error sending report: 302"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReportFixture, the_services_reply_is_shown_as_plain_text)
{
    MessageRequest request;
    request.message = u"<b>Thanks</b>"_s;
    // The scripted runner records requests without drawing them, so the real message box is built
    // here to check that tags in a reply would appear as typed characters.
    EXPECT_EQ(WidgetDialogRunner::buildMessageBox(request)->textFormat(), Qt::PlainText);
}

TEST_F(ReportFixture, a_refused_connection_is_reported_with_its_reason)
{
    auto dialog = prepared();
    // Nothing listens at this address, so there is no status number to show and the message has to
    // carry the network error's own text.
    dialog->setURL(TestHttpServer::refusedUrl(u"/applink/report/"_s));
    dialog->doSend();
    QTRY_VERIFY_WITH_TIMEOUT(runner.messages().size() == 1, 30000);
    EXPECT_TRUE(runner.messages().at(0).message.startsWith(u"Error sending report: "_s));
    // "Error sending report: " is 22 characters long, so a greater length means that something
    // follows the colon and space.
    EXPECT_GT(runner.messages().at(0).message.size(), 22) << "names the reason";
    EXPECT_TRUE(dialog->sendButton()->isEnabled());
}

TEST_F(ReportFixture, a_report_never_travels_in_clear)
{
    TestHttpServer server;
    server.answer("/applink/report/", HttpAnswer{.status = 200, .body = "Thanks"});
    // Turns off the loopback exception that the other sending tests rely on, so the server's http
    // address falls under the https rule too.
    auto dialog = prepared(false);
    // A reachable http address, a different scheme and an empty address. The first would succeed
    // if it were let through, which gives the check for no requests its meaning.
    for (const QUrl &address :
         {server.url(u"/applink/report/"_s), QUrl(u"ftp://example.org/report/"_s), QUrl()}) {
        dialog->setURL(address);
        dialog->doSend();
        EXPECT_FALSE(dialog->isAwaitingResponse());
    }
    // No waiting is needed: each refusal is reported inside doSend() itself, so there is one
    // message per address by now.
    ASSERT_EQ(runner.messages().size(), 3);
    EXPECT_TRUE(runner.messages().at(0).message.startsWith(
        u"Error sending report: reports are sent over https only"_s));
    EXPECT_TRUE(server.requests().isEmpty()) << "refused before anything was sent";
}

// --- the exception dialog -------------------------------------------------------------------

namespace {

// Stands in for the bug-report window and writes down the calls that matter here, so a test can
// check their order.
class FakeReport : public BugReportDialog
{
public:
    // Keeps a reference to the fixture's log and not a list of its own, so the entries remain
    // after the exception dialog has let go of this object.
    explicit FakeReport(QStringList &log)
        : m_log(log)
    {}
    void setURL(const QUrl &) override {}
    void setProject(const QString &, const QString &) override {}
    void setAppSpecificInfo(const QString &) override {}
    void setError(std::exception_ptr error) override
    {
        m_log << u"setError "_s + ZYL_Debug::describeException(error);
    }
    // Returns at once, so control goes straight back to the exception dialog and a test never has
    // to close a second window.
    void reportBug() override { m_log << u"reportBug"_s; }
    void suggestFeature() override { m_log << u"suggestFeature"_s; }

private:
    QStringList &m_log;
};

// Runs the real exception dialog with a fake report window. Reports, the quit callback and each
// appearance of the dialog go into one log, so their relative order can be compared.
struct ExceptionFixture : testing::Test
{
    ExceptionFixture() { QApplication::setFont(QFont(u"DejaVu Sans"_s, 9)); }

    // The factory runs when a report is asked for, not here, and it reads reporterWorks at that
    // moment. The quit callback looks at the dialog's visibility to tell whether it was called
    // before or after hiding.
    std::unique_ptr<ExceptionDialog> make()
    {
        auto dialog = std::make_unique<ExceptionDialog>(
            [this]() -> Result<std::unique_ptr<BugReportDialog>> {
                if (!reporterWorks)
                    return makeError(ErrorCode::AccessDenied, u"Not over https."_s);
                return std::unique_ptr<BugReportDialog>(std::make_unique<FakeReport>(log));
            },
            [this] { log << (dialogVisible() ? u"quit while shown"_s : u"quit"_s); }, runner);
        // A plain pointer for the quit callback's use; the returned unique_ptr remains the owner.
        current = dialog.get();
        return dialog;
    }
    bool dialogVisible() const { return current && current->isVisible(); }

    // Clicks the button once the dialog is up, and records that it was shown.
    void clickWhenShown(KV_PushButton *(ExceptionDialog::*which)() const)
    {
        // This has to be set up before runModal(), which doesn't return until a button has ended
        // the dialog.
        whenShownWithin<ExceptionDialog>(20000, [this, which](ExceptionDialog *dialog) {
            // Logged before the click, since the click may itself lead to further entries and this
            // one must come first.
            log << u"shown "_s + dialog->description()->text();
            QTest::mouseClick((dialog->*which)(), Qt::LeftButton);
        });
    }

    // The same, for a dialog that is shown again after the first button: then the second.
    void clickWhenShownAfter(KV_PushButton *(ExceptionDialog::*first)() const,
                             KV_PushButton *(ExceptionDialog::*then)() const)
    {
        whenShownWithin<ExceptionDialog>(20000, [this, first, then](ExceptionDialog *dialog) {
            log << u"shown "_s + dialog->description()->text();
            // The second watch is set before the first click, because that click starts the chain
            // of hiding, reporting and showing again.
            clickWhenShown(then);
            QTest::mouseClick((dialog->*first)(), Qt::LeftButton);
        });
    }

    QStringList log;
    ScriptedDialogRunner runner;
    bool reporterWorks = true;
    ExceptionDialog *current = nullptr;
};

} // namespace

TEST_F(ExceptionFixture, names_the_error_and_only_its_buttons_end_it)
{
    auto dialog = make();
    dialog->setException(std::make_exception_ptr(QixException(u"Cannot <seek>"_s)));
    EXPECT_EQ(dialog->windowTitle(), u"Oops, an Error"_s);
    EXPECT_EQ(dialog->description()->text(), u"QixException (Cannot <seek>)"_s);
    // Plain text keeps "<seek>" visible; read as rich text it would be taken for a tag and
    // disappear.
    EXPECT_EQ(dialog->description()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dialog->description()->font().bold());
    EXPECT_EQ(dialog->size(), QSize(480, 240));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // Runs inside runModal(). It tries Escape, Return, Enter and close() in turn, then records
    // whether the dialog survived, and only then ends it with a real button.
    whenShownWithin<ExceptionDialog>(20000, [this](ExceptionDialog *shown) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(shown, key);
        shown->close();
        log << (shown->isVisible() ? u"still up"_s : u"gone"_s);
        EXPECT_EQ(shown->reportButton()->height(), 23);
        // A Qt rectangle's bottom is its top plus its height minus 1, so a height of 23 with a
        // bottom of 219 puts the top edge at 197.
        EXPECT_EQ(shown->reportButton()->geometry().bottom(), 219) << "the bottom edge stays";
        QTest::mouseClick(shown->continueButton(), Qt::LeftButton);
    });
    dialog->runModal();
    EXPECT_EQ(log, QStringList{u"still up"_s});
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ExceptionFixture, an_error_without_a_message_is_named_by_its_class)
{
    auto dialog = make();
    dialog->setException(std::make_exception_ptr(std::out_of_range("")));
    // With an empty message the brackets are left out too, so there is no "std::out_of_range ()".
    EXPECT_EQ(dialog->description()->text(), u"std::out_of_range"_s);
}

TEST_F(ExceptionFixture, submit_reports_with_the_error_attached_and_comes_back_each_time)
{
    auto dialog = make();
    dialog->setException(std::make_exception_ptr(std::runtime_error("broken")));
    // Each click hides the dialog; the next look finds it shown again.
    whenShownWithin<ExceptionDialog>(20000, [this](ExceptionDialog *shown) {
        log << u"shown "_s + shown->description()->text();
        clickWhenShownAfter(&ExceptionDialog::reportButton, &ExceptionDialog::quitButton);
        QTest::mouseClick(shown->reportButton(), Qt::LeftButton);
    });
    dialog->runModal();
    // In each round setError comes before reportBug, so the report has its error by the time it is
    // opened. A plain "quit", not "quit while shown", proves the dialog was already hidden.
    EXPECT_EQ(log, (QStringList{u"shown std::runtime_error (broken)"_s,
                                u"setError std::runtime_error (broken)"_s, u"reportBug"_s,
                                u"shown std::runtime_error (broken)"_s,
                                u"setError std::runtime_error (broken)"_s, u"reportBug"_s,
                                u"shown std::runtime_error (broken)"_s, u"quit"_s}))
        << "quit runs once the dialog is hidden";
}

TEST_F(ExceptionFixture, a_report_window_that_cannot_be_made_is_explained_and_the_dialog_returns)
{
    reporterWorks = false;
    auto dialog = make();
    dialog->setException(std::make_exception_ptr(std::runtime_error("broken")));
    whenShownWithin<ExceptionDialog>(20000, [this](ExceptionDialog *shown) {
        log << u"shown"_s;
        clickWhenShown(&ExceptionDialog::continueButton);
        QTest::mouseClick(shown->reportButton(), Qt::LeftButton);
    });
    dialog->runModal();
    // Nothing from the fake report appears between the two entries, so the failed factory led
    // straight back to the dialog. The first entry is shorter only because this test's own watch
    // logs it.
    EXPECT_EQ(log, (QStringList{u"shown"_s, u"shown std::runtime_error (broken)"_s}));
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().at(0).message, u"The report dialog could not be opened."_s);
    // The factory's error text is passed on as the explanation, beside a fixed message.
    EXPECT_EQ(runner.messages().at(0).explanation, u"Not over https."_s);
}

// --- pictures -------------------------------------------------------------------------------

// Renders the windows as the user sees them; with QIX_SHOT_DIR set the pictures are kept there.
TEST_F(ReportFixture, pictures_of_the_error_dialog_and_both_report_tabs)
{
    // The factory and the empty quit callback are never used, as no button is clicked here.
    ExceptionDialog error([]() -> Result<std::unique_ptr<BugReportDialog>> { return Error{}; }, {},
                          runner);
    error.setException(std::make_exception_ptr(QixException(u"The media pane has no provider"_s)));
    // show() is used and not runModal(), which would block before a picture could be taken.
    error.show();
    QTRY_VERIFY_WITH_TIMEOUT(error.isVisible(), 10000);
    const QImage errorShot = error.grab().toImage();
    error.hide();

    auto report = prepared();
    report->setWindowTitle(u"Submit a Bug Report"_s);
    report->nameField()->setText(u"Ann Example"_s);
    report->emailField()->setText(u"ann@example.org"_s);
    report->summaryField()->setText(u"Playback stops after a seek"_s);
    report->descriptionField()->setPlainText(u"I pressed F8 twice and the time bar froze."_s);
    report->show();
    QTRY_VERIFY_WITH_TIMEOUT(report->isVisible(), 10000);
    const QImage descriptionShot = report->grab().toImage();
    // The second tab holds the system information. The two pictures are later compared to make
    // sure the switch really changed what is drawn.
    report->tabPanel()->setCurrentIndex(1);
    const QImage systemShot = report->grab().toImage();
    report->hide();

    // A grabbed image is measured in device pixels, so at a ratio of 2 the 480 by 240 dialog gives
    // 960 by 480.
    EXPECT_EQ(errorShot.size(), QSize(480, 240) * errorShot.devicePixelRatio());
    EXPECT_GE(descriptionShot.width(), 820);
    EXPECT_NE(descriptionShot, systemShot);
    keepShot(errorShot, u"exceptiondialog.png"_s);
    keepShot(descriptionShot, u"reportbug-description.png"_s);
    keepShot(systemShot, u"reportbug-system.png"_s);
}
