/*
 * Shows a manager's shortcuts as a sorted, filtered list and paints each row's title and trigger
 * label itself. A filter change or a change message leads to rebuild, which collects, sorts and
 * adds the rows anew and then restores the selection. The rows carry text for the title alone; the
 * delegate asks the list for the trigger label while painting and has fitRowTexts shorten both
 * texts. The manager is used from constructor to destructor, so it must outlive the list.
 */
#include "input/gui/shortcutlistbox.h"

#include "base/zyl_broadcaster.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

const QString s_ellipsis = u"..."_s;

// A row and the very shortcut object it lists.
class ShortcutRow : public QListWidgetItem
{
public:
    // Marks the rows of this class, so that rowOf can tell them from other items. Qt reserves the
    // values below UserType.
    static constexpr int Type = QListWidgetItem::UserType + 29;

    explicit ShortcutRow(std::shared_ptr<QZ_Shortcut> shortcut)
        : QListWidgetItem(nullptr, Type)
        , shortcut(std::move(shortcut))
    {}

    // Shared ownership keeps the shortcut alive as long as its row, even if the manager drops it
    // before the next rebuild.
    const std::shared_ptr<QZ_Shortcut> shortcut;
};

// The type check is what makes the static_cast valid. Null gives null, so the result of item(row)
// for a row out of range can be passed straight in.
const ShortcutRow *rowOf(const QListWidgetItem *item)
{
    return item && item->type() == ShortcutRow::Type ? static_cast<const ShortcutRow *>(item)
                                                     : nullptr;
}

// Paints a row's title at the style's text position and its trigger label flush right.
class ShortcutRowDelegate : public QStyledItemDelegate
{
public:
    // The list becomes the QObject parent and so deletes the delegate; setItemDelegate does not
    // take ownership.
    explicit ShortcutRowDelegate(ShortcutListBox &list)
        : QStyledItemDelegate(&list)
        , m_list(list)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Rows count from 0, so the second, fourth and so on are striped. The fill comes first, so
        // that the selection is drawn over it.
        if (m_list.stripes() && index.row() % 2 == 1)
            painter->fillRect(option.rect, QColor::fromRgb(ShortcutListBox::StripeColor));
        if (!m_list.showTrigger()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QString title = cell.text;
        // The title is kept aside and cleared here, else the style would draw it a second time
        // under the fitted one.
        cell.text.clear();
        const QWidget *widget = cell.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // Background, selection and focus as the style draws them, without the text.
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // Relative to the cell's left edge. With a cell 240 wide and x = 4, the two texts share
        // 240 - 4 - 6 - 8 = 222 pixels.
        const int x = textRect.left() + margin - option.rect.left();
        const int width = option.rect.width();
        const QFontMetrics metrics(cell.font);
        const ShortcutListBox::RowTexts texts = ShortcutListBox::fitRowTexts(
            {title, m_list.triggerLabel(index.row())}, metrics,
            width - x - ShortcutListBox::RightMargin - ShortcutListBox::Gap);

        const QPalette::ColorGroup group
            = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
              : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                    : QPalette::Inactive;
        const QPalette::ColorRole role
            = (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        // The view uses the same painter for the other cells, so the font and pen set here must
        // not leak out.
        painter->save();
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(group, role));
        // drawText with a point takes the baseline, not the top. In a row 20 high, with a font
        // height of 14 and an ascent of 11, the baseline lies 3 + 11 = 14 below the top.
        const int baseline
            = option.rect.top() + (option.rect.height() - metrics.height()) / 2 + metrics.ascent();
        // One line each, as plain text.
        painter->drawText(QPoint(option.rect.left() + x, baseline), texts.title);
        // Measured after fitting, since a shortened label must still end RightMargin pixels before
        // the cell's edge.
        const int triggerWidth = metrics.horizontalAdvance(texts.trigger);
        painter->drawText(
            QPoint(option.rect.left() + width - triggerWidth - ShortcutListBox::RightMargin,
                   baseline),
            texts.trigger);
        painter->restore();
    }

private:
    ShortcutListBox &m_list;
};

} // namespace

ShortcutListBox::ShortcutListBox(ShortcutManager &manager, QWidget *parent)
    : QListWidget(parent)
    , mManager(manager)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // rebuild adds the rows in their final order; the widget's own sorting would move them.
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setItemDelegate(new ShortcutRowDelegate(*this));
    // The broadcaster may be null; the list then changes only through direct calls. Only change
    // messages sent by this manager are asked for, which is why handleMessage need not look at
    // what arrives.
    if (ZYL_Broadcaster *broadcaster = mManager.broadcaster())
        broadcaster->addTypeListener(this, &mManager,
                                     QString::fromLatin1(ShortcutManager::ChangeMessage));
}

ShortcutListBox::~ShortcutListBox()
{
    if (ZYL_Broadcaster *broadcaster = mManager.broadcaster())
        broadcaster->removeListener(this);
}

void ShortcutListBox::setShowTrigger(bool show)
{
    // A repaint is enough, because the label is never stored in the row.
    fShowTrigger = show;
    viewport()->update();
}

void ShortcutListBox::setStripes(bool stripes)
{
    fStripes = stripes;
    viewport()->update();
}

void ShortcutListBox::setFilter(qint64 filter)
{
    if (filter == mFilter)
        return;
    mFilter = filter;
    rebuild();
}

