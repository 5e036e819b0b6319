/*
 * Lists the controls of a window and converts their places to and from window coordinates.
 * controls() starts at root() and fills one list through walk and walkPages, which call each other
 * for nested containers. windowRect and moveInWindow both measure from rootOf, so a corner read
 * with one can be handed to the other.
 */
#include "controls/gui/windowcontrols.h"

#include <QFrame>
#include <QGroupBox>
#include <QMainWindow>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace Qix::WindowControls {

static void walk(const QWidget *parent, QList<QWidget *> &out);

// Calls walk on each page, which adds the page's children but not the page. Pages come in index
// order.
static void walkPages(const QWidget *container, QList<QWidget *> &out)
{
    if (auto *tabs = qobject_cast<const QTabWidget *>(container)) {
        for (int i = 0; i < tabs->count(); ++i)
            walk(tabs->widget(i), out);
    } else if (auto *stack = qobject_cast<const QStackedWidget *>(container)) {
        for (int i = 0; i < stack->count(); ++i)
            walk(stack->widget(i), out);
    } else if (auto *scroll = qobject_cast<const QScrollArea *>(container)) {
        if (scroll->widget())
            walk(scroll->widget(), out);
    }
}

// Plain widgets and frames are matched by exact class, since a QLabel is a QFrame too and must
// stay one control. Subclasses of QGroupBox do count.
static bool holdsControls(const QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject
           || qobject_cast<const QGroupBox *>(widget)
           || widget->property("qixHoldsControls").toBool();
}

static void walk(const QWidget *parent, QList<QWidget *> &out)
{
    if (!parent)
        return;
    for (QObject *object : parent->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // Skips layouts and other non-widgets, and child windows such as dialogs together with
        // their content.
        if (!child || child->isWindow())
            continue;
        out.append(child);
        if (qobject_cast<QTabWidget *>(child) || qobject_cast<QStackedWidget *>(child)
            || qobject_cast<QScrollArea *>(child))
            walkPages(child, out);
        else if (holdsControls(child))
            walk(child, out);
    }
}

QWidget *root(QWidget *window)
{
    if (!window)
        return nullptr;
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        if (main->centralWidget())
            return main->centralWidget();
    }
    return window;
}

QList<QWidget *> controls(QWidget *window)
{
    QList<QWidget *> out;
    walk(root(window), out);
    return out;
}

QWidget *parentControl(const QWidget *control, const QList<QWidget *> &controls)
{
    if (!control)
        return nullptr;
    // Widgets missing from the list, such as tab pages, are climbed past.
    for (QWidget *up = control->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (controls.contains(up))
            return up;
    }
    return nullptr;
}

// Falls back to the window for a control outside the central widget, and for the central widget
// itself, as isAncestorOf is false for the widget it is called on.
static QWidget *rootOf(const QWidget *control)
{
    QWidget *top = root(control->window());
    return top && top->isAncestorOf(control) ? top : control->window();
}

QRect windowRect(const QWidget *control)
{
    if (!control)
        return {};
    const QWidget *top = rootOf(control);
    if (control == top)
        return QRect(QPoint(0, 0), control->size());
    return QRect(control->mapTo(top, QPoint(0, 0)), control->size());
}

void moveInWindow(QWidget *control, const QPoint &topLeft)
{
    if (!control || control->isWindow())
        return;
    const QWidget *top = rootOf(control);
    QWidget *parent = control->parentWidget();
    // move() takes parent coordinates: with the parent at (50, 30) in the root, a topLeft of (70,
    // 40) becomes (20, 10).
    control->move(parent == top ? topLeft : parent->mapFrom(top, topLeft));
}

} // namespace Qix::WindowControls
