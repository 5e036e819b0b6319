/*
 * Turns older shortcut text into a shortcuts file in one pass, with a legacy manager that lives
 * only for the call.
 */
#include "input/oldershortcutimporter.h"

#include "input/shortcutmanager.h"

namespace Qix {

OlderShortcutImporter::OlderShortcutImporter(GameInputFactory makeGameInput)
    : m_makeGameInput(std::move(makeGameInput))
{}

void OlderShortcutImporter::importShortcuts(const QString &shortcutText, int formatVersion,
                                            const QString &inputMapping, const QString &file)
{
    LegacyInputDeviceManager legacy(m_makeGameInput);
    // Must come before the import: device codes in the shortcut text are looked up in these
    // bindings.
    legacy.fromString(inputMapping);
    const std::unique_ptr<ShortcutManager> set
        = ShortcutManager::importOlderVersion(shortcutText, formatVersion, legacy);
    set->setFile(file);
    set->save(); // a failed write is logged by the file's writer
}

} // namespace Qix
