// The shortcut editor "Edit Shortcuts and Snippets" on a real shortcut set in a temporary
// folder, opened as the program opens it.
#include "input/gui/editshortcuts2dialog.h"

#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/logger.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "input/gui/commandparametergroup.h"
#include "input/gui/snippetvariableselector.h"
#include "input/keyboardstate.h"
#include "storage/typeddictionary.h"

#include "shortcutguitesting.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Counts the set's announcements.
class Announcements : public ZYL_Listener
{
public:
    // Counts without looking at the message, because the registration in SetUp() already limits it
    // to "shortcut.change" from this manager.
    void handleMessage(const ZYL_Message &) override { ++count; }
    int count = 0;
};

// The trigger capture as a script: what the user does in it, and the trigger it returns.
class ScriptedCapture : public TriggerCaptureDialog
{
public:
    explicit ScriptedCapture(std::function<std::shared_ptr<InputCombo>(QZ_Shortcut *)> act)
        : m_act(std::move(act))
    {}
    // Calls the script at once in place of showing a window. setShortcut() has to come first,
    // since the script receives that shortcut. A missing script gives null, which stands for a
    // cancelled capture.
    void runModal() override { m_result = m_act ? m_act(m_shortcut) : nullptr; }
    void setShortcut(QZ_Shortcut *shortcut) override { m_shortcut = shortcut; }
    void setTrigger(std::shared_ptr<InputCombo> trigger) override { Q_UNUSED(trigger); }
    std::shared_ptr<InputCombo> getNewTrigger() const override { return m_result; }

private:
    std::function<std::shared_ptr<InputCombo>(QZ_Shortcut *)> m_act;
    QZ_Shortcut *m_shortcut = nullptr;
    std::shared_ptr<InputCombo> m_result;
};

// Supplies the windows that DialogUtilities opens. Both functions can be replaced by a test; the
// editor function must be set before an editor is requested, because calling an empty
// std::function throws, while an empty capture just acts as a cancel.
class EditorFactory : public DialogFactory
{
public:
    std::unique_ptr<ShortcutEditorDialog> createShortcutEditor() override { return editor(); }
    std::unique_ptr<TriggerCaptureDialog> createTriggerCapture() override
    {
        // Copies the script as it is now, so a test has to set it before it clicks the button that
        // defines a trigger.
        return std::make_unique<ScriptedCapture>(capture);
    }

    std::function<std::unique_ptr<ShortcutEditorDialog>()> editor;
    std::function<std::shared_ptr<InputCombo>(QZ_Shortcut *)> capture;
};

// Combines the test with ShortcutSet, from which the manager, the message bus and the add() helper
// come. Tests run the real editor through open() and then check the manager, the file and the
// scripted messages.
class ShortcutEditor : public testing::Test, public ShortcutSet
{
protected:
    void SetUp() override
    {
        // The folders are process-wide settings, so they are redirected before anything else can
        // read or write there. TearDown() puts them back.
        AppLocations::setApplicationDataFolder(dir.filePath(u"data"_s));
        AppLocations::setUserPreferencesFolder(dir.filePath(u"prefs"_s));
        file = dir.filePath(u"shortcuts.json"_s);
        manager.setFile(file);
        // Sends the question about a trigger already in use through the same dialogs as all
        // others, so a test can answer it with runner.addAnswer().
        manager.setConflictQuestion([this](const QString &name, const QString &trigger) {
            return dialogs.dlgOverrideConflictingShortcut(name, trigger);
        });
        // The order of adding is the order in the file, and the tests count on it: this one is
        // number 1, "Cue it" 2, "Interviewer" 3 and "Activity" 4. The empty name is deliberate, as
        // it gives the automatic title "Skip Back (8 sec)".
        skip = add(shortcutOf(5, QString(), qint64(8), u"Tab"_s, InputCombo::ControlBit));
        cue = add(shortcutOf(15, u"Cue it"_s, 2.0, u"F7"_s));
        interviewer = add(shortcutOf(50, u"Interviewer"_s, u"{$TIME} Interviewer: "_s, u"F6"_s));
        add(shortcutOf(50, u"Activity"_s, u"(ACTIVITY)"_s));
        factory.editor = [this] { return makeEditor(); };
        // Registered last, so that adding the four shortcuts isn't counted and each test starts
        // from zero.
        bus.addTypeListener(&announced, &manager, u"shortcut.change"_s);
    }

