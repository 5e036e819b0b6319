/*
 * Exercises file helpers on an in-memory Windows tree and on real temporary folders. File items
 * pair a file system with a path, so the same helpers run on both. The first tests cover names,
 * comparison, relative paths, trash and text files. The later ones build saved file references,
 * records of encoded fields that describe a media file, and resolve them after files have moved,
 * trying the ways to find the file one after another.
 */
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "base/util/memoryfilesystem.h"
#include "base/util/savedfilereference.h"

#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix;
using namespace Qix::FileUtilities;

namespace {

// Fixture with a fresh in-memory tree for each test. Several files share the name talk.mp4 in
// different folders, so resolving to the wrong one shows in the path.
class WindowsTree : public testing::Test
{
protected:
    WindowsTree()
    {
        fs.addFile(u"C:\\Docs\\talk.qixntr"_s);
        fs.addFile(u"C:\\Docs\\talk.mp4"_s);
        fs.addFile(u"C:\\Docs\\Media\\talk.mp4"_s);
        fs.addFile(u"C:\\Docs\\Sub\\talk.qixntr"_s);
        fs.addFile(u"C:\\Media\\talk.mp4"_s);
        fs.addFile(u"D:\\Other\\x.mp4"_s);
        fs.setWorkingFolder(u"C:\\Docs"_s);
    }
    FileItem item(const QString &path) { return FileItem(fs, path); }

