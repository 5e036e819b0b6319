// The bar as its builders make it and as the start-up adjustment leaves it, menu by menu.
#include "formats/foreigndataformat.h"
#include "formats/foreigndataplugin.h"
#include "support/printers.h"
#include "ui/formatmenusource.h"
#include "ui/menukey.h"
#include "ui/menumodel.h"
#include "ui/menustartup.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Turns menu trees into text rows and compares them with literal lists. The builder tests read a
// fresh MenuModel, while the AdjustedBar tests start from the same builder state and call
// MenuStartup::adjust before they read the families, captions and keys it leaves. Two smaller
// groups work on the model directly, adding and removing items, and a last table checks how key
// texts are parsed. The googletest framework makes a new fixture for each test, so no adjustment
// or removal carries over to the next one.
QString kindName(MenuItemKind kind)
{
    switch (kind) {
    case MenuItemKind::Plain: return {};
    case MenuItemKind::Quit: return u" quit"_s;
    case MenuItemKind::Preferences: return u" prefs"_s;
    case MenuItemKind::ApplicationMenu: return u" appmenu"_s;
    case MenuItemKind::About: return u" about"_s;
    case MenuItemKind::ToggleFloatingWindow: return u" toggle"_s;
    case MenuItemKind::AspectRatioOption: return u" aspect"_s;
    case MenuItemKind::FileExportFormat: return u" export"_s;
    case MenuItemKind::FileImportFormat: return u" import"_s;
    case MenuItemKind::RecentFile: return u" recent"_s;
    case MenuItemKind::WindowEntry: return u" window"_s;
    }
    // A kind without a case ends up here and prints like Plain, so a kind added later needs its
    // own case before the rows can tell it apart.
    return {};
}

// "Name|Caption|Key|+" ('+' auto-enabled, '-' not), then the kind, "hidden", "submenu" and
// "#index" where they apply; the children of a submenu follow as "  " rows.
QStringList rows(const MenuItem &menu, const QString &indent = {})
{
    // The menu passed in gets no row of its own; the list starts with its first child.
    QStringList out;
    for (int i = 0; i < menu.childCount(); ++i) {
        const MenuItem &item = *menu.child(i);
        // Empty parts keep their bars, so the fields stay in place: "UntitledSeparator12|-||+" is
        // a separator captioned "-" with no key that is auto-enabled.
        QString row = indent + item.name() + u'|' + item.caption() + u'|' + item.key() + u'|'
                      + (item.autoEnable() ? u'+' : u'-') + kindName(item.kind());
        if (!item.isVisible())
            row += u" hidden"_s;
        if (item.isSubmenu())
            row += u" submenu"_s;
        // The comparison is with NoIndex and not with zero, because a family's template has index
        // 0 and must show as "#0".
        if (item.index() != MenuItem::NoIndex)
            row += u" #"_s + QString::number(item.index());
        out << row;
        // The recursion puts the children straight after their parent's row, two spaces deeper. A
        // submenu without children adds just its own row, and the word "submenu" there is what
        // tells it from an ordinary item.
        if (item.isSubmenu())
            out << rows(item, indent + u"  "_s);
    }
    return out;
}

// One row of the builder test: which menu to look up and what rows() must return for it.
struct MenuTable
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char *label;
    // The item name given to the model's lookup, not the caption: the Tools menu is found as
    // "ToolsMenu" though its caption is "Too&ls".
    const char *menu;
    QStringList expected;
};

// Serves both as input to the adjustment and as the expected result, so the aspect test compares
// captions and ratios with the very list that was handed in.
const QList<MenuStartup::AspectChoice> &aspects()
{
    // Writing 4.0 and 16.0 keeps the divisions in floating point; 4 / 3 in integers would give 1.
    static const QList<MenuStartup::AspectChoice> list = {
        {u"Use Media Ratio"_s, 0.0}, {u"4:3"_s, 4.0 / 3}, {u"16:9"_s, 16.0 / 9}, {u"2.35:1"_s, 2.35}};
    return list;
}

// Carries no state: each table row becomes a separate test with its own model, so a wrong menu
// does not hide the result of the others.
class BuiltMenus : public testing::TestWithParam<MenuTable>
{};

