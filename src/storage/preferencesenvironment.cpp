#include "storage/preferencesenvironment.h"

#include "base/logger.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

PreferencesEnvironment::~PreferencesEnvironment() = default;

QDateTime PreferencesEnvironment::now() const
{
    return QDateTime::currentDateTime();
}

bool PreferencesEnvironment::isBetaBuild() const
{
    return false;
}

QString PreferencesEnvironment::dottedVersion() const
{
    QStringList parts = QString::fromLatin1(QIX_VERSION_STRING).split(u'.');
    while (parts.size() < 3)
        parts.append(u"0"_s);
    parts = parts.mid(0, 3);
    parts.append(QString::number(BuildNumber));
    return parts.join(u'.');
}

void PreferencesEnvironment::showBetaDataNotice()
{
    Logger::info(u"preferences"_s, u"Beta data collection notice requested"_s);
}

bool PreferencesEnvironment::darkAppearance() const
{
    return false;
}

PreferencesEnvironment &PreferencesEnvironment::standard()
{
    static PreferencesEnvironment environment;
    return environment;
}

} // namespace Qix
