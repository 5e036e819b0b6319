/*
 * Exercises a transcript window's menu commands through a menu fixture and checks their effect on
 * the window, its document, the dialogs and the services. A typical test adjusts the fixture's
 * services, opens a window on a document, then runs an enabling pass or chooses an item and reads
 * what the fixture recorded, such as exports, links or messages. Dialog answers and whenShown
 * callbacks have to be in place before the command is chosen, because the dialog has already
 * finished when the choose call returns. Two parameterised suites hold the enabling rules and the
 * width limits as tables of cases.
 */
#include "menutesting.h"
#include "support/modaldialogs.h"
#include "plugintesting.h"

#include "app/programdialogfactory.h"
#include "formats/foreigndatacontext.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/encodingspopup.h"
#include "formats/basetextformat.h"
#include "formats/gui/exportwizard.h"
#include "formats/gui/importwizard.h"
#include "timecode/gui/timecoderatepopup.h"
#include "formats/formatplugins.h"
#include "formats/plugindialogs.h"
#include "formats/transcriptimporter.h"
#include "media/gui/mediainfowindow.h"
#include "timecode/timecode.h"
#include "support/modaldialogs.h"
#include "ui/menuhandlers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// GoogleTest builds a new object of this class for each test, so services, search text and
// recorded lists start fresh. State held by the application itself, such as the clipboard and
// top-level windows, is shared between tests.
class WindowMenus : public testing::Test
{
protected:
    MenuFixture f;
};

// Finds the handler set that belongs to the window itself. The search covers direct children and
// then checks the role, so a set nested deeper in the widget tree is not mistaken for the
// window's. The result is null when no child has that role, so callers check it before use.
const MenuHandlers *windowContext(TranscriptWindow *w)
{
    for (const MenuHandlers *context : w->findChildren<MenuHandlers *>(Qt::FindDirectChildrenOnly)) {
        if (context->role() == MenuHandlers::Role::Window)
            return context;
    }
    return nullptr;
}

// Goes through the application's top-level widgets, because the menu actions answer with a bool
// and hand back no window to close. The widget list is returned by value, so closing a window
// inside the loop does not disturb the iteration.
void closeInfoWindows()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *info = qobject_cast<MediaInfoWindow *>(widget))
            info->close();
    }
}

} // namespace

// Checks the list of names first and then that a live window's handlers bind each of them. The two
// can drift apart: a name can be listed without a handler behind it.
TEST_F(WindowMenus, registers_its_commands_by_name_in_order)
{
    // The comparison is element by element, so order counts as well as content. The order is
    // alphabetical without regard to case: TranscriptSettings stands before
    // TranscriptSetTranscriptWidth, because i sorts before r once the two T's are treated alike.
    const QStringList expected = {
        u"AspectRatioOption"_s, u"EditAdjustAllTimeCodes"_s, u"EditCopyTime"_s,
        u"EditInsertSnippet"_s, u"EditInsertTimeSeries"_s, u"EditPasteTime"_s,
        u"FileClose"_s, u"FileExportFormat"_s, u"FileImportFormat"_s,
        u"FilePageSetup"_s, u"FilePrint"_s, u"FileSave"_s,
        u"FileSaveAs"_s, u"FileSaveTimeSeriesAsJPEGs"_s, u"FindNext"_s, u"FindOpenWindow"_s,
        u"FindReplace"_s, u"FindReplaceAll"_s, u"FindReplaceFind"_s,
        u"MediaGo"_s, u"MediaMediaInspector"_s, u"MediaReload"_s,
        u"MediaRevealMediaFile"_s, u"MediaSelectFile"_s, u"MediaShowInformation"_s,
        u"TranscriptDisplayCurrentFrameRate"_s, u"TranscriptDisplayTranscriptWidth"_s,
        u"TranscriptSettings"_s, u"TranscriptSetTranscriptWidth"_s, u"TranscriptSyncOnce"_s,
        u"TranscriptWordCount"_s, u"ViewRemote"_s, u"ViewTimeline"_s};
    EXPECT_EQ(TranscriptWindow::menuHandlerNames(), expected);

    TranscriptWindow *w = f.open(f.documentWithMedia());
    const MenuHandlers *context = windowContext(w);
    // Stops the test here on null, since the loops below dereference the pointer.
    ASSERT_NE(context, nullptr);
    for (const QString &name : expected)
        EXPECT_TRUE(context->binds(name)) << name.toStdString();
    // Transcribe Media is the pane's, the Edit items and spelling the text's.
    for (const QString &other : {u"MediaTranscribeMedia"_s, u"EditUndo"_s, u"EditPaste"_s,
                                 u"TranscriptCheckSpelling"_s, u"FileNew"_s})
        EXPECT_FALSE(context->binds(other)) << other.toStdString();
    // The counterpart of the refusal above: the command the window does not bind is found in the
    // current pane's own handlers.
    EXPECT_TRUE(w->getCurrentContainer()->menuHandlers()->binds(u"MediaTranscribeMedia"_s));
}

// A family is a row of items that share one name and are told apart by a zero-based index. The
// accessors must hand out the very items of the shared model, hence the pointer comparison, and an
// index past the end gives null instead of the last member.
TEST_F(WindowMenus, family_accessors_find_members_of_the_shared_bar)
{
    TranscriptWindow *w = f.open(f.documentWithMedia());
    const MenuItem *third = w->FileExportFormat(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third, f.menus.model().item(u"FileExportFormat"_s, 2));
    EXPECT_EQ(third->index(), 2);
    // The tag carries the format's id, which later tests compare with the format a wizard was
    // opened on.
    EXPECT_FALSE(third->tag().toString().isEmpty());
    EXPECT_EQ(w->AspectRatioOption(0), f.menus.model().item(u"AspectRatioOption"_s, 0))
        << "the template is the first member";
    EXPECT_EQ(w->FileImportFormat(0)->index(), 0);
    EXPECT_EQ(w->FileExportFormat(999), nullptr);
}

// --- handlers and their results --------------------------------------------------------------