void ShortcutListBox::rebuild()
{
    // Taken before clear, which deletes the rows and their references; this copy keeps the object
    // alive for the search below.
    const std::shared_ptr<QZ_Shortcut> selected = getSelectedShortcut();
    clear();
    if (mFilter == NoShortcuts)
        return;
    struct Entry
    {
        QString title;
        std::shared_ptr<QZ_Shortcut> shortcut;
    };
    // Each title is fetched once here, so the sort does not ask the manager again at every
    // comparison.
    QList<Entry> entries;
    for (const std::shared_ptr<QZ_Shortcut> &shortcut : mManager.shortcuts()) {
        if (shortcut && includeShortcut(*shortcut))
            entries.append({mManager.getShortcutName(shortcut.get()), shortcut});
    }
    // Letter case first counts only between titles that differ in nothing else; equal titles
    // keep the order of the set.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        // Gives "Copy", "copy", "Paste"; a purely case-sensitive order would put "Paste" before
        // "copy".
        const int folded = a.title.compare(b.title, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.title.compare(b.title, Qt::CaseSensitive) < 0;
    });
    for (const Entry &entry : std::as_const(entries)) {
        auto *row = new ShortcutRow(entry.shortcut);
        row->setText(entry.title);
        // The list takes ownership of the row.
        addItem(row);
    }
    if (selected)
        selectShortcut(selected.get());
}

// The row keeps its place even if the new title sorts elsewhere; only rebuild reorders.
void ShortcutListBox::updateRow(int row)
{
    QListWidgetItem *entry = item(row);
    if (const ShortcutRow *shortcutRow = rowOf(entry))
        entry->setText(mManager.getShortcutName(shortcutRow->shortcut.get()));
}

std::shared_ptr<QZ_Shortcut> ShortcutListBox::getShortcut(int row) const
{
    const ShortcutRow *shortcutRow = rowOf(item(row));
    return shortcutRow ? shortcutRow->shortcut : nullptr;
}

std::shared_ptr<QZ_Shortcut> ShortcutListBox::getSelectedShortcut() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    const ShortcutRow *shortcutRow = selected.isEmpty() ? nullptr : rowOf(selected.first());
    return shortcutRow ? shortcutRow->shortcut : nullptr;
}

void ShortcutListBox::selectShortcut(const QZ_Shortcut *shortcut)
{
    // A null shortcut skips the loop and falls through to clearing.
    for (int row = 0; shortcut && row < count(); ++row) {
        if (getShortcut(row).get() == shortcut) {
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
    // The current item is separate from the selection, so both are reset; otherwise keyboard focus
    // would stay on a row that is not selected.
    clearSelection();
    setCurrentItem(nullptr);
}

bool ShortcutListBox::includeShortcut(const QZ_Shortcut &shortcut) const
{
    switch (mFilter) {
    case Commands:
        return shortcut.isCommand();
    case Snippets:
        return shortcut.isSnippet();
    case WithTrigger:
        return shortcut.hasTrigger();
    default:
        return false;
    }
}

QString ShortcutListBox::triggerLabel(int row) const
{
    const std::shared_ptr<QZ_Shortcut> shortcut = getShortcut(row);
    return shortcut ? mManager.getShortcutTriggerName(*shortcut) : QString();
}

void ShortcutListBox::handleMessage(const ZYL_Message &message)
{
    Q_UNUSED(message);
    rebuild();
}

QString ShortcutListBox::trimStringToFit(const QString &text, const QFontMetrics &metrics,
                                         int maxWidth)
{
    // The ends of the characters as the user sees them.
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder returns -1 once past the end, which stops the loop; empty text yields no ends at
    // all.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    qsizetype kept = ends.size();
    // With 10 characters of 7 pixels, dots of 9 and maxWidth 60, the widths tried are 79, 72, 65
    // and 58, so 7 characters remain. The limit of 4 also ends the loop when maxWidth is zero or
    // negative.
    while (kept > 4
           && metrics.horizontalAdvance(text.left(ends.at(kept - 1)) + s_ellipsis) >= maxWidth)
        --kept;
    if (kept == ends.size())
        return text;
    return text.left(ends.at(kept - 1)) + s_ellipsis;
}

ShortcutListBox::RowTexts ShortcutListBox::fitRowTexts(RowTexts texts, const QFontMetrics &metrics,
                                                       int room)
{
    const auto fits = [&] {
        return room
               >= metrics.horizontalAdvance(texts.title) + metrics.horizontalAdvance(texts.trigger);
    };
    if (fits())
        return texts;
    const qsizetype on = texts.trigger.indexOf(u" on "_s, 0, Qt::CaseInsensitive);
    // "Button 3 on Gamepad" becomes "Button 3...": the cut is at the space before "on". A label
    // without " on " stays whole.
    if (on >= 0)
        texts.trigger = texts.trigger.left(on) + s_ellipsis;
    if (fits())
        return texts;
    // The title gets what the trigger, perhaps already cut, leaves of the room.
    texts.title
        = trimStringToFit(texts.title, metrics, room - metrics.horizontalAdvance(texts.trigger));
    if (fits())
        return texts;
    // Last step, returned without another measurement: the title may still hold its minimum of
    // four characters in a very narrow row.
    texts.trigger = s_ellipsis;
    return texts;
}

} // namespace Qix
