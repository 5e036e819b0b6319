/*
 * Paints a help icon, taken from the desktop theme or drawn by hand when helpIcon gives a null
 * one, and turns a mouse press into openLinkRequested. The widget opens nothing itself; it just
 * names the link.
 */
#include "timecode/gui/timecodefieldhelp.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

TimeCodeFieldHelp::TimeCodeFieldHelp(QWidget *parent)
    : QWidget(parent)
{
    setToolTip(u"Learn different ways to enter times into the timecode field."_s);
    setCursor(Qt::PointingHandCursor);
}

QSize TimeCodeFieldHelp::sizeHint() const
{
    return QSize(16, 16);
}

QIcon TimeCodeFieldHelp::helpIcon()
{
    // The desktop's own help picture where its theme has one. The style's help button is no
    // fallback: without a theme, Qt's styles give a broken-image placeholder for it.
    static const QString name = u"help-browser"_s;
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

void TimeCodeFieldHelp::paintQuestionMark(QPainter &painter, const QRectF &box,
                                          const QPalette &palette)
{
    // The disc is the largest centred circle: a box 20 wide and 16 high gives a side of 16 with 2
    // free at left and right.
    const qreal side = std::min(box.width(), box.height());
    const QRectF disc(box.center() - QPointF(side, side) / 2, QSizeF(side, side));
    // The matching restore gives the caller its pen, brush and font back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Highlight));
    painter.drawEllipse(disc);
    QFont font = painter.font();
    font.setBold(true);
    // Three quarters of the side, 12 pixels for 16; a font's pixel size must be above zero, hence
    // the floor of 1.
    font.setPixelSize(std::max(1, qRound(side * 0.75)));
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(disc, Qt::AlignCenter, u"?"_s);
    painter.restore();
}

void TimeCodeFieldHelp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (const QIcon icon = helpIcon(); !icon.isNull())
        icon.paint(&painter, rect());
    else
        paintQuestionMark(painter, rect(), palette());
}

void TimeCodeFieldHelp::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit openLinkRequested(linkName());
}

} // namespace Qix
