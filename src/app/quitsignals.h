#pragma once

#include <QObject>

class QSocketNotifier;

namespace Qix {

/// Turns SIGTERM, SIGINT and SIGHUP into a queued quit request on the event loop, so a session
/// manager's or a terminal's stop goes through the same clean quit as the menu command.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    /// Installs the handlers; call once, as early in main() as possible.
    static void install();

    explicit QuitSignals(QObject *parent = nullptr);

Q_SIGNALS:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Qix
