/*
 * Exercises the shortcut record on its own: an action number, parameter texts, an optional trigger
 * and a name. Records come either from shortcutOf or from JSON text, which model turns into the
 * dictionary that loadVersion3 and createTrigger read; json turns a written model back into an
 * object for comparison. The cases go from matching input, through parameters and titles, to the
 * stored form and what happens to values of the wrong kind. Two tables drive the parameterized
 * suites, one for automatic titles and one for trigger objects.
 */
#include "input/actioncommand.h"
#include "input/gamecombo.h"
#include "input/keycombo.h"
#include "input/qz_shortcut.h"
#include "input/remoteutils.h"
#include "storage/typeddictionary.h"

#include "inputtesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// The record comes back without a trigger, so tests that match input assign one afterwards. With
// no texts given, reading a parameter falls back on the action's default, such as 5 for action 5.
QZ_Shortcut shortcutOf(qint64 action, const QStringList &params = {}, const QString &name = {})
{
    QZ_Shortcut shortcut;
    shortcut.action = action;
    shortcut.setParams(params);
    shortcut.name = name;
    return shortcut;
}

TypedDictionary model(const char *text)
{
    // Text that does not parse, or whose top level is no object, gives an empty object here, so a
    // typo in a test's JSON shows up as missing values and not as a parse error.
    return TypedDictionary::CoreDictToTypedDict(QJsonDocument::fromJson(text).object());
}

/// Collects what the record reports to the user.
class ShortcutMessages
{
public:
    ShortcutMessages()
    {
        QZ_Shortcut::setMessageReporter([this](const QString &m) { messages << m; });
    }
    // The reporter is static and its lambda holds this, so it has to be taken back before the
    // object goes. With an empty function set, messages go to the log again.
    ~ShortcutMessages() { QZ_Shortcut::setMessageReporter({}); }
    QStringList messages;
};

class Shortcut : public testing::Test
{
protected:
    void SetUp() override
    {
        RemoteUtils::InitRemote();
        // Touched before the test body so that the warning falls outside any LogCapture opened
        // there; the dump test at the end expects exactly one captured line.
        KeyCodeTable::shared(); // its one warning is no concern of these tests
    }
};

} // namespace

TEST_F(Shortcut, a_new_record_is_an_unassigned_unknown_command)
{
    const QZ_Shortcut shortcut;
    EXPECT_FALSE(shortcut.hasTrigger());
    EXPECT_EQ(shortcut.getTriggerLabel(), u"unassigned"_s);
    // Action 0 is unknown but still counts as a command, so isCommand alone does not tell whether
    // an action exists.
    EXPECT_TRUE(shortcut.isUnknownAction());
    EXPECT_FALSE(shortcut.isSnippet());
    EXPECT_TRUE(shortcut.isCommand());
    EXPECT_FALSE(shortcut.isBackgroundSafe());
    EXPECT_TRUE(shortcut.params().isEmpty());
    EXPECT_EQ(shortcut.getTitle(), u"(Unknown shortcut)"_s);
    // Of these two neighbours only 50 is a snippet; 51, titled "Select Snippet", is an ordinary
    // command.
    EXPECT_TRUE(shortcutOf(50).isSnippet());
    EXPECT_FALSE(shortcutOf(51).isSnippet());
    EXPECT_TRUE(shortcutOf(3).isBackgroundSafe());
    EXPECT_FALSE(shortcutOf(6).isBackgroundSafe());
}

// --- matching -----------------------------------------------------------------------------------

