/*
 * Checks the dialog helpers by scripting the user: answers are queued in a runner, a helper is
 * called, and the test then reads both its result and the requests the runner recorded. A table of
 * questions feeds two parameterised tests, one for texts and buttons, one for the button that
 * counts as yes. The file dialog tests add a temporary folder, because saving checks whether the
 * chosen path can be written. Answers have to be queued before the call that uses them, in the
 * order the dialogs will run. The last tests need no script and check placement and modality
 * directly.
 */
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"

#include "support/printers.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// One complete set of helpers for a test. Members are initialised in declaration order, so
// utilities has to stay last: its initialiser uses the other three.
struct Dialogs
{
    ScriptedDialogRunner runner;
    DialogFactory factory;
    BugReportSources sources;
    // No filters are passed here, so the defaults apply. That is why tests using this struct
    // compare against a freshly built FileDialogFilters().
    DialogUtilities utilities{runner, factory, sources};
};

// What the recorded request must contain. The cancel and alternate captions are compared only when
// their button is visible, so a row may leave them empty for a hidden button.
struct ExpectedMessage
{
    QString title;
    QString message;
    QString explanation;
    MessageIcon icon;
    QString action;
    bool cancelVisible;
    QString cancel;
    bool alternateVisible;
    QString alternate;
};

// One row of the table: a call to make, the message it must produce and the one answer that must
// make it return true.
struct QuestionCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    // Takes the utilities as an argument rather than capturing them, so that one row can be run
    // against a fresh Dialogs for each answer.
    std::function<bool(DialogUtilities &)> ask;
    ExpectedMessage expected;
    // Usually Action, but not for overwriting: there the action button reads "Cancel" and
    // "Replace" is the alternate, so Action must return false and Alternate true.
    DialogAnswer confirming;
};

// Has no Dialogs of its own, because one of the tests needs a new set for each answer it tries.
class Questions : public testing::TestWithParam<QuestionCase>
{
};

// The expected values are filled in by position: title, message, explanation, icon, action
// caption, cancel shown and its caption, alternate shown and its caption. Several neighbours are
// strings, so a swapped pair still compiles and shows up only as a failing test.
const QuestionCase kQuestions[] = {
    {"confirm_action",
     [](DialogUtilities &d) {
         // The first argument is the caption of the action button, not the title. The title is the
         // same "Are You Sure?" for both confirm_action rows.
         return d.dlgConfirmAction(u"Delete"_s, u"Delete all?"_s, u"It is gone then."_s);
     },
     {u"Are You Sure?"_s,
      u"Delete all?"_s,
      u"It is gone then."_s,
      MessageIcon::Caution,
      u"Delete"_s,
      true,
      u"Cancel"_s,
      false,
      {}},
     DialogAnswer::Action},
    {"confirm_action_without_explanation",
     [](DialogUtilities &d) { return d.dlgConfirmAction(u"Remove"_s, u"Remove it?"_s, {}); },
     {u"Are You Sure?"_s,
      u"Remove it?"_s,
      {},
      MessageIcon::Caution,
      u"Remove"_s,
      true,
      u"Cancel"_s,
      false,
      {}},
     DialogAnswer::Action},
    {"confirm_overwrite_shows_the_name_alone",
     [](DialogUtilities &d) { return d.dlgConfirmOverwrite(u"/home/ann/work/report.txt"_s); },
     {u"Replace This File?"_s,
      u"The file \"report.txt\" already exists. Are you sure you want to replace it?"_s,
      {},
      MessageIcon::Caution,
      u"Cancel"_s,
      false,
      {},
      true,
      u"Replace"_s},
     DialogAnswer::Alternate},
    {"override_conflicting_shortcut",
     [](DialogUtilities &d) { return d.dlgOverrideConflictingShortcut(u"Play"_s, u"F5"_s); },
     {{},
      u"This trigger (F5) is already used by the shortcut 'Play'. Do you want to reassign it "
      u"to the current shortcut?"_s,
      u"All shortcuts must have unique triggers."_s,
      MessageIcon::Caution,
      u"Reassign"_s,
      true,
      u"Cancel"_s,
      false,
      {}},
     DialogAnswer::Action},
    {"switch_to_media_rate_names_the_media_rate_first",
     [](DialogUtilities &d) {
         // The transcript's rate is passed first, yet the text names the media first: 29.97 fps DF
         // and 25 fps must come out as media 25 and transcript 29.97. Two different rates are
         // needed, or a swap would go unnoticed.
         return d.dlgSwitchToMediaFrameRate(nullptr, u"29.97 fps DF"_s, u"25 fps"_s);
     },
     {u"Adjust Transcript Frame Rate?"_s,
      u"Your media (25 fps) uses one frame rate while your transcript (29.97 fps DF) uses "
      u"another. Would you like adjust your transcript to use the media's frame rate?"_s,
      u"If your movie has visible timecode, adjusting your transcript's frame rate will keep all "
      u"displayed timecodes in sync."_s,
      MessageIcon::Default,
      u"Use Media Rate"_s,
      true,
      u"Leave As Is"_s,
      false,
      {}},
     DialogAnswer::Action},
    {"transcribe_with_new_model",
     [](DialogUtilities &d) { return d.dlgTranscribeWithNewModel(u"Interview.mp4"_s); },
     {u"Transcribe \"Interview.mp4\"?"_s,
      u"Whisper has downloaded a local model and is ready for use. Would you like to transcribe "
      u"\"Interview.mp4\"?"_s,
      {},
      MessageIcon::Question,
      u"Transcribe"_s,
      true,
      u"Not Now"_s,
      false,
      {}},
     DialogAnswer::Action},
};

} // namespace

