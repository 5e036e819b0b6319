// The enabling pass and the delivery of chosen items over a chain of contexts.
#include "support/printers.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"
#include "ui/menurouter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Drives a MenuRouter over a fresh model and a chain of four handler sets, and watches what ends
// up enabled, captioned, checked or called. The tests first bind handlers or set enablers, then
// either call runPass to refresh the items or choose to deliver one. Since choose refreshes the
// state itself before it runs anything, tests of delivery need no pass of their own. Handlers and
// enablers note their turn in the shared calls list, which is how order is checked.
class Router : public testing::Test
{
protected:
    using Role = MenuHandlers::Role;

    // Dereferences without a check, so the name must be that of an item still in the model.
    MenuItem &item(const char *name) { return *model.item(QLatin1String(name)); }
    bool enabled(const char *name) { return item(name).isEnabled(); }

    // Declared before the handler sets because their initialisers take its address, and so
    // destroyed after them.
    QObject owner;
    MenuModel model;
    MenuRouter router;
    MenuHandlers control{Role::Control, &owner};
    MenuHandlers window{Role::Window, &owner};
    MenuHandlers pane{Role::Pane, &owner};
    MenuHandlers application{Role::Application, &owner};
    // Runs from the focused control outward. Delivery follows this order, enablers run in the
    // opposite one, and tests leave entries out to imitate a change of focus or front window.
    MenuRouter::Chain chain{&control, &window, &pane, &application};
    QStringList calls;
};

TEST_F(Router, enables_auto_items_only_where_a_context_binds_them)
{
    window.bind(u"TranscriptWordCount"_s, [] { return true; });
    application.bind(u"FileNew"_s, [] { return true; });
    // Switched on by hand first, so the check below shows that the pass turns it off and not
    // merely that it started off.
    item("FileNew").setEnabled(true);
    router.runPass(model, chain);
    EXPECT_TRUE(enabled("TranscriptWordCount")) << "auto-enabled and bound";
    EXPECT_FALSE(enabled("TranscriptSettings")) << "auto-enabled but nobody answers it";
    EXPECT_FALSE(enabled("FileNew")) << "not auto-enabled: only an enabler enables it";
    EXPECT_TRUE(enabled("FileMenu")) << "top menus are always usable";
    EXPECT_TRUE(enabled("HelpDebug")) << "an auto-enabled submenu";
    // The builder marks this separator auto-enabled, yet with nothing bound to it the pass leaves
    // it disabled.
    EXPECT_FALSE(enabled("UntitledSeparator12"));

    router.runPass(model, {&application});
    EXPECT_FALSE(enabled("TranscriptWordCount")) << "the window is no longer in front";
}

TEST_F(Router, runs_enablers_from_the_application_to_the_focused_control)
{
    // The application and the control write opposite values to EditCopy. The control runs last, so
    // its value stands and the item ends enabled.
    application.setEnabler([&](MenuModel &m) {
        calls << "application";
        m.setEnabled(u"EditCopy"_s, false);
    });
    pane.setEnabler([&](MenuModel &) { calls << "pane"; });
    window.setEnabler([&](MenuModel &m) {
        calls << "window";
        // Set before the throw, so the check on FileSave shows that what an enabler did before
        // failing is kept.
        m.setEnabled(u"FileSave"_s, true);
        throw std::runtime_error("enabler failed");
    });
    control.setEnabler([&](MenuModel &m) {
        calls << "control";
        m.setEnabled(u"EditCopy"_s, true);
    });
    QStringList errors;
    router.setErrorHandler([&](std::exception_ptr) { errors << "error"; });
    router.runPass(model, chain);
    EXPECT_EQ(calls, (QStringList{"application", "pane", "window", "control"}));
    EXPECT_TRUE(enabled("EditCopy"));
    EXPECT_TRUE(enabled("FileSave"));
    EXPECT_EQ(errors.size(), 1) << "a failing enabler is reported, the pass goes on";
}