TEST_F(Shortcut, key_presses_need_equal_modifiers_releases_only_the_key)
{
    QZ_Shortcut tab = shortcutOf(3);
    tab.trigger = keyNamed(u"Tab"_s);
    // The lower-case name has to lead to the same key, so the case of a key name makes no
    // difference.
    EXPECT_TRUE(tab.matchesKeyPress(*keyNamed(u"tab"_s)));
    // With Ctrl held the press is refused, because the trigger has no modifiers, while the release
    // below still matches. A key is therefore recognised on release even if the modifiers changed
    // while it was down.
    EXPECT_FALSE(tab.matchesKeyPress(*keyNamed(u"Tab"_s, InputCombo::ControlBit)));
    EXPECT_TRUE(tab.matchesKeyRelease(*keyNamed(u"Tab"_s, InputCombo::ControlBit)));
    EXPECT_FALSE(tab.matchesKeyRelease(*keyNamed(u"F5"_s)));
    EXPECT_TRUE(tab.matchesTrigger(keyNamed(u"Tab"_s).get()));
    EXPECT_FALSE(tab.matchesTrigger(nullptr));
    EXPECT_FALSE(shortcutOf(3).matchesKeyPress(*keyNamed(u"Tab"_s)));
    // Zero equals the modifiers of a plain trigger, but a record without any trigger must refuse
    // even that.
    EXPECT_FALSE(shortcutOf(3).matchModifierFlags(0));
    EXPECT_TRUE(tab.matchModifierFlags(0));
    EXPECT_FALSE(tab.matchModifierFlags(InputCombo::CommandBit));
}

TEST_F(Shortcut, a_key_trigger_that_ignores_modifiers_fires_on_its_key_alone)
{
    QZ_Shortcut any = shortcutOf(3);
    any.trigger = keyNamed(u"F8"_s);
    any.trigger->ignoreModifiers = true;
    // The exclamation mark is added by getTriggerLabel. The trigger's own description leaves it
    // out, as the command_and_ignore row further down shows.
    EXPECT_EQ(any.getTriggerLabel(), u"F8!"_s);
    EXPECT_TRUE(any.matchesKeyPress(*keyNamed(u"F8"_s)));
    // 7 is 1 + 2 + 4, that is Shift, Alt and Ctrl together; 13 below is another mix. Both pass
    // because only the key is compared.
    EXPECT_TRUE(any.matchesKeyPress(*keyNamed(u"F8"_s, 7)));
    EXPECT_FALSE(any.matchesKeyPress(*keyNamed(u"F9"_s)));
    EXPECT_TRUE(any.matchModifierFlags(13));
}

TEST_F(Shortcut, device_triggers_never_match_keys_and_override_by_their_own_rule)
{
    auto records = std::make_shared<FakeRecords>();
    auto pedals = std::make_shared<GameCombo>(records);
    pedals->setDeviceName(u"Pedal"_s);
    for (const QString &name : {u"Left"_s, u"Right"_s}) {
        GameElementTrigger element;
        element.setElementName(name);
        pedals->elements << element;
    }
    // A second combo on the same device that holds just the first of the two elements, so it is a
    // true part of the other one.
    auto left = std::make_shared<GameCombo>(records);
    left->setDeviceName(u"Pedal"_s);
    left->elements << pedals->elements.first();

    QZ_Shortcut chord = shortcutOf(7);
    chord.trigger = pedals;
    QZ_Shortcut single = shortcutOf(3);
    single.trigger = left;
    // "Left" names an element of the pedal as well as the key asked for; equal names must not make
    // a device trigger answer to the keyboard.
    EXPECT_FALSE(chord.matchesKeyPress(*keyNamed(u"Left"_s)));
    EXPECT_FALSE(chord.matchesKeyRelease(*keyNamed(u"Left"_s)));
    // Left and Right together override Left alone, but not the other way round. If either record
    // lacks a trigger, nothing is overridden.
    EXPECT_TRUE(chord.overrides(single));
    EXPECT_FALSE(single.overrides(chord));
    EXPECT_FALSE(shortcutOf(3).overrides(single));
    EXPECT_FALSE(chord.overrides(shortcutOf(3)));
    chord.trigger->ignoreModifiers = true;
    EXPECT_EQ(chord.getTriggerLabel(), u"Left + Right on Pedal!"_s);
}

// --- parameters ---------------------------------------------------------------------------------

