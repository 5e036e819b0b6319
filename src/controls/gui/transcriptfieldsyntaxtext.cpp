/*
 * Colours the transcript by giving text blocks layout formats, collected in passes.
 * setRedraw(false) opens a pass, clearTextStyles asks for a full reset, setTextColor files runs
 * under block numbers in m_pending, and setRedraw(true) lets applyPending write the differences.
 * Outside a pass the two colour calls apply at once. Pending runs are keyed by block number, so
 * the text must not change between collecting and applying them. Between passes onContentsChange
 * shifts or trims the runs already in the layouts.
 */
#include "controls/gui/transcriptfieldsyntaxtext.h"

#include "base/gui/winnative.h"
#include "base/logger.h"
#include "controls/gui/textareaplugin.h"
#include "controls/gui/transcriptfield.h"
#include "controls/gui/typedtext.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace Qix {

using FormatRanges = QList<QTextLayout::FormatRange>;

// Unchanged blocks between two changed ones that are laid out again rather than split the call.
static constexpr int DirtyGapBlocks = 16;

TranscriptFieldSyntaxText::TranscriptFieldSyntaxText(TranscriptField &field, TextAreaPlugin *plugin)
    : m_field(field)
    , m_plugin(plugin)
    , m_blockCount(field.document()->blockCount())
{
    connect(field.document(), &QTextDocument::contentsChange, this,
            &TranscriptFieldSyntaxText::onContentsChange);
}

TranscriptFieldSyntaxText::~TranscriptFieldSyntaxText() = default;

QString TranscriptFieldSyntaxText::contents() const
{
    return typedText(*m_field.document());
}

qint64 TranscriptFieldSyntaxText::lengthPoints() const
{
    // characterCount() includes the final paragraph separator, so an empty document counts 1 and
    // gives 0 here.
    return qMax(0, m_field.document()->characterCount() - 1);
}

qint64 TranscriptFieldSyntaxText::positionAt(double x, double y) const
{
    return m_field.characterPositionAt(QPointF(x, y));
}

double TranscriptFieldSyntaxText::width() const
{
    return m_field.viewport()->width();
}

double TranscriptFieldSyntaxText::height() const
{
    return m_field.viewport()->height();
}

qint64 TranscriptFieldSyntaxText::scrollPosition() const
{
    return m_field.verticalScrollBar()->value();
}

void TranscriptFieldSyntaxText::setScrollPosition(qint64 position)
{
    m_field.verticalScrollBar()->setValue(int(position));
}

// Sets a flag, not a counter: passes do not nest, and the first call with true ends the pass. The
// widget's own redrawing is switched in applyPending, and there only when something changed.
void TranscriptFieldSyntaxText::setRedraw(bool enabled)
{
    if (!enabled) {
        m_styling = true;
        return;
    }
    m_styling = false;
    applyPending();
}

Result<void> TranscriptFieldSyntaxText::suspendUndo()
{
    if (m_plugin)
        return m_plugin->suspendUndo(m_field);
    if (!m_pluginMissingLogged) {
        m_pluginMissingLogged = true;
        Logger::error(u"syntax"_s, u"The text-area plug-in is not loaded: the transcript is "
                                   u"coloured without suspending its undo"_s);
    }
    return {};
}

Result<void> TranscriptFieldSyntaxText::resumeUndo()
{
    if (m_plugin)
        return m_plugin->resumeUndo(m_field);
    return {};
}

// The reference points into the hash and holds only until the next insertion, so callers copy the
// format straight away.
const QTextCharFormat &TranscriptFieldSyntaxText::format(quint32 argb)
{
    auto it = m_formats.find(argb);
    if (it == m_formats.end()) {
        QTextCharFormat coloured;
        coloured.setForeground(QColor::fromRgba(argb));
        it = m_formats.insert(argb, coloured);
    }
    return *it;
}

// Splits the range along blocks. With the text "abc", "defg" (blocks at 0 and 4), start 1 and
// length 5 give end 6: block 0 gets a run at 1 of length 2, block 1 a run at 0 of length 2. Parts
// before 0 or past the end are cut off.
void TranscriptFieldSyntaxText::setTextColor(qint64 start, qint64 length, quint32 argb)
{
    const QTextDocument *doc = m_field.document();
    const qint64 end = qMin(start + length, lengthPoints());
    for (QTextBlock block = doc->findBlock(int(qMax<qint64>(0, start)));
         block.isValid() && block.position() < end; block = block.next()) {
        const qint64 blockStart = block.position();
        const qint64 from = qMax(start, blockStart) - blockStart;
        // block.length() counts the paragraph separator, which takes no colour.
        const qint64 to = qMin(end - blockStart, qint64(block.length() - 1));
        if (to > from) {
            m_pending[block.blockNumber()].append(
                QTextLayout::FormatRange{int(from), int(to - from), format(argb)});
        }
    }
    if (!m_styling)
        applyPending();
}

