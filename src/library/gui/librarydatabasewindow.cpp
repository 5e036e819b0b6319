/*
 * Runs the library window: it loads the library page into a web view, carries out the actions the
 * page sends as JSON and sends whole lists back. A change in the library arrives as
 * "library.changed"; its table name is collected, and a single-shot timer later sends the list of
 * each collected table. Page actions come through a queued connection and are dispatched by their
 * "name". Notifications wait in a list shared by the run until the page has loaded, and a category
 * asked for too early is repeated then. An ordinary close only hides the window, so the page and
 * its state stay alive.
 */
#include "library/gui/librarydatabasewindow.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "base/util/textutilities.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/localpreactview.h"
#include "controls/gui/zyl_controls.h"
#include "library/librarydatabase.h"
#include "library/libraryurl.h"
#include "transcription/whisperjob.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace Qix {

// Log categories: tables that cannot be read are logged under the second, the window's other
// entries under the first.
static const QString s_category = u"launch"_s;
static const QString s_libraryCategory = u"history"_s;
static const QString s_pageName = u"library.html"_s;

LibraryWindowHost::~LibraryWindowHost() = default;

namespace {

// The list is created on first use and belongs to no window, so notifications can be queued before
// a window exists.
QStringList &pendingList()
{
    static QStringList s_pending;
    return s_pending;
}

void warnMalformed(const QString &name, const QString &member)
{
    Logger::warning(s_category,
                    TextUtilities::formatString(u"Library page message \"{}\" ignored: no text \"{}\""_s,
                                                name, member));
}

// A member that the message's branch cannot do without; none (logged) when it is missing.
std::optional<QString> textMember(const QJsonObject &message, const QString &name,
                                  const QString &member)
{
    const QJsonValue value = message.value(member);
    // An empty text passes; only a missing member or one of another type is refused.
    if (!value.isString()) {
        warnMalformed(name, member);
        return std::nullopt;
    }
    return value.toString();
}

// A job's row id as the page sends it: a whole JSON number or its decimal text. Anything else
// names no row.
std::optional<qint64> rowId(const QJsonValue &value)
{
    // The whole text must be a base 10 number: "42" gives 42, while "42x" and an empty text give
    // none.
    if (value.isString()) {
        bool ok = false;
        const qint64 id = value.toString().toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(id) : std::nullopt;
    }
    // toInteger gives its default for anything but a whole number: two defaults tell them apart.
    const qint64 id = value.toInteger(0);
    // For 7 both calls give 7. For 7.5 they give their defaults 0 and 1, which differ, so no row
    // is named. A real 0 gives 0 twice and is accepted.
    if (value.isDouble() && id == value.toInteger(1))
        return id;
    return std::nullopt;
}

// Moves the record into or out of the trash when it is elsewhere; the save announces the change.
template<typename Row> void setTrash(Result<std::optional<Row>> found, bool flag)
{
    // A failed lookup and a missing row end the same way: nothing is changed and nothing is shown.
    if (!found || !*found)
        return;
    Row &record = **found;
    // Skipping the save for an unchanged flag also avoids an announcement, and with it a needless
    // refresh of the page's list.
    if (record.trash() == flag)
        return;
    record.setTrash(flag);
    record.save();
}

} // namespace