TEST_F(Shortcut, parameters_are_kept_as_us_texts_and_read_by_the_actions_type)
{
    ShortcutMessages reported;
    QZ_Shortcut change = shortcutOf(40, {u"a"_s, u"b"_s, u"c"_s});
    // A single new value replaces the whole list: the texts a, b and c give way to the one text
    // 0.1.
    change.setParam(QVariant(0.1));
    EXPECT_EQ(change.params(), QStringList{u"0.1"_s});
    // The list holds text, and getParam turns it back into the type that the action takes, a
    // double for action 40.
    EXPECT_EQ(change.getParam(0).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(change.getParamAsNumber(0), 0.1);
    EXPECT_EQ(change.getParam(1), QVariant(0.1)); // the action's default
    EXPECT_TRUE(reported.messages.isEmpty());

    // The word cannot become the double that action 40 takes, so the reporter gets one message and
    // the list still reads 0.1, which is also the action's default.
    change.setParam(QVariant(u"fast"_s));
    EXPECT_EQ(reported.messages, QStringList{u"Invalid param type for shortcut!"_s});
    EXPECT_EQ(change.params(), QStringList{u"0.1"_s});

    QZ_Shortcut skip = shortcutOf(5);
    EXPECT_EQ(skip.getParam(0), QVariant(qint64(5)));
    // Clearing gives the same reading as never having stored anything: the default, as a 64-bit
    // integer.
    skip.clearParams();
    EXPECT_EQ(skip.getParam(0), QVariant(qint64(5)));
}

TEST_F(Shortcut, without_a_reporter_an_invalid_parameter_is_logged)
{
    LogCapture log;
    QZ_Shortcut size = shortcutOf(30);
    size.setParam(QVariant(u"big"_s));
    EXPECT_EQ(log.countContaining(u"WARN [shortcut] Invalid param type for shortcut!"_s), 1);
    // The record was built without a parameter, yet after the refused value its list holds one
    // text, 100.
    EXPECT_EQ(size.params(), QStringList{u"100"_s});
}

TEST_F(Shortcut, an_unknown_action_gives_back_its_texts_unchanged)
{
    QZ_Shortcut later = shortcutOf(99, {u"1,5"_s, u"x"_s});
    // No type is known for action 99, so the text comes back as it is, comma included. An index
    // past the end gives an empty string, not an invalid QVariant.
    EXPECT_EQ(later.getParam(0), QVariant(u"1,5"_s));
    EXPECT_EQ(later.getParam(5), QVariant(QString()));
    const ActionCommand command = later.getCommand();
    EXPECT_EQ(command.getCommand(), 99);
    // For an unknown action the command carries every stored text and then the name: two texts and
    // an empty name make three values.
    EXPECT_EQ(command.params(),
              (QList<QVariant>{QVariant(u"1,5"_s), QVariant(u"x"_s), QVariant(QString())}));
    // With no type to check against, a number is accepted too. It is stored with a decimal point
    // and replaces both earlier texts.
    later.setParam(QVariant(2.5));
    EXPECT_EQ(later.params(), QStringList{u"2.5"_s});
}

TEST_F(Shortcut, commands_carry_the_stored_parameters_and_the_name)
{
    const ActionCommand change = shortcutOf(40, {u"-0.1"_s}).getCommand();
    EXPECT_EQ(change.getCommand(), 40);
    // One converted parameter and then the name, which takes its place at the end even when it is
    // empty.
    ASSERT_EQ(change.countParams(), 2);
    EXPECT_EQ(change.getParam(0).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(change.getParamAsNumber(0), -0.1);
    EXPECT_EQ(change.getParam(1), QVariant(QString()));

    // Without a stored parameter the action's default stands where the title reads it; an
    // action without a parameter gives only the name.
    const ActionCommand bare = shortcutOf(40).getCommand();
    EXPECT_EQ(bare.params(), (QList<QVariant>{QVariant(0.1), QVariant(QString())}));
    EXPECT_EQ(shortcutOf(5, {}, u"Back"_s).getCommand().params(),
              (QList<QVariant>{QVariant(qint64(5)), QVariant(u"Back"_s)}));
    EXPECT_EQ(shortcutOf(50, {}, u"Speaker"_s).getCommand().params(),
              (QList<QVariant>{QVariant(u"{$TIME} Speaker Name:"_s), QVariant(u"Speaker"_s)}));
    EXPECT_EQ(shortcutOf(1).getCommand().params(), QList<QVariant>{QVariant(QString())});

    // A stored text takes the place of the default snippet; the name still follows it.
    const ActionCommand snippet = shortcutOf(50, {u"{$TIME} A:"_s}, u"Speaker"_s).getCommand();
    EXPECT_EQ(snippet.params(),
              (QList<QVariant>{QVariant(u"{$TIME} A:"_s), QVariant(u"Speaker"_s)}));
}

// --- names and titles ---------------------------------------------------------------------------

namespace {

struct NameCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from row to row.
    const char *name;
    qint64 action;
    QStringList params;
    const char *english;
    const char *german;
};

class AutomaticName : public testing::TestWithParam<NameCase>
{
protected:
    // The key table is not touched here, because no row has a trigger.
    void SetUp() override { RemoteUtils::InitRemote(); }
};

} // namespace

TEST_P(AutomaticName, names_a_shortcut_without_a_name_of_its_own)
{
    const NameCase &c = GetParam();
    const QZ_Shortcut shortcut = shortcutOf(c.action, c.params);
    // The locale changes only how numbers are written: 2.5 reads "2.5" in en_US and "2,5" in
    // de_DE, while the words stay English.
    EXPECT_EQ(shortcut.getTitle(QLocale(u"en_US"_s)), QString::fromUtf8(c.english));
    EXPECT_EQ(shortcut.getTitle(QLocale(u"de_DE"_s)), QString::fromUtf8(c.german));
}

// 26 letters and 6 digits make 32 characters, the longest snippet that a title shows whole.
const QString s_32 = u"abcdefghijklmnopqrstuvwxyz012345"_s;

// The snippet rows sit on the length limit. 32 characters are shown whole; 33 are cut to the first
// 32 and get three dots. In crlf_counts_once, 31 characters and one CRLF become 31 plus a single
// space, which just fits; counted as two characters the line ending would make 33 and the title
// would be cut. Line endings are thus replaced before the length is measured, and a space at the
// end is kept.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, AutomaticName,
    testing::Values(
        NameCase{"no_parameter", 1, {}, "Stop", "Stop"},
        NameCase{"default_skip", 5, {}, "Skip Back (5 sec)", "Skip Back (5 sec)"},
        NameCase{"stored_skip", 5, {u"2.5"_s}, "Skip Back (2.5 sec)", "Skip Back (2,5 sec)"},
        NameCase{"rate", 40, {u"-0.1"_s}, "Change Play Rate (-0.1x)", "Change Play Rate (-0,1x)"},
        NameCase{"volume", 32, {u"50"_s}, "Set Volume (50%)", "Set Volume (50%)"},
        NameCase{"default_snippet", 50, {}, "{$TIME} Speaker Name:", "{$TIME} Speaker Name:"},
        NameCase{"snippet_of_32",
                 50,
                 {s_32},
                 "abcdefghijklmnopqrstuvwxyz012345",
                 "abcdefghijklmnopqrstuvwxyz012345"},
        NameCase{"snippet_of_33",
                 50,
                 {s_32 + u"6"_s},
                 "abcdefghijklmnopqrstuvwxyz012345...",
                 "abcdefghijklmnopqrstuvwxyz012345..."},
        NameCase{"crlf_counts_once",
                 50,
                 {u"abcdefghijklmnopqrstuvwxyz01234\r\n"_s},
                 "abcdefghijklmnopqrstuvwxyz01234 ",
                 "abcdefghijklmnopqrstuvwxyz01234 "},
        NameCase{"line_endings", 50, {u"a\rb\nc\r\nd"_s}, "a b c d", "a b c d"},
        NameCase{"select_snippet", 51, {}, "Select Snippet", "Select Snippet"},
        NameCase{"unknown_action", 99, {u"5"_s}, "(Unknown shortcut)", "(Unknown shortcut)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Shortcut, its_own_name_wins_and_labels_show_the_trigger)
{
    QZ_Shortcut named = shortcutOf(5, {}, u"Back a bit"_s);
    // Without its own name this record would be titled "Skip Back (5 sec)".
    EXPECT_EQ(named.getTitle(), u"Back a bit"_s);
    named.trigger = keyNamed(u"F5"_s, InputCombo::ControlBit);
    EXPECT_EQ(named.getTriggerLabel(), u"Ctrl+F5"_s);
    named.clearTrigger();
    EXPECT_EQ(named.getTriggerLabel(), u"unassigned"_s);
    EXPECT_EQ(RemoteUtils::getRemoteDefinitionDescription(shortcutOf(1)), u"Stop"_s);
}

// --- the shortcut object ------------------------------------------------------------------------

TEST_F(Shortcut, a_new_record_writes_every_key_and_reads_back_the_same)
{
    const QZ_Shortcut empty;
    const QJsonObject written = json(empty.getModel());
    // Empty members are written as well: a missing trigger becomes an empty object, which reads
    // back as no trigger below.
    EXPECT_EQ(written, QJsonDocument::fromJson(R"({"name": "", "action": 0, "description": "",
                                                   "trigger": {}, "params": []})")
                           .object());
    const auto read = QZ_Shortcut::loadVersion3(empty.getModel());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->hasTrigger());
    EXPECT_EQ(json(read->getModel()), written);
    // A missing dictionary gives a null result, so callers have to test the pointer before they
    // use it.
    EXPECT_FALSE(QZ_Shortcut::loadVersion3(std::nullopt));
    EXPECT_FALSE(QZ_Shortcut::createTrigger(std::nullopt));
}

TEST_F(Shortcut, triggers_write_only_the_flags_that_are_set)
{
    QZ_Shortcut keyed = shortcutOf(3);
    keyed.trigger = keyNamed(u"Tab"_s, InputCombo::ControlBit | InputCombo::ShiftBit);
    // Flags that are false are left out, so the object names neither alt nor command nor
    // ignoreModifiers.
    EXPECT_EQ(
        json(keyed.getTriggerModel()),
        QJsonDocument::fromJson(R"({"key": "Tab", "control": true, "shift": true})").object());

    auto pedal = std::make_shared<GameCombo>();
    pedal->setDeviceName(u"VEC USB Footpedal"_s);
    // The pedal has no elements, but its empty list is written all the same. On reading, the
    // device member is what makes the trigger a GameCombo.
    pedal->ignoreModifiers = true;
    QZ_Shortcut device = shortcutOf(7);
    device.trigger = pedal;
    const TypedDictionary written = device.getTriggerModel();
    EXPECT_EQ(json(written),
              QJsonDocument::fromJson(R"({"device": "VEC USB Footpedal", "elements": [],
                                          "ignoreModifiers": true})")
                  .object());
    const auto read = QZ_Shortcut::createTrigger(written);
    ASSERT_TRUE(std::dynamic_pointer_cast<GameCombo>(read));
    EXPECT_TRUE(read->ignoreModifiers);
    // When modifiers are ignored, modifiers() gives 16 alone, whatever other flags are set.
    EXPECT_EQ(read->modifiers(), 16);
}

