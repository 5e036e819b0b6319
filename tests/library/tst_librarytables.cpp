/*
 * Checks how document, media and job objects turn into library rows and back. Tests fill an object
 * through its setters or the add helpers, save it, then read it again by id, by address or through
 * the full list. They share a fixture that also collects change messages and dialogs, so a test
 * can tell a save that went through from one that was refused or rolled back. Where a test counts
 * messages or log lines, it clears the list or starts the log capture just before the step it
 * measures.
 */
#include "librarytesting.h"
#include "storage/logcapture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// GoogleTest builds a new object of this class for each test, so rows, change lines and dialogs
// from one test never reach another.
class LibraryTables : public testing::Test
{
protected:
    // Declared before the library because members are built in order and destroyed in reverse: the
    // library is made from f and must be gone before f is.
    LibraryFixture f;
    std::unique_ptr<LibraryDatabase> library = f.memory();

    // Fills the four columns a job must have before it can be saved (name, media address, tool and
    // completion time) but leaves the job unsaved, so callers can set more before calling save().
    JobObject finishedJob(const QString &name)
    {
        JobObject job = library->jobs().newJob();
        job.setName(name);
        job.setMediaURL(u"file:///media/"_s + name);
        job.setTool(u"whisper"_s);
        // The fixed offset of 3600 seconds, one hour east of UTC, lets a later test see whether
        // the offset itself survives storage and not just the moment in time.
        job.setCompletedAt(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3600)));
        return job;
    }
};

// --- the generic mapping ----------------------------------------------------------------------

TEST_F(LibraryTables, saving_a_new_object_inserts_once_and_the_id_is_known_when_the_change_is_heard)
{
    // Starts at -2 because -1 is the id of an unsaved object and saved ids are above 0, so a
    // message that never came can't be mistaken for either.
    qint64 idHeard = -2;
    struct IdProbe : ZYL_Listener
    {
        // Set after the probe is built, since the function has to read the library by the row's
        // address; it must be filled before the save that triggers it.
        std::function<void()> heard;
        void handleMessage(const ZYL_Message &) override { heard(); }
    } probe;
    DocumentObject row = *library->documents().getOrCreate(u"file:///a.qixntr"_s);
    // Looks the row up from inside the change message. value() throws if there is no row, so this
    // works only when the insert can already be read at the time listeners are told.
    probe.heard
        = [&] { idHeard = library->documents().getByURL(u"file:///a.qixntr"_s)->value().id(); };
    f.broadcaster.addTypeListener(&probe, library.get(), u"library.changed"_s);
    row.setFilename(u"a.qixntr"_s);
    // An empty address still counts as a value given; leaving the setter out would make the object
    // incomplete and the save would be refused.
    row.setMediaURL({});
    row.setLastOpened(QDateTime::currentDateTime());
    ASSERT_TRUE(row.save());
    EXPECT_GT(row.id(), 0);
    // Compared straight after save() with no event loop run, so the message has to be delivered
    // before save() returns.
    EXPECT_EQ(idHeard, row.id());
    row.setFilename(u"renamed.qixntr"_s);
    ASSERT_TRUE(row.save());
    auto all = library->documents().getAll();
    ASSERT_EQ(all->size(), 1);
    EXPECT_EQ(all->first().filename(), u"renamed.qixntr"_s);
    // One line for the insert and one for the update that renamed the row.
    EXPECT_EQ(f.changes.lines.size(), 2);
}

