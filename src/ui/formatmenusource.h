#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Qix {

/// What the start-up adjustment of the menus reads of the format registry: the format ids of
/// File > Export and File > Import ("-" marks a separator), the formats' names and the plug-in
/// formats' names.
class FormatMenuSource
{
public:
    virtual ~FormatMenuSource();
    virtual QStringList exportMenuList() const = 0;
    virtual QStringList importMenuList() const = 0;
    /// The user-visible name of a format id; "UNKNOWN" for an id that is none.
    virtual QString displayName(const QString &formatId) const = 0;
    /// The name of the plug-in format with that id; none when no plug-in has it.
    virtual std::optional<QString> pluginName(const QString &pluginId) const = 0;
};

/// The program's own registries: the formats' lists and names, and the plug-in formats.
class StandardFormatMenuSource : public FormatMenuSource
{
public:
    QStringList exportMenuList() const override;
    QStringList importMenuList() const override;
    QString displayName(const QString &formatId) const override;
    std::optional<QString> pluginName(const QString &pluginId) const override;
};

} // namespace Qix
