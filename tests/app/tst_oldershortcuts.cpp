/*
 * Checks that keyboard shortcuts and pedal bindings from a version 2 preferences file reach the
 * new shortcuts file and work. The fixture lays out that file in temporary folders and plugs in a
 * virtual SDL joystick, and each Launch then runs the real start-up hooks over the same folders.
 * The first test compares the migrated file entry by entry and presses the pedal to see the
 * shortcuts run. The second edits the migrated set and launches again, which must not migrate a
 * second time or touch the file.
 */
#include "app/preferencessettings.h"
#include "app/programhooks.h"
#include "app/transcriptdocumentsource.h"
#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/logger.h"
#include "input/gamecombo.h"
#include "input/inputdevicemanager.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"
#include "storage/apppreferences.h"
#include "storage/typeddictionary.h"

#include "input/inputtesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <SDL.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Must match the name given to the virtual joystick below and the one in the bindings, since the
// pedal is known by name throughout.
const QString s_pedal = u"QixTest Virtual Pedal"_s;

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty result as an empty one, so a caller has to
    // check for that before comparing contents.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The start-up of one launch, in the application's order, on the program's own hooks:
/// the command table, the migration, the preferences, then the keys, devices and shortcuts.
struct Launch
{
    // The optional callback runs after the preferences are loaded and before the shortcuts start,
    // the one point where a test can still change what the devices will find there.
    explicit Launch(const std::function<void(AppPreferences &)> &beforeShortcuts = {})
    {
        hooks.initRemote();
        hooks.migrateVersion2(true, true, false);
        settings.setFile(AppLocations::preferencesFile());
        settings.load();
        if (beforeShortcuts)
            beforeShortcuts(*settings.preferences());
        hooks.startupShortcuts(settings.shortcutsEnabled());
    }

    // Members are built in this order and destroyed in reverse. The dialogs refer to the three
    // above them and the hooks to most of the rest, so the hooks must stay last.
    ScriptedDialogRunner runner;
    DialogFactory factory;
    BugReportSources sources;
    DialogUtilities dialogs{runner, factory, sources};
    TranscriptDocumentSource documents{dialogs};
    PreferencesSettings settings{[] { return nullptr; }};
    ProgramStartupHooks hooks{[] { return nullptr; }, documents, settings, runner};
};

/// A user of the previous version: its preferences file with shortcuts and pedal bindings,
/// and the pedal those bindings name, as a virtual joystick of SDL.
class OlderShortcutsMigration : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both roots move into the temporary folder before any path is asked for, which keeps the
        // user's real preferences out of the test.
        AppLocations::setApplicationDataFolder(dir.filePath(u"appdata"_s));
        AppLocations::setUserPreferencesFolder(dir.filePath(u"prefs"_s));
        const QString older = AppLocations::settingsFolderVersion2();
        ASSERT_TRUE(QDir().mkpath(older));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/version2-shortcuts.txt"),
                                older + u"/QixNoterra Preferences"_s));

        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // The description is zeroed first so that fields not set here, callbacks included, are
        // empty when SDL reads them.
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.nbuttons = 3;
        desc.name = "QixTest Virtual Pedal";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(index);
        ASSERT_TRUE(m_joystick) << SDL_GetError();
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, and then there may be no joystick to close.
        if (m_joystick) {
            // The id is read while the joystick is still open. Detaching needs a device index,
            // which can shift as devices come and go, so the loop finds the present index by that
            // id.
            const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
            SDL_JoystickClose(m_joystick);
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == id)
                    SDL_JoystickDetachVirtual(i);
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        AppLocations::resetRoots();
        Logger::reset();
    }

    // SDL counts buttons from 0 and the bindings from 1: press(0, true) is Button 1 of the
    // migrated shortcuts.
    void press(int button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down); }
    static void makeThePedalActive(AppPreferences &preferences)
    {
        TypedDictionary entry;
        entry.setString(u"name"_s, s_pedal);
        entry.setBoolean(u"active"_s, true);
        preferences.setKnownDevices({entry});
    }

    QTemporaryDir dir;

private:
    SDL_Joystick *m_joystick = nullptr;
};

} // namespace

