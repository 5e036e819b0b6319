/*
 * Helpers that place, size and caption widgets and scroll a text selection into view. Both
 * makeSelectionVisible versions take their distance from lineScroll, which counts visual lines
 * through DocumentLines; the QTextEdit one then turns lines into pixels. swap works in window
 * coordinates through WindowControls, while swapButtons works in the coordinates of the buttons'
 * parent.
 */
#include "controls/gui/zyl_controls.h"

#include "base/logger.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/windowcontrols.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

// Grows or shrinks the control around the edge or centre that alignment names. From y 100 and
// height 20 to height 30, Center gives top 95, Bottom 90, and otherwise the top stays at 100.
// Returns the requested change, 0 for null; the widget's own size limits may still hold the real
// height back.
qint64 ZYL_Controls::adjustControlHeight(QWidget *control, qint64 newHeight, Alignments alignment)
{
    if (!control)
        return 0;
    const qint64 change = newHeight - control->height();
    int top = control->y();
    if (alignment == Alignments::Center)
        top = int(double(top) - double(change) / 2.0);
    else if (alignment == Alignments::Bottom)
        top -= int(change);
    control->setGeometry(control->x(), top, control->width(), int(control->height() + change));
    return change;
}

qint64 ZYL_Controls::adjustButtonHeight(QPushButton *button, Alignments alignment)
{
    return adjustControlHeight(button, 23, alignment);
}

// The move is relative: every further call lifts the box another 3 pixels.
void ZYL_Controls::adjustPopupMenuVerticalAlignment(QComboBox *menu)
{
    if (menu)
        menu->move(menu->x(), menu->y() - 3);
}

namespace {

/// Line numbers over the visual lines of a document, wrapped lines counted one by one.
struct DocumentLines
{
    const QTextDocument *document;

    // A hidden block counts no lines. A visible one counts at least one, even before it has been
    // laid out, so lineOf and topOf number lines alike.
    static int linesOf(const QTextBlock &block)
    {
        if (!block.isVisible())
            return 0;
        const QTextLayout *layout = block.layout();
        return std::max(1, layout ? layout->lineCount() : 1);
    }

    // Lines count from 0: after a block of one line, the second line of the next block is 1 + 1 =
    // 2. A position outside the document is looked up in the last block.
    int lineOf(int position) const
    {
        QTextBlock block = document->findBlock(position);
        if (!block.isValid())
            block = document->lastBlock();
        int line = 0;
        for (QTextBlock b = document->begin(); b.isValid() && b != block; b = b.next())
            line += linesOf(b);
        const QTextLayout *layout = block.layout();
        if (layout && layout->lineCount() > 0) {
            const QTextLine inBlock = layout->lineForTextPosition(position - block.position());
            line += inBlock.isValid() ? inBlock.lineNumber() : layout->lineCount() - 1;
        }
        return line;
    }

    /// The top of a line in document coordinates; lines past the end give the last one's.
    qreal topOf(int wanted) const
    {
        qreal top = 0;
        int line = 0;
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            const int count = linesOf(b);
            if (count == 0)
                continue;
            const QTextLayout *layout = b.layout();
            const qreal blockTop = document->documentLayout()->blockBoundingRect(b).top();
            const int inBlock = std::min(std::max(wanted - line, 0), count - 1);
            top = blockTop
                  + (layout && layout->lineCount() > inBlock ? layout->lineAt(inBlock).y() : 0);
            if (wanted < line + count)
                return top;
            line += count;
        }
        return top;
    }
};

/// How far the view must scroll so that the selection shows, in lines (negative: up), and the
/// line the view's top margin sits on now.
struct LineScroll
{
    int amount = 0;
    int topLine = 0;
};

