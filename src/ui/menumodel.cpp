/*
 * Builds the menu bar's tree from a static table and lets callers find, add, remove and switch its
 * items by name. The constructor feeds the table through append and insert, the path by which
 * items below the root enter the tree and the name index; remove takes them out of both. The index
 * m_byName holds plain pointers to items that their parents own, so tree and index must change
 * together. beginPass and endPass bracket an enabling pass: the item setters read the pass number
 * and state kept here to tell passing values from lasting ones, and the two calls put the lasting
 * ones back.
 */
#include "ui/menumodel.h"

#include "base/qixassert.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// One row of a menu builder. parent names the top menu or the submenu that takes the row;
// an empty parent makes a top menu.
struct Row
{
    // The parent must stand earlier in the table, because buildBar looks it up among the items
    // already made.
    const char *parent;
    const char *name;
    // Read as UTF-8, while name and key are read as Latin-1, so a caption may hold characters that
    // the other two may not.
    const char *caption;
    const char *key = "";
    bool autoEnable = true;
    MenuItemKind kind = MenuItemKind::Plain;
    bool submenu = false;
    bool visible = true;
    // Only family placeholders set an index. It is what makes family() and item(name, index) find
    // them.
    int index = MenuItem::NoIndex;
};

// Names for the autoEnable column alone; the submenu and visible columns use plain true and false.
constexpr bool Off = false;
constexpr bool On = true;
using K = MenuItemKind;

// The empty parent string sends the row to the root, and the last value marks it as a submenu, so
// it counts as one even before it has children.
Row top(const char *name, const char *caption, bool autoEnable = On)
{
    return Row{"", name, caption, "", autoEnable, K::Plain, true};
}

Row sub(const char *parent, const char *name, const char *caption)
{
    return Row{parent, name, caption, "", On, K::Plain, true};
}

// What the members of one family share. The placeholder row and addFamilyMember both read it, so
// the name under which members are indexed is the same for both.
struct FamilyTemplate
{
    MenuItemKind kind;
    const char *name;
    const char *caption;
    bool autoEnable;
};

// Returns null for a kind that is not a family. familyName and addFamilyMember rely on that to
// tell the two apart.
const FamilyTemplate *familyTemplate(MenuItemKind kind)
{
    static const FamilyTemplate templates[] = {
        {K::AspectRatioOption, "AspectRatioOption", "Aspect Ratio Template", false},
        {K::FileExportFormat, "FileExportFormat", "FileExportFormat Template", true},
        {K::FileImportFormat, "FileImportFormat", "Import Template", true},
    };
    for (const FamilyTemplate &t : templates) {
        if (t.kind == kind)
            return &t;
    }
    return nullptr;
}

// A family's placeholder, index 0, named and captioned as its later members are.
Row placeholder(const char *parent, MenuItemKind family)
{
    // Used unchecked, so family must be one of the three kinds in the templates table. The row
    // itself is of kind Plain, unlike the members added later; the shared name and the index 0 tie
    // it to its family, not its kind.
    const FamilyTemplate *t = familyTemplate(family);
    return Row{parent, t->name, t->caption, "", t->autoEnable, K::Plain, false, true, 0};
}