// Only the address is set here, so save() stops at its own validity check and nothing reaches the
// table.
TEST_F(LibraryTables, an_object_missing_a_column_is_not_saved)
{
    DocumentObject row = *library->documents().getOrCreate(u"file:///b.qixntr"_s);
    EXPECT_FALSE(row.isValid());
    const Result<void> saved = row.save();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().detail, u"Attempt to save invalid object"_s);
    EXPECT_TRUE(library->documents().getAll()->isEmpty());
    // A known column without a value and a name that is no column give different errors. The id
    // belongs to the second kind: it is kept apart from the mapped fields.
    EXPECT_EQ(row.getTavuValue(u"filename"_s).error().detail,
              u"Missing field data for: filename"_s);
    EXPECT_EQ(row.getJSONValue(u"id"_s).error().detail, u"Unknown field name: id"_s);
    // A copy taken before the failing call, so the comparison shows that a refused name leaves the
    // data untouched.
    const QJsonObject before = row.data();
    EXPECT_FALSE(row.setFieldValue(u"nope"_s, 1));
    EXPECT_EQ(row.data(), before);
}

TEST_F(LibraryTables, a_duplicate_url_is_shown_logged_rolled_back_and_keeps_id_minus_1)
{
    library->documents().addDocumentFile(f.writeFile(u"a.qixntr"_s, "x"), {});
    // Made with newObject() because getOrCreate() would find the existing row by its address and
    // turn the save into an update. The other columns are filled in, so it is the repeated address
    // that makes the save fail, not the validity check.
    DocumentObject copy = DocumentObject(library->documents().newObject());
    copy.setFilename(u"a.qixntr"_s);
    copy.setUrl(libraryURL(f.dir.filePath(u"a.qixntr"_s)));
    copy.setMediaURL({});
    copy.setLastOpened(QDateTime::currentDateTime());
    // Drops the line left by adding the first document, so the later check sees only what the
    // failed save sent.
    f.changes.lines.clear();
    LogCapture log;
    EXPECT_FALSE(copy.save());
    EXPECT_EQ(copy.id(), -1);
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    EXPECT_TRUE(f.dialogs.messages.first().startsWith(u"Error adding document to Library: "_s));
    EXPECT_EQ(log.countContaining(u"ERROR [history] Error adding document to Library: "_s), 1);
    EXPECT_TRUE(f.changes.lines.isEmpty());
    EXPECT_EQ(library->documents().getAll()->size(), 1);
    // No transaction is left open: the next save goes through.
    EXPECT_TRUE(library->media().addMediaFile(f.writeFile(u"a.wav"_s, "x")));
}

// The object outlives its row: emptying the trash deletes the row while the object keeps its old
// id. Saving then takes the update path, matches no row and must not fall back to an insert.
TEST_F(LibraryTables, updating_a_row_that_has_gone_warns_gives_not_found_and_inserts_nothing)
{
    library->documents().addDocumentFile(f.writeFile(u"a.qixntr"_s, "x"), {});
    DocumentObject row = library->documents().getAll()->first();
    row.setTrash(true);
    ASSERT_TRUE(row.save());
    ASSERT_TRUE(library->emptyTrash());
    f.changes.lines.clear();
    LogCapture log;
    row.setTrash(false);
    const Result<void> saved = row.save();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, ErrorCode::NotFound);
    EXPECT_EQ(log.countContaining(u"WARN [history]"_s), 1);
    EXPECT_TRUE(library->documents().getAll()->isEmpty());
    EXPECT_TRUE(f.changes.lines.isEmpty());
    EXPECT_TRUE(f.dialogs.messages.isEmpty());
}

TEST_F(LibraryTables, get_record_by_id_gives_none_for_a_missing_row)
{
    library->media().addMediaFile(f.writeFile(u"a.wav"_s, "abc"));
    const qint64 id = library->media().getAll()->first().id();
    auto found = library->media().getRecordByID(id);
    ASSERT_TRUE(found && *found);
    EXPECT_EQ((*found)->id(), id);
    // The outer result succeeds and the optional inside is empty: a missing row is an answer, not
    // an error.
    EXPECT_FALSE(*library->media().getRecordByID(id + 100));
}

// --- documents and media ----------------------------------------------------------------------

