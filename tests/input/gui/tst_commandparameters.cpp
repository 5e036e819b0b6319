// The command and parameter controls of the shortcut editor and of the foot-pedal assistant.
#include "input/gui/commandparametergroup.h"

#include "controls/gui/kv_slider.h"
#include "controls/gui/qixtextfield.h"
#include "input/remotedefinition.h"

#include "shortcutguitesting.h"
#include "support/defaultlocale.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// A window with the group in it, the numbers in en-US.
struct GroupFixture
{
    // The window is the group's Qt parent while the unique_ptr also owns it. That works because
    // group is declared after window and so dies first, taking itself off the window's children;
    // the other way round it would be deleted twice.
    explicit GroupFixture(CommandParameterGroup::Mode mode = CommandParameterGroup::Mode::Editor)
    {
        RemoteUtils::InitRemote();
        group = std::make_unique<CommandParameterGroup>(mode, &window);
    }

    // The parameter row as the user sees it: caption, slider position or field text, label.
    QString row() const
    {
        // isVisibleTo() asks whether a control would show if the window did, so the row can be
        // read although the window is never shown. Hidden controls add nothing; a command without
        // a parameter gives an empty string.
        QStringList parts;
        if (group->ParamTitle()->isVisibleTo(&window))
            parts << group->ParamTitle()->text();
        if (group->ParamSlider()->isVisibleTo(&window))
            parts << u"%1/%2"_s.arg(group->ParamSlider()->value())
                         .arg(group->ParamSlider()->maximum());
        if (group->ParamField()->isVisibleTo(&window))
            parts << u"[%1]"_s.arg(group->ParamField()->text());
        if (group->ParamLabel()->isVisibleTo(&window))
            parts << group->ParamLabel()->text();
        return parts.join(u' ');
    }
    QString chosen() const { return group->commandPopup()->currentText(); }
    void choose(const QString &description)
    {
        // findText() wants the whole text in its exact case and gives -1 when there is none. The
        // ASSERT leaves only this helper, so the calling test would run on with the old selection.
        const int index = group->commandPopup()->findText(description);
        ASSERT_GE(index, 0) << description.toStdString();
        group->commandPopup()->setCurrentIndex(index);
    }

    // Comes first so that it is already in force when the constructor body builds the group, and
    // is undone after the other members are gone.
    DefaultLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    QWidget window;
    std::unique_ptr<CommandParameterGroup> group;
};

TEST(CommandPopup, lists_every_command_but_the_snippet_one_in_table_order)
{
    GroupFixture f;
    QComboBox *popup = f.group->commandPopup();
    const QList<qint64> ids = {3,  5,  8,  1,  2,  6,  10, 7,  13, 20, 23, 15, 25, 11, 21, 12,
                               22, 14, 24, 62, 63, 60, 61, 40, 31, 41, 42, 32, 30, 4,  51};
    // An ASSERT, because the loop reads ids.at(row): a longer pop-up would run past the 31 ids.
    ASSERT_EQ(popup->count(), 31);
    for (int row = 0; row < popup->count(); ++row)
        EXPECT_EQ(popup->itemData(row).toLongLong(), ids.at(row)) << row;
    EXPECT_EQ(popup->itemText(30), u"Select Snippet"_s);
    EXPECT_EQ(popup->findText(u"Insert Snippet"_s), -1);
    EXPECT_EQ(popup->objectName(), u"ActionPopup"_s);
}

struct ShownCase
{
    const char *name;
    qint64 action;
    QStringList stored; ///< the shortcut's parameter texts
    QString row;        ///< the parameter row as shown
};

class ShownParameter : public testing::TestWithParam<ShownCase>
{
};

TEST_P(ShownParameter, shows_the_stored_value_and_changes_nothing)
{
    const ShownCase &c = GetParam();
    GroupFixture f;
    auto shortcut = shortcutOf(c.action, QString());
    shortcut->setParams(c.stored);
    QSignalSpy changed(f.group.get(), &CommandParameterGroup::shortcutChanged);
    f.group->setShortcut(shortcut);
    EXPECT_EQ(f.row(), c.row);
    // The stored texts are compared, not the numbers shown: 1.25 appears as 1.2x on position 12,
    // and writing that position back would turn the parameter into 1.2.
    EXPECT_EQ(shortcut->params(), c.stored) << "showing is no edit";
    EXPECT_EQ(shortcut->action, c.action);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(f.group->commandPopup()->isEnabled());
}

