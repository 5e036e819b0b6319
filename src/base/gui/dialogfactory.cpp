/*
 * Builds the save question's text and answers, role by role, whether a factory makes a dialog.
 */
#include "base/gui/dialogfactory.h"

#include "base/util/textutilities.h"

using namespace Qt::StringLiterals;

namespace Qix {

// Only a missing name becomes "Untitled"; an empty string is kept and shows as empty quotes.
QString SaveChangesPrompt::message(const std::optional<QString> &name)
{
    // The name fills the template's one placeholder; braces in the name stay as they are.
    return TextUtilities::formatString(
        u"Do you want to save changes to document \"{}\" before closing?"_s,
        name.value_or(u"Untitled"_s));
}

// Calls the virtual create function of the role, so overriding a create function is enough to
// change the answer. The dialog built for the test is destroyed at once, without running.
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
    case DialogRole::SaveChanges:
        return bool(createSaveChanges());
    case DialogRole::Ask:
        return bool(createAsk());
    }
    // Reached only by a value outside the enumerators.
    return false;
}

} // namespace Qix
