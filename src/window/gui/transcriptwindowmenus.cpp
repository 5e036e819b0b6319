// The document window's menu commands and its part of the enabling pass.
#include "window/gui/transcriptwindow.h"

#include "base/gui/dialogfactory.h"
#include "base/gui/dialogresult.h"
#include "base/gui/dialogutilities.h"
#include "controls/gui/transcriptfield.h"
#include "controls/gui/typedtext.h"
#include "formats/documentimportwindow.h"
#include "formats/foreigndataplugin.h"
#include "formats/transcriptimporter.h"
#include "formats/transcriptimporttarget.h"
#include "media/gui/mediacontainer.h"
#include "media/mediaattributes.h"
#include "media/mediaprovider.h"
#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptdocument.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"
#include "window/gui/exporttimeseriesdialog.h"
#include "window/gui/searchoptions.h"
#include "window/gui/transcriptprinter.h"
#include "window/windowcommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

using Plain = bool (TranscriptWindow::*)();
using Family = bool (TranscriptWindow::*)(int);

// Ties a menu item's name to the method that carries it out. A row fills one of the two pointers:
// plain for a single item, family for a group whose method is told the index of the chosen member.
struct Command
{
    QString name;
    Plain plain = nullptr;
    Family family = nullptr;
};

// The window's commands in the order the window registers them.
const QList<Command> &commands()
{
    using W = TranscriptWindow;
    // Built on the first call and shared by the windows, which works because it holds pointers to
    // methods and no window. A name must match the menu item's name exactly. A family row needs
    // the nullptr in the middle, or its method would land in the wrong field.
    static const QList<Command> table = {
        {u"AspectRatioOption"_s, nullptr, &W::_AspectRatioOption_Action},
        {u"EditAdjustAllTimeCodes"_s, &W::_EditAdjustAllTimeCodes_Action},
        {u"EditCopyTime"_s, &W::_EditCopyTime_Action},
        {u"EditInsertSnippet"_s, &W::_EditInsertSnippet_Action},
        {u"EditInsertTimeSeries"_s, &W::_EditInsertTimeSeries_Action},
        {u"EditPasteTime"_s, &W::_EditPasteTime_Action},
        {u"FileClose"_s, &W::_FileClose_Action},
        {u"FileExportFormat"_s, nullptr, &W::_FileExportFormat_Action},
        {u"FileImportFormat"_s, nullptr, &W::_FileImportFormat_Action},
        {u"FilePageSetup"_s, &W::_FilePageSetup_Action},
        {u"FilePrint"_s, &W::_FilePrint_Action},
        {u"FileSave"_s, &W::_FileSave_Action},
        {u"FileSaveAs"_s, &W::_FileSaveAs_Action},
        {u"FileSaveTimeSeriesAsJPEGs"_s, &W::_FileSaveTimeSeriesAsJPEGs_Action},
        {u"FindNext"_s, &W::_FindNext_Action},
        {u"FindOpenWindow"_s, &W::_FindOpenWindow_Action},
        {u"FindReplace"_s, &W::_FindReplace_Action},
        {u"FindReplaceAll"_s, &W::_FindReplaceAll_Action},
        {u"FindReplaceFind"_s, &W::_FindReplaceFind_Action},
        {u"MediaGo"_s, &W::_MediaGo_Action},
        {u"MediaMediaInspector"_s, &W::_MediaMediaInspector_Action},
        {u"MediaReload"_s, &W::_MediaReload_Action},
        {u"MediaRevealMediaFile"_s, &W::_MediaRevealMediaFile_Action},
        {u"MediaSelectFile"_s, &W::_MediaSelectFile_Action},
        {u"MediaShowInformation"_s, &W::_MediaShowInformation_Action},
        {u"TranscriptDisplayCurrentFrameRate"_s, &W::_TranscriptDisplayCurrentFrameRate_Action},
        {u"TranscriptDisplayTranscriptWidth"_s, &W::_TranscriptDisplayTranscriptWidth_Action},
        {u"TranscriptSettings"_s, &W::_TranscriptSettings_Action},
        {u"TranscriptSetTranscriptWidth"_s, &W::_TranscriptSetTranscriptWidth_Action},
        {u"TranscriptSyncOnce"_s, &W::_TranscriptSyncOnce_Action},
        {u"TranscriptWordCount"_s, &W::_TranscriptWordCount_Action},
        {u"ViewRemote"_s, &W::_ViewRemote_Action},
        {u"ViewTimeline"_s, &W::_ViewTimeline_Action},
    };
    return table;
}