    MemoryFileSystem fs;
};

TEST_F(WindowsTree, base_name_drops_the_last_extension)
{
    EXPECT_EQ(baseName(item(u"C:\\talk.final.mp4"_s)), u"talk.final"_s);
    EXPECT_EQ(baseName(item(u"C:\\README"_s)), u"README"_s);
    // The last dot starts the extension even at the front of the name, so nothing is left as base
    // name.
    EXPECT_EQ(baseName(item(u"C:\\.profile"_s)), QString());
    EXPECT_EQ(baseName(item(u"C:\\archive."_s)), u"archive"_s);
    EXPECT_EQ(changeExtension(item(u"C:\\Docs\\talk.mp4"_s), u"srt"_s)->nativePath(),
              u"C:\\Docs\\talk.srt"_s);
    // A volume root has no file name to change, so this is an error.
    EXPECT_FALSE(changeExtension(item(u"C:\\"_s), u"srt"_s));
}

// Two comparisons with different rules: equals ignores case on this tree and is false against a
// null item, while sameFile minds the case and takes two null items as the same.
TEST_F(WindowsTree, equality_and_ancestry)
{
    const FileItem a = item(u"C:\\Docs\\talk.mp4"_s);
    const FileItem upper = item(u"C:\\DOCS\\TALK.MP4"_s);
    EXPECT_FALSE(equals(a, FileItem()));
    EXPECT_TRUE(equals(a, upper));
    EXPECT_TRUE(sameFile(FileItem(), FileItem()));
    EXPECT_FALSE(sameFile(a, FileItem()));
    EXPECT_FALSE(sameFile(a, upper));
    EXPECT_TRUE(sameFile(a, item(u"C:\\Docs\\talk.mp4"_s)));

    const FileItem docs = item(u"C:\\Docs"_s);
    // A folder counts as its own ancestor, a file does not.
    EXPECT_TRUE(hasAncestor(docs, docs));
    EXPECT_FALSE(hasAncestor(a, a));
    EXPECT_TRUE(hasAncestor(a, item(u"c:\\docs"_s)));
    EXPECT_EQ(getVolume(a).nativePath(), u"C:\\"_s);
    EXPECT_EQ(getVolume(item(u"C:\\"_s)).nativePath(), u"C:\\"_s);
}

struct RelCase
{
    const char *name;
    QString base;
    QString target;
    // Expected path from base to target; empty when no relative path exists.
    QString relative;
};

class RelativePaths : public WindowsTree, public testing::WithParamInterface<RelCase>
{
};

TEST_P(RelativePaths, walk_there_and_back)
{
    const RelCase &c = GetParam();
    const FileItem base = item(c.base);
    const Result<QString> rel = relativePath(base, item(c.target));
    ASSERT_TRUE(rel);
    EXPECT_EQ(*rel, c.relative);
    // An empty relative path cannot lead back to the target, so only the forward direction is
    // checked then.
    if (!c.relative.isEmpty()) {
        const Result<FileItem> back = relativeFolderItem(base, *rel);
        ASSERT_TRUE(back);
        EXPECT_TRUE(equals(*back, item(c.target))) << back->nativePath().toStdString();
    }
}

// A file as base stands for the folder holding it, a folder for itself, so the first two cases
// give the same path. From Docs\Sub two steps up reach C:\, hence two dot-dot parts. Another drive
// is no error but a success with an empty string.
INSTANTIATE_TEST_SUITE_P(
    Examples, RelativePaths,
    testing::Values(
        RelCase{"same_folder", u"C:\\Docs\\talk.qixntr"_s, u"C:\\Docs\\talk.mp4"_s, u"talk.mp4"_s},
        RelCase{"base_is_folder", u"C:\\Docs"_s, u"C:\\Docs\\talk.mp4"_s, u"talk.mp4"_s},
        RelCase{"below", u"C:\\Docs\\talk.qixntr"_s, u"C:\\Docs\\Media\\talk.mp4"_s,
                u"Media\\talk.mp4"_s},
        RelCase{"sibling", u"C:\\Docs\\talk.qixntr"_s, u"C:\\Media\\talk.mp4"_s,
                u"..\\Media\\talk.mp4"_s},
        RelCase{"two_up", u"C:\\Docs\\Sub\\talk.qixntr"_s, u"C:\\Media\\talk.mp4"_s,
                u"..\\..\\Media\\talk.mp4"_s},
        RelCase{"case_of_base", u"C:\\docs\\talk.qixntr"_s, u"C:\\Docs\\talk.mp4"_s, u"talk.mp4"_s},
        RelCase{"other_drive", u"C:\\Docs\\talk.qixntr"_s, u"D:\\Other\\x.mp4"_s, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowsTree, relative_folder_item_resolves_dots_and_stops_above_the_volume)
{
    const FileItem base = item(u"C:\\Docs\\talk.qixntr"_s);
    EXPECT_EQ(relativeFolderItem(base, u"..\\Media\\talk.mp4"_s)->nativePath(),
              u"C:\\Media\\talk.mp4"_s);
    EXPECT_EQ(relativeFolderItem(base, u".\\talk.mp4"_s)->nativePath(), u"C:\\Docs\\talk.mp4"_s);
    EXPECT_TRUE(relativeFolderItem(item(u"C:\\Docs"_s), u"..\\..\\x"_s)->isNull());
    // The empty part between two delimiters is skipped.
    EXPECT_EQ(relativeFolderItem(base, u"Media\\\\talk.mp4"_s)->nativePath(),
              u"C:\\Docs\\Media\\talk.mp4"_s);
    // A delimiter outside the known set is an error, not a null item.
    EXPECT_FALSE(relativeFolderItem(base, u"x"_s, u"|"_s));
}

TEST_F(WindowsTree, path_names_swap_the_delimiter)
{
    fs.addFile(u"C:\\Docs\\a/b.mp4"_s);
    // With a slash as delimiter, a slash inside a name would read as a folder break, so it is
    // written as a colon. With a colon as delimiter the swap goes the other way, as the next check
    // shows.
    EXPECT_EQ(*relativePath(item(u"C:\\Docs\\talk.qixntr"_s), item(u"C:\\Docs\\a/b.mp4"_s), u"/"_s),
              u"a:b.mp4"_s);
    EXPECT_EQ(*encodePathName(u"a:b"_s, u":"_s), u"a/b"_s);
    // A backslash as delimiter needs no swap, so the name passes through unchanged.
    EXPECT_EQ(*encodePathName(u"a\\b"_s, u"\\"_s), u"a\\b"_s);
    const auto bad = encodePathName(u"a"_s, u";"_s);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().detail, u"Unknown path delimiter"_s);
    EXPECT_EQ(quoted(QString()), u"\"\""_s);
    // Only wraps the text; quotes inside it are not escaped.
    EXPECT_EQ(quoted(u"a \"b\""_s), u"\"a \"b\"\""_s);
}

TEST_F(WindowsTree, a_file_the_trash_refuses_is_kept_unless_the_caller_accepts_deletion)
{
    const FileItem file = item(u"C:\\Docs\\talk.mp4"_s);
    fs.setTrashAvailable(false);
    // By default a refused trash leaves the file alone and returns the error; deleting for good
    // has to be asked for.
    const Result<void> kept = moveToTrashOrDelete(file);
    ASSERT_FALSE(kept);
    EXPECT_TRUE(file.exists());

    EXPECT_TRUE(moveToTrashOrDelete(file, TrashFallback::DeleteForGood));
    EXPECT_FALSE(file.exists());

    const FileItem locked = item(u"C:\\Media\\talk.mp4"_s);
    fs.setLocked(locked.nativePath(), true);
    // The fallback can fail too, and then the error is returned and the file stays.
    EXPECT_FALSE(moveToTrashOrDelete(locked, TrashFallback::DeleteForGood));
    EXPECT_TRUE(locked.exists());

    fs.setTrashAvailable(true);
    const FileItem other = item(u"C:\\Docs\\Media\\talk.mp4"_s);
    EXPECT_TRUE(moveToTrashOrDelete(other));
    // Holds only this file: the one deleted for good above never went through the trash.
    EXPECT_EQ(fs.trashed(), QStringList{other.nativePath()});
}

TEST_F(WindowsTree, a_failed_save_keeps_the_old_text)
{
    const FileItem file = item(u"C:\\Docs\\notes.txt"_s);
    ASSERT_TRUE(saveAsText(u"caf\u00e9\r\n"_s, file));
    EXPECT_EQ(*openTextFile(file), u"caf\u00e9\r\n"_s);
    // Without a named encoding the text is stored as UTF-8, here two bytes for the accented
    // letter, and the line ending is not converted.
    EXPECT_EQ(*fs.readAll(file.nativePath()), QByteArray("caf\xc3\xa9\r\n"));
    fs.setWritesFail(true);
    EXPECT_FALSE(saveAsText(u"new"_s, file));
    // A failed write must not have emptied or cut the file first.
    EXPECT_EQ(*openTextFile(file), u"caf\u00e9\r\n"_s);
    EXPECT_EQ(openTextFile(item(u"C:\\nope.txt"_s)).error().code, ErrorCode::NotFound);
}

TEST(LocalFiles, linux_paths_compare_case_sensitively_and_save_round_trips)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalFileSystem fs;
    const FileItem folder(fs, dir.path());
    const FileItem file = folder.child(u"Talk.txt"_s);
    // The euro sign does not exist in Latin-1, yet the save still reports success. The next save
    // replaces the file with UTF-8 text, which is what gets read back.
    ASSERT_TRUE(saveAsText(u"one\ntwo \u20ac"_s, file, QStringConverter::Latin1));
    ASSERT_TRUE(saveAsText(u"one\ntwo \u00e9"_s, file));
    EXPECT_EQ(*openTextFile(file), u"one\ntwo \u00e9"_s);
    EXPECT_FALSE(equals(file, folder.child(u"talk.txt"_s)));
    EXPECT_TRUE(equals(file, FileItem(fs, dir.path() + u"/Talk.txt"_s)));
    // A child is a single name, so one with a separator in it gives a null item.
    EXPECT_TRUE(folder.child(u"a/b"_s).isNull());
    EXPECT_EQ(getVolume(file).nativePath(), u"/"_s);
    EXPECT_EQ(baseName(file), u"Talk"_s);
    // For a file the URL is that of its folder; a folder gives its own.
    EXPECT_EQ(revealUrl(file), QUrl::fromLocalFile(dir.path()));
    EXPECT_EQ(revealUrl(folder), QUrl::fromLocalFile(dir.path()));
    EXPECT_TRUE(revealUrl(FileItem()).isEmpty());

    QDir(dir.path()).mkpath(u"Docs/Sub"_s);
    QDir(dir.path()).mkpath(u"Media"_s);
    const FileItem doc(fs, dir.path() + u"/Docs/Sub/a.qixntr"_s);
    const FileItem media(fs, dir.path() + u"/Media/talk.mp4"_s);
    // Relative paths use the backslash on Linux too, and the way back accepts it, so the stored
    // form is the same on both platforms.
    EXPECT_EQ(*relativePath(doc, media), u"..\\..\\Media\\talk.mp4"_s);
    EXPECT_EQ(relativeFolderItem(doc, u"..\\..\\Media\\talk.mp4"_s)->nativePath(),
              media.nativePath());
}

TEST(LocalFiles, save_to_a_missing_folder_fails_cleanly)
{
    QTemporaryDir dir;
    LocalFileSystem fs;
    const FileItem file(fs, dir.path() + u"/missing/x.txt"_s);
    // Saving does not create missing folders.
    EXPECT_FALSE(saveAsText(u"x"_s, file));
    EXPECT_FALSE(openTextFile(file));
}

// Saved file references ---------------------------------------------------------------

TEST_F(WindowsTree, record_fields_match_the_stored_form)
{
    const FileItem media = item(u"C:\\Media\\talk.mp4"_s);
    const FileItem doc = item(u"C:\\Docs\\talk.qixntr"_s);
    // The record is a row of Base64 fields joined by tabs: platform, absolute path, save info and,
    // if there is one, the path relative to the document. Base64 has no tab among its characters,
    // so splitting cannot cut a field.
    const QStringList fields = getFullSaveInfo(media, doc).split(u'\t');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], u"d2lu"_s);
    EXPECT_EQ(fields[1], u"QzpcTWVkaWFcdGFsay5tcDQ="_s);
    EXPECT_EQ(fields[2], QString::fromLatin1(media.nativePath().toUtf8().toBase64()));
    EXPECT_EQ(fields[3], u"Li5cTWVkaWFcdGFsay5tcDQ="_s);

    EXPECT_EQ(getFullSaveInfo(item(u"C:\\Docs\\talk.mp4"_s), doc).split(u'\t').value(3),
              u"dGFsay5tcDQ="_s);
    // Without a document, or with one on another drive, the fourth field is left out altogether.
    EXPECT_EQ(getFullSaveInfo(media, FileItem()).split(u'\t').size(), 3);
    EXPECT_EQ(getFullSaveInfo(item(u"D:\\Other\\x.mp4"_s), doc).split(u'\t').size(), 3);
    EXPECT_EQ(
        extractFullSaveInfoFields(getFullSaveInfo(media, doc)),
        (QStringList{u"win"_s, media.nativePath(), media.nativePath(), u"..\\Media\\talk.mp4"_s}));
}

