/*
 * Checks how a library starts on a missing, valid, half-made, foreign or damaged file, and then
 * how settings, trash and change announcements behave. A test prepares files through
 * LibraryFixture, calls load() or memory(), and compares the library's rows with the notices, log
 * lines and broadcasts it caused. Where the file itself matters, it is read through RawDatabase or
 * compared by digest. Tests that compare bytes reset the library first, so that its connection is
 * closed and a write made on closing would show up.
 */
#include "librarytesting.h"
#include "storage/folderlock.h"
#include "storage/logcapture.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// --- a first start and a reopen ---------------------------------------------------------------

TEST(LibraryStart, first_start_creates_the_schema_and_imports_the_recent_files)
{
    LibraryFixture f;
    // The length comes back as the size of the media row, 1234.
    const QString media = f.writeFile(u"talk.wav"_s, QByteArray(1234, 'x'));
    const QString gone = f.writeFile(u"gone.wav"_s, "x");
    const QString one = f.writeDocument(
        u"one.qixntr"_s, [&](const QString &doc) { return f.fileMedia(media, doc); });
    const QString two = f.writeDocument(
        u"two.qixntr"_s, [&](const QString &doc) { return f.fileMedia(media, doc); });
    const QString web = f.writeDocument(u"web.qixntr"_s, [&](const QString &doc) {
        return MediaReference::newURLReference(u"https://example.org/a.mp4"_s, doc,
                                               f.documents.preferences);
    });
    const QString lost = f.writeDocument(
        u"lost.qixntr"_s, [&](const QString &doc) { return f.fileMedia(gone, doc); });
    // Removed after lost.qixntr was saved, so that document names media that no longer exists. It
    // still gets a row, with an empty media URL.
    QFile::remove(gone);
    // Seven entries, of which the first four become document rows. The missing file, the text file
    // and the entry that does not resolve are passed over.
    f.recents.files = {one,
                       two,
                       web,
                       lost,
                       f.dir.filePath(u"missing.qixntr"_s),
                       f.writeFile(u"notes.txt"_s, "not a transcript"),
                       QString()};

    auto library = f.load();
    EXPECT_FALSE(library->isInMemory());
    EXPECT_TRUE(f.notices.reasons.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.libraryPath() + u".partial"_s));

    RawDatabase raw(f.libraryPath());
    EXPECT_EQ(raw.text(u"SELECT value FROM setting WHERE key='schema'"_s), u"1"_s);
    EXPECT_EQ(raw.text(u"SELECT value FROM setting WHERE key='minimumAppVersion'"_s),
              u"3.0.0.358"_s);
    // SQLite keeps the text of a create statement but writes its first words as CREATE TABLE and
    // drops the closing semicolon, so the expected text gets the same changes. Splitting at a
    // semicolon with a line break takes the semicolon off every statement but possibly the last,
    // which the loop trims.
    const QStringList statements = LibraryDatabase::schemaText().split(u";\n"_s);
    const QList<QVariantList> stored
        = raw.rows(u"SELECT sql FROM sqlite_master WHERE type='table' ORDER BY rowid"_s);
    // The loop below reads four entries by index, so a wrong count has to stop the test here.
    ASSERT_EQ(stored.size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        QString expected = statements.at(i);
        expected.replace(u"create table"_s, u"CREATE TABLE"_s);
        if (expected.endsWith(u';'))
            expected.chop(1);
        EXPECT_EQ(stored.at(i).first().toString(), expected);
    }

    auto documents = library->documents().getAll();
    ASSERT_TRUE(documents);
    ASSERT_EQ(documents->size(), 4);
    QHash<QString, DocumentObject> byName;
    for (const DocumentObject &row : *documents)
        byName.insert(row.filename(), row);
    EXPECT_EQ(byName.value(u"one.qixntr"_s, documents->first()).mediaURL(), libraryURL(media));
    EXPECT_EQ(byName.value(u"two.qixntr"_s, documents->first()).mediaURL(), libraryURL(media));
    EXPECT_EQ(byName.value(u"web.qixntr"_s, documents->first()).mediaURL(),
              u"https://example.org/a.mp4"_s);
    EXPECT_EQ(byName.value(u"lost.qixntr"_s, documents->first()).mediaURL(), QString());
    // Compared in whole seconds, since the stored date text has no fractions while a file time may
    // have them. An imported document counts as last opened when its file was last modified.
    EXPECT_EQ(byName.value(u"one.qixntr"_s, documents->first()).lastOpened()->toSecsSinceEpoch(),
              QFileInfo(one).lastModified().toSecsSinceEpoch());

    auto mediaRows = library->media().getAll();
    ASSERT_TRUE(mediaRows);
    // one.qixntr and two.qixntr share talk.wav, which gives one row. The web address and the lost
    // file give none.
    ASSERT_EQ(mediaRows->size(), 1);
    EXPECT_EQ(mediaRows->first().size(), 1234);
    EXPECT_EQ(mediaRows->first().name(), u"talk.wav"_s);
    EXPECT_EQ(mediaRows->first().lastViewed()->toSecsSinceEpoch(),
              QFileInfo(one).lastModified().toSecsSinceEpoch());
    // The shared media file is announced once although two documents name it, and each of the four
    // imported documents is announced once.
    EXPECT_EQ(f.changes.lines.count(u"library.changed media"_s), 1);
    EXPECT_EQ(f.changes.lines.count(u"library.changed document"_s), 4);
}

