#include "base/gui/dialogfactory.h"

namespace Qix {

bool DialogFactory::canCreate(DialogRole role)
{
    switch (role) {
    case DialogRole::ShortcutEditor:
        return bool(createShortcutEditor());
    case DialogRole::ExportWizard:
        return bool(createExportWizard());
    case DialogRole::EncodingOptions:
        return bool(createEncodingOptions());
    case DialogRole::TriggerCapture:
        return bool(createTriggerCapture());
    case DialogRole::ExceptionReport:
        return bool(createExceptionReport());
    case DialogRole::ImportWizard:
        return bool(createImportWizard());
    case DialogRole::FindWindow:
        return bool(createFindWindow());
    case DialogRole::TranscriptWidth:
        return bool(createTranscriptWidthPrompt());
    case DialogRole::FootPedalSetup:
        return bool(createFootPedalSetup());
    case DialogRole::WordCount:
        return bool(createWordCount());
    case DialogRole::BugReport:
        return bool(createBugReportDialog());
    }
    return false;
}

} // namespace Qix
