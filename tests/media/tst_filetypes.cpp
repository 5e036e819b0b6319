/*
 * Checks the fixed sets of file types, the registry that turns type names into dialog filters and
 * matches, and the FileTypeManager that groups media types for dialogs, drags and playback
 * flavors. The sets have to be built before anything reads them, so each test goes through
 * buildSets, either directly or through the fixture, before it makes a manager or asks the
 * registry. Type lists travel between these classes as text, with names or extensions joined by
 * semicolons, and most expectations compare such text exactly.
 */
#include "support/printers.h"

#include "media/docfiletypes.h"
#include "media/filetypemanager.h"
#include "media/filetyperegistry.h"
#include "media/filetypesets.h"
#include "media/imagefiletypes.h"
#include "media/mediafiletypes.h"
#include "media/subtitlefiletypes.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The sets are built once per run, as at start-up.
void buildSets()
{
    // The initialiser of a function-local static runs on the first call alone, so a test can run
    // first, last or by itself and the sets are still built a single time.
    static const bool built = [] {
        initFileTypes();
        return true;
    }();
    (void)built;
}

QStringList names(const QList<const FileType *> &types)
{
    QStringList result;
    for (const FileType *t : types)
        result.append(t->Name);
    return result;
}

} // namespace

TEST(FileTypeSets, hold_their_members_in_build_order)
{
    buildSets();
    EXPECT_EQ(names(ImageFileTypes::allFileTypes()),
              (QStringList{u"BMP Files"_s, u"PICT Files"_s, u"JPEG Files"_s}));
    EXPECT_EQ(names(DocFileTypes::allFileTypes()),
              (QStringList{u"QixNoterra Document"_s, u"JSON File"_s, u"Whisper Model File"_s}));
    // All() has to give the names in list order joined by semicolons, the same form that
    // nameFilters and matches accept.
    EXPECT_EQ(names(MediaFileTypes::allFileTypes()).join(u';'), MediaFileTypes::All());
    EXPECT_EQ(MediaFileTypes::allFileTypes().size(), 19);
    EXPECT_EQ(names(SubtitleFileTypes::allFileTypes()),
              (QStringList{u"Text File"_s, u"Any File"_s, u"HTML Files"_s, u"XML Files"_s,
                           u"Subrip Files"_s, u"STL Files"_s, u"SCC Files"_s, u"WebVTT Files"_s}));
    EXPECT_EQ(MediaFileTypes::VideoQuicktime(), MediaFileTypes::VideoQuicktime());
}

TEST(FileTypeSets, keep_the_listed_quirks)
{
    buildSets();
    // The repeated .avi here and the blank before .m4v in the next line are part of the expected
    // text. The blank does no harm to lookups: clip.M4V is still expected to match video/mp4
    // further down.
    EXPECT_EQ(MediaFileTypes::VideoAvi()->Extensions, u".avi;.avi;.vfw"_s);
    EXPECT_EQ(MediaFileTypes::VideoMp4()->Extensions, u".mp4;.mpg4; .m4v"_s);
    // The trailing blank belongs to the four-character type and counts in the comparison, while
    // VideoMpg is expected with three characters and no padding.
    EXPECT_EQ(MediaFileTypes::VideoXM4v()->MacType, u"M4V "_s);
    EXPECT_EQ(MediaFileTypes::VideoMpg()->MacType, u"MPG"_s);
    EXPECT_EQ(MediaFileTypes::AudioMpeg()->UTI, u"public.mpeg"_s);
    EXPECT_EQ(MediaFileTypes::VideoMP2T()->MIMEType, u"video/MP2T"_s);
    EXPECT_EQ(DocFileTypes::JsonFile()->MIMEType, u"application/json"_s);
    EXPECT_TRUE(SubtitleFileTypes::AnyFile()->Extensions.isEmpty());
    for (const auto *set : {&ImageFileTypes::allFileTypes(), &DocFileTypes::allFileTypes(),
                            &MediaFileTypes::allFileTypes(), &SubtitleFileTypes::allFileTypes()}) {
        for (const FileType *t : *set) {
            // The transcript is the one type expected to be not imported and to conform to plain
            // public.data. The others carry the leading comma and blank in ConformsTo.
            const bool document = t == DocFileTypes::Noterra2Transcript();
            EXPECT_EQ(t->Imported, !document) << t->Name.toStdString();
            EXPECT_EQ(t->ConformsTo, document ? u"public.data"_s : u", public.data"_s);
        }
    }
}

TEST(FileTypeSets, filters_name_registered_types)
{
    buildSets();
    // Adding two types yields their names joined by a semicolon, which can be passed on as a
    // filter list.
    EXPECT_EQ(*SubtitleFileTypes::TextFile() + *SubtitleFileTypes::AnyFile(),
              u"Text File;Any File"_s);
    const FileTypeRegistry &registry = FileTypeRegistry::instance();
    // Each name in the list becomes one Qt filter with its patterns in brackets, in the order
    // given. A type without extensions turns into the pattern * and so matches any name.
    EXPECT_EQ(registry.nameFilters(u"Subrip Files;Any File"_s),
              (QStringList{u"Subrip Files (*.srt)"_s, u"Any File (*)"_s}));
    EXPECT_TRUE(registry.matches(u"video/mp4"_s, u"clip.M4V"_s));
    EXPECT_FALSE(registry.matches(u"video/mp4"_s, u"clip.mov"_s));
    EXPECT_TRUE(registry.matches(u"Any File"_s, u"whatever"_s));
}

