/*
 * Builds the labels, notes, lines and buttons of the options dialogs with a common look. Each is
 * placed at a fixed geometry and belongs to the parent passed in, which deletes it.
 */
#include "formats/gui/optionsdialogcontrols.h"

#include "controls/gui/dialogcontrols.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>

namespace Qix::OptionsDialogControls {

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    return DialogControls::label(parent, name, text, geometry, Qt::AlignRight);
}

// Starts as a right-aligned label and is then turned into wrapped small text that begins at the
// top left, so longer texts fill the rectangle downwards.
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
    // A font sized in pixels reports a point size of -1 and is returned unscaled; 10 points become
    // 8.5.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

KV_PushButton *button(QWidget *parent, const QString &name, const QString &text,
                      const QRect &geometry)
{
    return DialogControls::button(parent, name, text, geometry);
}

} // namespace Qix::OptionsDialogControls
