/*
 * Wraps a web engine view and page in a plain widget and turns the engine's callbacks into the
 * widget's own signals. Navigations pass through navigationRequested before they start and
 * loadEnded when they finish. Scripts go to the page through runJavaScript, and the page answers
 * either as a script result or by posting JSON through a web channel object. All views share one
 * profile, while each has its own page, channel and bridge. A failed render process is reported
 * and reloaded once, unless failures follow each other closely.
 */
#include "controls/gui/customwebview.h"

#include "base/logger.h"
#include "controls/gui/pagebridge.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_category = u"webview2"_s;
// Two failures of the page's process less than this far apart count as repeated: 40 s apart they
// do, 90 s apart they do not.
static constexpr qint64 RepeatedFailureMs = 60 * 1000;

// One profile for every view of the run: off the record (nothing is written to disk) and
// refusing every download.
static QWebEngineProfile *programProfile()
{
    // The application owns the profile, so the pointer turns null when the application goes, and a
    // later call under a new application makes a fresh profile instead of using a dead one.
    static QPointer<QWebEngineProfile> s_profile;
    if (!s_profile) {
        s_profile = new QWebEngineProfile(QCoreApplication::instance());
        s_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        s_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        s_profile->setSpellCheckEnabled(false);
        QObject::connect(s_profile, &QWebEngineProfile::downloadRequested, s_profile,
                         [](QWebEngineDownloadRequest *download) {
                             Logger::debug(s_category,
                                           u"download refused: "_s + download->url().toString());
                             download->cancel();
                         });
    }
    return s_profile;
}

// Built on first use and kept for the run. If the resource cannot be opened, the empty result is
// kept too, so the error is logged once and views still load pages, without the post function.
static const QString &webChannelScript()
{
    static const QString s_script = [] {
        QFile file(u":/qtwebchannel/qwebchannel.js"_s);
        if (!file.open(QIODevice::ReadOnly)) {
            Logger::error(s_category, u"qwebchannel.js is missing: pages cannot post messages"_s);
            return QString();
        }
        return PageBridge::pageScript(QString::fromUtf8(file.readAll()));
    }();
    return s_script;
}

/// The object the page's post function reaches through the web channel.
class PageBridgeObject : public QObject
{
    Q_OBJECT
public:
    explicit PageBridgeObject(CustomWebView *owner)
        : QObject(owner)
        , m_owner(owner)
    {}

public slots:
    void post(const QString &jsonText) { m_owner->messagePosted(jsonText); }

protected:
    // The channel also offers QObject's deleteLater to the page: a page must not be able to
    // end its own bridge.
    bool event(QEvent *event) override
    {
        // Swallowing the event leaves deleteLater without effect. The owner's destructor still
        // removes the bridge, because a parent deletes its children directly and not through this
        // event.
        if (event->type() == QEvent::DeferredDelete)
            return true;
        return QObject::event(event);
    }

private:
    CustomWebView *m_owner;
};

/// The engine's page: navigations go to the container, new windows are refused.
class WebPage : public QWebEnginePage
{
public:
    WebPage(QWebEngineProfile *profile, CustomWebView *owner)
        : QWebEnginePage(profile, owner)
        , m_owner(owner)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // The engine waits for this answer before it navigates; false drops the request.
        return m_owner->navigationRequested(url, isMainFrame);
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    CustomWebView *m_owner;
};

/// The engine's view with the container's reduced context menu.
class EngineView : public QWebEngineView
{
public:
    explicit EngineView(CustomWebView *owner)
        : QWebEngineView(owner)
        , m_owner(owner)
    {}

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // The base class is not called, so the engine's standard menu never appears. popup returns
        // at once, which is why the menu has to delete itself on closing.
        QMenu *menu = m_owner->createContextMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    CustomWebView *m_owner;
};