TEST(LibraryStart, a_later_start_opens_the_file_quietly_and_adds_nothing)
{
    LibraryFixture f;
    f.recents.files = {f.writeDocument(u"one.qixntr"_s)};
    // The returned library is destroyed at the end of this statement, so the file is closed before
    // its digest is taken.
    f.load();
    const QByteArray before = fileDigest(f.libraryPath());
    // Starts after the first load, so the lines of creating the library are not counted against
    // the quiet second start.
    LogCapture log;
    auto library = f.load();
    EXPECT_FALSE(library->isInMemory());
    EXPECT_TRUE(f.notices.reasons.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(library->documents().getAll()->size(), 1);
    library.reset();
    EXPECT_EQ(fileDigest(f.libraryPath()), before);
}

TEST(LibraryStart, a_half_made_library_left_by_a_killed_first_start_is_built_afresh)
{
    LibraryFixture f;
    f.makeSettingsFolder();
    const QString partial = f.libraryPath() + u".partial"_s;
    {
        // The first table made, then the start was killed: its journal is left too.
        RawDatabase raw(partial);
        ASSERT_TRUE(raw.exec(LibraryDatabase::schemaText().split(u";\n"_s).first()));
    }
    // SQLite looks for a journal under the database name with -journal added. One left behind
    // could be taken for the journal of the newly built file, so both leftovers have to go.
    QFile journal(partial + u"-journal"_s);
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("left by a killed start");
    journal.close();
    f.recents.files = {f.writeDocument(u"one.qixntr"_s)};

    LogCapture log;
    auto library = f.load();
    EXPECT_FALSE(library->isInMemory()) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(f.notices.reasons.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_FALSE(QFileInfo::exists(journal.fileName()));
    ASSERT_TRUE(library->documents().addDocumentFile(f.writeFile(u"two.qixntr"_s, "x"), {}));
    library.reset();

    // The run's history is in the file the next start opens.
    auto next = f.load();
    EXPECT_FALSE(next->isInMemory());
    // One row from the import and one added during the run. The recent list still names
    // one.qixntr, and the second start does not add it again.
    EXPECT_EQ(next->documents().getAll()->size(), 2);
}

TEST(LibraryStart, the_tables_print_the_schema_the_file_is_made_from)
{
    LibraryFixture f;
    auto library = f.memory();
    EXPECT_EQ(library->createDatabaseStatement(), LibraryDatabase::schemaText());
    // Pins the line layout of the schema text, so adding or removing a column line has to be
    // matched here.
    EXPECT_EQ(LibraryDatabase::schemaText().count(u'\n'), 30);
}

// --- files that are not usable ----------------------------------------------------------------

struct BadFileCase
{
    const char *name;
    // Runs before load() and leaves the unusable file or folder at the library path.
    std::function<void(LibraryFixture &)> make;
    LibraryLoadReason reason;
    // False for a path that cannot be opened at all, where the notice comes before the memory
    // library. True where the file opens and its content is refused, as the memory library is then
    // open first.
    bool memoryBeforeNotice;
    // Part of a log line that has to appear exactly once.
    const char *logLine;
};

// The connection closes when the function returns, so load() later finds a finished file that
// nobody holds open.
void makeSqlite(LibraryFixture &f, const QStringList &statements)
{
    f.makeSettingsFolder();
    RawDatabase raw(f.libraryPath());
    for (const QString &statement : statements)
        raw.exec(statement);
}

// The version is put in as text, which lets the cases use abc as well as numbers.
void makeSchema(LibraryFixture &f, const QString &version)
{
    makeSqlite(f, {u"create table setting (key TEXT UNIQUE NOT NULL, value TEXT NOT NULL)"_s,
                   u"insert into setting values ('schema', '"_s + version + u"')"_s});
}

class LibraryBadFile : public testing::TestWithParam<BadFileCase>
{
};

TEST_P(LibraryBadFile, is_explained_left_untouched_and_the_run_uses_memory)
{
    const BadFileCase &c = GetParam();
    LibraryFixture f;
    c.make(f);
    // A folder at the library path has an empty digest before and after, so its kind is compared
    // separately.
    const bool folder = QFileInfo(f.libraryPath()).isDir();
    const QByteArray before = fileDigest(f.libraryPath());
    // The list of names catches files added beside the library, such as a partial, journal or
    // damaged copy, which the digest of Library.db would not show.
    const QStringList entriesBefore
        = QDir(f.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    LogCapture log;

    auto library = f.load();

    ASSERT_EQ(f.notices.reasons.size(), 1);
    EXPECT_EQ(f.notices.reasons.first(), c.reason);
    EXPECT_EQ(f.notices.memoryAtNotice.first(), c.memoryBeforeNotice);
    EXPECT_TRUE(library->isInMemory());
    EXPECT_EQ(log.countContaining(QString::fromUtf8(c.logLine)), 1)
        << log.lines().join(u'\n').toStdString();
    // The run still records, in memory.
    EXPECT_TRUE(library->media().addMediaFile(f.writeFile(u"a.wav"_s, "abc")));
    // a.wav lies in the temporary folder above the settings folder, so writing it does not disturb
    // the comparison of entries below.
    EXPECT_EQ(library->media().getAll()->size(), 1);
    library.reset();
    EXPECT_EQ(QFileInfo(f.libraryPath()).isDir(), folder);
    EXPECT_EQ(fileDigest(f.libraryPath()), before);
    EXPECT_EQ(QDir(f.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              entriesBefore);
}

// Makes a valid library, closes it and overwrites everything after the first 100 bytes, the length
// of SQLite's file header. Byte 100, for example, becomes 3700 & 0xff = 116. The file still looks
// like a database by its header, but its tables cannot be read. The load in here gives no notice,
// so the test still counts exactly one.
QByteArray damagedLibrary(LibraryFixture &f)
{
    {
        auto library = f.load();
    }
    QFile file(f.libraryPath());
    file.open(QIODevice::ReadWrite);
    QByteArray bytes = file.readAll();
    // Keep the header, scramble the rest of every page.
    for (qsizetype i = 100; i < bytes.size(); ++i)
        bytes[i] = char((i * 37) & 0xff);
    // Reading left the position at the end, and writing from there would append the scrambled
    // bytes instead of replacing the old ones.
    file.seek(0);
    file.write(bytes);
    return bytes;
}

// The library expects schema 1. Version 2 is refused as newer and -1 as older, while 0, abc and a
// missing row all count as no library. Only the folder case fails at opening and so has its notice
// before the memory library.
INSTANTIATE_TEST_SUITE_P(
    Library, LibraryBadFile,
    testing::Values(
        BadFileCase{"not_sqlite",
                    [](LibraryFixture &f) {
                        f.makeSettingsFolder();
                        // The text is 32 bytes long and repeated to 6400, so the file is longer
                        // than a database header and is refused for its content, not its length.
                        f.writeFile(u"QixNoterra/Library.db"_s,
                                    QByteArray("This is no database, just text.\n").repeated(200));
                    },
                    LibraryLoadReason::NotALibrary, true,
                    "does not appear to be a library database"},
        BadFileCase{"directory", [](LibraryFixture &f) { QDir().mkpath(f.libraryPath()); },
                    LibraryLoadReason::OpenFailed, false, "Could not open database: "},
        BadFileCase{"no_setting_table",
                    [](LibraryFixture &f) { makeSqlite(f, {u"create table other (a TEXT)"_s}); },
                    LibraryLoadReason::NotALibrary, true,
                    "does not appear to be a library database"},
        BadFileCase{"no_schema_row",
                    [](LibraryFixture &f) {
                        makeSqlite(f, {u"create table setting (key TEXT, value TEXT)"_s});
                    },
                    LibraryLoadReason::NotALibrary, true,
                    "does not appear to be a library database"},
        BadFileCase{"schema_0", [](LibraryFixture &f) { makeSchema(f, u"0"_s); },
                    LibraryLoadReason::NotALibrary, true,
                    "does not appear to be a library database"},
        BadFileCase{"schema_2", [](LibraryFixture &f) { makeSchema(f, u"2"_s); },
                    LibraryLoadReason::NewerSchema, true,
                    "Library database is too new (v2, expected v1)."},
        BadFileCase{"schema_minus_1", [](LibraryFixture &f) { makeSchema(f, u"-1"_s); },
                    LibraryLoadReason::OlderSchema, true,
                    "Found older schema -1. Migrating to schema 1."},
        BadFileCase{"schema_abc", [](LibraryFixture &f) { makeSchema(f, u"abc"_s); },
                    LibraryLoadReason::NotALibrary, true,
                    "does not appear to be a library database"},
        BadFileCase{"damaged_pages", [](LibraryFixture &f) { damagedLibrary(f); },
                    LibraryLoadReason::NotALibrary, true,
                    "does not appear to be a library database"}),
    [](const auto &info) { return std::string(info.param.name); });

// Differs from the damaged_pages case in that the schema row stays readable. The file is then
// known to be a library, and it is set aside and replaced instead of being left in place with the
// run in memory.
TEST(LibraryStart, a_library_damaged_past_its_schema_row_is_moved_aside_and_a_new_one_begins)
{
    LibraryFixture f;
    {
        auto library = f.load();
    }
    {
        // Enough rows for the documents to fill pages of their own after the settings.
        RawDatabase raw(f.libraryPath());
        // 200 names of 400 characters take about 80000 bytes, roughly 20 pages of 4096. That puts
        // the last pages well away from the settings.
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(raw.exec(u"insert into document values (?, ?, '', '2024-01-01', 0)"_s,
                                 {QString(400, u'n'), u"file:///talks/"_s + QString::number(i)}));
    }
    // Declared outside the block because the set-aside file is compared with these bytes at the
    // end.
    QByteArray damaged;
    {
        QFile file(f.libraryPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        damaged = file.readAll();
        // Makes sure the three scrambled pages at the end cannot reach the first ones, where the
        // schema row lies.
        ASSERT_GT(damaged.size(), 16 * 4096);
        // The last pages scrambled; the first ones, the schema row among them, stay readable.
        for (qsizetype i = damaged.size() - 3 * 4096; i < damaged.size(); ++i)
            damaged[i] = char((i * 37) & 0xff);
        file.seek(0);
        file.write(damaged);
    }
    LogCapture log;
    auto library = f.load();

    ASSERT_EQ(f.notices.reasons, QList<LibraryLoadReason>{LibraryLoadReason::Damaged});
    // The detail carries the bare file name, without its folder.
    EXPECT_EQ(f.notices.details, QStringList{u"Library.db.damaged"_s});
    EXPECT_FALSE(library->isInMemory()) << "a new library on disk";
    EXPECT_EQ(log.countContaining(u"ERROR [history] Library database is damaged: "_s), 1)
        << log.lines().join(u'\n').toStdString();
    // The new library starts empty: the old rows are not carried over and the recent list has no
    // entries to import.
    EXPECT_EQ(library->documents().getAll()->size(), 0);
    EXPECT_TRUE(library->media().addMediaFile(f.writeFile(u"a.wav"_s, "abc")));
    library.reset();
    QFile aside(f.libraryPath() + u".damaged"_s);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_TRUE(aside.readAll() == damaged) << "the damaged file kept as it was";
    RawDatabase fresh(f.libraryPath());
    // quick_check answers with the single row ok when SQLite finds no damage.
    EXPECT_EQ(fresh.text(u"PRAGMA quick_check"_s), u"ok"_s);
    EXPECT_EQ(fresh.text(u"select count(*) from media"_s), u"1"_s);
}

TEST(LibraryStart, a_settings_folder_that_refuses_new_files_gives_reason_4_and_memory_still_records)
{
    LibraryFixture f;
    f.makeSettingsFolder();
    FolderLock lock(f.settingsFolder());
    // Without the lock the folder would accept the new file, and the test would show nothing about
    // a refusal.
    ASSERT_TRUE(lock.locked());
    LogCapture log;
    auto library = f.load();
    ASSERT_EQ(f.notices.reasons, QList<LibraryLoadReason>{LibraryLoadReason::CannotCreate});
    // The notice comes before the memory library is opened, as with a path that cannot be opened.
    EXPECT_FALSE(f.notices.memoryAtNotice.first());
    EXPECT_TRUE(library->isInMemory());
    EXPECT_EQ(log.countContaining(u"Could not create database: "_s), 1);
    EXPECT_EQ(log.countContaining(u"Cannot create database file. New history will not be saved."_s),
              1);
    const QString doc = f.writeDocument(u"kept.qixntr"_s);
    library->documents().addDocumentFile(doc, QString());
    EXPECT_EQ(library->documents().getAll()->size(), 1);
    // The default asked for is 0, so the answer 1 shows that the memory library has a schema row
    // of its own.
    EXPECT_EQ(library->settings().get(u"schema"_s, u"0"_s).valueOr({}), u"1"_s);
    // A failed creation leaves no partial file behind either.
    EXPECT_TRUE(
        QDir(f.settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(LibraryStart, without_a_settings_folder_the_library_is_in_memory_with_reason_4)
{
    LibraryFixture f;
    // Same as memory() in the fixture except that the notifier stays set, which makes the notice
    // visible.
    auto library = std::make_unique<LibraryDatabase>(std::nullopt, f.services());
    EXPECT_EQ(f.notices.reasons, QList<LibraryLoadReason>{LibraryLoadReason::CannotCreate});
    EXPECT_TRUE(library->isInMemory());
}

// --- settings, trash and announcements ---------------------------------------------------------

TEST(LibrarySettings, get_gives_the_default_for_a_missing_key_and_set_replaces)
{
    LibraryFixture f;
    auto library = f.memory();
    SettingsTable &settings = library->settings();
    // A missing key is no error: the result holds the default. Had get() failed, valueOr({}) would
    // give an empty text and the comparison would fail.
    EXPECT_EQ(settings.get(u"nothing"_s, u"fallback"_s).valueOr({}), u"fallback"_s);
    ASSERT_TRUE(settings.set(u"k"_s, u"one"_s));
    ASSERT_TRUE(settings.set(u"k"_s, u"two"_s));
    EXPECT_EQ(settings.get(u"k"_s, {}).valueOr({}), u"two"_s);
    // Uses the library's own connection, because a memory database cannot be seen from another
    // one.
    QSqlQuery count(library->db());
    count.exec(u"SELECT COUNT(*) FROM setting WHERE key='k'"_s);
    count.next();
    EXPECT_EQ(count.value(0).toInt(), 1);
    // Writing a setting is not announced, unlike inserts and updates of media and documents.
    EXPECT_TRUE(f.changes.lines.isEmpty());
}

TEST(LibraryTrash, empty_trash_deletes_the_marked_rows_of_every_table_and_keeps_the_settings)
{
    LibraryFixture f;
    auto library = f.memory();
    for (const char *name : {"a.wav", "b.wav"})
        library->media().addMediaFile(f.writeFile(QString::fromUtf8(name), "x"));
    library->documents().addDocumentFile(f.writeFile(u"a.qixntr"_s, "x"), {});
    library->documents().addDocumentFile(f.writeFile(u"b.qixntr"_s, "x"), {});
    JobObject job = library->jobs().newJob();
    job.setName(u"job"_s);
    job.setMediaURL(u"file:///a.wav"_s);
    job.setTool(u"whisper"_s);
    job.setCompletedAt(QDateTime::currentDateTime());
    // The job is marked before its first save, so it enters the table as trash. The document and
    // the media file below are marked on rows already stored.
    job.setTrash(true);
    ASSERT_TRUE(job.save());
    auto docs = library->documents().getAll();
    docs->first().setTrash(true);
    // setTrash() changes the row object; save() brings the mark into the table, where emptyTrash()
    // looks for it.
    ASSERT_TRUE(docs->first().save());
    auto media = library->media().getAll();
    media->last().setTrash(true);
    ASSERT_TRUE(media->last().save());
    // The inserts and updates above were announced. Clearing them leaves the list to show what
    // emptyTrash() itself announces, which is nothing.
    f.changes.lines.clear();

    ASSERT_TRUE(library->emptyTrash());
    // One of two documents, one of two media files and the single job were marked, which leaves
    // one, one and none.
    EXPECT_EQ(library->documents().getAll()->size(), 1);
    EXPECT_FALSE(library->documents().getAll()->first().trash());
    EXPECT_EQ(library->media().getAll()->size(), 1);
    EXPECT_TRUE(library->jobs().getAll()->isEmpty());
    EXPECT_EQ(library->settings().get(u"schema"_s, {}).valueOr({}), u"1"_s);
    EXPECT_TRUE(f.changes.lines.isEmpty());
}

TEST(LibraryChanges,
     every_insert_and_update_is_announced_once_with_the_table_name_and_the_library_as_sender)
{
    LibraryFixture f;
    auto library = f.memory();
    const QString media = f.writeFile(u"a.wav"_s, "abc");
    library->media().addMediaFile(media);
    // The same file again updates its row instead of adding one, and the update is announced like
    // the insert.
    library->media().addMediaFile(media);
    library->documents().addDocumentFile(f.writeFile(u"a.qixntr"_s, "x"), {});
    EXPECT_EQ(f.changes.lines, (QStringList{u"library.changed media"_s, u"library.changed media"_s,
                                            u"library.changed document"_s}));
    // The library has to be alive here, since the recorded senders are compared with its address.
    for (QObject *sender : f.changes.senders)
        EXPECT_EQ(sender, library.get());
}

} // namespace
