#pragma once

#include <QString>

namespace Qix {

/// The text control an import writes into: the document window's transcript field.
class TranscriptImportTarget
{
public:
    virtual ~TranscriptImportTarget() = default;

    /// Selects the whole text.
    virtual void selectAll() = 0;
    /// Replaces the selection with text (inserts at the caret when nothing is selected), as
    /// one undoable edit named "Insert".
    virtual void insert(const QString &text) = 0;
};

} // namespace Qix