void TranscriptFieldSyntaxText::clearTextStyles()
{
    // The old formats stay in the layouts for now, so applyPending can compare them with the new
    // ones and leave equal blocks alone.
    m_reset = true;
    m_pending.clear();
    m_field.applyTranscriptTextColor();
    if (!m_styling)
        applyPending();
}

void TranscriptFieldSyntaxText::applyPending()
{
    QTextDocument *doc = m_field.document();
    std::vector<std::pair<QTextBlock, FormatRanges>> changes;
    const auto consider = [&](const QTextBlock &block, const FormatRanges &formats) {
        if (block.isValid() && block.layout()->formats() != formats)
            changes.emplace_back(block, formats);
    };
    if (m_reset) {
        // Every block takes what the pass gave it, or nothing.
        int number = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++number)
            consider(block, m_pending.value(number));
    } else {
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            consider(doc->findBlockByNumber(it.key()), it.value());
        // The hash yields blocks in no fixed order, but the merging loop below needs them
        // ascending; the walk in the reset branch is ordered already.
        std::sort(changes.begin(), changes.end(), [](const auto &a, const auto &b) {
            return a.first.position() < b.first.position();
        });
    }
    // Emptied before the early return, so a pass that changes nothing leaves no runs or reset
    // behind for the next one.
    m_pending.clear();
    m_reset = false;
    if (changes.empty())
        return;

    WinNative::SendMessage(&m_field, WinNative::WM_SETREDRAW, 0, 0);
    // Read before the new layout and put back while redrawing is still off, so the view keeps its
    // place.
    const int scroll = m_field.verticalScrollBar()->value();
    for (auto &[block, formats] : changes)
        block.layout()->setFormats(formats);
    // Each call makes the layout walk the document, so changed blocks close to each other are
    // laid out again in one call.
    for (size_t i = 0; i < changes.size();) {
        // Changed blocks 3, 10 and 40 take two calls: 10 is 7 blocks after 3 and joins it, 40 is
        // 30 after 10 and starts anew. The gap counts from the last block joined, not the first.
        const int from = changes[i].first.position();
        QTextBlock last = changes[i].first;
        size_t j = i + 1;
        while (j < changes.size()
               && changes[j].first.blockNumber() - last.blockNumber() <= DirtyGapBlocks)
            last = changes[j++].first;
        doc->markContentsDirty(from, last.position() + last.length() - from);
        i = j;
    }
    m_field.verticalScrollBar()->setValue(scroll);
    WinNative::SendMessage(&m_field, WinNative::WM_SETREDRAW, 1, 0);
}

void TranscriptFieldSyntaxText::onContentsChange(int position, int removed, int added)
{
    QTextDocument *doc = m_field.document();
    const int blocks = doc->blockCount();
    const QTextBlock first = doc->findBlock(position);
    const QTextBlock last = doc->findBlock(position + added);
    // Without a paragraph break in the edit the block keeps its text around the edit; with one,
    // the block at the position keeps its own formats (Qt moves none), which stay right only
    // before the edit.
    const bool oneBlock = blocks == m_blockCount && first == last;
    // Stored before any return, because the next edit is compared with this count.
    m_blockCount = blocks;
    if (!first.isValid())
        return;
    const int at = position - first.position();
    const FormatRanges formats = first.layout()->formats();
    FormatRanges kept;
    for (QTextLayout::FormatRange range : formats) {
        // For an insertion of 2 characters at 4, a run at 0 of length 4 stays as it is, a run at 5
        // moves to 7, and a run at 2 of length 6 is cut to length 2. A run that starts inside the
        // removed text is dropped whole.
        if (range.start + range.length <= at) {
            kept.append(range);
        } else if (oneBlock && range.start >= at + removed) {
            range.start += added - removed;
            kept.append(range);
        } else if (range.start < at) {
            range.length = at - range.start; // the edit cuts the run
            kept.append(range);
        }
    }
    const int from = first.position();
    int to = first.position() + first.length();
    if (kept != formats)
        first.layout()->setFormats(kept);
    // Blocks after the first, up to the one holding the end of the edit, lose their formats until
    // they are coloured again.
    if (!oneBlock && last.isValid()) {
        for (QTextBlock block = first.next();
             block.isValid() && block.position() <= last.position(); block = block.next()) {
            if (!block.layout()->formats().isEmpty()) {
                block.layout()->clearFormats();
                to = block.position() + block.length();
            }
        }
    }
    // Setting formats does not repaint by itself; the range reaches to the last block cleared
    // above.
    if (kept != formats || to > first.position() + first.length())
        doc->markContentsDirty(from, to - from);
}

} // namespace Qix