// The slider rows pin how values map to positions. A rate is ten times its value and a volume the
// value itself. Changes are centred, so -0.3 is 10 - 3 = 7 of 20 and -10 is 100 - 10 = 90 of 200.
// Sizes go in steps of 25 from 25, so 100 is (100 - 25) / 25 = 3. The case names become part of
// the test names, where GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ShownParameter,
    testing::Values(
        ShownCase{"toggle_added_by_the_editor", 3, {u"0"_s}, u"Skip: [0] seconds"_s},
        ShownCase{"skip_back_seconds", 5, {u"2.5"_s}, u"Skip: [2.5] seconds"_s},
        ShownCase{"skip_back_default", 5, {}, u"Skip: [5] seconds"_s},
        ShownCase{"set_play_rate_between_steps", 31, {u"1.25"_s}, u"Play Rate: 12/100 1.2x"_s},
        ShownCase{"change_rate_down", 40, {u"-0.3"_s}, u"Change by: 7/20 -0.3x"_s},
        ShownCase{"set_size_smallest", 30, {u"25"_s}, u"Size: 0/15 25%"_s},
        ShownCase{"set_size_natural", 30, {u"100"_s}, u"Size: 3/15 100%"_s},
        ShownCase{"set_size_largest", 30, {u"400"_s}, u"Size: 15/15 400%"_s},
        ShownCase{"change_volume_down", 41, {u"-10"_s}, u"Change by: 90/200 -10%"_s},
        ShownCase{"set_volume", 32, {u"50"_s}, u"Volume: 50/100 50%"_s},
        ShownCase{"no_parameter", 1, {}, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandParameters, an_unknown_command_disables_the_pop_up_and_shows_the_placeholder)
{
    GroupFixture f;
    // A known command goes first, so that there is a selection for the unknown one to leave alone.
    f.group->setShortcut(shortcutOf(32, QString(), qint64(50)));
    auto unknown = shortcutOf(9999, u"Newer"_s);
    unknown->setParams({u"7"_s});
    f.group->setShortcut(unknown);
    EXPECT_FALSE(f.group->commandPopup()->isEnabled());
    EXPECT_EQ(f.chosen(), u"Set Volume"_s) << "the selection stays as it was";
    EXPECT_EQ(f.group->CommandHelp()->text(),
              RemoteDefinition::unknownDefinition(9999)->helpText());
    EXPECT_EQ(f.row(), QString());
    EXPECT_EQ(unknown->params(), QStringList{u"7"_s});
    f.group->setShortcut(shortcutOf(1, QString()));
    EXPECT_TRUE(f.group->commandPopup()->isEnabled()) << "another shortcut enables it again";
}

TEST(CommandParameters, a_chosen_command_takes_its_default_or_the_value_last_given_to_it)
{
    GroupFixture f;
    auto first = shortcutOf(3, QString(), qint64(0));
    f.group->setShortcut(first);
    QSignalSpy changed(f.group.get(), &CommandParameterGroup::shortcutChanged);
    f.choose(u"Change Play Rate"_s);
    EXPECT_EQ(first->action, 40);
    EXPECT_EQ(first->params(), QStringList{u"0.1"_s});
    EXPECT_EQ(f.row(), u"Change by: 11/20 0.1x"_s);
    EXPECT_EQ(changed.count(), 1);

    f.choose(u"Skip Back"_s);
    // Setting the text is enough to store it; no Enter or change of focus is needed. The value is
    // also remembered under its command, where the second shortcut then finds it in place of the
    // default 5.
    f.group->ParamField()->setText(u"3"_s);
    EXPECT_EQ(first->params(), QStringList{u"3"_s});
    auto second = shortcutOf(1, QString());
    f.group->setShortcut(second);
    f.choose(u"Skip Back"_s);
    EXPECT_EQ(second->params(), QStringList{u"3"_s}) << "cached in this editor";
    f.choose(u"Stop"_s);
    EXPECT_TRUE(second->params().isEmpty());

    // The cache belongs to one group object, so a second group in the same process must not see
    // the 3.
    GroupFixture another;
    auto third = shortcutOf(1, QString());
    another.group->setShortcut(third);
    another.choose(u"Skip Back"_s);
    EXPECT_EQ(third->params(), QStringList{u"5"_s}) << "a new editor starts with the defaults";
}

TEST(CommandParameters, a_lower_slider_maximum_never_stores_the_clamped_position)
{
    GroupFixture f;
    auto shortcut = shortcutOf(41, QString(), qint64(90));
    f.group->setShortcut(shortcut);
    EXPECT_EQ(f.row(), u"Change by: 190/200 90%"_s);
    QSignalSpy changed(f.group.get(), &CommandParameterGroup::shortcutChanged);
    // Set Size has only positions 0 to 15, and a Qt slider clamps its value when the maximum
    // drops: 190 would become 15, which reads as 400%. If that passing change were taken for a
    // user's move, 400 would be stored and cached under command 30, and a second signal sent.
    f.choose(u"Set Size"_s);
    EXPECT_EQ(shortcut->params(), QStringList{u"100"_s});
    EXPECT_EQ(changed.count(), 1) << "setting up the slider stored nothing, not even for a moment";
    EXPECT_FALSE(f.group->cachedParams().contains(30));
    EXPECT_EQ(f.row(), u"Size: 3/15 100%"_s);
}

TEST(CommandParameters, the_label_follows_a_new_type_even_when_the_position_stays)
{
    GroupFixture f;
    f.group->setShortcut(shortcutOf(32, QString(), qint64(50)));
    EXPECT_EQ(f.row(), u"Volume: 50/100 50%"_s);
    // Volume 50 and rate 5.0 both sit on position 50 of 100, so the slider has no change to
    // report. The label has to be refreshed when the shortcut is shown, not by the slider's signal
    // alone, or it would still read 50%.
    f.group->setShortcut(shortcutOf(31, QString(), 5.0));
    EXPECT_EQ(f.row(), u"Play Rate: 50/100 5.0x"_s);
}

TEST(CommandParameters, every_slider_move_is_stored_announced_and_cached)
{
    GroupFixture f;
    auto shortcut = shortcutOf(31, QString(), 1.0);
    f.group->setShortcut(shortcut);
    QSignalSpy changed(f.group.get(), &CommandParameterGroup::shortcutChanged);
    // Rate 1.0 puts the slider on 10, so each of the three positions is a real change; setting the
    // value it already has would send nothing.
    for (int position : {11, 12, 13})
        f.group->ParamSlider()->setValue(position);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(shortcut->params(), QStringList{u"1.3"_s});
    EXPECT_EQ(f.row(), u"Play Rate: 13/100 1.3x"_s);
    EXPECT_DOUBLE_EQ(f.group->cachedParams().value(31).toDouble(), 1.3);
}

TEST(CommandParameters, seconds_that_are_no_number_tint_the_field_and_store_nothing)
{
    GroupFixture f;
    auto shortcut = shortcutOf(5, QString(), 2.0);
    f.group->setShortcut(shortcut);
    QSignalSpy changed(f.group.get(), &CommandParameterGroup::shortcutChanged);
    const QColor plain = f.group->ParamField()->palette().color(QPalette::Base);
    f.group->ParamField()->setText(u"abc"_s);
    EXPECT_EQ(shortcut->params(), QStringList{u"2"_s});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(f.group->ParamField()->palette().color(QPalette::Base),
              QColor::fromRgb(CommandParameterGroup::invalidFieldColor()));
    f.group->ParamField()->setText(u"2.4567"_s);
    EXPECT_EQ(shortcut->params(), QStringList{u"2.457"_s});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.group->ParamField()->palette().color(QPalette::Base), plain);
}

