#pragma once

#include <QString>

namespace Qix {

/// Receives NOTIFY entries as "[category] message" (the library window's notification list).
/// Called on the thread that logged; an implementation that touches widgets must queue the text.
class LogNotifier
{
public:
    virtual ~LogNotifier();
    virtual void addNotification(const QString &text) = 0;
};

} // namespace Qix
