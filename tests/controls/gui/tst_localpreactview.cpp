/*
 * Drives a real LocalPreactView through page files and checks its signals, posted messages, log
 * lines, dialogs and address. A test opens a page with the fixture's open(), which returns once
 * pageReady has come, then steers that page from C++ by posting named messages such as navigate or
 * echo. Spies and message logs are attached before the action they watch, because a signal sent
 * earlier would be missed. Where nothing should happen, a test lets a few hundred milliseconds
 * pass and then counts.
 */
#include "controls/gui/localpreactview.h"

#include "base/gui/scripteddialogrunner.h"
#include "storage/logcapture.h"
#include "support/printers.h"
#include "webviewtesting.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebEnginePage>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace Qix;
using webviewtesting::compact;
using webviewtesting::LoadTimeoutMs;
using webviewtesting::MessageLog;

namespace {

// The name is inserted last, so it replaces a member that is itself called name.
QJsonObject message(const QString &name, const QJsonObject &members = {})
{
    QJsonObject out = members;
    out.insert(u"name"_s, name);
    return out;
}

class LocalPreactViewTest : public webviewtesting::WebViewTest
{
protected:
    /// Opens the page and waits for its pageReady.
    void open(LocalPreactView &view, const QString &name)
    {
        QSignalSpy ready(&view, &LocalPreactView::pageReady);
        view.openPage(LocalPreactView::pageFile(name));
        // A fatal assertion leaves just this helper: after a timeout the failure is recorded, but
        // the calling test runs on.
        ASSERT_TRUE(ready.wait(LoadTimeoutMs)) << name.toStdString();
    }
    // The name is joined to the folder without a check, so a test can also pass ../outside.html to
    // build an address that leads out of it.
    QString pageAddress(const QString &name) const
    {
        return QUrl::fromLocalFile(htmlFolder() + u'/' + name).toString();
    }

