// The library window: the page's messages, the trash, change tracking, notifications and
// closing. The page itself is replaced by a list of posted messages here; the page's own tests
// are in tst_librarypage.cpp.
#include "librarywindowtesting.h"

#include "base/logger.h"
#include "library/gui/librarynotifier.h"
#include "storage/logcapture.h"
#include "support/printers.h"
#include "ui/gui/menuregistry.h"

#include <QAction>
#include <QTimer>

#include <thread>

using namespace Qix;
using namespace Qt::StringLiterals;
using librarywindowtesting::LibraryWindowTest;
using librarywindowtesting::LoadTimeoutMs;

namespace {

// --- the page's messages ------------------------------------------------------------------

struct DispatchCase
{
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char *name;
    QString message;     ///< JSON with the fixture's names ($DOC_URL ...)
    QStringList calls;   ///< what the application is asked, in order
    QString dialog = {}; ///< the message box's text, if one shows
    QString log = {};    ///< a log line that must be written, if any
};

// Each case gets a fresh library, host and set of recorders from the base fixture's SetUp.
class PageMessages : public LibraryWindowTest, public testing::WithParamInterface<DispatchCase>
{
};

// Hands one message straight to the window's handler and compares everything it caused: requests
// to the application, message boxes and, where the case names one, the log.
TEST_P(PageMessages, reach_the_application_or_are_logged)
{
    const DispatchCase &c = GetParam();
    writeFile(u"notes.txt"_s);
    // The link lies beside its target, so the case that opens link.qixntr can expect the path of
    // talk.qixntr, which shows that the window resolves links before it opens a file.
    ASSERT_TRUE(QFile::link(document, folder + u"/link.qixntr"_s));
    makeWindow();
    LogCapture log;
    window->LibraryPage_JavaScriptMessage(parse(expand(c.message)));

    // The expected calls hold the same placeholders as the message, because the temporary folder
    // and the job's id are known only at run time.
    QStringList expected;
    for (const QString &call : c.calls)
        expected << expand(call);
    EXPECT_EQ(host.calls, expected);
    QStringList boxes;
    for (const MessageRequest &request : dialogs.messages())
        boxes << request.message;
    // An empty dialog text is a check too: it demands that no box was shown.
    EXPECT_EQ(boxes, c.dialog.isEmpty() ? QStringList() : QStringList{c.dialog});
    if (!c.log.isEmpty()) {
        // The case gives a part of the line, which must occur in exactly one logged line. A case
        // without a log text leaves the log unchecked.
        EXPECT_EQ(log.countContaining(c.log), 1) << log.lines().join(u'\n').toStdString();
    }
    // Nothing in the library changes, so nothing goes to the page.
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(changes.tables.isEmpty());
}

const QString NoDocumentFile = u"WARN [launch] Not opened: not a document file"_s;
// The part that the log lines for openDocument and revealFile have in common when the address is
// not a file's.
const QString NotLocal = u"not a local file"_s;

// Fields left out of a case still count: no calls means that the application was asked nothing,
// and no dialog means that no box appeared. The ids "$JOB OR 1=1" and 1.5 must open nothing, so an
// id has to be a whole number from end to end and is not cut down to its leading digits. The job's
// id is accepted both as a JSON number and as text.
INSTANTIATE_TEST_SUITE_P(
    LibraryWindow, PageMessages,
    testing::Values(
        DispatchCase{"error_is_logged",
                     uR"({"name":"error","type":"TypeError","message":"x is not defined"})"_s,
                     {},
                     {},
                     u"ERROR [launch] Error TypeError: x is not defined"_s},
        DispatchCase{"error_without_message",
                     uR"({"name":"error","type":"TypeError"})"_s,
                     {},
                     {},
                     u"WARN [launch] Library page message \"error\" ignored: no text \"message\""_s},
        DispatchCase{"no_name",
                     uR"({"id":"new-document"})"_s,
                     {},
                     {},
                     u"WARN [launch] Library page message ignored: no text \"name\""_s},
        DispatchCase{"name_not_text",
                     uR"({"name":7})"_s,
                     {},
                     {},
                     u"no text \"name\""_s},
        DispatchCase{"new_document", uR"({"name":"newAction","id":"new-document"})"_s, {u"new"_s}},
        DispatchCase{"other_new_action", uR"({"name":"newAction","id":"new-folder"})"_s, {}},
        DispatchCase{"new_action_without_id",
                     uR"({"name":"newAction"})"_s,
                     {},
                     {},
                     u"Library page message \"newAction\" ignored: no text \"id\""_s},
        DispatchCase{"open_document",
                     uR"({"name":"openDocument","url":"$DOC_URL"})"_s,
                     {u"open $DOC recent"_s}},
        DispatchCase{"open_document_through_a_link",
                     uR"({"name":"openDocument","url":"file://$DIR/link.qixntr"})"_s,
                     {u"open $DOC recent"_s}},
        DispatchCase{"open_document_not_a_document",
                     uR"({"name":"openDocument","url":"file://$DIR/notes.txt"})"_s,
                     {},
                     {},
                     NoDocumentFile},
        DispatchCase{"open_document_web_address",
                     uR"({"name":"openDocument","url":"https://example.com/a.qixntr"})"_s,
                     {},
                     {},
                     NotLocal},
        DispatchCase{"open_document_url_not_text",
                     uR"({"name":"openDocument","url":["$DOC_URL"]})"_s,
                     {},
                     {},
                     u"\"openDocument\" ignored: no text \"url\""_s},
        DispatchCase{"open_transcription_by_number",
                     uR"({"name":"openTranscription","id":$JOB})"_s,
                     {u"transcription $JOB"_s}},
        DispatchCase{"open_transcription_by_text",
                     uR"({"name":"openTranscription","id":"$JOB"})"_s,
                     {u"transcription $JOB"_s}},
        DispatchCase{"open_transcription_unknown_id",
                     uR"({"name":"openTranscription","id":99999})"_s,
                     {}},
        DispatchCase{"open_transcription_not_numeric",
                     uR"({"name":"openTranscription","id":"$JOB OR 1=1"})"_s,
                     {}},
        DispatchCase{"open_transcription_fraction",
                     uR"({"name":"openTranscription","id":1.5})"_s,
                     {}},
        DispatchCase{"open_transcription_without_id",
                     uR"({"name":"openTranscription"})"_s,
                     {},
                     {},
                     u"\"openTranscription\" ignored: no text \"id\""_s},
        DispatchCase{"reveal_file",
                     uR"({"name":"revealFile","url":"$DOC_URL"})"_s,
                     {u"url $DIR_URL"_s}},
        DispatchCase{"reveal_missing_file",
                     uR"({"name":"revealFile","url":"file://$DIR/gone.wav"})"_s,
                     {u"beep"_s}},
        DispatchCase{"reveal_web_address",
                     uR"({"name":"revealFile","url":"https://example.com/talk.wav"})"_s,
                     {u"beep"_s},
                     {},
                     NotLocal},
        DispatchCase{"reveal_without_url",
                     uR"({"name":"revealFile"})"_s,
                     {},
                     {},
                     u"\"revealFile\" ignored: no text \"url\""_s},
        DispatchCase{"empty_trash_asks_first",
                     uR"({"name":"emptyTrash"})"_s,
                     {},
                     u"Are you sure you want to empty the Library Trash? This action is not undoable."_s},
        DispatchCase{"unknown_name",
                     uR"({"name":"frobnicate","id":1})"_s,
                     {},
                     u"Unknown message: frobnicate"_s},
        DispatchCase{"unknown_trash_type",
                     uR"({"name":"setTrashFlag","type":"folder","key":"$DOC_URL"})"_s,
                     {},
                     u"Unknown object type for setTrashFlag: folder"_s},
        DispatchCase{"trash_without_type",
                     uR"({"name":"setTrashFlag","key":"$DOC_URL"})"_s,
                     {},
                     u"Unknown object type for setTrashFlag: "_s}),
    [](const auto &info) { return std::string(info.param.name); });

// --- trash flags --------------------------------------------------------------------------

struct TrashCase
{
    // Used as the test's name, so it is limited to letters, digits and underscores.
    const char *name;
    QString type;
    QString key;         ///< JSON value with the fixture's names
    QString flag;        ///< JSON value, empty for none
    bool before = false; ///< the record's trash flag at the start
    // The flag that the record named by type must have after the message, even when the message's
    // key matched no record.
    bool after = false;
    // Whether the message should save the record, which means one announcement from the library
    // and one list sent to the page.
    bool saved = false;
};

// Runs the same steps against three kinds of record, which are looked up in different ways:
// documents and media files by URL, jobs by id.
class TrashFlags : public LibraryWindowTest, public testing::WithParamInterface<TrashCase>
{
protected:
    /// Runs with the record the case names: the document, the media file or the job.
    template<typename Use> void withRecord(const QString &type, Use use) const
    {
        // The three records have different types, so the callback is a template parameter and is
        // called with a generic lambda. A type other than media or transcription falls through to
        // the document.
        if (type == u"media"_s)
            use(*library->media().getByURL(libraryURL(mediaFile)).value());
        else if (type == u"transcription"_s)
            use(*library->jobs().getByID(jobId).value());
        else
            use(*library->documents().getByURL(libraryURL(document)).value());
    }
    // Looks the record up again on each call, so it sees what was saved rather than an object that
    // a test still holds.
    bool trashOf(const QString &type) const
    {
        bool trash = false;
        withRecord(type, [&](const auto &row) { trash = row.trash(); });
        return trash;
    }
    void setTrashOf(const QString &type, bool flag) const
    {
        // The row is taken by value because the callback changes it; the save then writes the
        // changed copy to the library.
        withRecord(type, [&](auto row) {
            row.setTrash(flag);
            ASSERT_TRUE(row.save());
        });
    }
};

// Sends one setTrashFlag message and checks that a save, its announcement and the page's list come
// together or not at all.
TEST_P(TrashFlags, change_a_record_only_when_its_flag_differs)
{
    const TrashCase &c = GetParam();
    setTrashOf(c.type, c.before);
    // Setting the starting flag is itself a save and is announced, so its entry has to go before
    // the message's own are counted.
    changes.tables.clear();
    // With no delay the list goes out as soon as the event loop runs, but not before, which is why
    // posted must still be empty right after the message.
    makeWindow().setUpdateInterval(0);

    // The key is inserted as raw JSON, so a case decides whether it is a number or text. For a job
    // with id 1, key $JOB gives "key":1 and key "$JOB" in quotes gives "key":"1". The closing
    // brace is added last, after the optional flag.
    QString json = u"{\"name\":\"setTrashFlag\",\"type\":\"%1\",\"key\":%2"_s.arg(c.type, expand(c.key));
    if (!c.flag.isEmpty())
        json += u",\"flag\":"_s + c.flag;
    window->LibraryPage_JavaScriptMessage(parse(json + u'}'));

    EXPECT_TRUE(posted.isEmpty()) << "the list follows the save's announcement, not the message";
    EXPECT_EQ(trashOf(c.type), c.after);
    EXPECT_EQ(changes.tables.size(), c.saved ? 1 : 0);
    // An expected list is waited for. Where none is expected, the event loop runs for 100 ms so
    // that a wrong one has time to appear.
    if (c.saved)
        ASSERT_TRUE(QTest::qWaitFor([this] { return !posted.isEmpty(); }, LoadTimeoutMs));
    else
        QTest::qWait(100);
    // Only the list of the changed record's kind may be sent, not all three.
    const QString list = c.type == u"document"_s ? u"updateDocuments"_s
                         : c.type == u"media"_s  ? u"updateMedia"_s
                                                 : u"updateTranscriptions"_s;
    EXPECT_EQ(postedNames(), c.saved ? QStringList{list} : QStringList());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Each case that saves nothing does so for its own reason: the flag is already set, the URL is
// unknown, or the key is of the wrong kind, such as a job's id for a media file or a URL for a
// transcription. The key "$JOB; DROP TABLE job" begins with a valid id and must still match
// nothing.
INSTANTIATE_TEST_SUITE_P(
    LibraryWindow, TrashFlags,
    testing::Values(
        TrashCase{"document_into_trash", u"document"_s, u"\"$DOC_URL\""_s, u"true"_s, false, true, true},
        TrashCase{"flag_defaults_to_true", u"document"_s, u"\"$DOC_URL\""_s, {}, false, true, true},
        TrashCase{"document_restored", u"document"_s, u"\"$DOC_URL\""_s, u"false"_s, true, false, true},
        TrashCase{"same_flag_again", u"document"_s, u"\"$DOC_URL\""_s, u"true"_s, true, true, false},
        TrashCase{"unknown_url", u"document"_s, u"\"file:///nowhere/x.qixntr\""_s, u"true"_s, false, false, false},
        TrashCase{"media_by_url", u"media"_s, u"\"$MEDIA_URL\""_s, u"true"_s, false, true, true},
        TrashCase{"media_key_is_no_id", u"media"_s, u"\"$JOB\""_s, u"true"_s, false, false, false},
        TrashCase{"transcription_by_number", u"transcription"_s, u"$JOB"_s, u"true"_s, false, true, true},
        TrashCase{"transcription_by_text", u"transcription"_s, u"\"$JOB\""_s, {}, false, true, true},
        TrashCase{"transcription_key_not_numeric", u"transcription"_s, u"\"$JOB; DROP TABLE job\""_s, u"true"_s, false, false, false},
        TrashCase{"transcription_by_url", u"transcription"_s, u"\"$MEDIA_URL\""_s, u"true"_s, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- emptying the trash -------------------------------------------------------------------

class EmptyTrash : public LibraryWindowTest
{
protected:
    // Puts the base fixture's three records in the trash and adds a fourth that stays out of it,
    // so a test can tell emptying the trash from emptying the library.
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        // Everything in the trash but one more document.
        kept = writeFile(u"kept.qixntr"_s);
        ASSERT_TRUE(library->documents().addDocumentFile(kept, {}));
        auto doc = library->documents().getByURL(libraryURL(document)).value();
        doc->setTrash(true);
        ASSERT_TRUE(doc->save());
        auto media = library->media().getByURL(libraryURL(mediaFile)).value();
        media->setTrash(true);
        ASSERT_TRUE(media->save());
        auto job = library->jobs().getByID(jobId).value();
        job->setTrash(true);
        ASSERT_TRUE(job->save());
        // Made after the saves above, so the window has no changes waiting and posted holds only
        // what the test itself causes.
        makeWindow();
    }
    // Counts all rows, trashed ones included: two documents, one media file and one job give 4 at
    // the start.
    qsizetype rows() const
    {
        return library->documents().getAll()->size() + library->media().getAll()->size()
               + library->jobs().getAll()->size();
    }
    // The path of the one document outside the trash.
    QString kept;
};

// Covers both ways of not agreeing, the Cancel button and a box that is closed without a choice.
TEST_F(EmptyTrash, asks_and_a_cancel_or_a_dismissed_question_changes_nothing)
{
    // The answers are used up in order, one for each question, so the two calls below get Cancel
    // and then Dismissed.
    dialogs.addAnswer(DialogAnswer::Cancel);
    dialogs.addAnswer(DialogAnswer::Dismissed);
    window->emptyTrash();
    window->emptyTrash();
    ASSERT_EQ(dialogs.messages().size(), 2);
    const MessageRequest &question = dialogs.messages().first();
    EXPECT_EQ(question.message,
              u"Are you sure you want to empty the Library Trash? This action is not undoable."_s);
    EXPECT_EQ(question.explanation,
              u"Document files and media files in the Trash will only be removed from "
              u"QixNoterra's library; the files themselves will NOT be deleted. Transcriptions, "
              u"however, once deleted, cannot be recovered."_s);
    EXPECT_EQ(question.actionCaption, u"Empty Trash"_s);
    EXPECT_TRUE(question.cancelVisible);
    EXPECT_TRUE(question.cancelCaption.isEmpty()) << "the standard caption";
    // Still the four rows from SetUp, so neither answer deleted anything.
    EXPECT_EQ(rows(), 4);
    EXPECT_TRUE(posted.isEmpty());
}

// Follows the confirmed path: rows are deleted, files are left alone, and the page gets its lists
// at once, without waiting for the update timer.
TEST_F(EmptyTrash, confirmed_it_deletes_the_trashed_rows_and_sends_the_three_lists)
{
    dialogs.addAnswer(DialogAnswer::Action);
    window->emptyTrash();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(QFile::exists(document)) << "the files themselves stay";
    EXPECT_TRUE(QFile::exists(mediaFile));
    // ASSERT, because the lines below index into posted and need all three messages in this order.
    ASSERT_EQ(postedNames(),
              (QStringList{u"updateDocuments"_s, u"updateMedia"_s, u"updateTranscriptions"_s}));
    const QJsonArray documents = posted.at(0).value(u"documents"_s).toArray();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents.at(0).toObject().value(u"url"_s).toString(), libraryURL(kept));
    // Compares with an empty array on purpose: a missing key would give an undefined value and
    // fail, and the page needs the empty list to clear its rows.
    EXPECT_EQ(posted.at(1).value(u"media"_s), QJsonValue(QJsonArray()));
    EXPECT_EQ(posted.at(2).value(u"transcriptions"_s), QJsonValue(QJsonArray()));
}

// --- change tracking ----------------------------------------------------------------------

TEST_F(LibraryWindowTest, fifty_saves_within_one_period_send_one_list)
{
    makeWindow();
    // The standard period is 500 ms, and the timer stays idle until something changes.
    EXPECT_EQ(window->UpdateTimer()->interval(), 500);
    EXPECT_TRUE(window->UpdateTimer()->isSingleShot());
    EXPECT_FALSE(window->UpdateTimer()->isActive());
    // Shortened to keep the test quick, yet long enough for the fifty saves to fall within one
    // period.
    window->setUpdateInterval(100);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(library->documents().addDocumentFile(document, {}));
    // Changed tables are kept as a set, so fifty announcements leave a single entry.
    EXPECT_EQ(window->objectsToUpdate(), QSet<QString>{u"document"_s});
    EXPECT_TRUE(posted.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !posted.isEmpty(); }, LoadTimeoutMs));
    // Waits longer than one more period of 100 ms, so a second list would have arrived by now.
    QTest::qWait(150);
    EXPECT_EQ(postedNames(), QStringList{u"updateDocuments"_s});
    // Adding the same file fifty times leaves one row, because a document is known by its URL.
    EXPECT_EQ(posted.first().value(u"documents"_s).toArray().size(), 1);
    EXPECT_TRUE(window->objectsToUpdate().isEmpty());
    EXPECT_FALSE(window->UpdateTimer()->isActive());
}

// The job is saved before the document, yet the document list must go first: the order of sending
// is fixed and does not follow the order of the changes.
TEST_F(LibraryWindowTest, documents_go_before_transcriptions_whatever_changed_first)
{
    makeWindow().setUpdateInterval(20);
    auto job = library->jobs().getByID(jobId).value();
    job->setName(u"renamed"_s);
    ASSERT_TRUE(job->save());
    ASSERT_TRUE(library->documents().addDocumentFile(document, {}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return posted.size() == 2; }, LoadTimeoutMs));
    EXPECT_EQ(postedNames(), (QStringList{u"updateDocuments"_s, u"updateTranscriptions"_s}));
    // The second message is the transcription list, and its one entry must already have the new
    // name, so the list is read when it is sent.
    const QJsonObject exported = posted.at(1).value(u"transcriptions"_s).toArray().at(0).toObject();
    EXPECT_EQ(exported.value(u"name"_s).toString(), u"renamed"_s);
    EXPECT_FALSE(exported.contains(u"transcript"_s)) << "the job list leaves out the transcript";
    EXPECT_FALSE(exported.contains(u"log"_s));
    EXPECT_TRUE(window->objectsToUpdate().isEmpty());
}

