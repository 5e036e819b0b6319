#pragma once

#include "base/gui/dialogfactory.h"

#include <functional>
#include <memory>

namespace Qix {

/// The program's dialog factory: each larger dialog is made by a maker that the start-up
/// installs once its subsystem is there. A role without a maker makes none, so its menu
/// items stay disabled.
class ProgramDialogFactory : public DialogFactory
{
public:
    template<typename Dialog>
    using Maker = std::function<std::unique_ptr<Dialog>()>;

    void setShortcutEditorMaker(Maker<ShortcutEditorDialog> maker);
    void setExportWizardMaker(Maker<ExportWizardDialog> maker);
    void setEncodingOptionsMaker(Maker<EncodingOptionsDialog> maker);
    void setTriggerCaptureMaker(Maker<TriggerCaptureDialog> maker);
    void setExceptionReportMaker(Maker<ExceptionReportDialog> maker);
    void setImportWizardMaker(Maker<ImportWizardDialog> maker);
    void setFindWindowMaker(Maker<FindOptionsDialog> maker);
    void setTranscriptWidthMaker(Maker<TranscriptWidthPrompt> maker);
    void setFootPedalSetupMaker(Maker<FootPedalSetupDialog> maker);
    void setWordCountMaker(Maker<WordCountPrompt> maker);
    void setBugReportMaker(Maker<BugReportDialog> maker);
    void setSaveChangesMaker(Maker<SaveChangesPrompt> maker);
    void setAskMaker(Maker<AskPrompt> maker);
    /// The run's search options as they are at each call (none before start-up made them).
    void setSearchOptionsSource(std::function<SearchOptions *()> source);
    /// Points the search options at a text control.
    void setSearchFieldSetter(std::function<void(SearchOptions &, TranscriptField *)> setter);
    /// Where bug reports go, read at each call.
    void setBugReportUrlSource(std::function<QUrl()> source);

    bool canCreate(DialogRole role) override;
    std::unique_ptr<ShortcutEditorDialog> createShortcutEditor() override;
    std::unique_ptr<ExportWizardDialog> createExportWizard() override;
    std::unique_ptr<EncodingOptionsDialog> createEncodingOptions() override;
    std::unique_ptr<TriggerCaptureDialog> createTriggerCapture() override;
    std::unique_ptr<ExceptionReportDialog> createExceptionReport() override;
    std::unique_ptr<ImportWizardDialog> createImportWizard() override;
    std::unique_ptr<FindOptionsDialog> createFindWindow() override;
    std::unique_ptr<TranscriptWidthPrompt> createTranscriptWidthPrompt() override;
    std::unique_ptr<FootPedalSetupDialog> createFootPedalSetup() override;
    std::unique_ptr<WordCountPrompt> createWordCount() override;
    std::unique_ptr<BugReportDialog> createBugReportDialog() override;
    std::unique_ptr<SaveChangesPrompt> createSaveChanges() override;
    std::unique_ptr<AskPrompt> createAsk() override;
    SearchOptions *searchOptions() override;
    void setSearchField(SearchOptions &options, TranscriptField *field) override;
    QUrl bugReportUrl() const override;

private:
    Maker<ShortcutEditorDialog> m_shortcutEditor;
    Maker<ExportWizardDialog> m_exportWizard;
    Maker<EncodingOptionsDialog> m_encodingOptions;
    Maker<TriggerCaptureDialog> m_triggerCapture;
    Maker<ExceptionReportDialog> m_exceptionReport;
    Maker<ImportWizardDialog> m_importWizard;
    Maker<FindOptionsDialog> m_findWindow;
    Maker<TranscriptWidthPrompt> m_transcriptWidth;
    Maker<FootPedalSetupDialog> m_footPedalSetup;
    Maker<WordCountPrompt> m_wordCount;
    Maker<BugReportDialog> m_bugReport;
    Maker<SaveChangesPrompt> m_saveChanges;
    Maker<AskPrompt> m_ask;
    std::function<SearchOptions *()> m_searchOptions;
    std::function<void(SearchOptions &, TranscriptField *)> m_searchFieldSetter;
    std::function<QUrl()> m_bugReportUrl;
};

} // namespace Qix