TEST(CommandParameters, numbers_read_and_show_in_the_users_locale_and_store_as_en_us)
{
    GroupFixture f;
    // Takes over after the group was built under the English default, so the checks show that the
    // locale is looked up when a value is shown or read, not kept from construction. Declared
    // after f, it goes first and leaves the fixture's own locale to be undone last.
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    auto rate = shortcutOf(40, QString(), -0.1);
    f.group->setShortcut(rate);
    EXPECT_EQ(f.row(), u"Change by: 9/20 -0,1x"_s);
    auto seconds = shortcutOf(5, QString(), 2.5);
    f.group->setShortcut(seconds);
    EXPECT_EQ(f.row(), u"Skip: [2,5] seconds"_s);
    f.group->ParamField()->setText(u"1,25"_s);
    EXPECT_EQ(seconds->params(), QStringList{u"1.25"_s});
}

// The assistant: a pedal's few commands; a parameter of another kind gives way to the default.
class PedalCommands : public testing::Test
{
protected:
    void SetUp() override
    {
        // f is a member, so its constructor has already run InitRemote() when these shortcuts are
        // made.
        centre = shortcutOf(7, QString(), qint64(0));
        left = shortcutOf(25, QString(), 2.0);
    }

    GroupFixture f{CommandParameterGroup::Mode::Assistant};
    std::shared_ptr<QZ_Shortcut> centre;
    std::shared_ptr<QZ_Shortcut> left;
};

