#pragma once

#include <QStringList>

namespace Qix {

/// What a CEA-608 decoder does with the code words of one caption line, as far as the user
/// must be told: how many columns its widest row needs, and whether a code in it puts captions
/// on the screen. Reads the words of any channel, raw words included.
struct SCCCaptionLayout
{
    /// Columns on a caption row.
    static constexpr int RowColumns = 32;

    /// Columns the widest row needs: from the indent of its preamble code (or the left edge),
    /// one for each character, mid-row code and transparent space, as many as a tab offset
    /// moves, none for an extended character (it takes the place of the one before), one back
    /// for a backspace. A preamble code or a carriage return starts a row.
    int widestRow = 0;
    /// An end of caption, roll-up or direct caption code: one of "{EOC}", "{RU2}", "{RU3}",
    /// "{RU4}", "{RDC}".
    bool hasDisplayCode = false;

    bool hasLongRow() const { return widestRow > RowColumns; }

    /// The layout of the words (four hexadecimal digits each; others are skipped).
    static SCCCaptionLayout of(const QStringList &words);
};

} // namespace Qix
