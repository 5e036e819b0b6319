/*
 * Supplies the standard answers about clock, build and appearance, which a subclass can replace
 * where the methods are virtual.
 */
#include "storage/preferencesenvironment.h"

#include "base/logger.h"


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
    // Each arg() fills the lowest marker left, so the call order sets the order of the parts.
    return u"%1.%2.%3.%4"_s.arg(QIX_VERSION_MAJOR)
        .arg(QIX_VERSION_MINOR)
        .arg(QIX_VERSION_BUG)
        .arg(BuildNumber);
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
    // Made on the first call and shared by all callers, who must not delete it.
    static PreferencesEnvironment environment;
    return environment;
}

} // namespace Qix