TEST_F(WindowMenus, each_command_answers_whether_it_was_handled)
{
    f.services.documentSettings = [](TranscriptWindow &) { return false; };
    f.services.printDialogs.print = [](QPrinter &, QWidget *) { return false; };
    f.services.printDialogs.pageSetup = [](QPrinter &, QWidget *) {};
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"one two"_s));
    // The rows run from top to bottom against one window, so each sees what the earlier ones left
    // behind. The lambdas hold the window and not its pane, which lets the rows after MediaReload
    // work with whatever pane is then current.
    const struct
    {
        const char *name;
        std::function<bool()> run;
        // False does not mean that nothing happened. The footer, settings, width and word count
        // commands do their work and still answer false, so a caller cannot use the answer as a
        // sign of success.
        bool handled;
    } table[] = {
        {"AspectRatioOption", [w] { return w->_AspectRatioOption_Action(1); }, true},
        {"EditAdjustAllTimeCodes", [w] { return w->_EditAdjustAllTimeCodes_Action(); }, true},
        {"EditCopyTime", [w] { return w->_EditCopyTime_Action(); }, true},
        {"EditInsertTimeSeries", [w] { return w->_EditInsertTimeSeries_Action(); }, true},
        {"FileExportFormat", [w] { return w->_FileExportFormat_Action(0); }, true},
        {"FileImportFormat", [w] { return w->_FileImportFormat_Action(0); }, true},
        {"FilePageSetup", [w] { return w->_FilePageSetup_Action(); }, true},
        {"FilePrint", [w] { return w->_FilePrint_Action(); }, true},
        {"FindNext", [w] { return w->_FindNext_Action(); }, true},
        {"FindOpenWindow",
         [w] {
             // Registered before the action runs, because the action returns only after the find
             // window is finished. With nobody to press Cancel the row would wait there.
             whenShown<FindWindow>([](FindWindow *find) { find->CancelButton()->click(); });
             return w->_FindOpenWindow_Action();
         },
         true},
        {"FindReplace", [w] { return w->_FindReplace_Action(); }, true},
        {"FindReplaceFind", [w] { return w->_FindReplaceFind_Action(); }, true},
        {"FindReplaceAll", [w] { return w->_FindReplaceAll_Action(); }, true},
        {"MediaMediaInspector", [w] { return w->_MediaMediaInspector_Action(); }, true},
        {"MediaRevealMediaFile", [w] { return w->_MediaRevealMediaFile_Action(); }, true},
        {"MediaSelectFile", [w] { return w->_MediaSelectFile_Action(); }, true},
        {"MediaShowInformation", [w] { return w->_MediaShowInformation_Action(); }, true},
        {"TranscriptDisplayCurrentFrameRate",
         [w] { return w->_TranscriptDisplayCurrentFrameRate_Action(); }, false},
        {"TranscriptDisplayTranscriptWidth",
         [w] { return w->_TranscriptDisplayTranscriptWidth_Action(); }, false},
        {"TranscriptSettings", [w] { return w->_TranscriptSettings_Action(); }, false},
        {"TranscriptSetTranscriptWidth",
         [w] { return w->_TranscriptSetTranscriptWidth_Action(); }, false},
        {"TranscriptWordCount", [w] { return w->_TranscriptWordCount_Action(); }, false},
        {"ViewRemote", [w] { return w->_ViewRemote_Action(); }, true},
        {"ViewTimeline", [w] { return w->_ViewTimeline_Action(); }, true},
        {"MediaReload", [w] { return w->_MediaReload_Action(); }, true},
        {"FileSave", [w] { return w->_FileSave_Action(); }, true},
        {"FileSaveAs", [w] { return w->_FileSaveAs_Action(); }, true},
    };
    for (const auto &row : table) {
        // Adds the row's name to a failure message, which would otherwise point at the same line
        // for every row.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.run(), row.handled);
    }
    // A single adjustment for the whole table shows that no other row reaches the same service.
    EXPECT_EQ(f.adjusts, 1);
    // The frame rate row sets the footer first and the width row sets it afterwards, so the width
    // state, 2, is what remains. Swapping those two rows would change this number.
    EXPECT_EQ(w->TranscriptFooter()->state(), 2);
    // The inspector row leaves its window open, and as a top-level window it could otherwise be
    // met by a later test.
    closeInfoWindows();
}

TEST_F(WindowMenus, insert_snippet_opens_the_snippets_window_when_there_is_one)
{
    // Collects one entry per call. The expected list holds one empty string and is not an empty
    // list, so the check demands exactly one call as well as an empty prefix.
    QStringList prefixes;
    f.services.showSnippets = [&prefixes](const QString &prefix) { prefixes << prefix; };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    ASSERT_TRUE(f.menus.choose(w, u"EditInsertSnippet"_s));
    EXPECT_EQ(prefixes, QStringList{QString()});
}

// The pane carries out these commands, so the effects are read from the pane and from the
// document's media and not from the menu items alone.
TEST_F(WindowMenus, view_commands_go_to_the_pane)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    MediaContainer *pane = w->getCurrentContainer();
    // Remembered first because the command toggles: the test asks for a change from whatever the
    // pane started with.
    const bool remote = pane->RemoteGroup()->isVisible();
    ASSERT_TRUE(f.menus.choose(w, u"ViewRemote"_s));
    EXPECT_NE(pane->RemoteGroup()->isVisible(), remote);
    // A fresh pass copies the pane's new state into the item's check, so the comparison below
    // concerns the state after the toggle.
    f.menus.runPass(w);
    EXPECT_EQ(f.checked(u"ViewRemote"_s), pane->RemoteGroup()->isVisible());
    // The member's index is also the position in VideoAspectRatio::all(), so member 2 must give
    // the ratio at position 2. Reordering one without the other would make the menu set the wrong
    // ratio. The ratios are compared by value, so the document may hold its own object.
    ASSERT_TRUE(f.menus.choose(w, u"AspectRatioOption"_s, 2));
    ASSERT_NE(f.doc(w).media().aspectRatio, nullptr);
    EXPECT_TRUE(f.doc(w).media().aspectRatio->equals(*VideoAspectRatio::all().at(2)));
}

TEST_F(WindowMenus, copy_time_puts_the_code_as_the_document_writes_it)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // 75.5 seconds is 1 minute, 15 seconds and half a second. At 30 frames a second the half is 15
    // frames, which gives the 00:01:15.15 expected below.
    f.fake(w)->position = TimeCode::fromSeconds(75.5);
    ASSERT_TRUE(f.menus.choose(w, u"EditCopyTime"_s));
    const TimeCode now = w->getCurrentContainer()->adjustedCurrentTime();
    // The first check ties the clipboard to the document's own formatter. The second spells the
    // text out, so a change in the formatter that altered both sides of the first check alike
    // would still be noticed.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), f.doc(w).formatTimeCode(&now));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"[00:01:15.15]"_s);
}

TEST_F(WindowMenus, select_media_file_starts_at_the_document_and_takes_the_choice)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    const QString wav = f.writeFile(u"voice.wav"_s);
    // Answers are queued ahead of the dialogs that use them. This one is for the first selection
    // and the chosen file for the second.
    f.runner.addAnswer(DialogAnswer::Cancel);
    ASSERT_TRUE(f.menus.choose(w, u"MediaSelectFile"_s));
    EXPECT_EQ(f.doc(w).media().getFileDisplayPath(), f.dir.filePath(u"talk.mp4"_s))
        << "cancel changes nothing";
    f.runner.addAnswer(ChosenFile{wav});
    ASSERT_TRUE(f.menus.choose(w, u"MediaSelectFile"_s));
    // The cancelled dialog is recorded too, hence two. The size is asserted before last() is
    // called on the list.
    ASSERT_EQ(f.runner.fileDialogs().size(), 2);
    EXPECT_EQ(f.runner.fileDialogs().last().title, u"Select a Media File"_s);
    // The file is optional; an unset one becomes an empty string and fails the comparison with the
    // path.
    EXPECT_EQ(f.doc(w).media().getFile().value_or(QString()), wav);
}

