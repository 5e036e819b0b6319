/*
 * Checks how a media reference is read from a typed dictionary, written back, named, located on
 * disk and compared with another. Several tests build a reference with a factory, pass it through
 * `toDict()` and read the result with `fromDict()`. The document path given to `fromDict()`
 * matters because it anchors the relative lookup of the media file. Tests on real files work in a
 * temporary directory, while the last test runs `SavedFileDescription` on an in-memory tree, so
 * its drive letters work on any host.
 */
#include "transcript/mediareference.h"

#include "documenttesting.h"

#include "base/util/memoryfilesystem.h"
#include "storage/typeddictionary.h"
#include "timecode/videoaspectratio.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// One object serves the whole test run and is handed out by mutable reference, so a change made
// through it would show up in later tests. A test that needs other values builds its own object.
DefaultDocumentPreferences &prefs()
{
    static DefaultDocumentPreferences p;
    return p;
}

// Makes the parent folders first, because opening a file for writing does not create them. The
// absolute path comes back so that callers can compare it directly with what `getFile()` gives.
QString makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, "media");
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

TEST(MediaReferenceDict, reads_defaults_and_replaces_the_preference_ratio)
{
    // A local object, so the 16:9 ratio does not leak into tests that use `prefs()`.
    DefaultDocumentPreferences wide;
    wide.aspectRatio = 16.0 / 9.0;
    const TypedDictionary empty;
    const MediaReference ref = MediaReference::fromDict(&empty, u"/doc.qixntr"_s, wide);
    EXPECT_EQ(ref.type, u"undefined"_s);
    EXPECT_FALSE(ref.useEmbeddedTimecode);
    EXPECT_EQ(ref.start, 0);
    EXPECT_EQ(ref.duration, 0);
    // With no ratio stored, the reference takes the first entry of the list although the
    // preference is 16:9. The stored document decides, not the reader's preference.
    EXPECT_EQ(ref.aspectRatio, VideoAspectRatio::all().first());
    EXPECT_EQ(ref.documentFile, u"/doc.qixntr"_s);

    // A new reference, by contrast, starts with the preference.
    EXPECT_EQ(MediaReference(QString(), wide).aspectRatio, VideoAspectRatio::all().at(2));
    // A null dictionary reads like an empty one.
    EXPECT_EQ(MediaReference::fromDict(nullptr, u"/d"_s, wide).type, u"undefined"_s);
}

// `type` is the text stored in the dictionary; `expectedType` is what must be read from it and
// also what must be written back.
struct KindCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only ASCII letters, digits and underscores.
    const char *name;
    QString type;
    QString expectedType;
    QString expectedName;
};

class MediaReferenceKinds : public testing::TestWithParam<KindCase>
{
};

// Each case stores the same address and title, so the resulting name shows which field the kind
// draws on: an address gives `/a.mp4`, an offline source gives `Interview`, and an undefined one
// ignores both.
TEST_P(MediaReferenceKinds, unknown_kinds_read_as_undefined)
{
    const KindCase &c = GetParam();
    TypedDictionary dict;
    dict.setString(u"type"_s, c.type);
    dict.setString(u"url"_s, u"http://example.org/a.mp4"_s);
    dict.setString(u"title"_s, u"Interview"_s);
    const MediaReference ref = MediaReference::fromDict(&dict, QString(), prefs());
    EXPECT_EQ(ref.type, c.expectedType);
    EXPECT_EQ(ref.getName(), c.expectedName);
    EXPECT_FALSE(ref.getFile().has_value());
    // Written back in the kind's own letter case, and readable again.
    MediaReference copy = ref;
    TypedDictionary again = copy.toDict();
    EXPECT_EQ(again.getString(u"type"_s, {}), c.expectedType);
}

