// The registry of format ids: one table gives each id its class, its name and its place in
// the File > Export and File > Import menus.
#include "formats/foreigndataformat.h"

#include "formats/finalcutproformat.h"
#include "formats/htmlformat.h"
#include "formats/plaintextformat.h"
#include "formats/quicktimeformat.h"
#include "formats/samiformat.h"
#include "formats/stlformat.h"
#include "formats/subripformat.h"
#include "formats/tabdelimitedformat.h"
#include "formats/webvttformat.h"
#include "formats/xmlformat.h"

#include <array>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Says where a format is listed, not whether it exists: a row with None can still be created and
// named by its id.
enum class Menu { None, Export, ExportAfterSeparator, ExportAndImport };

// One row of the table. The views point at string literals, which live as long as the program, and
// make is a function so that each request gets a fresh object.
struct FormatEntry
{
    QStringView id;
    QStringView name;
    std::unique_ptr<ForeignDataFormat> (*make)();
    Menu menu;
};

// Gives every format class a creator of the same signature, so that its address fits the make
// field. T must derive from ForeignDataFormat and have a default constructor.
template<typename T> std::unique_ptr<ForeignDataFormat> make()
{
    return std::make_unique<T>();
}

// Rows in menu order.
constexpr std::array kFormats{
    FormatEntry{u"html", u"HTML", make<HTMLFormat>, Menu::Export},
    FormatEntry{u"text", u"Plain Text", make<PlainTextFormat>, Menu::ExportAndImport},
    FormatEntry{u"tabbed", u"Tab-delimited Text", make<TabDelimitedFormat>, Menu::ExportAndImport},
    FormatEntry{u"xml", u"XML", make<XMLFormat>, Menu::ExportAndImport},
    FormatEntry{u"fcp", u"Final Cut Pro 7 XML", make<FinalCutProFormat>,
                Menu::ExportAfterSeparator},
    FormatEntry{u"stl", u"Spruce STL", make<STLFormat>, Menu::Export},
    FormatEntry{u"subrip", u"SubRip", make<SubripFormat>, Menu::Export},
    FormatEntry{u"vtt", u"WebVTT", make<WebVTTFormat>, Menu::Export},
    FormatEntry{u"sami", u"Subtitled Windows Media File (SAMI)", make<SAMIFormat>, Menu::None},
    FormatEntry{u"quicktime", u"Subtitled QuickTime Movie", make<QuickTimeFormat>, Menu::None},
};

// The first match wins, so ids must differ in more than letter case. The returned pointer leads
// into the constant table and stays valid for the whole run.
const FormatEntry *find(const QString &id)
{
    for (const FormatEntry &entry : kFormats) {
        if (entry.id.compare(id, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<ForeignDataFormat> ForeignDataFormat::create(const QString &id)
{
    const FormatEntry *entry = find(id);
    if (!entry)
        return nullptr;
    std::unique_ptr<ForeignDataFormat> format = entry->make();
    // Keeps the caller's spelling: create("HTML") gives a format whose id is "HTML", not "html".
    // Code that compares ids therefore has to ignore case.
    format->m_id = id;
    return format;
}

QString ForeignDataFormat::displayName(const QString &id)
{
    const FormatEntry *entry = find(id);
    return entry ? entry->name.toString() : u"UNKNOWN"_s;
}

QStringList ForeignDataFormat::exportMenuList()
{
    QStringList ids;
    for (const FormatEntry &entry : kFormats) {
        // Tested apart from the next condition, because such a row adds both the separator and its
        // own id. The list becomes html, text, tabbed, xml, "-", fcp, stl, subrip, vtt.
        if (entry.menu == Menu::ExportAfterSeparator)
            ids << u"-"_s;
        if (entry.menu != Menu::None)
            ids << entry.id.toString();
    }
    return ids;
}

QStringList ForeignDataFormat::importMenuList()
{
    QStringList ids;
    for (const FormatEntry &entry : kFormats) {
        // With the present rows this gives text, tabbed and xml.
        if (entry.menu == Menu::ExportAndImport)
            ids << entry.id.toString();
    }
    return ids;
}

} // namespace Qix
