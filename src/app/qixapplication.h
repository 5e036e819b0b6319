#pragma once

#include <QApplication>

#include <exception>
#include <memory>

namespace Qix {

class App;
class QuitSignals;

/// The Qt application: builds the program's real services and its application object, turns
/// the command line into launch reports, and routes Qt's quit and appearance events to it.
class QixApplication : public QApplication
{
    Q_OBJECT
public:
    QixApplication(int &argc, char **argv);
    ~QixApplication() override;

    /// Asks the program to quit; the event loop ends once quitting is done.
    void requestQuit();

    App *app() const;

protected:
    bool event(QEvent *event) override;
    /// An exception escaping an event handler goes to the application's unhandled-error
    /// handling; the program keeps running.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    void unhandledError(std::exception_ptr error);

    struct Services;
    QuitSignals *m_quitSignals = nullptr;
    std::unique_ptr<Services> m_services;
};

} // namespace Qix
