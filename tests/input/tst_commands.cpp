/*
 * Checks the command table, the text forms of command parameters and the command objects against
 * expected values written out by hand. The table tests build the definitions through a fixture and
 * read them back by position and by id. The parameter tests go through static functions that need
 * no table: one writes a value for display in a given locale, one writes it for storage, one reads
 * the stored form back, and one checks a value's kind. The value-driven cases are rows of small
 * structs, each run as a test of its own.
 */
#include "input/actioncommand.h"
#include "input/paramvalue.h"
#include "input/remoteutils.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// One expected definition. The row order matters as well as the contents, because each row is
// looked up by its position.
struct ActionRow
{
    // Counted from 1: position 0 finds nothing, and neither does 33.
    qint64 position;
    qint64 id;
    const char *name;
    bool backgroundSafe;
    const char *paramType;
    // The type held here is compared too, so whole numbers must be wrapped as qint64. A plain 5
    // would be stored as an int and fail the type check.
    QVariant paramDefault;
};

// The command table as the shortcut editor lists it.
const ActionRow s_actions[] = {
    {1, 3, "Toggle Pause and Play", true, "SECONDS", QVariant(qint64(0))},
    {2, 5, "Skip Back", true, "SECONDS", QVariant(qint64(5))},
    {3, 8, "Skip Forward", true, "SECONDS", QVariant(qint64(5))},
    {4, 1, "Stop", true, "NONE", QVariant()},
    {5, 2, "Pause", true, "NONE", QVariant()},
    {6, 6, "Insert Current Time", false, "NONE", QVariant()},
    {7, 10, "Play", true, "NONE", QVariant()},
    {8, 7, "Play until Released", true, "SECONDS", QVariant(qint64(0))},
    {9, 13, "Play at Custom Rate", true, "RATE", QVariant(1.0)},
    {10, 20, "Play Backwards", true, "NONE", QVariant()},
    {11, 23, "Play Backwards at Custom Rate", true, "RATE", QVariant(1.0)},
    {12, 15, "Cue", true, "RATE", QVariant(2.0)},
    {13, 25, "Review", true, "RATE", QVariant(2.0)},
    {14, 11, "Fast Forward", true, "NONE", QVariant()},
    {15, 21, "Rewind", true, "NONE", QVariant()},
    {16, 12, "Advance One Frame", true, "NONE", QVariant()},
    {17, 22, "Rewind One Frame", true, "NONE", QVariant()},
    {18, 14, "Jump To End", true, "NONE", QVariant()},
    {19, 24, "Jump To Beginning", true, "NONE", QVariant()},
    {20, 62, "Go To Next Timecode", false, "NONE", QVariant()},
    {21, 63, "Go To Previous Timecode", false, "NONE", QVariant()},
    {22, 60, "Select Next Timecode", false, "NONE", QVariant()},
    {23, 61, "Select Previous Timecode", false, "NONE", QVariant()},
    {24, 40, "Change Play Rate", true, "DELTA_RATE", QVariant(0.1)},
    {25, 31, "Set Play Rate", true, "RATE", QVariant(1.0)},
    {26, 41, "Change Volume", true, "DELTA_VOLUME", QVariant(qint64(10))},
    {27, 42, "Mute", true, "NONE", QVariant()},
    {28, 32, "Set Volume", true, "VOLUME", QVariant(qint64(50))},
    {29, 30, "Set Size", true, "SIZE", QVariant(qint64(100))},
    {30, 4, "Skip Back/Toggle Combination", true, "SECONDS", QVariant(qint64(5))},
    {31, 50, "Insert Snippet", false, "TEXT", QVariant(u"{$TIME} Speaker Name:"_s)},
    {32, 51, "Select Snippet", false, "NONE", QVariant()},
};

class CommandTable : public testing::Test
{
protected:
    // Runs before each test of the fixture, so the static lookups find a built table whichever
    // test runs first or alone.
    void SetUp() override { RemoteUtils::InitRemote(); }
};

} // namespace