    void TearDown() override
    {
        // Both are global state. Left as they are, they would carry this test's temporary folder
        // over into the next test.
        AppLocations::resetRoots();
        Logger::reset();
    }

    // Called through the factory each time an editor is opened. It copies olderPreferences at that
    // moment, so a test that wants another answer has to set it before open().
    std::unique_ptr<EditShortcuts2Dialog> makeEditor()
    {
        ShortcutEditorServices services{manager, dialogs, runner};
        services.keyboard = &keyboard;
        services.snippetVariables = {u"concat()"_s, u"clock_long"_s, u"time"_s};
        services.olderPreferencesExist = olderPreferences;
        auto editor = std::make_unique<EditShortcuts2Dialog>(std::move(services));
        editor->setFont(testFont());
        return editor;
    }

    // Opens the editor as the menu does and hands it to act once it shows; act ends with Done.
    void open(int set, QZ_Shortcut *select, std::function<void(EditShortcuts2Dialog *)> act)
    {
        // Shows whether act ran at all. If the window never appeared, the expectations inside act
        // would be passed over in silence. Taking it by reference works because the calls below
        // return after the window has closed.
        bool acted = false;
        // An ASSERT inside act leaves act alone, not this function, so the window is still closed
        // here and a failing test doesn't hang in the modal loop.
        whenShown<EditShortcuts2Dialog>([&](EditShortcuts2Dialog *editor) {
            act(editor);
            acted = true;
            // A test may have closed the window itself; Done must not be pressed a second time
            // then.
            if (editor->isVisible())
                editor->DoneButton()->click();
        });
        if (set == ShortcutEditorDialog::SnippetList)
            dialogs.dlgEditSnippets(select);
        else
            dialogs.dlgEditShortcuts(select);
        EXPECT_TRUE(acted);
    }

    // Puts the edit area into one line, "title | name | trigger", or the title alone while the
    // panel is hidden. isVisibleTo() asks whether the panel itself is hidden, whether or not the
    // window is on the screen.
    static QString editArea(EditShortcuts2Dialog *editor)
    {
        if (!editor->EditPanel()->isVisibleTo(editor))
            return editor->EditBox()->title();
        return editor->EditBox()->title() + u" | "_s + editor->NameField()->text() + u" | "_s
               + editor->TriggerDescription()->text();
    }

    QByteArray written() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString file;
    // The runner, the factory and the report sources must stay above the dialogs, which are
    // initialised from them in the order of declaration.
    ScriptedDialogRunner runner;
    EditorFactory factory;
    BugReportSources sources;
    DialogUtilities dialogs{runner, factory, sources};
    FixedKeyboardState keyboard;
    // Says that there are no older preferences, so the reset question doesn't depend on what lies
    // on the disk.
    std::function<bool()> olderPreferences = [] { return false; };
    Announcements announced;
    std::shared_ptr<QZ_Shortcut> skip;
    std::shared_ptr<QZ_Shortcut> cue;
    std::shared_ptr<QZ_Shortcut> interviewer;
};