namespace {

struct TriggerCase
{
    const char *name;
    const char *json;
    const char *kind; ///< "key", "device" or "none"
    const char *description;
    // The sum of 1 for Shift, 2 for Alt and 4 for Ctrl, or 16 alone when modifiers are ignored.
    qint64 modifiers;
};

class TriggerObject : public testing::TestWithParam<TriggerCase>
{
};

} // namespace

TEST_P(TriggerObject, reads_a_key_or_a_device_or_nothing)
{
    const TriggerCase &c = GetParam();
    const std::shared_ptr<InputCombo> trigger = QZ_Shortcut::createTrigger(model(c.json));
    const QString kind = QString::fromUtf8(c.kind);
    if (kind == u"none") {
        EXPECT_FALSE(trigger);
        // The checks below use the trigger, which is null for these rows.
        return;
    }
    ASSERT_TRUE(trigger);
    // Both casts are compared with the expected kind, so a key row also fails if a device comes
    // back, and the reverse.
    EXPECT_EQ(kind == u"key", dynamic_cast<KeyCombo *>(trigger.get()) != nullptr);
    EXPECT_EQ(kind == u"device", dynamic_cast<GameCombo *>(trigger.get()) != nullptr);
    EXPECT_EQ(trigger->description(), QString::fromUtf8(c.description));
    EXPECT_EQ(trigger->modifiers(), c.modifiers);
}