// The transcript field as the importer's target: one undoable "Insert" per import.
class FieldImportTarget : public TranscriptImportTarget
{
public:
    explicit FieldImportTarget(TranscriptField &field)
        : m_field(field)
    {}
    void selectAll() override { m_field.selectAll(); }
    void insert(const QString &text) override { m_field.insert(text); }

private:
    // Held by reference, so the target must not be used once the field is gone.
    TranscriptField &m_field;
};

// Whether the program has that dialog; none means it has none.
bool makes(DialogFactory *factory, DialogRole role)
{
    // A missing factory counts as a program without the dialog, which spares the callers a null
    // test of their own.
    return factory && factory->canCreate(role);
}

// Finds one member of a menu family by its index. The result is null without a menu registry, so
// callers test it before they read its tag.
const MenuItem *familyMember(MenuRegistry *menus, const QString &family, int index)
{
    return menus ? menus->model().item(family, index) : nullptr;
}

} // namespace

// --- registration and lookups --------------------------------------------------------------

const QStringList &TranscriptWindow::menuHandlerNames()
{
    // Drawn from the same table that AddMenuHandlers() binds, so a row added there reaches both
    // without a second list to keep in step. The list is made once, on the first call.
    static const QStringList names = [] {
        QStringList list;
        for (const Command &command : commands())
            list << command.name;
        return list;
    }();
    return names;
}

// Binds the table's commands to this window. The handlers hold the bare window pointer, so they
// must not be called after the window is destroyed.
void TranscriptWindow::AddMenuHandlers(MenuHandlers &handlers)
{
    for (const Command &command : commands()) {
        if (command.family) {
            // The method pointer is copied into the handler, which then needs no access to the
            // table row. The method's own bool result goes back to whoever called the handler.
            const Family family = command.family;
            handlers.bindFamily(command.name, [this, family](int index) {
                return (this->*family)(index);
            });
        } else {
            const Plain plain = command.plain;
            handlers.bind(command.name, [this, plain] { return (this->*plain)(); });
        }
    }
}

const MenuItem *TranscriptWindow::AspectRatioOption(int index) const
{
    return familyMember(host().menuRegistry(), u"AspectRatioOption"_s, index);
}

const MenuItem *TranscriptWindow::FileExportFormat(int index) const
{
    return familyMember(host().menuRegistry(), u"FileExportFormat"_s, index);
}

const MenuItem *TranscriptWindow::FileImportFormat(int index) const
{
    return familyMember(host().menuRegistry(), u"FileImportFormat"_s, index);
}

// Prefers the options the dialog factory offers. Without them the window makes its own on first
// use and keeps them, with messages going through displayMessage(), so the find commands have
// options to work with in either case.
SearchOptions &TranscriptWindow::searchOptions()
{
    if (m_services.dialogFactory) {
        if (SearchOptions *options = m_services.dialogFactory->searchOptions())
            return *options;
    }
    if (!m_ownSearch)
        m_ownSearch = std::make_unique<SearchOptions>(
            [this](const QString &message, const QString &explanation, const QString &title) {
                displayMessage(message, explanation, title);
            });
    return *m_ownSearch;
}

// Tells whether an item's dialog can really be opened. It takes both parts: the factory that can
// create the dialog and the utilities that run it. An item not named here gets false.
bool TranscriptWindow::hasLargerDialog(const QString &itemName) const
{
    DialogFactory *factory = m_services.dialogFactory;
    if (!m_services.dialogs || !factory)
        return false;
    if (itemName == u"FileExportFormat"_s)
        return makes(factory, DialogRole::ExportWizard);
    if (itemName == u"FileImportFormat"_s)
        return makes(factory, DialogRole::ImportWizard);
    // The options must come from the factory here; the window's own from searchOptions() do not
    // count for the find window.
    if (itemName == u"FindOpenWindow"_s)
        return factory->searchOptions() && makes(factory, DialogRole::FindWindow);
    if (itemName == u"TranscriptSetTranscriptWidth"_s)
        return makes(factory, DialogRole::TranscriptWidth);
    if (itemName == u"TranscriptWordCount"_s)
        return makes(factory, DialogRole::WordCount);
    return false;
}

// --- the enabling pass -----------------------------------------------------------------------

