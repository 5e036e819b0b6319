#pragma once

#include <QApplication>

namespace Qix {

class QuitSignals;

/// The application object: owns the program's shared objects and runs start-up and quitting.
class QixApplication : public QApplication
{
    Q_OBJECT
public:
    QixApplication(int &argc, char **argv);
    ~QixApplication() override;

    /// Asks the program to quit; the event loop ends once quitting is done.
    void requestQuit();

private:
    QuitSignals *m_quitSignals = nullptr;
};

} // namespace Qix
