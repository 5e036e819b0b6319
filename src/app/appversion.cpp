#include "app/appversion.h"

namespace Qix::AppVersion {

QString displayVersion()
{
    return QStringLiteral("%1.%2.%3.").arg(Major).arg(Minor).arg(Bug) + QString::number(Build);
}

QString dottedVersion()
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Bug).arg(Build);
}

bool isBeta()
{
    return false;
}

QString copyright()
{
    return QStringLiteral("Copyright \u00a9 Quorvex");
}

QString homePageText()
{
    return QStringLiteral("qixnoterra.com");
}

} // namespace Qix::AppVersion