// The window listens for one message from one sender. Each of the two broadcasts gets one of these
// wrong: the first has the right name from a foreign object, the second the right library with
// another name.
TEST_F(LibraryWindowTest, another_senders_announcement_is_not_heard)
{
    makeWindow().setUpdateInterval(0);
    QObject other;
    broadcaster.broadcastMessage(ZYL_Message(&other, u"library.changed"_s, {u"document"_s}));
    broadcaster.broadcastMessage(ZYL_Message(library.get(), u"library.opened"_s, {u"document"_s}));
    // Checked before the event loop runs, since with an interval of 0 a timer that was started
    // would soon have fired and be idle again.
    EXPECT_FALSE(window->UpdateTimer()->isActive());
    EXPECT_TRUE(window->objectsToUpdate().isEmpty());
    QTest::qWait(30);
    EXPECT_TRUE(posted.isEmpty());
}

// --- notifications ------------------------------------------------------------------------

TEST_F(LibraryWindowTest, notifications_wait_while_the_view_shows_its_error_page)
{
    // No library.html in the resources: the view shows its error page instead.
    makeWindow();
    LibraryDatabaseWindow::addNotification(window.get(), u"[preferences] one"_s);
    // The view's status and the window's readiness are different things: the view is Ready once
    // its error page has loaded, while pageIsReady stays false.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return window->LibraryPage()->status() == LocalPreactView::PageStatus::Ready; },
        LoadTimeoutMs));
    // Gives a notification sent by mistake time to show up in posted.
    QTest::qWait(50);
    EXPECT_FALSE(window->pageIsReady());
    EXPECT_TRUE(posted.isEmpty()) << "nothing goes to the error page";
    EXPECT_EQ(LibraryDatabaseWindow::pendingNotifications(), QStringList{u"[preferences] one"_s});
}

