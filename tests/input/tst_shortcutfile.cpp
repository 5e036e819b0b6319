/*
 * Runs the shortcut manager against real files in a temporary folder, from the built-in defaults
 * through loading and saving to damaged files. The fixture points the manager at a path where
 * nothing exists yet; a test puts content there, calls load and then checks the list, the log and
 * the copy kept under the name ending in .damaged. Content refused as a whole loads nothing and is
 * copied aside, while a bad entry inside an accepted file costs only that entry. Loading appends
 * to the list, so tests that load repeatedly take a new manager each time.
 */
#include "input/keycombo.h"
#include "input/qz_shortcut.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"
#include "storage/typeddictionary.h"

#include "inputtesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// A file that is missing and one that does not parse both give an empty object, so a failed save
// shows up as a difference in the comparison that follows.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

class ShortcutFile : public testing::Test
{
protected:
    void SetUp() override
    {
        RemoteUtils::InitRemote();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // usable folder.
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(u"shortcuts.json"_s);
        manager.setFile(file);
    }

    // Replaces the whole file. The bytes go out without text mode, so line endings and zero bytes
    // arrive unchanged, and the file is closed on return, before a test calls load.
    void write(const QByteArray &content)
    {
        QFile out(file);
        // ASSERT needs a function that returns void, and it leaves only this helper; the calling
        // test runs on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }

    // An empty result can mean an empty copy or none at all. A test that needs to know there is no
    // copy checks that the file does not exist.
    QByteArray damagedCopy() const
    {
        QFile copy(file + u".damaged"_s);
        return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }

    // Declared first and so destroyed last: the folder and its files are removed only after the
    // manager is gone.
    QTemporaryDir dir;
    QString file;
    ShortcutManager manager;
};

struct DefaultRow
{
    const char *key;
    // 4 stands for Ctrl and 5 for Ctrl with Shift, as the lines of the table show.
    qint64 modifiers;
    qint64 action;
    // The texts stored with the shortcut, which can differ from the action's own default: Skip
    // Back is set to 8 here, while action 5 alone gives 5.
    QStringList params;
    const char *name;
    const char *line; ///< the row's line of toString in an English locale
};

// The order matters, since row i is compared with shortcut i + 1 and the lines are joined in this
// order. Texts and titles can differ: the stored "2" is shown as "2.0x".
const DefaultRow s_defaults[] = {
    {"Tab", 0, 3, {u"0"_s}, "", "Toggle Pause and Play (0 sec): Tab"},
    {"Tab", 4, 5, {u"8"_s}, "", "Skip Back (8 sec): Ctrl+Tab"},
    {"9", 4, 40, {u"-0.1"_s}, "", "Change Play Rate (-0.1x): Ctrl+9"},
    {"0", 4, 40, {u"0.1"_s}, "", "Change Play Rate (0.1x): Ctrl+0"},
    {"[", 4, 22, {}, "", "Rewind One Frame: Ctrl+["},
    {"]", 4, 12, {}, "", "Advance One Frame: Ctrl+]"},
    {"[", 5, 25, {u"2"_s}, "", "Review (2.0x): Ctrl+Shift+["},
    {"]", 5, 15, {u"2"_s}, "", "Cue (2.0x): Ctrl+Shift+]"},
    {"F5", 0, 50, {u"(ACTIVITY)"_s}, "Activity Code", "Activity Code: F5"},
    {"F6", 0, 50, {u"{$TIME} Interviewer: "_s}, "Interviewer", "Interviewer: F6"},
};

} // namespace

