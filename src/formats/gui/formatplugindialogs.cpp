/*
 * Forwards the plug-in formats' dialog requests: each options dialog is run through its class's
 * static display function on the caller's context, and its result goes back unchanged, while
 * messages are passed on to the dialog utilities.
 */
#include "formats/gui/formatplugindialogs.h"

#include "base/gui/dialogutilities.h"
#include "formats/gui/dfxpexportdialog.h"
#include "formats/gui/sccexportdialog.h"

namespace Qix {

FormatPluginDialogs::FormatPluginDialogs(DialogUtilities &utilities)
    : m_utilities(utilities)
{}

bool FormatPluginDialogs::runSCCExportDialog(ForeignDataContext &context)
{
    return SCCExportDialog::display(context);
}

bool FormatPluginDialogs::runDFXPExportDialog(ForeignDataContext &context)
{
    return DFXPExportDialog::display(context);
}

void FormatPluginDialogs::displayMessage(const QString &message, const QString &explanation,
                                         const QString &title)
{
    m_utilities.dlgDisplayMessage(message, explanation, title);
}

} // namespace Qix