TEST_F(WindowMenus, reload_replaces_the_pane_for_the_same_media)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // A QPointer turns null when its object is destroyed. With a plain pointer, a new pane
    // allocated at the old one's address would look like the same pane and fail the check below.
    QPointer<MediaContainer> old = w->getCurrentContainer();
    w->getCurrentContainer()->handleViewTimeline();
    ASSERT_TRUE(f.menus.choose(w, u"MediaReload"_s));
    MediaContainer *pane = w->getCurrentContainer();
    EXPECT_NE(pane, old.data());
    EXPECT_EQ(pane->mediaReference().getFile(), f.doc(w).media().getFile());
}

TEST_F(WindowMenus, media_inspector_shows_the_providers_window)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    ASSERT_TRUE(f.menus.choose(w, u"MediaMediaInspector"_s));
    // The window is looked up by the provider of the current pane, which ties what is on screen to
    // this window's media.
    MediaInfoWindow *info = MediaInfoWindow::getWindow(w->getCurrentContainer()->getProvider());
    EXPECT_TRUE(info->isVisible());
    closeInfoWindows();
}

// --- Close -----------------------------------------------------------------------------------

TEST_F(WindowMenus, close_hides_an_active_snippets_window_and_keeps_the_document)
{
    QWidget snippets;
    bool snippetsActive = true;
    // Captures the flag by reference, so the test can change the answer halfway through without
    // replacing the service.
    f.services.activeSnippetsWindow = [&]() -> QWidget * {
        return snippetsActive ? &snippets : nullptr;
    };
    snippets.show();
    // A QPointer, so that the test can find out whether the close destroyed the window before it
    // touches it again.
    QPointer<TranscriptWindow> w = f.openShown(f.documentWithMedia(u"text"_s));
    ASSERT_TRUE(f.menus.choose(w, u"FileClose"_s));
    EXPECT_TRUE(snippets.isHidden());
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());

    snippetsActive = false;
    // Typing makes the document modified, which is what leads the next close to ask. The earlier
    // close ended at the snippets window and put no question, so the count below is one.
    w->MyTranscript()->insertPlainText(u"more"_s);
    f.runner.addAnswer(DialogAnswer::Cancel);
    ASSERT_TRUE(f.menus.choose(w, u"FileClose"_s));
    ASSERT_EQ(f.runner.messages().size(), 1) << "the close asks about the changes";
    EXPECT_TRUE(w->isVisible()) << "cancelled";
    // Alternate is the answer that gives up the changes, as opposed to Cancel, which kept the
    // window open.
    f.runner.addAnswer(DialogAnswer::Alternate);
    ASSERT_TRUE(f.menus.choose(w, u"FileClose"_s));
    EXPECT_FALSE(w->isVisible()) << "closed without saving";
}

// --- families ------------------------------------------------------------------------------

TEST_F(WindowMenus, export_member_opens_the_wizard_on_its_format_and_counts_a_done_export)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"said"_s));
    // Changes the text in the editor after the document was loaded with other text. The document
    // can hold the new words later only if the export command copied them over before opening the
    // wizard.
    w->MyTranscript()->setPlainText(u"said and typed"_s);
    // Read from the item and not written out, so the test does not depend on which format happens
    // to be third.
    const QString third = w->FileExportFormat(2)->tag().toString();
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, 2));
    EXPECT_EQ(f.factory2.exportFormats, QStringList{third});
    EXPECT_EQ(f.exports, QStringList{third});
    EXPECT_EQ(f.doc(w).transcript().toString(), u"said and typed"_s) << "text in first";
    // A result of 0 means equal times: the wizard was handed the end time as the pane adjusts it.
    EXPECT_EQ(f.factory2.exportEnd.compare(w->getCurrentContainer()->adjustedEndTime()), 0);

    // The second export still opens a wizard, so the factory's list grows to two while the list of
    // counted exports stays as it was.
    f.factory2.exportSucceeds = false;
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, 2));
    EXPECT_EQ(f.factory2.exportFormats.size(), 2);
    EXPECT_EQ(f.exports, QStringList{third}) << "a cancelled export counts nothing";
}

// Uses real wizards in place of the fixture's recording factory, to follow an export from the menu
// to the written file. The maker counts its calls, which shows when a wizard is built.
TEST_F(WindowMenus, with_the_program_factory_the_wizard_is_built_only_when_a_member_is_chosen)
{
    ProgramDialogFactory program;
    DialogUtilities programDialogs(f.runner, program, f.sources);
    int made = 0;
    program.setExportWizardMaker([&] {
        ++made;
        return std::make_unique<ExportWizard>(programDialogs, f.runner);
    });
    // Both services lead to the same factory and are set before the window opens, so dialogs
    // reached by either route come from it.
    f.services.dialogs = &programDialogs;
    f.services.dialogFactory = &program;
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"said"_s));
    w->MyTranscript()->setPlainText(u"[00:00:01.00] said and typed"_s);
    for (int i = 0; i < 3; ++i)
        f.menus.runPass(w); // every opening of the File menu
    EXPECT_EQ(made, 0) << "the enabling pass builds no wizard";
    for (const char *id : {"html", "text", "tabbed", "xml", "fcp", "stl", "subrip", "vtt"}) {
        // The lookup gives a negative number when no member carries the id. The assertion stops
        // there, before the number is used as an index.
        const int member = f.member(u"FileExportFormat"_s, QString::fromLatin1(id));
        ASSERT_GE(member, 0) << id;
        EXPECT_TRUE(f.menus.model().item(u"FileExportFormat"_s, member)->isEnabled()) << id;
    }

    const int subrip = f.member(u"FileExportFormat"_s, u"subrip"_s);
    QString shown;
    // The first visit notes the preselected format and cancels. A wizard was built, yet no export
    // may be counted.
    whenShown<ExportWizard>([&shown](ExportWizard *wizard) {
        shown = wizard->formatPopup()->currentData().toString();
        wizard->cancelButton()->click();
    });
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, subrip));
    EXPECT_EQ(shown, u"subrip"_s);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(f.exports.isEmpty());

    const QString target = f.dir.filePath(u"said.srt"_s);
    // The second visit names a target and exports. Comparing it with the first shows that the
    // count follows a finished export and not the opening of the wizard.
    whenShown<ExportWizard>([&target](ExportWizard *wizard) {
        wizard->setTargetFile(target);
        wizard->exportButton()->click();
    });
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, subrip));
    EXPECT_EQ(f.exports, QStringList{u"subrip"_s}) << "the window counts the done export";
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The words were typed into the editor after loading, so their presence in the file shows that
    // the text passed through the document on its way out.
    EXPECT_TRUE(written.readAll().contains("said and typed")) << "the window's text went in first";
}