CustomWebView::CustomWebView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(400, 400);

    // The page is set up completely, with settings, channel and bridge script, before anything can
    // be loaded, because a script inserted later would miss a document that already exists.
    m_view = new EngineView(this);
    m_page = new WebPage(programProfile(), this);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_view->setPage(m_page);
    // The container takes no focus of its own; setFocus on it goes to the engine's view, where the
    // keys are needed.
    setFocusProxy(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_bridge = new PageBridgeObject(this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QString::fromLatin1(PageBridge::BridgeObjectName), m_bridge);
    // The channel and the script below must live in the same world, or the script would not find
    // the channel's transport. It is the main world, so that the page's own code can see the post
    // function.
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    QWebEngineScript bridgeScript;
    bridgeScript.setName(u"qix-page-bridge"_s);
    // Runs before the page's own scripts, so they can post from their first line. Frames inside
    // the page do not get the script.
    bridgeScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridgeScript.setWorldId(QWebEngineScript::MainWorld);
    bridgeScript.setRunsOnSubFrames(false);
    bridgeScript.setSourceCode(webChannelScript());
    m_page->scripts().insert(bridgeScript);

    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                // A stopped load is one that was refused or replaced by another: it completes
                // nothing.
                if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
                    || info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                    loadEnded(m_page->url().toString());
            });
    connect(m_page, &QWebEnginePage::titleChanged, this, &CustomWebView::TitleChanged);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                processTerminated(int(status), exitCode);
            });
    connect(m_page, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                Logger::debug(s_category, u"permission refused: "_s + origin.toString());
                m_page->setFeaturePermission(origin, feature,
                                             QWebEnginePage::PermissionDeniedByUser);
            });
    connect(m_page, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(m_page, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(m_page, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });

    // Deferred to the event loop, so the code that creates the view can connect to Open first.
    // With this as context, the call is dropped if the view is deleted before then.
    QTimer::singleShot(0, this, [this] { emit Open(); });
}

CustomWebView::~CustomWebView()
{
    // The page goes before the view that shows it, and the developer tools before both.
    delete m_devToolsView;
    delete m_page;
    m_page = nullptr;
}

