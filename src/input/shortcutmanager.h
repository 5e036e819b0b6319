#pragma once

#include "base/result.h"
#include "input/keycombolistener.h"
#include "input/shortcutservice.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Qix {

class DeviceRecordSource;
class GameDeviceRecord;
class InputCombo;
class InputDeviceManager;
class KeyboardState;
class LegacyInputDeviceManager;
class QZ_Shortcut;
class ShortcutReceiver;
class TriggerReceiver;
class TypedDictionary;
class ZYL_Broadcaster;

/// The user's shortcut set, one per run: the ordered list of shortcuts (its order is the order
/// of dispatch and of the file), whether shortcuts are on, the shortcuts file "shortcuts.json",
/// and the dispatch of key combinations and device triggers to the target: the active document
/// window (a ShortcutReceiver) or the trigger-capture dialog (a TriggerReceiver). Shortcuts held
/// down are remembered until their trigger is let go or the target changes. Main thread only.
class ShortcutManager : public QObject, public KeyComboListener, public ShortcutService
{
    Q_OBJECT

public:
    static constexpr const char *FileType = "shortcuts";
    static constexpr qint64 Schema = 30;
    /// Suffix of the copy kept of a shortcuts file that could not be loaded.
    static constexpr const char *DamagedSuffix = ".damaged";
    /// The message broadcastChange sends.
    static constexpr const char *ChangeMessage = "shortcut.change";

    explicit ShortcutManager(QObject *parent = nullptr);
    ~ShortcutManager() override;

    // --- properties (plain: changing one does nothing else) --------------------------------
    bool enabled() const override { return fEnabled; }
    void setEnabled(bool enabled) { fEnabled = enabled; }
    /// The shortcuts file; empty for none.
    QString file() const { return mFile; }
    void setFile(const QString &file) { mFile = file; }
    /// Resolves device names; the device triggers read from the file find their records in it.
    std::shared_ptr<InputDeviceManager> deviceManager() const { return mDeviceManager; }
    void setDeviceManager(std::shared_ptr<InputDeviceManager> manager);
    /// A record source without a device manager (tests, tools).
    void setDeviceRecords(std::weak_ptr<const DeviceRecordSource> records);

    // --- what the manager works through ----------------------------------------------------
    /// The modifier keys held now; not owned. None: no key is held.
    void setKeyboardState(const KeyboardState *keyboard);
    /// Whether the program is in the foreground; polling does nothing while it is not. None:
    /// always in the foreground.
    void setForegroundCheck(std::function<bool()> inForeground);
    /// Asks whether a trigger may be taken from the shortcut that has it (shortcut name,
    /// trigger name); true reassigns. None: the trigger is never taken.
    void setConflictQuestion(std::function<bool(const QString &, const QString &)> question);
    /// Where broadcastChange sends; not owned.
    void setBroadcaster(ZYL_Broadcaster *broadcaster);
    /// None when it was never set or is gone.
    ZYL_Broadcaster *broadcaster() const;

    // --- dispatch --------------------------------------------------------------------------
    bool filterCombo(const std::shared_ptr<KeyCombo> &combo, bool keyDown) override;
    bool wouldFilterCombo(const KeyCombo &combo) const override;
    /// The document window becomes the target; what the old target held is released first.
    void setTarget(ShortcutReceiver *window) override;
    /// The capture dialog becomes the target; what the old target held is released first.
    void setTarget(TriggerReceiver *dialog);
    void removeTarget(ShortcutReceiver *window) override;
    void removeTarget(TriggerReceiver *dialog);
    /// One poll of the device triggers for the window (its 50 ms timer): releases held device
    /// shortcuts that were let go, lets a combination of more elements take over from one of
    /// fewer, fires the newly held. Nothing while off, in the background, or not the target.
    void pollGameCombos(ShortcutReceiver *window) override;
    /// The shortcuts held now, in the order they fired.
    const QList<std::shared_ptr<QZ_Shortcut>> &pressedShortcuts() const
    {
        return m_pressedShortcuts;
    }

    // --- the list --------------------------------------------------------------------------
    /// Appends; checks, saves and announces nothing.
    void add(std::shared_ptr<QZ_Shortcut> shortcut);
    /// Removes the first entry that is this very object; a held one stays held.
    void remove(const QZ_Shortcut *shortcut);
    /// Removes the entry at a position counted from 1; a position outside the list is logged.
    void remove(qint64 position);
    qint64 countShortcuts() const { return mShortcuts.size(); }
    /// The entry at a position counted from 1; none (logged) outside 1 to countShortcuts.
    std::shared_ptr<QZ_Shortcut> getNthShortcut(qint64 position) const;
    const QList<std::shared_ptr<QZ_Shortcut>> &shortcuts() const { return mShortcuts; }
    /// In list order, the shortcuts on that device (letter case ignored).
    QList<std::shared_ptr<QZ_Shortcut>> getDeviceShortcuts(const QString &deviceName) const;
    /// The device manager's record of every device trigger's device, once per such shortcut.
    QList<std::shared_ptr<GameDeviceRecord>> referencedDeviceRecords() const;