void TranscriptWindow::enableFormatMembers(MenuModel &menus, const QString &family) const
{
    const bool exporting = family == u"FileExportFormat"_s;
    const bool wizard = hasLargerDialog(family);
    // The tests run from special to general. An empty key or "-" is off, "labs" under export needs
    // the web link service, a plugin format asks pluginFormatAvailable(), and the rest need the
    // wizard. So "scc" under import is a plugin matter, while "labs" under import would depend on
    // the wizard.
    for (const MenuItem *member : menus.family(family)) {
        if (member->isSeparator())
            continue;
        const QString key = member->tag().toString();
        bool available = false;
        if (key.isEmpty() || key == u"-"_s)
            available = false;
        else if (exporting && key == u"labs"_s)
            available = bool(m_services.openWebLink);
        else if (exporting ? ForeignDataPlugin::getPlugin(key) != nullptr : key == u"scc"_s)
            available = pluginFormatAvailable(key);
        else
            available = wizard;
        menus.setEnabled(family, member->index(), available);
    }
}

// Sets the items from what the window has at this moment: pane, provider, text, printer and
// services. The conditions mirror the checks in the action methods, so a change to one of those
// usually needs its counterpart here.
void TranscriptWindow::Event_EnableMenuItems(MenuModel &menus)
{
    // An open window always holds a pane with a provider; the pass still sets every item
    // without one, so no item keeps a state from another window.
    MediaContainer *pane = mMediaContainer ? getCurrentContainer() : nullptr;
    // The pane goes first. For an item that both set, the lines below have the last word.
    if (pane)
        pane->handleEnableMenuItems(menus);
    const MediaProvider *provider = pane ? pane->getProvider() : nullptr;
    // Without a provider both answers are false, which turns off the items that read or set the
    // media position.
    const bool canGet = provider && provider->attrs().canGetPosition;
    const bool canSet = provider && provider->attrs().canSetPosition;
    const bool loading = paneIsLoading();
    const bool hasText = !mMyTranscript->document()->isEmpty();

    menus.setEnabled(u"FileSaveAs"_s, true);
    // The window always holds its document, clean or not.
    menus.setEnabled(u"FileSave"_s, true);
    menus.setEnabled(u"FileClose"_s, true);
    // The printer exists once createPrinter() has run; until then both printing items stay off.
    menus.setEnabled(u"FilePrint"_s, bool(mPrinter));
    menus.setEnabled(u"FilePageSetup"_s, bool(mPrinter));
    menus.setEnabled(u"FileImport"_s, true);
    menus.setEnabled(u"EditCopyTime"_s, canGet);
    // The snippet picker is the snippets window.
    menus.setEnabled(u"EditInsertSnippet"_s, bool(m_services.showSnippets));
    menus.setEnabled(u"EditPasteTime"_s, canGet);
    menus.setEnabled(u"EditAdjustAllTimeCodes"_s, hasText && bool(m_services.adjustTimeCodes));
    menus.setEnabled(u"FindOpenWindow"_s, hasLargerDialog(u"FindOpenWindow"_s));
    // The replacing items only while the text can be changed.
    searchOptions().enableFindMenus(menus, !mMyTranscript->isReadOnly());
    menus.setEnabled(u"TranscriptSyncOnce"_s, canGet);
    // The numbers are the footer states that the two display commands set: 1 for the frame rate, 2
    // for the transcript width.
    menus.setChecked(u"TranscriptDisplayCurrentFrameRate"_s, mTranscriptFooter->isState(1));
    menus.setChecked(u"TranscriptDisplayTranscriptWidth"_s, mTranscriptFooter->isState(2));
    // Either one will do, because showDefineMedia() tries the supplied hook first and falls back
    // on the file dialog.
    menus.setEnabled(u"MediaShowInformation"_s,
                     bool(m_services.defineMedia) || bool(m_services.dialogs));
    // Off during loading, when defineMediaFile() would turn the chosen file down with a message.
    menus.setEnabled(u"MediaSelectFile"_s, !loading && m_services.dialogs);
    menus.setEnabled(u"MediaReload"_s, true);
    menus.setEnabled(u"MediaGo"_s, canSet);

    // Items the bar would enable because the window binds them, but whose dialog or service
    // the program may not have.
    menus.setEnabled(u"TranscriptSettings"_s, bool(m_services.documentSettings));
    menus.setEnabled(u"TranscriptWordCount"_s, hasLargerDialog(u"TranscriptWordCount"_s));
    menus.setEnabled(u"TranscriptSetTranscriptWidth"_s,
                     hasLargerDialog(u"TranscriptSetTranscriptWidth"_s));
    // The pane is required along with the service, because the action takes the start and end time
    // from it.
    menus.setEnabled(u"EditInsertTimeSeries"_s, bool(m_services.insertTimeSeries) && pane);
    menus.setEnabled(u"MediaMediaInspector"_s, provider != nullptr);
    menus.setEnabled(u"FileSaveTimeSeriesAsJPEGs"_s, provider && provider->attrs().hasVideo);
    enableFormatMembers(menus, u"FileExportFormat"_s);
    enableFormatMembers(menus, u"FileImportFormat"_s);
}

