#pragma once

#include "input/legacyinputdevicemanager.h"
#include "storage/version2shortcutimporter.h"

namespace Qix {

/// Carries the older design's shortcuts over: reads the older device bindings into a legacy
/// device manager, builds the shortcut set from the older shortcut text and writes it to the
/// shortcuts file (through the safe replacement of files, so a failed write leaves the file as
/// it was). What the migration and the reset to the older shortcuts hand their text to.
class OlderShortcutImporter : public Version2ShortcutImporter
{
public:
    /// makeGameInput: the legacy manager's device facility; none needs no devices, since only
    /// the names of the older bindings are carried over.
    explicit OlderShortcutImporter(GameInputFactory makeGameInput = {});

    void importShortcuts(const QString &shortcutText, int formatVersion,
                         const QString &inputMapping, const QString &file) override;

private:
    GameInputFactory m_makeGameInput;
};

} // namespace Qix
