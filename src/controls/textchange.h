#pragma once

#include <QString>

namespace Qix {

/// One replacement in a text: removed, found at position in the text before, gave way to
/// added. Positions count UTF-16 units.
struct TextChange
{
    qint64 position = 0;
    QString removed;
    QString added;

    bool isEmpty() const { return removed.isEmpty() && added.isEmpty(); }
    bool operator==(const TextChange &) const = default;

    /// The smallest single replacement that turns before into after and leaves the text
    /// from anchorEnd on (a position in after: the caret after typing) untouched. Where the
    /// anchor is wrong the change is wider, never inexact.
    static TextChange between(const QString &before, const QString &after, qint64 anchorEnd);
};

} // namespace Qix
