/*
 * Shows the program's questions, file choosers and larger dialogs modally and hands the user's
 * choice back to the caller. Short questions are filled into a MessageRequest and shown by the
 * runner; larger dialogs come from the factory, are configured, run, and dropped when the opener
 * returns, so their answers are read before that. The file choosers remember accepted paths, which
 * pick the next start folder. Where the factory makes no dialog, the save question and the
 * exception report fall back to a plain message. The bug reporter is handed over without being
 * run, filled with a Markdown appendix gathered from the sources.
 */
#include "base/gui/dialogutilities.h"

#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/markdownoutputstream.h"
#include "base/logger.h"
#include "base/qixassert.h"
#include "base/qixexception.h"
#include "base/util/fileutilities.h"
#include "base/util/servicerequest.h"
#include "base/zyl_debug.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Qix {

// An empty path stays empty, which a file request takes as the dialog's default folder;
// "/work/a.txt" gives "/work".
static QString parentFolder(const QString &file)
{
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

// DialogRunner is abstract, so m_runner can only refer to the caller's object, which must outlive
// this one. The filters are moved in and belong to this object.
DialogUtilities::DialogUtilities(DialogRunner &runner, DialogFactory &factory,
                                 BugReportSources &sources, FileDialogFilters filters)
    : m_runner(runner)
    , m_factory(factory)
    , m_sources(sources)
    , m_filters(std::move(filters))
{}

// Cancel, Alternate and Dismissed all count as no. A question may use this only when its action
// button is the one that agrees.
bool DialogUtilities::ask(MessageRequest request)
{
    return m_runner.runMessage(request) == DialogAnswer::Action;
}

// --- messages and questions -------------------------------------------------------------------

void DialogUtilities::dlgDisplayMessage(const QString &message, const QString &explanation,
                                        const QString &title)
{
    MessageRequest request;
    request.icon = MessageIcon::Note;
    request.title = title;
    request.message = message;
    request.explanation = explanation;
    // The answer is dropped, since a lone action button leaves nothing to choose.
    m_runner.runMessage(request);
}

// True only when the button with actionCaption was pressed; closing the window any other way is a
// refusal.
bool DialogUtilities::dlgConfirmAction(const QString &actionCaption, const QString &message,
                                       const QString &explanation)
{
    MessageRequest request;
    request.icon = MessageIcon::Caution;
    request.title = u"Are You Sure?"_s;
    request.message = message;
    request.explanation = explanation;
    request.actionCaption = actionCaption;
    request.cancelVisible = true;
    request.cancelCaption = u"Cancel"_s;
    return ask(request);
}

// The buttons are reversed compared with the other confirmations: the action button keeps the file
// and the alternate one replaces it. That is why the result is compared with Alternate here
// instead of going through ask(), which would return true for keeping the file.
bool DialogUtilities::dlgConfirmOverwrite(const QString &filePath)
{
    MessageRequest request;
    request.icon = MessageIcon::Caution;
    request.title = u"Replace This File?"_s;
    QString message = u"The file \"^1\" already exists. Are you sure you want to replace it?"_s;
    // Only the last part of the path is shown: "/work/a.txt" appears as "a.txt". The inserted name
    // is not searched again, so a "^1" inside it stays as it is.
    message.replace(u"^1"_s, QFileInfo(filePath).fileName());
    request.message = message;
    // The safe choice is the default: Return and Escape keep the file.
    request.actionCaption = u"Cancel"_s;
    request.escapePressesAction = true;
    request.cancelVisible = false;
    request.alternateVisible = true;
    request.alternateCaption = u"Replace"_s;
    return m_runner.runMessage(request) == DialogAnswer::Alternate;
}

// shortcutName is the shortcut that already holds the trigger, not the one being edited. True
// means that the caller may take the trigger away from it.
bool DialogUtilities::dlgOverrideConflictingShortcut(const QString &shortcutName,
                                                     const QString &triggerName)
{
    MessageRequest request;
    request.icon = MessageIcon::Caution;
    request.message = u"This trigger ("_s + triggerName + u") is already used by the shortcut '"_s
                      + shortcutName + u"'. Do you want to reassign it to the current shortcut?"_s;
    request.explanation = u"All shortcuts must have unique triggers."_s;
    request.actionCaption = u"Reassign"_s;
    request.cancelVisible = true;
    request.cancelCaption = u"Cancel"_s;
    return ask(request);
}

// True asks the caller to change the transcript's rate; nothing is changed here. "Leave As Is" is
// the cancel button, so Escape and the close box also keep the present rate.
bool DialogUtilities::dlgSwitchToMediaFrameRate(QWidget *parent, const QString &transcriptRateName,
                                                const QString &mediaRateName)
{
    MessageRequest request;
    request.parent = parent;
    request.title = u"Adjust Transcript Frame Rate?"_s;
    request.message = u"Your media ("_s + mediaRateName + u") uses one frame rate "_s
                      + u"while your transcript ("_s + transcriptRateName
                      + u") uses another. Would you like "_s
                      + u"adjust your transcript to use the media's frame rate?"_s;
    request.explanation = u"If your movie has visible timecode, adjusting your transcript's "
                          u"frame rate will keep all displayed timecodes in sync."_s;
    request.actionCaption = u"Use Media Rate"_s;
    request.cancelVisible = true;
    request.cancelCaption = u"Leave As Is"_s;
    return ask(request);
}

// Only asks; starting the transcription on true is left to the caller. The name is quoted the same
// way in the title and in the message.
bool DialogUtilities::dlgTranscribeWithNewModel(const QString &mediaName)
{
    MessageRequest request;
    request.icon = MessageIcon::Question;
    request.title = u"Transcribe "_s + FileUtilities::quoted(mediaName) + u'?';
    request.message = u"Whisper has downloaded a local model and is ready for use. "
                      u"Would you like to transcribe "_s
                      + FileUtilities::quoted(mediaName) + u'?';
    request.actionCaption = u"Transcribe"_s;
    request.cancelVisible = true;
    request.cancelCaption = u"Not Now"_s;
    return ask(request);
}

// Returns one of the SaveChangesPrompt constants. The caller must go on closing only for Save or
// DontSave, since Cancel is also the result when the dialog ended without a button.
int DialogUtilities::dlgSaveChanges(const std::optional<QString> &documentName, QWidget *parent)
{
    if (std::unique_ptr<SaveChangesPrompt> dialog = m_factory.createSaveChanges()) {
        dialog->setDocumentName(documentName);
        if (parent)
            positionWithinParentWindow(dialog->window(), parent);
        dialog->runModal();
        return dialog->option();
    }
    // The question is never skipped: work must not be lost for want of the dialog.
    return saveChangesByMessage(m_runner, documentName, parent);
}

// The same question as a plain message, translated into the same constants, so callers need not
// know which form was shown. It takes the runner as an argument and uses no member of this class.
int DialogUtilities::saveChangesByMessage(DialogRunner &runner,
                                          const std::optional<QString> &documentName,
                                          QWidget *parent)
{
    MessageRequest request;
    request.icon = MessageIcon::Caution;
    request.title = u"Save Changes?"_s;
    request.message = SaveChangesPrompt::message(documentName);
    request.actionCaption = u"Save"_s;
    request.alternateVisible = true;
    request.alternateCaption = u"Don't Save"_s;
    request.cancelVisible = true;
    request.cancelCaption = u"Cancel"_s;
    request.parent = parent;
    switch (runner.runMessage(request)) {
    case DialogAnswer::Action:
        return SaveChangesPrompt::Save;
    case DialogAnswer::Alternate:
        return SaveChangesPrompt::DontSave;
    case DialogAnswer::Cancel:
    // Closing the window without a button must not discard the document, so it counts as Cancel.
    case DialogAnswer::Dismissed:
        break;
    }
    return SaveChangesPrompt::Cancel;
}

// answer goes in as the field's first text and comes out as the typed text. It is written only
// after OK; on Cancel, or without a dialog, it keeps its value and the result is false.
bool DialogUtilities::dlgAsk(const QString &title, const QString &prompt, QString &answer)
{
    std::unique_ptr<AskPrompt> dialog = m_factory.createAsk();
    QIX_ASSERT(dialog, return false);
    dialog->setQuestion(title, prompt, answer);
    dialog->runModal();
    if (!dialog->answered())
        return false;
    answer = dialog->answer();
    return true;
}

// --- file dialogs -----------------------------------------------------------------------------

bool DialogUtilities::isWritableTarget(const QString &path)
{
    // An existing path must be a writable regular file, so the path of a folder is refused. For a
    // new file the folder around it decides: "/work/new.txt" needs "/work" to exist and be
    // writable. The check creates nothing, so the save itself can still fail.
    const QFileInfo info(path);
    if (info.exists())
        return info.isFile() && info.isWritable();
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isWritable();
}

// The start folder is that of the document's current file, else that of the last accepted save,
// else the dialog's default. The path is only chosen here; writing the document is up to the
// caller.
std::optional<QString> DialogUtilities::dlgSaveDocumentAs(const QString &currentFile,
                                                          const QString &suggestedName)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = u"Save Document As"_s;
    request.filter = m_filters.transcriptDocument;
    request.suggestedName = suggestedName;
    if (!currentFile.isEmpty())
        request.startFolder = parentFolder(currentFile);
    else if (!mLastSavedDocFile.isEmpty())
        request.startFolder = parentFolder(mLastSavedDocFile);

    // Repeats until the user picks a writable target or cancels. The request is not changed
    // between rounds, so after a refusal the dialog opens again with the same folder and suggested
    // name.
    for (;;) {
        const std::optional<QString> chosen = m_runner.runFileDialog(request);
        // An empty path counts as cancelled, so a returned value is never an empty path.
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        if (isWritableTarget(*chosen)) {
            // Stored only once accepted, so a refused or cancelled choice does not move the next
            // start folder.
            mLastSavedDocFile = *chosen;
            return chosen;
        }
        dlgDisplayMessage(u"That file is not writeable."_s,
                          u"Make sure you are not saving to a read-only directory."_s,
                          u"File Not Writeable"_s);
    }
}