TEST_F(ShortcutFile, without_a_file_the_ten_defaults_load_and_nothing_is_written)
{
    const QLocale previous;
    // toString writes numbers in the default locale, so the expected "-0.1x" needs an English one;
    // in German it would read "-0,1x". The setting holds for the whole process, hence the return
    // to the previous locale below.
    QLocale::setDefault(QLocale(u"en_US"_s));
    manager.load();
    ASSERT_EQ(manager.countShortcuts(), 10);
    QStringList lines;
    for (qint64 i = 0; i < 10; ++i) {
        const DefaultRow &row = s_defaults[i];
        SCOPED_TRACE(row.line);
        const auto shortcut = manager.getNthShortcut(i + 1);
        const auto *key = dynamic_cast<const KeyCombo *>(shortcut->trigger.get());
        // The checks below read through this pointer, which is null if the trigger is missing or
        // belongs to a device.
        ASSERT_TRUE(key);
        EXPECT_EQ(key->keyName(), QString::fromUtf8(row.key));
        EXPECT_EQ(key->modifiers(), row.modifiers);
        EXPECT_EQ(shortcut->action, row.action);
        EXPECT_EQ(shortcut->params(), row.params);
        EXPECT_EQ(shortcut->name, QString::fromUtf8(row.name));
        EXPECT_TRUE(shortcut->description.isEmpty());
        lines << QString::fromUtf8(row.line);
    }
    EXPECT_EQ(manager.toString(), lines.join(u'\n'));
    QLocale::setDefault(previous);
    // Loading the defaults must leave the disk alone; the file appears only with a save.
    EXPECT_FALSE(QFile::exists(file));

    // A manager without a file name gets the same ten defaults from load, while one that was never
    // loaded stays empty.
    ShortcutManager unsaved;
    unsaved.load();
    EXPECT_EQ(unsaved.countShortcuts(), 10);
    EXPECT_EQ(ShortcutManager().toString(), QString());
}

TEST_F(ShortcutFile, the_default_set_saved_and_reloaded_equals_itself)
{
    manager.load();
    ASSERT_TRUE(manager.save());
    const QJsonObject saved = readJson(file);
    EXPECT_EQ(saved, json(manager.getModel()));
    // The type and the numeric schema are what load checks first; the rejected files further down
    // show what happens when either differs.
    EXPECT_EQ(saved.value(u"__type__"_s), u"shortcuts"_s);
    EXPECT_EQ(saved.value(u"__schema__"_s), 30);
    const QJsonObject set = saved.value(u"sets"_s).toArray().first().toObject();
    EXPECT_EQ(set.value(u"name"_s), u"Default"_s);
    EXPECT_EQ(set.value(u"enabled"_s), true);
    EXPECT_EQ(set.value(u"description"_s), u"Default shortcut set."_s);

    ShortcutManager reloaded;
    reloaded.setFile(file);
    reloaded.load();
    EXPECT_EQ(reloaded.countShortcuts(), 10);
    // The reloaded list is compared with what was saved, so a round trip may neither add nor lose
    // a member.
    EXPECT_EQ(json(reloaded.getModel()), saved);
    EXPECT_EQ(reloaded.toString(), manager.toString());
}

TEST_F(ShortcutFile, devices_flags_unknown_actions_and_keys_save_back_unchanged)
{
    const QString original = QStringLiteral(TEST_DATA_DIR "/mixed-shortcuts.json");
    // QFile::copy does not overwrite, which works here because the fixture only sets the path and
    // creates no file.
    ASSERT_TRUE(QFile::copy(original, file));
    auto records = std::make_shared<FakeRecords>();
    // Gives the device a display name, and the labels below show that one.
    records->add(u"VEC USB Footpedal"_s, u"Foot pedal"_s);
    manager.setDeviceRecords(records);
    manager.load();
    ASSERT_EQ(manager.countShortcuts(), 5);
    EXPECT_EQ(manager.getShortcutTriggerName(*manager.getNthShortcut(1)),
              u"Middle Button on Foot pedal"_s);
    EXPECT_EQ(manager.getShortcutTriggerName(*manager.getNthShortcut(2)),
              u"Shift+Left Button + Right Button on Foot pedal!"_s);
    EXPECT_EQ(manager.getShortcutName(manager.getNthShortcut(3).get()), u"(Unknown shortcut)"_s);
    EXPECT_EQ(manager.getShortcutTriggerName(*manager.getNthShortcut(4)), u"Ctrl+Hyper"_s);
    EXPECT_EQ(manager.getShortcutTriggerName(*manager.getNthShortcut(5)), u"unassigned"_s);
    // The stored text keeps its accented letters and its CRLF; only titles turn line endings into
    // spaces.
    EXPECT_EQ(manager.getNthShortcut(5)->getParam(0),
              QVariant(u"{$TIME} \u00dcn\u00efc\u00f6d\u00e9: \r\nnext line"_s));

    ASSERT_TRUE(manager.save());
    // Both sides are parsed first, so layout and the order of members make no difference, but
    // every value has to survive.
    EXPECT_EQ(readJson(file), readJson(original));
}

