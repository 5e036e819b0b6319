// The window manager in the application: the library window across runs, the floating layer,
// the media-information window of a provider, and the time-code diagnostics.
#include "appfixture.h"

#include "app/appwindowmanager.h"
#include "base/logger.h"
#include "media/gui/mediainfowindow.h"
#include "media/mediaclock.h"
#include "media/offlineclockprovider.h"
#include "support/loglines.h"
#include "support/printers.h"
#include "ui/gui/floatingwindows.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Starts the application with a chosen window state and checks what its window manager restores,
// hides and saves. AppRun stands for one launch: it writes the state file, runs the start-up, and
// returns the state as saved, so the result of one run can be fed to the next. Another fixture
// works on the three floating windows as one layer that is hidden and restored together. The last
// tests cover finding the media-information window of a provider and the log lines of the
// time-code diagnostics.
const QRect s_libraryDefault(100, 50, 400, 300);

/// One run of the application whose window state knows a library window: made hidden at its
/// default place on first use, among the application's windows, unless no library is loaded.
struct AppRun
{
    /// state: the window-state file's content at launch; none leaves the folder without one.
    explicit AppRun(const std::optional<QJsonArray> &state, bool libraryLoaded = true)
    {
        // These settings, the hook and the state file must all be in place before runStartup at
        // the end, since the restore happens during the start-up.
        f.settings.firstLibrary = false;
        f.hooks.restoreHandled = false;
        // With make false it just reports the window, which may be null. With make true it creates
        // the window on the first call and returns the same one later. Without a loaded library
        // the answer is null either way.
        f.hooks.libraryForState = [this, libraryLoaded](bool make) -> QWidget * {
            if (!library && make && libraryLoaded) {
                library = std::make_unique<QWidget>();
                library->setWindowTitle(u"Library"_s);
                library->setGeometry(s_libraryDefault);
                f.app->windowList().add(library.get(), Qix::AppWindowList::Kind::AppWindow);
            }
            return library.get();
        };
        // No value and an empty array are different cases: the first leaves no file, the second
        // writes a file that lists no windows.
        if (state) {
            // The folder may not exist before the first run, and opening the file for writing
            // would not create it.
            QDir().mkpath(QFileInfo(file()).path());
            QFile out(file());
            out.open(QIODevice::WriteOnly);
            // The file is closed at the end of this block, so its content is on disk before the
            // start-up reads it.
            out.write(QJsonDocument(QJsonObject{{u"windows"_s, *state}}).toJson());
        }
        f.runStartup();
    }
    static QString file() { return *Qix::AppLocations::uiStateFile(); }
    /// Quits: the window state as written.
    QJsonArray quit()
    {
        // Saves the state without ending the application, which lives until AppRun is destroyed. A
        // test can therefore go on using the windows and call this again.
        f.app->windowManager()->saveUIState();
        QFile in(file());
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        // A missing or unreadable list comes out as an empty array, in which entryOf finds
        // nothing.
        return QJsonDocument::fromJson(in.readAll()).object().value(u"windows"_s).toArray();
    }
    // Returns the first entry whose type matches exactly, letter case included, or no value when
    // there is none.
    static std::optional<QJsonObject> entryOf(const QJsonArray &windows, const QString &type)
    {
        for (const QJsonValue &value : windows) {
            if (value.toObject().value(u"type"_s).toString() == type)
                return value.toObject();
        }
        return std::nullopt;
    }
    QWidget *tips() const { return f.app->windowManager()->floatingWindow(2); }

    AppFixture f;
    // Declared after the fixture so that the window is destroyed while the application still
    // exists.
    std::unique_ptr<QWidget> library;
};

// The size is fixed, so a case that restores the entry expects 300 by 200 at the given corner.
QJsonObject libraryEntry(const QString &type, bool visible, int left, int top)
{
    return {{u"type"_s, type}, {u"visible"_s, visible}, {u"left"_s, left},
            {u"top"_s, top},   {u"width"_s, 300},       {u"height"_s, 200}};
}

} // namespace

