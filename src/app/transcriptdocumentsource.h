#pragma once

#include "app/appdocument.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"

#include <functional>
#include <memory>

namespace Qix {

class AppPreferences;
class DialogUtilities;
class DocumentBackups;
class TranscriptDocument;
class ZYL_Broadcaster;

/// Documents are transcript documents: "qixntr" and the older "ntr" through the key=value
/// back end, "qixnoterra3" through the JSON one. Their settings fall back to the application
/// preferences once those are loaded, to the built-in defaults before.
class TranscriptDocumentSource : public DocumentSource
{
public:
    explicit TranscriptDocumentSource(DialogUtilities &dialogs);
    ~TranscriptDocumentSource() override;

    Result<std::unique_ptr<AppDocument>> openFile(const QString &file) override;
    std::unique_ptr<AppDocument> newDocument() override;
    /// The application's view of a document made elsewhere (a recovered backup).
    static std::unique_ptr<AppDocument> wrap(std::unique_ptr<TranscriptDocument> document);
    /// The transcript document inside the application's view of it; none for any other kind.
    static TranscriptDocument *unwrap(AppDocument &document);

    DocumentServices &services() { return m_services; }
    /// Not owned; each may be null.
    void setPreferences(const AppPreferences *preferences);
    void setBroadcaster(ZYL_Broadcaster *broadcaster) { m_services.broadcaster = broadcaster; }
    void setBackups(DocumentBackups *backups) { m_services.backups = backups; }
    /// Called with a file saved under a new name.
    void setRecentFileHandler(std::function<void(const QString &)> handler);

private:
    class LivePreferences;
    std::unique_ptr<LivePreferences> m_preferences;
    std::unique_ptr<DocumentDialogs> m_dialogs;
    DocumentServices m_services;
};

} // namespace Qix