TEST_F(ShortcutEditor, the_openers_show_their_set_with_the_given_shortcut_selected)
{
    open(ShortcutEditorDialog::SnippetList, interviewer.get(), [&](EditShortcuts2Dialog *e) {
        EXPECT_EQ(e->windowTitle(), u"Edit Shortcuts and Snippets"_s);
        EXPECT_EQ(e->size(), QSize(760, 520));
        EXPECT_EQ(e->minimumSize(), QSize(760, 480));
        EXPECT_EQ(e->ShortcutFilterPopup()->currentText(), u"Snippets"_s);
        // The list is sorted by title: "Activity" was added last but comes first. The two commands
        // are left out.
        EXPECT_EQ(titles(*e->shortcutList()), (QStringList{u"Activity"_s, u"Interviewer"_s}));
        EXPECT_EQ(e->shortcutList()->getSelectedShortcut(), interviewer);
        EXPECT_EQ(editArea(e), u"Edit Snippet | Interviewer | F6"_s);
        EXPECT_EQ(e->SnippetField()->toPlainText(), u"{$TIME} Interviewer: "_s);
        EXPECT_EQ(e->EditPanel()->currentIndex(), 1);
    });
    // A snippet can't be selected in the list of commands, so the request is dropped and the
    // window opens with no selection.
    open(ShortcutEditorDialog::ShortcutList, interviewer.get(), [&](EditShortcuts2Dialog *e) {
        EXPECT_EQ(e->ShortcutFilterPopup()->currentText(), u"Shortcuts"_s);
        EXPECT_EQ(e->shortcutList()->getSelectedShortcut(), nullptr) << "not a command";
        EXPECT_EQ(editArea(e), u"No Item Selected"_s);
        EXPECT_FALSE(e->RemoveButton()->isEnabled());
    });
    open(ShortcutEditorDialog::ShortcutList, cue.get(), [&](EditShortcuts2Dialog *e) {
        EXPECT_EQ(editArea(e), u"Edit Shortcut | Cue it | F7"_s);
        EXPECT_EQ(e->commandControls()->commandPopup()->currentText(), u"Cue"_s);
        EXPECT_TRUE(e->RemoveButton()->isEnabled());
    });
    // open() ends with Done, so this covers closing as well as looking: without an edit Done must
    // not save.
    EXPECT_EQ(announced.count, 0) << "looking changes nothing";
    EXPECT_FALSE(QFile::exists(file)) << "and writes nothing";
}

TEST_F(ShortcutEditor, typing_a_title_renames_the_row_at_each_key_and_leaves_the_field_alone)
{
    // The shortcut has no name of its own, so the field starts empty and what is typed is the
    // whole title.
    open(ShortcutEditorDialog::ShortcutList, skip.get(), [&](EditShortcuts2Dialog *e) {
        QixTextField *field = e->NameField();
        field->setFocus();
        QString typed;
        for (const QChar key : u"Back"_s) {
            QTest::keyClick(field, key.toLatin1());
            typed += key;
            // The row gets a new text at each key. The same shortcut must stay selected through
            // that, or the next key would rename another one.
            EXPECT_EQ(e->shortcutList()->getSelectedShortcut(), skip);
            EXPECT_EQ(e->shortcutList()->currentItem()->text(), typed);
            EXPECT_EQ(field->text(), typed);
            // The caret has to stay behind the last letter; a refresh that moved it would scramble
            // the following keys.
            EXPECT_EQ(field->cursorPosition(), typed.size());
        }
        // One announcement for each of the four letters of "Back".
        EXPECT_EQ(announced.count, 4);
        field->clear();
        EXPECT_EQ(e->shortcutList()->currentItem()->text(), u"Skip Back (8 sec)"_s)
            << "an empty title is the automatic one";
    });
    EXPECT_TRUE(skip->name.isEmpty());
    EXPECT_TRUE(QFile::exists(file)) << "Done saved the edits";
}

TEST_F(ShortcutEditor, add_makes_a_new_command_or_snippet_and_selects_it)
{
    open(ShortcutEditorDialog::ShortcutList, nullptr, [&](EditShortcuts2Dialog *e) {
        e->AddButton()->click();
        const std::shared_ptr<QZ_Shortcut> added = e->currentItem();
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->action, 3);
        EXPECT_EQ(added->params(), QStringList{u"0"_s});
        EXPECT_FALSE(added->hasTrigger());
        EXPECT_EQ(e->shortcutList()->getSelectedShortcut(), added);
        // The name is empty, which leaves two spaces between the bars.
        EXPECT_EQ(editArea(e), u"Edit Shortcut |  | unassigned"_s);
        EXPECT_EQ(e->commandControls()->ParamTitle()->text(), u"Skip:"_s);
        EXPECT_EQ(e->commandControls()->ParamField()->text(), u"0"_s);

        // Index 1 is the set of snippets. The new command isn't in it, so nothing stays selected.
        e->ShortcutFilterPopup()->setCurrentIndex(1);
        EXPECT_EQ(editArea(e), u"No Item Selected"_s) << "switching sets empties the edit area";
        e->AddButton()->click();
        EXPECT_EQ(e->currentItem()->action, 50);
        EXPECT_EQ(e->SnippetField()->toPlainText(), u"Inserted Text"_s);
        EXPECT_EQ(e->shortcutList()->currentItem()->text(), u"Inserted Text"_s);
    });
    // The four from SetUp() and one added in each set.
    EXPECT_EQ(manager.countShortcuts(), 6);
}

