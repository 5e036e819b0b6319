/*
 * Checks how shortcut texts in two older formats become shortcut objects, from a single line up to
 * the file on disk. Table-driven cases feed single lines to QZ_Shortcut::importOlderVersion,
 * further tests pass whole texts to ShortcutManager::importOlderVersion, and the last group runs
 * OlderShortcutImporter and ShortcutManager::resetToVersion2 on files in a sandbox. Negative key
 * codes such as -11 get their meaning from the legacy device table, so that table is filled before
 * a line is imported. Format 2 input is built by version2Line, whose escaping has to mirror what
 * the importer undoes.
 */
#include "base/applocations.h"
#include "input/actioncommand.h"
#include "input/gamecombo.h"
#include "input/inputelement.h"
#include "input/keycombo.h"
#include "input/legacyinputdevicemanager.h"
#include "input/oldershortcutimporter.h"
#include "input/oldertext.h"
#include "input/qz_shortcut.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"
#include "storage/typeddictionary.h"

#include "inputtesting.h"
#include "storage/logcapture.h"
#include "storage/tst_prefstesting.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <utility>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

using Pairs = QList<std::pair<QString, QString>>;

/// The older escaping that dictDecode undoes.
QString olderEscape(const QString &text)
{
    // The input is walked once, character by character, so a backslash that was just written is
    // never escaped again. The text "a=b\c" comes out as "a\eb\\c".
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The escape character needs an escape of its own, or a literal backslash followed by "n"
        // would be read back as a line feed.
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'=':
            out += u"\\e"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

/// One shortcut line of the older format 2: its key=value list, escaped into one line.
QString version2Line(const Pairs &values)
{
    // Two rounds of escaping are needed. The first protects "=" and line feeds inside a key or
    // value, the second protects the separators of the list itself. The pair name, "A=B" becomes
    // "name=A\eB" in the first round and "name\eA\\eB" in the second.
    QStringList lines;
    for (const auto &[key, value] : values)
        lines << olderEscape(key) + u'=' + olderEscape(value);
    return olderEscape(lines.join(u'\n'));
}

/// The older device bindings of these tests: -11 Left on Pedal, -12 Left and Right on Pedal.
class WithLegacyDevices
{
protected:
    WithLegacyDevices()
    {
        RemoteUtils::InitRemote();
        // A row holds the code, the device name and then the element names, separated by tabs.
        // Code -12 lists Right before Left on purpose: the tests expect the converted trigger to
        // name Left first.
        legacy.fromString(u"-11\tPedal\tLeft\n-12\tPedal\tRight\tLeft"_s);
    }
    LegacyInputDeviceManager legacy;
};

// One row of the tables below: a line, the format version it is read as, and the shortcut expected
// from it.
struct LineCase
{
    const char *name;
    qint64 version;
    QString line;
    // False means that the import returns null; the expected values after it are then not
    // compared.
    bool gives = true;
    qint64 action = 0;
    QString title;
    QString trigger; ///< the trigger's label
    QStringList params;
};

class OlderLine : public testing::TestWithParam<LineCase>, protected WithLegacyDevices
{
};

} // namespace

TEST_P(OlderLine, gives_the_shortcut_of_the_line)
{
    const LineCase &c = GetParam();
    const auto shortcut = QZ_Shortcut::importOlderVersion(c.line, c.version, legacy);
    // A null result is a valid outcome for some rows, so it is compared with the expectation
    // first. The assertion ends the test on a mismatch, and the early return keeps the checks
    // below from dereferencing null.
    ASSERT_EQ(shortcut != nullptr, c.gives);
    if (!shortcut)
        return;
    EXPECT_EQ(shortcut->action, c.action);
    EXPECT_EQ(shortcut->name, c.title);
    EXPECT_EQ(shortcut->getTriggerLabel(), c.trigger);
    EXPECT_EQ(shortcut->params(), c.params);
    EXPECT_TRUE(shortcut->description.isEmpty());
}

