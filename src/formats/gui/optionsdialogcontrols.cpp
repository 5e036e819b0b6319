#include "formats/gui/optionsdialogcontrols.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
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

QLabel *note(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    QLabel *item = label(parent, name, text, geometry);
    item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    item->setWordWrap(true);
    item->setFont(smallSystemFont());
    return item;
}

QFrame *separator(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(geometry);
    return line;
}

QFont smallSystemFont()
{
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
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