TEST_P(Questions, show_their_fixed_texts_and_buttons)
{
    const QuestionCase &c = GetParam();
    Dialogs d;
    // Only there so that the dialog finds an answer. The result is ignored, as this test looks at
    // the request alone.
    d.runner.addAnswer(DialogAnswer::Dismissed);
    c.ask(d.utilities);
    // Has to stop the test on failure, since taking the first element of an empty list is not
    // allowed.
    ASSERT_EQ(d.runner.messages().size(), 1);
    const MessageRequest &shown = d.runner.messages().constFirst();
    EXPECT_EQ(shown.title, c.expected.title);
    EXPECT_EQ(shown.message, c.expected.message);
    EXPECT_EQ(shown.explanation, c.expected.explanation);
    EXPECT_EQ(shown.icon, c.expected.icon);
    EXPECT_EQ(shown.actionCaption, c.expected.action);
    EXPECT_EQ(shown.cancelVisible, c.expected.cancelVisible);
    // A hidden button's caption is never seen, so its value is left open.
    if (shown.cancelVisible) {
        EXPECT_EQ(shown.cancelCaption, c.expected.cancel);
    }
    EXPECT_EQ(shown.alternateVisible, c.expected.alternateVisible);
    if (shown.alternateVisible) {
        EXPECT_EQ(shown.alternateCaption, c.expected.alternate);
    }
}

// Tries each answer on each question. Dismissed, where no button was pressed, must count as no
// just like the wrong button.
TEST_P(Questions, answer_true_only_for_the_confirming_button)
{
    const QuestionCase &c = GetParam();
    for (DialogAnswer answer : {DialogAnswer::Action, DialogAnswer::Cancel, DialogAnswer::Alternate,
                                DialogAnswer::Dismissed}) {
        // Built anew each time so that the miss count below belongs to this answer alone.
        Dialogs d;
        d.runner.addAnswer(answer);
        // The number is printed on failure because the loop would otherwise not tell which answer
        // went wrong.
        EXPECT_EQ(c.ask(d.utilities), answer == c.confirming) << int(answer);
        // A dialog that finds no fitting answer returns Dismissed, which would satisfy the rows
        // expecting false without testing them. Zero misses proves that the queued answer was
        // really used.
        EXPECT_EQ(d.runner.misses(), 0);
    }
}

