#pragma once

#include <QString>

namespace Qix {

/// Settings of the build for the maker's web services, read from "service.json" beside the
/// program, which the build writes from its cache variables. They are no preferences: the
/// program never writes them, never logs them and never puts them into a report or an event.
struct ServiceSettings
{
    /// The support e-mail address that bug reports name.
    QString supportEmail;

    static constexpr qint64 MaxFileBytes = 64 * 1024;

    /// The settings in the file; a missing or damaged file (logged at WARN) gives empty values.
    static ServiceSettings load(const QString &path);
    /// "service.json" in folder.
    static QString fileIn(const QString &folder);
};

} // namespace Qix
