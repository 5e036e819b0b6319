#pragma once

// Working a modal dialog from a test: the dialog's own event loop runs the timers.
#include <QApplication>
#include <QDeadlineTimer>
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

// As whenShown, for a dialog that comes up later (after media loads, a download ends): looks
// every 20 ms for up to limitMs.
template<typename Dialog> void whenShownWithin(int limitMs, std::function<void(Dialog *)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    const QDeadlineTimer deadline(limitMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, act = std::move(act)] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            act(dialog);
        else
            ADD_FAILURE() << "the dialog did not show";
    });
    timer->start();
}