// Follows notifications through both states of the window: queued until the page is ready, then
// posted directly.
TEST_F(LibraryWindowTest, notifications_follow_the_lists_in_order_then_go_at_once)
{
    // Has to come before makeWindow, or the view would find no page to load.
    installPage();
    makeWindow();
    // Without a window the text can only be queued; it goes to the window that becomes ready
    // later.
    LibraryDatabaseWindow::addNotification(nullptr, u"first"_s);
    LibraryDatabaseWindow::addNotification(window.get(), u"second"_s);
    EXPECT_EQ(LibraryDatabaseWindow::pendingNotifications(),
              (QStringList{u"first"_s, u"second"_s}));
    ASSERT_TRUE(waitForReady());
    // The lists come first and the queue follows in the order it was filled.
    EXPECT_EQ(postedNames(),
              (QStringList{u"updateDocuments"_s, u"updateMedia"_s, u"updateTranscriptions"_s,
                           u"addNotification"_s, u"addNotification"_s}));
    EXPECT_EQ(posted.at(3).value(u"message"_s).toString(), u"first"_s);
    EXPECT_EQ(posted.at(4).value(u"message"_s).toString(), u"second"_s);
    EXPECT_TRUE(LibraryDatabaseWindow::pendingNotifications().isEmpty());

    posted.clear();
    LibraryDatabaseWindow::addNotification(window.get(), u"third"_s);
    // Checked without any wait, because a ready page gets the message within the call itself.
    EXPECT_EQ(postedNames(), QStringList{u"addNotification"_s});
    EXPECT_TRUE(LibraryDatabaseWindow::pendingNotifications().isEmpty());

    // A reload of the page gets the lists again.
    posted.clear();
    // Reloading makes the page report itself ready a second time, which must send the lists again,
    // as the new page starts empty.
    window->LibraryPage()->ExecuteJavaScript(u"location.reload()"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return posted.size() >= 3; }, LoadTimeoutMs));
    // Also shows that notifications already delivered are not repeated after a reload.
    EXPECT_EQ(postedNames(),
              (QStringList{u"updateDocuments"_s, u"updateMedia"_s, u"updateTranscriptions"_s}));
}

