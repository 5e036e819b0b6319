/*
 * Paints one named colour as a square and reports presses and keys through clicked. Selection is a
 * flag set from outside, so whoever receives the signal has to call setSelected. The colour is
 * looked up by name at each paint rather than stored, so a repaint picks up the current
 * appearance.
 */
#include "controls/gui/textcolorswatch.h"

#include "base/gui/colorgroup.h"
#include "base/gui/mycolors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

using namespace Qt::StringLiterals;

namespace Qix {

TextColorSwatch::TextColorSwatch(QWidget *parent)
    : QWidget(parent)
{
    resize(20, 20);
    // Transparent: an unselected swatch leaves its border to the pane.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TextColorSwatch::setColorName(const QString &name)
{
    m_colorName = name;
    update();
}

void TextColorSwatch::setSelected(bool selected)
{
    fSelected = selected;
    update();
}

QColor TextColorSwatch::getColor() const
{
    // An unknown name falls back to the table's "black", and to plain black if that is missing
    // too.
    std::optional<ColorGroup> colour = MyColors::textColor(m_colorName);
    if (!colour)
        colour = MyColors::textColor(u"black"_s);
    return colour ? colour->resolved() : QColor(Qt::black);
}

QColor TextColorSwatch::frameColor()
{
    return ColorGroup(QColor(0x66, 0x66, 0x66), QColor(0xAF, 0xAF, 0xAF)).resolved();
}

void TextColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int w = width();
    const int h = height();
    if (fSelected) {
        // A 2-pixel frame along the edges, corners included.
        const QColor frame = frameColor();
        g.fillRect(0, 0, w, 2, frame);
        g.fillRect(0, h - 2, w, 2, frame);
        g.fillRect(0, 0, 2, h, frame);
        g.fillRect(w - 2, 0, 2, h, frame);
    }
    // At 20 by 20 this fills 14 by 14 pixels, leaving a 1-pixel gap inside the 2-pixel frame; the
    // fill stays the same when unselected.
    g.fillRect(3, 3, w - 6, h - 6, getColor());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &g, this);
    }
}

void TextColorSwatch::mousePressEvent(QMouseEvent *event)
{
    emit clicked(this);
    // Ignoring the event lets the parent widget receive the press as well.
    event->ignore();
}

void TextColorSwatch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter)
        emit clicked(this);
    // Passed on in every case.
    event->ignore();
}

} // namespace Qix