    // --- editing and names -----------------------------------------------------------------
    /// Whether the trigger may go to the edited shortcut. When other shortcuts have it, the
    /// question names the last of them; "Reassign" takes it from all of them, so triggers stay
    /// unique, and counts one reassignment. A key trigger without a key (the "undef" of older
    /// files) is never in conflict. Nothing is saved or announced.
    bool isTriggerAvailable(const std::shared_ptr<InputCombo> &trigger, const QZ_Shortcut *edited);
    /// How many times isTriggerAvailable took a trigger from other shortcuts: an editor compares
    /// the count before and after a capture to learn that the set changed.
    qint64 reassignments() const { return m_reassignments; }
    /// Empty for none; the name, or the automatic name of its command.
    QString getShortcutName(const QZ_Shortcut *shortcut, const QLocale &locale = QLocale()) const;
    QString getShortcutTriggerName(const QZ_Shortcut &shortcut) const;
    /// Sends "shortcut.change" from the manager; the dialogs call it after changing the set.
    void broadcastChange();
    /// The modifiers held now, in the older layout (1 Control, 2 Alt, 4 Shift).
    qint64 getAsyncModifiers() const;
    /// The modifiers of the key event being handled, in the older layout.
    qint64 getEventModifiers() const;
    std::shared_ptr<QZ_Shortcut> getShortcut(const QString &key, qint64 code) const override;
    /// Always false.
    bool activeShortcut(const QString &key, qint64 code) const;
    /// Always false.
    bool isPressed(const QZ_Shortcut *shortcut) const;

    // --- the shortcuts file ----------------------------------------------------------------
    /// Appends the file's shortcuts. No file, or a missing one, gives the default set. A file
    /// that cannot be read, is no JSON, or is of another type or schema adds nothing (ERROR
    /// line) and is first copied aside with DamagedSuffix, so a later save cannot destroy it.
    void load();
    /// Appends the shortcuts of one set object.
    void loadShortcutSet(const TypedDictionary &set);
    /// Writes the whole list to the file through the safe replacement of files; nothing
    /// without a file. The write logs its own failure.
    Result<void> save();
    /// The file's whole content.
    TypedDictionary getModel() const;
    /// The list becomes the default set; enabled stays. Neither saves nor announces.
    void reset();
    /// One line per shortcut, "name: trigger", joined with LF.
    QString toString() const;
    /// Every shortcut's object at DEBUG in "shortcut".
    void dump() const;

    // --- the older design's shortcuts ------------------------------------------------------
    /// A new set (no file, nothing else set) from the older shortcut text: "useDefaults" gives
    /// the default set, any other text one shortcut per line in the format of version (1 or
    /// 2), lines that give none left out. Enabled when it holds a shortcut.
    static std::unique_ptr<ShortcutManager>
    importOlderVersion(const QString &text, qint64 version, const LegacyInputDeviceManager &legacy);
    /// Rewrites the shortcuts file from the older preferences when they exist, then loads it
    /// into the emptied list; enabled stays. Neither saves again nor announces.
    void resetToVersion2();
    /// The first entry whose "vkey" (0 when missing) is the code; entries that are none or
    /// whose "vkey" is no integer are passed over.
    static std::optional<TypedDictionary>
    findMappingByCode(qint64 code, const QList<std::optional<TypedDictionary>> &mappings);

private:
    bool filterForTranscriptWindow(const std::shared_ptr<KeyCombo> &combo, bool keyDown);
    bool filterForCaptureDialog(const std::shared_ptr<KeyCombo> &combo, bool keyDown);
    void releaseAllPressedShortcuts();
    /// The target in its role; none when there is none or it was destroyed meanwhile.
    ShortcutReceiver *targetWindow() const;
    TriggerReceiver *targetDialog() const;
    /// Forgets a target that was destroyed without giving up its role, and what it held.
    void dropDestroyedTarget();
    void takeTarget(ShortcutReceiver *window, TriggerReceiver *dialog, QObject *object);
    bool isPressedEntry(const QZ_Shortcut *shortcut) const;
    void createDefaultShortcuts();
    void keepDamagedFile() const;

    QList<std::shared_ptr<QZ_Shortcut>> mShortcuts;
    QList<std::shared_ptr<QZ_Shortcut>> m_pressedShortcuts;
    ShortcutReceiver *m_targetWindow = nullptr;
    TriggerReceiver *m_targetDialog = nullptr;
    QPointer<QObject> m_targetObject; ///< the target as a QObject, when it is one
    bool m_targetIsObject = false;
    bool fEnabled = false;
    qint64 m_reassignments = 0;
    std::shared_ptr<InputDeviceManager> mDeviceManager;
    QString mFile;
    std::weak_ptr<const DeviceRecordSource> m_records;
    const KeyboardState *m_keyboard = nullptr;
    std::function<bool()> m_inForeground;
    std::function<bool(const QString &, const QString &)> m_conflictQuestion;
    QPointer<ZYL_Broadcaster> m_broadcaster;
};

} // namespace Qix