TEST_F(ShortcutEditor, remove_asks_first_unless_alt_is_held)
{
    open(ShortcutEditorDialog::SnippetList, interviewer.get(), [&](EditShortcuts2Dialog *e) {
        // Each answer is queued just before the click that asks for it. Cancel must leave all four
        // shortcuts in place.
        runner.addAnswer(DialogAnswer::Cancel);
        e->RemoveButton()->click();
        ASSERT_EQ(runner.messages().size(), 1);
        const MessageRequest &question = runner.messages().first();
        EXPECT_EQ(question.title, u"Are You Sure?"_s);
        EXPECT_EQ(question.message, u"Are you sure you want to remove 'Interviewer'?"_s);
        EXPECT_EQ(question.explanation, u"This action is not undoable."_s);
        EXPECT_EQ(question.actionCaption, u"Remove"_s);
        EXPECT_EQ(manager.countShortcuts(), 4);

        runner.addAnswer(DialogAnswer::Action);
        e->RemoveButton()->click();
        EXPECT_EQ(manager.countShortcuts(), 3);
        EXPECT_EQ(editArea(e), u"No Item Selected"_s);
        EXPECT_FALSE(e->RemoveButton()->isEnabled());

        // Removing cleared the selection and turned the button off, so the remaining snippet has
        // to be selected before another click can do anything.
        e->shortcutList()->setCurrentRow(0);
        // The editor was given this keyboard object and asks it for the modifiers, so no real key
        // has to be held.
        keyboard.setModifiers(Qt::AltModifier);
        e->RemoveButton()->click();
        // The two messages are the cancelled and the confirmed question from before; the third
        // removal brings the count from 3 to 2 without adding one.
        EXPECT_EQ(runner.messages().size(), 2) << "Alt: no question";
        EXPECT_EQ(manager.countShortcuts(), 2);
    });
}

TEST_F(ShortcutEditor, clear_trigger_leaves_the_shortcut_without_any_trigger)
{
    open(ShortcutEditorDialog::ShortcutList, skip.get(), [&](EditShortcuts2Dialog *e) {
        e->ClearTriggerButton()->click();
        EXPECT_FALSE(skip->hasTrigger());
        EXPECT_EQ(e->TriggerDescription()->text(), u"unassigned"_s);
        EXPECT_EQ(e->shortcutList()->currentItem()->text(), u"Skip Back (8 sec)"_s);
    });
    // Reads the file with a fresh manager, which shows that the missing trigger was saved and not
    // just changed in memory. getNthShortcut() counts from 1: number 1 is the skip command, while
    // number 2 still has F7.
    ShortcutManager reread;
    reread.setFile(file);
    reread.load();
    ASSERT_EQ(reread.countShortcuts(), 4);
    EXPECT_FALSE(reread.getNthShortcut(1)->hasTrigger());
}

