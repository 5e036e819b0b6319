#pragma once

#include "base/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace Qix {

/// One saved window of "uistate.json". A value the file lacks, or holds in the wrong kind, is
/// none; the restore then keeps the window's current value.
struct UIStateEntry
{
    QString type; ///< "transcript", "snippets", "shortcuts", "tips", "library", ...
    QString path; ///< the document's native path ("transcript" only)
    std::optional<bool> visible;
    std::optional<qint64> left;
    std::optional<qint64> top;
    /// Positive and within 32 bits, or none.
    std::optional<qint64> width;
    std::optional<qint64> height;
    /// Named at launch; kept in memory only, never written.
    bool explicitOpen = false;
};

/// The window-state file: {"windows": [entries back-most first]}, read and written whole through
/// the typed dictionary.
namespace UIStateFile {

/// The entries of file. A file that cannot be read or parsed reads as no entries and is moved
/// aside as "uistate.json.damaged" (logged, category "ui"); a missing file is no error.
QList<UIStateEntry> read(const QString &file);
/// Replaces file with entries (through the safe swap).
Result<void> write(const QString &file, const QList<UIStateEntry> &entries);

} // namespace UIStateFile
} // namespace Qix