// A page that is still loading may miss a message, so the window remembers the category and
// repeats it when the page is ready.
TEST_F(LibraryWindowTest, a_category_asked_for_while_loading_is_sent_again_once_ready)
{
    installPage();
    makeWindow();
    window->showCategory(u"media"_s);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(postedNames(), QStringList{u"setCategory"_s}) << "posted at once all the same";
    ASSERT_TRUE(waitForReady());
    // The repeated category comes after the lists, five messages in all counting the early one.
    EXPECT_EQ(postedNames(), (QStringList{u"setCategory"_s, u"updateDocuments"_s, u"updateMedia"_s,
                                          u"updateTranscriptions"_s, u"setCategory"_s}));
    EXPECT_EQ(posted.last().value(u"category"_s).toString(), u"media"_s);
    posted.clear();
    window->showCategory(u"trans"_s);
    // On a ready page one message is enough, so nothing is repeated.
    EXPECT_EQ(postedNames(), QStringList{u"setCategory"_s});
}

// Checks that a message logged on a worker thread reaches the window, and that the window is
// created on the main thread.
TEST_F(LibraryWindowTest, the_first_logged_notification_makes_the_window_from_any_thread)
{
    int made = 0;
    // The notifier asks this function for a window when it has something to show. It makes one
    // only if there is none yet, and counts that in made.
    LibraryNotifier notifier([this, &made] {
        if (!window) {
            ++made;
            makeWindow().show();
        }
        return window.get();
    });
    Logger::setNotifier(&notifier);
    // The join blocks the main thread until the worker is done and no events run meanwhile, so the
    // window cannot exist yet on the next line.
    std::thread([] { Logger::notify(u"preferences"_s, u"log.level is set"_s); }).join();
    EXPECT_FALSE(window) << "made on the main thread, not the logger's";
    // Only here does the event loop run and take up the call that the worker left for the main
    // thread.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window != nullptr; }, LoadTimeoutMs));
    Logger::notify(u"preferences"_s, u"debug.server is set"_s);
    // Lets the second notification arrive as well, in case it too goes through the event loop.
    QTest::qWait(20);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(window->isVisible());
    // The category is put in brackets before the text. Both stay queued because no page was
    // installed and the window never becomes ready.
    EXPECT_EQ(LibraryDatabaseWindow::pendingNotifications(),
              (QStringList{u"[preferences] log.level is set"_s,
                           u"[preferences] debug.server is set"_s}));
    // The logger keeps a pointer to the local notifier, so it has to be cleared before the
    // function returns.
    Logger::setNotifier(nullptr);
}

