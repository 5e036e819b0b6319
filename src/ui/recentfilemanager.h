#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Qix {

class MenuItem;
class MenuModel;
class MenuRouter;

/// Who opens what the recent-files list hands over: the application.
class RecentFileTarget
{
public:
    virtual ~RecentFileTarget();
    virtual void openLibraryFiles() = 0;
    /// Opens the document without recording it again, so the list keeps its order.
    virtual void openRecentFile(const QString &file) = 0;
    virtual void openRecentFileError(const QString &caption) = 0;
};

/// The recently recorded documents, newest first, as the children of File > Open Recent: one
/// entry per file, then a separator, "Show All Recently Opened Documents..." and "Clear Menu".
/// The entries are the menu's items (kind RecentFile; the tag holds the entry's kind, file, save
/// info and recorded path), so every window's Open Recent shows them. Stored in "recents.bin".
/// Main thread only.
class RecentFileManager
{
public:
    enum class EntryKind { None = 0, File = 1, Separator = 2, Clear = 3, Unresolved = 4, Library = 5 };

    /// Takes FileOpenRecent of model over (its placeholder goes).
    RecentFileManager(MenuModel &model, RecentFileTarget &target);

    /// The entries' own enabling and actions.
    void installBehaviour(MenuRouter &router);

    void setMaximum(qint64 n);
    qint64 maximum() const { return m_maxItems; }
    /// Where the list is stored; none keeps it in memory only.
    void setFile(const std::optional<QString> &file) { m_file = file; }
    /// Appends the stored entries before the fixed ones. Lengths are bounded by the bytes left;
    /// a file that runs out keeps the entries read so far and is copied aside as
    /// "recents.bin.damaged" before the next write.
    void load();
    /// Writes every file entry through QSaveFile; a failure leaves the old file whole and is
    /// logged (WARN "ui").
    Result<void> save();

    /// Records file at the top (an earlier entry for it goes), trims, and saves when asked.
    void addFile(const QString &file, bool save = true);
    void removeFile(const QString &file);
    void clearFiles();
    bool isUniqueFile(const QString &file) const;
    qsizetype countItems() const;
    /// Entry n counted from 1; null outside the file entries.
    MenuItem *getNthItem(qsizetype n) const;
    /// The entry's file, resolving an unresolved entry; none when it leads to no file.
    std::optional<QString> fileOf(MenuItem &entry) const;
    void openItem(MenuItem &entry);
    void openLibrary() { m_target.openLibraryFiles(); }

    static EntryKind kindOf(const MenuItem &entry);
    /// The caption as stored: at most 255 bytes of UTF-8, cut on a character boundary.
    static QByteArray storedCaption(const QString &caption);

private:
    MenuItem *menu() const;
    MenuItem *insertEntry(int position, EntryKind kind, const QString &caption);
    bool matches(const MenuItem &entry, const QString &file) const;
    void trim();

    MenuModel &m_model;
    RecentFileTarget &m_target;
    qint64 m_maxItems = 10;
    std::optional<QString> m_file;
    bool m_damaged = false;
};

} // namespace Qix