// A key member decides for a key whatever its type: the number 5 gives a key with an empty name,
// hence "Alt+", and a key wins over a device. An unknown key name is kept as written. Flags count
// only as true booleans, so "yes" and 1 leave them unset, and flags alone make no trigger. In
// elements_not_objects the 1 is dropped; as an unnamed element next to {} it would show as " + ".
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, TriggerObject,
    testing::Values(
        TriggerCase{"key", R"({"key": "f5", "control": true})", "key", "Ctrl+F5", 4},
        TriggerCase{"key_wins_over_device", R"({"key": "a", "device": "Pedal"})", "key", "A", 0},
        TriggerCase{"unknown_key_name", R"({"key": "Hyper"})", "key", "Hyper", 0},
        TriggerCase{"key_of_wrong_kind", R"({"key": 5, "alt": true})", "key", "Alt+", 2},
        TriggerCase{"device_without_elements", R"({"device": "Pedal", "shift": true})", "device",
                    "Shift+ on Pedal", 1},
        TriggerCase{"device_elements",
                    R"({"device": "Pedal", "elements": [{"element": "Left", "value": 1},
                        {"value": 3}]})",
                    "device", "Left +  on Pedal", 0},
        TriggerCase{"elements_not_objects", R"({"device": "P", "elements": [1, {}]})", "device",
                    " on P", 0},
        TriggerCase{"flags_only", R"({"control": true, "shift": true})", "none", "", 0},
        TriggerCase{"flags_of_wrong_kind", R"({"key": "b", "shift": "yes", "alt": 1})", "key", "B",
                    0},
        TriggerCase{"command_and_ignore", R"({"key": "b", "command": true,
                                              "ignoreModifiers": true})",
                    "key", "Cmd+B", 16}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Shortcut, reading_keeps_what_the_program_does_not_know)
{
    const TypedDictionary stored = model(R"({"name": "Later", "action": 77,
        "description": "from a newer version", "params": ["1,5", "x"],
        "trigger": {"key": "Hyper", "alt": true}})");
    const auto read = QZ_Shortcut::loadVersion3(stored);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isUnknownAction());
    EXPECT_EQ(read->params(), (QStringList{u"1,5"_s, u"x"_s}));
    // The whole object is compared, so neither the unknown action, its two texts nor the unknown
    // key name may be dropped or converted on the way through.
    EXPECT_EQ(json(read->getModel()), json(stored));
}

