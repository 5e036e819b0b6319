#pragma once

#include <QString>

namespace Qix {

/// Builds the user's shortcut set from the older design's shortcut text and saves it as the
/// shortcuts file; implemented by the shortcut subsystem. The migration does not own it.
class Version2ShortcutImporter
{
public:
    virtual ~Version2ShortcutImporter() = default;

    /// shortcutText is "useDefaults" for the default set, else one shortcut per line in the
    /// older format formatVersion (1 or 2); inputMapping holds the older device bindings, one
    /// element per line. The set is written to file; a write error is the importer's to log.
    virtual void importShortcuts(const QString &shortcutText, int formatVersion,
                                 const QString &inputMapping, const QString &file)
        = 0;
};

} // namespace Qix