TEST_F(CommandTable, holds_the_thirty_two_actions_in_editor_order)
{
    // The loop visits just the rows listed above and would not notice an extra definition, so the
    // count is checked on its own.
    ASSERT_EQ(RemoteUtils::countRemoteDefinitions(), 32);
    for (const ActionRow &row : s_actions) {
        SCOPED_TRACE(row.name);
        const auto definition = RemoteUtils::nthRemoteDefinition(row.position);
        // Stops the test here on a miss, because the lines below dereference the result.
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->id(), row.id);
        EXPECT_EQ(definition->description(), QString::fromUtf8(row.name));
        EXPECT_EQ(definition->isBackgroundSafe(), row.backgroundSafe);
        EXPECT_EQ(definition->paramType(), QString::fromUtf8(row.paramType));
        EXPECT_EQ(definition->hasParam(), QString::fromUtf8(row.paramType) != u"NONE");
        // QVariant compares numbers across types, so an integer 5 equals a real 5.0. Comparing the
        // type first catches a default that changed its kind but not its value.
        EXPECT_EQ(definition->paramDefault().typeId(), row.paramDefault.typeId());
        EXPECT_EQ(definition->paramDefault(), row.paramDefault);
        EXPECT_FALSE(definition->helpText().isEmpty());
        // Looking up by id must lead to the same definition as looking up by position.
        EXPECT_EQ(RemoteUtils::getRemoteDefinition(row.id), definition);
    }
}

TEST_F(CommandTable, a_second_build_leaves_the_same_rows_and_lookups_miss_unused_ids)
{
    // The fixture has already built the table once. A build that appended instead of replacing
    // would leave 64 definitions here.
    RemoteUtils::defineRemoteActions();
    EXPECT_EQ(RemoteUtils::countRemoteDefinitions(), 32);
    // These ids sit at the edges of the gaps between used ids. For example, 15 and 20 are taken,
    // so 16 and 19 are tried. An action added with one of these ids must be removed from this
    // list.
    for (qint64 id : {0, 9, 16, 19, 26, 29, 33, 39, 43, 49, 52, 59, 64, 1000, -1})
        EXPECT_FALSE(RemoteUtils::getRemoteDefinition(id)) << id;
    EXPECT_FALSE(RemoteUtils::nthRemoteDefinition(0));
    EXPECT_FALSE(RemoteUtils::nthRemoteDefinition(33));
}

TEST_F(CommandTable, help_texts_keep_their_typographic_quotes)
{
    // Dereferences the lookup without a check, so pass only ids that the table holds.
    const auto help = [](qint64 id) { return RemoteUtils::getRemoteDefinition(id)->helpText(); };
    // Adjacent literals are joined before the suffix applies, so the one _s at the end covers the
    // whole text. The escapes keep the curly quotes independent of the encoding of the source.
    EXPECT_EQ(help(5), u"Backs up as many seconds as you define without changing the current "
                       u"state. This is useful for those \u201Cwhat did she say?\u201D moments."_s);
    EXPECT_EQ(help(6), u"Similar to the \u201CInsert Time...\u201D menu item. Note that if the "
                       u"cursor is on an existing timecode, that timecode will be replaced by "
                       u"the current time."_s);
    EXPECT_EQ(help(4), u"This command shoehorns the best of \u201CToggle Pause and Play\u201D and "
                       u"\u201CSkip Back\u201D into one shortcut. Press it once to toggle between "
                       u"Pause and Play. Press quickly more than once to skip back a predefined "
                       u"number of seconds. Try it, you'll like it!"_s);
    EXPECT_EQ(help(51), u"Similar to the \u201CInsert Snippet...\u201D menu item. Displays the "
                        u"Snippets window so you may easily select a snippet to enter into the "
                        u"transcript."_s);
    EXPECT_EQ(help(42), u"Mute/unmute the audio."_s);
}

