/*
 * Runs the web view against real pages in a real browser engine, so almost everything here is
 * asynchronous. A test attaches its signal spies first, then loads a page or posts a message to
 * it, and waits with a time limit for the answer. The pages come from the fixture's HTML folder;
 * bridge.html obeys posted messages such as navigate and hang. To show that something does not
 * happen, a test waits a short fixed time and then counts signals.
 */
#include "controls/gui/customwebview.h"

#include "storage/logcapture.h"
#include "support/printers.h"
#include "webviewtesting.h"

#include <QAction>
#include <QDir>
#include <QJsonDocument>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;
using namespace Qix;
using webviewtesting::compact;
using webviewtesting::LoadTimeoutMs;
using webviewtesting::MessageLog;

namespace {

class CustomWebViewTest : public webviewtesting::WebViewTest
{
protected:
    QFileInfo page(const QString &name) const { return QFileInfo(htmlFolder() + u'/' + name); }

    /// Loads the page and waits for its DocumentComplete.
    void load(CustomWebView &view, const QString &name)
    {
        // The spy is attached before the load starts, so that the signal cannot be missed. It
        // serves this call alone; a test that counts completions keeps a spy of its own.
        QSignalSpy complete(&view, &CustomWebView::DocumentComplete);
        view.LoadPage(page(name));
        ASSERT_TRUE(complete.wait(LoadTimeoutMs)) << name.toStdString();
    }
};

TEST_F(CustomWebViewTest, opens_once_and_refuses_a_missing_file_with_error_404)
{
    CustomWebView view;
    QSignalSpy open(&view, &CustomWebView::Open);
    QSignalSpy error(&view, &CustomWebView::Error);
    QSignalSpy begin(&view, &CustomWebView::DocumentBegin);
    ASSERT_TRUE(open.wait(LoadTimeoutMs));
    // Leaves time for a second Open to arrive before counting.
    QTest::qWait(50);
    EXPECT_EQ(open.count(), 1);

    view.LoadPage(page(u"missing.html"_s));
    // Checked without waiting: the error for a missing file is raised within LoadPage itself,
    // before any navigation begins.
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.at(0).at(0).toInt(), 404);
    EXPECT_EQ(error.at(0).at(1).toString(),
              u"File not found: "_s + QDir::toNativeSeparators(htmlFolder() + u"/missing.html"_s));
    EXPECT_EQ(begin.count(), 0);
}

TEST_F(CustomWebViewTest, navigation_asks_the_owner_first_and_completes_only_when_allowed)
{
    CustomWebView view;
    QStringList asked;
    bool cancel = false;
    // Returning true stops the navigation. The handler reads cancel by reference, so the test can
    // change the answer after the first load.
    view.setCancelLoadHandler([&](const QString &address) {
        asked.append(address);
        return cancel;
    });
    QSignalSpy begin(&view, &CustomWebView::DocumentBegin);
    QSignalSpy complete(&view, &CustomWebView::DocumentComplete);
    QSignalSpy title(&view, &CustomWebView::TitleChanged);
    load(view, u"bridge.html"_s);
    const QString address = QUrl::fromLocalFile(htmlFolder() + u"/bridge.html"_s).toString();
    EXPECT_EQ(asked, QStringList{address});
    ASSERT_EQ(begin.count(), 1);
    EXPECT_EQ(begin.at(0).at(0).toString(), address);
    EXPECT_EQ(complete.at(0).at(0).toString(), address);
    // The title may change more than once and arrive after DocumentComplete, so the test waits
    // until the latest one is right.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !title.isEmpty() && title.last().at(0).toString() == u"Page bridge"_s; },
        LoadTimeoutMs));

    cancel = true;
    // This time the page itself starts the navigation. Being asked about it is the sign that the
    // attempt was made; the pause below then gives unwanted signals time to appear.
    view.PostMessage(QJsonObject{{u"name"_s, u"navigate"_s}, {u"to"_s, u"other.html"_s}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2; }, LoadTimeoutMs));
    QTest::qWait(300);
    EXPECT_EQ(begin.count(), 1) << "a cancelled navigation raised DocumentBegin";
    EXPECT_EQ(complete.count(), 1) << "a cancelled navigation raised DocumentComplete";
    EXPECT_EQ(view.url().toString(), address);
}

TEST_F(CustomWebViewTest, html_text_is_a_document_and_a_failed_navigation_still_completes)
{
    CustomWebView view;
    QSignalSpy complete(&view, &CustomWebView::DocumentComplete);
    view.LoadPage(u"<html><head><title>Inline</title></head><body>x</body></html>"_s);
    ASSERT_TRUE(complete.wait(LoadTimeoutMs));
    // HTML text has no file address; it is reported under a data: address.
    EXPECT_TRUE(complete.at(0).at(0).toString().startsWith(u"data:text/html"_s));
    EXPECT_EQ(compact(view.ExecuteJavaScriptSync(u"({title: document.title})"_s)),
              uR"({"title":"Inline"})"_s);

    // A page file that is missing (a link of a page) ends in DocumentComplete as well.
    load(view, u"bridge.html"_s);
    view.PostMessage(QJsonObject{{u"name"_s, u"navigate"_s}, {u"to"_s, u"gone.html"_s}});
    // The third completion is the missing page: the inline text was the first and bridge.html the
    // second. The view reports it although there was nothing to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() == 3; }, LoadTimeoutMs));
    EXPECT_EQ(complete.at(2).at(0).toString(),
              QUrl::fromLocalFile(htmlFolder() + u"/gone.html"_s).toString());
}

