#include "app/qixapplication.h"

#include "app/quitsignals.h"

namespace Qix {

QixApplication::QixApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("QixNoterra"));
    setOrganizationName(QStringLiteral("QixNoterra"));
    setApplicationVersion(QStringLiteral(QIX_VERSION_STRING));
    setQuitOnLastWindowClosed(false);

    m_quitSignals = new QuitSignals(this);
    connect(m_quitSignals, &QuitSignals::quitRequested, this, &QixApplication::requestQuit);
}

QixApplication::~QixApplication() = default;

void QixApplication::requestQuit()
{
    quit();
}

} // namespace Qix