// --- File ------------------------------------------------------------------------------------

bool TranscriptWindow::_FileClose_Action()
{
    // An active snippets window takes the command for itself: it is hidden and the document window
    // stays open. Choosing Close again, with no snippets window active, closes the document
    // window.
    if (m_services.activeSnippetsWindow) {
        if (QWidget *snippets = m_services.activeSnippetsWindow()) {
            snippets->hide();
            return true;
        }
    }
    close();
    return true;
}

bool TranscriptWindow::_FileSave_Action()
{
    doSave(false);
    return true;
}

bool TranscriptWindow::_FileSaveTimeSeriesAsJPEGs_Action()
{
    ExportTimeSeriesDialog::showDialog(*this, host().dialogRunner(), m_services.dialogs);
    return true;
}

bool TranscriptWindow::_FileSaveAs_Action()
{
    // True makes this Save As; the plain save command passes false to the same method.
    doSave(true);
    return true;
}

bool TranscriptWindow::_FileExportFormat_Action(int index)
{
    // Comes before anything else, because the exporters below are handed mDocument and not the
    // text field.
    updateDocument();
    const MenuItem *member = FileExportFormat(index);
    const QString key = member ? member->tag().toString() : QString();
    if (key.isEmpty() || key == u"-"_s)
        return true;
    // Reports an export by its format key, if someone listens. The web link reports each time it
    // is chosen, the other formats after a successful export.
    const auto count = [this](const QString &format) {
        if (m_services.exported)
            m_services.exported(format, mDocument);
    };
    if (key == u"labs"_s) {
        if (m_services.openWebLink)
            m_services.openWebLink(key);
        count(key);
        return true;
    }
    bool exported = false;
    // A key with a plugin goes to the plugin, any other to the export dialog. With neither at hand
    // the flag stays false and nothing is reported.
    if (ForeignDataPlugin::getPlugin(key))
        exported = doPluginExport(key);
    else if (m_services.dialogs)
        exported = m_services.dialogs->dlgExport(mDocument,
                                                 getCurrentContainer()->adjustedEndTime(), key);
    if (exported)
        count(key);
    return true;
}

bool TranscriptWindow::_FileImportFormat_Action(int index)
{
    // The importer and its two helpers are made on the first import and kept for later ones. The
    // importer receives plain pointers while the window owns the objects, so the helpers have to
    // stay alive as long as the importer is in use.
    if (!mImporter) {
        m_importWindow = std::make_unique<DocumentImportWindow>(mDocument);
        m_importTarget = std::make_unique<FieldImportTarget>(*mMyTranscript);
        mImporter = std::make_unique<TranscriptImporter>();
        mImporter->setWindow(m_importWindow.get());
        mImporter->setField(m_importTarget.get());
        mImporter->setDocument(&mDocument);
    }
    const MenuItem *member = FileImportFormat(index);
    const QString key = member ? member->tag().toString() : QString();
    if (key.isEmpty() || key == u"-"_s)
        return false;
    // This is the one import key handled by a plugin, matching the test in enableFormatMembers();
    // other keys go to the import wizard.
    if (key == u"scc"_s)
        doPluginImport(key);
    else if (m_services.dialogs)
        m_services.dialogs->dlgImportWizard(*mImporter, key);
    return true;
}

// Until this has run there is no printer, and the print methods do nothing. The title is passed as
// a function, so it is read when the printer asks for it and follows a later rename.
void TranscriptWindow::createPrinter()
{
    mPrinter = std::make_unique<TranscriptPrinter>(
        *mMyTranscript,
        [this] {
            // The title as the title bar shows it.
            QString title = windowTitle();
            // Qt replaces [*] in a window title with the mark for unsaved changes, and
            // windowTitle() returns it unreplaced. "Notes[*]" becomes "Notes*" with unsaved
            // changes and "Notes" without.
            return title.replace(u"[*]"_s, isWindowModified() ? u"*"_s : QString());
        },
        this, m_services.printDialogs);
}