// The kind `URL` keeps its capitals here, while the naming cases further down set `url` and are
// still named by their address. Code that tests a kind therefore has to ignore letter case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MediaReferenceKinds,
    testing::Values(KindCase{"recording", u"recording"_s, u"undefined"_s,
                             u"Select Media Source..."_s},
                    KindCase{"empty", u""_s, u"undefined"_s, u"Select Media Source..."_s},
                    KindCase{"url_upper", u"URL"_s, u"URL"_s, u"/a.mp4"_s},
                    KindCase{"offline", u"offline"_s, u"offline"_s, u"Interview"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MediaReferenceDict, round_trips_every_kind_and_writes_only_its_keys)
{
    QTemporaryDir dir;
    // The document is never written in this test; its path alone serves as the anchor for relative
    // paths.
    const QString doc = dir.filePath(u"doc.qixntr"_s);
    const QString media = makeFile(dir.filePath(u"media/a.wav"_s));

    MediaReference url = MediaReference::newURLReference(u"http://x.org/v"_s, doc, prefs());
    url.start = 12.5;
    url.duration = 3;
    url.description = u"talk"_s;
    url.aspectRatio = VideoAspectRatio::all().at(1);
    TypedDictionary urlDict = url.toDict();
    QStringList keys = urlDict.copyInternalDictionary().keys();
    // Sorted so that the comparison does not depend on the order in which the dictionary gives its
    // keys.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{u"description"_s, u"duration"_s, u"embedded"_s, u"ratio"_s,
                                 u"start"_s, u"type"_s, u"url"_s}));
    const MediaReference urlBack = MediaReference::fromDict(&urlDict, doc, prefs());
    EXPECT_EQ(urlBack.url, url.url);
    EXPECT_EQ(urlBack.start, 12.5);
    EXPECT_EQ(urlBack.duration, 3);
    EXPECT_EQ(urlBack.description, u"talk"_s);
    EXPECT_EQ(urlBack.aspectRatio, url.aspectRatio);
    // The test never sets this flag. The factory turns it on for an address, unlike the empty
    // dictionary above, which reads as false, so true here means the value survived the round
    // trip.
    EXPECT_TRUE(urlBack.useEmbeddedTimecode);

    MediaReference undefined = MediaReference::newUndefinedReference(doc, prefs());
    // One key fewer than the address reference, which also stores `url`.
    EXPECT_EQ(undefined.toDict().copyInternalDictionary().size(), 6);

    MediaReference stopwatch = MediaReference::newOfflineReference(u"stopwatch"_s, doc, prefs());
    stopwatch.title = u"Hearing"_s;
    TypedDictionary swDict = stopwatch.toDict();
    const MediaReference swBack = MediaReference::fromDict(&swDict, doc, prefs());
    EXPECT_EQ(swBack.method, u"stopwatch"_s);
    EXPECT_EQ(swBack.title, u"Hearing"_s);

    MediaReference file = MediaReference::newFileReference(media, doc, prefs());
    TypedDictionary fileDict = file.toDict();
    // Files are described in Windows form on any host. The document lies in the temporary folder
    // and the media in `media/` below it, so the stored path is `media\a.wav` with a backslash.
    EXPECT_EQ(fileDict.getString(u"relativePath"_s, {}), u"media\\a.wav"_s);
    EXPECT_EQ(fileDict.getString(u"platform"_s, {}), u"win"_s);
    const MediaReference fileBack = MediaReference::fromDict(&fileDict, doc, prefs());
    EXPECT_EQ(fileBack.getFile().value_or(QString()), media);
    EXPECT_EQ(fileBack.getName(), u"a.wav"_s);
    EXPECT_EQ(fileBack.getMediaURL(), QUrl::fromLocalFile(media).toString());
}

// 1.34 is about 0.007 away from 4:3 (1.333) and snaps to it. 1.5 is about 0.17 away and falls back
// to the entry that leaves the ratio to the media. The dictionary has no kind, so the ratio is
// read for an undefined reference too.
TEST(MediaReferenceDict, ratio_snaps_to_the_fixed_list)
{
    TypedDictionary dict;
    dict.setDouble(u"ratio"_s, 1.34);
    EXPECT_EQ(MediaReference::fromDict(&dict, {}, prefs()).aspectRatio->name, u"4:3"_s);
    dict.setDouble(u"ratio"_s, 1.5);
    EXPECT_EQ(MediaReference::fromDict(&dict, {}, prefs()).aspectRatio->name, u"Use Media Ratio"_s);
}

