/*
 * Checks QZDocument by driving its public interface and comparing element values, file bytes,
 * dialog records and broadcast messages with literal expectations. Most tests build a document
 * from scripted preferences, edit or open it, then look at three things together: the stored
 * elements, the dirty flag and what reached the disk. Files are real ones inside a temporary
 * folder, so saving and loading pass through the actual text format. The parameterised suites run
 * one body over a table of inputs, for upgrading older files and for escaping text. The backup
 * folder test changes process-wide state, so it has to undo that before it ends.
 */
#include "transcript/qzdocument.h"

#include "documenttesting.h"

#include "base/applocations.h"
#include "base/zyl_broadcaster.h"
#include "transcript/savedfiledescription.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class DocumentModel : public testing::Test
{
protected:
    // Puts the bytes in the test's own folder and hands back the full path, ready to pass to open.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        writeAll(path, content);
        return path;
    }

    // GoogleTest builds a fresh fixture for each test, so files, preferences and recorded dialogs
    // do not leak between tests. The folder is deleted with the fixture.
    QTemporaryDir dir;
    DefaultDocumentPreferences prefs;
    // Save As counts as cancelled until a test fills in saveAnswer. Messages and suggested names
    // pile up in order, so later checks in a test see the earlier entries too.
    ScriptedDocumentDialogs dialogs;
};

} // namespace

TEST_F(DocumentModel, new_document_is_clean_and_knows_its_defaults)
{
    QZDocument doc(prefs, &dialogs);
    EXPECT_FALSE(doc.isDirty());
    // The two getters differ on an element that was not set: getElement falls back to the default,
    // here none, while getElementSafe gives an empty string.
    EXPECT_EQ(doc.getElement(u"type"_s), u"none"_s);
    EXPECT_EQ(doc.getElementSafe(u"type"_s), u""_s);
    EXPECT_EQ(doc.getElement(u"app"_s), u"QixNoterra"_s);
    EXPECT_EQ(doc.getElement(u"version"_s), u"1.1"_s);
    EXPECT_EQ(doc.getElement(u"tc.format"_s), u"[x]"_s);
    EXPECT_EQ(doc.getElement(u"no.such.key"_s), u""_s);
    EXPECT_EQ(doc.getTitle(), u"untitled"_s);
    // A negative index adds no number to the title, whereas 2 gives "untitled 2".
    doc.setUntitledIndex(-5);
    EXPECT_EQ(doc.getTitle(), u"untitled"_s);
    doc.setUntitledIndex(2);
    EXPECT_EQ(doc.getTitle(), u"untitled 2"_s);
}

TEST_F(DocumentModel, announces_its_changes_on_the_broadcaster)
{
    ZYL_Broadcaster broadcaster;
    MessageRecorder heard;
    // The pattern lets through only topics starting with "element." or "document.", so other
    // broadcasts cannot disturb the recorded order.
    broadcaster.addPatternListener(&heard, nullptr, u"^(element|document)\\."_s);

    QZDocument doc(prefs, &dialogs, &broadcaster);
    doc.setElement(u"url"_s, u"http://x"_s);
    // Setting the same value again must stay silent. A second "element.changed url" would push the
    // expected five lines out of step.
    doc.setElement(u"url"_s, u"http://x"_s);
    doc.docMediaChanged(true);
    doc.setFile(dir.filePath(u"a.qixntr"_s));
    // The preferences' settings stored by the constructor come first; then the edits above.
    ASSERT_GE(heard.lines.size(), 5);
    // Comparing only the tail keeps the test independent of how many preference settings the
    // constructor stores. The order matters: the dirty message comes before the element message of
    // the edit that caused it.
    EXPECT_EQ(
        heard.lines.mid(heard.lines.size() - 5),
        (QStringList{u"document.dirty false"_s, u"document.dirty true"_s, u"element.changed url"_s,
                     u"document.media_changed true"_s, u"element.changed title"_s}));
    for (QObject *sender : heard.senders)
        EXPECT_EQ(sender, &doc);
}

