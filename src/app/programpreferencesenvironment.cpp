/*
 * Stores the beta flag and the callback that opens the telemetry page, and hands that callback
 * with the application icon to the beta notice.
 */
#include "app/programpreferencesenvironment.h"

#include "app/builtinpictures.h"
#include "ui/gui/betadatacollectiondialog.h"

namespace Qix {

ProgramPreferencesEnvironment::ProgramPreferencesEnvironment(
    std::function<void()> openTelemetryPage, bool beta)
    : m_openTelemetryPage(std::move(openTelemetryPage))
    , m_beta(beta)
{}

void ProgramPreferencesEnvironment::showBetaDataNotice()
{
    BetaDataCollectionDialog::showDialog(BuiltinPictures::appIcon(), m_openTelemetryPage);
}

} // namespace Qix
