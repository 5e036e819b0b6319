#pragma once

#include "formats/foreigndataplugin.h"

#include <QByteArray>

namespace Qix {

class CaptionsDOM;

/// "dfxp": Timed Text (DFXP). Its options dialog carries no choices yet; on Export it asks for
/// an XML file ("dfxp.export_file") and writes a small Timed Text document: one "p" per caption
/// record, begin and end in milliseconds, "br" between lines. In no menu; no import.
/// Main thread only.
class DFXPPlugin : public ForeignDataPlugin
{
public:
    void exportTranscript(ForeignDataContext &context) override;
    QString getID() const override;
    QString getName() const override;

    /// The Timed Text document of the caption records (UTF-8).
    static QByteArray timedText(const CaptionsDOM &dom);

protected:
    /// Asks for the file and writes it; a failed write goes to the context's reportError.
    void exportToFile(ForeignDataContext &context);
};

} // namespace Qix