LibraryDatabaseWindow::LibraryDatabaseWindow(LibraryWindowServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_library(services.library)
    , m_broadcaster(services.broadcaster)
    , m_dialogs(services.dialogs)
    , m_host(services.host)
{
    setWindowTitle(u"Library"_s);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(1024, 768);
    ZYL_Controls::centerOnScreen(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (services.menus)
        layout->setMenuBar(services.menus->buildMenuBar(this));
    auto *content = new QWidget(this);
    layout->addWidget(content);
    content->resize(1024, 768);

    // The timer must exist before the listener is registered at the end of the constructor,
    // because handleMessage uses it without a check.
    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(UpdateIntervalMs);
    connect(m_updateTimer, &QTimer::timeout, this, &LibraryDatabaseWindow::UpdateTimer_Action);

    m_page = new LocalPreactView(m_dialogs, content);
    // The content widget has no layout of its own, so the page starts at the size just given to
    // content and relies on the edge locks for later resizing.
    m_page->setGeometry(0, 0, 1024, 768);
    EdgeAnchors::setLocks(m_page, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                      | AnchorEdge::Bottom);
    m_page->setEnableDevTools(false);
    connect(m_page, &CustomWebView::Open, this, &LibraryDatabaseWindow::LibraryPage_Open);
    connect(m_page, &LocalPreactView::pageReady, this,
            &LibraryDatabaseWindow::LibraryPage_pageReady);
    // Handled once the engine's signal has returned: a question asked inside it would stall
    // the engine while the user thinks.
    connect(
        m_page, &CustomWebView::JavaScriptMessage, this,
        [this](const QJsonValue &message) {
            if (message.isObject())
                LibraryPage_JavaScriptMessage(message.toObject());
            else
                Logger::warning(s_category, u"Library page message ignored: not an object"_s);
        },
        Qt::QueuedConnection);

    AddMenuHandlers();
    // Only the library's own announcements: another sender's "library.changed" is not ours.
    if (m_broadcaster)
        m_broadcaster->addTypeListener(this, &m_library, u"library.changed"_s);
}

LibraryDatabaseWindow::~LibraryDatabaseWindow()
{
    // Done here, while the members that handleMessage uses still exist.
    stopListening();
}

void LibraryDatabaseWindow::setUpdateInterval(int milliseconds)
{
    // When a wait is already running, QTimer starts it afresh with the new interval.
    m_updateTimer->setInterval(milliseconds);
}

void LibraryDatabaseWindow::AddMenuHandlers()
{
    auto *handlers = new MenuHandlers(MenuHandlers::Role::Window, this);
    handlers->bind(u"FileClose"_s, [this] { return _FileClose_Action(); });
    handlers->setEnabler([](MenuModel &menus) { menus.setEnabled(u"FileClose"_s, true); });
}

bool LibraryDatabaseWindow::_FileClose_Action()
{
    // Goes through closeEvent, so the menu command follows the same rules as the title bar's close
    // button. The result is true whether the window closed, hid or stayed.
    close();
    return true;
}

void LibraryDatabaseWindow::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose())
        event->ignore();
    else
        event->accept();
}

// The order of the questions matters. A quit under way lets the window really close, and it must
// be recognised before the host is asked about the last window, since that question can schedule a
// quit. The last main window stays visible while the scheduled quit takes its course. In the
// remaining case the window hides, and the close event is refused so that the page, its lists and
// the listener live on.
bool LibraryDatabaseWindow::Event_CancelClose()
{
    if (m_host.appQuitting())
        return false;
    if (m_host.isLastAppWindowClosing(this))
        return true;
    hide();
    return true;
}

// --- the page -----------------------------------------------------------------------------

void LibraryDatabaseWindow::LibraryPage_Open()
{
    m_page->openPage(LocalPreactView::pageFile(s_pageName));
}

bool LibraryDatabaseWindow::showsLibraryPage() const
{
    if (m_page->status() != LocalPreactView::PageStatus::Ready)
        return false;
    const QUrl shown = m_page->url();
    if (!shown.isLocalFile())
        return false;
    // Both paths are canonical, so a link in either one doesn't spoil the comparison. A missing
    // file has an empty canonical path; without the isEmpty test, two missing files would count as
    // the same page.
    const QString page = LocalPreactView::pageFile(s_pageName).canonicalFilePath();
    return !page.isEmpty() && QFileInfo(shown.toLocalFile()).canonicalFilePath() == page;
}

void LibraryDatabaseWindow::LibraryPage_pageReady()
{
    // The view's error page has no use for the lists, and notifications sent to it would be
    // lost: they wait for the library page itself.
    if (!showsLibraryPage())
        return;
    updateDocuments();
    updateMedia();
    updateTranscriptions();
    // Must be set before the next call, which returns at once while the flag is false. The lists
    // are posted first, so the page has its contents before it gets a notification.
    m_pageIsReady = true;
    displayPendingNotifications();
    // A category asked for while the page was loading went nowhere: the first menu command
    // that made the window would show the documents instead.
    if (!m_earlyCategory.isEmpty())
        postCategory(std::exchange(m_earlyCategory, {}));
}