// The eight builders' tables, in the order the bar runs them.
const std::vector<Row> &barRows()
{
    // Row order is menu order, and a submenu's own row must come before the rows that go into it.
    // Names need not be unique: "UntitledItem" stands twice in the Help menu, and a lookup by name
    // alone gives the first.
    static const std::vector<Row> rows = {
        // File
        top("FileMenu", "&File", Off),
        {"FileMenu", "FileNew", "&New Document", "Ctrl+N", Off},
        {"FileMenu", "FileNewDocumentforMediaFile", "New &Document with Media File...",
         "Ctrl+Shift+N"},
        {"FileMenu", "UntitledSeparator12", "-"},
        {"FileMenu", "FileOpen", "&Open Document...", "Ctrl+O", Off},
        sub("FileMenu", "FileOpenRecent", "Open &Recent"),
        {"FileOpenRecent", "Untitled0", ""},
        {"FileMenu", "FileClose", "&Close Window", "Ctrl+W", Off},
        {"FileMenu", "FileSave", "&Save", "Ctrl+S", Off},
        {"FileMenu", "FileSaveAs", "Save &As...", "Ctrl+Shift+S", Off},
        {"FileMenu", "UntitledMenu20", "-", "", Off},
        {"FileMenu", "FileExportCurrentFrameAsJPEG", "Save Current Frame as JPEG...", "", Off},
        {"FileMenu", "FileSaveTimeSeriesAsJPEGs", "Save Time Series as JPEGs...", "", Off},
        {"FileMenu", "FileSaveSubtitledMovie", "Save Subtitled Movie...", "", On, K::Plain, false,
         false},
        {"FileMenu", "SaveImportSeparator", "-", "", Off},
        sub("FileMenu", "FileImport", "&Import"),
        placeholder("FileImport", K::FileImportFormat),
        sub("FileMenu", "FileExportList", "&Export"),
        placeholder("FileExportList", K::FileExportFormat),
        {"FileMenu", "UntitledSeparator2", "-"},
        {"FileMenu", "FilePageSetup", "Page Set&up...", "", Off},
        {"FileMenu", "FilePrint", "&Print...", "Ctrl+P", Off},
        {"FileMenu", "UntitledMenu18", "-", "", Off},
        {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q", On, K::Quit},
        // Edit
        top("EditMenu", "&Edit", Off),
        {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z", Off},
        {"EditMenu", "EditRedo", "R&edo", "Ctrl+Y", Off},
        {"EditMenu", "UntitledMenu16", "-", "", Off},
        {"EditMenu", "EditCut", "Cu&t", "Ctrl+X", Off},
        {"EditMenu", "EditCopy", "&Copy", "Ctrl+C", Off},
        {"EditMenu", "EditPaste", "&Paste", "Ctrl+V", Off},
        {"EditMenu", "EditClear", "&Delete", "", Off},
        {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A", Off},
        {"EditMenu", "UntitledMenu15", "-"},
        {"EditMenu", "EditCopyTime", "Copy &Time to Clipboard", "Ctrl+Shift+C", Off},
        {"EditMenu", "EditPasteTime", "&Insert Time", "Ctrl+;", Off},
        {"EditMenu", "EditInsertSnippet", "Insert Snippet...", "Ctrl+1", Off},
        {"EditMenu", "EditInsertTimeSeries", "Insert Time Series..."},
        {"EditMenu", "UntitledSeparator5", "-"},
        {"EditMenu", "MediaEnableShortcuts", "Enable &Shortcuts", "", Off},
        {"EditMenu", "MediaEditShortcuts", "&Edit Shortcuts...", "", Off},
        {"EditMenu", "EditEditSnippets", "Edit Snippets..."},
        {"EditMenu", "UntitledMenu14", "-"},
        {"EditMenu", "FindOpenWindow", "&Find...", "Ctrl+F", Off},
        {"EditMenu", "FindNext", "Find &Next", "Ctrl+G", Off},
        {"EditMenu", "FindReplace", "&Replace", "Ctrl+=", Off},
        {"EditMenu", "FindReplaceFind", "Replace and Find Ne&xt", "Ctrl+Shift+=", Off},
        {"EditMenu", "FindReplaceAll", "Replace A&ll", "", Off},
        {"EditMenu", "UntitledMenu12", "-", "", Off},
        {"EditMenu", "EditPreferences", "Preferences...", "Ctrl+,", Off, K::Preferences},
        {"EditMenu", "EditManageDevices", "Manage USB Devices...", "", Off},
        {"EditMenu", "EditSetUpFootPedal", "Set Up Foot Pedal..."},
        // View
        top("ViewMenu", "&View"),
        sub("ViewMenu", "ViewPixelAspectRatio", "&Aspect Ratio"),
        placeholder("ViewPixelAspectRatio", K::AspectRatioOption),
        {"ViewMenu", "UntitledMenu7", "-"},
        {"ViewMenu", "ViewTimeline", "&Timeline"},
        {"ViewMenu", "ViewRemote", "&Remote Buttons"},
        // Media
        top("MediaMenu", "&Media", Off),
        {"MediaMenu", "MediaShowInformation", "&Select Media Source...", "Ctrl+D", Off},
        {"MediaMenu", "MediaSelectFile", "Select Media &File...", "Ctrl+Shift+D"},
        {"MediaMenu", "MediaShowRecentlyOpenedMedia", "Show Recently Opened Media..."},
        {"MediaMenu", "UntitledSeparator0", "-"},
        {"MediaMenu", "MediaTranscribeMedia", "&Transcribe Media..."},
        {"MediaMenu", "MediaShowRecentTranscriptions", "Show Recent Transcriptions..."},
        {"MediaMenu", "UntitledSeparator14", "-"},
        {"MediaMenu", "MediaRevealMediaFile", "Re&veal Media File", "", Off},
        {"MediaMenu", "MediaReload", "&Reload Media", "Ctrl+R"},
        {"MediaMenu", "UntitledMenu8", "-"},
        {"MediaMenu", "MediaDisplayTracks", "&Display Tracks...", "", Off},
        {"MediaMenu", "MediaMediaInspector", "Media &Inspector"},
        {"MediaMenu", "UntitledMenu6", "-"},
        {"MediaMenu", "MediaGo", "&Go to Time...", "Ctrl+T", Off},
        // Transcript
        top("TranscriptMenu", "&Transcript"),
        {"TranscriptMenu", "TranscriptSettings", "Document &Settings..."},
        {"TranscriptMenu", "UntitledSeparator1", "-"},
        {"TranscriptMenu", "EditAdjustAllTimeCodes", "&Adjust Timecodes..."},
        {"TranscriptMenu", "TranscriptWordCount", "&Word Count..."},
        {"TranscriptMenu", "TranscriptSyncOnce", "S&ync Transcript with Current Time", "Ctrl+K"},
        {"TranscriptMenu", "UntitledSeparator", "-"},
        {"TranscriptMenu", "TranscriptCheckSpelling", "Check Spelling While Typing"},
        {"TranscriptMenu", "UntitledSeparator7", "-"},
        {"TranscriptMenu", "TranscriptDisplayCurrentFrameRate", "Display Timecode Format"},
        {"TranscriptMenu", "TranscriptDisplayTranscriptWidth", "Display Transcript Width"},
        {"TranscriptMenu", "UntitledSeparator3", "-"},
        {"TranscriptMenu", "TranscriptSetTranscriptWidth", "Set Transcript Width..."},
        // Tools
        top("ToolsMenu", "Too&ls"),
        {"ToolsMenu", "ToolsShortcuts", "Show &Shortcuts", "", On, K::ToggleFloatingWindow},
        {"ToolsMenu", "ToolsSnippets", "Show S&nippets", "", On, K::ToggleFloatingWindow},
        {"ToolsMenu", "ToolsTips", "Show &Tips", "", On, K::ToggleFloatingWindow},
        {"ToolsMenu", "UntitledSeparator8", "-"},
        {"ToolsMenu", "ToolsShowLibrary", "Show &Library"},
        {"ToolsMenu", "UntitledSeparator11", "-"},
        {"ToolsMenu", "ToolsManageWhisperModels", "&Manage Whisper Models"},
        {"ToolsMenu", "UntitledSeparator13", "-"},
        {"ToolsMenu", "ToolsShowFirstTimeWizard", "Show First-Time Setup"},
        {"ToolsMenu", "ToolsShowBackups", "Show &Backups"},
        {"ToolsMenu", "ToolsShowStatus", "Show St&atus"},
        // Window
        top("WindowMenu", "&Window"),
        {"WindowMenu", "WindowMinimize", "&Minimize", "Ctrl+M"},
        {"WindowMenu", "WindowZoom", "&Zoom"},
        {"WindowMenu", "UntitledSeparator6", "-"},
        {"WindowMenu", "WindowBringAlltoFront", "Bring All to &Front"},
        {"WindowMenu", "UntitledSeparator9", "-"},
        {"WindowMenu", "UntitledSeparator10", "-"},
        // Help
        top("HelpMenu", "&Help", Off),
        sub("HelpMenu", "HelpDebug", "Debug"),
        {"HelpDebug", "DebugMenuLogMemoryStatus", "Log Memory Status"},
        {"HelpDebug", "DebugMenuDumpObjects", "Dump Objects"},
        {"HelpDebug", "UntitledItem03", "-"},
        {"HelpDebug", "DebugInspectMediaFileReferences", "Inspect Media File References..."},
        {"HelpDebug", "UntitledSeparator4", "-"},
        {"HelpDebug", "DebugRevealv25Settings", "Reveal v2.5 Settings Folder"},
        {"HelpDebug", "UntitledItem11", "-"},
        {"HelpDebug", "DebugCrashQixNoterra", "Crash QixNoterra"},
        {"HelpMenu", "HelpGuide", "Show User &Guide"},
        {"HelpMenu", "HelpLicense", "Show End User &License Agreement"},
        {"HelpMenu", "UntitledMenu2", "-"},
        {"HelpMenu", "VisitWebSite", "Visit &Web Site..."},
        {"HelpMenu", "VisitSupportPage", "Visit S&upport Page..."},
        {"HelpMenu", "VisitLabs", "Visit QixNoterra Labs for More Exporters and Samples..."},
        {"HelpMenu", "UntitledItem01", "-"},
        {"HelpMenu", "HelpMakeSuggestion", "&Make a Suggestion..."},
        {"HelpMenu", "HelpReportBug", "Report a &Bug..."},
        {"HelpMenu", "UntitledItem", "-"},
        {"HelpMenu", "AppleAbout", "&About QixNoterra...", "", Off, K::About},
        {"HelpMenu", "AppleCheckforUpdates", "&Check for Updates...", "", Off, K::ApplicationMenu},
        {"HelpMenu", "UntitledItem", "-", "", On, K::ApplicationMenu},
    };
    return rows;
}

} // namespace

MenuModel::MenuModel(QObject *parent)
    : QObject(parent)
    , m_root(std::make_unique<MenuItem>(this, MenuItemKind::Plain, QString()))
{
    // Lets the root hold the top menus like any other submenu. It never passes through insert, so
    // it has no parent and no entry in the name index.
    m_root->m_submenu = true;
    buildBar();
}

MenuModel::~MenuModel() = default;

void MenuModel::buildBar()
{
    for (const Row &row : barRows()) {
        MenuItem *parent = m_root.get();
        const QString parentName = QLatin1String(row.parent);
        if (!parentName.isEmpty()) {
            // A top menu by name among the bar's children, a submenu among a top menu's.
            parent = m_root->childNamed(parentName);
            // The search goes one level below the top menus and no deeper. For "HelpDebug" the
            // root has no such child, so the top menus are asked in turn until the eighth,
            // "HelpMenu", gives it.
            for (int i = 0; !parent && i < m_root->childCount(); ++i)
                parent = m_root->child(i)->childNamed(parentName);
        }
        QIX_ASSERT(parent, continue);
        MenuItem *item = append(*parent, row.kind, QLatin1String(row.name));
        // The fields are written directly, not through the setters, since insert has already
        // called touched() for the new item and there is no earlier caption to save.
        item->m_autoEnable = row.autoEnable;
        item->m_index = row.index;
        item->m_caption = QString::fromUtf8(row.caption);
        item->m_visible = row.visible;
        item->m_key = QLatin1String(row.key);
        item->m_submenu = row.submenu;
    }
}

QString MenuModel::familyName(MenuItemKind kind)
{
    const FamilyTemplate *t = familyTemplate(kind);
    return t ? QLatin1String(t->name) : QString();
}

MenuItem *MenuModel::item(const QString &name) const
{
    const auto it = m_byName.constFind(name);
    // Several items may share a name; the one indexed first wins. For a family that is its
    // placeholder, as long as it has not been removed.
    return it == m_byName.constEnd() || it->isEmpty() ? nullptr : it->first();
}

MenuItem *MenuModel::item(const QString &name, int index) const
{
    const auto it = m_byName.constFind(name);
    if (it == m_byName.constEnd())
        return nullptr;
    // Compares the index exactly, so passing NoIndex finds the first item of that name that is
    // outside a family.
    for (MenuItem *candidate : *it) {
        if (candidate->m_index == index)
            return candidate;
    }
    return nullptr;
}

QList<MenuItem *> MenuModel::family(const QString &name) const
{
    QList<MenuItem *> members;
    for (MenuItem *candidate : m_byName.value(name)) {
        // Leaves out items that merely share the name but belong to no family. The placeholder,
        // with index 0, is included.
        if (candidate->m_index != MenuItem::NoIndex)
            members.append(candidate);
    }
    // The name index keeps the order in which items were made, which says nothing about their
    // index, so the members are sorted here. addFamilyMember depends on this when it takes the
    // last one as the newest.
    std::sort(members.begin(), members.end(),
              [](const MenuItem *a, const MenuItem *b) { return a->m_index < b->m_index; });
    return members;
}

MenuItem *MenuModel::append(MenuItem &parent, MenuItemKind kind, const QString &name)
{
    return insert(parent, parent.childCount(), kind, name);
}

MenuItem *MenuModel::insert(MenuItem &parent, int position, MenuItemKind kind,
                            const QString &name)
{
    // Out-of-range positions are pulled to the nearest end: in a menu of 3 items, 9 becomes 3 and
    // -1 becomes 0.
    position = std::clamp(position, 0, parent.childCount());
    auto owned = std::make_unique<MenuItem>(this, kind, name);
    // Taken before the unique_ptr is moved into the parent's list. The item itself stays where it
    // is on the heap when that list grows, so this pointer and the one in the name index remain
    // valid until the item is removed.
    MenuItem *item = owned.get();
    item->m_parent = &parent;
    // Marks an item made during a pass, whose caption and check mark set in that same pass are
    // then lasting. Without it the setters would save its blank first values as its own and bring
    // those back later.
    item->m_bornInPass = inPass() ? m_pass : 0;
    parent.m_children.insert(parent.m_children.begin() + position, std::move(owned));
    ++parent.m_structureVersion;
    indexItem(item);
    touched();
    return item;
}

MenuItem *MenuModel::addFamilyMember(MenuItemKind kind)
{
    const FamilyTemplate *t = familyTemplate(kind);
    QIX_ASSERT(t, return nullptr);
    const QList<MenuItem *> members = family(QLatin1String(t->name));
    // With no member left, nothing tells which submenu the family lives in, so none can be added.
    // Whoever clears a family must keep its placeholder if it is to grow again.
    if (members.isEmpty())
        return nullptr;
    MenuItem *newest = members.last();
    MenuItem *parent = newest->m_parent;
    // Goes right behind the member with the highest index, and takes the next number after it.
    // With members 0, 1 and 3 the new one gets 4; the gap at 2 is not filled.
    MenuItem *item = insert(*parent, parent->positionOf(newest) + 1, kind, QLatin1String(t->name));
    item->m_autoEnable = t->autoEnable;
    item->m_index = newest->m_index + 1;
    item->m_caption = QLatin1String(t->caption);
    return item;
}

void MenuModel::remove(MenuItem *item)
{
    // Null is ignored, and so is the root, the one item without a parent.
    if (!item || !item->m_parent)
        return;
    // Sent while the item and its children are still in the tree and in the name index, so a
    // receiver can still read them.
    emit aboutToRemove(item);
    // Walks the whole subtree, because erasing the item also destroys its descendants and the
    // index would otherwise keep pointers to freed items.
    std::function<void(MenuItem *)> unindexTree = [&](MenuItem *node) {
        unindexItem(node);
        for (const auto &child : node->m_children)
            unindexTree(child.get());
    };
    unindexTree(item);
    MenuItem *parent = item->m_parent;
    const int position = parent->positionOf(item);
    // Destroys the item and all its children; pointers to them held by callers are invalid from
    // here on.
    parent->m_children.erase(parent->m_children.begin() + position);
    ++parent->m_structureVersion;
    touched();
}

void MenuModel::removeChildren(MenuItem &parent, int from)
{
    // Removes from the back so that the remaining positions do not shift. With 5 children and from
    // 2, positions 4, 3 and 2 go, each with its own aboutToRemove.
    while (parent.childCount() > from)
        remove(parent.child(parent.childCount() - 1));
}

void MenuModel::forEach(const std::function<void(MenuItem &)> &visit)
{
    // Visits a parent before its children and leaves out the root. The loop counts by index and
    // reads the size anew each time, so a visit may append items, but it must not remove the item
    // it is given, which is walked next.
    std::function<void(MenuItem &)> walk = [&](MenuItem &node) {
        for (size_t i = 0; i < node.m_children.size(); ++i) {
            MenuItem &child = *node.m_children[i];
            visit(child);
            walk(child);
        }
    };
    walk(*m_root);
}

void MenuModel::beginPass()
{
    // Passes may nest. Only the outermost call starts a new pass number and restores marks; an
    // inner one just raises the depth, so marks set so far survive it.
    if (m_passDepth++ > 0)
        return;
    // Raised before anything is set, so captions and new items stamped with this number can be
    // told from those of earlier passes.
    ++m_pass;
    // Each pass sets the marks of the window in front afresh.
    forEach([](MenuItem &item) {
        // Writes the field directly, since setChecked would treat this as a change made within the
        // pass and save it again. The exchange empties the saved value, so the next setChecked in
        // this pass saves the own mark anew.
        if (item.m_ownChecked)
            item.m_checked = *std::exchange(item.m_ownChecked, std::nullopt);
    });
}

void MenuModel::endPass()
{
    // A call without a matching beginPass does nothing, and an inner call only lowers the depth.
    // The depth is already 0 when the captions below are restored, so setCaption treats them as
    // set outside a pass.
    if (m_passDepth == 0 || --m_passDepth > 0)
        return;
    forEach([this](MenuItem &item) {
        // Only captions that this pass did not set again are given back. Say pass 4 replaced
        // "&Undo": if pass 5 sets its own text, m_captionPass is 5 and the text stays; if not, it
        // is still 4 and "&Undo" returns. Doing this at the end, not the start, spares an
        // unchanged caption from switching back and forth in each pass.
        if (item.m_ownCaption && item.m_captionPass != m_pass) {
            const QString own = *item.m_ownCaption; // setCaption drops the saved one
            item.setCaption(own);
        }
    });
}

void MenuModel::setEnabled(const QString &name, bool enabled)
{
    // A name that is not in the bar is passed over silently, so a misspelt one shows no error.
    // Where names repeat, only the first item is changed.
    if (MenuItem *found = item(name))
        found->setEnabled(enabled);
}

void MenuModel::setChecked(const QString &name, bool checked)
{
    // Goes through the item's setter, so a mark set here during a pass lasts only until the next
    // one begins.
    if (MenuItem *found = item(name))
        found->setChecked(checked);
}

void MenuModel::setEnabled(const QString &name, int index, bool enabled)
{
    if (MenuItem *found = item(name, index))
        found->setEnabled(enabled);
}

void MenuModel::indexItem(MenuItem *item)
{
    // Nameless items stay out of the index and can be reached only through the tree.
    if (!item->m_name.isEmpty())
        m_byName[item->m_name].append(item);
}

void MenuModel::unindexItem(MenuItem *item)
{
    if (item->m_name.isEmpty())
        return;
    auto it = m_byName.find(item->m_name);
    if (it == m_byName.end())
        return;
    // Removes this one pointer and leaves other items of the same name findable. The key goes with
    // its last item, so names no longer in the tree do not pile up.
    it->removeOne(item);
    if (it->isEmpty())
        m_byName.erase(it);
}

} // namespace Qix