TEST_F(WindowsTree, short_or_empty_records_find_nothing)
{
    // Empty, too short or undecodable records all end in a null item, the same answer as for a
    // file that is not found.
    EXPECT_TRUE(retrieveFileFromFullSaveInfo(fs, QString(), FileItem()).isNull());
    EXPECT_TRUE(retrieveFileFromFullSaveInfo(fs, u"d2lu\tQzpc"_s, FileItem()).isNull());
    EXPECT_TRUE(retrieveFileFromFullSaveInfo(fs, u"!!\t**\t??\t%%"_s, FileItem()).isNull());
}

// With no document at hand the stored absolute path finds the file. Once the folder has moved that
// path is dead, and the relative part joined to the new document location takes over.
TEST_F(WindowsTree, moved_together_resolves_through_the_relative_path)
{
    const QString record
        = getFullSaveInfo(item(u"C:\\Docs\\Media\\talk.mp4"_s), item(u"C:\\Docs\\talk.qixntr"_s));
    EXPECT_EQ(retrieveFileFromFullSaveInfo(fs, record, FileItem()).nativePath(),
              u"C:\\Docs\\Media\\talk.mp4"_s);
    fs.removeEntry(u"C:\\Docs"_s);
    fs.addFile(u"C:\\Moved\\talk.qixntr"_s);
    fs.addFile(u"C:\\Moved\\Media\\talk.mp4"_s);
    EXPECT_EQ(
        retrieveFileFromFullSaveInfo(fs, record, item(u"C:\\Moved\\talk.qixntr"_s)).nativePath(),
        u"C:\\Moved\\Media\\talk.mp4"_s);
}

