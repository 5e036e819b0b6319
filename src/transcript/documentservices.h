#pragma once

#include "transcript/dataformatstore.h"

#include <QString>

#include <functional>

namespace Qix {

class DocumentBackups;
class DocumentDialogs;
class DocumentPreferences;
class ZYL_Broadcaster;

/// What documents need from the rest of the program. The application builds one for the run;
/// everything it points to outlives every document.
struct DocumentServices
{
    const DocumentPreferences &preferences;
    /// None: Save As answers "cancelled".
    DocumentDialogs *dialogs = nullptr;
    /// Where documents announce "transcript.change", "transcript.dirty" and
    /// "transcript.media.change" (sender: the document); none: only their signals.
    ZYL_Broadcaster *broadcaster = nullptr;
    /// None: no automatic backups.
    DocumentBackups *backups = nullptr;
    /// Called with a file after it was written under a new name.
    std::function<void(const QString &file)> addRecentFile;
    /// Makes the export format of an id with its default options; nothing for unknown ids.
    DataFormatStore::Factory createDataFormat;
};

} // namespace Qix
