/*
 * Creates the program's dialogs through maker functions installed from outside, so this code needs
 * no knowledge of the concrete dialog classes. Each setter stores one maker, canCreate tells
 * whether the maker for a role is installed, and the matching create method runs it through made()
 * and hands the new dialog to the caller. Nothing is cached, so a second create call runs the
 * maker again. The search options, the search field and the bug report address work the same way
 * through functions of their own, each with a harmless result when none is installed.
 */
#include "app/programdialogfactory.h"

namespace Qix {

// A maker that is not installed makes nothing.
template<typename Dialog>
static std::unique_ptr<Dialog> made(const ProgramDialogFactory::Maker<Dialog> &maker)
{
    // Calling an empty std::function would throw std::bad_function_call, so a missing maker gives
    // a null pointer instead. Callers must be ready for null.
    return maker ? maker() : nullptr;
}

void ProgramDialogFactory::setShortcutEditorMaker(Maker<ShortcutEditorDialog> maker)
{
    // Replaces an earlier maker; an empty one uninstalls it, after which canCreate() is false for
    // this role and the create method returns null. The other maker setters behave alike.
    m_shortcutEditor = std::move(maker);
}

void ProgramDialogFactory::setExportWizardMaker(Maker<ExportWizardDialog> maker)
{
    m_exportWizard = std::move(maker);
}

void ProgramDialogFactory::setEncodingOptionsMaker(Maker<EncodingOptionsDialog> maker)
{
    m_encodingOptions = std::move(maker);
}

void ProgramDialogFactory::setTriggerCaptureMaker(Maker<TriggerCaptureDialog> maker)
{
    m_triggerCapture = std::move(maker);
}

void ProgramDialogFactory::setExceptionReportMaker(Maker<ExceptionReportDialog> maker)
{
    m_exceptionReport = std::move(maker);
}

void ProgramDialogFactory::setImportWizardMaker(Maker<ImportWizardDialog> maker)
{
    m_importWizard = std::move(maker);
}

void ProgramDialogFactory::setFindWindowMaker(Maker<FindOptionsDialog> maker)
{
    m_findWindow = std::move(maker);
}

void ProgramDialogFactory::setTranscriptWidthMaker(Maker<TranscriptWidthPrompt> maker)
{
    m_transcriptWidth = std::move(maker);
}

void ProgramDialogFactory::setFootPedalSetupMaker(Maker<FootPedalSetupDialog> maker)
{
    m_footPedalSetup = std::move(maker);
}

void ProgramDialogFactory::setWordCountMaker(Maker<WordCountPrompt> maker)
{
    m_wordCount = std::move(maker);
}

void ProgramDialogFactory::setBugReportMaker(Maker<BugReportDialog> maker)
{
    m_bugReport = std::move(maker);
}

void ProgramDialogFactory::setSaveChangesMaker(Maker<SaveChangesPrompt> maker)
{
    m_saveChanges = std::move(maker);
}

void ProgramDialogFactory::setAskMaker(Maker<AskPrompt> maker)
{
    m_ask = std::move(maker);
}

void ProgramDialogFactory::setSearchOptionsSource(std::function<SearchOptions *()> source)
{
    // Stores the source, not the options, so searchOptions() asks it afresh on each call and
    // follows a change of the options object.
    m_searchOptions = std::move(source);
}

void ProgramDialogFactory::setSearchFieldSetter(
    std::function<void(SearchOptions &, TranscriptField *)> setter)
{
    m_searchFieldSetter = std::move(setter);
}

void ProgramDialogFactory::setBugReportUrlSource(std::function<QUrl()> source)
{
    m_bugReportUrl = std::move(source);
}

bool ProgramDialogFactory::canCreate(DialogRole role)
{
    // Checks only that a maker is installed and does not run it, so a true answer costs nothing
    // but does not promise a dialog: the maker itself may still return null. A new role needs its
    // own case here as well as a maker, a setter and a create method.
    switch (role) {
    case DialogRole::ShortcutEditor:
        return bool(m_shortcutEditor);
    case DialogRole::ExportWizard:
        return bool(m_exportWizard);
    case DialogRole::EncodingOptions:
        return bool(m_encodingOptions);
    case DialogRole::TriggerCapture:
        return bool(m_triggerCapture);
    case DialogRole::ExceptionReport:
        return bool(m_exceptionReport);
    case DialogRole::ImportWizard:
        return bool(m_importWizard);
    case DialogRole::FindWindow:
        return bool(m_findWindow);
    case DialogRole::TranscriptWidth:
        return bool(m_transcriptWidth);
    case DialogRole::FootPedalSetup:
        return bool(m_footPedalSetup);
    case DialogRole::WordCount:
        return bool(m_wordCount);
    case DialogRole::BugReport:
        return bool(m_bugReport);
    case DialogRole::SaveChanges:
        return bool(m_saveChanges);
    case DialogRole::Ask:
        return bool(m_ask);
    }
    // Reached only for a value outside the listed roles, which counts as not creatable.
    return false;
}

std::unique_ptr<ShortcutEditorDialog> ProgramDialogFactory::createShortcutEditor()
{
    return made(m_shortcutEditor);
}

std::unique_ptr<ExportWizardDialog> ProgramDialogFactory::createExportWizard()
{
    return made(m_exportWizard);
}

std::unique_ptr<EncodingOptionsDialog> ProgramDialogFactory::createEncodingOptions()
{
    return made(m_encodingOptions);
}

std::unique_ptr<TriggerCaptureDialog> ProgramDialogFactory::createTriggerCapture()
{
    return made(m_triggerCapture);
}

std::unique_ptr<ExceptionReportDialog> ProgramDialogFactory::createExceptionReport()
{
    return made(m_exceptionReport);
}

std::unique_ptr<ImportWizardDialog> ProgramDialogFactory::createImportWizard()
{
    return made(m_importWizard);
}

std::unique_ptr<FindOptionsDialog> ProgramDialogFactory::createFindWindow()
{
    return made(m_findWindow);
}

std::unique_ptr<TranscriptWidthPrompt> ProgramDialogFactory::createTranscriptWidthPrompt()
{
    return made(m_transcriptWidth);
}

std::unique_ptr<FootPedalSetupDialog> ProgramDialogFactory::createFootPedalSetup()
{
    return made(m_footPedalSetup);
}

std::unique_ptr<WordCountPrompt> ProgramDialogFactory::createWordCount()
{
    return made(m_wordCount);
}

std::unique_ptr<BugReportDialog> ProgramDialogFactory::createBugReportDialog()
{
    return made(m_bugReport);
}

std::unique_ptr<SaveChangesPrompt> ProgramDialogFactory::createSaveChanges()
{
    return made(m_saveChanges);
}

std::unique_ptr<AskPrompt> ProgramDialogFactory::createAsk()
{
    return made(m_ask);
}

SearchOptions *ProgramDialogFactory::searchOptions()
{
    // Null when no source is installed or when the source itself returns null; the pointer is not
    // owned by the caller through this interface.
    return m_searchOptions ? m_searchOptions() : nullptr;
}

void ProgramDialogFactory::setSearchField(SearchOptions &options, TranscriptField *field)
{
    // Without a setter the call is silently ignored, and the options stay as they were.
    if (m_searchFieldSetter)
        m_searchFieldSetter(options, field);
}

QUrl ProgramDialogFactory::bugReportUrl() const
{
    // Without a source the result is an empty, invalid QUrl, which callers can detect with
    // isEmpty() before using the address.
    return m_bugReportUrl ? m_bugReportUrl() : QUrl();
}

} // namespace Qix