void TranscriptWindow::setPrinterMargins()
{
    // The margins and their unit are passed together, since the numbers mean nothing without the
    // unit.
    if (mPrinter)
        mPrinter->setMarginsWithUnits(mDocument.printMargins(), mDocument.printUnits());
}

bool TranscriptWindow::_FilePageSetup_Action()
{
    if (mPrinter)
        mPrinter->handlePageSetup();
    return true;
}

bool TranscriptWindow::_FilePrint_Action()
{
    if (!mPrinter)
        return true;
    autoSave();
    // The margins are taken from the document again for each print, so a change made in the
    // settings since the last one counts.
    setPrinterMargins();
    // Two outcomes call for a message: margins that leave no room and a print job that could not
    // start. The others pass without one.
    switch (mPrinter->handlePrint(true)) {
    case TranscriptPrinter::NoRoom:
        displayMessage(u"Print margins overlap."_s,
                       u"Your print margins defined in 'Transcript Settings' leave no room to "
                       u"actually print anything."_s,
                       u"Printing Cancelled"_s);
        break;
    case TranscriptPrinter::NoPrintJob:
        displayMessage(u"Could not initialize a print job."_s,
                       u"Try using the Page Setup menu item before printing again."_s,
                       u"Printing Failed"_s);
        break;
    default:
        break;
    }
    return true;
}

// --- Edit ------------------------------------------------------------------------------------

bool TranscriptWindow::_EditCopyTime_Action()
{
    const TimeCode now = getCurrentTime();
    // The clipboard receives the time as formatted text, and the transcript itself is not touched.
    QGuiApplication::clipboard()->setText(formatTimeCode(&now));
    return true;
}

bool TranscriptWindow::_EditPasteTime_Action()
{
    insertCurrentTime();
    return true;
}

bool TranscriptWindow::_EditInsertSnippet_Action()
{
    doInsertSnippet();
    return true;
}

bool TranscriptWindow::_EditInsertTimeSeries_Action()
{
    // The menu item is off without the service, but the handler can also be called directly, so it
    // checks for itself.
    if (!m_services.insertTimeSeries)
        return true;
    MediaContainer *pane = getCurrentContainer();
    const TimeCodeFormatter formatter = getTimeCodeFormatter();
    // The service gets the pane's adjusted start and end as the range and returns finished text.
    // An empty result leaves the transcript as it was.
    const QString series = m_services.insertTimeSeries(this, formatter, pane->adjustedStartTime(),
                                                       pane->adjustedEndTime());
    if (!series.isEmpty())
        mMyTranscript->insert(series);
    return true;
}

bool TranscriptWindow::_EditAdjustAllTimeCodes_Action()
{
    if (!m_services.adjustTimeCodes)
        return true;
    // The service works on the text field itself, so nothing is returned to insert. It gets a
    // formatter for writing times and a parser made for this call.
    m_services.adjustTimeCodes(*mMyTranscript, getTimeCodeFormatter(), createTranscriptParser(),
                               *this);
    return true;
}

// --- find ------------------------------------------------------------------------------------

bool TranscriptWindow::_FindOpenWindow_Action()
{
    // A true answer also means that m_services.dialogs is set, which the next line relies on.
    if (hasLargerDialog(u"FindOpenWindow"_s))
        m_services.dialogs->dlgSearchOptions(mMyTranscript);
    return true;
}

// Each command first points the shared options at this window's text. The replacing ones
// change nothing in a read-only text, whoever calls them.
bool TranscriptWindow::_FindNext_Action()
{
    SearchOptions &options = searchOptions();
    // Options from the factory may last have been used by another window. Without this line the
    // search could run in that window's text.
    options.setField(mMyTranscript);
    options.doFindNext();
    return true;
}

bool TranscriptWindow::_FindReplace_Action()
{
    SearchOptions &options = searchOptions();
    options.setField(mMyTranscript);
    options.doReplace();
    return true;
}

bool TranscriptWindow::_FindReplaceAll_Action()
{
    SearchOptions &options = searchOptions();
    options.setField(mMyTranscript);
    options.doReplaceAll();
    return true;
}