void CustomWebView::LoadPage(const QFileInfo &file)
{
    // A missing file, or a folder, is reported without starting a navigation, so the current page
    // stays and neither DocumentBegin nor DocumentComplete follows.
    if (!file.isFile()) {
        Event_Error(404, u"File not found: "_s + QDir::toNativeSeparators(file.absoluteFilePath()));
        return;
    }
    m_page->load(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void CustomWebView::LoadPage(const QString &html)
{
    m_page->load(htmlDocumentUrl(html));
}

// Encodes the UTF-8 bytes that the charset in the address announces; "<p>" gives
// "data:text/html;charset=UTF-8;base64,PHA+". Equal text gives an equal address, so a caller can
// recompute it to compare.
QUrl CustomWebView::htmlDocumentUrl(const QString &html)
{
    // An address of our own making (not setHtml), so that exactly this document can be told
    // apart from any other data: address a page might try.
    return QUrl(u"data:text/html;charset=UTF-8;base64,"_s
                + QString::fromLatin1(html.toUtf8().toBase64()));
}

void CustomWebView::ExecuteJavaScript(const QString &script)
{
    m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

// Waits in a nested event loop until the script's result arrives, the time runs out or the view is
// destroyed. Other events still run meanwhile, so callers must expect state to change, and even
// the view to be gone, when this returns.
QJsonObject CustomWebView::ExecuteJavaScriptSync(const QString &script)
{
    // The answer lands in shared state, so that a late answer after a timeout or after the
    // view closed touches nothing that is gone.
    struct Answer
    {
        bool arrived = false;
        QString text;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QPointer<CustomWebView> self(this);
    QEventLoop loop;
    answer->loop = &loop;
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, [answer](const QVariant &value) {
        answer->arrived = true;
        answer->text = PageBridge::scriptValueText(value);
        if (answer->loop)
            answer->loop->quit();
    });
    // A quit before exec has no effect, so an answer that came during the call itself must skip
    // the loop, or it would be waited for until the timeout.
    if (!answer->arrived) {
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        timer.start(m_scriptTimeoutMs);
        // User input is held back while waiting, so a click cannot start another action in the
        // middle of this one. Timers and engine events go on, and the answer depends on them.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    answer->loop = nullptr;
    // Tested before anything else, since no member may be touched once the view is gone. A closed
    // view is therefore reported as such even if the answer had arrived.
    if (!self)
        return errorObject(u"View closed"_s);
    if (!answer->arrived)
        return errorObject(u"Timeout"_s);
    return PageBridge::readAnswer(answer->text);
}

void CustomWebView::PostMessage(const QJsonObject &message)
{
    ExecuteJavaScript(PageBridge::callScript(PageBridge::MessageFunction, message));
}

QJsonObject CustomWebView::PostRequest(const QJsonObject &message)
{
    return ExecuteJavaScriptSync(PageBridge::callScript(PageBridge::RequestFunction, message));
}

QJsonObject CustomWebView::messageObject(const QString &name)
{
    return PageBridge::messageObject(name);
}

QJsonObject CustomWebView::errorObject(const QString &reason)
{
    return PageBridge::errorObject(reason);
}

QString CustomWebView::engineVersion()
{
    // The runtime is there when its helper process is; the version is the engine's.
    QString process = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (process.isEmpty())
        process
            = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + u"/QtWebEngineProcess"_s;
    // An empty version stands for an engine that cannot run, and isAvailable relies on that.
    if (!QFileInfo(process).isExecutable())
        return {};
    return QString::fromLatin1(qWebEngineChromiumVersion());
}

bool CustomWebView::isAvailable()
{
    return !engineVersion().isEmpty();
}

// Has to run before the application object is made and before the engine starts: Qt wants context
// sharing set before the application exists, and the engine reads these variables at its start.
void CustomWebView::prepareEngine()
{
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    // Chromium refuses to start as root with its sandbox on. A value already in the environment is
    // kept.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
}

void CustomWebView::setEnableDevTools(bool enabled)
{
    m_devTools = enabled;
    // Switching off also closes a tools window that is open; the page is detached first, so it
    // does not keep a tools page that is being deleted. Switching on opens nothing and shows in
    // the next menu built.
    if (!enabled && m_devToolsView) {
        m_page->setDevToolsPage(nullptr);
        delete m_devToolsView;
    }
}

void CustomWebView::setScriptTimeoutMs(int milliseconds)
{
    // A negative time becomes 0, which lets the wait end on the loop's first timer pass.
    m_scriptTimeoutMs = qMax(0, milliseconds);
}

void CustomWebView::setCancelLoadHandler(std::function<bool(const QString &)> handler)
{
    m_cancelLoad = std::move(handler);
}

QUrl CustomWebView::url() const
{
    return m_page->url();
}

qint64 CustomWebView::renderProcessPid() const
{
    return m_page->renderProcessPid();
}

QMenu *CustomWebView::createContextMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    const QWebEngineContextMenuRequest *request = m_view->lastContextMenuRequest();
    // Without a request every flag is set, so all four commands are enabled. With one, the flags
    // decide: if only CanCopy is set, Copy is enabled and Cut, Paste and Select All are greyed.
    const auto editFlags
        = request ? request->editFlags() : QWebEngineContextMenuRequest::EditFlags(~0);
    const struct
    {
        QWebEnginePage::WebAction action;
        QWebEngineContextMenuRequest::EditFlag flag;
    } kept[] = {
        {QWebEnginePage::Cut, QWebEngineContextMenuRequest::CanCut},
        {QWebEnginePage::Copy, QWebEngineContextMenuRequest::CanCopy},
        {QWebEnginePage::Paste, QWebEngineContextMenuRequest::CanPaste},
        {QWebEnginePage::SelectAll, QWebEngineContextMenuRequest::CanSelectAll},
    };
    for (const auto &entry : kept) {
        // The actions belong to the page and the menu only shows them, so deleting the menu leaves
        // them in place. Their enabled state is set anew for each menu.
        QAction *action = m_page->action(entry.action);
        action->setEnabled(editFlags.testFlag(entry.flag));
        menu->addAction(action);
    }
    if (m_devTools) {
        menu->addSeparator();
        QAction *tools = menu->addAction(tr("Developer Tools"));
        QPointer<CustomWebView> self(const_cast<CustomWebView *>(this));
        connect(tools, &QAction::triggered, menu, [self] {
            if (self)
                self->showDevTools();
        });
    }
    return menu;
}

void CustomWebView::showDevTools()
{
    if (!m_devTools)
        return;
    // Made on first use and shown again later. The window flag makes it a window of its own
    // although the view is its parent, which still ties its lifetime to the view.
    if (!m_devToolsView) {
        m_devToolsView = new QWebEngineView(this);
        m_devToolsView->setWindowFlag(Qt::Window);
        m_devToolsView->setWindowTitle(tr("Developer Tools"));
        auto *tools = new QWebEnginePage(programProfile(), m_devToolsView);
        m_devToolsView->setPage(tools);
        m_page->setDevToolsPage(tools);
        m_devToolsView->resize(800, 600);
    }
    m_devToolsView->show();
    m_devToolsView->raise();
}

bool CustomWebView::CancelLoad(const QString &address)
{
    return m_cancelLoad ? m_cancelLoad(address) : false;
}

bool CustomWebView::permitsNavigation(const QUrl &) const
{
    // The default admits every address. navigationRequested asks here first, for frames as well as
    // for the page itself.
    return true;
}

bool CustomWebView::acceptsMessagesFrom(const QUrl &) const
{
    return true;
}

void CustomWebView::Event_DocumentComplete(const QString &address)
{
    emit DocumentComplete(address);
}

void CustomWebView::Event_Error(int code, const QString &message)
{
    emit Error(code, message);
}

// Does nothing by default; processTerminated calls it in place of the reload when failures repeat.
void CustomWebView::processFailedAgain() {}

bool CustomWebView::navigationRequested(const QUrl &url, bool mainFrame)
{
    if (!permitsNavigation(url))
        return false;
    // Frames inside the page take the engine's course; the owner hears of the page itself.
    if (!mainFrame)
        return true;
    const QString address = url.toString();
    // The owner's refusal comes before DocumentBegin, so that signal is raised only for main-frame
    // navigations that were let through.
    if (CancelLoad(address))
        return false;
    emit DocumentBegin(address);
    return true;
}

void CustomWebView::loadEnded(const QString &address)
{
    Event_DocumentComplete(address);
}

void CustomWebView::messagePosted(const QString &jsonText)
{
    const QUrl pageUrl = m_page->url();
    // Judged by the address of the page shown at this moment, before the text is parsed. Text that
    // readMessage cannot read is then dropped without a signal.
    if (!acceptsMessagesFrom(pageUrl)) {
        Logger::debug(s_category, u"message ignored from "_s + pageUrl.toString());
        return;
    }
    const std::optional<QJsonValue> message = PageBridge::readMessage(jsonText);
    if (!message)
        return;
    // Handed on from the event loop, never inside the engine's call: a handler may ask a
    // question, and the engine must not wait for the user, nor its page go meanwhile.
    QMetaObject::invokeMethod(
        this, [this, value = *message] { emit JavaScriptMessage(value); }, Qt::QueuedConnection);
}

void CustomWebView::processTerminated(int status, int exitCode)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    Logger::error(s_category, u"process failed: "_s + QString::number(status));
    // The timer is invalid before the first failure, so that one never counts as repeated. The
    // elapsed time must be read before the restart below, which would reset it to zero. Each
    // failure restarts the count: with failures at 0 s, 90 s and 130 s, only the third is a
    // repeat.
    const bool again
        = m_lastProcessFailure.isValid() && m_lastProcessFailure.elapsed() < RepeatedFailureMs;
    m_lastProcessFailure.start();
    QString message;
    switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
        message = tr("The page's process crashed (exit code %1).");
        break;
    case QWebEnginePage::KilledTerminationStatus:
        message = tr("The page's process was killed (exit code %1).");
        break;
    default:
        message = tr("The page's process ended abnormally (exit code %1).");
        break;
    }
    // The termination status doubles as the error code. The error is raised for repeated failures
    // too, before the choice between giving up and reloading.
    Event_Error(status, message.arg(exitCode));
    if (again) {
        processFailedAgain();
        return;
    }
    // The reload waits for the event loop, so it does not run inside the engine's own termination
    // signal, and it is dropped if an error handler deletes the view in between.
    QTimer::singleShot(0, this, [this] { m_page->triggerAction(QWebEnginePage::Reload); });
}

} // namespace Qix

#include "customwebview.moc"