TEST_F(ShortcutEditor, a_defined_trigger_is_taken_and_a_reassignment_counts_even_if_cancelled)
{
    // Acts as a user who presses F9, a key that no shortcut in the set uses, so no question about
    // a conflict comes up.
    factory.capture
        = [this](QZ_Shortcut *) -> std::shared_ptr<InputCombo> { return keyNamed(u"F9"_s); };
    open(ShortcutEditorDialog::ShortcutList, skip.get(), [&](EditShortcuts2Dialog *e) {
        e->DefineTriggerButton()->click();
        EXPECT_EQ(e->TriggerDescription()->text(), u"F9"_s);
        EXPECT_EQ(e->shortcutList()->currentItem()->text(), u"Skip Back (8 sec)"_s);
        EXPECT_TRUE(e->isDirty());
    });
    EXPECT_TRUE(written().contains("F9"));

    // The user takes F6 from the snippet, then cancels the capture.
    QFile::remove(file);
    // The earlier save was deleted and the count starts again, so what is checked below can only
    // come from this second round.
    announced.count = 0;
    runner.addAnswer(DialogAnswer::Action); // Reassign
    // Asking whether F6 is free is what raises the question. The answer "Reassign" takes the key
    // from the snippet right away, so the check itself changes the set before the capture has
    // returned anything.
    factory.capture = [this](QZ_Shortcut *edited) -> std::shared_ptr<InputCombo> {
        EXPECT_TRUE(manager.isTriggerAvailable(keyNamed(u"F6"_s), edited));
        // Null means cancelled. The edited shortcut keeps F7, but the snippet doesn't get F6 back.
        return nullptr;
    };
    open(ShortcutEditorDialog::ShortcutList, cue.get(), [&](EditShortcuts2Dialog *e) {
        e->DefineTriggerButton()->click();
        EXPECT_EQ(e->TriggerDescription()->text(), u"F7"_s) << "cancelled: its own stays";
        EXPECT_GE(announced.count, 1) << "the snippet's row lost its trigger at once";
    });
    EXPECT_FALSE(interviewer->hasTrigger());
    ShortcutManager reread;
    reread.setFile(file);
    reread.load();
    // The cancelled capture changed nothing in the shortcut being edited, yet Done must still
    // save: the snippet without its trigger exists in memory alone until then. Number 3 is that
    // snippet.
    ASSERT_EQ(reread.countShortcuts(), 4) << "Done saved the reassignment";
    EXPECT_FALSE(reread.getNthShortcut(3)->hasTrigger());
}

TEST_F(ShortcutEditor, factory_defaults_reach_every_list_at_once_and_the_file_at_done)
{
    // A second list on the same manager, outside the editor. It has to follow the reset through
    // the manager's announcements, since the editor doesn't know of it.
    ShortcutListBox elsewhere(manager);
    elsewhere.setFilter(ShortcutListBox::Snippets);
    runner.addAnswer(DialogAnswer::Action);
    open(ShortcutEditorDialog::ShortcutList, skip.get(), [&](EditShortcuts2Dialog *e) {
        e->UseDefaultsButton()->click();
        const MessageRequest &question = runner.messages().first();
        EXPECT_EQ(question.actionCaption, u"Reset"_s);
        // The third choice is offered when older preferences exist, and the fixture says they
        // don't.
        EXPECT_FALSE(question.alternateVisible);
        EXPECT_TRUE(question.cancelVisible);
        EXPECT_EQ(question.message, u"Are you sure you want to reset your shortcuts and "
                                    u"snippets to factory defaults?"_s);
        EXPECT_EQ(e->shortcutList()->count(), 8);
        EXPECT_EQ(e->shortcutList()->getSelectedShortcut(), nullptr);
        EXPECT_EQ(editArea(e), u"No Item Selected"_s);
        EXPECT_EQ(titles(elsewhere), (QStringList{u"Activity Code"_s, u"Interviewer"_s}))
            << "other lists show the new set now";
        // The reset is in memory so far; open() then presses Done, which writes the file checked
        // at the end.
        EXPECT_FALSE(QFile::exists(file));
    });
    // The eight commands listed above and the two snippets.
    EXPECT_EQ(manager.countShortcuts(), 10);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ShortcutEditor, older_shortcuts_come_from_the_previous_versions_preferences)
{
    // An empty function replaces the fixture's fixed "no", so the file written below has to be
    // found for the older shortcuts to be offered.
    olderPreferences = {};
    const QString older = AppLocations::settingsFolderVersion2();
    ASSERT_TRUE(QDir().mkpath(older));
    QFile prefs(older + u"/QixNoterra Preferences"_s);
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    // One shortcut on one line: \/e stands between a key and its value, and \/n between one pair
    // and the next.
    prefs.write("shortcuts_v2=name\\/eOlder rewind\\/nid\\/e5\\/nkeycode\\/e9\\/nmodifiers\\/e1"
                "\\/nparam1\\/e3\n");
    // Closing flushes the text to the disk before the editor looks for it.
    prefs.close();
    // The import is checked in the standard place inside the temporary data folder, so the manager
    // has to use that file instead of the fixture's own.
    manager.setFile(AppLocations::shortcutsFile().value());
    // The first click is cancelled and must keep all four shortcuts; the second takes the older
    // ones.
    runner.addAnswer(DialogAnswer::Cancel);
    runner.addAnswer(DialogAnswer::Alternate);
    open(ShortcutEditorDialog::ShortcutList, nullptr, [&](EditShortcuts2Dialog *e) {
        e->UseDefaultsButton()->click();
        EXPECT_EQ(manager.countShortcuts(), 4) << "cancelled";
        const MessageRequest &question = runner.messages().first();
        EXPECT_EQ(question.actionCaption, u"Factory Defaults"_s);
        EXPECT_EQ(question.alternateCaption, u"Older Shortcuts"_s);
        EXPECT_TRUE(question.message.startsWith(u"I found a preference file"_s));
        e->UseDefaultsButton()->click();
        // The imported command stands alone in the list: the commands that were there are
        // replaced, not added to.
        EXPECT_EQ(titles(*e->shortcutList()), QStringList{u"Older rewind"_s});
        // Unlike the factory defaults, the imported set is on the disk while the window is still
        // open.
        QFile written(AppLocations::shortcutsFile().value());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "written before Done";
        EXPECT_TRUE(written.readAll().contains("Older rewind"));
    });
}

