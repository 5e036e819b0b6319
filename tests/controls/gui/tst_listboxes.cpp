/*
 * Checks how list widgets copy their selected rows and which keys they keep from the window around
 * them. ExportableListBox and an ordinary table view both copy through an ExportableListBehaviour,
 * which puts tabs between columns and line ends between rows. CustomCopyListbox instead signals
 * its owner that a copy is wanted, and enables the Edit menu's item according to the selection.
 * The tests that press keys need the window active and the list focused first, because both the
 * list's keys and the window's shortcuts depend on that.
 */
#include "support/printers.h"

#include "base/gui/menuitemlookup.h"
#include "controls/gui/customcopylistbox.h"
#include "controls/gui/exportablelistbehaviour.h"
#include "controls/gui/exportablelistbox.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A shown window with a five-row, three-column list and window-wide Copy and Select All
// shortcuts that must not take the list's keys.
class ListBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The window owns the list as its child and deletes it, so the fixture has no clean-up of
        // its own.
        list = new ExportableListBox(&window);
        list->setColumnCount(3);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Row 1 has an empty middle cell, so that the tests can see that it still takes up its
        // column in the copied text.
        const QList<QStringList> rows = {{u"a1"_s, u"a2"_s, u"a3"_s},
                                         {u"b1"_s, QString(), u"b3"_s},
                                         {u"c1"_s, u"c2"_s, u"c3"_s},
                                         {u"d1"_s, u"d2"_s, u"d3"_s},
                                         {u"e1"_s, u"e2"_s, u"e3"_s}};
        for (const QStringList &row : rows)
            list->addTopLevelItem(new QTreeWidgetItem(row));
        windowCopy = addShortcut(QKeySequence::Copy);
        windowSelectAll = addShortcut(QKeySequence::SelectAll);
        window.resize(300, 200);
        list->resize(300, 200);
        window.show();
        window.activateWindow();
        // Shortcuts fire only in an active window. If it never becomes active, the setup ends here
        // and the test body isn't run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        // A known text on the clipboard lets a test tell "nothing copied" from "something copied".
        QGuiApplication::clipboard()->setText(u"before"_s);
    }
    // A shortcut on a window's action works for every widget inside it by default, so it fires
    // unless the focused list claims the key first.
    QAction *addShortcut(QKeySequence::StandardKey key)
    {
        auto *action = new QAction(&window);
        action->setShortcut(key);
        window.addAction(action);
        return action;
    }
    void select(std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (int row : rows)
            list->topLevelItem(row)->setSelected(true);
    }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
    QStringList menuTexts()
    {
        // The menu and its actions live only as long as this call, so the texts are copied out.
        QMenu menu;
        EXPECT_TRUE(list->behaviour()->constructContextualMenu(menu));
        QStringList texts;
        for (const QAction *action : menu.actions())
            texts.append(action->text());
        return texts;
    }

    QWidget window;
    ExportableListBox *list = nullptr;
    QAction *windowCopy = nullptr;
    QAction *windowSelectAll = nullptr;
};

} // namespace

TEST_F(ListBoxTest, copies_selected_rows_in_row_order_with_tabs_and_no_final_line_end)
{
    // Selected in the order 3, 1 but expected as 1, 3, so the order of selecting plays no part.
    // The empty cell of row 1 leaves two tabs in a row.
    select({3, 1});
    EXPECT_TRUE(list->doCopy());
    EXPECT_EQ(clipboard(), u"b1\t\tb3\nd1\td2\td3"_s);
}

TEST_F(ListBoxTest, ctrl_c_copies_and_ctrl_a_selects_all_instead_of_the_window_shortcuts)
{
    QSignalSpy copyShortcut(windowCopy, &QAction::triggered);
    QSignalSpy selectAllShortcut(windowSelectAll, &QAction::triggered);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->selectedItems().size(), 5);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Five rows are parted by four line ends; a fifth would mean one after the last row.
    EXPECT_EQ(clipboard().count(u'\n'), 4);
    EXPECT_TRUE(clipboard().startsWith(u"a1\ta2\ta3\n"_s));
    EXPECT_EQ(copyShortcut.count(), 0);
    EXPECT_EQ(selectAllShortcut.count(), 0);
}

// Tries all three ways to copy: the method, the key and the menu item. With nothing selected each
// must leave the clipboard's text alone, and the method and the menu item still report the request
// as handled.
TEST_F(ListBoxTest, copy_without_a_selection_leaves_the_clipboard_and_counts_as_handled)
{
    list->clearSelection();
    EXPECT_TRUE(list->doCopy());
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QMenu menu;
    list->behaviour()->constructContextualMenu(menu);
    EXPECT_TRUE(list->behaviour()->contextualMenuAction(menu.actions().first()));
    EXPECT_EQ(clipboard(), u"before"_s);
}