TEST_F(DocumentModel, setting_an_element_marks_dirty_once_and_case_changes_count)
{
    QZDocument doc(prefs, &dialogs);
    SignalRecorder changed(&doc, &QZDocument::elementChanged);
    SignalRecorder dirty(&doc, &QZDocument::dirtyChanged);

    // Storing an empty value under a key that was not set still counts as a change, because the
    // element becomes explicit. Repeating it does not, so the count stays at 1.
    doc.setElement(u"url"_s, QString());
    EXPECT_TRUE(doc.isDirty());
    EXPECT_EQ(changed.count(), 1);
    doc.setElement(u"url"_s, QString());
    EXPECT_EQ(changed.count(), 1);

    doc.setElement(u"file.description"_s, u"john smith"_s);
    // Keys ignore case but values do not. The upper-case key reaches the same element, and "John
    // Smith" differs from "john smith", which brings the count from 2 to 3. The document was
    // already dirty, so dirtyChanged stays at 1.
    doc.setElement(u"FILE.DESCRIPTION"_s, u"John Smith"_s);
    EXPECT_EQ(doc.getElement(u"file.description"_s), u"John Smith"_s);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(dirty.count(), 1);

    // Boolean elements are read strictly: words, other numbers and an empty value all come out
    // false.
    for (const QString &notTrue : {u"true"_s, u"yes"_s, u"2"_s, u""_s}) {
        doc.setElement(u"tc.omitframes"_s, notTrue);
        EXPECT_FALSE(doc.getElementBoolean(u"tc.omitframes"_s));
    }
}

TEST_F(DocumentModel, start_time_follows_the_kind_and_the_embedded_flag)
{
    QZDocument doc(prefs);
    doc.setElement(u"type"_s, u"file"_s);
    doc.setElement(u"file.start"_s, u"0:10:00.00"_s);
    // The stored start is ignored until the embedded flag is turned off. Then 0:10:00.00 counts as
    // 10 * 60 = 600 seconds.
    EXPECT_EQ(doc.getStartTime().getSeconds(), 0);
    doc.setElementBoolean(u"file.embedded_tc"_s, false);
    EXPECT_DOUBLE_EQ(doc.getStartTime().getSeconds(), 600);
    doc.setElement(u"type"_s, u"offline"_s);
    // For the offline kind the timer method decides: clock gives 0 whatever offline.start holds,
    // and stopwatch uses it, so 1:00:00 becomes 3600.
    doc.setElement(u"offline.timermethod"_s, u"clock"_s);
    doc.setElement(u"offline.start"_s, u"1:00:00"_s);
    EXPECT_EQ(doc.getStartTime().getSeconds(), 0);
    doc.setElement(u"offline.timermethod"_s, u"stopwatch"_s);
    EXPECT_DOUBLE_EQ(doc.getStartTime().getSeconds(), 3600);

    // The edits above left the document dirty, so the flag is cleared first. Otherwise the check
    // after the next call would prove nothing.
    doc.setDirty(false, false);
    doc.setUseEmbeddedTimeCode(false);
    EXPECT_FALSE(doc.isDirty());
    EXPECT_EQ(doc.formatTimeCode(nullptr), u""_s);
    // 90 * 30 = 2700 frames at 30 per second is 90 seconds, or 00:01:30.00. The formatted version
    // wraps that in the default tc.format "[x]", and the raw version leaves it bare.
    const TimeCode code(90 * 30, 30);
    EXPECT_EQ(doc.formatTimeCode(&code), u"[00:01:30.00]"_s);
    EXPECT_EQ(doc.formatRawTimeCode(&code), u"00:01:30.00"_s);
}

// One older file and the elements it should turn into. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits and underscores.
struct UpgradeCase
{
    const char *name;
    QByteArray file;
    std::vector<std::pair<QString, QString>> expected;
};

// TEST_P needs a fixture that carries a parameter, so this one stands apart from DocumentModel and
// the test body makes its own folder and preferences.
class DocumentUpgrade : public testing::TestWithParam<UpgradeCase>
{
};

