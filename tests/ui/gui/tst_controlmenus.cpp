// The program's own controls in the Edit and Transcript menus: the captions a focused control
// gives its items go with the focus, and what a control sets on the shared actions during a
// pass is what the menus show and what a key or a choice is judged by.
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/transcriptfield.h"
#include "support/printers.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class ControlMenus : public testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setMenuBar(registry.buildMenuBar(&window));
        plain = new QLineEdit(&window);
        button = new QPushButton(u"OK"_s, &window);
        layout->addWidget(plain);
        layout->addWidget(button);
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void add(QWidget *control)
    {
        window.layout()->addWidget(control);
        control->show(); // the layout would show it only later, and a hidden one takes no focus
    }
    /// Opens a menu as the user does (the pass runs, the menu fills) and returns it.
    QMenu *open(const char *menu)
    {
        QMenu *shown = registry.windowMenu(&window, QLatin1String(menu));
        EXPECT_NE(shown, nullptr) << menu;
        if (shown)
            emit shown->aboutToShow();
        return shown;
    }
    /// The texts of Undo and Redo in the opened Edit menu.
    QStringList undoRedo()
    {
        const QList<QAction *> actions = open("EditMenu")->actions();
        return {actions.at(0)->text(), actions.at(1)->text()};
    }
    const MenuItem &item(const char *name) { return *registry.model().item(QLatin1String(name)); }
    /// A transcript field with the context a window gives it.
    TranscriptField *addTranscriptField()
    {
        TranscriptFieldServices services;
        services.menuItems = &registry;
        auto *field = new TranscriptField(services, &window);
        add(field);
        auto *context = new MenuHandlers(MenuHandlers::Role::Control, field);
        context->bind(u"EditUndo"_s, [field] { return field->_EditUndo_Action(); });
        context->bind(u"EditRedo"_s, [field] { return field->_EditRedo_Action(); });
        context->bind(u"TranscriptCheckSpelling"_s,
                      [field] { return field->_TranscriptCheckSpelling_Action(); });
        context->setEnabler([field](MenuModel &) { field->Event_EnableMenuItems(); });
        return field;
    }

    MenuRegistry registry;
    QWidget window;
    QLineEdit *plain = nullptr;
    QPushButton *button = nullptr;
};

TEST_F(ControlMenus, managed_controls_captions_give_way_when_the_focus_moves_on)
{
    auto *area = new QixTextArea(&window);
    auto *field = new QixTextField(&window);
    add(area);
    add(field);
    const QStringList standard{u"&Undo"_s, u"R&edo"_s};
    for (QWidget *managed : {static_cast<QWidget *>(area), static_cast<QWidget *>(field)}) {
        SCOPED_TRACE(managed->metaObject()->className());
        managed->setFocus();
        QTest::keyClicks(managed, u"hello"_s);
        EXPECT_EQ(undoRedo(), (QStringList{u"&Undo Typing"_s, u"Can't R&edo"_s}));

        plain->setFocus();
        EXPECT_EQ(undoRedo(), standard) << "a plain Qt field";
        EXPECT_EQ(item("EditUndo").caption(), u"&Undo"_s);

        managed->setFocus();
        EXPECT_EQ(undoRedo()[0], u"&Undo Typing"_s);
        button->setFocus();
        EXPECT_EQ(undoRedo(), standard) << "a control that takes no text";
        EXPECT_FALSE(item("EditUndo").isEnabled());
    }
}

// The way CustomCopyListbox and TranscriptField answer the menus: through the item lookup,
// on the shared actions.
TEST_F(ControlMenus, what_a_control_sets_on_a_shared_action_stays_for_the_pass_and_comes_back)
{
    auto *list = new QListWidget(&window);
    list->addItems({u"one"_s, u"two"_s});
    add(list);
    auto *context = new MenuHandlers(MenuHandlers::Role::Control, list);
    context->bind(u"EditCopy"_s, [] { return true; });
    context->setEnabler([this, list](MenuModel &) {
        QAction *copy = registry.menuItem(u"EditCopy"_s);
        copy->setEnabled(!list->selectedItems().isEmpty());
        copy->setText(u"&Copy Rows"_s);
        QAction *spelling = registry.menuItem(u"TranscriptCheckSpelling"_s);
        spelling->setCheckable(true);
        spelling->setChecked(true);
    });
    list->setFocus();
    QAction *copy = open("EditMenu")->actions().at(4);
    EXPECT_EQ(copy->text(), u"&Copy Rows"_s);
    EXPECT_FALSE(copy->isEnabled()) << "no row chosen";
    EXPECT_TRUE(item("TranscriptCheckSpelling").isChecked());

    // No menu opens in between, so the shared action still reads the list's caption.
    plain->setFocus();
    registry.runPass(&window);
    EXPECT_EQ(item("EditCopy").caption(), u"&Copy"_s);
    list->setFocus();
    registry.runPass(&window);
    EXPECT_EQ(item("EditCopy").caption(), u"&Copy Rows"_s) << "the same text set again counts";
    EXPECT_FALSE(registry.choose(&window, u"EditCopy"_s));

    list->setCurrentRow(1);
    EXPECT_TRUE(registry.choose(&window, u"EditCopy"_s));
    open("EditMenu");
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(copy->text(), u"&Copy Rows"_s);
    EXPECT_TRUE(open("TranscriptMenu")->actions().at(6)->isChecked());
}