TEST_F(ListBoxTest, menu_offers_select_all_only_where_several_rows_may_be_selected)
{
    EXPECT_EQ(menuTexts(), (QStringList{u"Copy"_s, u"Select All"_s}));
    QMenu menu;
    list->behaviour()->constructContextualMenu(menu);
    EXPECT_TRUE(list->behaviour()->contextualMenuAction(menu.actions().at(1)));
    EXPECT_EQ(list->selectedItems().size(), 5);
    // An action the list didn't put in the menu is refused with false, so the caller can tell that
    // it is still unhandled.
    QAction foreign(u"Paste"_s);
    EXPECT_FALSE(list->behaviour()->contextualMenuAction(&foreign));

    // The selection mode is looked at when the menu is built, so changing it later takes Select
    // All away from the next menu.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    EXPECT_EQ(menuTexts(), QStringList{u"Copy"_s});
}

TEST_F(ListBoxTest, a_single_selection_list_passes_ctrl_a_on)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    select({2});
    // False means that the list did nothing, and the key press below must then reach the window's
    // shortcut.
    EXPECT_FALSE(list->doSelectAll());
    QSignalSpy selectAllShortcut(windowSelectAll, &QAction::triggered);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectAllShortcut.count(), 1) << "the key went on to the window";
    EXPECT_EQ(list->selectedItems().size(), 1);
}

TEST_F(ListBoxTest, expanded_rows_copy_their_children_in_display_order)
{
    QTreeWidgetItem *parent = list->topLevelItem(1);
    auto *child = new QTreeWidgetItem(parent, QStringList{u"b.1"_s, u"x"_s, u"y"_s});
    parent->setExpanded(true);
    select({1, 2});
    // Has to come after select, which begins by clearing the whole selection.
    child->setSelected(true);
    EXPECT_EQ(list->copyText(), u"b1\t\tb3\nb.1\tx\ty\nc1\tc2\tc3"_s);
}

TEST(ExportableListBehaviour, a_one_column_table_view_copies_lines_without_tabs)
{
    QStandardItemModel model(3, 1);
    for (int row = 0; row < 3; ++row)
        model.setItem(row, 0, new QStandardItem(u"row %1"_s.arg(row)));
    QTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    ExportableListBehaviour *rows = ExportableListBehaviour::install(&view);
    // Installing twice on one view returns the behaviour already there, so a key press can't be
    // handled by two of them.
    EXPECT_EQ(ExportableListBehaviour::install(&view), rows);
    view.selectRow(2);
    // selectRow replaces the selection, so row 0 is added through the selection model. It comes
    // second but must be copied first.
    view.selectionModel()->select(model.index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    rows->doCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"row 0\nrow 2"_s);
}

namespace {

struct CopyListFixture
{
    CopyListFixture()
    {
        // Starts disabled, so the item can be enabled afterwards only through the list.
        editCopy.setEnabled(false);
        items.add(u"EditCopy"_s, &editCopy);
        list.setColumnCount(2);
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{u"Pedal"_s, u"USB"_s}));
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{u"Pad"_s, u"USB"_s}));
    }
    QAction editCopy{u"Copy"_s};
    MapMenuItemLookup items;
    // Takes the address of the lookup, so it is declared below it: built after it and destroyed
    // before it.
    CustomCopyListbox list{&items};
};

} // namespace

TEST(CustomCopyListbox, enables_edit_copy_only_while_rows_are_selected)
{
    CopyListFixture f;
    f.list.Event_EnableMenuItems();
    EXPECT_FALSE(f.editCopy.isEnabled());
    f.list.topLevelItem(1)->setSelected(true);
    f.list.Event_EnableMenuItems();
    EXPECT_TRUE(f.editCopy.isEnabled());

    CustomCopyListbox unconnected;
    unconnected.Event_EnableMenuItems(); // no lookup: nothing to enable, nothing breaks
}

TEST(CustomCopyListbox, copy_goes_to_the_owner_and_is_handled_either_way)
{
    CopyListFixture f;
    EXPECT_TRUE(f.list._EditCopy_Action()) << "handled with nobody listening";
    // From here on somebody listens. The call before this isn't recorded, so the next one makes
    // the count 1.
    QSignalSpy copies(&f.list, &CustomCopyListbox::customCopy);
    EXPECT_TRUE(f.list._EditCopy_Action());
    ASSERT_EQ(copies.count(), 1);
    EXPECT_EQ(copies.at(0).at(0).value<CustomCopyListbox *>(), &f.list);

    QWidget window;
    f.list.setParent(&window);
    auto *windowCopy = new QAction(&window);
    windowCopy->setShortcut(QKeySequence::Copy);
    window.addAction(windowCopy);
    QSignalSpy shortcut(windowCopy, &QAction::triggered);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    f.list.setFocus();
    QTest::keyClick(&f.list, Qt::Key_C, Qt::ControlModifier);
    // One signal from the direct call and one from the key press; the window's own shortcut must
    // not have fired.
    EXPECT_EQ(copies.count(), 2);
    EXPECT_EQ(shortcut.count(), 0);
    // The list is a member of the fixture, not a heap object. Left as a child, it would be deleted
    // by the window's destructor, which runs before the fixture's.
    f.list.setParent(nullptr);
}