// Imports through a real wizard in one window, then opens the wizard again there and in a second
// window. Each wizard is new, so remembered choices must come from something that outlives it, and
// the second window shows whether that something is shared.
TEST_F(WindowMenus, import_settings_stay_with_their_window_and_the_text_replaces_the_selection)
{
    ProgramDialogFactory program;
    DialogUtilities programDialogs(f.runner, program, f.sources);
    int made = 0;
    QStringList imported;
    program.setImportWizardMaker([&] {
        ++made;
        return std::make_unique<ImportWizard>(
            programDialogs, f.runner, [&imported](const QString &id) { imported << id; });
    });
    f.services.dialogs = &programDialogs;
    f.services.dialogFactory = &program;
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    TranscriptWindow *other = f.openShown(f.documentWithMedia());
    w->MyTranscript()->setPlainText(u"before MIDDLE after"_s);
    QTextCursor cursor = w->MyTranscript()->textCursor();
    // "before " takes positions 0 to 6, so the word starts at 7, and its six letters end at 13.
    // The selection therefore covers MIDDLE and neither of the spaces around it.
    cursor.setPosition(7);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    w->MyTranscript()->setTextCursor(cursor);
    f.menus.runPass(w);
    EXPECT_EQ(made, 0);
    const int text = f.member(u"FileImportFormat"_s, u"text"_s);
    for (const char *id : {"text", "tabbed", "xml"})
        EXPECT_TRUE(f.menus.model()
                        .item(u"FileImportFormat"_s, f.member(u"FileImportFormat"_s,
                                                              QString::fromLatin1(id)))
                        ->isEnabled())
            << id;

    // The file holds two Japanese characters as Shift JIS bytes. They come out right only if the
    // encoding picked in the wizard is used for reading, since the wizard's default is UTF-8.
    const TextEncoding shiftJis = BaseTextFormat::getEncodingByInternetName(u"Shift_JIS"_s);
    const QString file = f.writeFile(u"tokyo.txt"_s, shiftJis.encode(u"\u6771\u4eac"_s));
    whenShown<ImportWizard>([&](ImportWizard *wizard) {
        wizard->setTarget(file);
        wizard->encodingPop()->setEncoding(shiftJis);
        wizard->tcRatePopup()->setRate(TimeCode::Rate25);
        // Index 1 is the entry shown as "Selection Only" when the wizard is opened again below. It
        // makes the import replace the selected word and leave the text on both sides.
        wizard->replaceModePopup()->setCurrentIndex(1);
        wizard->importButton()->click();
    });
    ASSERT_TRUE(f.menus.choose(w, u"FileImportFormat"_s, text));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"before \u6771\u4eac after"_s);
    EXPECT_EQ(imported, QStringList{u"text"_s});

    QStringList again;
    // Only reads the controls and cancels. The list is captured by reference, which works because
    // the callback runs while this function is still waiting in choose.
    whenShown<ImportWizard>([&again](ImportWizard *wizard) {
        again << wizard->fileLabel()->text() << wizard->encodingPop()->currentText()
              << wizard->tcRatePopup()->currentText() << wizard->replaceModePopup()->currentText();
        wizard->cancelButton()->click();
    });
    ASSERT_TRUE(f.menus.choose(w, u"FileImportFormat"_s, text));
    EXPECT_EQ(again, QStringList({QDir::toNativeSeparators(file), u"Japanese (Shift JIS)"_s,
                                  u"25 fps (PAL/SECAM)"_s, u"Selection Only"_s}));

    QStringList fresh;
    // The other window has had no import, so its wizard must show the defaults for all four
    // choices.
    whenShown<ImportWizard>([&fresh](ImportWizard *wizard) {
        fresh << wizard->fileLabel()->text() << wizard->encodingPop()->currentText()
              << wizard->tcRatePopup()->currentText() << wizard->replaceModePopup()->currentText();
        wizard->cancelButton()->click();
    });
    ASSERT_TRUE(f.menus.choose(other, u"FileImportFormat"_s, text));
    EXPECT_EQ(fresh, QStringList({u"Select an import file."_s, u"Unicode\u2122 (UTF-8)"_s,
                                  u"30 fps"_s, u"Everything"_s}));
    EXPECT_EQ(imported.size(), 1) << "cancelled: no event";
    // One wizard for the import and one for each of the two cancelled visits: none is kept for the
    // next time.
    EXPECT_EQ(made, 3);
}

TEST_F(WindowMenus, labs_member_opens_the_link_and_counts_it_without_exporting)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    const int labs = f.member(u"FileExportFormat"_s, u"labs"_s);
    // Rejects a negative result for an unknown id and also index 0, because the first member must
    // be a real format.
    ASSERT_GT(labs, 0);
    EXPECT_EQ(labs, f.menus.model().family(u"FileExportFormat"_s).size() - 1) << "the last";
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, labs));
    EXPECT_EQ(f.links, QStringList{u"labs"_s});
    EXPECT_EQ(f.exports, QStringList{u"labs"_s});
    // The wizard factory recorded nothing, so the link was opened in place of an export, although
    // it is counted in the same list as exports.
    EXPECT_TRUE(f.factory2.exportFormats.isEmpty());
}

TEST_F(WindowMenus, separators_and_plug_in_members_do_nothing_here)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // A family need not contain a separator; a negative index then skips the check.
    const int separator = f.member(u"FileExportFormat"_s, u"-"_s);
    if (separator >= 0) {
        // The two handlers differ on a separator: export answers that it was handled and import
        // that it was not. Neither may open a wizard, as the empty lists at the end confirm.
        EXPECT_TRUE(w->_FileExportFormat_Action(separator));
    }
    const int importSeparator = f.member(u"FileImportFormat"_s, u"-"_s);
    if (importSeparator >= 0) {
        EXPECT_FALSE(w->_FileImportFormat_Action(importSeparator));
    }
    f.menus.runPass(w);
    for (const QString &family : {u"FileExportFormat"_s, u"FileImportFormat"_s}) {
        // No plug-in service has been set here, so the scc members are present in both families
        // but disabled, and choosing one reports false.
        const int scc = f.member(family, u"scc"_s);
        ASSERT_GT(scc, 0) << family.toStdString();
        EXPECT_FALSE(f.menus.model().item(family, scc)->isEnabled()) << family.toStdString();
        EXPECT_FALSE(f.menus.choose(w, family, scc));
    }
    EXPECT_TRUE(f.factory2.exportFormats.isEmpty());
    EXPECT_TRUE(f.factory2.importFormats.isEmpty());
    EXPECT_TRUE(f.exports.isEmpty());
}