// Lists, notifications and categories all leave through here, so a sink that is set sees the
// complete traffic in order and the view gets none of it.
void LibraryDatabaseWindow::post(const QJsonObject &message)
{
    if (m_postSink)
        m_postSink(message);
    else
        m_page->PostMessage(message);
}

void LibraryDatabaseWindow::LibraryPage_JavaScriptMessage(const QJsonObject &message)
{
    const QJsonValue nameValue = message.value(u"name"_s);
    if (!nameValue.isString()) {
        Logger::warning(s_category, u"Library page message ignored: no text \"name\""_s);
        return;
    }
    const QString name = nameValue.toString();
    if (name == u"error"_s) {
        const std::optional<QString> type = textMember(message, name, u"type"_s);
        if (!type)
            return;
        if (const std::optional<QString> text = textMember(message, name, u"message"_s))
            Logger::error(s_category, TextUtilities::formatString(u"Error {}: {}"_s, *type, *text));
    } else if (name == u"emptyTrash"_s) {
        emptyTrash();
    } else if (name == u"newAction"_s) {
        if (const std::optional<QString> id = textMember(message, name, u"id"_s))
            handleNewAction(*id);
    } else if (name == u"openDocument"_s) {
        if (const std::optional<QString> url = textMember(message, name, u"url"_s))
            openDocument(*url);
    } else if (name == u"openTranscription"_s) {
        // The id may be a number or a text, so only its presence is checked here; rowId judges the
        // value later, and an unusable one opens nothing.
        if (!message.contains(u"id"_s)) {
            warnMalformed(name, u"id"_s);
            return;
        }
        openTranscription(message.value(u"id"_s));
    } else if (name == u"revealFile"_s) {
        if (const std::optional<QString> url = textMember(message, name, u"url"_s))
            revealFile(*url);
    } else if (name == u"setTrashFlag"_s) {
        // The message is handed over whole, because setTrashFlag reads its members itself and has
        // a default for a missing flag.
        setTrashFlag(message);
    } else {
        // A malformed message is only logged, but a name that matches no branch is shown to the
        // user in a dialog.
        MessageRequest request;
        request.message = u"Unknown message: "_s + name;
        request.parent = this;
        m_dialogs.runMessage(request);
    }
}

void LibraryDatabaseWindow::handleNewAction(const QString &id)
{
    // Other ids are ignored without a log entry.
    if (id == u"new-document"_s)
        m_host.doNewFile();
}

void LibraryDatabaseWindow::openDocument(const QString &url)
{
    const std::optional<QString> file = libraryFile(url);
    if (!file) {
        Logger::warning(s_category, u"Not opened: not a local file: "_s + url);
        return;
    }
    // Links lead to the document they stand for; a file that is gone is the application's
    // business (it opens nothing).
    const QFileInfo info(*file);
    // The canonical path of a missing file is empty, so the absolute path stands in to give the
    // host a name to work with.
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    // The check sees the resolved target, not the name of a link that led to it.
    if (!m_host.isDocumentFile(target)) {
        Logger::warning(s_category, u"Not opened: not a document file: "_s + url);
        return;
    }
    m_host.doOpenFile(target, true);
}

void LibraryDatabaseWindow::openTranscription(const QJsonValue &id)
{
    const std::optional<qint64> row = rowId(id);
    if (!row)
        return;
    // A read error and a job deleted in the meantime have the same effect: no window opens.
    Result<std::optional<WhisperJob>> job = WhisperJob::getJobByID(m_library.jobs(), *row);
    if (job && *job)
        m_host.doOpenTranscription(**job);
}