TEST_F(PedalCommands, each_pedal_offers_its_commands_with_its_own_selected)
{
    f.group->showPedal(CommandParameterGroup::CentrePedal, centre);
    QComboBox *popup = f.group->commandPopup();
    EXPECT_EQ(popup->objectName(), u"CommandPopup"_s);
    ASSERT_EQ(popup->count(), 4);
    EXPECT_EQ(popup->itemText(0), u"Play"_s);
    EXPECT_EQ(f.chosen(), u"Play until Released"_s);
    EXPECT_EQ(f.row(), u"Skip: [0] seconds"_s);
    EXPECT_EQ(centre->action, 7);

    f.group->showPedal(CommandParameterGroup::LeftPedal, left);
    EXPECT_EQ(popup->count(), 3);
    EXPECT_EQ(f.chosen(), u"Review"_s);
    EXPECT_EQ(f.row(), u"Play Rate: 20/100 2.0x"_s);
    EXPECT_EQ(left->params(), QStringList{u"2"_s});

    // Unlike setShortcut(), showPedal() may edit what it is given: Play is not among the right
    // pedal's commands, so the shortcut is turned into Cue, 15, with its default 2.
    auto stray = shortcutOf(1, QString());
    f.group->showPedal(CommandParameterGroup::RightPedal, stray);
    EXPECT_EQ(f.chosen(), u"Cue"_s);
    EXPECT_EQ(stray->action, 15) << "a command the pedal does not offer gives way to the first";
    EXPECT_EQ(stray->params(), QStringList{u"2"_s});
}

TEST_F(PedalCommands, another_kind_of_parameter_takes_the_new_default_the_same_kind_stays)
{
    f.group->showPedal(CommandParameterGroup::CentrePedal, centre);
    QSignalSpy commands(f.group.get(), &CommandParameterGroup::commandChanged);
    // Play until Released holds 0 seconds. Carried over as a rate, that 0 would mean a speed of 0,
    // so the change from seconds to a rate takes the default 1 instead.
    f.choose(u"Play at Custom Rate"_s);
    EXPECT_EQ(commands.count(), 1);
    EXPECT_EQ(centre->action, 13);
    EXPECT_EQ(centre->params(), QStringList{u"1"_s}) << "not a rate of 0";
    EXPECT_EQ(f.row(), u"Play Rate: 10/100 1.0x"_s);

    f.group->ParamSlider()->setValue(15);
    EXPECT_EQ(centre->params(), QStringList{u"1.5"_s});
    auto right = shortcutOf(15, QString(), 1.5);
    f.group->showPedal(CommandParameterGroup::RightPedal, right);
    f.choose(u"Play at Custom Rate"_s);
    EXPECT_EQ(right->params(), QStringList{u"1.5"_s}) << "a rate stays a rate";
    f.choose(u"Fast Forward"_s);
    EXPECT_TRUE(right->params().isEmpty());
}

TEST_F(PedalCommands, typed_seconds_are_stored_and_shown_again_as_stored)
{
    centre->action = 3;
    f.group->showPedal(CommandParameterGroup::CentrePedal, centre);
    f.group->ParamField()->setText(u"2.4"_s);
    EXPECT_EQ(centre->params(), QStringList{u"2.4"_s});
    // All pedals share one field and one slider, so going left and back forces the centre's text
    // to be filled in again from its shortcut.
    f.group->showPedal(CommandParameterGroup::LeftPedal, left);
    f.group->showPedal(CommandParameterGroup::CentrePedal, centre);
    EXPECT_EQ(f.row(), u"Skip: [2.4] seconds"_s);
    EXPECT_EQ(centre->params(), QStringList{u"2.4"_s});
    f.group->setCurrentParam(u"soon"_s);
    EXPECT_EQ(centre->params(), QStringList{u"2.4"_s});
}

} // namespace
