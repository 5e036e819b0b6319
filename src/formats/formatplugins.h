#pragma once

#include <QString>

#include <memory>

namespace Qix {

class DialogRunner;
class ForeignDataContext;
class PluginDialogs;
class TranscriptDocument;

/// The plug-in formats as a document window runs them: a job context for the window's document,
/// kept for the window's life, and a plug-in's export or import on it. The plug-in reports its
/// problems and the imported text into the context. This base is the program without plug-ins:
/// none is known, no context is made and nothing runs. Main thread only.
class FormatPlugins
{
public:
    virtual ~FormatPlugins();

    /// Whether a plug-in is registered under id (letter case ignored).
    virtual bool hasPlugin(const QString &id) const;
    /// A new job context whose document is document; none without plug-ins.
    virtual std::unique_ptr<ForeignDataContext> createContext(TranscriptDocument &document);
    /// Runs the export of plug-in id on the context; false, with nothing run, when there is no
    /// such plug-in. The context's errors tell how the export went.
    virtual bool exportTranscript(const QString &id, ForeignDataContext &context);
    /// Runs the import of plug-in id on the context, as exportTranscript.
    virtual bool importTranscript(const QString &id, ForeignDataContext &context);
};

/// The program's plug-ins: the ForeignDataPlugin registry ("scc", "fcpmarker", "dfxp"), with
/// the file dialogs and the plug-ins' own dialogs that every context gets.
class RegisteredFormatPlugins final : public FormatPlugins
{
public:
    /// Both must outlive this object and every context it makes.
    RegisteredFormatPlugins(DialogRunner &fileDialogs, PluginDialogs &dialogs);

    bool hasPlugin(const QString &id) const override;
    std::unique_ptr<ForeignDataContext> createContext(TranscriptDocument &document) override;
    bool exportTranscript(const QString &id, ForeignDataContext &context) override;
    bool importTranscript(const QString &id, ForeignDataContext &context) override;

private:
    DialogRunner &m_fileDialogs;
    PluginDialogs &m_dialogs;
};

} // namespace Qix