void LibraryDatabaseWindow::revealFile(const QString &url)
{
    const std::optional<QString> file = libraryFile(url);
    if (!file) {
        Logger::warning(s_category, u"Not revealed: not a local file: "_s + url);
        // Unlike openDocument, which only logs, a failed reveal also beeps, so the user notices
        // that nothing will appear.
        m_host.beep();
        return;
    }
    const QFileInfo info(*file);
    if (!info.exists()) {
        m_host.beep();
        return;
    }
    static LocalFileSystem disk;
    // With the canonical path, a link reveals the folder of the file it leads to rather than the
    // folder holding the link.
    const QUrl folder = FileUtilities::revealUrl(FileItem(disk, info.canonicalFilePath()));
    if (folder.isEmpty())
        m_host.beep();
    else
        m_host.openUrl(folder);
}

// --- trash --------------------------------------------------------------------------------

void LibraryDatabaseWindow::setTrashFlag(const QJsonObject &params)
{
    const QString type = params.value(u"type"_s).toString();
    const QJsonValue key = params.value(u"key"_s);
    const QJsonValue flagValue = params.value(u"flag"_s);
    // Both true and 1 move the record into the trash, false and 0 take it out. A missing flag
    // means true, and so does a value of another type, even the text "false".
    const bool flag = flagValue.isBool()     ? flagValue.toBool()
                      : flagValue.isDouble() ? flagValue.toDouble() != 0
                                             : true;
    if (type == u"document"_s) {
        // A key that isn't text turns into an empty URL here, whereas a transcription's key may
        // also be a number.
        setTrash(m_library.documents().getByURL(key.toString()), flag);
    } else if (type == u"media"_s) {
        setTrash(m_library.media().getByURL(key.toString()), flag);
    } else if (type == u"transcription"_s) {
        // The row id always goes to the database as a bound number; other text matches nothing.
        if (const std::optional<qint64> id = rowId(key))
            setTrash(m_library.jobs().getByID(*id), flag);
    } else {
        MessageRequest request;
        request.message = u"Unknown object type for setTrashFlag: "_s + type;
        request.parent = this;
        m_dialogs.runMessage(request);
    }
}

void LibraryDatabaseWindow::emptyTrash()
{
    MessageRequest request;
    request.message
        = u"Are you sure you want to empty the Library Trash? This action is not undoable."_s;
    request.explanation = u"Document files and media files in the Trash will only be removed "
                          u"from QixNoterra's library; the files themselves will NOT be deleted. "
                          u"Transcriptions, however, once deleted, cannot be recovered."_s;
    request.actionCaption = u"Empty Trash"_s;
    request.cancelVisible = true;
    request.icon = MessageIcon::Caution;
    request.parent = this;
    // Only the action button deletes: a dialog closed any other way keeps the trash.
    if (m_dialogs.runMessage(request) != DialogAnswer::Action)
        return;
    // A failure is reported but doesn't end the method; the lists below are sent either way.
    if (Result<void> emptied = m_library.emptyTrash(); !emptied)
        m_library.reportSaveError(u"The Library Trash could not be emptied: "_s
                                  + emptied.error().detail);
    // Sent directly instead of through the update timer, so the page shows what the tables hold
    // now, including whatever a failed deletion left behind.
    updateDocuments();
    updateMedia();
    updateTranscriptions();
}

// --- lists --------------------------------------------------------------------------------

void LibraryDatabaseWindow::handleMessage(const ZYL_Message &message)
{
    if (message.getType() != u"library.changed"_s)
        return;
    // Parameter 1 is the name of the changed table, matched against name() in
    // updateLibraryObjects. Because the names form a set, repeated saves cost one list: with a 500
    // ms interval, changes to one table at 0, 300 and 450 ms go out together at about 500 ms.
    m_objectsToUpdate.insert(message.getParam(1).toString());
    // Not restarted by later changes: a steady stream of saves still reaches the page.
    if (!m_updateTimer->isActive())
        m_updateTimer->start();
}

void LibraryDatabaseWindow::UpdateTimer_Action()
{
    updateLibraryObjects();
}