namespace {

struct RejectedCase
{
    const char *name;
    // A byte array and not a C string, because one row starts with a zero byte.
    QByteArray content;
    const char *line;
};

// ShortcutFile already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RejectedFile : public ShortcutFile, public testing::WithParamInterface<RejectedCase>
{
};

} // namespace

TEST_P(RejectedFile, loads_nothing_and_is_kept_aside)
{
    const RejectedCase &c = GetParam();
    write(c.content);
    LogCapture log;
    manager.load();
    EXPECT_EQ(manager.countShortcuts(), 0);
    EXPECT_EQ(log.countContaining(QString::fromUtf8(c.line)), 1);
    // The copy has to match byte for byte, whatever the content was.
    EXPECT_EQ(damagedCopy(), c.content);
    EXPECT_EQ(log.countContaining(u"WARN [shortcut] Kept the shortcuts file that could not be "
                                  u"loaded as "_s
                                  + QDir::toNativeSeparators(file + u".damaged"_s)),
              1);

    // The next save replaces the file; the copy stays.
    manager.add(std::make_shared<QZ_Shortcut>());
    ASSERT_TRUE(manager.save());
    EXPECT_EQ(damagedCopy(), c.content);
}

// The schema must be the number 30: 29, 31 and the text "30" are all refused. Content that gives
// no JSON object fails one step earlier, with the other message; that covers broken text, a
// top-level array, binary data and 5000 nested brackets, which is deeper than Qt's parser goes.
// The binary row passes its length of 4, since the leading zero byte would otherwise end the
// string at once.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, RejectedFile,
    testing::Values(
        RejectedCase{"older_schema", R"({"__type__": "shortcuts", "__schema__": 29, "sets": []})",
                     "ERROR [shortcut] Shortcuts type/schema invalid"},
        RejectedCase{"newer_schema", R"({"__type__": "shortcuts", "__schema__": 31, "sets": []})",
                     "ERROR [shortcut] Shortcuts type/schema invalid"},
        RejectedCase{"other_type", R"({"__type__": "settings", "__schema__": 30})",
                     "ERROR [shortcut] Shortcuts type/schema invalid"},
        RejectedCase{"no_type", R"({"__schema__": 30, "sets": []})",
                     "ERROR [shortcut] Shortcuts type/schema invalid"},
        RejectedCase{"schema_as_text", R"({"__type__": "shortcuts", "__schema__": "30"})",
                     "ERROR [shortcut] Shortcuts type/schema invalid"},
        RejectedCase{"not_json", "{\"__type__\": \"shortcuts\", ",
                     "ERROR [shortcut] Failed to load shortcuts from JSON"},
        RejectedCase{"top_level_array", "[1, 2]",
                     "ERROR [shortcut] Failed to load shortcuts from JSON"},
        RejectedCase{"deep_nesting", QByteArray(5000, '[') + QByteArray(5000, ']'),
                     "ERROR [shortcut] Failed to load shortcuts from JSON"},
        RejectedCase{"binary", QByteArray("\x00\xff\xfe{", 4),
                     "ERROR [shortcut] Failed to load shortcuts from JSON"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShortcutFile, an_unreadable_file_loads_nothing_and_says_why_no_copy_was_kept)
{
    // A folder under the file's name exists but cannot be opened as a file, which makes both the
    // reading and the copying fail without any change of permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"shortcuts.json"_s));
    LogCapture log;
    manager.load();
    EXPECT_EQ(manager.countShortcuts(), 0);
    EXPECT_EQ(log.countContaining(u"ERROR [typedict] Error loading JSON from "_s), 1);
    EXPECT_EQ(log.countContaining(u"ERROR [shortcut] Failed to load shortcuts from JSON"_s), 1);
    EXPECT_EQ(log.countContaining(u"WARN [shortcut] Could not keep the shortcuts file as "_s), 1);
}

TEST_F(ShortcutFile, empty_or_malformed_sets_load_what_they_hold_and_log_what_was_skipped)
{
    // One damaged entry costs that entry alone, and says so; the file is no damaged file.
    const struct
    {
        QByteArray content;
        qsizetype shortcuts;
        // Counts one line for each value passed over. In the last row 7 and "broken" are skipped,
        // which makes two, and the object after the 7 still serves as the first set. An empty
        // object is no bad entry: [{}, 5] loads one shortcut and skips one. A missing list logs
        // nothing, but one of the wrong kind counts as one skip.
        qsizetype skippedLines;
    } cases[] = {
        {R"({"__type__": "shortcuts", "__schema__": 30})", 0, 0},
        {R"({"__type__": "Shortcuts", "__schema__": 30, "sets": []})", 0, 0},
        {R"({"__type__": "shortcuts", "__schema__": 30, "sets": [{}]})", 0, 0},
        {R"({"__type__": "shortcuts", "__schema__": 30, "sets": {"a": 1}})", 0, 1},
        {R"({"__type__": "shortcuts", "__schema__": 30, "sets": [{"shortcuts": [{}, 5]}]})", 1, 1},
        {R"({"__type__": "shortcuts", "__schema__": 30, "sets": [{"shortcuts": "x"}]})", 0, 1},
        {R"({"__type__": "shortcuts", "__schema__": 30, "sets": [7, {"shortcuts": [
             {"name": "One", "action": 3, "trigger": {"key": "F2"}}, "broken",
             {"name": "Two", "action": 5, "trigger": {"key": "F3"}}]}]})",
         2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        write(c.content);
        LogCapture log;
        // Loading appends, so a shared manager would carry the shortcuts of earlier rows into this
        // count.
        ShortcutManager fresh;
        fresh.setFile(file);
        fresh.load();
        EXPECT_EQ(fresh.countShortcuts(), c.shortcuts);
        EXPECT_EQ(log.countContaining(u"WARN [shortcut] Skipped"_s), c.skippedLines);
        // The same number again, now over all lines of this category, so nothing but the skips may
        // have been logged.
        EXPECT_EQ(log.countContaining(u"[shortcut]"_s), c.skippedLines);
        EXPECT_FALSE(QFile::exists(file + u".damaged"_s));
    }
}