// anyFile widens the filter from transcript documents to the any-file entry. Before the first
// successful choice the remembered path is empty unless set elsewhere, and the dialog then opens
// in its default folder.
std::optional<QString> DialogUtilities::dlgSelectDocFile(bool anyFile)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = u"Select a QixNoterra Document"_s;
    request.filter = anyFile ? m_filters.anyFile : m_filters.transcriptDocument;
    request.startFolder = parentFolder(mLastOpenedDocFile);

    std::optional<QString> chosen = m_runner.runFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    mLastOpenedDocFile = *chosen;
    return chosen;
}

// Unlike the save dialog, the remembered file wins over the one passed in: startFile counts only
// while no media file is remembered. The folder of the last opened document is the last resort,
// and may itself be empty.
std::optional<QString> DialogUtilities::dlgSelectMediaFile(const QString &startFile,
                                                           bool mediaTypes)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = u"Select a Media File"_s;
    // The callback receives the opposite of mediaTypes: a call with true passes false. When no
    // callback is set, the any-file filter is used instead of calling an empty function.
    request.filter
        = m_filters.mediaOpenTypes ? m_filters.mediaOpenTypes(!mediaTypes) : m_filters.anyFile;
    if (!mLastOpenedMediaFile.isEmpty())
        request.startFolder = parentFolder(mLastOpenedMediaFile);
    else if (!startFile.isEmpty())
        request.startFolder = parentFolder(startFile);
    else
        request.startFolder = parentFolder(mLastOpenedDocFile);

    std::optional<QString> chosen = m_runner.runFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    mLastOpenedMediaFile = *chosen;
    return chosen;
}

