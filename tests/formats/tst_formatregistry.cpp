/*
 * Pins how text formats are made by id, named, listed in menus, configured, copied and kept by a
 * document. ForeignDataFormat::create() turns an id into an object of the matching class, and the
 * name and menu functions must agree with it on which ids exist. Settings live in each object as
 * strings under option keys, with typed getters that supply the defaults. The later tests follow
 * those options through copyOptions(), cloneFormat() and a document's setDataFormat(). OpenFormat
 * makes the setters and the copy operation callable from a test.
 */
#include "formats/foreigndataformat.h"

#include "formatstesting.h"

#include "formats/finalcutproformat.h"
#include "formats/htmlformat.h"
#include "formats/plaintextformat.h"
#include "formats/quicktimeformat.h"
#include "formats/tabdelimitedformat.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Opens the operations only the formats themselves call.
class OpenFormat : public TabDelimitedFormat
{
public:
    using ForeignDataFormat::copyOptions;
    using ForeignDataFormat::getBooleanOption;
    using ForeignDataFormat::setBooleanOption;
    using ForeignDataFormat::setError;
    using ForeignDataFormat::setStringOption;
};

// FormatsTest adds the helpers for documents and for paths that the tests use as export files.
class Registry : public testing::Test, public FormatsTest
{
};

} // namespace