// A template because the two text area classes share these calls but no base class that declares
// them. area must not be null; both callers check.
template<typename Area> LineScroll lineScroll(const Area *area)
{
    const DocumentLines lines{area->document()};
    const QTextCursor cursor = area->textCursor();
    const int firstLine = lines.lineOf(cursor.selectionStart());
    const int lastLine = lines.lineOf(cursor.selectionEnd());
    const QFont font = area->font();
    // pointSizeF() is -1 for a font sized in pixels. The margin is twice the size, so 12 gives 24
    // pixels.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    const int margin = int(size * 2.0);
    const QWidget *view = area->viewport();
    const auto lineAt = [&](int y) {
        // Probes at the right edge of the view, at the height asked for.
        return lines.lineOf(area->cursorForPosition(QPoint(view->width() - 1, y)).position());
    };
    LineScroll scroll;
    scroll.topLine = lineAt(margin);
    const int bottomLine = lineAt(view->height() - margin);
    if (firstLine < scroll.topLine)
        scroll.amount = firstLine - scroll.topLine;
    else if (bottomLine < lastLine)
        scroll.amount = lastLine - bottomLine;
    return scroll;
}

} // namespace

void ZYL_Controls::makeSelectionVisible(QTextEdit *area)
{
    if (!area)
        return;
    const LineScroll scroll = lineScroll(area);
    if (scroll.amount == 0)
        return;
    // The scroll bar counts pixels: move it by the height of the lines scrolled over.
    const DocumentLines lines{area->document()};
    // Negative when scrolling up. Measuring real line tops keeps this right for lines of unequal
    // height; the scroll bar limits the result to its range.
    const qreal distance
        = lines.topOf(scroll.topLine + scroll.amount) - lines.topOf(scroll.topLine);
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(bar->value() + qRound(distance));
}

void ZYL_Controls::makeSelectionVisible(QPlainTextEdit *area)
{
    if (!area)
        return;
    // A plain text area's scroll bar counts lines already.
    const int amount = lineScroll(area).amount;
    if (amount != 0)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + amount);
}

QFont ZYL_Controls::smallSystemFont()
{
    QFont font = QApplication::font();
    // 13 points become 11, while 8 become 7, the floor. A font sized in pixels is returned
    // unchanged.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(7.0, font.pointSizeF() - 2));
    return font;
}

void ZYL_Controls::centerOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    QRect frame(QPoint(), window->size());
    // availableGeometry() leaves out the taskbar, so the window is centred in the space left.
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QLabel *ZYL_Controls::createLabel(QWidget *parent, const QString &name, const QString &text,
                                  const QRect &at, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(at);
    label->setAlignment(alignment);
    // Keeps text that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void ZYL_Controls::setText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    // Only a label with a buddy reads "&" as an access key; there "&&" shows one ampersand.
    QString caption = text;
    // The buddy is looked up now, so set it before the text: "Save & Go" is then stored as "Save
    // && Go".
    if (label->buddy())
        caption.replace(u"&"_s, u"&&"_s);
    label->setText(caption);
}

void ZYL_Controls::swap(QWidget *a, QWidget *b)
{
    if (!a || !b)
        return;
    // Saved first, because moving a loses its old corner. Sizes stay, and the two may have
    // different parents.
    const QPoint first = WindowControls::windowRect(a).topLeft();
    WindowControls::moveInWindow(a, WindowControls::windowRect(b).topLeft());
    WindowControls::moveInWindow(b, first);
}

bool ZYL_Controls::swapButtons(KV_PushButton *defaultButton, KV_PushButton *cancelButton)
{
    // A null button or a wrong role is logged and moves neither button.
    if (!defaultButton || !cancelButton || !cancelButton->isCancelRole()
        || !defaultButton->isDefault()) {
        Logger::error(u"controls"_s, u"button types do not match params"_s);
        return false;
    }
    const int firstLeft = defaultButton->x();
    const int firstWidth = defaultButton->width();
    defaultButton->move(cancelButton->x(), defaultButton->y());
    // Aligns right edges: with Cancel at 100 (width 70) and the default at 200 (width 80), the
    // default goes to 100 and Cancel to 200 + 80 - 70 = 210, so the pair still ends at 280. Both x
    // values must refer to the same parent.
    cancelButton->move(firstLeft + firstWidth - cancelButton->width(), cancelButton->y());
    return true;
}

} // namespace Qix