    // Lives in the fixture and so outlives the views, which are locals of the test bodies and take
    // it in their constructor.
    ScriptedDialogRunner dialogs;
};

TEST_F(LocalPreactViewTest, loads_from_the_pages_folder_with_one_page_ready_per_navigation)
{
    LocalPreactView view(dialogs);
    EXPECT_EQ(view.status(), LocalPreactView::PageStatus::Loading);
    EXPECT_EQ(LocalPreactView::pagesFolder(), resourcesFolder() + u"/html"_s);
    QSignalSpy ready(&view, &LocalPreactView::pageReady);
    QSignalSpy begin(&view, &CustomWebView::DocumentBegin);
    QSignalSpy complete(&view, &CustomWebView::DocumentComplete);

    view.openPage(LocalPreactView::pageFile(u"bridge.html"_s));
    EXPECT_EQ(view.status(), LocalPreactView::PageStatus::Loading);
    ASSERT_TRUE(ready.wait(LoadTimeoutMs));
    EXPECT_EQ(view.status(), LocalPreactView::PageStatus::Ready);

    // The page itself starts this second navigation; the relative name resolves against the
    // address of bridge.html.
    view.PostMessage(message(u"navigate"_s, {{u"to"_s, u"other.html"_s}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 2; }, LoadTimeoutMs));
    // The wait above ends as soon as two signals are in. This pause gives a surplus pageReady time
    // to arrive, so that the next check means exactly two and not at least two.
    QTest::qWait(200);
    EXPECT_EQ(ready.count(), 2);
    EXPECT_EQ(begin.count(), 2);
    EXPECT_EQ(view.url().toString(), pageAddress(u"other.html"_s));
    EXPECT_EQ(complete.count(), 0) << "the view handles its DocumentComplete itself";
    EXPECT_EQ(dialogs.messages().size(), 0);
}

TEST_F(LocalPreactViewTest, messages_pass_both_ways_and_bad_json_is_dropped)
{
    LogCapture log;
    LocalPreactView view(dialogs);
    MessageLog heard(view);
    open(view, u"bridge.html"_s);
    ASSERT_TRUE(heard.waitFor(u"loaded"_s));
    EXPECT_EQ(heard.texts(), QStringList{uR"({"name":"loaded","title":"Page bridge"})"_s});

    // loaded has arrived by now, so clearing here leaves just the replies to the posts below for
    // the final comparison.
    heard.clear();
    view.PostMessage(message(u"echo"_s, {{u"data"_s, QJsonArray{1, u"<b>two</b>"_s}}}));
    ASSERT_TRUE(heard.waitFor(u"echoed"_s));
    // These posts are not awaited one by one. The good message comes from the last of them, so
    // once it is heard the earlier replies are in as well, and the comparison can also check their
    // order.
    view.PostMessage(message(u"sendArray"_s));
    view.PostMessage(message(u"sendBlank"_s));
    view.PostMessage(message(u"sendBadThenGood"_s));
    ASSERT_TRUE(heard.waitFor(u"good"_s));
    // Four posts give four entries: the array is passed on as an array, the blank one arrives as
    // an empty object, and the last post adds just its good half. QJsonObject keeps its keys
    // sorted, so data stands before name.
    EXPECT_EQ(heard.texts(),
              (QStringList{uR"({"data":[1,"<b>two</b>"],"name":"echoed"})"_s,
                           uR"([1,"two",{"three":3}])"_s, u"{}"_s, uR"({"name":"good"})"_s}));
    EXPECT_EQ(log.lines().filter(u"webview2"_s), QStringList()) << "bad JSON left a log line";
}

TEST_F(LocalPreactViewTest, requests_return_the_page_answer_or_a_failure_answer)
{
    LocalPreactView view(dialogs);
    open(view, u"bridge.html"_s);
    // An object is the one kind of answer handed through. An array parses but is refused for its
    // type, a scalar is reported like broken JSON, and a blank answer becomes an empty object
    // without an error. The cases share one open page, so a failed answer must not spoil the
    // request after it.
    const struct
    {
        const char *request;
        QString answer;
    } cases[] = {
        {"object", uR"({"echo":"x","name":"answer"})"_s},
        {"array", uR"({"error":"Non-object response"})"_s},
        {"invalid", uR"({"error":"Invalid JSON response"})"_s},
        {"blank", u"{}"_s},
        {"scalar", uR"({"error":"Invalid JSON response"})"_s},
        {"unknown", uR"({"error":"Unknown request"})"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        const QJsonObject answer
            = view.PostRequest(message(QString::fromLatin1(c.request), {{u"data"_s, u"x"_s}}));
        EXPECT_EQ(compact(answer), c.answer);
    }
}

TEST_F(LocalPreactViewTest, navigation_outside_the_pages_folder_is_refused_whatever_the_owner_says)
{
    LogCapture log;
    QFile::copy(htmlFolder() + u"/other.html"_s, resourcesFolder() + u"/outside.html"_s);
    // The link sits inside the pages folder while its target lies outside. Comparing the link's
    // own path with the folder would let it through, so the refusal depends on following the link.
    ASSERT_TRUE(
        QFile::link(resourcesFolder() + u"/outside.html"_s, htmlFolder() + u"/link.html"_s));
    LocalPreactView view(dialogs);
    QStringList owner;
    // Returning false lets a load go on. This owner permits whatever it is asked about, so the
    // refusals below are the view's own decision.
    view.setCancelLoadHandler([&](const QString &address) {
        owner.append(address);
        return false;
    });
    open(view, u"bridge.html"_s);
    // Attached after open(), so the signals of bridge.html are not counted and both spies must
    // stay at zero.
    QSignalSpy begin(&view, &CustomWebView::DocumentBegin);
    QSignalSpy ready(&view, &LocalPreactView::pageReady);

    const QStringList refused{
        u"https://example.com/"_s,
        u"file:///etc/passwd"_s,
        QUrl::fromLocalFile(resourcesFolder() + u"/outside.html"_s).toString(),
        pageAddress(u"../outside.html"_s),
        pageAddress(u"link.html"_s),
    };
    // A refused navigation leaves bridge.html in place, which is why the same page can receive the
    // next address.
    for (const QString &to : refused)
        view.PostMessage(message(u"navigate"_s, {{u"to"_s, to}}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return log.countContaining(u"navigation refused"_s) == refused.size(); },
        LoadTimeoutMs))
        << log.lines().join(u'\n').toStdString();
    QTest::qWait(300);
    EXPECT_EQ(begin.count(), 0);
    EXPECT_EQ(ready.count(), 0);
    // The single entry is bridge.html itself, since the handler was installed before open().
    EXPECT_EQ(owner.size(), 1) << "the owner was asked about refused addresses";
    EXPECT_EQ(view.url().toString(), pageAddress(u"bridge.html"_s));
}

TEST_F(LocalPreactViewTest, an_owner_cancelling_a_load_gets_no_document_begin)
{
    LocalPreactView view(dialogs);
    open(view, u"bridge.html"_s);
    QStringList asked;
    // Installed after open(), unlike in the test above: the first page loads unhindered and the
    // list holds just the address of the cancelled load.
    view.setCancelLoadHandler([&](const QString &address) {
        asked.append(address);
        return true;
    });
    QSignalSpy begin(&view, &CustomWebView::DocumentBegin);
    QSignalSpy ready(&view, &LocalPreactView::pageReady);
    view.PostMessage(message(u"navigate"_s, {{u"to"_s, u"other.html"_s}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, LoadTimeoutMs));
    QTest::qWait(300);
    EXPECT_EQ(asked, QStringList{pageAddress(u"other.html"_s)});
    EXPECT_EQ(begin.count(), 0);
    EXPECT_EQ(ready.count(), 0);
    // The cancelled load does not put the status back to Loading, because the earlier page is
    // still the one shown.
    EXPECT_EQ(view.status(), LocalPreactView::PageStatus::Ready);
}

TEST_F(LocalPreactViewTest, a_missing_page_shows_its_name_as_text_with_one_error_line)
{
    LogCapture log;
    LocalPreactView view(dialogs);
    MessageLog heard(view);
    // The name contains markup on purpose. Inserted unescaped, its <b> would turn into an element,
    // vanish from the text and raise the bold count read below.
    open(view, u"a<b>&c.html"_s);
    // The error page ends in pageReady and Ready like an ordinary page; the failure shows in the
    // log and in the text.
    EXPECT_EQ(view.status(), LocalPreactView::PageStatus::Ready);
    EXPECT_EQ(log.lines().filter(u"ERROR"_s),
              QStringList{u"ERROR [preact] Could not open a<b>&c.html"_s});
    const QJsonObject shown = view.ExecuteJavaScriptSync(
        u"({title: document.title, text: document.querySelector('p').textContent,"
        u"  bold: document.querySelectorAll('b').length})"_s);
    EXPECT_EQ(compact(shown),
              uR"({"bold":0,"text":"Could not open a<b>&c.html","title":"Error"})"_s);

    // The error page lies outside the pages folder: what it posts is not handled.
    view.ExecuteJavaScript(u"postTavuMessage({name: 'fromErrorPage'})"_s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return log.countContaining(u"DEBUG [webview2] message ignored from data:"_s) == 1; },
        LoadTimeoutMs));
    EXPECT_FALSE(heard.has(u"fromErrorPage"_s));