TEST_F(WindowsTree, moved_to_another_drive_is_found_on_the_first_volume_holding_it)
{
    const QString record = getFullSaveInfo(item(u"C:\\Media\\talk.mp4"_s), FileItem());
    fs.removeEntry(u"C:\\Media"_s);
    fs.addFile(u"E:\\Media\\talk.mp4"_s);
    fs.addFile(u"F:\\Media\\talk.mp4"_s);
    // Both E: and F: hold the same path below their root; the first one in volume order wins.
    EXPECT_EQ(retrieveFileFromFullSaveInfo(fs, record, FileItem()).nativePath(),
              u"E:\\Media\\talk.mp4"_s);
    fs.removeEntry(u"E:\\Media"_s);
    fs.removeEntry(u"F:\\Media"_s);
    EXPECT_TRUE(retrieveFileFromFullSaveInfo(fs, record, FileItem()).isNull());
    // A path naming just a volume has nothing left to search for.
    EXPECT_TRUE(findPathOnVolumes(fs, u"C:"_s, u"\\"_s).isNull());
}

TEST_F(WindowsTree, mac_record_skips_save_info_and_searches_its_colon_path)
{
    const auto b64 = [](const QString &s) { return QString::fromLatin1(s.toUtf8().toBase64()); };
    // The save info names an existing file; a mac record must not use it.
    const QString record = QStringList{b64(u"mac"_s), b64(u"Macintosh HD:Other:x.mp4"_s),
                                       b64(u"C:\\Docs\\talk.mp4"_s)}
                               .join(u'\t');
    // The volume name at the front means nothing here, so it is dropped and the rest, Other and
    // x.mp4, is tried on each volume until D: matches.
    EXPECT_EQ(retrieveFileFromFullSaveInfo(fs, record, FileItem()).nativePath(),
              u"D:\\Other\\x.mp4"_s);
    // The colon path would still find the file on D:, so getting the one on C: proves that the
    // relative path is tried first.
    const QString withRel = record + u'\t' + b64(u"..\\Media\\talk.mp4"_s);
    EXPECT_EQ(
        retrieveFileFromFullSaveInfo(fs, withRel, item(u"C:\\Docs\\talk.qixntr"_s)).nativePath(),
        u"C:\\Media\\talk.mp4"_s);
}