TEST_F(Router, a_caption_set_by_enabling_code_lasts_while_passes_set_it)
{
    // Runs only in passes whose chain contains the control; that is what the shorter chains below
    // rely on.
    control.setEnabler([](MenuModel &m) { m.item(u"EditUndo"_s)->setCaption(u"&Undo Typing"_s); });
    router.runPass(model, chain);
    EXPECT_EQ(item("EditUndo").caption(), u"&Undo Typing"_s);
    // Noted between two identical passes. If the second one visibly put back "&Undo" before
    // setting the caption again, the revision would move.
    const quint64 revision = model.revision();
    router.runPass(model, chain);
    EXPECT_EQ(item("EditUndo").caption(), u"&Undo Typing"_s);
    EXPECT_EQ(model.revision(), revision) << "the same caption again changes nothing";

    router.runPass(model, {&window, &application});
    EXPECT_EQ(item("EditUndo").caption(), u"&Undo"_s) << "the control lost the focus";
    router.runPass(model, chain);
    EXPECT_EQ(item("EditUndo").caption(), u"&Undo Typing"_s);

    item("EditUndo").setCaption(u"Undo Everything"_s); // outside a pass: the item's own now
    router.runPass(model, {&application});
    EXPECT_EQ(item("EditUndo").caption(), u"Undo Everything"_s);
}

TEST_F(Router, check_marks_belong_to_the_front_window_of_each_pass)
{
    // The transcript window marks its view items; the library window in front marks none.
    window.setEnabler([](MenuModel &m) {
        m.setChecked(u"ViewTimeline"_s, true);
        m.setChecked(u"TranscriptDisplayCurrentFrameRate"_s, true);
    });
    // A second window without an enabler: in front, it has nothing to say about marks.
    MenuHandlers library{Role::Window, &owner};
    application.setEnabler([](MenuModel &m) { m.setChecked(u"MediaEnableShortcuts"_s, true); });
    item("ViewRemote").setChecked(true); // a mark set outside any pass

    router.runPass(model, chain);
    EXPECT_TRUE(item("ViewTimeline").isChecked());
    router.runPass(model, chain);
    EXPECT_TRUE(item("ViewTimeline").isChecked()) << "set again by the same window";

    // The transcript window is not in this chain, so marks that its enabler set in the earlier
    // passes have to be dropped.
    router.runPass(model, {&library, &application});
    EXPECT_FALSE(item("ViewTimeline").isChecked()) << "no stale mark from the window behind";
    EXPECT_FALSE(item("TranscriptDisplayCurrentFrameRate").isChecked());
    EXPECT_TRUE(item("MediaEnableShortcuts").isChecked()) << "the application sets its own";
    EXPECT_TRUE(item("ViewRemote").isChecked()) << "a mark no pass set stays";

    router.runPass(model, chain);
    EXPECT_TRUE(item("ViewTimeline").isChecked()) << "the transcript window in front again";
}

TEST_F(Router, items_made_by_a_pass_keep_their_captions)
{
    MenuItem *windowMenu = model.item(u"WindowMenu"_s);
    application.setEnabler([&](MenuModel &m) {
        // The builder gives the Window menu six children, so the entry is made in the first pass
        // only and the second pass finds seven.
        if (windowMenu->childCount() == 6)
            m.append(*windowMenu, MenuItemKind::WindowEntry, QString())->setCaption(u"Interview"_s);
    });
    router.runPass(model, chain);
    // The pass under test: its enabler no longer sets the caption, which must survive although
    // captions set by a pass on existing items are otherwise taken back.
    router.runPass(model, chain);
    ASSERT_EQ(windowMenu->childCount(), 7);
    EXPECT_EQ(windowMenu->child(6)->caption(), u"Interview"_s);
}

TEST_F(Router, delivers_from_the_control_outward_until_a_handler_takes_it)
{
    // The builder leaves FileSave without auto-enabling; with it on, a binding is enough for
    // choose to find the item enabled.
    item("FileSave").setAutoEnable(true);
    // Returning false passes the item on to the next context. The pane returns true, so the
    // application's handler is not reached.
    control.bind(u"FileSave"_s, [&] { calls << "control"; return false; });
    window.bind(u"FileSave"_s, [&] { calls << "window"; return false; });
    pane.bind(u"FileSave"_s, [&] { calls << "pane"; return true; });
    application.bind(u"FileSave"_s, [&] { calls << "application"; return true; });
    EXPECT_TRUE(router.choose(model, chain, item("FileSave")));
    EXPECT_EQ(calls, (QStringList{"control", "window", "pane"}));
}

