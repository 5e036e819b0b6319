#include "timecode/gui/timecodefieldhelp.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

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

QIcon TimeCodeFieldHelp::helpIcon() const
{
    // Same picture for every request: the theme's help icon or the style's.
    static const QIcon icon
        = QIcon::fromTheme(u"help-browser"_s, style()->standardIcon(QStyle::SP_DialogHelpButton));
    return icon;
}

void TimeCodeFieldHelp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    helpIcon().paint(&painter, rect());
}

void TimeCodeFieldHelp::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit openLinkRequested(linkName());
}

} // namespace Qix
