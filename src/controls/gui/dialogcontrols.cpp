#include "controls/gui/dialogcontrols.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"

#include <QLabel>

namespace Qix::DialogControls {

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
              Qt::Alignment alignment)
{
    auto *item = new QLabel(parent);
    item->setObjectName(name);
    ZYL_Controls::setText(item, text);
    item->setAlignment(alignment | Qt::AlignVCenter);
    item->setGeometry(geometry);
    return item;
}

KV_PushButton *button(QWidget *parent, const QString &name, const QString &caption,
                      const QRect &geometry)
{
    auto *item = new KV_PushButton(caption, parent);
    item->setObjectName(name);
    item->setAutoDefault(false);
    item->setGeometry(geometry);
    return item;
}

} // namespace Qix::DialogControls