TEST_P(DocumentUpgrade, brings_older_files_up_to_date_in_memory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.qixntr"_s);
    writeAll(path, GetParam().file);
    DefaultDocumentPreferences prefs;
    QZDocument doc(prefs);
    // True as the second argument keeps open from showing dialogs, which suits this document built
    // without any.
    ASSERT_TRUE(doc.open(path, true));
    EXPECT_FALSE(doc.isDirty());
    EXPECT_EQ(doc.getElement(u"version"_s), u"1.1"_s);
    for (const auto &[key, value] : GetParam().expected)
        EXPECT_EQ(doc.getElementSafe(key), value) << key.toStdString();
    // Values of the old keys move to new ones, and the old keys must be gone rather than left
    // beside them.
    for (const char *gone : {"media", "description", "location", "name", "mediastart"})
        EXPECT_TRUE(doc.missingElement(QString::fromLatin1(gone))) << gone;
    // The upgrade happens in memory only: the document is clean and the file keeps its original
    // bytes until someone saves.
    EXPECT_EQ(readAll(path), GetParam().file);
}

// The old type picks the target keys: a WAV file's mediastart becomes file.start, a QuickTime
// URL's becomes url.start. A location on type none turns the document into an offline one and is
// put before the description, so "Room 4" and "notes" give "Location: Room 4", a line break, then
// "notes". Version 1.0 files are accepted without an app line, and the app name is matched without
// regard to case.
INSTANTIATE_TEST_SUITE_P(
    Older, DocumentUpgrade,
    testing::Values(
        UpgradeCase{"wav_with_start",
                    "version=1.0\ntype=WAV File\nmediastart=0:01:00.00\ndescription=d\n"
                    "mediapath=/m/a.wav\nmedia_os=win\nalias=QUJD\n",
                    {{u"type"_s, u"file"_s},
                     {u"file.start"_s, u"0:01:00.00"_s},
                     {u"file.embedded_tc"_s, u"0"_s},
                     {u"file.description"_s, u"d"_s},
                     {u"alias"_s, u"QUJD"_s},
                     {u"app"_s, u"QixNoterra"_s}}},
        UpgradeCase{"wav_without_start",
                    "version=1.0\ntype=WAV File\n",
                    {{u"file.start"_s, u""_s}, {u"file.embedded_tc"_s, u"0"_s}}},
        UpgradeCase{"quicktime_url",
                    "version=1.0\ntype=QuickTime URL\nlocation=http://x/y\ndescription=web\n"
                    "mediastart=0:00:05.00\n",
                    {{u"type"_s, u"url"_s},
                     {u"url"_s, u"http://x/y"_s},
                     {u"url.description"_s, u"web"_s},
                     {u"url.start"_s, u"0:00:05.00"_s}}},
        UpgradeCase{"other_with_location",
                    "version=1.0\ntype=none\nlocation=Room 4\ndescription=notes\nname=Hearing\n",
                    {{u"type"_s, u"offline"_s},
                     {u"offline.title"_s, u"Hearing"_s},
                     {u"offline.timermethod"_s, u"NONE"_s},
                     {u"offline.description"_s, u"Location: Room 4\r\nnotes"_s}}},
        UpgradeCase{"app_any_version_any_case",
                    "app=qixnoterra\nversion=0.9\ntc.format={x}\n",
                    {{u"tc.format"_s, u"{x}"_s}, {u"app"_s, u"QixNoterra"_s}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentModel, upgraded_file_data_finds_the_media)
{
    // Made absolute so that it can be compared directly with the path the document reports.
    const QString media = QFileInfo(dir.filePath(u"a.wav"_s)).absoluteFilePath();
    writeAll(media, "x");
    const QString path
        = write(u"old.qixntr"_s,
                "version=1.0\ntype=MP3 File\nmedia_os=win\nmediapath=" + media.toUtf8() + "\n");
    QZDocument doc(prefs);
    ASSERT_TRUE(doc.open(path, true));
    // The old media_os and mediapath values are folded into the single file.data element, so it is
    // parsed back to check each part.
    const SavedFileDescription description
        = SavedFileDescription::fromString(doc.getElement(u"file.data"_s));
    EXPECT_EQ(description.platform, u"win"_s);
    EXPECT_EQ(description.nativePath, media);
    EXPECT_EQ(doc.getMediaFile().value_or(QString()), media);
}

TEST_F(DocumentModel, foreign_and_unreadable_files_are_refused)
{
    // At version 1.1 a missing app line is enough to refuse the file, unlike the 1.0 files in the
    // upgrade table.
    const QString foreign = write(u"f.qixntr"_s, "version=1.1\ntext=hello\n");
    QZDocument doc(prefs, &dialogs);
    const Result<void> refused = doc.open(foreign, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::InvalidInput);
    EXPECT_EQ(dialogs.messages,
              QStringList{u"Error Opening File: This does not appear to be a QixNoterra file."_s});
    // A refused file still becomes the document's file.
    EXPECT_EQ(doc.file(), QFileInfo(foreign).absoluteFilePath());

    // A missing file is reported through the error code alone. The message count stays at 1 even
    // though dialogs are allowed here.
    EXPECT_EQ(doc.open(dir.filePath(u"missing.qixntr"_s), false).error().code, ErrorCode::NotFound);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(doc.open(foreign, true));
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(DocumentModel, writes_only_explicit_elements_sorted)
{
    QZDocument doc(prefs);
    const QString path = dir.filePath(u"out.qixntr"_s);
    doc.setFile(path);
    // Equal to the default, yet it must be written because it was set explicitly. The url element,
    // which was not set, must stay out of the file.
    doc.setElement(u"type"_s, u"none"_s);
    doc.setElement(u"text"_s, u"a=b\\c\nd"_s);
    EXPECT_EQ(doc.save(), QZDocument::Written);
    EXPECT_FALSE(doc.isDirty());
    const QString written = QString::fromUtf8(readAll(path));
    const QStringList lines = written.split(u'\n', Qt::SkipEmptyParts);
    QStringList keys;
    // Everything before the first equals sign is the key. That split is reliable because an equals
    // sign inside a value is escaped.
    for (const QString &line : lines)
        keys.append(line.section(u'=', 0, 0));
    QStringList sorted = keys;
    sorted.sort();
    EXPECT_EQ(keys, sorted);
    EXPECT_TRUE(keys.contains(u"type"_s));
    EXPECT_TRUE(keys.contains(u"app"_s));
    EXPECT_FALSE(keys.contains(u"url"_s));
    // The equals sign is stored as \e, the backslash as \/ and the line feed as \n, so the value
    // fits on one line.
    EXPECT_TRUE(lines.contains(u"text=a\\eb\\/c\\nd"_s));
}

TEST_F(DocumentModel, a_failed_save_leaves_the_document_dirty)
{
    QZDocument doc(prefs);
    // The parent folders do not exist and save does not create them, so the write fails and the
    // edit must still count as unsaved.
    doc.setFile(dir.filePath(u"no/such/folder/out.qixntr"_s));
    doc.setElement(u"text"_s, u"keep me"_s);
    EXPECT_EQ(doc.save(), QZDocument::NotWritten);
    EXPECT_TRUE(doc.isDirty());
}

TEST_F(DocumentModel, save_as_suggests_the_title_and_cancel_changes_nothing)
{
    QZDocument doc(prefs, &dialogs);
    QStringList recent;
    doc.setRecentFileHandler([&recent](const QString &file) { recent.append(file); });
    doc.setElement(u"text"_s, u"x"_s);
    EXPECT_EQ(doc.saveAs(), QZDocument::Cancelled);
    EXPECT_EQ(dialogs.suggestedNames, QStringList{u"untitled.qixntr"_s});
    EXPECT_TRUE(doc.isDirty());
    EXPECT_TRUE(doc.file().isEmpty());
    EXPECT_TRUE(recent.isEmpty());

    dialogs.saveAnswer = dir.filePath(u"no/such/folder/x"_s);
    // With no file bound yet, save asks for a name just as Save As does. The recent-file handler
    // runs only after a successful write, so the list is still empty.
    EXPECT_EQ(doc.save(), QZDocument::NotWritten);
    EXPECT_TRUE(recent.isEmpty());

    // The failed write left it bound to the chosen file, as Save As binds before writing.
    EXPECT_EQ(doc.file(), dir.filePath(u"no/such/folder/x.qixntr"_s));
    // The chosen name has no extension, and .qixntr is added before the document is bound and
    // written.
    dialogs.saveAnswer = dir.filePath(u"chosen"_s);
    EXPECT_EQ(doc.saveAs(), QZDocument::Written);
    EXPECT_EQ(doc.file(), dir.filePath(u"chosen.qixntr"_s));
    EXPECT_TRUE(QFileInfo::exists(doc.file()));
    EXPECT_EQ(recent, QStringList{doc.file()});
}

// A file marked read-only opens locked, whoever runs the program: never dirty, its title says
// so, and Save As proposes the plain file name.
TEST_F(DocumentModel, a_read_only_file_opens_locked)
{
    const QString file = write(u"Talk.qixntr"_s, "app=QixNoterra\nversion=1.1\ntext=x\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser
                                                | QFileDevice::ReadGroup));
    QZDocument doc(prefs, &dialogs);
    ASSERT_TRUE(doc.open(file, false));
    EXPECT_TRUE(doc.isLocked());
    EXPECT_EQ(doc.getTitle(), u"Talk.qixntr [read-only]"_s);
    // Editing a locked document does not mark it dirty.
    doc.setElement(u"text"_s, u"changed"_s);
    EXPECT_FALSE(doc.isDirty());
    EXPECT_EQ(doc.saveAs(), QZDocument::Cancelled);
    EXPECT_EQ(dialogs.suggestedNames, QStringList{u"Talk.qixntr"_s});

    // The lock belongs to the opened file, not to the document object, so opening a writable file
    // in the same document clears it.
    const QString writable = write(u"Open.qixntr"_s, "app=QixNoterra\n");
    ASSERT_TRUE(doc.open(writable, false));
    EXPECT_FALSE(doc.isLocked());
    EXPECT_EQ(doc.getTitle(), u"Open.qixntr"_s);
}

// A text that could be damaged by escaping, with a name that becomes part of the test's name.
struct LineCase
{
    const char *name;
    QString text;
};

class DocumentLines : public testing::TestWithParam<LineCase>
{
};

TEST_P(DocumentLines, every_escape_survives_the_file_on_one_line)
{
    QTemporaryDir dir;
    DefaultDocumentPreferences prefs;
    const QString path = dir.filePath(u"lines.qixntr"_s);
    const QString &text = GetParam().text;
    QZDocument doc(prefs);
    doc.setFile(path);
    doc.setElement(u"text"_s, text);
    doc.setElement(u"file.description"_s, text);
    ASSERT_EQ(doc.save(), QZDocument::Written);
    const QByteArray written = readAll(path);
    // One line feed per explicit element shows that no value spilled onto a second line. Carriage
    // returns must be escaped as well.
    EXPECT_EQ(written.count('\n'), doc.explicitKeys().size());
    EXPECT_FALSE(written.contains('\r'));

    QZDocument back(prefs);
    ASSERT_TRUE(back.open(path, true));
    // U+FEFF does not survive the round trip, so "x", U+FEFF, "y" comes back as "xy". Everything
    // else returns unchanged, including leading and trailing blanks.
    EXPECT_EQ(back.getElement(u"text"_s), QString(text).remove(QChar(0xFEFF)));
    EXPECT_EQ(back.getElement(u"file.description"_s), QString(text).remove(QChar(0xFEFF)));
}

// Several texts contain what looks like an escape already. A typed backslash followed by n has to
// be stored as \/n; left as it is, it would come back as a line feed. The trailing backslash
// checks an escape at the very end of a value.
INSTANTIATE_TEST_SUITE_P(
    Escapes, DocumentLines,
    testing::Values(LineCase{"all_four", u"a=b\\c\r\nd"_s},
                    LineCase{"backslash_n_letters", u"\\n is not a line feed"_s},
                    LineCase{"escape_lookalikes", u"\\e\\r\\/\\\\=="_s},
                    LineCase{"trailing_backslash", u"end\\"_s},
                    LineCase{"bom_inside", u"x\uFEFFy"_s}, LineCase{"blanks", u"  spaced  "_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentModel, numbers_are_written_locale_free)
{
    QZDocument doc(prefs);
    const QString path = dir.filePath(u"n.qixntr"_s);
    doc.setFile(path);
    doc.setElementDouble(u"print.left"_s, 0.5);
    doc.setElementDouble(u"print.top"_s, 123456);
    doc.setElementInteger(u"font.size"_s, -1);
    ASSERT_EQ(doc.save(), QZDocument::Written);
    const QString written = QString::fromUtf8(readAll(path));
    // The format drops the zero before the point and keeps the point on whole numbers: 0.5 is
    // written as .5 and 123456 as "123456.". Reading accepts both, and the integer getter copes
    // with the trailing point.
    EXPECT_TRUE(written.contains(u"print.left=.5\n"_s));
    EXPECT_TRUE(written.contains(u"print.top=123456.\n"_s));
    QZDocument back(prefs);
    ASSERT_TRUE(back.open(path, true));
    EXPECT_EQ(back.getElementDouble(u"print.left"_s), 0.5);
    EXPECT_EQ(back.getElementInteger(u"font.size"_s), -1);
    EXPECT_EQ(back.getElementInteger(u"print.top"_s), 123456);
}

TEST_F(DocumentModel, export_file_paths_and_older_kinds)
{
    QZDocument doc(prefs);
    EXPECT_TRUE(doc.getExportFile().endsWith(u"/export.xml"_s));
    EXPECT_EQ(doc.getPath(), u"untitled"_s);
    const QString file = QFileInfo(dir.filePath(u"a.qixntr"_s)).absoluteFilePath();
    doc.setFile(file);
    EXPECT_EQ(doc.getPath(), file);
    // Until a path is set explicitly, the export file sits beside the document under a fixed name.
    // An explicit path then wins.
    EXPECT_EQ(doc.getExportFile(), QFileInfo(dir.filePath(u"export.xml"_s)).absoluteFilePath());
    doc.setExportFile(u"/x/y.xml"_s);
    EXPECT_EQ(doc.getExportFile(), u"/x/y.xml"_s);

    EXPECT_TRUE(doc.isMediaEditableDEPRECATED());
    // Setting the type directly does not upgrade it, so the older kind name stays and makes the
    // media count as not editable.
    doc.setElement(u"type"_s, u"WAV File"_s);
    EXPECT_FALSE(doc.isMediaEditableDEPRECATED());
    EXPECT_EQ(doc.getDataFormat(u"text"_s), nullptr);
}

TEST_F(DocumentModel, missing_settings_come_from_the_preferences_on_open)
{
    // Changed before the document is built, so both the constructor and open see these values.
    prefs.format = u"<<x>>"_s;
    prefs.fps = 25;
    const QString bare = write(u"bare.qixntr"_s, "app=QixNoterra\nversion=1.1\n");
    const QString own = write(u"own.qixntr"_s, "app=QixNoterra\nversion=1.1\ntc.format=(x)\n");
    QZDocument doc(prefs);
    ASSERT_TRUE(doc.open(bare, true));
    EXPECT_EQ(doc.getElement(u"tc.format"_s), u"<<x>>"_s);
    EXPECT_EQ(doc.getFrameRate(), 25);
    EXPECT_FALSE(doc.isDirty());
    // Opening a second file in the same document replaces the format taken from the preferences
    // with the file's own.
    ASSERT_TRUE(doc.open(own, true));
    EXPECT_EQ(doc.getElement(u"tc.format"_s), u"(x)"_s);

    // Binding to a file reads and writes nothing.
    doc.setElement(u"text"_s, u"kept"_s);
    EXPECT_FALSE(doc.create(dir.filePath(u"new.qixntr"_s)));
    EXPECT_EQ(doc.getElement(u"text"_s), u"kept"_s);
    // Create clears the dirty flag set by the edit above, although the text exists only in memory.
    EXPECT_FALSE(doc.isDirty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"new.qixntr"_s)));
}

TEST_F(DocumentModel, backup_folder_is_found_once_per_run)
{
    AppLocations::setApplicationDataFolder(dir.filePath(u"first"_s));
    // An empty folder makes the next lookup start afresh, so a value found by an earlier test
    // cannot be returned here.
    QZDocument::setBackupFolder(QString());
    const QString folder = QZDocument::getBackupFolder();
    EXPECT_TRUE(folder.startsWith(dir.filePath(u"first"_s)));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    AppLocations::setApplicationDataFolder(dir.filePath(u"second"_s));
    // The first answer is kept, so moving the data folder afterwards has no effect.
    EXPECT_EQ(QZDocument::getBackupFolder(), folder);
    // Both settings outlive the test while its temporary folder does not, so they are put back for
    // later tests. The checks above use EXPECT, so a failed one does not skip this.
    AppLocations::resetRoots();
    QZDocument::setBackupFolder(QString());
}
