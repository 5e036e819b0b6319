/*
 * Translates text positions between the two units callers may use, and reads or sets a QTextEdit's
 * selection and scroll position with them. Conversions share one map of the document's text, which
 * a text change discards and the next conversion that needs it rebuilds. The line-based calls walk
 * the document's blocks and count visual lines from 0, so a wrapped paragraph takes several
 * numbers. They read line counts from the block layouts, so each block must be laid out before it
 * is counted.
 */
#include "controls/gui/modeawaretextarea.h"

#include "base/qixassert.h"
#include "controls/gui/typedtext.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace Qix {

ModeAwareTextArea::ModeAwareTextArea(QWidget *parent)
    : QTextEdit(parent)
{
    connect(this, &QTextEdit::textChanged, this, &ModeAwareTextArea::onTextChanged);
}

ModeAwareTextArea::~ModeAwareTextArea() = default;

ModeAwareTextArea::UnicodeMode ModeAwareTextArea::effectiveMode() const
{
    return m_unicodeMode == UnicodeMode::Default ? UnicodeMode::Points : m_unicodeMode;
}

void ModeAwareTextArea::onTextChanged()
{
    // Dropped before the signal goes out, so a listener that converts a position gets a map of the
    // new text.
    m_counter.reset();
    emit subTextChange();
}

// The returned reference lasts until the next text change, which destroys the map, so it must not
// be kept across edits.
const StringCounter &ModeAwareTextArea::getCounter()
{
    if (!m_counter)
        m_counter.emplace(typedText(*document()));
    return *m_counter;
}

// Equal modes return the index without building the map; a pair that matches no branch gives 0.
qint64 ModeAwareTextArea::convertBetween(qint64 index, UnicodeMode from, UnicodeMode to)
{
    if (from == to)
        return index;
    if (from == UnicodeMode::Points && to == UnicodeMode::Characters)
        return getCounter().codepointToCharacter(index);
    if (from == UnicodeMode::Characters && to == UnicodeMode::Points)
        return getCounter().characterToCodepoint(index);
    return 0;
}

qint64 ModeAwareTextArea::convertExternalIndex(qint64 index, UnicodeMode mode)
{
    QIX_ASSERT(mode != UnicodeMode::Default, return 0);
    return convertBetween(index, mode, effectiveMode());
}

qint64 ModeAwareTextArea::convertInternalIndexTo(qint64 index, UnicodeMode mode)
{
    QIX_ASSERT(mode != UnicodeMode::Default, return 0);
    return convertBetween(index, effectiveMode(), mode);
}

qint64 ModeAwareTextArea::getCharacterPositionAtLine(qint64 line, UnicodeMode mode)
{
    return convertInternalIndexTo(characterPositionOfLine(line), mode);
}

qint64 ModeAwareTextArea::getCharacterPositionAtXY(qint64 x, qint64 y, UnicodeMode mode)
{
    const qint64 hit = characterPositionAt(QPointF(double(x), double(y)));
    if (hit <= 1)
        return hit;
    return convertInternalIndexTo(hit, mode);
}

qint64 ModeAwareTextArea::getSelectionStart(UnicodeMode mode)
{
    return convertInternalIndexTo(selectionStart(), mode);
}

qint64 ModeAwareTextArea::getSelectionLength(UnicodeMode mode)
{
    // A length has no fixed conversion of its own, because its size in the other unit depends on
    // which characters it covers.
    const qint64 start = selectionStart();
    return convertInternalIndexTo(start + selectionLength(), mode)
           - convertInternalIndexTo(start, mode);
}

// characterCount() includes the final paragraph separator, so count - 1 is the end of the text.
// With "a" followed by one pair the count is 4, and position 2 splits the pair.
bool ModeAwareTextArea::splitsSurrogatePair(qint64 position) const
{
    const QTextDocument *doc = document();
    return position > 0 && position < doc->characterCount() - 1
           && doc->characterAt(int(position - 1)).isHighSurrogate()
           && doc->characterAt(int(position)).isLowSurrogate();
}

void ModeAwareTextArea::setSelection(qint64 start, qint64 length, UnicodeMode mode)
{
    QIX_ASSERT(mode != UnicodeMode::Default, return );
    const qint64 end = qMax<qint64>(0, document()->characterCount() - 1);
    qint64 a = qBound<qint64>(0, convertExternalIndex(start, mode), end);
    // The end is converted as a position, not as a length. A negative length is accepted and puts
    // the caret before the anchor.
    qint64 b = qBound<qint64>(0, convertExternalIndex(start + length, mode), end);
    if (a == b) {
        // An insertion point goes before the pair.
        if (splitsSurrogatePair(a))
            a = b = a - 1;
    } else {
        // Each end moves away from the other, so the selection takes the pair whole.
        const bool forward = b > a;
        // With a pair at positions 1 and 2, the ends 2 and 3 become 1 and 3, while the backward
        // ends 2 and 0 become 3 and 0.
        if (splitsSurrogatePair(a))
            a += forward ? -1 : 1;
        if (splitsSurrogatePair(b))
            b += forward ? 1 : -1;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(a));
    cursor.setPosition(int(b), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

qint64 ModeAwareTextArea::selectionStart() const
{
    return textCursor().selectionStart();
}

qint64 ModeAwareTextArea::selectionLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

qint64 ModeAwareTextArea::characterPositionAt(const QPointF &point) const
{
    return cursorForPosition(point.toPoint()).position();
}

qint64 ModeAwareTextArea::characterPositionOfLine(qint64 line) const
{
    const QTextDocument *doc = document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    qint64 first = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out
        const qint64 lines = qMax(1, block.layout() ? block.layout()->lineCount() : 0);
        if (line < first + lines) {
            const QTextLine textLine
                = block.layout() ? block.layout()->lineAt(int(qMax<qint64>(0, line - first)))
                                 : QTextLine();
            // textStart() counts from the start of the block, so the block's own position is
            // added.
            return block.position() + (textLine.isValid() ? textLine.textStart() : 0);
        }
        first += lines;
    }
    return qMax(0, doc->characterCount() - 1);
}

qint64 ModeAwareTextArea::scrollPosition() const
{
    const qreal top = verticalScrollBar()->value();
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    qint64 line = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block); // lays the block out
        const QTextLayout *textLayout = block.layout();
        const int lines = textLayout ? textLayout->lineCount() : 0;
        if (bounds.bottom() > top) {
            for (int i = 0; i < lines; ++i) {
                const QTextLine textLine = textLayout->lineAt(i);
                if (bounds.top() + textLine.y() + textLine.height() > top)
                    return line + i;
            }
            // The block reaches below the top edge but none of its lines does, so its first line
            // stands for it.
            return line;
        }
        // A block without lines counts as one, as in characterPositionOfLine(), so both number
        // lines alike.
        line += qMax(1, lines);
    }
    return qMax<qint64>(0, line - 1);
}

// Takes the top of the block that holds the line and adds the line's offset within it. A line
// beyond the text scrolls to the last one.
void ModeAwareTextArea::setScrollPosition(qint64 line)
{
    const QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(int(characterPositionOfLine(qMax<qint64>(0, line))));
    if (!block.isValid())
        return;
    const QRectF bounds = doc->documentLayout()->blockBoundingRect(block);
    qreal y = bounds.top();
    if (const QTextLayout *layout = block.layout()) {
        const QTextLine textLine
            = layout->lineForTextPosition(int(characterPositionOfLine(line)) - block.position());
        if (textLine.isValid())
            y += textLine.y();
    }
    verticalScrollBar()->setValue(int(y));
}

} // namespace Qix
