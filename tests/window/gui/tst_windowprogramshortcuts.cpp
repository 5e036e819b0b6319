// The Shortcuts and Snippets windows as the program makes them, beside its document window.
#include "programtesting.h"

#include "app/appwindowmanager.h"
#include "controls/gui/transcriptfield.h"
#include "input/gui/editshortcuts2dialog.h"
#include "input/gui/entersnippetwindow.h"
#include "input/gui/quickrefwindow.h"
#include "input/gui/shortcutlistbox.h"
#include "input/gui/snippetvariableselector.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"
#include "ui/gui/floatingwindows.h"
#include "ui/gui/menuregistry.h"
#include "ui/menumodel.h"

#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

TEST(WindowProgramShortcuts, the_tools_windows_are_filled_and_the_picker_serves_the_front_window)
{
    ProgramFixture f;
    QuickRefWindow *quickRef = f.hooks.shortcutsWindow();
    EnterSnippetWindow *picker = f.hooks.snippetsWindow();
    ASSERT_NE(quickRef, nullptr);
    ASSERT_NE(picker, nullptr);
    AppWindowManager *manager = f.app->windowManager();
    EXPECT_EQ(quickRef->shell(), manager->floatingWindow(FloatingWindows::Shortcuts));
    EXPECT_EQ(picker->shell(), manager->floatingWindow(FloatingWindows::Snippets));
    EXPECT_EQ(quickRef->shell()->objectName(), u"QuickRefWindow"_s);
    EXPECT_EQ(picker->shell()->objectName(), u"EnterSnippetWindow"_s);
    // The default set: eight commands and two snippets.
    EXPECT_EQ(quickRef->ListBox1()->count(), 8);
    EXPECT_EQ(picker->ListBox1()->count(), 2);

    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    QWidget *shell = picker->shell();
    shell->hide();
    MenuRegistry &menus = f.app->menus();
    menus.runPass(w);
    EXPECT_TRUE(menus.model().item(u"EditInsertSnippet"_s)->isEnabled());
    quickRef->shell()->hide();
    EXPECT_TRUE(menus.choose(w, u"ToolsShortcuts"_s));
    EXPECT_TRUE(quickRef->shell()->isVisible()) << "Tools > Show Shortcuts";

    EXPECT_TRUE(menus.choose(w, u"EditInsertSnippet"_s));
    EXPECT_TRUE(shell->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell));
    EXPECT_TRUE(f.app->isSnippetWindowActive());
    EXPECT_TRUE(menus.choose(w, u"FileClose"_s));
    EXPECT_FALSE(shell->isVisible()) << "Close Window hid the picker";
    EXPECT_TRUE(w->isVisible()) << "and left the document open";

    // A snippet chosen with Return goes in once its key event is over, the text focused.
    picker->invoke(u"act"_s);
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell));
    QTest::keyClick(picker->ListBox1(), Qt::Key_Return);
    EXPECT_FALSE(shell->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(w->MyTranscript()->toPlainText(), u"(ACTIVITY)"_s, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(w->MyTranscript()->hasFocus(), 10000);

    // Do It runs a command of the list on the front window: the Select Snippet command opens
    // the picker.
    auto select = std::make_shared<QZ_Shortcut>();
    select->action = 51;
    f.hooks.shortcuts()->add(select);
    f.hooks.shortcuts()->broadcastChange();
    quickRef->ListBox1()->selectShortcut(select.get());
    quickRef->PerformButton()->click();
    EXPECT_TRUE(shell->isVisible());

    // Once the picker's list has lost the focus, Close Window closes the document (another
    // window keeps the program running).
    ASSERT_NE(f.newWindow(), nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_FALSE(f.app->isSnippetWindowActive());
    QPointer<TranscriptWindow> closing = w;
    f.runner.addAnswer(DialogAnswer::Alternate); // Don't Save
    EXPECT_TRUE(menus.choose(w, u"FileClose"_s));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

// On Linux, File > Exit answers the desktop's Quit key; a user's shortcut on that key still
// takes the press first, as every shortcut beats a menu key.
TEST(WindowProgramShortcuts, exit_answers_the_desktops_quit_key)
{
    ProgramFixture f;
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    QMenu *file = f.app->menus().windowMenu(w, u"FileMenu"_s);
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    QAction *exit = nullptr;
    for (QAction *action : file->actions()) {
        if (action->text() == u"E&xit"_s)
            exit = action;
    }
    ASSERT_NE(exit, nullptr);
    // The offscreen platform's key scheme is Windows', which has no Quit key.
    const QKeySequence platform(QKeySequence::Quit);
    EXPECT_EQ(exit->shortcut(), platform.isEmpty() ? QKeySequence(u"Ctrl+Q"_s) : platform);
}

TEST(WindowProgramShortcuts, the_editor_is_offered_on_the_runs_set_with_the_windows_variables)
{
    ProgramFixture f;
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    MenuRegistry &menus = f.app->menus();
    menus.runPass(w);
    EXPECT_TRUE(menus.model().item(u"MediaEditShortcuts"_s)->isEnabled());
    EXPECT_TRUE(menus.model().item(u"EditEditSnippets"_s)->isEnabled());
    EXPECT_TRUE(f.hooks.shortcutsWindow()->EditButton()->isEnabled());
    EXPECT_TRUE(f.hooks.snippetsWindow()->EditButton()->isEnabled());

    std::unique_ptr<ShortcutEditorDialog> made = f.hooks.createShortcutEditor();
    auto *editor = dynamic_cast<EditShortcuts2Dialog *>(made.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->shortcutList()->count(), 8) << "the default set's commands";
    const QList<QAction *> variables
        = editor->SnippetVariableSelectorButton()->variableMenu()->actions();
    ASSERT_EQ(variables.size(), 21);
    EXPECT_EQ(variables.first()->text(), u"{$concat()}"_s);
    EXPECT_EQ(variables.last()->text(), u"{$version}"_s);
}
