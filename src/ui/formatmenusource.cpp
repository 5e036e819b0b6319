#include "ui/formatmenusource.h"

using namespace Qt::StringLiterals;

namespace Qix {

FormatMenuSource::~FormatMenuSource() = default;

QStringList StandardFormatMenuSource::exportMenuList() const
{
    return {u"html"_s, u"text"_s, u"tabbed"_s, u"xml"_s, u"-"_s,
            u"fcp"_s,  u"stl"_s,  u"subrip"_s, u"vtt"_s};
}

QStringList StandardFormatMenuSource::importMenuList() const
{
    return {u"text"_s, u"tabbed"_s, u"xml"_s};
}

QString StandardFormatMenuSource::displayName(const QString &formatId) const
{
    static const QList<std::pair<QString, QString>> names = {
        {u"fcp"_s, u"Final Cut Pro 7 XML"_s},
        {u"html"_s, u"HTML"_s},
        {u"quicktime"_s, u"Subtitled QuickTime Movie"_s},
        {u"sami"_s, u"Subtitled Windows Media File (SAMI)"_s},
        {u"stl"_s, u"Spruce STL"_s},
        {u"subrip"_s, u"SubRip"_s},
        {u"tabbed"_s, u"Tab-delimited Text"_s},
        {u"text"_s, u"Plain Text"_s},
        {u"vtt"_s, u"WebVTT"_s},
        {u"xml"_s, u"XML"_s},
    };
    for (const auto &[id, name] : names) {
        if (id.compare(formatId, Qt::CaseInsensitive) == 0)
            return name;
    }
    return u"UNKNOWN"_s;
}

std::optional<QString> StandardFormatMenuSource::pluginName(const QString &pluginId) const
{
    if (pluginId == u"fcpmarker"_s)
        return u"Final Cut Pro 7 Markers"_s;
    if (pluginId == u"scc"_s)
        return u"Scenarist Closed Caption (SCC)"_s;
    return std::nullopt;
}

} // namespace Qix
