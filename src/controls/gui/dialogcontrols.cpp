/*
 * Each function builds one control as a child of the given parent, which then owns it, and returns
 * it for further set-up. Check boxes and rules take their name, rectangle and tooltip through the
 * place template.
 */
#include "controls/gui/dialogcontrols.h"

#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

namespace Qix::DialogControls {

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
              Qt::Alignment alignment)
{
    auto *item = new QLabel(parent);
    item->setObjectName(name);
    ZYL_Controls::setText(item, text);
    // Vertical centring is always added, so alignment should carry a horizontal flag only.
    item->setAlignment(alignment | Qt::AlignVCenter);
    item->setGeometry(geometry);
    return item;
}

KV_PushButton *button(QWidget *parent, const QString &name, const QString &caption,
                      const QRect &geometry)
{
    return KV_PushButton::create(parent, name, caption, geometry, 0);
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &caption,
                 const QRect &geometry, const QString &toolTip)
{
    return place(new QCheckBox(caption, parent), name, geometry, toolTip);
}

QFrame *separator(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *rule = place(new QFrame(parent), name, geometry);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // Left and right locked together stretch the rule: a parent that grows by 20 pixels widens it
    // by 20.
    EdgeAnchors::setLocks(rule, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);
    return rule;
}

} // namespace Qix::DialogControls