// Names each run after its row, for example one ending in confirm_action, instead of a bare index.
INSTANTIATE_TEST_SUITE_P(DialogUtilities, Questions, testing::ValuesIn(kQuestions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DialogUtilitiesMessages, display_message_is_a_note_with_the_standard_button)
{
    Dialogs d;
    d.runner.addAnswer(DialogAnswer::Action);
    // The arguments run message, explanation, title, so "Done" is the title and not a button
    // caption.
    d.utilities.dlgDisplayMessage(u"Saved."_s, {}, u"Done"_s);
    ASSERT_EQ(d.runner.messages().size(), 1);
    const MessageRequest &shown = d.runner.messages().constFirst();
    EXPECT_EQ(shown.icon, MessageIcon::Note);
    EXPECT_EQ(shown.title, u"Done"_s);
    EXPECT_EQ(shown.message, u"Saved."_s);
    EXPECT_TRUE(shown.explanation.isEmpty());
    EXPECT_TRUE(shown.actionCaption.isEmpty()); // the dialog's own caption
    EXPECT_FALSE(shown.cancelVisible);
    EXPECT_FALSE(shown.alternateVisible);
    EXPECT_TRUE(shown.parent.isNull());
}

TEST(DialogUtilitiesMessages, frame_rate_question_runs_over_its_parent)
{
    Dialogs d;
    QWidget parent;
    d.runner.addAnswer(DialogAnswer::Cancel);
    EXPECT_FALSE(d.utilities.dlgSwitchToMediaFrameRate(&parent, u"24 fps"_s, u"25 fps"_s));
    // Compares addresses, so a parent that merely looks alike would not pass.
    EXPECT_EQ(d.runner.messages().constFirst().parent.data(), &parent);
}

// Pins down the script rules the other tests rely on. An answer that does not fit is used up all
// the same: if the file stayed in the queue after the first message, the file dialog after it
// would return that file instead of nothing.
TEST(ScriptedDialogRunner, counts_dialogs_that_find_no_fitting_answer)
{
    ScriptedDialogRunner runner{ChosenFile{u"/a.txt"_s}, DialogAnswer::Action,
                                DialogAnswer::Cancel};
    EXPECT_EQ(runner.runMessage({}), DialogAnswer::Dismissed); // a file is no button
    EXPECT_EQ(runner.runFileDialog({}), std::nullopt);         // a button other than Cancel
    EXPECT_EQ(runner.runFileDialog({}), std::nullopt);         // Cancel: an expected answer
    EXPECT_EQ(runner.runMessage({}), DialogAnswer::Dismissed); // script used up
    // The file given to a message, the Action given to a file dialog and the empty script count as
    // misses. The Cancel given to a file dialog does not.
    EXPECT_EQ(runner.misses(), 3);
    EXPECT_EQ(runner.pendingAnswers(), 0);
    // Requests are recorded whether or not an answer fitted, so both messages appear here although
    // neither got a button.
    EXPECT_EQ(runner.messages().size(), 2);
    EXPECT_EQ(runner.fileDialogs().size(), 2);
}

// --- file dialogs ----------------------------------------------------------------------------

class FileDialogs : public testing::Test
{
protected:
    // Only builds the name and creates nothing, so a path in a subfolder needs a folder() call
    // first if that subfolder has to exist.
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // Creates the folder, with any missing parents, before returning its path. Calling it again
    // for an existing folder does no harm.
    QString folder(const QString &name) const
    {
        QDir(m_dir.path()).mkpath(name);
        return path(name);
    }
    /// A place nothing can be written to, whoever runs the test: its folder does not exist.
    QString unwritable() const { return path(u"missing/folder/doc.qixntr"_s); }

    // Each test gets its own fixture and so an empty folder, which is removed with its contents
    // when the fixture goes.
    QTemporaryDir m_dir;
    Dialogs d;
};

TEST_F(FileDialogs, save_asks_again_until_the_file_is_writable)
{
    // Only the folder is created. The file itself does not exist, which is the normal case for
    // saving under a new name.
    const QString good = folder(u"docs"_s) + u"/Interview.qixntr"_s;
    // The three answers follow the loop: a file that fails the check, the warning, then the second
    // file dialog.
    d.runner.addAnswer(ChosenFile{unwritable()});
    d.runner.addAnswer(DialogAnswer::Action); // the "not writeable" message
    d.runner.addAnswer(ChosenFile{good});

    EXPECT_EQ(d.utilities.dlgSaveDocumentAs({}, u"Interview.qixntr"_s), good);
    EXPECT_EQ(d.utilities.mLastSavedDocFile, good);
    EXPECT_EQ(d.runner.misses(), 0);

    ASSERT_EQ(d.runner.fileDialogs().size(), 2);
    // Both rounds must ask in the same way, so the refused choice may not leak into the second
    // request.
    for (const FileDialogRequest &shown : d.runner.fileDialogs()) {
        EXPECT_EQ(shown.kind, FileDialogKind::Save);
        EXPECT_EQ(shown.title, u"Save Document As"_s);
        EXPECT_EQ(shown.suggestedName, u"Interview.qixntr"_s);
        EXPECT_EQ(shown.filter, FileDialogFilters().transcriptDocument);
        // Empty in both rounds: no current file was given, nothing had been saved before, and the
        // refused path is not remembered as a starting point.
        EXPECT_TRUE(shown.startFolder.isEmpty());
    }
    ASSERT_EQ(d.runner.messages().size(), 1);
    const MessageRequest &warning = d.runner.messages().constFirst();
    EXPECT_EQ(warning.title, u"File Not Writeable"_s);
    EXPECT_EQ(warning.message, u"That file is not writeable."_s);
    EXPECT_EQ(warning.explanation, u"Make sure you are not saving to a read-only directory."_s);
    EXPECT_EQ(warning.icon, MessageIcon::Note);
}

TEST_F(FileDialogs, save_starts_in_the_given_file_folder_else_the_last_saved_one)
{
    // Set for both calls, so the first one shows that the given file wins over it and the second
    // that it serves as fallback.
    d.utilities.mLastSavedDocFile = folder(u"last"_s) + u"/old.qixntr"_s;
    d.runner.addAnswer(DialogAnswer::Cancel);
    d.runner.addAnswer(DialogAnswer::Cancel);

    EXPECT_FALSE(d.utilities.dlgSaveDocumentAs(folder(u"current"_s) + u"/doc.qixntr"_s, {}));
    EXPECT_FALSE(d.utilities.dlgSaveDocumentAs({}, {}));

    ASSERT_EQ(d.runner.fileDialogs().size(), 2);
    // The file name is cut off: current/doc.qixntr starts the dialog in current.
    EXPECT_EQ(d.runner.fileDialogs()[0].startFolder, path(u"current"_s));
    EXPECT_EQ(d.runner.fileDialogs()[1].startFolder, path(u"last"_s));
}

TEST_F(FileDialogs, cancelling_after_the_warning_keeps_the_remembered_file)
{
    const QString remembered = folder(u"last"_s) + u"/old.qixntr"_s;
    d.utilities.mLastSavedDocFile = remembered;
    d.runner.addAnswer(ChosenFile{unwritable()});
    d.runner.addAnswer(DialogAnswer::Action);
    d.runner.addAnswer(DialogAnswer::Cancel);

    EXPECT_EQ(d.utilities.dlgSaveDocumentAs({}, {}), std::nullopt);
    // The remembered file changes only when a writable file was chosen, not when one was merely
    // picked and refused.
    EXPECT_EQ(d.utilities.mLastSavedDocFile, remembered);
    // Nothing left in the script shows that the warning and the second file dialog both ran before
    // the call gave up.
    EXPECT_EQ(d.runner.pendingAnswers(), 0);
}

TEST_F(FileDialogs, an_existing_folder_is_not_a_writable_document)
{
    // This call also creates docs, which the next line depends on: a new file counts as writable
    // only if its folder exists.
    EXPECT_FALSE(DialogUtilities::isWritableTarget(folder(u"docs"_s)));
    EXPECT_TRUE(DialogUtilities::isWritableTarget(path(u"docs/new.qixntr"_s)));
    EXPECT_FALSE(DialogUtilities::isWritableTarget(unwritable()));
}

TEST_F(FileDialogs, document_open_filter_follows_the_switch_and_remembers_the_folder)
{
    const QString doc = folder(u"docs"_s) + u"/a.qixntr"_s;
    d.runner.addAnswer(ChosenFile{doc});
    d.runner.addAnswer(DialogAnswer::Cancel);

    // The switch selects the filter: false offers transcript documents, true any file. The chosen
    // path is remembered for the next call.
    EXPECT_EQ(d.utilities.dlgSelectDocFile(false), doc);
    EXPECT_EQ(d.utilities.dlgSelectDocFile(true), std::nullopt);
    EXPECT_EQ(d.utilities.mLastOpenedDocFile, doc);

    ASSERT_EQ(d.runner.fileDialogs().size(), 2);
    const FileDialogRequest &first = d.runner.fileDialogs()[0];
    const FileDialogRequest &second = d.runner.fileDialogs()[1];
    EXPECT_EQ(first.title, u"Select a QixNoterra Document"_s);
    EXPECT_EQ(first.kind, FileDialogKind::Open);
    EXPECT_EQ(first.filter, FileDialogFilters().transcriptDocument);
    EXPECT_TRUE(first.startFolder.isEmpty());
    EXPECT_EQ(second.filter, FileDialogFilters().anyFile);
    // The second dialog starts where the first file was found, even though the filter has changed
    // in between.
    EXPECT_EQ(second.startFolder, path(u"docs"_s));
}

// The order of preference is remembered media, then the given start file, then the remembered
// document, then no folder at all. Each step below adds a source that beats the ones before it.
TEST_F(FileDialogs, media_open_starts_in_the_first_remembered_folder)
{
    const QString media = folder(u"media"_s) + u"/clip.mp4"_s;
    const QString start = folder(u"start"_s) + u"/other.mp4"_s;
    const QString doc = folder(u"docs"_s) + u"/a.qixntr"_s;
    // Every call is cancelled so that none of them remembers a file. Only the assignments between
    // the calls change the starting folder.
    for (int i = 0; i < 4; ++i)
        d.runner.addAnswer(DialogAnswer::Cancel);

    d.utilities.dlgSelectMediaFile({}, true); // nothing remembered
    d.utilities.mLastOpenedDocFile = doc;
    d.utilities.dlgSelectMediaFile({}, true);    // the document's folder
    d.utilities.dlgSelectMediaFile(start, true); // the start file beats the document
    d.utilities.mLastOpenedMediaFile = media;
    d.utilities.dlgSelectMediaFile(start, true); // the remembered media beats them all

    ASSERT_EQ(d.runner.fileDialogs().size(), 4);
    EXPECT_TRUE(d.runner.fileDialogs()[0].startFolder.isEmpty());
    EXPECT_EQ(d.runner.fileDialogs()[1].startFolder, path(u"docs"_s));
    EXPECT_EQ(d.runner.fileDialogs()[2].startFolder, path(u"start"_s));
    EXPECT_EQ(d.runner.fileDialogs()[3].startFolder, path(u"media"_s));
    EXPECT_EQ(d.runner.fileDialogs()[3].title, u"Select a Media File"_s);
    EXPECT_EQ(d.utilities.mLastOpenedMediaFile, media); // cancelling keeps it
}

TEST(DialogUtilitiesMedia, media_filter_comes_from_the_file_types_with_the_switch_negated)
{
    ScriptedDialogRunner runner{ChosenFile{u"/media/clip.mp4"_s}, DialogAnswer::Cancel,
                                DialogAnswer::Cancel};
    DialogFactory factory;
    BugReportSources sources;
    QList<bool> asked;
    FileDialogFilters filters;
    // Captures the list by reference. The list is declared before the utilities and so outlives
    // them.
    filters.mediaOpenTypes = [&](bool anyFileOnly) {
        asked.append(anyFileOnly);
        return anyFileOnly ? u"Any File (*)"_s : u"Media (*.mp4 *.wav);;Any File (*)"_s;
    };
    // Built by hand rather than through Dialogs, because the filters have to be handed over at
    // construction.
    DialogUtilities utilities(runner, factory, sources, filters);

    EXPECT_EQ(utilities.dlgSelectMediaFile({}, true), u"/media/clip.mp4"_s);
    EXPECT_EQ(utilities.mLastOpenedMediaFile, u"/media/clip.mp4"_s);
    utilities.dlgSelectMediaFile({}, false);
    // The callback asks "any file only?" while the caller passes the opposite, so calls with true
    // and then false arrive as false and then true.
    EXPECT_EQ(asked, (QList<bool>{false, true}));
    EXPECT_EQ(runner.fileDialogs()[0].filter, u"Media (*.mp4 *.wav);;Any File (*)"_s);
    EXPECT_EQ(runner.fileDialogs()[1].filter, u"Any File (*)"_s);

    // Before the file types are registered every file is offered instead of failing.
    Dialogs early;
    early.runner.addAnswer(DialogAnswer::Cancel);
    early.utilities.dlgSelectMediaFile({}, true);
    EXPECT_EQ(early.runner.fileDialogs()[0].filter, FileDialogFilters().anyFile);
}

// --- windows ---------------------------------------------------------------------------------

struct PlacementCase
{
    const char *name;
    QRect parent;
    QSize dialog;
    // The dialog's top left corner, in the same coordinates as the parent rectangle.
    QPoint expected;
};

class Placement : public testing::TestWithParam<PlacementCase>
{
};

// The left edge is the parent's plus half the spare width, the top edge the parent's plus a third
// of the spare height.
TEST_P(Placement, centres_and_puts_a_third_of_the_free_height_above)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(DialogUtilities::placementWithinParent(c.parent, c.dialog), c.expected);
}