// Three launches pass the state along: the first saves a visible window, the second restores it
// and saves it hidden, and the third must make it hidden at the same place.
TEST(LibraryWindowState, comes_back_at_the_next_launch_where_it_was_and_as_it_was)
{
    QJsonArray saved;
    {
        AppRun first(std::nullopt);
        EXPECT_EQ(first.library, nullptr) << "nothing asked for it";
        // Saving must not bring a library window into being just to describe it.
        EXPECT_FALSE(AppRun::entryOf(first.quit(), u"library"_s)) << "no window, no entry";
        QWidget *library = first.f.hooks.libraryForState(true);
        ASSERT_NE(library, nullptr);
        library->setGeometry(60, 70, 320, 240);
        library->show();
        saved = first.quit();
        const std::optional<QJsonObject> entry = AppRun::entryOf(saved, u"library"_s);
        ASSERT_TRUE(entry);
        // The whole entry is compared, so an extra or a missing key fails as well as a wrong
        // value.
        EXPECT_EQ(*entry, (QJsonObject{{u"type"_s, u"library"_s},
                                       {u"visible"_s, true},
                                       {u"left"_s, 60},
                                       {u"top"_s, 70},
                                       {u"width"_s, 320},
                                       {u"height"_s, 240}}));
    }
    {
        AppRun second(saved);
        ASSERT_NE(second.library, nullptr) << "made by the restore";
        EXPECT_TRUE(second.library->isVisible());
        EXPECT_EQ(second.library->geometry(), QRect(60, 70, 320, 240));
        second.library->hide(); // closed while another main window shows: it hides
        saved = second.quit();
        ASSERT_TRUE(AppRun::entryOf(saved, u"library"_s));
        // The default of true makes a missing value fail, so the file has to say false explicitly.
        EXPECT_FALSE(AppRun::entryOf(saved, u"library"_s)->value(u"visible"_s).toBool(true));
    }
    AppRun third(saved);
    ASSERT_NE(third.library, nullptr);
    EXPECT_FALSE(third.library->isVisible()) << "hidden at quit, hidden at launch";
    // A hidden window gets its place back too, so it would show up there when next opened.
    EXPECT_EQ(third.library->geometry(), QRect(60, 70, 320, 240));
}

namespace {

// When made is false, the visible and place values are not looked at.
struct RestoreCase
{
    const char *name;
    QJsonObject entry;
    bool loaded;
    bool made;
    bool visible;
    QRect place;
};

class LibraryEntry : public testing::TestWithParam<RestoreCase>
{
};

} // namespace

TEST_P(LibraryEntry, is_restored_by_its_rules_beside_the_other_windows)
{
    const RestoreCase &c = GetParam();
    // Without a saved state the floating windows show, so a hidden tips window proves that its
    // entry was applied. That has to hold even when the library's entry is skipped.
    const QJsonObject tips{{u"type"_s, u"tips"_s}, {u"visible"_s, false}};
    AppRun run(QJsonArray{tips, c.entry}, c.loaded);
    EXPECT_FALSE(run.tips()->isVisible()) << "the other entries are restored all the same";
    // The test stops here if the window's existence is not as expected, because the lines below
    // use it.
    ASSERT_EQ(run.library != nullptr, c.made);
    if (!run.library)
        return;
    EXPECT_EQ(run.library->isVisible(), c.visible);
    EXPECT_EQ(run.library->geometry(), c.place);
}