TEST_F(OlderShortcutsMigration, the_first_launch_carries_keys_and_pedals_over_and_they_fire)
{
    // Capturing has to begin before the launch, because the migration logs its warnings inside the
    // constructor.
    LogCapture log;
    Launch first(makeThePedalActive);
    EXPECT_EQ(log.countContaining(u"WARN [input] ignoring duplicate virtual key item: -11\t"
                                  u"Duplicate\tX"_s),
              1);
    EXPECT_EQ(log.countContaining(u"not migrated"_s), 0);

    // The file as the shortcuts-file loader reads it.
    const QString file = AppLocations::shortcutsFile().value();
    // A separate manager reads the file back, so the comparison covers what was written to disk
    // and not what the launch holds in memory.
    ShortcutManager read;
    read.setFile(file);
    read.load();
    QJsonArray shortcuts;
    for (const auto &shortcut : read.shortcuts())
        shortcuts << json(shortcut->getModel());
    const auto pedal = [](QJsonArray elements, bool ignoreModifiers) {
        QJsonObject trigger{{u"device"_s, s_pedal}, {u"elements"_s, elements}};
        if (ignoreModifiers)
            trigger.insert(u"ignoreModifiers"_s, true);
        return trigger;
    };
    const auto button = [](int n) {
        return QJsonObject{{u"element"_s, u"Button %1"_s.arg(n)}, {u"value"_s, 128}};
    };
    const auto shortcut = [](const char *name, int action, QJsonObject trigger, QJsonArray params) {
        return QJsonObject{{u"name"_s, QString::fromUtf8(name)},
                           {u"action"_s, action},
                           {u"description"_s, QString()},
                           {u"trigger"_s, trigger},
                           {u"params"_s, params}};
    };
    // The order counts as well as the contents. Lost pedal keeps its name and action although its
    // trigger is empty, so a binding that cannot be carried over does not cost the user the
    // shortcut.
    EXPECT_EQ(
        shortcuts,
        (QJsonArray{
            shortcut("Rewind", 5, {{u"key"_s, u"Tab"_s}, {u"control"_s, true}}, {u"8"_s}),
            shortcut("", 50, {{u"key"_s, u"F6"_s}, {u"shift"_s, true}}, {u"{$TIME} Q=A\\ "_s}),
            shortcut("Pedal play", 7, pedal({button(1)}, true), {}),
            shortcut("Pedal skip", 15, pedal({button(1), button(2)}, false), {}),
            shortcut("Lost pedal", 22, {}, {})}))
        << QJsonDocument(shortcuts).toJson().toStdString();
    EXPECT_TRUE(first.hooks.shortcuts()->enabled());
    ASSERT_EQ(first.hooks.shortcuts()->countShortcuts(), 5) << "the launch loaded the file";

    // The pedal, pressed through SDL, runs the migrated shortcuts.
    ShortcutManager &live = *first.hooks.shortcuts();
    live.setForegroundCheck({}); // no application object here to ask
    QStringList runs;
    RecordingReceiver window{u"A"_s, runs};
    live.setTarget(&window);
    // This poll sees the pedal at rest, so the press that follows is a change.
    live.pollGameCombos(&window);
    press(0, true);
    live.pollGameCombos(&window);
    EXPECT_EQ(runs, QStringList{u"A:press Pedal play"_s});
    // Button 1 is still held, so both buttons are now down and the two-button shortcut matches.
    // The single one must be released before the other is pressed.
    press(1, true);
    live.pollGameCombos(&window);
    EXPECT_EQ(runs, (QStringList{u"A:press Pedal play"_s, u"A:release Pedal play"_s,
                                 u"A:press Pedal skip"_s}))
        << "two pedals take over from one";
    press(0, false);
    press(1, false);
    live.pollGameCombos(&window);
    EXPECT_EQ(runs.last(), u"A:release Pedal skip"_s);
    // The receiver is declared after the launch and so destroyed before it. Removing it here keeps
    // the manager from holding a pointer to a dead object.
    live.removeTarget(&window);
}

TEST_F(OlderShortcutsMigration, a_second_launch_leaves_the_shortcuts_file_alone)
{
    const QString file = AppLocations::shortcutsFile().value();
    {
        // The block ends the first launch before the file is read, so the second one starts from
        // disk alone.
        Launch first;
        ShortcutManager &shortcuts = *first.hooks.shortcuts();
        // One of the five migrated shortcuts goes, which is why the second launch must count four.
        // A repeated migration would bring back the fifth.
        shortcuts.remove(qint64(1));
        ASSERT_TRUE(shortcuts.save()) << "the user edits the migrated set";
    }
    const QByteArray edited = readAll(file);
    ASSERT_FALSE(edited.isEmpty());
    {
        LogCapture log;
        Launch second;
        EXPECT_EQ(log.countContaining(u"Migrating version 2 preferences"_s), 0);
        EXPECT_EQ(second.hooks.shortcuts()->countShortcuts(), 4);
    }
    // Comparing bytes also catches a file that was written again with the same number of shortcuts
    // but other contents.
    EXPECT_EQ(readAll(file), edited);
}