TEST_F(Registry, create_makes_the_class_of_the_id_and_keeps_the_arguments_case)
{
    // The id is matched without regard to case, yet id() returns it as it was passed, not in the
    // table's spelling.
    const auto html = ForeignDataFormat::create(u"HTML"_s);
    ASSERT_TRUE(html);
    EXPECT_NE(dynamic_cast<HTMLFormat *>(html.get()), nullptr);
    EXPECT_EQ(html->id(), u"HTML"_s);
    // The temporary object lives until the end of the full expression, so the raw pointer is still
    // valid when it is compared.
    EXPECT_NE(dynamic_cast<PlainTextFormat *>(ForeignDataFormat::create(u"text"_s).get()), nullptr);
    EXPECT_NE(dynamic_cast<TabDelimitedFormat *>(ForeignDataFormat::create(u"Tabbed"_s).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<FinalCutProFormat *>(ForeignDataFormat::create(u"FCP"_s).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<QuickTimeFormat *>(ForeignDataFormat::create(u"quicktime"_s).get()),
              nullptr);
    // The plug-in ids scc, fcpmarker and dfxp belong to another registry and give null here, as do
    // the menu separator, the empty id and a mere beginning of an id.
    for (const QString &other : {u"scc"_s, u"fcpmarker"_s, u"dfxp"_s, u"-"_s, u""_s, u"htm"_s})
        EXPECT_FALSE(ForeignDataFormat::create(other)) << other.toStdString();
}

TEST_F(Registry, names_and_menus_come_from_one_table)
{
    EXPECT_EQ(ForeignDataFormat::displayName(u"tabbed"_s), u"Tab-delimited Text"_s);
    EXPECT_EQ(ForeignDataFormat::displayName(u"TEXT"_s), u"Plain Text"_s);
    EXPECT_EQ(ForeignDataFormat::displayName(u"scc"_s), u"UNKNOWN"_s);
    EXPECT_EQ(ForeignDataFormat::displayName(u""_s), u"UNKNOWN"_s);
    // Every menu entry is a format the registry makes and names.
    for (const QString &id :
         ForeignDataFormat::exportMenuList() + ForeignDataFormat::importMenuList()) {
        // The dash is a separator between groups in the menu, not a format.
        if (id == u"-"_s)
            continue;
        EXPECT_TRUE(ForeignDataFormat::create(id)) << id.toStdString();
        EXPECT_NE(ForeignDataFormat::displayName(id), u"UNKNOWN"_s);
    }
    // The order counts too, because the list is the menu as the user sees it.
    EXPECT_EQ(ForeignDataFormat::exportMenuList(),
              (QStringList{u"html"_s, u"text"_s, u"tabbed"_s, u"xml"_s, u"-"_s, u"fcp"_s, u"stl"_s,
                           u"subrip"_s, u"vtt"_s}));
    EXPECT_EQ(ForeignDataFormat::importMenuList(), (QStringList{u"text"_s, u"tabbed"_s, u"xml"_s}));
    // The QuickTime format has a name and can be created, but it is in neither menu list.
    EXPECT_EQ(ForeignDataFormat::displayName(u"quicktime"_s), u"Subtitled QuickTime Movie"_s);
    EXPECT_EQ(ForeignDataFormat::displayName(u"fcp"_s), u"Final Cut Pro 7 XML"_s);
}

TEST_F(Registry, preferred_extension_and_file_type_follow_the_format)
{
    EXPECT_EQ(ForeignDataFormat::create(u"text"_s)->getPreferredExtension(), u".txt"_s);
    // An extension doesn't identify a format: text and tabbed share .txt, and xml and fcp share
    // .xml.
    EXPECT_EQ(ForeignDataFormat::create(u"tabbed"_s)->getPreferredExtension(), u".txt"_s);
    EXPECT_EQ(ForeignDataFormat::create(u"html"_s)->getPreferredExtension(), u".html"_s);
    EXPECT_EQ(ForeignDataFormat::create(u"xml"_s)->getPreferredExtension(), u".xml"_s);
    EXPECT_EQ(ForeignDataFormat::create(u"fcp"_s)->getPreferredExtension(), u".xml"_s);
    EXPECT_EQ(ForeignDataFormat::create(u"html"_s)->getFileType()->Name, u"HTML Files"_s);
}

TEST_F(Registry, boolean_options_read_true_only_for_a_stored_one)
{
    OpenFormat format;
    // With nothing stored, the getter returns the default it is given, whichever that is.
    EXPECT_TRUE(format.getBooleanOption(u"export_in"_s, true));
    EXPECT_FALSE(format.getBooleanOption(u"export_in"_s, false));
    format.setBooleanOption(u"export_in"_s, false);
    // A stored "0" wins over a default of true, so switching an option off lasts.
    EXPECT_FALSE(format.getBooleanOption(u"export_in"_s, true));
    EXPECT_EQ(format.options().value(u"export_in"_s), u"0"_s);
    // Only the exact string "1" reads as true. The out field is on by default, so the false
    // results here come from the stored strings and not from a missing option.
    for (const QString &stored : {u"true"_s, u"yes"_s, u""_s, u"01"_s}) {
        format.setStringOption(u"export_out"_s, stored);
        EXPECT_FALSE(format.getOutField()) << stored.toStdString();
    }
    format.setStringOption(u"export_out"_s, u"1"_s);
    EXPECT_TRUE(format.getOutField());
}

TEST_F(Registry, field_switches_and_delimiter_defaults)
{
    TabDelimitedFormat format;
    EXPECT_TRUE(format.getInField());
    EXPECT_TRUE(format.getOutField());
    EXPECT_FALSE(format.getDurationField());
    EXPECT_FALSE(format.getSpeakerField());
    EXPECT_EQ(format.getSpeakerDelimiter(), u":"_s);
    // An empty delimiter is a choice of its own and must not fall back to the colon.
    format.setSpeakerDelimiter(QString());
    EXPECT_EQ(format.getSpeakerDelimiter(), QString());
    PlainTextFormat text;
    EXPECT_FALSE(text.getStripTimeCodes());
    // Reading a switch doesn't store its default: the options are still empty after the getter
    // ran.
    EXPECT_TRUE(text.options().isEmpty());
}

TEST_F(Registry, copy_options_replaces_the_targets_options_and_file)
{
    OpenFormat source;
    source.setSpeakerField(true);
    OpenFormat target;
    target.setStringOption(u"only_in_target"_s, u"x"_s);
    target.setExportFIle(path(u"old.txt"_s));
    // The copy goes from the object to the argument. It replaces the whole set instead of merging,
    // so an option that only the target had disappears.
    source.copyOptions(target);
    EXPECT_EQ(target.options(), source.options());
    EXPECT_FALSE(target.options().contains(u"only_in_target"_s));
    // The source has no export file, and that emptiness is copied as well; otherwise the target
    // would go on pointing to old.txt.
    EXPECT_TRUE(target.getExportFile().isEmpty());

    source.setExportFIle(path(u"new.txt"_s));
    source.copyOptions(target);
    EXPECT_EQ(target.getExportFile(), path(u"new.txt"_s));
}

TEST_F(Registry, a_clone_has_the_class_id_options_and_file_but_no_error)
{
    auto format = ForeignDataFormat::create(u"TABBED"_s);
    auto *tabbed = static_cast<TabDelimitedFormat *>(format.get());
    tabbed->setDurationField(true);
    tabbed->setExportFIle(path(u"x.txt"_s));
    static_cast<OpenFormat *>(tabbed)->setError(u"broken"_s, u"why"_s);
    // Without an error in the original, the check that the clone has none would prove nothing.
    ASSERT_TRUE(format->isError());

    const std::unique_ptr<ForeignDataFormat> copy = format->cloneFormat();
    ASSERT_TRUE(copy);
    EXPECT_NE(dynamic_cast<TabDelimitedFormat *>(copy.get()), nullptr);
    // The clone keeps the id in the case it was created with, so it stays equal to the original
    // and not just of the same class.
    EXPECT_EQ(copy->id(), u"TABBED"_s);
    EXPECT_EQ(copy->options(), format->options());
    EXPECT_EQ(copy->getExportFile(), path(u"x.txt"_s));
    EXPECT_FALSE(copy->isError());
    EXPECT_TRUE(copy->getErrorMessage().isEmpty());

    // Clearing has to drop the message along with the flag.
    format->clearError();
    EXPECT_FALSE(format->isError());
    EXPECT_TRUE(format->getErrorMessage().isEmpty());
}

TEST_F(Registry, documents_keep_their_formats_from_the_registry)
{
    auto doc = document(u"text"_s);
    auto *kept = dynamic_cast<ForeignDataFormat *>(doc->getDataFormat(u"tabbed"_s));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(doc->getDataFormat(u"scc"_s), nullptr);

    // Edits are made on a clone and handed back with setDataFormat(), so the document's own format
    // stays as it was until then.
    auto edited = kept->cloneFormat();
    static_cast<TabDelimitedFormat *>(edited.get())->setSpeakerField(true);
    doc->setDataFormat(*edited);
    // Asks the document again instead of reading kept, so the test doesn't depend on whether the
    // stored object was changed or replaced.
    auto *after = dynamic_cast<TabDelimitedFormat *>(doc->getDataFormat(u"tabbed"_s));
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->getSpeakerField());
}
