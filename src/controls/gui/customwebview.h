#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QFileInfo;
class QMenu;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace Qix {

class PageBridgeObject;
class WebPage;

/// The container of a web engine view on which the program's own pages run, and the page
/// bridge: JSON messages between the page and the program in both directions.
///
/// Page to program: the page calls window.postTavuMessage(object) (a script of ours injected
/// at document creation); the text is read as JSON and raised as JavaScriptMessage. Program to
/// page: PostMessage runs window.onTavuMessage(message), PostRequest runs
/// window.onTavuRequest(message) and returns its value.
///
/// Every view shares one off-the-record profile of the program's own; new windows, downloads
/// and permission requests are refused; the context menu offers Cut, Copy, Paste and Select All
/// only; developer tools are reachable only while enableDevTools is true. Main thread only.
class CustomWebView : public QWidget
{
    Q_OBJECT
public:
    /// How long a synchronous script may take before it answers {"error": "Timeout"}.
    static constexpr int DefaultScriptTimeoutMs = 5000;

    explicit CustomWebView(QWidget *parent = nullptr);
    ~CustomWebView() override;

    /// Navigates to the file when it exists; otherwise raises Error 404 "File not found: "
    /// with its native path and leaves the current page.
    void LoadPage(const QFileInfo &file);
    /// Shows the HTML text itself as a document (the text is not an address).
    void LoadPage(const QString &html);

    /// Runs the script in the page and does not wait; its value is never read.
    void ExecuteJavaScript(const QString &script);
    /// Runs the script and waits for its value, at most scriptTimeoutMs(), in a nested event
    /// loop that takes no user input. The value read as an object, or a failure answer:
    /// {"error": "Invalid JSON response"}, {"error": "Non-object response"}, {"error":
    /// "Timeout"}, or {"error": "View closed"} when the view was destroyed meanwhile (the
    /// view must then not be touched again).
    QJsonObject ExecuteJavaScriptSync(const QString &script);
    /// window.onTavuMessage(message) in the page, not waiting.
    void PostMessage(const QJsonObject &message);
    /// window.onTavuRequest(message) in the page; its answer as ExecuteJavaScriptSync gives it.
    QJsonObject PostRequest(const QJsonObject &message);

    /// {"name": name}; the caller adds the data members.
    static QJsonObject messageObject(const QString &name);
    /// {"error": reason}.
    static QJsonObject errorObject(const QString &reason);

    /// Whether the web engine runtime is installed: its helper process is there and the engine
    /// reports a version. The start-up's requirements check asks this.
    static bool isAvailable();
    /// The engine's version, empty when the runtime is not installed.
    static QString engineVersion();
    /// Before the first view (best before the QApplication): shares OpenGL contexts as the
    /// engine wants, turns the engine's sandbox off only when running as root (it refuses to
    /// start there otherwise) and drops a remote-debugging port set in the environment, so that
    /// developer tools are never open to other programs.
    static void prepareEngine();

    /// Off until an owner turns it on (every placement of the program leaves it off).
    bool enableDevTools() const { return m_devTools; }
    void setEnableDevTools(bool enabled);

    int scriptTimeoutMs() const { return m_scriptTimeoutMs; }
    void setScriptTimeoutMs(int milliseconds);

    /// The owner's answer to CancelLoad; none answers false.
    void setCancelLoadHandler(std::function<bool(const QString &address)> handler);

    /// The page's URL now.
    QUrl url() const;
    /// The process that renders the page, 0 while there is none.
    qint64 renderProcessPid() const;
    /// The context menu a right-click shows: Cut, Copy, Paste and Select All (and Developer Tools while
    /// developer tools are on). The caller owns it.
    QMenu *createContextMenu(QWidget *parent) const;

    QWebEngineView *engineView() const { return m_view; }

signals:
    /// A navigation goes ahead (the owner's CancelLoad did not stop it).
    void DocumentBegin(const QString &address);
    /// A navigation has finished, successfully or not; not raised for refused navigations.
    void DocumentComplete(const QString &address);
    /// A failure: a missing page file (404) or a page process that ended abnormally.
    void Error(int code, const QString &message);
    /// The page posted a message that reads as JSON: an object, or an array. Raised from the
    /// event loop after the page's call has returned.
    void JavaScriptMessage(const QJsonValue &message);
    /// Raised once, after construction, when the view is placed; owners load their page here.
    void Open();
    void TitleChanged(const QString &title);

protected:
    /// The owner's say on a main-frame navigation: true cancels it. Asks the handler.
    virtual bool CancelLoad(const QString &address);
    /// Whether this view may navigate there at all, before the owner is asked; every address.
    virtual bool permitsNavigation(const QUrl &url) const;
    /// Whether messages of a page at this address are handled; every address.
    virtual bool acceptsMessagesFrom(const QUrl &pageUrl) const;
    /// Raise DocumentComplete and Error; a subclass may handle them itself instead.
    virtual void Event_DocumentComplete(const QString &address);
    virtual void Event_Error(int code, const QString &message);
    /// The page's process failed a second time within a minute; the page is not reloaded
    /// again. Nothing here.
    virtual void processFailedAgain();

    /// The address under which LoadPage(html) shows that text, so that a subclass can let
    /// exactly that document load.
    static QUrl htmlDocumentUrl(const QString &html);

private:
    friend class WebPage;
    friend class PageBridgeObject;
    bool navigationRequested(const QUrl &url, bool mainFrame);
    void loadEnded(const QString &address);
    void messagePosted(const QString &jsonText);
    void processTerminated(int status, int exitCode);
    void showDevTools();

    QWebEngineView *m_view = nullptr;
    WebPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    PageBridgeObject *m_bridge = nullptr;
    QPointer<QWebEngineView> m_devToolsView;
    std::function<bool(const QString &)> m_cancelLoad;
    QElapsedTimer m_lastProcessFailure;
    int m_scriptTimeoutMs = DefaultScriptTimeoutMs;
    bool m_devTools = false;
};

} // namespace Qix
