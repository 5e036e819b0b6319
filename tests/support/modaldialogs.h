#pragma once

// Working a modal dialog from a test: the dialog's own event loop runs the timers.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Once a modal dialog of that class is up, hands it to act; a dialog that never shows fails
// the test instead of hanging it.
template<typename Dialog> void whenShown(std::function<void(Dialog *)> act, int tries = 100)
{
    QTimer::singleShot(0, qApp, [act = std::move(act), tries]() mutable {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            act(dialog);
        else if (tries > 0)
            whenShown<Dialog>(std::move(act), tries - 1);
        else
            ADD_FAILURE() << "the dialog did not show";
    });
}