TEST_F(Shortcut, hostile_objects_read_by_the_defaults)
{
    const QString huge(200000, u'x');
    const TypedDictionary stored
        = model(QStringLiteral(
                    R"({"name": 5, "action": 1e300, "description": ["x"], "params": "nope",
            "trigger": "F5", "huge": "%1"})")
                    .arg(huge)
                    .toUtf8()
                    .constData());
    const auto read = QZ_Shortcut::loadVersion3(stored);
    ASSERT_TRUE(read);
    // Each member of the wrong kind reads as its default and does not fail the whole record. 1e300
    // is a number but does not fit into 64 bits, so the action becomes 0.
    EXPECT_EQ(read->name, QString());
    EXPECT_EQ(read->action, 0);
    EXPECT_FALSE(read->hasTrigger());
    EXPECT_TRUE(read->params().isEmpty());

    const auto big = QZ_Shortcut::loadVersion3(model(R"({"action": 9223372036854775807,
        "trigger": {"device": "P", "elements": [{"element": "E", "value": -9223372036854775808}]},
        "name": "N"})"));
    ASSERT_TRUE(big);
    // Both ends of the 64-bit range have to arrive exactly. A detour through double would round
    // this one up to 2 to the power of 63, which no longer fits.
    EXPECT_EQ(big->action, std::numeric_limits<qint64>::max());
    const auto *game = dynamic_cast<GameCombo *>(big->trigger.get());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->elements.first().triggerValue, std::numeric_limits<qint64>::min());
    EXPECT_EQ(big->getTitle(), u"N"_s);
}

TEST_F(Shortcut, dump_logs_the_shortcut_object)
{
    LogCapture log;
    QZ_Shortcut stop = shortcutOf(1);
    stop.trigger = keyNamed(u"F1"_s);
    stop.dump();
    // The whole object goes into one log message, however many members it has.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(u"DEBUG [shortcut] Shortcut: {"_s));
    EXPECT_TRUE(log.lines().first().contains(u"\"key\": \"F1\""_s));
}
