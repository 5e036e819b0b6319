#include "formats/gui/optionsdialogcontrols.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"

#include <QLabel>

namespace Qix::OptionsDialogControls {

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *item = new QLabel(parent);
    item->setObjectName(name);
    ZYL_Controls::setText(item, text);
    item->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setWordWrap(false);
    item->setGeometry(geometry);
    return item;
}

KV_PushButton *button(QWidget *parent, const QString &name, const QString &text,
                      const QRect &geometry)
{
    auto *item = new KV_PushButton(text, parent);
    item->setObjectName(name);
    item->setAutoDefault(false);
    item->setGeometry(geometry);
    return item;
}

} // namespace Qix::OptionsDialogControls