TEST_F(ShortcutFile, only_the_first_set_loads_and_loading_appends)
{
    write(R"({"__type__": "shortcuts", "__schema__": 30, "sets": [
        {"name": "Mine", "enabled": false, "description": "x",
         "shortcuts": [{"action": 1, "trigger": {"key": "F1"}}, {"action": 2}]},
        {"shortcuts": [{"action": 10}]}]})");
    // This record is there before the load and stays at position 1; the two from the file follow
    // as 2 and 3.
    manager.add(std::make_shared<QZ_Shortcut>());
    manager.load();
    ASSERT_EQ(manager.countShortcuts(), 3);
    EXPECT_EQ(manager.getNthShortcut(2)->action, 1);
    EXPECT_EQ(manager.getNthShortcut(3)->action, 2);
    ASSERT_TRUE(manager.save());
    const QJsonArray sets = readJson(file).value(u"sets"_s).toArray();
    // Saving writes one set of its own: the name "Mine", its enabled value of false and the second
    // set from the file are not carried over.
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets.first().toObject().value(u"name"_s), u"Default"_s);
    EXPECT_EQ(sets.first().toObject().value(u"enabled"_s), true);
    EXPECT_EQ(sets.first().toObject().value(u"shortcuts"_s).toArray().size(), 3);
}