namespace {

// The program's plug-in ids, whose jobs record themselves and fail when asked to.
class RecordingPlugins : public FormatPlugins
{
public:
    // Covers exactly the two ids used below. Any other id is answered with false.
    bool hasPlugin(const QString &id) const override
    {
        return id == u"scc"_s || id == u"fcpmarker"_s;
    }
    std::unique_ptr<ForeignDataContext> createContext(TranscriptDocument &document) override
    {
        // Works with this class's own dialog runner and not the fixture's. An error message that
        // turns up in the fixture's runner was therefore not put there through this one.
        auto context = std::make_unique<ForeignDataContext>(files, dialogs);
        context->setDocument(&document);
        return context;
    }
    // Answers true even after reporting an error. Failure travels through the context, so a caller
    // that looked at the return value alone would count a failed export.
    bool exportTranscript(const QString &id, ForeignDataContext &context) override
    {
        exports << id;
        if (fail)
            context.reportError(u"no disk"_s);
        return true;
    }
    bool importTranscript(const QString &id, ForeignDataContext &) override
    {
        imports << id;
        return true;
    }

    QStringList exports;
    QStringList imports;
    // Affects exports only; importTranscript does not read it.
    bool fail = false;

private:
    ScriptedDialogRunner files;
    NoPluginDialogs dialogs;
};

} // namespace

TEST_F(WindowMenus, plug_in_members_run_the_windows_plug_in_jobs)
{
    RecordingPlugins plugins;
    // Set before the window opens; with the service present the scc members, disabled in the
    // previous test, can be chosen.
    f.services.formatPlugins = &plugins;
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    const int sccExport = f.member(u"FileExportFormat"_s, u"scc"_s);
    const int markers = f.member(u"FileExportFormat"_s, u"fcpmarker"_s);
    const int sccImport = f.member(u"FileImportFormat"_s, u"scc"_s);
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, sccExport));
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, markers));
    EXPECT_EQ(plugins.exports, (QStringList{u"scc"_s, u"fcpmarker"_s}));
    EXPECT_EQ(f.exports, (QStringList{u"scc"_s, u"fcpmarker"_s}));
    // The same member as before now fails, so the list of exports stays at two and one message
    // appears. The flag stays set for the import that follows, which ignores it.
    plugins.fail = true;
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, sccExport));
    EXPECT_EQ(f.exports.size(), 2) << "a failed export counts nothing";
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().title, u"Export Error"_s);
    ASSERT_TRUE(f.menus.choose(w, u"FileImportFormat"_s, sccImport));
    EXPECT_EQ(plugins.imports, QStringList{u"scc"_s});
    EXPECT_TRUE(f.factory2.exportFormats.isEmpty()) << "no wizard for a plug-in";
    EXPECT_TRUE(f.factory2.importFormats.isEmpty());
}

// An importer is made at a window's first import and kept for later ones. Two imports in one
// window and one in another tell this apart from one importer per import and from one for all
// windows.
TEST_F(WindowMenus, imports_share_one_importer_per_window)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    TranscriptWindow *other = f.openShown(f.documentWithMedia());
    EXPECT_EQ(w->importer(), nullptr);
    const QString first = w->FileImportFormat(0)->tag().toString();
    ASSERT_TRUE(f.menus.choose(w, u"FileImportFormat"_s, 0));
    ASSERT_NE(w->importer(), nullptr);
    // The importer works on the window's own document, not on a copy.
    EXPECT_EQ(w->importer()->getDocument(), &f.doc(w));
    ASSERT_TRUE(f.menus.choose(w, u"FileImportFormat"_s, 1));
    ASSERT_TRUE(f.menus.choose(other, u"FileImportFormat"_s, 0));
    // The factory notes the importer passed along with each wizard request, in order: two from the
    // first window, then one from the second.
    ASSERT_EQ(f.factory2.importers.size(), 3);
    EXPECT_EQ(f.factory2.importers.at(0), w->importer());
    EXPECT_EQ(f.factory2.importers.at(1), w->importer()) << "the same importer again";
    EXPECT_EQ(f.factory2.importers.at(2), other->importer());
    EXPECT_NE(other->importer(), w->importer());
    EXPECT_EQ(f.factory2.importFormats.first(), first);
}

// Choosing the item makes the importer but imports nothing, because the fixture's factory only
// records the request. The test then performs the import itself with the importer the window
// created.
TEST_F(WindowMenus, an_import_writes_into_the_transcript_as_one_edit)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"old"_s));
    const QString file = f.writeFile(u"in.txt"_s, "imported text");
    ASSERT_TRUE(f.menus.choose(w, u"FileImportFormat"_s, f.member(u"FileImportFormat"_s,
                                                                   u"text"_s)));
    TranscriptImporter *importer = w->importer();
    ASSERT_NE(importer, nullptr);
    // What the wizard does with its choices.
    importer->setFormatID(f.factory2.importFormats.last());
    importer->setFile(file);
    importer->setReplaceMode(TranscriptImporter::ReplaceEverything);
    // On failure the last dialog's explanation is printed. The list is checked for being empty
    // first, since last() needs at least one element.
    ASSERT_TRUE(importer->doImport())
        << (f.runner.messages().isEmpty() ? std::string()
                                          : f.runner.messages().last().explanation.toStdString());
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"imported text"_s);
    // A single undo brings back the whole old text. If the import cleared the text and inserted
    // the new one as separate edits, the first undo would stop halfway.
    w->MyTranscript()->undo();
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"old"_s);
}

// --- find ----------------------------------------------------------------------------------

// Types find into the find window and presses Find Next, once it shows.
void findInWindow(const QString &find)
{
    // The text is captured by value because the callback runs after this function has returned,
    // when the reference parameter may no longer refer to anything.
    whenShown<FindWindow>([find](FindWindow *window) {
        window->FindText()->setPlainText(find);
        EXPECT_TRUE(window->FindNextButton()->isEnabled());
        window->FindNextButton()->click();
        // A successful search closes the window. If it is still open, the failure is noted and the
        // window cancelled, because the command that opened it would otherwise not return.
        if (window->isVisible()) {
            ADD_FAILURE() << "the find window stayed open";
            window->CancelButton()->click();
        }
    });
}