// The off-screen case drops the whole saved rectangle, its size included: the window keeps 400 by
// 300 at (100, 50) instead of 300 by 200, but is still shown as the entry asks. The mixed-case
// type shows that the restore ignores letter case. Without a loaded library the hook returns null
// and the entry has no effect.
INSTANTIATE_TEST_SUITE_P(
    App, LibraryEntry,
    testing::Values(RestoreCase{"shown_and_moved", libraryEntry(u"library"_s, true, 60, 70), true,
                                true, true, QRect(60, 70, 300, 200)},
                    RestoreCase{"hidden_at_quit", libraryEntry(u"library"_s, false, 60, 70), true,
                                true, false, QRect(60, 70, 300, 200)},
                    RestoreCase{"off_screen_keeps_the_default_place",
                                libraryEntry(u"library"_s, true, 9000, 9000), true, true, true,
                                s_libraryDefault},
                    RestoreCase{"any_letter_case", libraryEntry(u"LiBrArY"_s, true, 60, 70), true,
                                true, true, QRect(60, 70, 300, 200)},
                    RestoreCase{"no_library_loaded_is_skipped",
                                libraryEntry(u"library"_s, true, 60, 70),
                                false,
                                false,
                                false,
                                {}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the floating layer ---------------------------------------------------------------------

namespace {

class FloatingLayer : public testing::Test
{
protected:
    void SetUp() override
    {
        f.settings.firstLibrary = false;
        f.hooks.restoreHandled = false;
        f.runStartup(); // no window state yet: the three floating windows show
        manager = f.app->windowManager();
        ASSERT_NE(manager, nullptr);
        // The tests keep plain pointers to windows found through the manager, so one that is
        // deleted must not be used afterwards.
        shortcuts = manager->floatingWindow(Qix::FloatingWindows::Shortcuts);
        snippets = manager->floatingWindow(Qix::FloatingWindows::Snippets);
        tips = manager->floatingWindow(Qix::FloatingWindows::Tips);
        ASSERT_TRUE(shortcuts && snippets && tips);
        ASSERT_TRUE(shortcuts->isVisible() && snippets->isVisible() && tips->isVisible());
    }
    /// The floating windows in the application's front-to-back order.
    QList<QWidget *> floatingOrder() const
    {
        // The list runs from front to back and includes other windows too. These are filtered out,
        // so the first entry is the frontmost floating window.
        QList<QWidget *> order;
        for (QWidget *window : f.app->windowList().windows()) {
            if (window == shortcuts || window == snippets || window == tips)
                order << window;
        }
        return order;
    }

    AppFixture f;
    Qix::AppWindowManager *manager = nullptr;
    QWidget *shortcuts = nullptr;
    QWidget *snippets = nullptr;
    QWidget *tips = nullptr;
};

} // namespace

// Hiding the layer notes which windows were visible and which was in front, and restoring goes by
// that note. The steps below try to upset it in between.
TEST_F(FloatingLayer, hides_the_visible_windows_in_one_step_and_brings_the_same_back)
{
    snippets->hide();
    shortcuts->raise();
    // raise() speaks to the window system, while this call changes the application's own order,
    // the one floatingOrder reads.
    f.app->windowList().bringToFront(shortcuts);
    ASSERT_TRUE(manager->floatingLayerVisible());
    ASSERT_TRUE(manager->hideFloatingLayer());
    EXPECT_FALSE(manager->floatingLayerVisible());
    EXPECT_FALSE(shortcuts->isVisible());
    EXPECT_FALSE(tips->isVisible());

    // Hiding twice fails with its message and touches nothing.
    snippets->show();
    // The snippets window was just shown by hand. If the refused call still hid windows, that one
    // would disappear.
    const Qix::Result<void> again = manager->hideFloatingLayer();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().detail, u"hideFloatingLayer called while layer is already hidden"_s);
    EXPECT_TRUE(snippets->isVisible());
    EXPECT_FALSE(manager->floatingLayerVisible());
    // Hidden again, so that seeing it after the restore could only come from a wrong note of what
    // was visible.
    snippets->hide();

    // Puts the tips in front while the layer is hidden. The restore must still bring the shortcuts
    // to the front, as they were when the layer was hidden.
    f.app->windowList().bringToFront(tips);
    ASSERT_TRUE(manager->restoreFloatingLayer());
    EXPECT_TRUE(manager->floatingLayerVisible());
    EXPECT_TRUE(shortcuts->isVisible());
    EXPECT_TRUE(tips->isVisible());
    EXPECT_FALSE(snippets->isVisible()) << "hidden before the layer was hidden";
    EXPECT_EQ(floatingOrder().first(), shortcuts) << "the front one in front again";

    const Qix::Result<void> restored = manager->restoreFloatingLayer();
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error().detail,
              u"restoreFloatingLayer called while layer is already visible"_s);

    // Setting the layer to the state it has changes nothing.
    tips->hide();
    // The layer already counts as visible, so the setter does nothing, and a window hidden by hand
    // stays hidden. Unlike the hide and restore calls, it does not report this as a failure.
    manager->setFloatingLayerVisible(true);
    EXPECT_FALSE(tips->isVisible());
    manager->setFloatingLayerVisible(false);
    // The first call has noted the shortcuts as the one visible window. If this second call took a
    // new note it would be empty, and nothing would come back below.
    manager->setFloatingLayerVisible(false);
    EXPECT_FALSE(shortcuts->isVisible());
    manager->setFloatingLayerVisible(true);
    EXPECT_TRUE(shortcuts->isVisible()) << "the second hiding remembered only the shortcuts";
    EXPECT_FALSE(tips->isVisible());
}

TEST_F(FloatingLayer, a_window_gone_while_the_layer_is_hidden_is_not_shown_again)
{
    ASSERT_TRUE(manager->hideFloatingLayer());
    // The manager has to notice that the window is gone, or the restore would use a dead pointer.
    // The fixture's own pointer is stale from here on, so the test asks the manager instead.
    delete shortcuts;
    ASSERT_TRUE(manager->restoreFloatingLayer());
    EXPECT_EQ(manager->floatingWindow(Qix::FloatingWindows::Shortcuts), nullptr);
    EXPECT_TRUE(snippets->isVisible());
    EXPECT_TRUE(tips->isVisible());
}

// --- media information ------------------------------------------------------------------------

TEST(MediaInfoWindows, the_application_finds_the_window_of_that_very_provider)
{
    AppFixture f;
    Qix::SystemMediaClock clock;
    Qix::MediaSource source;
    source.kind = Qix::MediaSource::Kind::OfflineClock;
    source.title = u"Talk"_s;
    Qix::OfflineClockProvider provider(source, clock);
    // Built from the same source and clock, so it differs from the first in identity alone. The
    // lookup must go by the provider and not by its media.
    Qix::OfflineClockProvider sameMedia(source, clock);
    // This lookup only searches. The window is made by getWindow below.
    EXPECT_EQ(f.app->getMediaInfoWindow(&provider), nullptr) << "nothing is made";

    Qix::MediaInfoWindow *window = Qix::MediaInfoWindow::getWindow(&provider);
    window->show();
    EXPECT_EQ(f.app->getMediaInfoWindow(&provider), window);
    EXPECT_EQ(f.app->getMediaInfoWindow(&sameMedia), nullptr) << "another provider of the media";
    EXPECT_EQ(f.app->getMediaInfoWindow(nullptr), nullptr);

    window->close();
    // Asked once right after closing and once after the pending deletes have run, so neither a
    // closed window nor a deleted one may turn up.
    EXPECT_EQ(f.app->getMediaInfoWindow(&provider), nullptr) << "a closed window is not found";
    AppFixture::flushDeletes();
    EXPECT_EQ(f.app->getMediaInfoWindow(&provider), nullptr);
}

// --- time-code diagnostics --------------------------------------------------------------------

namespace {

class TimeCodeDiagnostics : public testing::Test
{
protected:
    void SetUp() override
    {
        Qix::Logger::setLogWindow(&log);
        Qix::Logger::setLevel(Qix::LogLevel::Debug);
    }
    // Takes log away from the logger before the member is destroyed.
    void TearDown() override { Qix::Logger::setLogWindow(nullptr); }

    // Adds the level and category in front of each message, so the expected lists show just the
    // text that differs.
    static QStringList debug(const QStringList &messages)
    {
        QStringList lines;
        for (const QString &message : messages)
            lines << u"DEBUG [test] "_s + message;
        return lines;
    }

    AppFixture f;
    LogLines log;
};

} // namespace

TEST_F(TimeCodeDiagnostics, a_time_prints_and_parses_back_at_five_rates)
{
    f.app->timeCodeMathTest(0);
    // One line for the raw time and three for each of five rates make 16.
    ASSERT_EQ(log.lines.size(), 16);
    EXPECT_EQ(log.lines.mid(0, 4),
              debug({u"### Raw time: 0.0000"_s, u"Rate: 24"_s, u"... toString = 00:00:00.00"_s,
                     u"... getTime = 0.0000"_s}));
    EXPECT_EQ(log.lines.mid(10, 3),
              debug({u"Rate: -29"_s, u"... toString = 00:00:00;00"_s, u"... getTime = 0.0000"_s}));

    log.lines.clear();
    // The time is counted in 600 units a second, so -900 is -1.5 s. At 24 frames that is 1 second
    // and 12 frames, with the sign in front of the whole text.
    f.app->timeCodeMathTest(-900); // -1.5 s
    ASSERT_EQ(log.lines.size(), 16);
    EXPECT_EQ(log.lines.mid(0, 4),
              debug({u"### Raw time: -1.5000"_s, u"Rate: 24"_s, u"... toString = -00:00:01.12"_s,
                     u"... getTime = -1.5000"_s}));
}

TEST_F(TimeCodeDiagnostics, a_drop_frame_text_parses_and_prints_at_five_rates)
{
    // Frame 45 at 29.97: 1.5015 s.
    f.app->timeCodeStringTest(u"00:00:01;15"_s, -29);
    // 45 frames at 30000/1001 a second take 1.5015 s. Frames are rounded to the nearest: at 25 a
    // second that gives 37.54, so 38, which prints as 1 second and 13 frames. At 24 it gives
    // 36.04, so 36, or 1 second and 12 frames.
    EXPECT_EQ(log.lines, debug({u"### Raw string: 00:00:01;15 (-29)"_s, u"Raw value: 1.5015"_s,
                                u"24: 00:00:01.12"_s, u"25: 00:00:01.13"_s, u"29: 00:00:01.15"_s,
                                u"-29: 00:00:01;15"_s, u"30: 00:00:01.15"_s}));

    // Unreadable text is logged as it reads (zero), and nothing else is written anywhere.
    log.lines.clear();
    // The folder's entries are noted before the call and compared after it, so a file written
    // there would be found.
    const QStringList before
        = QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    f.app->timeCodeStringTest(u"not a time"_s, 30);
    // Unreadable text still gives the full set of lines: the raw text, the raw value and five
    // rates.
    ASSERT_EQ(log.lines.size(), 7);
    EXPECT_EQ(log.lines.at(1), u"DEBUG [test] Raw value: 0.0000"_s);
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}