// A format 1 line is cut at each blank: key code, a field without effect here, modifiers, action,
// parameter. In "57 x 5 3 0" code 57 is the key 9, 5 is 1 (Ctrl) + 4 (Shift), 3 is the action and
// "0" the parameter. Modifier 64 ignores modifiers, shown as "!". Fewer than five fields give
// null, but a trailing blank makes an empty fifth field, which counts and yields no parameter.
// Fields after the fifth are dropped. Text that is no number, or one beyond 64 bits, reads as 0,
// hence "Key0".
INSTANTIATE_TEST_SUITE_P(
    Version1, OlderLine,
    testing::Values(
        LineCase{"control_key", 1, u"57 x 1 3 0"_s, true, 3, {}, u"Ctrl+9"_s, {u"0"_s}},
        LineCase{"ignore_modifiers", 1, u"57 x 64 3 0"_s, true, 3, {}, u"9!"_s, {u"0"_s}},
        LineCase{"control_and_shift", 1, u"57 x 5 3 0"_s, true, 3, {}, u"Ctrl+Shift+9"_s, {u"0"_s}},
        LineCase{"empty_parameter", 1, u"57 x 1 3 "_s, true, 3, {}, u"Ctrl+9"_s, {}},
        LineCase{"two_blanks_make_an_empty_field",
                 1,
                 u"57  1 3 0"_s,
                 true,
                 3,
                 {},
                 u"Ctrl+9"_s,
                 {u"0"_s}},
        LineCase{"fields_after_the_fifth",
                 1,
                 u"9 x 0 50 Hello world"_s,
                 true,
                 50,
                 {},
                 u"Tab"_s,
                 {u"Hello"_s}},
        LineCase{"words", 1, u"play F5 a b c"_s, true, 0, {}, u"Key0"_s, {u"c"_s}},
        LineCase{"fraction", 1, u"57.9 x 1.5 3.2 0"_s, true, 3, {}, u"Ctrl+9"_s, {u"0"_s}},
        LineCase{"beyond_64_bits",
                 1,
                 u"99999999999999999999 x 1 3 0"_s,
                 true,
                 3,
                 {},
                 u"Ctrl+Key0"_s,
                 {u"0"_s}},
        LineCase{"fewer_than_five_fields", 1, u"57 x 1 3"_s, false, 0, {}, {}, {}},
        LineCase{"one_field", 1, u"57"_s, false, 0, {}, {}, {}},
        LineCase{"device_element", 1, u"-11 x 4 7 "_s, true, 7, {}, u"Shift+Left on Pedal"_s, {}},
        LineCase{"device_combination",
                 1,
                 u"-12 x 64 15 "_s,
                 true,
                 15,
                 {},
                 u"Left + Right on Pedal!"_s,
                 {}},
        LineCase{"unregistered_device_code", 1, u"-13 x 0 7 "_s, true, 7, {}, u"unassigned"_s, {}},
        LineCase{"another_version", 3, u"57 x 1 3 0"_s, false, 0, {}, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Format 2 is read by key, so absent entries fall back: no id gives action -1, no keycode an
// unassigned trigger. Even "garbage" therefore yields a shortcut with both fallbacks, where format
// 1 would return null. Parameters are ordered by their number and gaps are closed, so param4
// before param2 gives "two", "four". Action 50 without parameters still gets one empty parameter,
// while actions 7 and 22 get none.
INSTANTIATE_TEST_SUITE_P(
    Version2, OlderLine,
    testing::Values(
        LineCase{"named_key",
                 2,
                 version2Line({{u"name"_s, u"Rewind"_s},
                               {u"id"_s, u"5"_s},
                               {u"keycode"_s, u"9"_s},
                               {u"modifiers"_s, u"1"_s},
                               {u"param1"_s, u"8"_s}}),
                 true,
                 5,
                 u"Rewind"_s,
                 u"Ctrl+Tab"_s,
                 {u"8"_s}},
        LineCase{"parameters_2_and_4",
                 2,
                 version2Line({{u"id"_s, u"40"_s},
                               {u"keycode"_s, u"48"_s},
                               {u"param4"_s, u"four"_s},
                               {u"param2"_s, u"two"_s}}),
                 true,
                 40,
                 {},
                 u"0"_s,
                 {u"two"_s, u"four"_s}},
        LineCase{"snippet_without_parameters",
                 2,
                 version2Line({{u"id"_s, u"50"_s}, {u"keycode"_s, u"116"_s}}),
                 true,
                 50,
                 {},
                 u"F5"_s,
                 {QString()}},
        LineCase{"no_keycode",
                 2,
                 version2Line({{u"name"_s, u"Nothing"_s}, {u"id"_s, u"22"_s}}),
                 true,
                 22,
                 u"Nothing"_s,
                 u"unassigned"_s,
                 {}},
        LineCase{"escapes_in_values",
                 2,
                 version2Line({{u"name"_s, u"A=B\\C"_s},
                               {u"id"_s, u"50"_s},
                               {u"keycode"_s, u"117"_s},
                               {u"modifiers"_s, u"6"_s},
                               {u"param1"_s, u"{$TIME} x=y\nline \\ two"_s}}),
                 true,
                 50,
                 u"A=B\\C"_s,
                 u"Alt+Shift+F6"_s,
                 {u"{$TIME} x=y\nline \\ two"_s}},
        LineCase{"device_element",
                 2,
                 version2Line({{u"id"_s, u"7"_s}, {u"keycode"_s, u"-11"_s}}),
                 true,
                 7,
                 {},
                 u"Left on Pedal"_s,
                 {}},
        LineCase{"unregistered_device_code",
                 2,
                 version2Line({{u"id"_s, u"7"_s}, {u"keycode"_s, u"-20"_s}}),
                 true,
                 7,
                 {},
                 u"unassigned"_s,
                 {}},
        LineCase{"no_id", 2, version2Line({{u"keycode"_s, u"9"_s}}), true, -1, {}, u"Tab"_s, {}},
        LineCase{"not_a_list", 2, u"garbage"_s, true, -1, {}, u"unassigned"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

class OlderShortcutText : public testing::Test, protected WithLegacyDevices
{
};

TEST_F(OlderShortcutText, a_migrated_pedal_trigger_holds_at_the_value_of_a_pressed_button)
{
    // Modifier 1 becomes the control flag. The table gives no threshold for an element, so the
    // conversion supplies 128 for both of them.
    const auto shortcut = QZ_Shortcut::importOlderVersion(u"-12 x 1 15 "_s, 1, legacy);
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(json(shortcut->getTriggerModel()),
              (QJsonObject{{u"device"_s, u"Pedal"_s},
                           {u"elements"_s,
                            QJsonArray{QJsonObject{{u"element"_s, u"Left"_s}, {u"value"_s, 128}},
                                       QJsonObject{{u"element"_s, u"Right"_s}, {u"value"_s, 128}}}},
                           {u"control"_s, true}}));
}

TEST_F(OlderShortcutText, a_line_without_a_parameter_runs_with_the_default_its_title_shows)
{
    // The trailing blank makes the fifth field empty, so no parameter is stored. The title and the
    // command must then both fall back to the same default of 5, or the shortcut would do
    // something other than what it says.
    const auto shortcut = QZ_Shortcut::importOlderVersion(u"37 x 0 5 "_s, 1, legacy);
    ASSERT_TRUE(shortcut);
    EXPECT_TRUE(shortcut->params().isEmpty());
    EXPECT_EQ(shortcut->getTitle(QLocale(QLocale::English, QLocale::UnitedStates)),
              u"Skip Back (5 sec)"_s);
    const ActionCommand command = shortcut->getCommand();
    EXPECT_EQ(command.getCommand(), 5);
    EXPECT_EQ(command.getParamAsNumber(0), 5) << "skips the 5 seconds its title names, not 0";
}

TEST_F(OlderShortcutText, use_defaults_gives_the_default_set_switched_on)
{
    // The word "useDefaults" stands in place of the shortcut lines. The result is compared as JSON
    // with a manager that loaded its defaults, so a change to the default set needs no second list
    // here, apart from the count of 10.
    const auto set = ShortcutManager::importOlderVersion(u"useDefaults"_s, 2, legacy);
    ShortcutManager defaults;
    defaults.load(); // no file: the defaults
    EXPECT_EQ(set->countShortcuts(), 10);
    EXPECT_EQ(json(set->getModel()), json(defaults.getModel()));
    EXPECT_TRUE(set->enabled());
    // The imported set is not tied to a path; a caller that wants it on disk has to name the file.
    EXPECT_TRUE(set->file().isEmpty());
}

TEST_F(OlderShortcutText, text_without_a_shortcut_gives_an_empty_set_switched_off)
{
    // Three ways to end up with nothing: a null text, one of blanks and line endings, and two
    // lines with two fields each. The last shows that fields are not gathered across a line ending
    // to reach five.
    for (const QString &text : {QString(), u"\n \t\r\n  \r"_s, u"57 x\n1 2"_s}) {
        const auto set = ShortcutManager::importOlderVersion(text, 1, legacy);
        EXPECT_EQ(set->countShortcuts(), 0) << text.toStdString();
        EXPECT_FALSE(set->enabled());
    }
    // The line is a valid one in format 1, so the version number alone makes the set empty.
    EXPECT_FALSE(ShortcutManager::importOlderVersion(u"57 x 1 3 0"_s, 7, legacy)->enabled())
        << "another version";
}

TEST_F(OlderShortcutText, every_line_ending_cuts_the_text_alike)
{
    // The same two shortcuts with LF, CRLF and CR, with and without a final line ending, and with
    // empty lines around them. An empty line must not count as a shortcut, and a CR must not stay
    // behind in the last parameter of a line.
    const QString lines[] = {u"9 x 0 3 0\n57 x 1 40 0.1\n"_s, u"9 x 0 3 0\r\n57 x 1 40 0.1"_s,
                             u"9 x 0 3 0\r57 x 1 40 0.1\r"_s, u"\n9 x 0 3 0\n\n57 x 1 40 0.1"_s};
    for (const QString &text : lines) {
        const auto set = ShortcutManager::importOlderVersion(text, 1, legacy);
        ASSERT_EQ(set->countShortcuts(), 2) << text.toStdString();
        // The text form puts one shortcut on a line as title and trigger label, without a line
        // feed at the end.
        EXPECT_EQ(set->toString(),
                  u"Toggle Pause and Play (0 sec): Tab\nChange Play Rate (0.1x): Ctrl+9"_s);
        EXPECT_TRUE(set->enabled());
    }
}

TEST_F(OlderShortcutText, hostile_text_gives_a_result_without_reading_past_the_fields)
{
    // Two million separators make far more than five fields. The first five are all empty, which
    // is enough for a shortcut without parameters.
    const QString blanks(2'000'000, u' ');
    const auto fromBlanks = QZ_Shortcut::importVersion1(blanks, legacy);
    ASSERT_TRUE(fromBlanks) << "five empty fields";
    EXPECT_TRUE(fromBlanks->params().isEmpty());

    // The opposite extreme is a single field of two million characters: too few fields for format
    // 1, and no key=value pair for format 2, which still returns a shortcut but without a trigger.
    const QString word(2'000'000, u'x');
    EXPECT_FALSE(QZ_Shortcut::importVersion1(word, legacy));
    const auto huge = QZ_Shortcut::importVersion2(word, legacy);
    ASSERT_TRUE(huge);
    EXPECT_FALSE(huge->hasTrigger());

    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(33);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    // Latin-1 turns each byte into one character, control characters included. The malformed UTF-8
    // at the end adds replacement characters.
    const QString binary = QString::fromLatin1(bytes) + QString::fromUtf8("\xff\xfe\xc3");
    for (const qint64 version : {1, 2}) {
        const auto set = ShortcutManager::importOlderVersion(binary, version, legacy);
        // How many shortcuts random text yields is not foreseen. What matters is that both formats
        // return a set that can still be turned into JSON.
        EXPECT_GE(set->countShortcuts(), 0);
        EXPECT_FALSE(set->getModel().toJSONString().isEmpty());
    }
}

TEST_F(OlderShortcutText, unused_conversions_of_the_older_model)
{
    // The bits are 1 Ctrl, 2 Alt, 4 Shift and 8 Cmd. Unlike the import of a line, this conversion
    // does not turn 64 into ignoreModifiers.
    const auto byCode = QZ_Shortcut::keyCodeToCombo(57, 1 + 2 + 4 + 8 + 64);
    EXPECT_EQ(byCode->description(), u"Cmd+Ctrl+Alt+Shift+9"_s);
    EXPECT_FALSE(byCode->ignoreModifiers) << "64 has no effect here";
    // The key name is matched without regard to case here: "f5" finds the key labelled "F5".
    EXPECT_EQ(QZ_Shortcut::keyNameToCombo(u"f5"_s, 4)->description(), u"Shift+F5"_s);

    QZ_Shortcut none;
    // A shortcut without a trigger has no modifiers to report, so it must answer 0 instead of
    // following a null trigger.
    EXPECT_EQ(none.getModifiersDEPRECATED(), 0);
    auto source = shortcutNamed(u"Source"_s, 40, QZ_Shortcut::keyCodeToCombo(57, 1));
    source->description = u"Text"_s;
    source->setParams({u"0.5"_s, u"x"_s});
    EXPECT_EQ(source->getModifiersDEPRECATED(), InputCombo::ControlBit);
    QZ_Shortcut copy;
    copy.copyFromDEPRECATED(*source);
    // This compares pointers, so the copy shares its trigger with the source, and a later change
    // to that combo would show in both.
    EXPECT_EQ(copy.trigger, source->trigger) << "the same trigger object";
    EXPECT_EQ(json(copy.getModel()), json(source->getModel()));
}

TEST(OlderMappings, finds_the_first_mapping_of_a_code)
{
    // An absent vkey is left out of the object altogether, which differs from a vkey that is
    // present but not a number.
    const auto mapping = [](std::optional<QJsonValue> vkey, int id) {
        TypedDictionary dict;
        QJsonObject object{{u"id"_s, id}};
        if (vkey)
            object.insert(u"vkey"_s, *vkey);
        dict.setInternalDictionary(object);
        return std::optional<TypedDictionary>(dict);
    };
    // The list holds an empty entry, a vkey that is text, the code -11 twice and an entry without
    // vkey. The ids 1 to 4 tell which entry a search returned.
    const QList<std::optional<TypedDictionary>> list{std::nullopt, mapping(u"abc"_s, 1),
                                                     mapping(-11, 2), mapping(std::nullopt, 3),
                                                     mapping(-11, 4)};
    const auto idOf = [&list](qint64 code) {
        const auto found = ShortcutManager::findMappingByCode(code, list);
        // No entry has the id -1, so it can stand for "nothing found".
        return found ? found->getInteger(u"id"_s, 0) : qint64(-1);
    };
    // Both id 2 and id 4 carry -11; the earlier one in the list wins.
    EXPECT_EQ(idOf(-11), 2);
    EXPECT_EQ(idOf(0), 3) << "no vkey reads 0; one that is no number is passed over";
    EXPECT_EQ(idOf(99), -1);
}

struct NumberCase
{
    const char *name;
    QString text;
    qint64 value;
};

class OlderNumber : public testing::TestWithParam<NumberCase>
{
};

TEST_P(OlderNumber, reads_the_number_a_text_begins_with)
{
    EXPECT_EQ(OlderText::toInteger(GetParam().text), GetParam().value);
}

// Reading skips leading blanks, takes an optional sign and stops at the first character that is no
// digit, so "-1.9" gives -1 and "1e3" gives 1. A value beyond the 64-bit range gives 0 and is not
// clamped to the nearest limit. Since text without a number also gives 0, a caller cannot tell
// these cases apart from a real zero. Digits of other scripts do not count as digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, OlderNumber,
    testing::Values(
        NumberCase{"empty", QString(), 0}, NumberCase{"blanks_first", u"  12"_s, 12},
        NumberCase{"plus", u"+7"_s, 7}, NumberCase{"minus", u"-11"_s, -11},
        NumberCase{"trailing_text", u"12abc"_s, 12}, NumberCase{"fraction", u"-1.9"_s, -1},
        NumberCase{"only_fraction", u".5"_s, 0}, NumberCase{"exponent_ignored", u"1e3"_s, 1},
        NumberCase{"largest", u"9223372036854775807"_s, std::numeric_limits<qint64>::max()},
        NumberCase{"one_beyond_largest", u"9223372036854775808"_s, 0},
        NumberCase{"lowest", u"-9223372036854775808"_s, std::numeric_limits<qint64>::min()},
        NumberCase{"one_beyond_lowest", u"-9223372036854775809"_s, 0},
        NumberCase{"other_digits", u"١٢"_s, 0}, NumberCase{"sign_only", u"-"_s, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the importer, the migration and the reset ----------------------------------------------

class OlderImport : public testing::Test
{
protected:
    OlderImport() { RemoteUtils::InitRemote(); }

    // An unavailable location becomes an empty path.
    QString shortcutsFile() const { return AppLocations::shortcutsFile().value_or(QString()); }
    void installVersion2(const QString &shortcutsV2, const QString &mapping)
    {
        // The older preferences file escapes its values: "\/" a backslash, "\e" "=", "\n" LF.
        const auto escape = [](QString value) {
            // Backslashes go first. Done last, this step would also change the ones added for "="
            // and line feeds, and "a=b" would end as "a\/eb" instead of "a\eb". Note that a
            // backslash becomes "\/" here, but a doubled backslash in olderEscape.
            value.replace(u'\\', u"\\/"_s);
            value.replace(u'=', u"\\e"_s);
            value.replace(u'\n', u"\\n"_s);
            return value;
        };
        // The preferences are key=value lines, so a value has to stay on one line. Shortcuts made
        // by version2Line thus get a third layer of escaping, which the reader must undo before
        // the other two.
        prefstesting::writeFile(sandbox.version2Folder() + u"/QixNoterra Preferences"_s,
                                (u"autoSave=1\nshortcuts_v2="_s + escape(shortcutsV2)
                                 + u"\ninputMapping="_s + escape(mapping) + u'\n')
                                    .toUtf8());
    }

    prefstesting::LocationsSandbox sandbox;
};

TEST_F(OlderImport, writes_the_set_of_the_older_text_as_the_shortcuts_file)
{
    OlderShortcutImporter importer;
    const QString file = shortcutsFile();
    // The third argument is the text of a device table in the same tab-separated form as in
    // WithLegacyDevices; without it the code -11 would have no trigger.
    importer.importShortcuts(u"9 x 1 5 8\n-11 x 0 7 \n"_s, 1, u"-11\tPedal\tLeft"_s, file);

    // A fresh manager reads the file back, so the checks cover what was written to disk and not an
    // object left in memory.
    ShortcutManager loaded;
    loaded.setFile(file);
    loaded.load();
    EXPECT_EQ(loaded.toString(),
              u"Skip Back (8 sec): Ctrl+Tab\nPlay until Released (0 sec): Left on Pedal"_s);
    // Positions count from 1, so this is the pedal shortcut, the second of the two.
    EXPECT_EQ(json(loaded.getNthShortcut(2)->getTriggerModel()).value(u"elements"_s),
              (QJsonArray{QJsonObject{{u"element"_s, u"Left"_s}, {u"value"_s, 128}}}));
}

TEST_F(OlderImport, a_file_that_cannot_be_written_is_logged_and_nothing_else)
{
    // A plain file takes the name that the target path uses as a folder, so
    // "blocker/shortcuts.json" cannot be created.
    prefstesting::writeFile(sandbox.settingsFolder() + u"/blocker"_s, "x");
    // The capture is set up before the import so that the error is recorded.
    LogCapture log;
    OlderShortcutImporter importer;
    importer.importShortcuts(u"useDefaults"_s, 2, QString(),
                             sandbox.settingsFolder() + u"/blocker/shortcuts.json"_s);
    EXPECT_EQ(log.countContaining(u"ERROR [typedict] Unable to write JSON to "_s), 1);
    EXPECT_EQ(prefstesting::readFile(sandbox.settingsFolder() + u"/blocker"_s), QByteArray("x"));
}

TEST_F(OlderImport, the_reset_to_the_older_shortcuts_reloads_them_and_keeps_enabled)
{
    installVersion2(
        version2Line({{u"name"_s, u"Older"_s}, {u"id"_s, u"3"_s}, {u"keycode"_s, u"9"_s}}),
        QString());
    ShortcutManager shortcuts;
    shortcuts.setFile(shortcutsFile());
    shortcuts.load();
    ASSERT_EQ(shortcuts.countShortcuts(), 10) << "no file yet: the defaults";
    // A text with shortcuts imports as a set that is switched on. Switching off first shows that
    // the manager's own setting survives the reset.
    shortcuts.setEnabled(false);

    shortcuts.resetToVersion2();
    EXPECT_EQ(shortcuts.toString(), u"Older: Tab"_s);
    EXPECT_FALSE(shortcuts.enabled());
    // The file did not exist before, so the reset itself has written it.
    EXPECT_TRUE(QFile::exists(shortcutsFile()));
}

TEST_F(OlderImport, the_reset_without_older_preferences_reloads_the_file)
{
    ShortcutManager shortcuts;
    shortcuts.setFile(shortcutsFile());
    shortcuts.load();
    shortcuts.remove(qint64(1));
    // The file now holds 9 of the 10 defaults. The further removal below stays in memory, which
    // makes the reload visible: a count of 9 can only come from the file.
    ASSERT_TRUE(shortcuts.save());
    shortcuts.remove(qint64(1)); // not saved
    shortcuts.setEnabled(true);

    shortcuts.resetToVersion2();
    EXPECT_EQ(shortcuts.countShortcuts(), 9) << "the unsaved change is lost";
    EXPECT_TRUE(shortcuts.enabled());
}