TEST_F(LibraryTables, add_document_records_a_saved_document_and_refreshes_its_row_keeping_trash)
{
    TranscriptDocument untitled(f.documents.services);
    // A document without a file and a null pointer are both passed over without adding a row.
    library->addDocument(&untitled);
    library->addDocument(nullptr);
    EXPECT_TRUE(library->documents().getAll()->isEmpty());

    const QString media = f.writeFile(u"clip.wav"_s, "abcd");
    const QString path = f.writeDocument(
        u"one.qixntr"_s, [&](const QString &doc) { return f.fileMedia(media, doc); });
    auto document = TranscriptDocument::openFile(path, f.documents.services);
    ASSERT_TRUE(document);
    library->addDocument(document->get());
    auto rows = library->documents().getAll();
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().filename(), u"one.qixntr"_s);
    EXPECT_EQ(rows->first().url(), libraryURL(path));
    EXPECT_EQ(rows->first().mediaURL(), libraryURL(media));
    EXPECT_FALSE(rows->first().trash());
    // Marks the row as trash before the same document is added again, to show that the refresh
    // keeps a flag the user set.
    rows->first().setTrash(true);
    rows->first().save();
    library->addDocument(document->get());
    rows = library->documents().getAll();
    ASSERT_EQ(rows->size(), 1);
    EXPECT_TRUE(rows->first().trash());

    // With the file gone from disk, adding the document again neither removes its row nor makes a
    // second one.
    QFile::remove(path);
    library->addDocument(document->get());
    EXPECT_EQ(library->documents().getAll()->size(), 1);
}

TEST_F(LibraryTables, add_media_records_file_media_only_and_follows_the_size)
{
    const QString media = f.writeFile(u"clip.wav"_s, "abcd");
    const MediaReference web
        = MediaReference::newURLReference(u"https://example.org/v"_s, {}, f.documents.preferences);
    const MediaReference offline
        = MediaReference::newOfflineReference(u"clock"_s, {}, f.documents.preferences);
    // Web and offline references have no file to record, so they add no row, and neither does
    // null.
    library->addMedia(&web);
    library->addMedia(&offline);
    library->addMedia(nullptr);
    EXPECT_TRUE(library->media().getAll()->isEmpty());

    const MediaReference file = f.fileMedia(media, {});
    library->addMedia(&file);
    // The same path is rewritten from 4 bytes to 8, so the second add must update the size in the
    // existing row and not add another.
    f.writeFile(u"clip.wav"_s, "abcdefgh");
    library->addMedia(&file);
    auto rows = library->media().getAll();
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().size(), 8);
    EXPECT_EQ(rows->first().url(), libraryURL(media));
    EXPECT_TRUE(rows->first().lastViewed().has_value());
}

// Rows are told apart by full address, not by file name: x/a.qixntr and y/a.qixntr give two rows.
// An address not yet known gives an unsaved object with id -1, and looking it up afterwards still
// finds nothing.
TEST_F(LibraryTables, same_file_names_in_two_folders_are_two_rows_and_get_or_create_saves_nothing)
{
    QDir(f.dir.path()).mkdir(u"x"_s);
    QDir(f.dir.path()).mkdir(u"y"_s);
    library->documents().addDocumentFile(f.writeFile(u"x/a.qixntr"_s, "1"), {});
    library->documents().addDocumentFile(f.writeFile(u"y/a.qixntr"_s, "2"), {});
    EXPECT_EQ(library->documents().getAll()->size(), 2);
    DocumentObject fresh = *library->documents().getOrCreate(u"file:///nowhere.qixntr"_s);
    EXPECT_EQ(fresh.id(), -1);
    EXPECT_EQ(fresh.url(), u"file:///nowhere.qixntr"_s);
    EXPECT_FALSE(fresh.trash());
    EXPECT_FALSE(*library->documents().getByURL(u"file:///nowhere.qixntr"_s));
    EXPECT_EQ(library->documents().getAll()->size(), 2);
}

