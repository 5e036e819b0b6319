#include "formats/scccaptionlayout.h"

#include <algorithm>

namespace Qix {

namespace {

// The cursor of one caption line, moved as a decoder moves it.
class Cursor
{
public:
    void newRow(int indent) { m_column = indent; }
    void advance(int columns)
    {
        m_column += columns;
        m_widest = std::max(m_widest, m_column);
    }
    void back() { m_column = std::max(m_column - 1, 0); }
    // An extended character deletes the one before and stands in its place.
    void replace()
    {
        back();
        advance(1);
    }
    int widest() const { return m_widest; }

private:
    int m_column = 0;
    int m_widest = 0;
};

} // namespace

SCCCaptionLayout SCCCaptionLayout::of(const QStringList &words)
{
    SCCCaptionLayout layout;
    Cursor cursor;
    for (const QString &word : words) {
        bool ok = false;
        const uint value = word.toUInt(&ok, 16);
        if (!ok || word.size() != 4)
            continue;
        const uint high = (value >> 8) & 0x7F; // without the parity bits
        const uint low = value & 0x7F;
        if (high >= 0x20) {
            cursor.advance(low >= 0x20 ? 2 : 1);
            continue;
        }
        if (high < 0x10) {
            if (high == 0 && low >= 0x20) // the filler byte, then a character
                cursor.advance(1);
            continue;
        }
        // A control pair; channels 2 and 4 set 0x08 in the first byte.
        const uint first = high & ~0x08u;
        if (low >= 0x40) {
            // Preamble address: bit 0x10 of the second byte marks an indent of four columns
            // per step of bits 0x0E.
            cursor.newRow((low & 0x10) ? static_cast<int>((low & 0x0E) >> 1) * 4 : 0);
        } else if (first == 0x11 && low >= 0x20) {
            cursor.advance(1); // mid-row code (shown as a blank) or special character
        } else if ((first == 0x12 || first == 0x13) && low >= 0x20) {
            cursor.replace();
        } else if ((first == 0x14 || first == 0x15) && low >= 0x20 && low <= 0x2F) {
            switch (low) {
            case 0x21: // backspace
                cursor.back();
                break;
            case 0x2D: // carriage return
                cursor.newRow(0);
                break;
            case 0x25: // roll-up, two to four rows
            case 0x26:
            case 0x27:
            case 0x29: // resume direct captioning
            case 0x2F: // end of caption
                layout.hasDisplayCode = true;
                break;
            default:
                break;
            }
        } else if (first == 0x17 && low >= 0x21 && low <= 0x23) {
            cursor.advance(static_cast<int>(low - 0x20)); // tab offset
        }
    }
    layout.widestRow = cursor.widest();
    return layout;
}

} // namespace Qix