// --- windows ----------------------------------------------------------------------------------

bool DialogUtilities::isModalDialogWindow(const QWidget *window)
{
    // Null gives false, so callers can pass Qt's window lookups on unchecked. A child widget
    // inside a modal dialog also gives false, because it is not a window itself.
    return window && window->isWindow() && window->isModal();
}

bool DialogUtilities::isDialogFrontmost()
{
    const QWidget *front = QApplication::activeWindow();
    // There is no active window while another program has the focus, yet a modal dialog of this
    // one may still be open; this second lookup finds it.
    if (!front)
        front = QApplication::activeModalWidget();
    return isModalDialogWindow(front);
}

// Centres the dialog across the parent and leaves a third of the spare height above it. In a
// parent at (0, 0) of 800 by 600, a dialog of 400 by 300 lands at (200, 100). A dialog larger than
// its parent gets a negative offset and sticks out on both sides.
QPoint DialogUtilities::placementWithinParent(const QRect &parent, const QSize &dialog)
{
    // Computed in double and truncated toward zero: -50.5 gives -50, not -51.
    const double left = parent.left() + (double(parent.width()) - dialog.width()) / 2.0;
    // The left edge is added before truncating. With a parent at 100 and 300 wide and a dialog 401
    // wide, 100 - 50.5 gives 49.5 and so 49; halving in whole numbers first would give 50.
    const double top = parent.top() + (double(parent.height()) - dialog.height()) / 3.0;
    return QPoint(static_cast<int>(left), static_cast<int>(top));
}

