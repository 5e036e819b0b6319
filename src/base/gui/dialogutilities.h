#pragma once

#include "base/gui/dialogresult.h"
#include "base/gui/dialogrunner.h"
#include "base/result.h"

#include <QPoint>
#include <QRect>
#include <QSize>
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

class BaseTextFormat;
class BugReportDialog;
class BugReportSources;
class DialogFactory;
enum class DialogRole;
class InputCombo;
class QZ_Shortcut;
class TimeCode;
class TranscriptDocument;
class TranscriptField;
class TranscriptImporter;

/// The file-type filters of the open and save dialogs (Qt filter syntax).
struct FileDialogFilters
{
    QString transcriptDocument = QStringLiteral("QixNoterra Document (*.qixntr)");
    QString anyFile = QStringLiteral("Any File (*)");
    /// The filter for opening media: all media types then any file, or any file alone when
    /// anyFileOnly. Unset until the file types are registered; any file is offered meanwhile.
    std::function<QString(bool anyFileOnly)> mediaOpenTypes;
};

/// The program's small modal dialogs with their fixed texts, the open and save dialogs that
/// remember where the user went, and the openers of the larger dialogs. One object for the
/// run, built by the application; main thread only; every call blocks until answered.
class DialogUtilities
{
public:
    DialogUtilities(DialogRunner &runner, DialogFactory &factory, BugReportSources &sources,
                    FileDialogFilters filters = {});

    // --- messages and questions (true only for the confirming button) ---------------------
    void dlgDisplayMessage(const QString &message, const QString &explanation,
                           const QString &title);
    bool dlgConfirmAction(const QString &actionCaption, const QString &message,
                          const QString &explanation);
    /// filePath: the file that would be replaced; its name alone is shown.
    bool dlgConfirmOverwrite(const QString &filePath);
    bool dlgOverrideConflictingShortcut(const QString &shortcutName, const QString &triggerName);
    /// Runs over parent. The rate names are TimeCode::frameRateAsString of the two codes.
    bool dlgSwitchToMediaFrameRate(QWidget *parent, const QString &transcriptRateName,
                                   const QString &mediaRateName);
    bool dlgTranscribeWithNewModel(const QString &mediaName);
    /// Before a document with unsaved changes closes: 1 Save, 2 Don't Save, 0 Cancel (also a
    /// question closed without a button). documentName none asks about "Untitled". The
    /// factory's dialog runs placed over parent; without one the runner asks the same question.
    int dlgSaveChanges(const std::optional<QString> &documentName, QWidget *parent);
    /// The same question as a message of the runner, for callers without the common dialogs.
    static int saveChangesByMessage(DialogRunner &runner, const std::optional<QString> &documentName,
                                    QWidget *parent);
    /// One line of text under the title and prompt, starting from answer. True when confirmed,
    /// with the text as typed (untrimmed, possibly empty) in answer; false leaves answer as it
    /// was. Without the factory's dialog it logs and answers false.
    bool dlgAsk(const QString &title, const QString &prompt, QString &answer);

    // --- file dialogs (absolute paths; none when cancelled) -------------------------------
    /// currentFile: the document's file, empty when it has none. Asks again until the user
    /// picks a writable file or cancels.
    std::optional<QString> dlgSaveDocumentAs(const QString &currentFile,
                                             const QString &suggestedName);
    std::optional<QString> dlgSelectDocFile(bool anyFile);
    /// startFile may be empty. mediaTypes false offers any file alone.
    std::optional<QString> dlgSelectMediaFile(const QString &startFile, bool mediaTypes);
    /// The question before a reset to factory defaults, of "preferences" or "shortcuts and
    /// snippets"; with older settings found it offers them too, under olderCaption
    /// (DialogAnswer::Alternate).
    static MessageRequest resetQuestion(const QString &things, const QString &olderCaption,
                                        bool olderSettingsExist, QObject *parent);

    // --- windows ---------------------------------------------------------------------------
    /// True when the application's front window is a modal dialog.
    static bool isDialogFrontmost();
    static bool isModalDialogWindow(const QWidget *window);
    /// Centres dialog horizontally over parent, a third of the free height below its top.
    static void positionWithinParentWindow(QWidget *dialog, const QWidget *parent);
    /// The top-left corner positionWithinParentWindow gives, truncated toward zero.
    static QPoint placementWithinParent(const QRect &parent, const QSize &dialog);

    // --- openers of the larger dialogs ----------------------------------------------------
    /// The factory the openers make their dialogs with.
    DialogFactory &factory() const { return m_factory; }
    /// Whether the program makes a dialog of that role (none is made to find out).
    bool canOpen(DialogRole role);
    void dlgEditShortcuts(QZ_Shortcut *select);
    void dlgEditSnippets(QZ_Shortcut *select);
    bool dlgExport(TranscriptDocument &document, const TimeCode &endTime, const QString &formatId);
    void dlgExportAdvancedEncoding(BaseTextFormat &format);
    /// The captured trigger; none when cancelled.
    std::shared_ptr<InputCombo> dlgGetShortcutDefinition(std::shared_ptr<InputCombo> current,
                                                         QZ_Shortcut *shortcut);
    /// The exception dialog, or a plain message without one. While either is on screen a
    /// further error is logged at ERROR ("app") instead of shown.
    void dlgHandleException(std::exception_ptr exception);
    void dlgImportWizard(TranscriptImporter &importer, const QString &formatId);
    void dlgSearchOptions(TranscriptField *field);
    DialogResult dlgSetTranscriptWidth(QWidget *parent, int width);
    void dlgSetupFootPedal();
    void dlgWordCount(const QString &selectedText, const QString &fullText);
    /// After a preference that the preferences window shows was changed and saved elsewhere:
    /// the window, open or hidden, shows the new value. Nothing while the program has none.
    void dlgUpdatePreferences();
    void setPreferencesUpdater(std::function<void()> updater)
    {
        m_preferencesUpdater = std::move(updater);
    }

    /// The bug-report dialog, configured with its address, project and appendix, not shown.
    /// Fails when there is no such dialog or the address is not https.
    Result<std::unique_ptr<BugReportDialog>> dlgGetBugReporter();
    /// The Markdown appendix of a bug report: preferences, shortcuts, input devices, media.
    /// Never throws: a section that fails says so and the later sections still follow.
    static QString bugReportAppendix(BugReportSources &sources);
    /// Whether a bug report may be posted there: https with a host. The sender checks again.
    static bool isSecureReportAddress(const QUrl &address);

    /// Whether a picked path can be written (for a new file: its folder exists and is writable).
    static bool isWritableTarget(const QString &path);

    // Remembered for the run only (absolute paths, empty when none); the export and import
    // wizards and the frame export read them, the frame export writes mLastSavedFrameFile.
    QString mLastOpenedDocFile;
    QString mLastOpenedMediaFile;
    QString mLastSavedDocFile;
    QString mLastSavedFrameFile;

private:
    bool ask(MessageRequest request);
    void editShortcutSet(int set, QZ_Shortcut *select);

    DialogRunner &m_runner;
    DialogFactory &m_factory;
    BugReportSources &m_sources;
    FileDialogFilters m_filters;
    bool m_showingException = false;
    std::function<void()> m_preferencesUpdater;
};

} // namespace Qix