TEST_F(LibraryTables, names_with_quotes_semicolons_and_comment_marks_are_kept_as_typed)
{
    // Every value goes to the database bound, never spliced into the statement's text.
    const QStringList names{u"it's.qixntr"_s, u"say \"hi\".qixntr"_s,
                            u"a; DROP TABLE document;.qixntr"_s, u"x -- y.qixntr"_s,
                            u"') OR 1=1 --.qixntr"_s};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString media = f.writeFile(name + u".wav"_s, "abc");
        const QString document = f.writeFile(name, "x");
        // Twice each: the second finds its row by the address.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(library->media().addMediaFile(media));
            ASSERT_TRUE(library->documents().addDocumentFile(document, libraryURL(media)));
        }
        auto row = library->documents().getByURL(libraryURL(document));
        ASSERT_TRUE(row && *row);
        EXPECT_EQ((*row)->filename(), name);
        EXPECT_EQ((*row)->mediaURL(), libraryURL(media));
        auto mediaRow = library->media().getByURL(libraryURL(media));
        ASSERT_TRUE(mediaRow && *mediaRow);
        EXPECT_EQ((*mediaRow)->url(), libraryURL(media));

        // The first save inserts and the second updates, so both statements meet the awkward name.
        JobObject job = finishedJob(name);
        ASSERT_TRUE(job.save());
        job.setName(u"renamed "_s + name);
        ASSERT_TRUE(job.save());
        auto read = library->jobs().getByID(job.id());
        ASSERT_TRUE(read && *read);
        EXPECT_EQ((*read)->name(), u"renamed "_s + name);
        EXPECT_EQ((*read)->mediaURL(), u"file:///media/"_s + name);

        // The name serves as both key and value, so the lookup and the stored text are tested
        // together.
        ASSERT_TRUE(library->settings().set(name, name));
        EXPECT_EQ(library->settings().get(name, {}).valueOr({}), name);
    }
    // Five names, each added twice, must leave five rows; a broken statement or a failed address
    // lookup would change the count.
    EXPECT_EQ(library->documents().getAll()->size(), names.size());
    EXPECT_EQ(library->media().getAll()->size(), names.size());
    EXPECT_EQ(library->jobs().getAll()->size(), names.size());
}

TEST_F(LibraryTables, exports_carry_exactly_the_columns_with_json_types)
{
    library->documents().addDocumentFile(f.writeFile(u"a.qixntr"_s, "x"), u"https://e.org/v"_s);
    library->media().addMediaFile(f.writeFile(u"a.wav"_s, "abc"));
    const QJsonObject document = library->documents().getAll()->first().exportToLibrary();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. The id is not
    // among them.
    EXPECT_EQ(document.keys(),
              (QStringList{u"filename"_s, u"last_opened"_s, u"media_url"_s, u"trash"_s, u"url"_s}));
    EXPECT_TRUE(document.value(u"trash"_s).isBool());
    // A date and time with its offset, such as 2024-03-05T14:07:09+01:00, is 10 + 1 + 8 + 6 = 25
    // characters; without the offset it would be shorter.
    EXPECT_EQ(document.value(u"last_opened"_s).toString().size(), 25);
    const QJsonObject media = library->media().getAll()->first().exportToLibrary();
    EXPECT_EQ(media.keys(),
              (QStringList{u"last_viewed"_s, u"name"_s, u"size"_s, u"trash"_s, u"url"_s}));
    EXPECT_EQ(media.value(u"size"_s).toVariant(), QVariant(qint64(3)));
}

// --- jobs -------------------------------------------------------------------------------------

TEST_F(LibraryTables, a_new_job_has_the_defaults_and_needs_its_four_columns)
{
    JobObject job = library->jobs().newJob();
    EXPECT_EQ(job.id(), -1);
    EXPECT_TRUE(job.params().isEmpty());
    EXPECT_EQ(job.mediaDuration(), 0.0);
    EXPECT_EQ(job.transcript(), QString());
    EXPECT_FALSE(job.trash());
    EXPECT_FALSE(job.error());
    EXPECT_FALSE(job.isValid());
    // The defaults alone are not enough: the name, media address, tool and completion time are
    // still missing, so the save is refused.
    EXPECT_EQ(job.save().error().detail, u"Attempt to save invalid object"_s);
    EXPECT_TRUE(library->jobs().getAll()->isEmpty());
    EXPECT_FALSE(*library->jobs().getByID(-1));
}