// Only builds the request; the caller runs it and reads the answer. Action means factory defaults
// in both forms, and Alternate, offered only when older settings exist, means going back to those.
// Cancel is always offered.
MessageRequest DialogUtilities::resetQuestion(const QString &things, const QString &olderCaption,
                                             bool olderSettingsExist, QObject *parent)
{
    MessageRequest request;
    request.icon = MessageIcon::Caution;
    request.cancelVisible = true;
    request.parent = parent;
    if (olderSettingsExist) {
        request.actionCaption = u"Factory Defaults"_s;
        request.alternateVisible = true;
        request.alternateCaption = olderCaption;
        request.message = u"I found a preference file from an older version of QixNoterra. Do "
                          u"you want to reset to these older %1, or reset to factory defaults?"_s
                              .arg(things);
    } else {
        request.actionCaption = u"Reset"_s;
        request.message
            = u"Are you sure you want to reset your %1 to factory defaults?"_s.arg(things);
    }
    return request;
}

// Moves the dialog but keeps its size, so the size must be final before this call. Both rectangles
// leave out the window frame, as QWidget::geometry() does.
void DialogUtilities::positionWithinParentWindow(QWidget *dialog, const QWidget *parent)
{
    QIX_ASSERT(dialog && parent, return);
    const QPoint topLeft = placementWithinParent(parent->geometry(), dialog->size());
    dialog->setGeometry(QRect(topLeft, dialog->size()));
}

// --- openers ----------------------------------------------------------------------------------

void DialogUtilities::editShortcutSet(int set, QZ_Shortcut *select)
{
    std::unique_ptr<ShortcutEditorDialog> dialog = m_factory.createShortcutEditor();
    QIX_ASSERT(dialog, return);
    dialog->displaySet(set);
    dialog->selectShortcut(select);
    dialog->runModal();
}

void DialogUtilities::dlgEditShortcuts(QZ_Shortcut *select)
{
    editShortcutSet(ShortcutEditorDialog::ShortcutList, select);
}

void DialogUtilities::dlgEditSnippets(QZ_Shortcut *select)
{
    editShortcutSet(ShortcutEditorDialog::SnippetList, select);
}

// The document and its end time go in first, then the format, then the preflight, all before the
// wizard is shown. False covers a cancelled wizard, a failed export and a factory without a wizard
// alike.
bool DialogUtilities::dlgExport(TranscriptDocument &document, const TimeCode &endTime,
                                const QString &formatId)
{
    std::unique_ptr<ExportWizardDialog> dialog = m_factory.createExportWizard();
    QIX_ASSERT(dialog, return false);
    dialog->setDocument(document, endTime);
    dialog->displayFormat(formatId);
    dialog->preflight();
    dialog->runModal();
    return dialog->successfulExport();
}

// Lets menus disable a command whose dialog does not exist. With the factory's default answer this
// builds a dialog and drops it, so it is not free to call.
bool DialogUtilities::canOpen(DialogRole role)
{
    return m_factory.canCreate(role);
}

// Does nothing until an updater has been set.
void DialogUtilities::dlgUpdatePreferences()
{
    if (m_preferencesUpdater)
        m_preferencesUpdater();
}

// The dialog edits the caller's object, so format must stay alive until this returns, and the
// changes are already in it by then.
void DialogUtilities::dlgExportAdvancedEncoding(BaseTextFormat &format)
{
    std::unique_ptr<EncodingOptionsDialog> dialog = m_factory.createEncodingOptions();
    QIX_ASSERT(dialog, return);
    dialog->setBaseTextFormat(format);
    dialog->runModal();
}

// An empty pointer means that nothing was confirmed, or that there is no capture dialog; the
// caller should then keep the present trigger. The new trigger is only returned, not assigned to
// the shortcut.
std::shared_ptr<InputCombo>
DialogUtilities::dlgGetShortcutDefinition(std::shared_ptr<InputCombo> current,
                                          QZ_Shortcut *shortcut)
{
    std::unique_ptr<TriggerCaptureDialog> dialog = m_factory.createTriggerCapture();
    QIX_ASSERT(dialog, return {});
    dialog->setShortcut(shortcut);
    dialog->setTrigger(std::move(current));
    dialog->runModal();
    return dialog->getNewTrigger();
}