TEST_F(ControlMenus, transcript_field_enables_and_checks_its_items_through_the_registry)
{
    TranscriptField *field = addTranscriptField();

    field->setFocus();
    QTest::keyClicks(field, u"words"_s);
    QMenu *edit = open("EditMenu");
    EXPECT_TRUE(edit->actions().at(0)->isEnabled());
    EXPECT_FALSE(edit->actions().at(1)->isEnabled()) << "nothing to redo";
    QAction *spelling = open("TranscriptMenu")->actions().at(6);
    EXPECT_EQ(spelling, registry.menuItem(u"TranscriptCheckSpelling"_s));
    EXPECT_TRUE(spelling->isEnabled());
    EXPECT_TRUE(spelling->isChecked());

    EXPECT_TRUE(registry.choose(&window, u"TranscriptCheckSpelling"_s));
    EXPECT_FALSE(field->allowSpellChecking());
    open("TranscriptMenu");
    EXPECT_TRUE(spelling->isEnabled());
    EXPECT_FALSE(spelling->isChecked());
    EXPECT_FALSE(item("TranscriptCheckSpelling").isChecked());

    EXPECT_TRUE(registry.choose(&window, u"EditUndo"_s));
    EXPECT_EQ(field->toPlainText(), QString());
    EXPECT_TRUE(open("EditMenu")->actions().at(1)->isEnabled()) << "now there is a redo";
    EXPECT_TRUE(registry.choose(&window, u"EditRedo"_s));
    EXPECT_EQ(field->toPlainText(), u"words"_s);

    plain->setFocus();
    open("TranscriptMenu");
    EXPECT_FALSE(spelling->isEnabled()) << "only the field answers it";
    EXPECT_EQ(undoRedo(), (QStringList{u"&Undo"_s, u"R&edo"_s}));
}

TEST_F(ControlMenus, a_menu_reached_by_sliding_from_another_is_enabled_like_a_clicked_one)
{
    TranscriptField *field = addTranscriptField();
    field->setFocus();
    QTest::keyClicks(field, u"words"_s);

    auto *bar = window.findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QMenu *file = registry.windowMenu(&window, u"FileMenu"_s);
    QMenu *edit = registry.windowMenu(&window, u"EditMenu"_s);
    const auto states = [edit] {
        QStringList enabled;
        for (QAction *action : edit->actions()) {
            if (!action->isSeparator())
                enabled.append(action->text() + (action->isEnabled() ? u" on"_s : u" off"_s));
        }
        return enabled;
    };
    // Clicked straight away.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 5000));
    const QStringList direct = states();
    ASSERT_TRUE(direct.contains(u"&Undo on"_s) && direct.contains(u"Select &All on"_s))
        << direct.join(u", "_s).toStdString();
    edit->hide();
    ASSERT_TRUE(QTest::qWaitFor([edit] { return !edit->isVisible(); }, 5000));
    field->setFocus();

    // File opened, then the pointer slides along the bar to Edit.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 5000));
    // With a menu open the pointer's moves reach the open menu's window, as the window system
    // delivers them; the menu hands those over the bar on to the bar.
    const QPoint overEdit = bar->mapToGlobal(bar->actionGeometry(edit->menuAction()).center());
    QTest::mouseMove(file->windowHandle(), file->mapFromGlobal(overEdit));
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 5000));
    EXPECT_EQ(states(), direct);
    edit->hide();
}

// The library in front of a transcript window: the menus show the library's marks, none left
// over from the window behind, on the shared actions and in the opened menu alike.
TEST_F(ControlMenus, a_window_in_front_that_sets_no_marks_shows_none)
{
    auto *transcript = new MenuHandlers(MenuHandlers::Role::Window, &window);
    transcript->bind(u"ViewTimeline"_s, [] { return true; });
    transcript->setEnabler([](MenuModel &menus) {
        menus.setEnabled(u"ViewTimeline"_s, true);
        menus.setChecked(u"ViewTimeline"_s, true);
    });
    QWidget library;
    auto *layout = new QVBoxLayout(&library);
    layout->setMenuBar(registry.buildMenuBar(&library));
    library.resize(300, 200);
    library.show();

    QAction *timeline = registry.menuItem(u"ViewTimeline"_s);
    ASSERT_TRUE(open("ViewMenu")->actions().contains(timeline));
    EXPECT_TRUE(timeline->isChecked());

    QMenu *view = registry.windowMenu(&library, u"ViewMenu"_s);
    ASSERT_NE(view, nullptr);
    emit view->aboutToShow();
    ASSERT_TRUE(view->actions().contains(timeline));
    EXPECT_FALSE(timeline->isChecked()) << "no stale mark from the window behind";
    EXPECT_FALSE(item("ViewTimeline").isChecked());

    open("ViewMenu");
    EXPECT_TRUE(timeline->isChecked()) << "the transcript's mark again";
}

} // namespace