bool TranscriptWindow::_FindReplaceFind_Action()
{
    SearchOptions &options = searchOptions();
    options.setField(mMyTranscript);
    options.doReplaceAndFind();
    return true;
}

// --- View and Media --------------------------------------------------------------------------

bool TranscriptWindow::_AspectRatioOption_Action(int index)
{
    // The pane decides what the index means, and its result is passed on unchanged.
    return getCurrentContainer()->handleAspectRatioOption(index);
}

bool TranscriptWindow::_ViewTimeline_Action()
{
    getCurrentContainer()->handleViewTimeline();
    return true;
}

bool TranscriptWindow::_ViewRemote_Action()
{
    getCurrentContainer()->handleViewRemote();
    return true;
}

bool TranscriptWindow::_MediaRevealMediaFile_Action()
{
    return getCurrentContainer()->handleMediaRevealMediaFile();
}

bool TranscriptWindow::_MediaShowInformation_Action()
{
    showDefineMedia();
    return true;
}

bool TranscriptWindow::_MediaSelectFile_Action()
{
    // Unlike showDefineMedia(), this goes straight to the file dialog and starts at the document's
    // file, not at the present media. A cancelled dialog changes nothing, and defineMediaFile()
    // still turns down a file while media is loading.
    if (!m_services.dialogs)
        return true;
    if (const std::optional<QString> file
        = m_services.dialogs->dlgSelectMediaFile(mDocument.file(), true))
        defineMediaFile(*file);
    return true;
}

bool TranscriptWindow::_MediaReload_Action()
{
    // The same media with rebuild set discards the present pane and builds a new one, so the file
    // is opened afresh by a new provider.
    updateMediaContainer(mDocument.media(), true);
    return true;
}

bool TranscriptWindow::_MediaMediaInspector_Action()
{
    // The member is tested first because getCurrentContainer() asserts that a pane exists. The
    // provider is tested next, since showMediaInfo() asserts that one too.
    MediaContainer *pane = mMediaContainer ? getCurrentContainer() : nullptr;
    if (pane && pane->getProvider())
        showMediaInfo();
    return true;
}

bool TranscriptWindow::_MediaGo_Action()
{
    doGoTime();
    return true;
}

// --- Transcript ------------------------------------------------------------------------------

bool TranscriptWindow::_TranscriptSettings_Action()
{
    doTranscriptSettings();
    return false;
}

bool TranscriptWindow::_TranscriptWordCount_Action()
{
    if (m_services.dialogs) {
        // Two texts are passed, the first taken from the text cursor and the second from the whole
        // document, so the dialog has both to count.
        m_services.dialogs->dlgWordCount(typedText(mMyTranscript->textCursor()),
                                         typedText(*mMyTranscript->document()));
    }
    return false;
}

bool TranscriptWindow::_TranscriptSyncOnce_Action()
{
    syncTranscriptToMedia();
    return true;
}

bool TranscriptWindow::_TranscriptDisplayCurrentFrameRate_Action()
{
    // The footer holds one state number; Event_EnableMenuItems() reads it back to put the check
    // mark on the matching item.
    mTranscriptFooter->setState(1);
    return false;
}

bool TranscriptWindow::_TranscriptDisplayTranscriptWidth_Action()
{
    mTranscriptFooter->setState(2);
    return false;
}

bool TranscriptWindow::_TranscriptSetTranscriptWidth_Action()
{
    if (!m_services.dialogs)
        return false;
    // Read once, so the dialog shows the same width that the change is later measured against.
    const int current = mMyTranscript->width();
    const DialogResult result = m_services.dialogs->dlgSetTranscriptWidth(this, current);
    // Any answer other than command 1 leaves the window as it is.
    if (result.getCommandID() != 1)
        return false;
    const WindowCommands::WidthChange change
        = WindowCommands::transcriptWidthChange(current, result.mParams.value(u"width"_s));
    // The window is resized, not the text: a delta of 40 takes a window from 1000 to 1040. A
    // refused value gives a beep and an unchanged one does nothing.
    switch (change.kind) {
    case WindowCommands::WidthChange::Kind::Unchanged:
        break;
    case WindowCommands::WidthChange::Kind::Resize:
        // The text is held to both sides of the window and follows it.
        resize(width() + change.delta, height());
        break;
    case WindowCommands::WidthChange::Kind::Refuse:
        beep();
        break;
    }
    return false;
}

} // namespace Qix