TEST_F(LibraryTables, a_job_saves_reads_back_by_id_and_exports_without_transcript_and_log)
{
    JobObject job = finishedJob(u"talk.wav"_s);
    // params() is copied, changed and set back as a whole; changing the copy alone would not touch
    // the job.
    QJsonObject params = job.params();
    params.insert(u"model"_s, u"ggml-tiny.bin"_s);
    params.insert(u"translate_en"_s, true);
    job.setParams(params);
    job.setMediaDuration(3.5);
    // Long enough to show that a large transcript comes back uncut.
    job.setTranscript(QString(8192, u'x'));
    job.setLog(u"{\"output\":\"ok\"}"_s);
    ASSERT_TRUE(job.save());
    EXPECT_EQ(f.changes.lines, QStringList{u"library.changed job"_s});

    auto read = library->jobs().getByID(job.id());
    ASSERT_TRUE(read && *read);
    // The first star opens the result and the second the optional. The reference points into read,
    // which must stay alive while it is used.
    const JobObject &back = **read;
    EXPECT_EQ(back.params().value(u"model"_s).toString(), u"ggml-tiny.bin"_s);
    EXPECT_EQ(back.transcript().size(), 8192);
    EXPECT_EQ(back.completedAt()->offsetFromUtc(), 3600);
    const QJsonObject exported = back.exportToLibrary();
    // The id is exported as text, not as a number, and an unsaved job gives "-1".
    EXPECT_EQ(exported.value(u"id"_s).toString(), QString::number(job.id()));
    EXPECT_FALSE(exported.contains(u"transcript"_s));
    EXPECT_FALSE(exported.contains(u"log"_s));
    EXPECT_EQ(exported.size(), 10);
    EXPECT_TRUE(exported.value(u"error"_s).isBool());
    EXPECT_EQ(library->jobs().newJob().exportToLibrary().value(u"id"_s).toString(), u"-1"_s);

    auto listed = library->jobs().exportAllToLibrary();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1);
    // The list export must match the single export key for key, so it also leaves out the
    // transcript and the log.
    EXPECT_EQ(listed->first().toObject(), exported);
}

// The trash flag is only a mark: neither the full list nor the lookup by id filters on it.
TEST_F(LibraryTables, a_trashed_job_is_still_listed_and_found)
{
    JobObject job = finishedJob(u"a.wav"_s);
    job.setTrash(true);
    job.setError(true);
    ASSERT_TRUE(job.save());
    EXPECT_TRUE(library->jobs().getAll()->first().trash());
    EXPECT_TRUE((*library->jobs().getByID(job.id()))->error());
}

TEST_F(LibraryTables, bad_params_text_reads_as_an_empty_object_with_one_line)
{
    JobObject job = finishedJob(u"a.wav"_s);
    ASSERT_TRUE(job.save());
    // Written with plain SQL because the setters take a JSON object and a date, and so could not
    // store text that is neither. There is no WHERE clause, which is fine with a single row.
    QSqlQuery(library->db()).exec(u"UPDATE job SET params='{broken', completed_at='soon'"_s);
    LogCapture log;
    auto read = library->jobs().getByID(job.id());
    // Damaged columns don't cost the row: the job is still found, with empty params and no
    // completion time, and each bad column logs exactly one line.
    ASSERT_TRUE(read && *read);
    EXPECT_TRUE((*read)->params().isEmpty());
    EXPECT_FALSE((*read)->completedAt().has_value());
    EXPECT_EQ(log.countContaining(u"ERROR [JSON field] Could not load JSON from database: "_s), 1);
    EXPECT_EQ(log.countContaining(u"ERROR [history] completed_at"_s), 1);
}

} // namespace