class FileTypeManagerTest : public testing::Test
{
protected:
    // The sets come first: the manager reads them when it is made.
    bool setsBuilt = (buildSets(), true);
    // Members are initialised in the order they are declared, so the manager has to stay below
    // setsBuilt.
    FileTypeManager manager;
};

TEST_F(FileTypeManagerTest, registers_all_media_types_but_aac)
{
    // The media set has 19 types. Leaving out AAC gives 18 in each of the three lists.
    EXPECT_EQ(manager.fileExtensions().size(), 18);
    EXPECT_EQ(manager.fileFlavors().size(), 18);
    EXPECT_EQ(manager.mediaFileTypes().size(), 18);
    EXPECT_TRUE(manager.fileTypes().isEmpty());
    const QString all = manager.allMediaFiles().Extensions;
    EXPECT_TRUE(all.startsWith(u".mov;.moov;.qt;"_s));
    EXPECT_TRUE(all.contains(u".avi;.avi;.vfw"_s));
    EXPECT_FALSE(all.contains(u".aac"_s));
    EXPECT_FALSE(all.contains(u".adts"_s));
    // With true the media entry is dropped and just Any File is offered; with false All Media
    // Files comes first.
    EXPECT_EQ(manager.getOpenFileTypes(true), u"Any File"_s);
    EXPECT_EQ(manager.getOpenFileTypes(false), u"All Media Files;Any File"_s);
    // The drag list has 19 entries, one more than the registered types, and it does contain
    // audio/aac although the extension list has no .aac.
    EXPECT_EQ(manager.getDragTypes().split(u';').size(), 19);
    EXPECT_TRUE(manager.getDragTypes().split(u';').contains(u"audio/aac"_s));
    EXPECT_TRUE(FileTypeRegistry::instance().matches(manager.getOpenFileTypes(false), u"a.mts"_s));

    // The media file dialog lists files only when its filter carries patterns.
    const QStringList filters = manager.getOpenFileDialogFilter(false).split(u";;"_s);
    // Two semicolons separate the filters in a Qt dialog string. The assertion stops the test
    // before an index could run past the list.
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith(u"All Media Files ("_s));
    EXPECT_TRUE(filters[0].contains(u" *.wav"_s));
    EXPECT_TRUE(filters[0].contains(u" *.mp4"_s));
    // The extensions already begin with a dot, so putting "*." before them would give "*..mov" and
    // match nothing useful.
    EXPECT_FALSE(filters[0].contains(u"*.."_s));
    EXPECT_EQ(filters[1], u"Any File (*)"_s);
    EXPECT_EQ(manager.getOpenFileDialogFilter(true), u"Any File (*)"_s);
}

TEST_F(FileTypeManagerTest, flavors)
{
    // Holds one text with the flavor expected when it is taken as an extension and when it is
    // taken as a file name.
    struct Case
    {
        QString text;
        qint64 extension;
        qint64 file;
    };
    // The QuickTime extensions give 2, the Windows Media ones and cda give 3, and the rest fall
    // back to 1. Letter case, a leading dot and a leading path make no difference, and the part
    // after the last dot decides: a.b.c.WMV gives 3.
    const Case cases[] = {
        {u"mov"_s, 2, 2},       {u".mov"_s, 2, 2},      {u"MOV"_s, 2, 2},
        {u"MoV"_s, 2, 2},       {u"qt"_s, 2, 2},        {u"moov"_s, 2, 2},
        {u"wmv"_s, 3, 3},       {u"WMA"_s, 3, 3},       {u"asf"_s, 3, 3},
        {u"Cda"_s, 3, 3},       {u"mp4"_s, 1, 1},       {u"aac"_s, 1, 1},
        {u"xyz"_s, 1, 1},       {u""_s, 1, 1},          {u"m4v"_s, 1, 1},
        {u"a.b.c.WMV"_s, 3, 3}, {u"notes.txt"_s, 1, 1}, {u"/media/x.QT"_s, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(manager.getFlavorFromExtension(c.text), c.extension);
        EXPECT_EQ(manager.getFlavorFromFile(c.text), c.file);
    }
    EXPECT_TRUE(manager.isQuickTimeOnly(u"/x/clip.MOOV"_s));
    EXPECT_FALSE(manager.isQuickTimeOnly(u"/x/clip.mp4"_s));
    EXPECT_EQ(manager.getFlavorFromURL(u"https://example.org/a/clip.mov"_s), 2);
    // A query after the extension keeps it from being recognised, so the result falls back to 1.
    // In the next line mov belongs to the host name and does not count either.
    EXPECT_EQ(manager.getFlavorFromURL(u"https://example.org/a/clip.mov?x=1"_s), 1);
    EXPECT_EQ(manager.getFlavorFromURL(u"https://example.mov/"_s), 1);
    // Case, a leading blank and a leading dot are ignored in the comparison, but a trailing dot is
    // not.
    EXPECT_TRUE(manager.compareExtensions(u"M4V"_s, u" .m4v"_s));
    EXPECT_FALSE(manager.compareExtensions(u"mov."_s, u".mov"_s));
}

TEST_F(FileTypeManagerTest, later_registrations_join_lookups_only)
{
    manager.addTypeInfoDEPRECATED(u"video/x-test"_s, u".tst"_s, 3);
    EXPECT_EQ(manager.getFlavorFromExtension(u"tst"_s), 3);
    EXPECT_EQ(manager.fileTypes(), QStringList{u"video/x-test"_s});
    // The combined media entry keeps the extensions it had, so a type added later can be looked up
    // by flavor without showing up in the media dialog.
    EXPECT_FALSE(manager.allMediaFiles().Extensions.contains(u".tst"_s));
}
