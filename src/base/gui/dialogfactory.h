#pragma once

#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Qix {

// The larger dialogs belong to other folders. DialogUtilities opens them through the small
// roles below, which those dialogs implement, and a DialogFactory that the application fills.
class BaseTextFormat;
class DialogResult;
class InputCombo;
class QZ_Shortcut;
class SearchOptions;
class TimeCode;
class TranscriptDocument;
class TranscriptField;
class TranscriptImporter;

/// A dialog run modally by an opener; destroying it closes it.
class OpenedDialog
{
public:
    virtual ~OpenedDialog() = default;
    /// Blocks until the dialog hides itself.
    virtual void runModal() = 0;
};

/// The shortcut editor.
class ShortcutEditorDialog : public OpenedDialog
{
public:
    static constexpr int ShortcutList = 1;
    static constexpr int SnippetList = 2;
    virtual void displaySet(int set) = 0;
    /// Does nothing when given none.
    virtual void selectShortcut(QZ_Shortcut *shortcut) = 0;
};

/// The export wizard.
class ExportWizardDialog : public OpenedDialog
{
public:
    virtual void setDocument(TranscriptDocument &document, const TimeCode &endTime) = 0;
    virtual void displayFormat(const QString &formatId) = 0;
    virtual void preflight() = 0;
    /// False until an export succeeded.
    virtual bool successfulExport() const = 0;
};

/// The advanced encoding options of a text export; OK edits the format in place.
class EncodingOptionsDialog : public OpenedDialog
{
public:
    virtual void setBaseTextFormat(BaseTextFormat &format) = 0;
};

/// Captures a key or device trigger for a shortcut.
class TriggerCaptureDialog : public OpenedDialog
{
public:
    virtual void setShortcut(QZ_Shortcut *shortcut) = 0;
    virtual void setTrigger(std::shared_ptr<InputCombo> trigger) = 0;
    /// The captured trigger when confirmed, none otherwise.
    virtual std::shared_ptr<InputCombo> getNewTrigger() const = 0;
};

/// Shows an unhandled exception.
class ExceptionReportDialog : public OpenedDialog
{
public:
    virtual void setException(std::exception_ptr exception) = 0;
};

/// The import wizard.
class ImportWizardDialog : public OpenedDialog
{
public:
    virtual void setImporter(TranscriptImporter &importer) = 0;
    virtual void setFormatID(const QString &formatId) = 0;
};

/// The find-and-replace window, run modally.
class FindOptionsDialog : public OpenedDialog
{
public:
    virtual void setOptions(SearchOptions &options) = 0;
    /// Called when the window is closed (not merely hidden); the holder may drop it then,
    /// though not destroy it inside the call.
    virtual void setClosingHandler(std::function<void()> handler) { Q_UNUSED(handler); }
};

/// Asks for the transcript width. OK: command id 1 and "width" (the text as typed) in the
/// result's mParams; Cancel: command id 2; the close box leaves command id 0.
class TranscriptWidthPrompt : public OpenedDialog
{
public:
    /// The dialog's window, placed over the parent before it runs.
    virtual QWidget *window() = 0;
    virtual void setTranscriptWidth(int width) = 0;
    /// The result lives until the dialog is gone.
    virtual void setResult(DialogResult *result) = 0;
};

/// The foot-pedal set-up assistant.
class FootPedalSetupDialog : public OpenedDialog
{
};

/// Counts the words of the selection and of the whole text.
class WordCountPrompt : public OpenedDialog
{
public:
    virtual void setText(const QString &selectedText, const QString &fullText) = 0;
};

/// Save, Don't Save or Cancel before a document with unsaved changes closes.
class SaveChangesPrompt : public OpenedDialog
{
public:
    static constexpr int Cancel = 0;
    static constexpr int Save = 1;
    static constexpr int DontSave = 2;

    /// "Do you want to save changes to document "<name>" before closing?"; none names it
    /// "Untitled".
    static QString message(const std::optional<QString> &name);

