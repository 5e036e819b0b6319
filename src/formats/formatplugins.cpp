/*
 * Connects document windows to the plug-in registry through an interface whose base class knows no
 * plug-ins. The registered version makes a context tied to a document, and each job then looks up
 * its plug-in by id and runs on that context. The Boolean result only tells whether a plug-in was
 * found; the outcome of the job is in the context.
 */
#include "formats/formatplugins.h"

#include "formats/foreigndatacontext.h"
#include "formats/foreigndataplugin.h"

namespace Qix {

FormatPlugins::~FormatPlugins() = default;

bool FormatPlugins::hasPlugin(const QString &) const
{
    return false;
}

std::unique_ptr<ForeignDataContext> FormatPlugins::createContext(TranscriptDocument &)
{
    // Callers have to expect null here and must not pass it on as a reference.
    return nullptr;
}

bool FormatPlugins::exportTranscript(const QString &, ForeignDataContext &)
{
    return false;
}

bool FormatPlugins::importTranscript(const QString &, ForeignDataContext &)
{
    return false;
}

RegisteredFormatPlugins::RegisteredFormatPlugins(DialogRunner &fileDialogs, PluginDialogs &dialogs)
    : m_fileDialogs(fileDialogs)
    , m_dialogs(dialogs)
{}

bool RegisteredFormatPlugins::hasPlugin(const QString &id) const
{
    return ForeignDataPlugin::getPlugin(id) != nullptr;
}

std::unique_ptr<ForeignDataContext> RegisteredFormatPlugins::createContext(
    TranscriptDocument &document)
{
    // Each call starts with empty settings, so remembered choices last only as long as the caller
    // keeps the same context.
    auto context = std::make_unique<ForeignDataContext>(m_fileDialogs, m_dialogs);
    context->setDocument(&document);
    return context;
}

namespace {

// Shares the lookup between export and import. The call through the member pointer is still
// virtual, so passing the base class's method runs the plug-in's override.
bool runJob(const QString &id, ForeignDataContext &context,
            void (ForeignDataPlugin::*job)(ForeignDataContext &))
{
    ForeignDataPlugin *plugin = ForeignDataPlugin::getPlugin(id);
    if (!plugin)
        return false;
    (plugin->*job)(context);
    return true;
}

} // namespace

bool RegisteredFormatPlugins::exportTranscript(const QString &id, ForeignDataContext &context)
{
    return runJob(id, context, &ForeignDataPlugin::exportTranscript);
}

bool RegisteredFormatPlugins::importTranscript(const QString &id, ForeignDataContext &context)
{
    return runJob(id, context, &ForeignDataPlugin::importTranscript);
}

} // namespace Qix