    QSignalSpy ready(&view, &LocalPreactView::pageReady);
    // An empty QFileInfo has no name to show, so the message falls back to a general wording.
    view.openPage(QFileInfo());
    ASSERT_TRUE(ready.wait(LoadTimeoutMs));
    EXPECT_EQ(log.countContaining(u"ERROR [preact] Could not open page."_s), 1);
    EXPECT_EQ(
        compact(view.ExecuteJavaScriptSync(u"({text: document.querySelector('p').textContent})"_s)),
        uR"({"text":"Could not open page."})"_s);
    EXPECT_EQ(dialogs.messages().size(), 0);
}

TEST_F(LocalPreactViewTest, a_killed_page_process_reloads_once_then_shows_the_error_page)
{
    LogCapture log;
    LocalPreactView view(dialogs);
    MessageLog heard(view);
    open(view, u"bridge.html"_s);
    ASSERT_TRUE(heard.waitFor(u"loaded"_s));
    heard.clear();
    // Created after the first load, so the reload is count 1 and the error page count 2.
    QSignalSpy ready(&view, &LocalPreactView::pageReady);

    const qint64 first = view.renderProcessPid();
    ASSERT_GT(first, 0);
    ASSERT_EQ(::kill(pid_t(first), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.countContaining(u"process failed: "_s) == 1; },
                                LoadTimeoutMs));
    // Failure is a passing state: it is read between the log line and the pageReady of the reload,
    // which sets Ready again.
    EXPECT_EQ(view.status(), LocalPreactView::PageStatus::Failure);
    ASSERT_TRUE(ready.wait(LoadTimeoutMs)) << "the page was not reloaded";
    EXPECT_EQ(view.status(), LocalPreactView::PageStatus::Ready);
    // Hearing loaded again after the clear shows that the page's script ran afresh.
    EXPECT_TRUE(heard.waitFor(u"loaded"_s));
    EXPECT_EQ(log.lines().filter(u"ERROR"_s), QStringList{u"ERROR [webview2] process failed: 3"_s});
    ASSERT_EQ(dialogs.messages().size(), 1);
    // SIGKILL is signal 9, which is where the exit code in the text comes from.
    EXPECT_EQ(dialogs.messages().at(0).message,
              u"Error 3: The page's process was killed (exit code 9)."_s);

    // A second failure within a minute: the error page instead of another reload.
    const qint64 second = view.renderProcessPid();
    // The pid has to be read again, because the first process is dead and the reloaded page runs
    // in another one.
    ASSERT_GT(second, 0);
    ASSERT_EQ(::kill(pid_t(second), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 2; }, LoadTimeoutMs));
    EXPECT_EQ(log.countContaining(u"process failed: "_s), 2);
    EXPECT_EQ(log.countContaining(u"ERROR [preact] Could not show bridge.html"_s), 1);
    EXPECT_TRUE(view.url().toString().startsWith(u"data:text/html"_s));
    // The second failure raises its own dialog, although it leads to the error page and not to a
    // reload.
    EXPECT_EQ(dialogs.messages().size(), 2);
}

} // namespace