TEST(UnknownDefinition, stands_for_an_id_the_table_lacks)
{
    // Uses no fixture: the definition is made from the id alone and does not depend on a built
    // table.
    const auto unknown = RemoteDefinition::unknownDefinition(77);
    EXPECT_EQ(unknown->id(), 77);
    EXPECT_EQ(unknown->description(), u"Unknown action"_s);
    EXPECT_FALSE(unknown->isBackgroundSafe());
    EXPECT_EQ(unknown->paramType(), u"NONE"_s);
    // The default is an empty text, not the invalid QVariant that the table's NONE rows carry. The
    // two are different values.
    EXPECT_EQ(unknown->paramDefault(), QVariant(QString()));
    EXPECT_EQ(unknown->helpText(),
              u"This version of QixNoterra doesn't know what this command does. Triggering it "
              u"will just emit a beep. It's possible you defined this command in a later "
              u"version of QixNoterra."_s);
}

// --- text forms -------------------------------------------------------------------------------

namespace {

struct DisplayCase
{
    // Becomes part of the test's name, so it must be unique within the suite and use only letters,
    // digits and underscores.
    const char *name;
    QVariant value;
    const char *type;
    bool withUnits;
    const char *english;
    const char *german;
};

class DisplayForm : public testing::TestWithParam<DisplayCase>
{
};

} // namespace

