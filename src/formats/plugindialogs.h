#pragma once

#include <QString>

namespace Qix {

class ForeignDataContext;

/// The dialogs of the plug-in formats other than the file choosers (which go through the
/// context's DialogRunner). The GUI implements it over the options dialogs and the common
/// message dialog; tests script the answers. Main thread only; every call blocks.
class PluginDialogs
{
public:
    virtual ~PluginDialogs();

    /// The SCC options dialog ("Export to SCC") for the context: true when the user chose an
    /// export file, with "scc.channel", "scc.prefix" and "scc.export_file" stored in the
    /// context's settings; false when cancelled, with nothing stored.
    virtual bool runSCCExportDialog(ForeignDataContext &context) = 0;
    /// The DFXP options dialog ("Export to DFXP"): true for Export, false for Cancel.
    virtual bool runDFXPExportDialog(ForeignDataContext &context) = 0;
    /// A modal message with its explanation under the title.
    virtual void displayMessage(const QString &message, const QString &explanation,
                                const QString &title)
        = 0;
};

} // namespace Qix
