/*
 * Answers the menu lookups by forwarding to the static functions of ForeignDataFormat and
 * ForeignDataPlugin, with no state of its own.
 */
#include "ui/formatmenusource.h"

#include "formats/foreigndataformat.h"
#include "formats/foreigndataplugin.h"

namespace Qix {

FormatMenuSource::~FormatMenuSource() = default;

QStringList StandardFormatMenuSource::exportMenuList() const
{
    return ForeignDataFormat::exportMenuList();
}

QStringList StandardFormatMenuSource::importMenuList() const
{
    return ForeignDataFormat::importMenuList();
}

QString StandardFormatMenuSource::displayName(const QString &formatId) const
{
    return ForeignDataFormat::displayName(formatId);
}

std::optional<QString> StandardFormatMenuSource::pluginName(const QString &pluginId) const
{
    // A null plug-in becomes nullopt, which keeps an unknown id distinct from a plug-in with an
    // empty name.
    if (const ForeignDataPlugin *plugin = ForeignDataPlugin::getPlugin(pluginId))
        return plugin->getName();
    return std::nullopt;
}

} // namespace Qix
