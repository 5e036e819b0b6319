/*
 * Adjusts a freshly built menu bar in one pass from top to bottom. A small helper carries the
 * model through the steps, looks items up, makes new family members and counts what could not be
 * done. The format helpers fill the export and import families through it, and the count of skips
 * becomes the result. The order of the calls that add members is the order of the rows in the
 * menu.
 */
#include "ui/menustartup.h"

#include "base/logger.h"
#include "ui/formatmenusource.h"
#include "ui/menumodel.h"

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Couples the model with the count of skips, so that a failed lookup is logged and counted in one
// place. Callers only have to test for null.
class Steps
{
public:
    explicit Steps(MenuModel &model)
        : m_model(model)
    {}

    /// The item of that name, or none with the step's warning.
    MenuItem *find(const QString &name, int index = MenuItem::NoIndex)
    {
        // Family members share a name, so an index picks one of them; without an index the lookup
        // goes by name alone.
        MenuItem *item = index == MenuItem::NoIndex ? m_model.item(name) : m_model.item(name, index);
        if (!item)
            skip(u"no menu item %1"_s.arg(name));
        return item;
    }
    MenuItem *newMember(MenuItemKind kind)
    {
        MenuItem *item = m_model.addFamilyMember(kind);
        if (!item)
            skip(u"no family %1"_s.arg(MenuModel::familyName(kind)));
        return item;
    }
    void skip(const QString &why)
    {
        ++m_skipped;
        Logger::warning(u"ui"_s, u"Menu start-up step skipped: "_s + why);
    }
    int skipped() const { return m_skipped; }
    MenuModel &model() { return m_model; }

private:
    MenuModel &m_model;
    int m_skipped = 0;
};

// Fills a format family: the placeholder takes the first entry, new members the others.
void fillFormats(Steps &steps, MenuItemKind kind, const QStringList &ids,
                 const FormatMenuSource &formats)
{
    // With ids a, b and c, a goes into the existing member 0, and b and c each get a new member.
    // An empty list leaves the placeholder as it was.
    const QString family = MenuModel::familyName(kind);
    for (qsizetype k = 0; k < ids.size(); ++k) {
        MenuItem *item = k == 0 ? steps.find(family, 0) : steps.newMember(kind);
        // A missing family would fail again for each id, so the first failure ends the fill with
        // one skip counted.
        if (!item)
            return;
        const QString &id = ids.at(k);
        if (id == u"-"_s) {
            item->setCaption(u"-"_s);
        } else {
            item->setCaption(formats.displayName(id) + u"..."_s);
            item->setTag(id);
        }
    }
}

// Appends one member for each piece of a semicolon-separated list. For "-;scc" that is a
// separator, then the plug-in whose id is scc, captioned with its name and tagged with the id. An
// unknown id costs one skip and the pieces after it still run.
void addPlugins(Steps &steps, MenuItemKind kind, const QString &list,
                const FormatMenuSource &formats)
{
    for (const QString &piece : list.split(u';')) {
        if (piece == u"-"_s) {
            if (MenuItem *item = steps.newMember(kind)) {
                item->setCaption(u"-"_s);
                item->setTag(u"-"_s);
            }
            continue;
        }
        const std::optional<QString> name = formats.pluginName(piece);
        if (!name) {
            steps.skip(u"no plug-in format %1"_s.arg(piece));
            continue;
        }
        if (MenuItem *item = steps.newMember(kind)) {
            item->setCaption(*name + u"..."_s);
            item->setTag(piece);
        }
    }
}

void removeFrom(Steps &steps, const QString &menu, const QString &name)
{
    MenuItem *parent = steps.find(menu);
    MenuItem *item = parent ? parent->childNamed(name) : nullptr;
    // When the menu itself is missing, find has already counted the skip, so this counts only a
    // missing child.
    if (parent && !item)
        steps.skip(u"no menu item %1 in %2"_s.arg(name, menu));
    if (item)
        steps.model().remove(item);
}

} // namespace