TEST_P(BuiltMenus, hold_the_builders_rows_in_order)
{
    // No start-up adjustment runs here, so templates such as "FileImportFormat|Import Template"
    // are still expected, as are items that the adjustment later removes.
    MenuModel model;
    const MenuItem *menu = model.item(QLatin1String(GetParam().menu));
    // Has to be an ASSERT: the lines below dereference the pointer, and an EXPECT would go on with
    // null.
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isTopMenu());
    // List equality covers order and length as well as text, so an extra, missing or moved item
    // fails even when the other rows are right.
    EXPECT_EQ(rows(*menu), GetParam().expected);
}

// The lambda at the end names each case by its label, giving for example
// Builders/BuiltMenus.hold_the_builders_rows_in_order/File. When a builder changes, its row here
// must change at the same position, children included.
INSTANTIATE_TEST_SUITE_P(
    Builders, BuiltMenus,
    testing::Values(
        MenuTable{"File", "FileMenu",
                  {u"FileNew|&New Document|Ctrl+N|-"_s,
                   u"FileNewDocumentforMediaFile|New &Document with Media File...|Ctrl+Shift+N|+"_s,
                   u"UntitledSeparator12|-||+"_s, u"FileOpen|&Open Document...|Ctrl+O|-"_s,
                   u"FileOpenRecent|Open &Recent||+ submenu"_s, u"  Untitled0|||+"_s,
                   u"FileClose|&Close Window|Ctrl+W|-"_s, u"FileSave|&Save|Ctrl+S|-"_s,
                   u"FileSaveAs|Save &As...|Ctrl+Shift+S|-"_s, u"UntitledMenu20|-||-"_s,
                   u"FileExportCurrentFrameAsJPEG|Save Current Frame as JPEG...||-"_s,
                   u"FileSaveTimeSeriesAsJPEGs|Save Time Series as JPEGs...||-"_s,
                   u"FileSaveSubtitledMovie|Save Subtitled Movie...||+ hidden"_s,
                   u"SaveImportSeparator|-||-"_s, u"FileImport|&Import||+ submenu"_s,
                   u"  FileImportFormat|Import Template||+ #0"_s,
                   u"FileExportList|&Export||+ submenu"_s,
                   u"  FileExportFormat|FileExportFormat Template||+ #0"_s,
                   u"UntitledSeparator2|-||+"_s, u"FilePageSetup|Page Set&up...||-"_s,
                   u"FilePrint|&Print...|Ctrl+P|-"_s, u"UntitledMenu18|-||-"_s,
                   u"FileQuit|&Quit|Ctrl+Q|+ quit"_s}},
        MenuTable{"Edit", "EditMenu",
                  {u"EditUndo|&Undo|Ctrl+Z|-"_s, u"EditRedo|R&edo|Ctrl+Y|-"_s,
                   u"UntitledMenu16|-||-"_s, u"EditCut|Cu&t|Ctrl+X|-"_s,
                   u"EditCopy|&Copy|Ctrl+C|-"_s, u"EditPaste|&Paste|Ctrl+V|-"_s,
                   u"EditClear|&Delete||-"_s, u"EditSelectAll|Select &All|Ctrl+A|-"_s,
                   u"UntitledMenu15|-||+"_s,
                   u"EditCopyTime|Copy &Time to Clipboard|Ctrl+Shift+C|-"_s,
                   u"EditPasteTime|&Insert Time|Ctrl+;|-"_s,
                   u"EditInsertSnippet|Insert Snippet...|Ctrl+1|-"_s,
                   u"EditInsertTimeSeries|Insert Time Series...||+"_s,
                   u"UntitledSeparator5|-||+"_s, u"MediaEnableShortcuts|Enable &Shortcuts||-"_s,
                   u"MediaEditShortcuts|&Edit Shortcuts...||-"_s,
                   u"EditEditSnippets|Edit Snippets...||+"_s, u"UntitledMenu14|-||+"_s,
                   u"FindOpenWindow|&Find...|Ctrl+F|-"_s, u"FindNext|Find &Next|Ctrl+G|-"_s,
                   u"FindReplace|&Replace|Ctrl+=|-"_s,
                   u"FindReplaceFind|Replace and Find Ne&xt|Ctrl+Shift+=|-"_s,
                   u"FindReplaceAll|Replace A&ll||-"_s, u"UntitledMenu12|-||-"_s,
                   u"EditPreferences|Preferences...|Ctrl+,|- prefs"_s,
                   u"EditManageDevices|Manage USB Devices...||-"_s,
                   u"EditSetUpFootPedal|Set Up Foot Pedal...||+"_s}},
        MenuTable{"View", "ViewMenu",
                  {u"ViewPixelAspectRatio|&Aspect Ratio||+ submenu"_s,
                   u"  AspectRatioOption|Aspect Ratio Template||- #0"_s, u"UntitledMenu7|-||+"_s,
                   u"ViewTimeline|&Timeline||+"_s, u"ViewRemote|&Remote Buttons||+"_s}},
        MenuTable{"Media", "MediaMenu",
                  {u"MediaShowInformation|&Select Media Source...|Ctrl+D|-"_s,
                   u"MediaSelectFile|Select Media &File...|Ctrl+Shift+D|+"_s,
                   u"MediaShowRecentlyOpenedMedia|Show Recently Opened Media...||+"_s,
                   u"UntitledSeparator0|-||+"_s,
                   u"MediaTranscribeMedia|&Transcribe Media...||+"_s,
                   u"MediaShowRecentTranscriptions|Show Recent Transcriptions...||+"_s,
                   u"UntitledSeparator14|-||+"_s,
                   u"MediaRevealMediaFile|Re&veal Media File||-"_s,
                   u"MediaReload|&Reload Media|Ctrl+R|+"_s, u"UntitledMenu8|-||+"_s,
                   u"MediaDisplayTracks|&Display Tracks...||-"_s,
                   u"MediaMediaInspector|Media &Inspector||+"_s, u"UntitledMenu6|-||+"_s,
                   u"MediaGo|&Go to Time...|Ctrl+T|-"_s}},
        MenuTable{"Transcript", "TranscriptMenu",
                  {u"TranscriptSettings|Document &Settings...||+"_s, u"UntitledSeparator1|-||+"_s,
                   u"EditAdjustAllTimeCodes|&Adjust Timecodes...||+"_s,
                   u"TranscriptWordCount|&Word Count...||+"_s,
                   u"TranscriptSyncOnce|S&ync Transcript with Current Time|Ctrl+K|+"_s,
                   u"UntitledSeparator|-||+"_s,
                   u"TranscriptCheckSpelling|Check Spelling While Typing||+"_s,
                   u"UntitledSeparator7|-||+"_s,
                   u"TranscriptDisplayCurrentFrameRate|Display Timecode Format||+"_s,
                   u"TranscriptDisplayTranscriptWidth|Display Transcript Width||+"_s,
                   u"UntitledSeparator3|-||+"_s,
                   u"TranscriptSetTranscriptWidth|Set Transcript Width...||+"_s}},
        MenuTable{"Tools", "ToolsMenu",
                  {u"ToolsShortcuts|Show &Shortcuts||+ toggle"_s,
                   u"ToolsSnippets|Show S&nippets||+ toggle"_s, u"ToolsTips|Show &Tips||+ toggle"_s,
                   u"UntitledSeparator8|-||+"_s, u"ToolsShowLibrary|Show &Library||+"_s,
                   u"UntitledSeparator11|-||+"_s,
                   u"ToolsManageWhisperModels|&Manage Whisper Models||+"_s,
                   u"UntitledSeparator13|-||+"_s,
                   u"ToolsShowFirstTimeWizard|Show First-Time Setup||+"_s,
                   u"ToolsShowBackups|Show &Backups||+"_s, u"ToolsShowStatus|Show St&atus||+"_s}},
        MenuTable{"Window", "WindowMenu",
                  {u"WindowMinimize|&Minimize|Ctrl+M|+"_s, u"WindowZoom|&Zoom||+"_s,
                   u"UntitledSeparator6|-||+"_s, u"WindowBringAlltoFront|Bring All to &Front||+"_s,
                   u"UntitledSeparator9|-||+"_s, u"UntitledSeparator10|-||+"_s}},
        MenuTable{"Help", "HelpMenu",
                  {u"HelpDebug|Debug||+ submenu"_s,
                   u"  DebugMenuLogMemoryStatus|Log Memory Status||+"_s,
                   u"  DebugMenuDumpObjects|Dump Objects||+"_s, u"  UntitledItem03|-||+"_s,
                   u"  DebugInspectMediaFileReferences|Inspect Media File References...||+"_s,
                   u"  UntitledSeparator4|-||+"_s,
                   u"  DebugRevealv25Settings|Reveal v2.5 Settings Folder||+"_s,
                   u"  UntitledItem11|-||+"_s, u"  DebugCrashQixNoterra|Crash QixNoterra||+"_s,
                   u"HelpGuide|Show User &Guide||+"_s,
                   u"HelpLicense|Show End User &License Agreement||+"_s,
                   u"UntitledMenu2|-||+"_s, u"VisitWebSite|Visit &Web Site...||+"_s,
                   u"VisitSupportPage|Visit S&upport Page...||+"_s,
                   u"VisitLabs|Visit QixNoterra Labs for More Exporters and Samples...||+"_s,
                   u"UntitledItem01|-||+"_s, u"HelpMakeSuggestion|&Make a Suggestion...||+"_s,
                   u"HelpReportBug|Report a &Bug...||+"_s, u"UntitledItem|-||+"_s,
                   u"AppleAbout|&About QixNoterra...||- about"_s,
                   u"AppleCheckforUpdates|&Check for Updates...||- appmenu"_s,
                   u"UntitledItem|-||+ appmenu"_s}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(MenuBarTest, has_the_eight_top_menus_in_order_and_finds_items_anywhere)
{
    MenuModel model;
    QStringList tops;
    // The top menus are the direct children of the root, so their order in the bar is their child
    // order.
    for (int i = 0; i < model.root().childCount(); ++i)
        tops << model.root().child(i)->caption();
    EXPECT_EQ(tops, (QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"&Media"_s,
                                 u"&Transcript"_s, u"Too&ls"_s, u"&Window"_s, u"&Help"_s}));
    ASSERT_NE(model.item(u"DebugCrashQixNoterra"_s), nullptr);
    // This item sits two levels down, inside Help and then Debug, which shows that the lookup goes
    // through the whole tree and not just the top menus.
    EXPECT_EQ(model.item(u"DebugCrashQixNoterra"_s)->parent(), model.item(u"HelpDebug"_s));
    EXPECT_EQ(model.item(u"NoSuchItem"_s), nullptr);
    // Before the adjustment the family holds only its template at index 0, so index 1 finds
    // nothing. The next check shows that leaving the index out finds that same template.
    EXPECT_EQ(model.item(u"FileExportFormat"_s, 1), nullptr);
    EXPECT_EQ(model.item(u"FileExportFormat"_s, 0), model.item(u"FileExportFormat"_s));
}

// Holds an unadjusted bar until the test calls adjust(). That leaves room to take pointers or
// remove items first and compare afterwards.
class AdjustedBar : public testing::Test
{
protected:
    // The defaults stand for an ordinary start: no debug submenu and no Quit key from the desktop.
    void adjust(bool debug = false, const QString &quitKey = {})
    {
        // Keeps the returned count of skipped steps, so a test can tell a complete adjustment from
        // one that left something out.
        skipped = MenuStartup::adjust(model, aspects(), formats, debug, quitKey);
    }
    // Lists a family as "index caption|tag" plus the kind. "0 HTML...|html" ends without a kind
    // because that member is Plain, while "3 XML...|xml export" has the export kind. A missing tag
    // and an empty one look the same here, so tests that care must ask the tag itself.
    QStringList members(const QString &family)
    {
        QStringList out;
        for (const MenuItem *m : model.family(family))
            out << QString::number(m->index()) + u' ' + m->caption() + u'|'
                       + m->tag().toString() + kindName(m->kind());
        return out;
    }

    MenuModel model;
    StandardFormatMenuSource formats;
    // Starts at -1, which no count can be, so a test that expects 0 fails if the adjustment never
    // ran.
    int skipped = -1;
};

TEST_F(AdjustedBar, fills_the_export_family_with_fourteen_members_in_order)
{
    // Taken before the adjustment so the pointer can be compared afterwards: the first format must
    // reuse the template item, not replace it with a new one that has the same index.
    MenuItem *placeholder = model.item(u"FileExportFormat"_s, 0);
    adjust();
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(model.item(u"FileExportFormat"_s, 0), placeholder) << "the placeholder stays";
    // Member 0 prints no kind because it is the reused template, which the builder made Plain; the
    // added members carry the export kind.
    EXPECT_EQ(members(u"FileExportFormat"_s),
              (QStringList{u"0 HTML...|html"_s, u"1 Plain Text...|text export"_s,
                           u"2 Tab-delimited Text...|tabbed export"_s, u"3 XML...|xml export"_s,
                           u"4 -| export"_s, u"5 Final Cut Pro 7 XML...|fcp export"_s,
                           u"6 Spruce STL...|stl export"_s, u"7 SubRip...|subrip export"_s,
                           u"8 WebVTT...|vtt export"_s, u"9 -|- export"_s,
                           u"10 Final Cut Pro 7 Markers...|fcpmarker export"_s,
                           u"11 Scenarist Closed Caption (SCC)...|scc export"_s,
                           u"12 -| export"_s,
                           u"13 Visit QixNoterra Labs for More Exporters......|labs export"_s}));
    // Places 5, 10 and 13 (from 1) are the separators; the first and last carry no tag.
    const MenuItem *list = model.item(u"FileExportList"_s);
    // Fourteen children for fourteen members means the submenu holds nothing outside the family.
    // The ASSERT also protects the child() calls in the loop below.
    ASSERT_EQ(list->childCount(), 14);
    // Places count from 1 and child() from 0, so 5, 10 and 13 read children 4, 9 and 12.
    for (int place : {5, 10, 13})
        EXPECT_TRUE(list->child(place - 1)->isSeparator()) << place;
    // Checked on the tag itself because members() prints an invalid tag as empty text. The
    // separator at index 9 differs from these two: its tag is "-".
    EXPECT_FALSE(model.item(u"FileExportFormat"_s, 4)->tag().isValid());
    EXPECT_FALSE(model.item(u"FileExportFormat"_s, 12)->tag().isValid());
}

TEST_F(AdjustedBar, fills_import_and_aspect_families_with_their_tags)
{
    adjust();
    // The separator at index 3 is a family member like the others and takes an index, which is why
    // the last format has 4.
    EXPECT_EQ(members(u"FileImportFormat"_s),
              (QStringList{u"0 Plain Text...|text"_s, u"1 Tab-delimited Text...|tabbed import"_s,
                           u"2 XML...|xml import"_s, u"3 -|- import"_s,
                           u"4 Scenarist Closed Caption (SCC)...|scc import"_s}));
    const QList<MenuItem *> aspect = model.family(u"AspectRatioOption"_s);
    // Stops the test on a wrong size, since the loop reads four entries by position.
    ASSERT_EQ(aspect.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(aspect.at(i)->caption(), aspects().at(i).name);
        EXPECT_DOUBLE_EQ(aspect.at(i)->tag().toDouble(), aspects().at(i).ratio);
        EXPECT_FALSE(aspect.at(i)->autoEnable()) << "the media pane enables them";
        EXPECT_EQ(aspect.at(i)->parent(), model.item(u"ViewPixelAspectRatio"_s));
    }
    // The first member keeps the Plain kind of the builder's template, and the ones added after it
    // have the family's kind. Code that picks out aspect items by kind alone would therefore miss
    // index 0.
    EXPECT_EQ(aspect.at(0)->kind(), MenuItemKind::Plain);
    EXPECT_EQ(aspect.at(3)->kind(), MenuItemKind::AspectRatioOption);
}

// The window reads a member's tag as a format id, a plug-in id or the labs link: every
// member must name something the program can run, under the name it gives itself.
TEST_F(AdjustedBar, every_format_member_names_a_format_or_plugin_of_the_registries)
{
    adjust();
    // The families are read from the adjusted model instead of a list written here, so a member
    // added later is checked without a change to this test.
    for (const char *family : {"FileExportFormat", "FileImportFormat"}) {
        for (const MenuItem *member : model.family(QLatin1String(family))) {
            const QString tag = member->tag().toString();
            // Adds the family and index to any failure message inside the loop, which would
            // otherwise not say which member was wrong.
            SCOPED_TRACE(std::string(family) + " " + std::to_string(member->index()));
            // Separators and the labs link name neither a format nor a plug-in, so there is
            // nothing to look up for them.
            if (member->isSeparator() || tag == u"labs"_s)
                continue;
            // Plug-ins are asked first, and a tag is tried as a format only when no plug-in
            // answers to it. The caption must be the plug-in's own name with three dots added.
            if (const ForeignDataPlugin *plugin = ForeignDataPlugin::getPlugin(tag)) {
                EXPECT_EQ(plugin->getID(), tag);
                EXPECT_EQ(member->caption(), plugin->getName() + u"..."_s);
                continue;
            }
            const std::unique_ptr<ForeignDataFormat> format = ForeignDataFormat::create(tag);
            // Ends the whole test at the first unknown tag, because the next line would
            // dereference null.
            ASSERT_NE(format, nullptr) << tag.toStdString();
            EXPECT_EQ(format->id(), tag);
            EXPECT_EQ(member->caption(), ForeignDataFormat::displayName(tag) + u"..."_s);
        }
    }
    const QStringList formatIds = ForeignDataFormat::exportMenuList();
    // With fourteen members the registry's list must have nine entries: 9 + 5 = 14. A format added
    // to that list raises both sides together, but another plug-in row means changing the 5.
    EXPECT_EQ(model.family(u"FileExportFormat"_s).size(), formatIds.size() + 5)
        << "the registry's list, three plug-in rows, the separator and the link";
}

TEST_F(AdjustedBar, changes_captions_and_keys_and_removes_what_the_program_lacks)
{
    adjust();
    // The slice starts at row 9 because rows() counts nested children too: "  Untitled0" under
    // Open Recent takes row 5, and Save As is row 8. An item added higher up in the File menu
    // shifts this start.
    EXPECT_EQ(rows(*model.item(u"FileMenu"_s)).mid(9, 5),
              (QStringList{u"UntitledMenu20|-||-"_s,
                           u"FileSaveTimeSeriesAsJPEGs|Save Time Series as JPEGs...||-"_s,
                           u"SaveImportSeparator|-||-"_s, u"FileImport|&Import||+ submenu"_s,
                           u"  FileImportFormat|Plain Text...||+ #0"_s}))
        << "the time series between two separators, then Import";
    // DebugCrashQixNoterra is a child of HelpDebug, so its absence shows that the submenu took its
    // children along instead of leaving them findable.
    for (const char *gone : {"FileExportCurrentFrameAsJPEG", "FileSaveSubtitledMovie",
                             "MediaDisplayTracks", "AppleAbout", "HelpDebug",
                             "DebugCrashQixNoterra"})
        EXPECT_EQ(model.item(QLatin1String(gone)), nullptr) << gone;
    EXPECT_EQ(model.item(u"FileQuit"_s)->caption(), u"E&xit"_s);
    // The builder gave this item Ctrl+Q, so an empty key here means the adjustment cleared it.
    EXPECT_TRUE(model.item(u"FileQuit"_s)->key().isEmpty()) << "no desktop Quit key given";
    EXPECT_EQ(model.item(u"EditPreferences"_s)->caption(), u"&Options..."_s);
    EXPECT_TRUE(model.item(u"EditPreferences"_s)->key().isEmpty());
    // The adjustment stores the key text as written. The MenuKeys cases below show how it is read:
    // "H" becomes Ctrl+H and "Ctrl-Shift-H" becomes Ctrl+Shift+H.
    EXPECT_EQ(model.item(u"FindReplace"_s)->key(), u"H"_s);
    EXPECT_EQ(model.item(u"FindReplaceFind"_s)->key(), u"Ctrl-Shift-H"_s);
    // The three toggle items get window types 0, 1 and 2 in the order in which they stand in the
    // Tools menu.
    EXPECT_EQ(model.item(u"ToolsShortcuts"_s)->windowType(), 0);
    EXPECT_EQ(model.item(u"ToolsSnippets"_s)->windowType(), 1);
    EXPECT_EQ(model.item(u"ToolsTips"_s)->windowType(), 2);
    const MenuItem *help = model.item(u"HelpMenu"_s);
    // The About entry is reached by position because it has no name to look up. It is a different
    // item from AppleAbout, which is checked as gone above.
    const MenuItem *last = help->child(help->childCount() - 1);
    EXPECT_EQ(last->kind(), MenuItemKind::About);
    EXPECT_TRUE(last->name().isEmpty() && last->caption().isEmpty())
        << "it captions itself when the menus are enabled";
    // Third from the end leaves exactly one item between the update check and the About entry.
    EXPECT_EQ(help->child(help->childCount() - 3)->name(), u"AppleCheckforUpdates"_s);
}

TEST_F(AdjustedBar, exit_takes_the_desktops_quit_key_when_there_is_one)
{
    // The debug flag has to be spelled out to reach the key argument behind it.
    adjust(false, u"Ctrl+Q"_s);
    EXPECT_EQ(model.item(u"FileQuit"_s)->caption(), u"E&xit"_s);
    EXPECT_EQ(model.item(u"FileQuit"_s)->key(), u"Ctrl+Q"_s);
    EXPECT_TRUE(model.item(u"EditPreferences"_s)->key().isEmpty()) << "no other key changes";
}

TEST_F(AdjustedBar, keeps_the_debug_submenu_with_the_marker)
{
    adjust(true);
    ASSERT_NE(model.item(u"HelpDebug"_s), nullptr);
    // The same eight children as in the builder's Help table, separators counted, so keeping the
    // submenu must not thin it out.
    EXPECT_EQ(model.item(u"HelpDebug"_s)->childCount(), 8);
    EXPECT_EQ(model.item(u"HelpMenu"_s)->child(0)->name(), u"HelpDebug"_s);
}

TEST_F(AdjustedBar, a_missing_item_or_plugin_skips_its_step_and_the_rest_still_runs)
{
    // Behaves like the standard source except that it has no plug-in named "scc". Other ids still
    // go to the base class, so just the steps that need that plug-in are affected.
    class NoSccSource : public StandardFormatMenuSource
    {
    public:
        std::optional<QString> pluginName(const QString &id) const override
        {
            return id == u"scc"_s ? std::nullopt : StandardFormatMenuSource::pluginName(id);
        }
    } noScc;
    // Both removals come before the adjustment, so its steps for Quit and for the aspect ratios
    // find no item to work on.
    model.remove(model.item(u"FileQuit"_s));
    model.remove(model.item(u"ViewPixelAspectRatio"_s));
    // Calls the adjustment directly because the fixture's adjust() passes the standard source.
    skipped = MenuStartup::adjust(model, aspects(), noScc, false);
    // The Quit item, the aspect submenu and the plug-in account for at least one skip each. The
    // exact number is left open, since an "scc" member stands in both the export and the import
    // family.
    EXPECT_GE(skipped, 3);
    // The family is empty, not left with its template: the template was a child of the removed
    // submenu.
    EXPECT_EQ(model.family(u"AspectRatioOption"_s).size(), 0);
    // One fewer than the five of a full adjustment; the separator in front of the missing item
    // still counts.
    EXPECT_EQ(model.family(u"FileImportFormat"_s).size(), 4) << "no SCC item";
    EXPECT_EQ(model.item(u"EditPreferences"_s)->caption(), u"&Options..."_s);
    EXPECT_EQ(model.item(u"HelpDebug"_s), nullptr) << "later steps ran";
}

TEST(MenuFamilies, new_members_follow_the_newest_in_creation_order)
{
    // An unadjusted model, so each family starts with just its template at index 0 and new members
    // count from 1.
    MenuModel model;
    MenuItem *first = model.addFamilyMember(MenuItemKind::FileImportFormat);
    MenuItem *second = model.addFamilyMember(MenuItemKind::FileImportFormat);
    EXPECT_EQ(first->caption(), u"Import Template"_s) << "until its maker captions it";
    EXPECT_TRUE(first->autoEnable());
    EXPECT_EQ(first->index(), 1);
    EXPECT_EQ(second->index(), 2);
    EXPECT_EQ(model.item(u"FileImportFormat"_s, 2), second);
    const MenuItem *import = model.item(u"FileImport"_s);
    // Positions count from 0 among the submenu's children. The template holds 0, so here the
    // position and the family index agree.
    EXPECT_EQ(import->positionOf(first), 1);
    EXPECT_EQ(import->positionOf(second), 2);
    MenuItem *aspect = model.addFamilyMember(MenuItemKind::AspectRatioOption);
    // New aspect members start without auto-enabling, unlike the import member above.
    EXPECT_FALSE(aspect->autoEnable());
    // Plain belongs to no family, so the result is null and a caller that passes an arbitrary kind
    // has to check it.
    EXPECT_EQ(model.addFamilyMember(MenuItemKind::Plain), nullptr);
}

TEST(MenuFamilies, a_removed_item_is_no_longer_found_and_the_tree_version_moves)
{
    MenuModel model;
    MenuItem *file = model.item(u"FileMenu"_s);
    // Both counters are read before the removal and compared just for being different, so the test
    // does not depend on how far one removal moves them.
    const quint64 version = file->structureVersion();
    const quint64 revision = model.revision();
    QStringList removed;
    // The name is read inside the slot, while the item still exists. The lambda holds a reference
    // to the local list, which must outlive the emission.
    QObject::connect(&model, &MenuModel::aboutToRemove,
                     [&](MenuItem *item) { removed << item->name(); });
    model.remove(model.item(u"FileOpenRecent"_s));
    // One name in the list means the signal came for the submenu alone. A listener that keeps
    // pointers to children must drop them itself when the parent is announced.
    EXPECT_EQ(removed, QStringList{u"FileOpenRecent"_s});
    EXPECT_EQ(model.item(u"Untitled0"_s), nullptr) << "children go with their submenu";
    // The item removed was a child of File, and the File menu's own version has to move with it.
    EXPECT_NE(file->structureVersion(), version);
    EXPECT_NE(model.revision(), revision);
}

// A key text as a menu item may hold it, and the portable form it must parse to.
struct KeyCase
{
    const char *name;
    QString text;
    QString portable;
};

class MenuKeys : public testing::TestWithParam<KeyCase>
{};

TEST_P(MenuKeys, read_as_control_keys)
{
    // Comparing portable text keeps the expectation independent of how a platform displays its
    // shortcuts.
    EXPECT_EQ(MenuKey::parse(GetParam().text).portableText(), GetParam().portable);
}

// The cases cover three rules: a bare letter in either case gains Ctrl, hyphens work like plus
// signs, and an empty text stays empty instead of turning into Ctrl alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, MenuKeys,
    testing::Values(KeyCase{"plain", u"Ctrl+N"_s, u"Ctrl+N"_s},
                    KeyCase{"shifted", u"Ctrl+Shift+S"_s, u"Ctrl+Shift+S"_s},
                    KeyCase{"semicolon", u"Ctrl+;"_s, u"Ctrl+;"_s},
                    KeyCase{"equals_shifted", u"Ctrl+Shift+="_s, u"Ctrl+Shift+="_s},
                    KeyCase{"comma", u"Ctrl+,"_s, u"Ctrl+,"_s},
                    KeyCase{"bare_letter", u"H"_s, u"Ctrl+H"_s},
                    KeyCase{"lower_case_bare", u"h"_s, u"Ctrl+H"_s},
                    KeyCase{"hyphens", u"Ctrl-Shift-H"_s, u"Ctrl+Shift+H"_s},
                    KeyCase{"empty", u""_s, u""_s}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