TEST(MediaReferenceFile, is_found_after_document_and_media_moved_together)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(u"old/project/doc.qixntr"_s);
    makeFile(doc);
    const QString media = makeFile(dir.filePath(u"old/project/audio/take 1.wav"_s));
    MediaReference ref = MediaReference::newFileReference(media, doc, prefs());
    // Taken before the move, so it holds the old absolute path along with the relative one,
    // `audio\take 1.wav`.
    TypedDictionary dict = ref.toDict();

    // Nothing below means anything unless the folder was really renamed, hence the assertion that
    // stops the test.
    ASSERT_TRUE(QDir(dir.path()).rename(u"old"_s, u"new"_s));
    const QString movedDoc = dir.filePath(u"new/project/doc.qixntr"_s);
    // The old absolute path no longer exists. The file can be found by joining the stored relative
    // path to the folder of the document path passed here.
    const MediaReference moved = MediaReference::fromDict(&dict, movedDoc, prefs());
    EXPECT_EQ(moved.getFile().value_or(QString()),
              QFileInfo(dir.filePath(u"new/project/audio/take 1.wav"_s)).absoluteFilePath());

    // Writing it again follows the move.
    MediaReference rewritten = moved;
    // Writing looks the file up again, so `path` holds the place where it was found and not the
    // one that was read.
    TypedDictionary fresh = rewritten.toDict();
    EXPECT_TRUE(fresh.getString(u"path"_s, {}).contains(u"/new/project/audio/"_s));
}

TEST(MediaReferenceFile, resolves_descriptions_made_on_windows)
{
    QTemporaryDir dir;
    const QString doc = makeFile(dir.filePath(u"work/doc.qixntr"_s));
    const QString media = makeFile(dir.filePath(u"media/clip.mp4"_s));
    TypedDictionary dict;
    dict.setString(u"type"_s, u"file"_s);
    dict.setString(u"platform"_s, u"win"_s);
    // No such file is expected on the test machine, so the lookup has to go through
    // `relativePath`: from `work/` up one level, then down into `media/`.
    dict.setString(u"path"_s, u"C:\\Users\\ann\\media\\clip.mp4"_s);
    dict.setString(u"saveinfo"_s, QString::fromLatin1(QByteArray("\x01\x02windows").toBase64()));
    dict.setString(u"relativePath"_s, u"..\\media\\clip.mp4"_s);
    const MediaReference ref = MediaReference::fromDict(&dict, doc, prefs());
    EXPECT_EQ(ref.getName(), u"clip.mp4"_s);
    EXPECT_EQ(ref.getFile().value_or(QString()), media);

    TypedDictionary mac;
    mac.setString(u"type"_s, u"file"_s);
    mac.setString(u"platform"_s, u"mac"_s);
    // Colons separate the parts and the first part is the volume name, which the display path
    // drops: `Macintosh HD:Users:ann:clip.mp4` becomes `/Users/ann/clip.mp4`. In the relative
    // path, `..` still means one level up.
    mac.setString(u"path"_s, u"Macintosh HD:Users:ann:clip.mp4"_s);
    mac.setString(u"relativePath"_s, u"..:media:clip.mp4"_s);
    const MediaReference macRef = MediaReference::fromDict(&mac, doc, prefs());
    EXPECT_EQ(macRef.getName(), u"clip.mp4"_s);
    EXPECT_EQ(macRef.getFileDisplayPath(), u"/Users/ann/clip.mp4"_s);
    EXPECT_EQ(macRef.getFile().value_or(QString()), media);
}

TEST(MediaReferenceFile, missing_media_gives_nothing_and_keeps_its_description)
{
    QTemporaryDir dir;
    const QString doc = makeFile(dir.filePath(u"doc.qixntr"_s));
    const QString media = makeFile(dir.filePath(u"gone.wav"_s));
    MediaReference ref = MediaReference::newFileReference(media, doc, prefs());
    // Removed after the reference was built, so the description is complete but leads nowhere.
    QFile::remove(media);
    EXPECT_FALSE(ref.getFile().has_value());
    EXPECT_EQ(ref.getMediaURL(), QString());
    TypedDictionary dict = ref.toDict();
    // When the lookup fails, writing keeps the stored path. Saving a document while its media is
    // absent must not lose the record of where the media was.
    EXPECT_EQ(dict.getString(u"path"_s, {}), media);
    // A relative path may not climb out through a name holding a slash.
    SavedFileDescription hostile;
    // Split at backslashes, the last part is `etc/passwd`, a single name that would act as two
    // steps on a system that uses slashes.
    hostile.relativePath = u"..\\..\\..\\etc/passwd"_s;
    EXPECT_FALSE(hostile.getFileViaRelativePath(doc).has_value());
}