// Shows the exception in the report dialog, or in a plain message when the factory makes none. An
// exception that arrives while one is on screen goes to the log only.
void DialogUtilities::dlgHandleException(std::exception_ptr exception)
{
    // One error dialog at a time: a repeating timer that keeps failing behind it would
    // otherwise stack a dialog per tick.
    if (m_showingException) {
        Logger::error(u"app"_s, u"Not shown, an error is already on screen: "_s
                                    + ZYL_Debug::describeException(exception));
        return;
    }
    m_showingException = true;
    // Clears the flag on every way out, also when building or running the dialog throws; otherwise
    // no later error would be shown. It is declared before the dialog and so runs after the dialog
    // is destroyed.
    const auto shown = qScopeGuard([this] { m_showingException = false; });
    std::unique_ptr<ExceptionReportDialog> dialog = m_factory.createExceptionReport();
    if (!dialog) {
        // Without the report dialog the user still hears of it: never only a log line.
        const std::optional<QString> logFile = AppLocations::logFile();
        MessageRequest request;
        request.icon = MessageIcon::Caution;
        request.title = QStringLiteral("QixNoterra");
        request.message
            = QStringLiteral("Something went wrong: %1").arg(describeException(exception));
        // The path is named only when there is a log file, and is written with the platform's own
        // separators.
        request.explanation
            = logFile ? QStringLiteral("QixNoterra keeps running. The log file has the details: %1")
                            .arg(QDir::toNativeSeparators(*logFile))
                      : QStringLiteral("QixNoterra keeps running. The log has the details.");
        m_runner.runMessage(request);
        return;
    }
    dialog->setException(std::move(exception));
    dialog->runModal();
}

// The importer is configured in place through the wizard and remains the caller's; it must outlive
// this call.
void DialogUtilities::dlgImportWizard(TranscriptImporter &importer, const QString &formatId)
{
    std::unique_ptr<ImportWizardDialog> dialog = m_factory.createImportWizard();
    QIX_ASSERT(dialog, return);
    dialog->setImporter(importer);
    dialog->setFormatID(formatId);
    dialog->runModal();
}

void DialogUtilities::dlgSearchOptions(TranscriptField *field)
{
    // The options belong to the application and outlive the window, so the settings made in it are
    // kept. They are checked first, so no window is built without them.
    SearchOptions *options = m_factory.searchOptions();
    QIX_ASSERT(options, return);
    std::unique_ptr<FindOptionsDialog> dialog = m_factory.createFindWindow();
    QIX_ASSERT(dialog, return);
    // The field is set before the window receives the options, so they already name the text to
    // search when it opens.
    m_factory.setSearchField(*options, field);
    dialog->setOptions(*options);
    dialog->runModal();
}

// Without a dialog the result keeps command id 0, the same as the close box, so callers that act
// only on id 1 need no special case. The width comes back as typed text and is not checked here.
DialogResult DialogUtilities::dlgSetTranscriptWidth(QWidget *parent, int width)
{
    DialogResult result;
    std::unique_ptr<TranscriptWidthPrompt> dialog = m_factory.createTranscriptWidthPrompt();
    QIX_ASSERT(dialog, return result);
    if (parent)
        positionWithinParentWindow(dialog->window(), parent);
    dialog->setTranscriptWidth(width);
    dialog->setResult(&result);
    dialog->runModal();
    dialog.reset(); // the dialog must not outlive the result it points at
    return result;
}

// Returns nothing, so a caller cannot tell a finished set-up from a cancelled one.
void DialogUtilities::dlgSetupFootPedal()
{
    std::unique_ptr<FootPedalSetupDialog> dialog = m_factory.createFootPedalSetup();
    QIX_ASSERT(dialog, return);
    dialog->runModal();
}

// Both texts are passed in before the run; the dialog does the counting.
void DialogUtilities::dlgWordCount(const QString &selectedText, const QString &fullText)
{
    std::unique_ptr<WordCountPrompt> dialog = m_factory.createWordCount();
    QIX_ASSERT(dialog, return);
    dialog->setText(selectedText, fullText);
    dialog->runModal();
}

// --- bug report -------------------------------------------------------------------------------