// Meant for one call per model: a second call would append the added family members again and find
// the removed items gone.
int MenuStartup::adjust(MenuModel &model, const QList<AspectChoice> &aspects,
                        const FormatMenuSource &formats, bool showDebugMenu,
                        const QString &quitKey)
{
    Steps steps(model);

    if (MenuItem *view = steps.find(u"ViewMenu"_s))
        view->setCaption(u"&View"_s);

    // The first choice reuses the placeholder, so three choices need only two new members.
    for (qsizetype j = 0; j < aspects.size(); ++j) {
        MenuItem *item = j == 0 ? steps.find(u"AspectRatioOption"_s, 0)
                                : steps.newMember(MenuItemKind::AspectRatioOption);
        if (!item)
            break;
        item->setCaption(aspects.at(j).name);
        item->setTag(aspects.at(j).ratio);
    }

    // Each new member goes right after its family's newest one. Exports therefore read: the listed
    // formats, a separator, the plug-ins, another separator, then the labs entry.
    fillFormats(steps, MenuItemKind::FileExportFormat, formats.exportMenuList(), formats);
    addPlugins(steps, MenuItemKind::FileExportFormat, u"-;fcpmarker;scc"_s, formats);
    if (MenuItem *separator = steps.newMember(MenuItemKind::FileExportFormat))
        separator->setCaption(u"-"_s);
    if (MenuItem *labs = steps.newMember(MenuItemKind::FileExportFormat)) {
        labs->setCaption(u"Visit QixNoterra Labs for More Exporters......"_s);
        labs->setTag(u"labs"_s);
    }
    fillFormats(steps, MenuItemKind::FileImportFormat, formats.importMenuList(), formats);
    addPlugins(steps, MenuItemKind::FileImportFormat, u"-;scc"_s, formats);

    // The position in this array is the window type given to the item: 0, 1 and 2. Reordering the
    // names would tie the toggles to other windows.
    const QString toggles[] = {u"ToolsShortcuts"_s, u"ToolsSnippets"_s, u"ToolsTips"_s};
    for (int type = 0; type < 3; ++type) {
        if (MenuItem *item = steps.find(toggles[type]))
            item->setWindowType(type);
    }

    if (MenuItem *quit = steps.find(u"FileQuit"_s)) {
        quit->setCaption(u"E&xit"_s);
        quit->setKey(quitKey);
    }
    if (MenuItem *options = steps.find(u"EditPreferences"_s)) {
        options->setCaption(u"&Options..."_s);
        options->setKey(QString());
    }
    if (MenuItem *replace = steps.find(u"FindReplace"_s))
        replace->setKey(u"H"_s);
    if (MenuItem *replaceFind = steps.find(u"FindReplaceFind"_s))
        replaceFind->setKey(u"Ctrl-Shift-H"_s);

    removeFrom(steps, u"HelpMenu"_s, u"AppleAbout"_s);
    if (MenuItem *help = steps.find(u"HelpMenu"_s)) {
        // The new About item has no name and no caption: it captions itself when enabled.
        MenuItem *about = model.append(*help, MenuItemKind::About, QString());
        // With auto-enable off, the router's pass leaves this item disabled at the reset, so
        // enabling it is left to its kind's behaviour or a context's enabler.
        about->setAutoEnable(false);
    }
    removeFrom(steps, u"MediaMenu"_s, u"MediaDisplayTracks"_s);
    // Save Time Series as JPEGs stays, with the separator that sets it apart from Import.
    for (const QString &name : {u"FileExportCurrentFrameAsJPEG"_s, u"FileSaveSubtitledMovie"_s})
        removeFrom(steps, u"FileMenu"_s, name);
    if (!showDebugMenu)
        removeFrom(steps, u"HelpMenu"_s, u"HelpDebug"_s);

    return steps.skipped();
}

} // namespace Qix