// The inputs `getName()` may draw on. A case leaves the fields it does not need as `{}`, a null
// string.
struct NameCase
{
    const char *name;
    const char *type;
    QString method;
    QString title;
    QString url;
    QString expected;
};

class MediaReferenceNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(MediaReferenceNames, names_the_media)
{
    const NameCase &c = GetParam();
    MediaReference ref(QString(), prefs());
    ref.type = QString::fromLatin1(c.type);
    ref.method = c.method;
    ref.title = c.title;
    ref.url = c.url;
    EXPECT_EQ(ref.getName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MediaReferenceNames,
    testing::Values(
        NameCase{"clock", "offline", u"clock"_s, {}, {}, u"Time of Day"_s},
        NameCase{"stopwatch", "offline", u"Stopwatch"_s, {}, {}, u"Stopwatch"_s},
        NameCase{"unknown_method", "offline", u"sundial"_s, {}, {}, u"None"_s},
        NameCase{"titled", "offline", u"clock"_s, u"Court"_s, {}, u"Court"_s},
        NameCase{"empty_url", "url", {}, {}, {}, u"Unknown URL"_s},
        NameCase{"not_an_address", "url", {}, {}, u"just words"_s, u"just words"_s},
        NameCase{"bare_host", "url", {}, {}, u"https://example.org"_s, u""_s},
        NameCase{"query", "url", {}, {}, u"https://e.org/v/1?t=3#part"_s, u"/v/1?t=3#part"_s},
        NameCase{"undefined", "undefined", {}, {}, {}, u"Select Media Source..."_s},
        NameCase{"file_without_path", "file", {}, {}, {}, u""_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MediaReferenceReload, decides_when_a_new_provider_is_needed)
{
    QTemporaryDir dir;
    const QString a = makeFile(dir.filePath(u"a.wav"_s));
    const QString b = makeFile(dir.filePath(u"b.wav"_s));
    const MediaReference fileA = MediaReference::newFileReference(a, {}, prefs());
    MediaReference fileA2 = MediaReference::newFileReference(a, {}, prefs());
    // A different ratio and start must not count for a file, since both references play the same
    // media.
    fileA2.aspectRatio = VideoAspectRatio::all().at(3);
    fileA2.start = 60;
    const MediaReference fileB = MediaReference::newFileReference(b, {}, prefs());
    const MediaReference url = MediaReference::newURLReference(u"http://x/1"_s, {}, prefs());
    // Differs from `url` in letter case alone, which must not force a reload.
    const MediaReference urlUpper = MediaReference::newURLReference(u"HTTP://X/1"_s, {}, prefs());
    MediaReference sw1 = MediaReference::newOfflineReference(u"stopwatch"_s, {}, prefs());
    MediaReference sw2 = sw1;
    sw2.title = u"other"_s;
    MediaReference sw3 = sw1;
    sw3.start = 5;
    MediaReference swNan = sw1;
    // NaN is unequal to every number, so a plain `!=` on the two starts would ask for a reload.
    // The expected answer is false.
    swNan.start = std::numeric_limits<double>::quiet_NaN();
    MediaReference clock1 = MediaReference::newOfflineReference(u"clock"_s, {}, prefs());
    MediaReference clock2 = clock1;
    clock2.start = 100;

    // The arguments are not interchangeable: a null second one needs no provider, while a null
    // first one with a real second one does.
    EXPECT_FALSE(MediaReference::needsReload(&fileA, nullptr));
    EXPECT_TRUE(MediaReference::needsReload(nullptr, &fileA));
    EXPECT_FALSE(MediaReference::needsReload(&fileA, &fileA2));
    EXPECT_TRUE(MediaReference::needsReload(&fileA, &fileB));
    EXPECT_TRUE(MediaReference::needsReload(&fileA, &url));
    EXPECT_FALSE(MediaReference::needsReload(&url, &urlUpper));
    EXPECT_FALSE(MediaReference::needsReload(&sw1, &sw2));
    EXPECT_TRUE(MediaReference::needsReload(&sw1, &sw3));
    EXPECT_FALSE(MediaReference::needsReload(&sw1, &swNan));
    // The start matters for a stopwatch but not for a clock.
    EXPECT_FALSE(MediaReference::needsReload(&clock1, &clock2));
}

TEST(MediaReference, finish_never_moves_start_and_own_documents_are_no_media)
{
    MediaReference ref(QString(), prefs());
    ref.start = 10;
    // A finish before the start gives a duration of 0, not 4 - 10 = -6. A later finish of 25.5
    // gives 25.5 - 10 = 15.5.
    ref.setFinish(4);
    EXPECT_EQ(ref.start, 10);
    EXPECT_EQ(ref.duration, 0);
    ref.setFinish(25.5);
    EXPECT_EQ(ref.duration, 15.5);
    EXPECT_EQ(ref.finish(), 25.5);

    // The extension is compared without regard to case, and the last one alone counts, so
    // `x.qixntr.wav` passes as media below.
    for (const QString &own : {u"a.qixntr"_s, u"b.NTR"_s, u"c.Qixnoterra3"_s})
        EXPECT_FALSE(MediaReference::validMediaFile(own)) << own.toStdString();
    for (const QString &media : {u"noextension"_s, u"x.qixntr.wav"_s, u"/a.b/c.mp4"_s})
        EXPECT_TRUE(MediaReference::validMediaFile(media)) << media.toStdString();
    // An empty path cannot make a file reference; the factory gives an undefined one.
    EXPECT_EQ(MediaReference::newFileReference({}, {}, prefs()).type, u"undefined"_s);
    EXPECT_EQ(MediaReference::newOfflineReference(u"stopwatch"_s, {}, prefs()).hashKey(),
              u"offline-stopwatch"_s);
    // The hyphen stays even when nothing follows the kind.
    EXPECT_EQ(MediaReference(QString(), prefs()).hashKey(), u"undefined-"_s);
}

TEST(SavedFileDescriptionTree, finds_a_moved_file_on_a_windows_tree)
{
    MemoryFileSystem fs;
    fs.addFile(u"D:\\Projects\\Case 7\\audio\\day1.wav"_s, "RIFF");
    fs.addFile(u"D:\\Projects\\Case 7\\notes.qixntr"_s);
    const QString anchor = u"D:\\Projects\\Case 7\\notes.qixntr"_s;

    // Made on another machine: the saved path and location are gone, the relative path holds.
    SavedFileDescription moved(fs);
    moved.nativePath = u"C:\\Users\\ann\\Case 7\\audio\\day1.wav"_s;
    // The alias is the base64 of the path's UTF-8 text. It names the same absent `C:` file as the
    // native path, so both of those lookups miss and `getFile()` has to join `audio\day1.wav` to
    // the anchor's folder.
    moved.encodedAlias = QString::fromLatin1(moved.nativePath.toUtf8().toBase64());
    moved.relativePath = u"audio\\day1.wav"_s;
    EXPECT_FALSE(moved.getFileViaAlias().has_value());
    EXPECT_FALSE(moved.getFileViaNativePath().has_value());
    EXPECT_EQ(moved.getFile(anchor).value_or(QString()),
              u"D:\\Projects\\Case 7\\audio\\day1.wav"_s);
    EXPECT_EQ(moved.getDisplayName(), u"day1.wav"_s);

    // Written again, it describes where the file is now.
    const SavedFileDescription again = SavedFileDescription::fromString(moved.toString(anchor), fs);
    EXPECT_EQ(again.nativePath, u"D:\\Projects\\Case 7\\audio\\day1.wav"_s);
    EXPECT_EQ(again.relativePath, u"audio\\day1.wav"_s);
    EXPECT_EQ(again.getFileViaAlias().value_or(QString()), again.nativePath);

    // Unknown platform words find nothing by path and do not fail.
    SavedFileDescription odd(fs);
    odd.platform = u"amiga"_s;
    odd.nativePath = u"DH0:Work/day1.wav"_s;
    odd.relativePath = u"audio\\day1.wav"_s;
    EXPECT_FALSE(odd.getFile(anchor).has_value());
    // The name does not need a known platform: it is the part after the last separator, here a
    // slash.
    EXPECT_EQ(odd.getDisplayName(), u"day1.wav"_s);

    // A failed lookup is remembered.
    SavedFileDescription gone(fs);
    gone.nativePath = u"D:\\Projects\\Case 7\\audio\\day2.wav"_s;
    EXPECT_FALSE(gone.getFile(anchor).has_value());
    // The file exists from here on, yet the same object must go on giving its first answer.
    fs.addFile(gone.nativePath);
    EXPECT_FALSE(gone.getFile(anchor).has_value());
}