// The locale is passed in, so the process default plays no part. Each value is written twice to
// show what changes with the locale, which is the decimal sign, and what does not, which is the
// unit.
TEST_P(DisplayForm, follows_the_locale_and_the_types_pattern)
{
    const DisplayCase &c = GetParam();
    const QString type = QString::fromUtf8(c.type);
    EXPECT_EQ(
        RemoteDefinition::paramToDisplayString(c.value, type, c.withUnits, QLocale(u"en_US"_s)),
        QString::fromUtf8(c.english));
    EXPECT_EQ(
        RemoteDefinition::paramToDisplayString(c.value, type, c.withUnits, QLocale(u"de_DE"_s)),
        QString::fromUtf8(c.german));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DisplayForm,
    testing::Values(
        DisplayCase{"negative_delta_rate", QVariant(-0.1), "DELTA_RATE", true, "-0.1x", "-0,1x"},
        DisplayCase{"rate_without_units", QVariant(qint64(1)), "RATE", false, "1.0", "1,0"},
        DisplayCase{"rate_rounds_to_one_decimal", QVariant(1.26), "RATE", true, "1.3x", "1,3x"},
        DisplayCase{"seconds_fraction", QVariant(2.5), "SECONDS", true, "2.5 sec", "2,5 sec"},
        DisplayCase{"whole_seconds", QVariant(qint64(5)), "SECONDS", true, "5 sec", "5 sec"},
        DisplayCase{"seconds_three_decimals", QVariant(1.23456), "SECONDS", false, "1.235",
                    "1,235"},
        DisplayCase{"size", QVariant(qint64(100)), "SIZE", true, "100%", "100%"},
        DisplayCase{"volume_rounds", QVariant(49.6), "VOLUME", true, "50%", "50%"},
        DisplayCase{"big_volume_has_no_grouping", QVariant(qint64(12345)), "DELTA_VOLUME", true,
                    "12345%", "12345%"},
        DisplayCase{"tiny_negative_is_zero", QVariant(-0.01), "RATE", true, "0.0x", "0,0x"},
        DisplayCase{"numeric_text", QVariant(u"0.5"_s), "RATE", true, "0.5x", "0,5x"},
        DisplayCase{"text_type", QVariant(u"{$TIME} A:"_s), "TEXT", true,
                    "{$TIME} A:", "{$TIME} A:"},
        DisplayCase{"nil", QVariant(), "NONE", true, "", ""},
        DisplayCase{"other_type_shows_text", QVariant(2.5), "WHATEVER", true, "2.5", "2.5"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

struct UsCase
{
    const char *name;
    QVariant value;
    const char *type;
    const char *stored;
};

class UsForm : public testing::TestWithParam<UsCase>
{
};

} // namespace

// Stored text must not depend on the user's locale, or a value saved under one locale would read
// wrongly under another.
TEST_P(UsForm, is_written_with_a_full_stop_in_every_locale)
{
    const UsCase &c = GetParam();
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back for later tests.
    const QLocale previous;
    // German writes a decimal comma, so a conversion that followed the default locale would give
    // 0,5 and fail.
    QLocale::setDefault(QLocale(u"de_DE"_s));
    const QString stored = RemoteDefinition::paramToStringUS(c.value, QString::fromUtf8(c.type));
    QLocale::setDefault(previous);
    EXPECT_EQ(stored, QString::fromUtf8(c.stored));
}

// Unlike the display form, this one adds no unit and no padding: a rate of 1 is stored as 1, not
// 1.0. Volumes are still cut to whole numbers, so 10.4 becomes 10.
INSTANTIATE_TEST_SUITE_P(
    Commands, UsForm,
    testing::Values(UsCase{"half_rate", QVariant(0.5), "RATE", "0.5"},
                    UsCase{"whole_rate", QVariant(qint64(1)), "RATE", "1"},
                    UsCase{"negative_delta_rate", QVariant(-0.1), "DELTA_RATE", "-0.1"},
                    UsCase{"volume_drops_decimals", QVariant(10.4), "VOLUME", "10"},
                    UsCase{"seconds_two_decimals", QVariant(1.25), "SECONDS", "1.25"},
                    UsCase{"whole_seconds", QVariant(qint64(2)), "SECONDS", "2"},
                    UsCase{"big_size", QVariant(qint64(1234567)), "SIZE", "1234567"},
                    UsCase{"text", QVariant(u"x, y"_s), "TEXT", "x, y"},
                    UsCase{"nil", QVariant(), "NONE", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ParamText, reads_the_us_form_back)
{
    const QVariant half = RemoteDefinition::stringUStoParam(u"0.5"_s, u"RATE"_s);
    EXPECT_EQ(half.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(half.toDouble(), 0.5);
    // Reading takes the number at the start and ignores what follows, so a unit does no harm.
    EXPECT_DOUBLE_EQ(RemoteDefinition::stringUStoParam(u"-2.25 sec"_s, u"SECONDS"_s).toDouble(),
                     -2.25);
    EXPECT_DOUBLE_EQ(RemoteDefinition::stringUStoParam(u"abc"_s, u"VOLUME"_s).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(RemoteDefinition::stringUStoParam(QString(), u"SIZE"_s).toDouble(), 0.0);
    // The comma ends the number, so only the 1 before it is read.
    EXPECT_DOUBLE_EQ(RemoteDefinition::stringUStoParam(u"1,5"_s, u"RATE"_s).toDouble(), 1.0);
    // Four hundred nines exceed the range of a double. The result is 0, not infinity.
    EXPECT_DOUBLE_EQ(RemoteDefinition::stringUStoParam(QString(400, u'9'), u"RATE"_s).toDouble(),
                     0.0);
    // The type decides the kind of the result, not the characters: a digit read as TEXT stays
    // text.
    const QVariant text = RemoteDefinition::stringUStoParam(u"5"_s, u"TEXT"_s);
    EXPECT_EQ(text.typeId(), QMetaType::QString);
    EXPECT_EQ(text.toString(), u"5"_s);
}

TEST(ParamText, numbers_written_as_text_read_back_the_same)
{
    // Compared for exact equality, not closeness, so the text must carry enough digits to restore
    // the very same double, for very small and very large values too.
    for (double d : {0.1, -0.1, 1e-7, 123456789.125, 1e21, -3.0})
        EXPECT_EQ(leadingNumber(paramToText(QVariant(d))), d) << d;
    EXPECT_EQ(paramToText(QVariant(qint64(-42))), u"-42"_s);
    EXPECT_EQ(paramToText(QVariant()), QString());
}

namespace {

struct ValidationCase
{
    const char *name;
    QVariant value;
    const char *type;
    bool valid;
};

class ParamValidation : public testing::TestWithParam<ValidationCase>
{
};

} // namespace

// Nothing is converted before the check: the text 5 is refused for SECONDS although it could be
// read as a number.
TEST_P(ParamValidation, takes_only_the_types_kind)
{
    const ValidationCase &c = GetParam();
    EXPECT_EQ(RemoteDefinition::validateParamType(c.value, QString::fromUtf8(c.type)), c.valid);
}

// NONE accepts the invalid QVariant but not an empty text. Numeric types accept integers and reals
// alike. A type name that is not known accepts the value.
INSTANTIATE_TEST_SUITE_P(
    Commands, ParamValidation,
    testing::Values(ValidationCase{"nil_for_none", QVariant(), "NONE", true},
                    ValidationCase{"empty_text_for_none", QVariant(QString()), "NONE", false},
                    ValidationCase{"number_for_text", QVariant(qint64(5)), "TEXT", false},
                    ValidationCase{"text_for_text", QVariant(u"5"_s), "TEXT", true},
                    ValidationCase{"spelled_number_for_seconds", QVariant(u"5"_s), "SECONDS",
                                   false},
                    ValidationCase{"integer_for_seconds", QVariant(qint64(5)), "SECONDS", true},
                    ValidationCase{"real_for_rate", QVariant(1.5), "RATE", true},
                    ValidationCase{"nil_for_volume", QVariant(), "VOLUME", false},
                    ValidationCase{"anything_for_other_type", QVariant(u"x"_s), "OTHER", true}),
    [](const auto &info) { return std::string(info.param.name); });

// --- commands ---------------------------------------------------------------------------------

TEST(ActionCommand, missing_parameters_read_as_empty_text_and_zero)
{
    ActionCommand command(3);
    EXPECT_EQ(command.getParam(0), QVariant(QString()));
    EXPECT_EQ(command.getParamAsNumber(0), 0.0);
    command.addParam(QVariant(2.5));
    // Setting index 2 when only index 0 exists lengthens the list to three. The skipped index 1
    // then reads as empty text, just like a parameter that was never there.
    command.setParam(2, QVariant(u"name"_s));
    ASSERT_EQ(command.countParams(), 3);
    EXPECT_EQ(command.getParam(0), QVariant(2.5));
    EXPECT_EQ(command.getParam(1), QVariant(QString()));
    EXPECT_EQ(command.getParam(2), QVariant(u"name"_s));
    EXPECT_EQ(command.getParam(-1), QVariant(QString()));
}

TEST(ActionCommand, only_held_actions_are_temporary)
{
    for (qint64 id = 0; id <= 64; ++id) {
        // In the command table these are Play until Released, Cue and Review. The loop covers the
        // ids from 0 to 64, including unused ones, which must not count as held.
        const bool held = id == 7 || id == 15 || id == 25;
        EXPECT_EQ(ActionCommand(id).isTemporary(), held) << id;
    }
}

TEST(ActionCommand, becomes_the_providers_numeric_command)
{
    ActionCommand command(4);
    command.addParam(QVariant(qint64(5)));
    command.addParam(QVariant(u"Skip"_s));
    // Replaces the text at index 1, so the list becomes 5, 2 and an invalid value. The last one
    // turns into 0.0 and keeps its place in the list.
    command.setParam(1, QVariant(qint64(2)));
    command.addParam(QVariant());
    const RemoteCommand media = command.toRemoteCommand();
    EXPECT_EQ(media.actionId, 4);
    EXPECT_EQ(media.params, (QList<double>{5.0, 2.0, 0.0}));
    // This id does not fit in 32 bits. It becomes -1 instead of being cut to its low 32 bits,
    // which would give 0.
    EXPECT_EQ(ActionCommand(qint64(1) << 40).toRemoteCommand().actionId, -1);
}