TEST_F(ShortcutEditor, a_file_that_cannot_be_written_is_reported_and_the_set_stays)
{
    // A file where the folder should be.
    QFile blocker(dir.filePath(u"blocked"_s));
    // An ordinary file named "blocked" makes the path "blocked/shortcuts.json" impossible. This
    // works whatever rights the user running the tests has, which taking away write permission
    // would not.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    manager.setFile(dir.filePath(u"blocked/shortcuts.json"_s));
    open(ShortcutEditorDialog::ShortcutList, skip.get(), [&](EditShortcuts2Dialog *e) {
        e->NameField()->setText(u"Renamed"_s);
        // Done is pressed here and not left to open(), so that the closing can be checked; open()
        // then finds the window hidden and doesn't press it again.
        e->DoneButton()->click();
        EXPECT_FALSE(e->isVisible()) << "the window closes all the same";
    });
    // One failed save gives one message. The new name stays in memory although it never reached
    // the file.
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().first().message, u"The shortcuts could not be saved."_s);
    EXPECT_FALSE(runner.messages().first().explanation.isEmpty());
    EXPECT_EQ(skip->name, u"Renamed"_s);
}

TEST_F(ShortcutEditor, the_window_managers_close_escape_and_return_in_the_title_are_done)
{
    // Gives every round a different title. Setting the same one again might not count as an edit,
    // and there would be nothing to save.
    int round = 0;
    for (const auto &close : std::initializer_list<std::function<void(EditShortcuts2Dialog *)>>{
             [](EditShortcuts2Dialog *e) { e->close(); },
             [](EditShortcuts2Dialog *e) { QTest::keyClick(e->NameField(), Qt::Key_Escape); },
             [](EditShortcuts2Dialog *e) { QTest::keyClick(e->NameField(), Qt::Key_Return); }}) {
        // Without this the file of the previous round would satisfy the check at the end of this
        // one.
        QFile::remove(file);
        open(ShortcutEditorDialog::ShortcutList, skip.get(), [&](EditShortcuts2Dialog *e) {
            // The keys of the second and third round go to the focused field, and focus needs an
            // active window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(e));
            e->NameField()->setFocus();
            e->NameField()->setText(u"Round %1"_s.arg(++round));
            close(e);
            EXPECT_FALSE(e->isVisible());
        });
        EXPECT_TRUE(QFile::exists(file));
    }
}