// The search options are shared by the windows while each search runs in the window whose item was
// chosen. The text is therefore entered in one window and repeated in the other.
TEST_F(WindowMenus, find_next_repeats_the_last_search_in_the_window_in_front)
{
    TranscriptWindow *a = f.openShown(f.documentWithMedia(u"alpha Beta gamma"_s));
    TranscriptWindow *b = f.openShown(f.documentWithMedia(u"beta one, BETA two"_s));
    f.menus.runPass(a);
    EXPECT_FALSE(f.enabled(u"FindNext"_s)) << "nothing to find yet";
    EXPECT_TRUE(f.enabled(u"FindOpenWindow"_s));

    findInWindow(u"beta"_s);
    ASSERT_TRUE(f.menus.choose(a, u"FindOpenWindow"_s));
    // The search was for "beta" and selects "Beta": case is ignored unless the option is set.
    EXPECT_EQ(a->MyTranscript()->textCursor().selectedText(), u"Beta"_s);
    EXPECT_EQ(f.search.getFindString(), u"beta"_s);

    ASSERT_TRUE(f.menus.choose(b, u"FindNext"_s));
    QTextCursor found = b->MyTranscript()->textCursor();
    EXPECT_EQ(found.selectionStart(), 0);
    ASSERT_TRUE(f.menus.choose(b, u"FindNext"_s));
    found = b->MyTranscript()->textCursor();
    // "beta one, " is ten characters long, so the second occurrence starts at 10. A search that
    // began at the start of the selection would find position 0 again.
    EXPECT_EQ(found.selectionStart(), 10) << "steps over the selected occurrence";
    EXPECT_TRUE(f.runner.messages().isEmpty());

    // No occurrence follows the second one. The search does not wrap round to position 0; it
    // reports the text as not found and leaves the selection where it was.
    ASSERT_TRUE(f.menus.choose(b, u"FindNext"_s));
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().title, u"Text Not Found"_s);
    EXPECT_EQ(f.runner.messages().first().message, u"The text \"beta\" was not found."_s);
    EXPECT_EQ(b->MyTranscript()->textCursor().selectionStart(), 10) << "selection kept";
}

TEST_F(WindowMenus, a_cancelled_find_window_keeps_the_options)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"abc"_s));
    f.search.setFindString(u"abc"_s);
    QString shown;
    whenShown<FindWindow>([&shown](FindWindow *window) {
        shown = window->FindText()->toPlainText();
        // Changes both the text and the case option before cancelling. The shared options must
        // keep their old values, so the window may write them back only when a search is started.
        window->FindText()->setPlainText(u"xyz"_s);
        window->CaseSensitive()->setChecked(true);
        window->CancelButton()->click();
    });
    ASSERT_TRUE(f.menus.choose(w, u"FindOpenWindow"_s));
    EXPECT_EQ(shown, u"abc"_s) << "the window shows the current find text";
    EXPECT_EQ(f.search.getFindString(), u"abc"_s);
    EXPECT_FALSE(f.search.getCaseSensitive());
    EXPECT_FALSE(w->MyTranscript()->textCursor().hasSelection());
}

// Each step starts from the selection the previous one left, so the order of the commands matters.
// FindNext selects the first "one", and the replacing commands then act on what is selected.
TEST_F(WindowMenus, the_find_items_search_and_replace_in_the_window_they_are_chosen_in)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"one two one two"_s));
    f.search.setFindString(u"one"_s);
    f.search.setReplaceString(u"1"_s);
    f.menus.runPass(w);
    for (const QString &name : {u"FindNext"_s, u"FindReplace"_s, u"FindReplaceFind"_s,
                                u"FindReplaceAll"_s})
        EXPECT_TRUE(f.enabled(name)) << name.toStdString();

    ASSERT_TRUE(f.menus.choose(w, u"FindNext"_s));
    EXPECT_EQ(w->MyTranscript()->textCursor().selectionStart(), 0);
    // Replaces the selected "one" with "1" and moves on. The text is then "1 two one two", where
    // the next "one" starts at 6, behind "1 two ".
    ASSERT_TRUE(f.menus.choose(w, u"FindReplaceFind"_s));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"1 two one two"_s);
    EXPECT_EQ(w->MyTranscript()->textCursor().selectionStart(), 6) << "the next one selected";
    ASSERT_TRUE(f.menus.choose(w, u"FindReplace"_s));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"1 two 1 two"_s);
    // The last replacement left no further match, but plain Replace does not look for one and so
    // has nothing to report.
    EXPECT_TRUE(f.runner.messages().isEmpty());

    // The capitals differ from the text, so the two replacements below also show that Replace All
    // ignores case by default.
    f.search.setFindString(u"TWO"_s);
    f.search.setReplaceString(u"2"_s);
    ASSERT_TRUE(f.menus.choose(w, u"FindReplaceAll"_s));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"1 2 1 2"_s);
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().last().title, u"Replace All Results"_s);
    EXPECT_EQ(f.runner.messages().last().message, u"Replaced 2 instances."_s);
    w->MyTranscript()->undo();
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"1 two 1 two"_s) << "one undo for them all";

    // Puts the cursor at the start with nothing selected. Searches run forward from the cursor, so
    // the first "1" lies ahead again.
    selectText(w, 0, 0);
    findInWindow(u"1"_s);
    ASSERT_TRUE(f.menus.choose(w, u"FindOpenWindow"_s));
    EXPECT_EQ(w->MyTranscript()->textCursor().selectedText(), u"1"_s);
}

// The protection has two layers: the enabling pass switches the replacing items off, and the
// actions themselves must leave the text alone when they are called past the menu.
TEST_F(WindowMenus, a_read_only_text_offers_find_but_no_replacing_and_is_never_changed)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"one two"_s));
    w->MyTranscript()->setReadOnly(true);
    f.search.setFindString(u"one"_s);
    f.search.setReplaceString(u"1"_s);
    f.menus.runPass(w);
    EXPECT_TRUE(f.enabled(u"FindNext"_s));
    for (const QString &name : {u"FindReplace"_s, u"FindReplaceFind"_s, u"FindReplaceAll"_s})
        EXPECT_FALSE(f.enabled(name)) << name.toStdString();

    // Selects "one", which is exactly the find text, so a replacement would have something to work
    // on. The actions are called directly because choosing the disabled items would not reach
    // them.
    selectText(w, 0, 3);
    EXPECT_TRUE(w->_FindReplace_Action());
    EXPECT_TRUE(w->_FindReplaceAll_Action());
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"one two"_s);
    EXPECT_TRUE(f.runner.messages().isEmpty());
}

// --- enabling ------------------------------------------------------------------------------