TEST_F(ShortcutFile, a_huge_file_of_odd_values_loads_by_the_defaults)
{
    QByteArray shortcuts;
    for (int i = 0; i < 2000; ++i)
        shortcuts += R"({"name": ")" + QByteArray(500, 'n')
                     + R"(", "action": 123456789012345678901234567890,
                         "params": [1, 2], "trigger": {"key": ["F1"], "elements": 5}},)";
    // The last entry has no comma after it, which keeps the array valid JSON, and it brings the
    // count to 2001.
    shortcuts += R"({"action": -1e308, "trigger": {"device": {}, "elements": [{"value": "1"}]}})";
    write(R"({"__type__": "shortcuts", "__schema__": 30, "sets": [{"shortcuts": [)" + shortcuts
          + "]}]}");
    LogCapture log;
    manager.load();
    ASSERT_EQ(manager.countShortcuts(), 2001);
    const auto first = manager.getNthShortcut(1);
    // The 30-digit number does not fit into 64 bits and reads as 0. The params 1 and 2 are
    // numbers, not texts, and are left out.
    EXPECT_EQ(first->action, 0);
    EXPECT_EQ(first->name.size(), 500);
    EXPECT_TRUE(first->params().isEmpty());
    // A key member of the wrong kind still makes a key trigger, only with an empty name, so the
    // label is empty and not "unassigned".
    EXPECT_EQ(first->getTriggerLabel(), u""_s);
    const auto last = manager.getNthShortcut(2001);
    // In the same way an object as device gives a device trigger whose names are all empty,
    // leaving just the joining word.
    EXPECT_EQ(last->getTriggerLabel(), u" on "_s);
}

TEST_F(ShortcutFile, reset_gives_the_defaults_and_keeps_enabled)
{
    manager.add(std::make_shared<QZ_Shortcut>());
    manager.setEnabled(false);
    manager.reset();
    // Ten and not eleven: unlike load, reset drops what was in the list before.
    EXPECT_EQ(manager.countShortcuts(), 10);
    EXPECT_FALSE(manager.enabled());
    manager.setEnabled(true);
    manager.reset();
    EXPECT_TRUE(manager.enabled());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ShortcutFile, saving_without_a_file_does_nothing_and_a_failed_write_keeps_the_list)
{
    ShortcutManager unsaved;
    unsaved.load();
    // Having no file to write counts as success; false is kept for a write that failed, as with
    // the missing folder below, which save does not create.
    EXPECT_TRUE(unsaved.save());
    unsaved.setFile(dir.filePath(u"missing/folder/shortcuts.json"_s));
    LogCapture log;
    EXPECT_FALSE(unsaved.save());
    EXPECT_EQ(log.countContaining(u"ERROR [typedict] Unable to write JSON to "_s), 1);
    EXPECT_EQ(unsaved.countShortcuts(), 10);
}

TEST_F(ShortcutFile, the_list_is_indexed_from_one)
{
    manager.load();
    const auto first = manager.getNthShortcut(1);
    // The shared pointer keeps this record alive, so it can still be handed to remove after the
    // positions have shifted.
    const auto last = manager.getNthShortcut(10);
    EXPECT_EQ(first->action, 3);
    EXPECT_EQ(last->name, u"Interviewer"_s);
    EXPECT_FALSE(manager.getNthShortcut(0));
    EXPECT_FALSE(manager.getNthShortcut(11));
    // The cast picks the overload that takes a position. A plain 0, as needed further down, would
    // fit the pointer overload just as well.
    manager.remove(qint64(1));
    // The list closes up after a removal, so the former second shortcut, action 5, is now the
    // first.
    EXPECT_EQ(manager.getNthShortcut(1)->action, 5);
    const QZ_Shortcut stranger;
    // A record that is not in the list removes nothing, so the count stays at 9; a position of 0
    // has no effect either.
    manager.remove(&stranger);
    EXPECT_EQ(manager.countShortcuts(), 9);
    manager.remove(last.get());
    EXPECT_EQ(manager.countShortcuts(), 8);
    manager.remove(qint64(0));
    EXPECT_EQ(manager.countShortcuts(), 8);
    EXPECT_EQ(manager.getShortcutName(nullptr), QString());
}

TEST_F(ShortcutFile, dump_logs_one_line_per_shortcut)
{
    manager.load();
    // Opened after load, so that the count covers only what dump writes: one line for each of the
    // ten defaults.
    LogCapture log;
    manager.dump();
    EXPECT_EQ(log.countContaining(u"DEBUG [shortcut] Shortcut: "_s), 10);
}
