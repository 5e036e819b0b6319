#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

// The controls Tab visits from first on, count of them, by the name of the nearest named
// widget (an editable combo box's line edit counts as the combo box).
inline QStringList tabOrder(QWidget &window, QWidget *first, int count)
{
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            break;
        QWidget *named = focus;
        while (named && named->objectName().isEmpty())
            named = named->parentWidget();
        names << (named ? named->objectName() : QString());
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focus, &tab);
    }
    window.hide();
    return names;
}
