/*
 * Blocks the ways Qt ends a dialog without one of its buttons. Default buttons are cleared at show
 * time because derived classes add their buttons after this constructor has run.
 */
#include "ui/gui/buttononlydialog.h"

#include <QCloseEvent>
#include <QPushButton>

namespace Qix {

ButtonOnlyDialog::ButtonOnlyDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
}

void ButtonOnlyDialog::reject() {}

void ButtonOnlyDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void ButtonOnlyDialog::showEvent(QShowEvent *event)
{
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QDialog::showEvent(event);
}

} // namespace Qix