namespace {

// One row of the enabling table. The defaults describe a loaded medium that can report and set its
// position, a text of one character, the footer in state 1 and no find text, so a case names just
// what differs.
struct EnablingCase
{
    // Becomes part of the test's name, so it must be unique in the suite and consist of letters,
    // digits and underscores.
    const char *name;
    bool canGet = true;
    bool canSet = true;
    QString text = QStringLiteral("x");
    // State 1 goes with the checked frame rate item and 2 with the width item; with 0 neither is
    // checked.
    int footer = 1;
    QString find = {};
    bool loading = false;
    // This list and the next three name only the items a case cares about. An item in none of them
    // is not checked, and an empty list passes.
    QStringList on = {};
    QStringList off = {};
    QStringList checked = {};
    QStringList unchecked = {};
};

class MenuEnabling : public testing::TestWithParam<EnablingCase>
{
protected:
    MenuFixture f;
};

} // namespace

TEST_P(MenuEnabling, follows_the_media_the_text_the_footer_and_the_find_text)
{
    const EnablingCase &c = GetParam();
    // Set before the window opens, because the provider it prepares is made when the window loads
    // its media. The case is captured by value, so the callback does not depend on when it runs.
    f.setUpFake = [c](FakeProvider &fake) {
        fake.attributes().hasVideo = true;
        fake.attributes().canGetPosition = c.canGet;
        fake.attributes().canSetPosition = c.canSet;
        // Holds the provider at Opening, so the pass below meets media that is still loading.
        if (c.loading)
            fake.scriptedLoad = MediaProvider::LoadState::Opening;
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia(c.text));
    w->TranscriptFooter()->setState(c.footer);
    f.search.setFindString(c.find);
    // What another window's pass left must not survive this one.
    f.menus.model().forEach([](MenuItem &item) {
        item.setEnabled(true);
        item.setChecked(true);
    });
    f.menus.runPass(w);
    for (const QString &name : c.on)
        EXPECT_TRUE(f.enabled(name)) << name.toStdString();
    for (const QString &name : c.off)
        EXPECT_FALSE(f.enabled(name)) << name.toStdString();
    for (const QString &name : c.checked)
        EXPECT_TRUE(f.checked(name)) << name.toStdString();
    for (const QString &name : c.unchecked)
        EXPECT_FALSE(f.checked(name)) << name.toStdString();
}

// Expected to be enabled whether or not the media reports a position, can seek or has finished
// loading, and with an empty text as well. The cases for those states all include this list.
const QStringList alwaysOn = {u"FileSaveAs"_s,      u"FileSave"_s,       u"FileClose"_s,
                              u"FilePrint"_s,       u"FilePageSetup"_s,  u"FileImport"_s,
                              u"FindOpenWindow"_s,  u"MediaReload"_s,    u"MediaShowInformation"_s,
                              u"MediaMediaInspector"_s, u"ViewTimeline"_s, u"ViewRemote"_s};
// These follow the find text together: off while it is empty and on once it has a character, as
// long as the text can be edited.
const QStringList replaceItems = {u"FindReplace"_s, u"FindReplaceFind"_s, u"FindReplaceAll"_s};

// The designated initialisers must keep the order of the struct's fields, so a new field has to be
// named here in the place where it is declared. Two pairs of cases mark the limits of a rule:
// no_position and no_seeking separate the items that read the position from MediaGo, which sets
// it, and empty_text and one_character show that a single character is enough for adjusting time
// codes.
INSTANTIATE_TEST_SUITE_P(
    States, MenuEnabling,
    testing::Values(
        EnablingCase{.name = "every_ability",
                     .on = alwaysOn + QStringList{u"EditCopyTime"_s, u"EditPasteTime"_s,
                                                  u"TranscriptSyncOnce"_s, u"MediaGo"_s,
                                                  u"MediaSelectFile"_s,
                                                  u"EditAdjustAllTimeCodes"_s},
                     .off = QStringList{u"FindNext"_s} + replaceItems,
                     .checked = {u"TranscriptDisplayCurrentFrameRate"_s},
                     .unchecked = {u"TranscriptDisplayTranscriptWidth"_s}},
        EnablingCase{.name = "no_position",
                     .canGet = false,
                     .on = alwaysOn + QStringList{u"MediaGo"_s},
                     .off = {u"EditCopyTime"_s, u"EditPasteTime"_s, u"TranscriptSyncOnce"_s}},
        EnablingCase{.name = "no_seeking",
                     .canSet = false,
                     .on = alwaysOn + QStringList{u"EditCopyTime"_s, u"EditPasteTime"_s,
                                                  u"TranscriptSyncOnce"_s},
                     .off = {u"MediaGo"_s}},
        EnablingCase{.name = "empty_text", .text = QString(),
                     .on = alwaysOn, .off = {u"EditAdjustAllTimeCodes"_s}},
        EnablingCase{.name = "one_character", .text = QStringLiteral("a"),
                     .on = {u"EditAdjustAllTimeCodes"_s}},
        EnablingCase{.name = "find_text", .find = QStringLiteral("a"),
                     .on = QStringList{u"FindNext"_s} + replaceItems},
        EnablingCase{.name = "footer_width", .footer = 2,
                     .checked = {u"TranscriptDisplayTranscriptWidth"_s},
                     .unchecked = {u"TranscriptDisplayCurrentFrameRate"_s}},
        EnablingCase{.name = "footer_neither", .footer = 0,
                     .unchecked = {u"TranscriptDisplayCurrentFrameRate"_s,
                                   u"TranscriptDisplayTranscriptWidth"_s}},
        EnablingCase{.name = "loading", .loading = true,
                     .on = alwaysOn, .off = {u"MediaSelectFile"_s}}),
    [](const testing::TestParamInfo<EnablingCase> &info) { return std::string(info.param.name); });