TEST(LocalFiles, saved_reference_resolves_on_linux_paths)
{
    QTemporaryDir dir;
    LocalFileSystem fs;
    QDir(dir.path()).mkpath(u"a/Media"_s);
    QFile f(dir.path() + u"/a/Media/talk.mp4"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const FileItem media(fs, f.fileName());
    const FileItem doc(fs, dir.path() + u"/a/doc.qixntr"_s);
    const QString record = getFullSaveInfo(media, doc);
    EXPECT_EQ(record.split(u'\t').size(), 4);
    EXPECT_EQ(retrieveFileFromFullSaveInfo(fs, record, doc).nativePath(), media.nativePath());
    // The absolute path alone, found by the volume search.
    const QStringList three = record.split(u'\t').mid(0, 2) << QString();
    EXPECT_EQ(retrieveFileFromFullSaveInfo(fs, three.join(u'\t'), FileItem()).nativePath(),
              media.nativePath());
    QFile::remove(f.fileName());
    EXPECT_TRUE(retrieveFileFromFullSaveInfo(fs, record, doc).isNull());
}

TEST(LocalFiles, inside_folder_follows_dot_dot_and_symbolic_links)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(u"html/sub"_s);
    root.mkpath(u"html2"_s);
    const auto touch = [&](const QString &name) {
        QFile f(root.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(u"html/page.html"_s);
    touch(u"html/sub/deep.html"_s);
    touch(u"html2/next.html"_s);
    touch(u"secret.txt"_s);
    // By name this link lies in the folder, but its target does not; the link after it stays
    // inside. Only resolved paths tell them apart.
    ASSERT_TRUE(QFile::link(root.filePath(u"secret.txt"_s), root.filePath(u"html/out.html"_s)));
    ASSERT_TRUE(QFile::link(root.filePath(u"html/page.html"_s), root.filePath(u"html/in.html"_s)));
    const QString folder = root.filePath(u"html"_s);

    EXPECT_TRUE(isInsideFolder(root.filePath(u"html/page.html"_s), folder));
    EXPECT_TRUE(isInsideFolder(root.filePath(u"html/sub/deep.html"_s), folder));
    EXPECT_TRUE(isInsideFolder(root.filePath(u"html/in.html"_s), folder));
    // A trailing slash on the folder must make no difference.
    EXPECT_TRUE(isInsideFolder(root.filePath(u"html/sub/../page.html"_s), folder + u'/'));

    // The folder itself does not count as inside.
    EXPECT_FALSE(isInsideFolder(folder, folder));
    EXPECT_FALSE(isInsideFolder(root.filePath(u"html/out.html"_s), folder));
    EXPECT_FALSE(isInsideFolder(root.filePath(u"html/../secret.txt"_s), folder));
    // The folder name html is also the start of html2, so comparing bare prefixes would wrongly
    // accept this file.
    EXPECT_FALSE(isInsideFolder(root.filePath(u"html2/next.html"_s), folder));
    // A path that does not exist cannot be resolved, so the answer is false; the same goes for a
    // missing folder and an empty path.
    EXPECT_FALSE(isInsideFolder(root.filePath(u"html/missing.html"_s), folder));
    EXPECT_FALSE(isInsideFolder(root.filePath(u"html/page.html"_s), root.filePath(u"nowhere"_s)));
    EXPECT_FALSE(isInsideFolder(QString(), folder));
}

} // namespace
