#pragma once

#include "formats/plugindialogs.h"

namespace Qix {

class DialogUtilities;

/// The plug-in formats' dialogs as the program shows them: the SCC and DFXP options dialogs and
/// the common message dialog.
class FormatPluginDialogs : public PluginDialogs
{
public:
    /// utilities must outlive this object.
    explicit FormatPluginDialogs(DialogUtilities &utilities);

    bool runSCCExportDialog(ForeignDataContext &context) override;
    bool runDFXPExportDialog(ForeignDataContext &context) override;
    void displayMessage(const QString &message, const QString &explanation,
                        const QString &title) override;

private:
    DialogUtilities &m_utilities;
};

} // namespace Qix