TEST_F(WindowMenus, select_media_file_comes_back_after_loading)
{
    f.setUpFake = [](FakeProvider &fake) {
        fake.scriptedLoad = MediaProvider::LoadState::Opening;
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    f.menus.runPass(w);
    EXPECT_FALSE(f.enabled(u"MediaSelectFile"_s));
    // Drops the scripted state first, so that the provider is no longer held at Opening, and then
    // reports the media as loaded.
    f.fake(w)->scriptedLoad.reset();
    f.fake(w)->setLoadState(MediaProvider::LoadState::Loaded);
    // The item's state is worked out anew by a pass, so it is read after one and not straight
    // after the load.
    f.menus.runPass(w);
    EXPECT_TRUE(f.enabled(u"MediaSelectFile"_s));
}

// Uses plain TEST and makes its own fixtures, because it compares two of them: one stripped of its
// dialogs and services and one that has them.
TEST(WindowMenusMissing, items_without_their_dialog_or_service_are_disabled)
{
    MenuFixture f;
    // The factory now makes no dialogs, which takes away those behind the word count, the width
    // request, the find window and the wizards.
    f.factory2.makes = false;
    // Assigning empty braces leaves a function object with no target, which the window has to
    // treat as a service that is not there. The snippets item is off as well without such a line,
    // since showSnippets was not set in this fixture.
    f.services.documentSettings = {};
    f.services.insertTimeSeries = {};
    f.services.adjustTimeCodes = {};
    f.services.openWebLink = {};
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    f.menus.runPass(w);
    for (const QString &name :
         {u"TranscriptSettings"_s, u"TranscriptWordCount"_s, u"TranscriptSetTranscriptWidth"_s,
          u"EditInsertTimeSeries"_s, u"EditAdjustAllTimeCodes"_s, u"EditInsertSnippet"_s,
          u"FindOpenWindow"_s})
        EXPECT_FALSE(f.enabled(name)) << name.toStdString();
    // Whole families go off: the wizard formats for want of a dialog, and the labs member for want
    // of the link service.
    for (const QString &family : {u"FileExportFormat"_s, u"FileImportFormat"_s}) {
        for (const MenuItem *member : f.menus.model().family(family))
            EXPECT_FALSE(member->isEnabled()) << member->caption().toStdString();
    }
    // A disabled item refuses to be chosen, and the empty record shows that its handler did not
    // run.
    EXPECT_FALSE(f.menus.choose(w, u"TranscriptWordCount"_s));
    EXPECT_TRUE(f.factory2.wordCounts.isEmpty());

    // With them the same items are enabled.
    MenuFixture g;
    // Only the settings service has to be supplied; the rest of the items checked below work with
    // what a new fixture brings. The snippets item is left out of this list because its service is
    // still not set.
    g.services.documentSettings = [](TranscriptWindow &) { return false; };
    TranscriptWindow *v = g.openShown(g.documentWithMedia(u"text"_s));
    g.menus.runPass(v);
    for (const QString &name :
         {u"TranscriptSettings"_s, u"TranscriptWordCount"_s, u"TranscriptSetTranscriptWidth"_s,
          u"EditInsertTimeSeries"_s, u"EditAdjustAllTimeCodes"_s, u"FindOpenWindow"_s})
        EXPECT_TRUE(g.enabled(name)) << name.toStdString();
    EXPECT_TRUE(g.menus.model().item(u"FileExportFormat"_s, 0)->isEnabled());
    EXPECT_TRUE(g.menus.model().item(u"FileImportFormat"_s, 0)->isEnabled());
    EXPECT_TRUE(g.menus.model()
                    .item(u"FileExportFormat"_s, g.member(u"FileExportFormat"_s, u"labs"_s))
                    ->isEnabled());
}

// --- Transcript menu -------------------------------------------------------------------------

TEST_F(WindowMenus, word_count_gets_the_selection_and_the_whole_text)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"one two\nthree"_s));
    QTextCursor cursor = w->MyTranscript()->textCursor();
    // In "one two\nthree" the word "two" starts at 4 and the text ends at 13, so the selection
    // crosses the line break.
    cursor.setPosition(4);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    w->MyTranscript()->setTextCursor(cursor);
    EXPECT_FALSE(f.menus.choose(w, u"TranscriptWordCount"_s)) << "never handled further";
    // The factory records the selection, a bar and then the whole text. Qt's selectedText() gives
    // a paragraph separator where the line breaks, so the newline expected in the first part means
    // that it was converted on the way.
    EXPECT_EQ(f.factory2.wordCounts, QStringList{u"two\nthree|one two\nthree"_s});
}

TEST_F(WindowMenus, display_items_switch_the_footer_and_carry_its_check)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // The result is not checked here: the display commands answer false even when they work, so
    // the footer's state is the evidence.
    f.menus.choose(w, u"TranscriptDisplayTranscriptWidth"_s);
    EXPECT_EQ(w->TranscriptFooter()->state(), 2);
    f.menus.runPass(w);
    EXPECT_TRUE(f.checked(u"TranscriptDisplayTranscriptWidth"_s));
    EXPECT_FALSE(f.checked(u"TranscriptDisplayCurrentFrameRate"_s));
    f.menus.choose(w, u"TranscriptDisplayCurrentFrameRate"_s);
    EXPECT_EQ(w->TranscriptFooter()->state(), 1);
}

namespace {

// One answer to the width request with its expected outcome. A refused width beeps, while a
// cancelled request and an unchanged width pass in silence.
struct WidthCase
{
    const char *name;
    // Takes three forms: no value for a cancelled request, an invalid QVariant for the current
    // width, which is unknown until the window is open, and anything else as the answer itself.
    std::optional<QVariant> answer;
    bool changes;
    bool beeps;
};

class TranscriptWidth : public testing::TestWithParam<WidthCase>
{
protected:
    MenuFixture f;
};

} // namespace

TEST_P(TranscriptWidth, changes_the_window_by_the_difference_or_nothing)
{
    const WidthCase &c = GetParam();
    int beeps = 0;
    // Counts the beeps through a reference to the local variable, in place of making a sound.
    f.services.beep = [&beeps] { ++beeps; };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // The request may ask for less than the window's own minimum.
    w->setMinimumWidth(100);
    // Both widths are measured after the window is shown and before the request, as the expected
    // result is worked out from them.
    const int windowWidth = w->width();
    const int textWidth = w->MyTranscript()->width();
    std::optional<QVariant> answer = c.answer;
    if (answer && !answer->isValid())
        answer = textWidth; // the current width
    f.factory2.widthAnswer = answer;
    EXPECT_FALSE(f.menus.choose(w, u"TranscriptSetTranscriptWidth"_s));
    // The request starts from the width of the text area, not of the window around it.
    EXPECT_EQ(f.factory2.widthsShown, QList<int>{textWidth});
    // The answer is a width for the text, and the window changes by the difference. With a window
    // of 700 and a text of 500, an answer of 33 gives 700 + 33 - 500 = 233.
    if (c.changes)
        EXPECT_EQ(w->width(), windowWidth + answer->toInt() - textWidth);
    else
        EXPECT_EQ(w->width(), windowWidth);
    EXPECT_EQ(beeps, c.beeps ? 1 : 0);
    EXPECT_TRUE(f.runner.messages().isEmpty()) << "no message in any case";
}

// The limits themselves are refused: 32 and 5000 beep, while 33 and 4999 are the smallest and
// largest whole widths accepted. A text that is no number is refused in the same way.
INSTANTIATE_TEST_SUITE_P(
    Requests, TranscriptWidth,
    testing::Values(WidthCase{"thirty_two", QVariant(32.0), false, true},
                    WidthCase{"thirty_three", QVariant(33.0), true, false},
                    WidthCase{"four_thousand_999", QVariant(4999.0), true, false},
                    WidthCase{"five_thousand", QVariant(5000.0), false, true},
                    WidthCase{"equal", QVariant(), false, false},
                    WidthCase{"no_number", QVariant(u"wide"_s), false, true},
                    WidthCase{"cancelled", std::nullopt, false, false}),
    [](const testing::TestParamInfo<WidthCase> &info) { return std::string(info.param.name); });
