#pragma once

#include "app/appdocument.h"
#include "transcript/documentdialogs.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"

#include <memory>

namespace Qix {

class DialogUtilities;

/// Documents are transcript documents: "qixntr" and the older "ntr" through the key=value
/// back end, "qixnoterra3" through the JSON one.
class TranscriptDocumentSource : public DocumentSource
{
public:
    explicit TranscriptDocumentSource(DialogUtilities &dialogs);
    ~TranscriptDocumentSource() override;

    Result<std::unique_ptr<AppDocument>> openFile(const QString &file) override;
    std::unique_ptr<AppDocument> newDocument() override;

    /// Called with a file saved under a new name.
    void setRecentFileHandler(std::function<void(const QString &)> handler);

private:
    class Dialogs;
    DefaultDocumentPreferences m_preferences;
    std::unique_ptr<Dialogs> m_dialogs;
    DocumentServices m_services;
};

} // namespace Qix
