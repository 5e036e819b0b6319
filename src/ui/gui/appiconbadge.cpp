#include "ui/gui/appiconbadge.h"

#include "base/logger.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace Qix {

AppIconBadge::AppIconBadge(const QIcon *icon, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
{
    setObjectName(u"AppIconBadge"_s);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(DesignedWidth, DesignedWidth);
}

void AppIconBadge::paintEvent(QPaintEvent *)
{
    if (width() != DesignedWidth)
        Logger::debug(u"appIconBadge"_s, u"Badge width should be 64, not %1"_s.arg(width()));
    if (!m_icon || m_icon->isNull())
        return;
    // The smallest picture is the 1x one; the icon picks the 2x one for a denser screen.
    const QList<QSize> sizes = m_icon->availableSizes();
    const QSize own = sizes.isEmpty() ? QSize(DesignedWidth, DesignedWidth) : sizes.first();
    const QPixmap picture = m_icon->pixmap(own, devicePixelRatioF());
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), picture);
}

} // namespace Qix