TEST_F(ShortcutEditor, snippet_text_and_variables_go_in_at_the_caret_or_over_the_selection)
{
    open(ShortcutEditorDialog::SnippetList, interviewer.get(), [&](EditShortcuts2Dialog *e) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(e));
        QixTextArea *text = e->SnippetField();
        QMenu *menu = e->SnippetVariableSelectorButton()->variableMenu();
        QStringList items;
        for (QAction *item : menu->actions())
            items << item->text();
        // The bare names given in makeEditor() appear in the same order, each wrapped as {$name}.
        EXPECT_EQ(items, (QStringList{u"{$concat()}"_s, u"{$clock_long}"_s, u"{$time}"_s}));

        QTextCursor cursor = text->textCursor();
        // "{$TIME}" is seven characters long, so the caret stands right behind it and the variable
        // goes in before the space.
        cursor.setPosition(7);
        text->setTextCursor(cursor);
        menu->actions().at(2)->trigger();
        // Reads the shortcut and not the text field, which shows that an inserted variable reaches
        // the snippet at once, as typed text does.
        EXPECT_EQ(interviewer->getParam(0).toString(), u"{$TIME}{$time} Interviewer: "_s);
        cursor.setPosition(0);
        // Keeping the anchor at 0 selects the seven characters of "{$TIME}". The cursor is a copy,
        // so the selection counts in the field after setTextCursor().
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        menu->actions().at(1)->trigger();
        EXPECT_EQ(interviewer->getParam(0).toString(), u"{$clock_long}{$time} Interviewer: "_s);

        // Return in the snippet text is a new line, not Done.
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(interviewer->getParam(0).toString().contains(u'\n'));

        // The menu opens at the button's lower left corner.
        QPoint shownAt;
        // Set before the click, because the open menu runs its own event loop inside mouseClick().
        // The timer fires in that loop, notes the position and closes the menu; without it the
        // click wouldn't return. If no menu opens, the point stays at (0, 0).
        QTimer::singleShot(0, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                shownAt = popup->pos();
                popup->close();
            }
        });
        QPushButton *button = e->SnippetVariableSelectorButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(shownAt, button->mapToGlobal(QPoint(0, button->height())));
    });
}

TEST_F(ShortcutEditor, resizing_grows_the_list_and_keeps_the_edit_area_at_the_right)
{
    open(ShortcutEditorDialog::ShortcutList, cue.get(), [&](EditShortcuts2Dialog *e) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
        const QRect list = e->shortcutList()->geometry();
        const QRect box = e->EditBox()->geometry();
        const QRect add = e->AddButton()->geometry();
        const QRect done = e->DoneButton()->geometry();
        // The window opens at 760 by 520, so this adds 140 in width and 80 in height, the two
        // numbers used in all the checks below.
        e->resize(900, 600);
        // A window system may apply the new size later, so this waits until the list has grown.
        // The other positions come from the same layout and can then be read directly.
        QTRY_COMPARE_WITH_TIMEOUT(e->shortcutList()->geometry(), list.adjusted(0, 0, 140, 80),
                                  10000);
        EXPECT_EQ(e->ShortcutFilterPopup()->width(), 300 + 140);
        // translated() moves the box right by the added width, and adjusted() lets its lower edge
        // follow the added height; its own width stays.
        EXPECT_EQ(e->EditBox()->geometry(), box.translated(140, 0).adjusted(0, 0, 0, 80));
        EXPECT_EQ(e->AddButton()->geometry(), add.translated(0, 80));
        EXPECT_EQ(e->DoneButton()->geometry(), done.translated(140, 80));
    });
}

// The window as the user sees it with a command shortcut; with QIX_SHOT_DIR set the pictures
// are kept there.
TEST_F(ShortcutEditor, renders_a_command_and_a_snippet)
{
    QImage command, snippet;
    open(ShortcutEditorDialog::ShortcutList, cue.get(), [&](EditShortcuts2Dialog *e) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
        command = e->grab().toImage();
        const auto *help = e->findChild<QLabel *>(u"StaticText2"_s);
        ASSERT_NE(help, nullptr);
        // heightForWidth() is the height the wrapped text needs at the present width, so a smaller
        // label would lose its last line.
        EXPECT_GE(help->height(), help->heightForWidth(help->width())) << "no line cut off";
        // Together with the next check this keeps the help text between the snippet field and the
        // variables button, touching neither.
        EXPECT_LE(help->geometry().bottom(), e->SnippetVariableSelectorButton()->y());
        EXPECT_LE(e->SnippetField()->geometry().bottom(), help->y());
        // Changing the set clears the selection, so the snippet must be selected afterwards or the
        // second picture would show an empty edit area.
        e->ShortcutFilterPopup()->setCurrentIndex(1);
        e->selectShortcut(interviewer.get());
        snippet = e->grab().toImage();
    });
    ASSERT_FALSE(command.isNull());
    // Equal pictures would mean that the switch to the snippet never showed.
    EXPECT_NE(command, snippet);
    keepShot(command, u"shortcuteditor-command.png"_s);
    keepShot(snippet, u"shortcuteditor-snippet.png"_s);
}

} // namespace