// Works without asking whether the page is ready: lists posted too early do no harm to the final
// state, since LibraryPage_pageReady sends all three again.
void LibraryDatabaseWindow::updateLibraryObjects()
{
    if (m_objectsToUpdate.contains(m_library.documents().name()))
        updateDocuments();
    if (m_objectsToUpdate.contains(m_library.media().name()))
        updateMedia();
    if (m_objectsToUpdate.contains(m_library.jobs().name()))
        updateTranscriptions();
    // Names that match none of the three tables are dropped here as well, and a table whose list
    // could not be read waits for its next change.
    m_objectsToUpdate.clear();
}

void LibraryDatabaseWindow::postList(const QString &name, const QString &member,
                                     const QJsonArray &list)
{
    QJsonObject message = CustomWebView::messageObject(name);
    message.insert(member, list);
    post(message);
}

namespace {

// Passes a read error on unchanged and otherwise keeps the order of the rows. An empty table gives
// an empty array, not an error, so its list is still sent and the page learns that no rows are
// left.
template<typename Row> Result<QJsonArray> exportAll(Result<QList<Row>> rows)
{
    if (!rows)
        return rows.error();
    QJsonArray list;
    for (const Row &row : *rows)
        list.append(row.exportToLibrary());
    return list;
}

// A list that cannot be read is not sent: the page keeps the one it shows.
void logUnreadable(const LibraryTable &table, const Error &error)
{
    Logger::error(s_libraryCategory,
                  u"Could not list table "_s + table.name() + u": "_s + error.detail);
}

} // namespace

void LibraryDatabaseWindow::updateDocuments()
{
    const Result<QJsonArray> list = exportAll(m_library.documents().getAll());
    if (!list)
        return logUnreadable(m_library.documents(), list.error());
    postList(u"updateDocuments"_s, u"documents"_s, *list);
}

void LibraryDatabaseWindow::updateMedia()
{
    const Result<QJsonArray> list = exportAll(m_library.media().getAll());
    if (!list)
        return logUnreadable(m_library.media(), list.error());
    postList(u"updateMedia"_s, u"media"_s, *list);
}

void LibraryDatabaseWindow::updateTranscriptions()
{
    // Without transcripts and logs, which only the job's own window shows.
    const Result<QJsonArray> list = m_library.jobs().exportAllToLibrary();
    if (!list)
        return logUnreadable(m_library.jobs(), list.error());
    postList(u"updateTranscriptions"_s, u"transcriptions"_s, *list);
}

// --- notifications and categories ---------------------------------------------------------

void LibraryDatabaseWindow::addNotification(LibraryDatabaseWindow *window,
                                            const QString &message)
{
    // A null window leads to the queue too; the next LibraryPage_pageReady that finds the library
    // page loaded empties it.
    if (window && window->m_pageIsReady)
        window->displayNotification(message);
    else
        pendingList().append(message);
}

const QStringList &LibraryDatabaseWindow::pendingNotifications()
{
    return pendingList();
}

void LibraryDatabaseWindow::discardPendingNotifications()
{
    pendingList().clear();
}

void LibraryDatabaseWindow::displayNotification(const QString &message)
{
    QJsonObject notification = CustomWebView::messageObject(u"addNotification"_s);
    notification.insert(u"message"_s, message);
    post(notification);
}

void LibraryDatabaseWindow::displayPendingNotifications()
{
    if (!m_pageIsReady)
        return;
    // The queue is emptied before the first message goes out, so a notification queued during the
    // loop neither disturbs the iteration nor gets lost, and a second call can't send the same
    // ones again.
    const QStringList pending = std::exchange(pendingList(), {});
    for (const QString &message : pending)
        displayNotification(message);
}

void LibraryDatabaseWindow::postCategory(const QString &category)
{
    QJsonObject message = CustomWebView::messageObject(u"setCategory"_s);
    message.insert(u"category"_s, category);
    post(message);
}

void LibraryDatabaseWindow::showCategory(const QString &category)
{
    postCategory(category);
    // Only the latest request is kept: "media" followed by "trans" before the page is ready leaves
    // "trans" to be repeated.
    if (!m_pageIsReady)
        m_earlyCategory = category;
    // Showing undoes the hiding of an earlier close; raising and activating matter when the window
    // is already visible behind others.
    show();
    raise();
    activateWindow();
}

} // namespace Qix