// Inside: 100 + 500 / 2 = 350 and 50 + 400 / 3 = 183. A dialog larger than its parent gives
// negative spare room, and the division must cut toward zero: -101 / 2 is -50, not -51, and 10 +
// -100 / 3 is -23, not -24.
INSTANTIATE_TEST_SUITE_P(
    DialogUtilities, Placement,
    testing::Values(PlacementCase{"inside", QRect(100, 50, 800, 600), QSize(300, 200),
                                  QPoint(350, 183)},
                    PlacementCase{"wider_truncates_toward_zero", QRect(0, 0, 300, 300),
                                  QSize(401, 300), QPoint(-50, 0)},
                    PlacementCase{"taller_truncates_toward_zero", QRect(0, 10, 100, 100),
                                  QSize(100, 200), QPoint(0, -23)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DialogUtilitiesWindows, position_moves_the_dialog_and_survives_a_missing_window)
{
    QWidget parent;
    parent.setGeometry(100, 50, 800, 600);
    QWidget dialog;
    dialog.resize(300, 200);
    DialogUtilities::positionWithinParentWindow(&dialog, &parent);
    // Same numbers as the "inside" case, with the size left as it was: only the position may
    // change.
    EXPECT_EQ(dialog.geometry(), QRect(350, 183, 300, 200));

    // With either window missing the call does nothing, so the dialog must still be where the
    // first call put it.
    DialogUtilities::positionWithinParentWindow(&dialog, nullptr);
    DialogUtilities::positionWithinParentWindow(nullptr, &parent);
    EXPECT_EQ(dialog.geometry(), QRect(350, 183, 300, 200));
}

TEST(DialogUtilitiesWindows, only_a_modal_dialog_counts_as_frontmost_dialog)
{
    EXPECT_FALSE(DialogUtilities::isDialogFrontmost()); // no window open

    QWidget document;
    QWidget floating(nullptr, Qt::Tool);
    QDialog modeless;
    QDialog modal;
    modal.setModal(true);
    // Declared after its parent so that it is destroyed first. The other way round the parent
    // would delete an object living on the stack.
    QWidget child(&document);

    EXPECT_FALSE(DialogUtilities::isModalDialogWindow(nullptr));
    EXPECT_FALSE(DialogUtilities::isModalDialogWindow(&document));
    EXPECT_FALSE(DialogUtilities::isModalDialogWindow(&floating));
    EXPECT_FALSE(DialogUtilities::isModalDialogWindow(&modeless));
    EXPECT_FALSE(DialogUtilities::isModalDialogWindow(&child));
    // The dialog was never shown, so the check looks at the modal setting and not at visibility.
    EXPECT_TRUE(DialogUtilities::isModalDialogWindow(&modal));
}
