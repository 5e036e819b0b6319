// The plug-in formats run from the document window: their export of the document and their
// import into the text.
#include "window/gui/transcriptwindow.h"

#include "controls/gui/transcriptfield.h"
#include "formats/foreigndatacontext.h"
#include "formats/formatplugins.h"

using namespace Qt::StringLiterals;

namespace Qix {

bool TranscriptWindow::pluginFormatAvailable(const QString &id) const
{
    return m_services.formatPlugins && m_services.formatPlugins->hasPlugin(id);
}

ForeignDataContext *TranscriptWindow::pluginContext()
{
    if (!mPluginContext && m_services.formatPlugins)
        mPluginContext = m_services.formatPlugins->createContext(mDocument);
    return mPluginContext.get();
}

bool TranscriptWindow::doPluginExport(const QString &id)
{
    ForeignDataContext *context = pluginContext();
    if (!context)
        return false;
    // What an earlier job reported is not this one's.
    context->prepareForExport();
    if (!m_services.formatPlugins->exportTranscript(id, *context))
        return false;
    if (context->hasErrors()) {
        displayMessage(u"There was an error during the export process."_s, context->errors(),
                       u"Export Error"_s);
        return false;
    }
    return true;
}

void TranscriptWindow::doPluginImport(const QString &id)
{
    ForeignDataContext *context = pluginContext();
    if (!context)
        return;
    context->prepareForImport();
    if (!m_services.formatPlugins->importTranscript(id, *context))
        return;
    if (context->hasErrors()) {
        // A failed import leaves the text alone, whatever content it reported.
        displayMessage(u"There was an error during the import process."_s, context->errors(),
                       u"Import Error"_s);
        return;
    }
    if (!context->hasImportContent())
        return;
    if (context->importReplacesEverything())
        mMyTranscript->doSelectAll();
    mMyTranscript->insert(context->importContent());
    if (m_services.imported)
        m_services.imported(id);
}

} // namespace Qix