TEST_F(Router, a_disabled_item_runs_nothing_and_an_enabled_one_runs_at_once)
{
    // Captured by reference, so the enabler sees the change made further down without being set
    // again.
    bool canSave = false;
    window.bind(u"FileSave"_s, [&] { calls << "save"; return true; });
    window.setEnabler([&](MenuModel &m) { m.setEnabled(u"FileSave"_s, canSave); });
    item("FileSave").setEnabled(true); // what an earlier pass may have left
    EXPECT_FALSE(router.choose(model, chain, item("FileSave")));
    EXPECT_TRUE(calls.isEmpty());
    canSave = true; // no pass ran since
    // Succeeds without a runPass in between, because the item's state is worked out at the moment
    // of choosing.
    EXPECT_TRUE(router.choose(model, chain, item("FileSave")));
    EXPECT_EQ(calls, QStringList{"save"});
}

TEST_F(Router, family_handlers_get_the_members_index)
{
    // Added for its index alone: the template is 0 and this one is 1, which makes the next member
    // 2.
    model.addFamilyMember(MenuItemKind::FileExportFormat);
    MenuItem *third = model.addFamilyMember(MenuItemKind::FileExportFormat);
    QList<int> indexes;
    window.bindFamily(u"FileExportFormat"_s, [&](int index) {
        indexes << index;
        return true;
    });
    EXPECT_TRUE(router.choose(model, chain, *third));
    // The template goes to the same family handler as the added members, with index 0.
    EXPECT_TRUE(router.choose(model, chain, *model.item(u"FileExportFormat"_s, 0)));
    EXPECT_EQ(indexes, (QList<int>{2, 0}));
}

TEST_F(Router, kinds_enable_themselves_and_act_instead_of_handlers)
{
    MenuRouter::KindBehaviour toggle;
    // Called during the pass with the item itself, so a kind can enable and caption its items
    // without an enabler in the chain.
    toggle.enable = [&](MenuItem &i) {
        i.setEnabled(true);
        i.setCaption(u"Hide Tips"_s);
    };
    toggle.run = [&](MenuItem &i) {
        calls << i.name();
        return true;
    };
    router.setBehaviour(MenuItemKind::ToggleFloatingWindow, toggle);
    // Bound to the same item on purpose: the kind's run takes its place, so "handler" must not
    // appear in the calls.
    application.bind(u"ToolsTips"_s, [&] { calls << "handler"; return true; });
    EXPECT_TRUE(router.choose(model, chain, item("ToolsTips")));
    EXPECT_EQ(item("ToolsTips").caption(), u"Hide Tips"_s);
    EXPECT_EQ(calls, QStringList{u"ToolsTips"_s});
}

TEST_F(Router, a_handlers_exception_goes_to_the_error_handler)
{
    item("FileNew").setAutoEnable(true);
    // The return type is written out because a body that only throws would be deduced as void.
    application.bind(u"FileNew"_s, []() -> bool { throw std::out_of_range("index 5"); });
    // An exception_ptr keeps the exception alive after the handler returns, so it can be examined
    // below.
    std::exception_ptr seen;
    router.setErrorHandler([&](std::exception_ptr e) { seen = e; });
    EXPECT_TRUE(router.choose(model, chain, item("FileNew"))) << "reported, so handled";
    // Rethrowing a null exception_ptr is undefined behaviour, so the test must stop here if
    // nothing was reported.
    ASSERT_TRUE(seen);
    EXPECT_THROW(std::rethrow_exception(seen), std::out_of_range);
}

TEST_F(Router, an_item_removed_by_the_pass_is_not_run)
{
    // Comes after the six items of the builder and so sits at position 6, where the enabler's
    // removal below begins.
    MenuItem *entry = model.append(item("WindowMenu"), MenuItemKind::WindowEntry, QString());
    entry->setCaption(u"Old"_s);
    application.setEnabler([&](MenuModel &m) { m.removeChildren(*m.item(u"WindowMenu"_s), 6); });
    MenuRouter::KindBehaviour windowEntry;
    windowEntry.run = [&](MenuItem &) {
        calls << "ran";
        return true;
    };
    router.setBehaviour(MenuItemKind::WindowEntry, windowEntry);
    // The entry disappears during the pass that choose makes, after the caller has already handed
    // it over. The result is false and the kind's run is not called.
    EXPECT_FALSE(router.choose(model, chain, *entry));
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
