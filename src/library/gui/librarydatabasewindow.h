#pragma once

#include "base/zyl_listener.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTimer;
class QUrl;

namespace Qix {

class DialogRunner;
class LibraryDatabase;
class LocalPreactView;
class MenuRegistry;
class WhisperJob;
class ZYL_Broadcaster;

/// What the library window asks of the application: opening documents and transcriptions,
/// the desktop, and the program's rules for closing its windows.
class LibraryWindowHost
{
public:
    virtual ~LibraryWindowHost();

    /// Opens the document in its window (or brings that window forward).
    virtual void doOpenFile(const QString &file, bool addToRecents) = 0;
    /// A new untitled document window.
    virtual void doNewFile() = 0;
    /// A new document window showing the finished job.
    virtual void doOpenTranscription(const WhisperJob &job) = 0;
    /// Whether the file is one of the program's documents, by its name or its type.
    virtual bool isDocumentFile(const QString &file) const = 0;
    /// Hands the address to the desktop: the folder of a file to reveal.
    virtual void openUrl(const QUrl &address) = 0;
    virtual void beep() = 0;
    virtual bool appQuitting() const = 0;
    /// True when window is the only visible main window; the quit is then already scheduled.
    virtual bool isLastAppWindowClosing(QWidget *window) = 0;
};

/// What the library window works with; all of it outlives the window.
struct LibraryWindowServices
{
    LibraryDatabase &library;
    /// Where the library announces its changes; none hears no changes.
    ZYL_Broadcaster *broadcaster;
    DialogRunner &dialogs;
    LibraryWindowHost &host;
    /// The program's menus; none shows no menu bar.
    MenuRegistry *menus = nullptr;
};

/// The library window: the documents, media and transcriptions of the library on the page
/// "library.html", with their trash and the program's notifications. The page's actions come
/// back as JSON messages; changes of the library reach the page as whole lists, at most one per
/// table every update interval. There is one per run; closing it hides it while the program
/// runs. Main thread only, except that LibraryNotifier hands it log entries from any thread.
class LibraryDatabaseWindow : public QWidget, public ZYL_Listener
{
    Q_OBJECT

public:
    static constexpr int UpdateIntervalMs = 500;
    /// Takes every message meant for the page.
    using PostSink = std::function<void(const QJsonObject &message)>;

    explicit LibraryDatabaseWindow(LibraryWindowServices services, QWidget *parent = nullptr);
    ~LibraryDatabaseWindow() override;

    LocalPreactView *LibraryPage() const { return m_page; }
    QTimer *UpdateTimer() const { return m_updateTimer; }

    /// Messages to the page go to sink instead of the page view; none restores the view.
    void setPostSink(PostSink sink) { m_postSink = std::move(sink); }
    /// The wait between a change of the library and the lists it sends.
    void setUpdateInterval(int milliseconds);

    /// True once "library.html" itself has loaded (never for the view's error page).
    bool pageIsReady() const { return m_pageIsReady; }
    /// The tables whose lists the page is waiting for.
    const QSet<QString> &objectsToUpdate() const { return m_objectsToUpdate; }

    /// One message of the page, by its "name". A message that lacks a member its name needs is
    /// logged and ignored.
    void LibraryPage_JavaScriptMessage(const QJsonObject &message);
    /// A load of the view ended: the lists, then the queued notifications, go to the page.
    void LibraryPage_pageReady();

    /// A notification for the run's library window: shown at once when its page is ready,
    /// otherwise queued for it (also while there is no window).
    static void addNotification(LibraryDatabaseWindow *window, const QString &message);
    /// The notifications waiting for a ready page, oldest first; shared by the whole run.
    static const QStringList &pendingNotifications();
    static void discardPendingNotifications();
    void displayNotification(const QString &message);
    /// Sends the queued notifications once the page is ready; until then they wait.
    void displayPendingNotifications();

    /// Shows the category ("docs", "media", "trans") and brings the window forward; asked
    /// before the page is ready, the page gets it again once it is.
    void showCategory(const QString &category);
    /// Asks, then deletes the trashed rows and sends all three lists.
    void emptyTrash();
    /// Moves one record ("type", "key") into the trash or out of it ("flag", default true).
    void setTrashFlag(const QJsonObject &params);
    /// Notes a "library.changed" of the library and arms the update timer.
    void handleMessage(const ZYL_Message &message) override;
    /// Sends the lists of the tables that changed, documents first, and forgets them.
    void updateLibraryObjects();
    void updateDocuments();
    void updateMedia();
    void updateTranscriptions();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void LibraryPage_Open();
    void UpdateTimer_Action();
    void AddMenuHandlers();
    /// True keeps the window: it hides instead, or stays as the quit's last window.
    bool Event_CancelClose();
    bool _FileClose_Action();
    void handleNewAction(const QString &id);
    void openDocument(const QString &url);
    void openTranscription(const QJsonValue &id);
    void revealFile(const QString &url);
    void post(const QJsonObject &message);
    void postCategory(const QString &category);
    void postList(const QString &name, const QString &member, const QJsonArray &list);
    bool showsLibraryPage() const;

    LibraryDatabase &m_library;
    ZYL_Broadcaster *m_broadcaster;
    DialogRunner &m_dialogs;
    LibraryWindowHost &m_host;
    LocalPreactView *m_page = nullptr;
    QTimer *m_updateTimer = nullptr;
    PostSink m_postSink;
    QSet<QString> m_objectsToUpdate;
    /// The last category shown before the page was ready, sent again once it is.
    QString m_earlyCategory;
    bool m_pageIsReady = false;
};

} // namespace Qix