// Runs one section; anything it throws becomes the fallback paragraph instead.
template<typename Section>
static void guardedSection(MarkdownOutputStream &out, const QString &fallback, Section section)
{
    // The section writes into a stream of its own. If it throws halfway, that stream is replaced
    // by one holding only the fallback, so no half-written block reaches the report.
    MarkdownOutputStream part;
    try {
        section(part);
    } catch (...) {
        part = MarkdownOutputStream();
        part.paragraph(fallback);
    }
    // Adds either the complete section or the fallback, behind whatever out already holds.
    for (const QString &chunk : part.chunks())
        out.addChunk(chunk);
}

// A JSON block, or note in its place when there is none.
static void jsonOrNote(MarkdownOutputStream &out, const std::optional<QString> &json,
                       const QString &note)
{
    // An empty string still counts as JSON and gives a code block; only a missing value gives the
    // note.
    if (json)
        out.code(*json, u"json"_s);
    else
        out.paragraph(note);
}

// Builds the Markdown in a fixed order: preferences, shortcuts, input devices, media. The headings
// are written outside the guards, so a section that fails still shows its heading with the error
// text below it.
QString DialogUtilities::bugReportAppendix(BugReportSources &sources)
{
    MarkdownOutputStream out;

    out.header(3, u"Preferences"_s);
    guardedSection(out, u"Error generating preferences JSON"_s, [&](MarkdownOutputStream &md) {
        jsonOrNote(md, sources.preferencesJson(), u"Preferences haven't been loaded yet."_s);
    });

    out.header(3, u"Shortcuts"_s);
    guardedSection(out, u"Error generating shortcuts JSON"_s, [&](MarkdownOutputStream &md) {
        jsonOrNote(md, sources.shortcutsJson(), u"Shortcuts haven't been loaded yet."_s);
    });

    out.header(3, u"Input Device Elements"_s);
    guardedSection(out, u"Error listing input device elements"_s, [&](MarkdownOutputStream &md) {
        const std::optional<QString> elements = sources.inputDeviceElements();
        md.paragraph(elements ? *elements : u"Input device manager hasn't been loaded yet."_s);
    });

    out.header(3, u"Media"_s);
    guardedSection(out, u"Error listing transcript windows"_s, [&](MarkdownOutputStream &md) {
        const std::optional<QList<BugReportWindow>> windows = sources.transcriptWindows();
        // Without a window manager the Media heading stands alone, with no note under it.
        if (!windows)
            return;
        for (const BugReportWindow &window : *windows) {
            md.header(4, window.title);
            // A guard inside the guard: a provider that throws costs only its own window's JSON,
            // and the loop goes on to the next window. Without it, one failure would replace the
            // whole media list with the outer fallback.
            guardedSection(
                md, u"Error generating media information JSON"_s, [&](MarkdownOutputStream &media) {
                    // Calling an empty std::function throws, which would show the error text;
                    // testing it first gives the note for a missing provider instead.
                    jsonOrNote(media,
                               window.mediaInformationJson ? window.mediaInformationJson()
                                                           : std::nullopt,
                               u"No media provider."_s);
                });
        }
    });

    return out.toString();
}

// Leaves the decision to ServiceRequest, so bug reports follow the same address rule as its other
// users.
bool DialogUtilities::isSecureReportAddress(const QUrl &address)
{
    return ServiceRequest::isSecureAddress(address);
}

// Returns the dialog configured but not started; the caller owns it and chooses between reporting
// a bug and suggesting a feature.
Result<std::unique_ptr<BugReportDialog>> DialogUtilities::dlgGetBugReporter()
{
    // The report carries preferences, shortcuts and media paths: never in clear.
    const QUrl address = m_factory.bugReportUrl();
    // Checked before the dialog is made and the appendix gathered, so a refused address costs
    // neither. It also decides which error is given when the dialog is missing too: AccessDenied,
    // not Unsupported.
    if (!isSecureReportAddress(address)) {
        return makeError(ErrorCode::AccessDenied,
                         u"Bug reports are sent over https only, not to \"%1\"."_s.arg(
                             address.toDisplayString()));
    }
    std::unique_ptr<BugReportDialog> dialog = m_factory.createBugReportDialog();
    if (!dialog)
        return makeError(ErrorCode::Unsupported, u"There is no bug-report dialog."_s);
    dialog->setURL(address);
    dialog->setProject(u"QixNoterra"_s, u"media"_s);
    // The appendix is a snapshot taken now; later changes to the preferences or windows do not
    // reach this dialog.
    dialog->setAppSpecificInfo(bugReportAppendix(m_sources));
    return dialog;
}

} // namespace Qix
