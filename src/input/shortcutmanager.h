#pragma once

#include "base/result.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>

namespace Qix {

class DeviceRecordSource;
class QZ_Shortcut;
class TypedDictionary;

/// The user's shortcut set, one per run: the ordered list of shortcuts (its order is the order
/// of dispatch and of the file), whether shortcuts are on, and the shortcuts file
/// "shortcuts.json" it loads and saves. Main thread only.
class ShortcutManager : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *FileType = "shortcuts";
    static constexpr qint64 Schema = 30;
    /// Suffix of the copy kept of a shortcuts file that could not be loaded.
    static constexpr const char *DamagedSuffix = ".damaged";

    explicit ShortcutManager(QObject *parent = nullptr);
    ~ShortcutManager() override;

    // --- properties (plain: changing one does nothing else) --------------------------------
    bool enabled() const { return fEnabled; }
    void setEnabled(bool enabled) { fEnabled = enabled; }
    /// The shortcuts file; empty for none.
    QString file() const { return mFile; }
    void setFile(const QString &file) { mFile = file; }
    /// Where the device triggers read from the file find their devices.
    void setDeviceRecords(std::weak_ptr<const DeviceRecordSource> records);

    // --- the list --------------------------------------------------------------------------
    /// Appends; checks, saves and announces nothing.
    void add(std::shared_ptr<QZ_Shortcut> shortcut);
    /// Removes the first entry that is this very object.
    void remove(const QZ_Shortcut *shortcut);
    /// Removes the entry at a position counted from 1; a position outside the list is logged.
    void remove(qint64 position);
    qint64 countShortcuts() const { return mShortcuts.size(); }
    /// The entry at a position counted from 1; none (logged) outside 1 to countShortcuts.
    std::shared_ptr<QZ_Shortcut> getNthShortcut(qint64 position) const;
    const QList<std::shared_ptr<QZ_Shortcut>> &shortcuts() const { return mShortcuts; }

    // --- names for display -----------------------------------------------------------------
    /// Empty for none; the name, or the automatic name of its command.
    QString getShortcutName(const QZ_Shortcut *shortcut, const QLocale &locale = QLocale()) const;
    QString getShortcutTriggerName(const QZ_Shortcut &shortcut) const;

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

private:
    void createDefaultShortcuts();
    void keepDamagedFile() const;

    QList<std::shared_ptr<QZ_Shortcut>> mShortcuts;
    bool fEnabled = false;
    QString mFile;
    std::weak_ptr<const DeviceRecordSource> m_records;
};

} // namespace Qix