TEST_F(CustomWebViewTest, the_page_gets_one_post_function_and_nothing_else)
{
    CustomWebView view;
    load(view, u"bridge.html"_s);
    // The script first tries to overwrite the post function; that it is still a function
    // afterwards shows that a page cannot replace it. window.open gives null when no window is
    // opened, hence false for opened.
    const QJsonObject seen
        = view.ExecuteJavaScriptSync(u"postTavuMessage = null;"
                                     u"({post: typeof postTavuMessage, channel: typeof QWebChannel,"
                                     u"  opened: window.open('other.html') !== null})"_s);
    // QJsonObject keeps its keys sorted, so channel comes first whatever order the script used.
    EXPECT_EQ(compact(seen), uR"({"channel":"undefined","opened":false,"post":"function"})"_s);
    EXPECT_TRUE(view.engineView()->page()->profile()->isOffTheRecord());
    EXPECT_FALSE(view.enableDevTools());
}

TEST_F(CustomWebViewTest, context_menu_keeps_cut_copy_paste_and_select_all)
{
    CustomWebView view;
    // Builds a new menu at each call, because the entries depend on the developer tools setting at
    // that moment.
    const auto actionsOf = [&] {
        std::unique_ptr<QMenu> menu(view.createContextMenu(nullptr));
        QStringList texts;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                texts.append(action->text());
        return texts;
    };
    QWebEnginePage *page = view.engineView()->page();
    // Taken from the engine's own actions, so the comparison does not depend on the language of
    // the menu texts.
    const QStringList kept{page->action(QWebEnginePage::Cut)->text(),
                           page->action(QWebEnginePage::Copy)->text(),
                           page->action(QWebEnginePage::Paste)->text(),
                           page->action(QWebEnginePage::SelectAll)->text()};
    EXPECT_EQ(actionsOf(), kept);
    view.setEnableDevTools(true);
    EXPECT_EQ(actionsOf(), kept + QStringList{u"Developer Tools"_s});
    view.setEnableDevTools(false);
    EXPECT_EQ(actionsOf(), kept);
}

TEST_F(CustomWebViewTest, a_hung_page_times_out_and_a_closed_view_answers_view_closed)
{
    // Created on the heap because the test deletes it in the middle of a request.
    auto *view = new CustomWebView;
    load(*view, u"bridge.html"_s);
    view->setScriptTimeoutMs(300);
    QElapsedTimer clock;
    clock.start();
    const QJsonObject hung
        = view->PostRequest(QJsonObject{{u"name"_s, u"hang"_s}, {u"ms"_s, 5000}});
    EXPECT_EQ(compact(hung), uR"({"error":"Timeout"})"_s);
    // The page is busy for 5000 ms and the limit is 300 ms, so an answer before 4000 ms must come
    // from the limit.
    EXPECT_LT(clock.elapsed(), 4000) << "the answer waited for the page";
    // The next request waits for the page to be free again, and is answered.
    view->setScriptTimeoutMs(60000);
    EXPECT_EQ(view->PostRequest(QJsonObject{{u"name"_s, u"object"_s}}).value(u"name"_s),
              u"answer"_s);

    QPointer<CustomWebView> alive(view);
    // The timer fires while PostRequest is still waiting, so the view is deleted inside its own
    // call. The call must then return an answer without touching the view again.
    QTimer::singleShot(200, [view] { delete view; });
    const QJsonObject closed
        = view->PostRequest(QJsonObject{{u"name"_s, u"hang"_s}, {u"ms"_s, 10000}});
    EXPECT_EQ(compact(closed), uR"({"error":"View closed"})"_s);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(CustomWebViewTest, a_killed_page_process_is_logged_reported_and_reloaded)
{
    LogCapture log;
    CustomWebView view;
    MessageLog messages(view);
    QSignalSpy error(&view, &CustomWebView::Error);
    QSignalSpy complete(&view, &CustomWebView::DocumentComplete);
    load(view, u"bridge.html"_s);
    ASSERT_TRUE(messages.waitFor(u"loaded"_s));
    const qint64 pid = view.renderProcessPid();
    ASSERT_GT(pid, 0);
    // Forgets the first loaded message, so that the wait below can be met only by the reload.
    messages.clear();

    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(error.wait(LoadTimeoutMs));
    // For a dead page process the code is the engine's termination status, not an HTTP-like number
    // such as 404.
    EXPECT_EQ(error.at(0).at(0).toInt(), int(QWebEnginePage::KilledTerminationStatus));
    EXPECT_EQ(log.countContaining(u"ERROR [webview2] process failed: "_s), 1)
        << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(messages.waitFor(u"loaded"_s)) << "the page was not reloaded";
    // One completion is from the first load, the other from the reload, which runs in a new
    // process.
    EXPECT_EQ(complete.count(), 2);
    EXPECT_NE(view.renderProcessPid(), pid);
}

TEST(WebEngineRuntime, is_available_with_a_version)
{
    EXPECT_TRUE(CustomWebView::isAvailable());
    EXPECT_FALSE(CustomWebView::engineVersion().isEmpty());
}

} // namespace