    /// The dialog's window, placed over the parent before it runs.
    virtual QWidget *window() = 0;
    /// The document's name in the question; none asks about "Untitled".
    virtual void setDocumentName(const std::optional<QString> &name) = 0;
    /// The button that ended the dialog: Cancel, Save or DontSave; Cancel before any.
    virtual int option() const = 0;
};

/// Asks for one line of text.
class AskPrompt : public OpenedDialog
{
public:
    /// The window title, the prompt above the field and the field's text.
    virtual void setQuestion(const QString &title, const QString &prompt,
                             const QString &answer) = 0;
    /// Whether OK ended the dialog.
    virtual bool answered() const = 0;
    /// The field's text as it is, untrimmed.
    virtual QString answer() const = 0;
};

/// The bug-report dialog. It shows the appendix given to setAppSpecificInfo before anything
/// is sent and posts the report only to the https address given to setURL.
class BugReportDialog
{
public:
    virtual ~BugReportDialog() = default;
    virtual void setURL(const QUrl &address) = 0;
    virtual void setProject(const QString &project, const QString &code) = 0;
    virtual void setAppSpecificInfo(const QString &markdown) = 0;
    virtual void setError(std::exception_ptr exception) = 0;
    virtual void reportBug() = 0;
    virtual void suggestFeature() = 0;
};

/// The larger dialogs, by role, for asking whether a factory makes one.
enum class DialogRole {
    ShortcutEditor,
    ExportWizard,
    EncodingOptions,
    TriggerCapture,
    ExceptionReport,
    ImportWizard,
    FindWindow,
    TranscriptWidth,
    FootPedalSetup,
    WordCount,
    BugReport,
    SaveChanges,
    Ask,
};

/// Makes the larger dialogs and gives the application objects they are configured with.
/// Every create function makes a new dialog; the defaults give none, for dialogs that the
/// program does not have yet (the opener then logs and does nothing).
class DialogFactory
{
public:
    virtual ~DialogFactory() = default;

    /// Whether the factory makes a dialog of that role. The menu-enabling pass asks this at
    /// every menu opening, so a factory that can tell without building the dialog should
    /// override it; the default makes one and drops it.
    virtual bool canCreate(DialogRole role);

    virtual std::unique_ptr<ShortcutEditorDialog> createShortcutEditor() { return {}; }
    virtual std::unique_ptr<ExportWizardDialog> createExportWizard() { return {}; }
    virtual std::unique_ptr<EncodingOptionsDialog> createEncodingOptions() { return {}; }
    virtual std::unique_ptr<TriggerCaptureDialog> createTriggerCapture() { return {}; }
    virtual std::unique_ptr<ExceptionReportDialog> createExceptionReport() { return {}; }
    virtual std::unique_ptr<ImportWizardDialog> createImportWizard() { return {}; }
    virtual std::unique_ptr<FindOptionsDialog> createFindWindow() { return {}; }
    virtual std::unique_ptr<TranscriptWidthPrompt> createTranscriptWidthPrompt() { return {}; }
    virtual std::unique_ptr<FootPedalSetupDialog> createFootPedalSetup() { return {}; }
    virtual std::unique_ptr<WordCountPrompt> createWordCount() { return {}; }
    virtual std::unique_ptr<BugReportDialog> createBugReportDialog() { return {}; }
    virtual std::unique_ptr<SaveChangesPrompt> createSaveChanges() { return {}; }
    virtual std::unique_ptr<AskPrompt> createAsk() { return {}; }

    /// The application's one search options object; none before start-up.
    virtual SearchOptions *searchOptions() { return nullptr; }
    /// Sets the text control that find and replace act on (SearchOptions::setField).
    virtual void setSearchField(SearchOptions &options, TranscriptField *field)
    {
        Q_UNUSED(options);
        Q_UNUSED(field);
    }
    /// Where bug reports are posted (the web links' bug-report address).
    virtual QUrl bugReportUrl() const { return {}; }
};

} // namespace Qix