// --- closing ------------------------------------------------------------------------------

TEST_F(LibraryWindowTest, closing_hides_it_while_another_main_window_shows)
{
    makeWindow().show();
    // QWidget::close returns false when the close event is refused, and here that goes together
    // with a hidden window.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(host.calls, QStringList{u"last window?"_s});
    window->show();
    EXPECT_FALSE(window->close()) << "and again after it was shown";
}

// When no other main window is left, the close is refused and the window also stays visible.
TEST_F(LibraryWindowTest, the_last_main_window_stays_while_the_quit_comes)
{
    host.lastWindow = true;
    makeWindow().show();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
}

// During a quit the close must be accepted, since a refusal would hold the quit up.
TEST_F(LibraryWindowTest, while_quitting_it_closes)
{
    host.quitting = true;
    makeWindow().show();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(host.calls.isEmpty()) << "no last-window question while quitting";
}

// Runs the menu command through the registry and expects the same two outcomes as the close box,
// hidden or left standing, depending on the host's answer.
TEST_F(LibraryWindowTest, file_close_window_is_enabled_and_acts_like_the_close_box)
{
    MenuRegistry menus;
    makeWindow(&menus).show();
    EXPECT_TRUE(menus.hasMenuBar(window.get()));
    // The pass lets the window enable its menu items, so their state is checked only after it.
    menus.runPass(window.get());
    // ASSERT, since the next line uses the pointer.
    ASSERT_NE(menus.menuItem(u"FileClose"_s), nullptr);
    EXPECT_TRUE(menus.menuItem(u"FileClose"_s)->isEnabled());
    EXPECT_FALSE(menus.menuItem(u"FileSave"_s)->isEnabled()) << "the window enables nothing else";

    host.lastWindow = true;
    // The result tells that the command was carried out, not that the window closed: it is true
    // here although the window stays visible.
    EXPECT_TRUE(menus.choose(window.get(), u"FileClose"_s));
    EXPECT_TRUE(window->isVisible());
    host.lastWindow = false;
    EXPECT_TRUE(menus.choose(window.get(), u"FileClose"_s));
    EXPECT_FALSE(window->isVisible());
    // One question for each choice of the command, so the host is asked afresh each time and the
    // first answer is not kept.
    EXPECT_EQ(host.calls, (QStringList{u"last window?"_s, u"last window?"_s}));
}

} // namespace
