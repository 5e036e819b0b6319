// The first-time welcome wizard: its pages, keys and buttons, the two preference boxes, the
// speech-model page and the foot-pedal page.
#include "support/loglines.h"
#include "support/printers.h"
#include "support/shots.h"

#include "base/logger.h"
#include "controls/gui/kv_pushbutton.h"
#include "storage/apppreferences.h"
#include "ui/gui/appiconbadge.h"
#include "ui/gui/welcomewizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The catalogue as the model page sees it, set by the test.
class FakeModels : public WelcomeModels
{
public:
    // Set apart from base: a download may be complete while this still says no, and a test can
    // pair the two as it likes.
    bool hasAvailableModels() const override { return installed; }
    std::optional<Download> download(const QString &label) const override
    {
        // Only the label "Base" has a download; another label gets nothing. The result is a copy,
        // so the wizard sees later progress only by asking again.
        return label == u"Base"_s ? base : std::nullopt;
    }
    void downloadModel(const QString &label) override
    {
        // Each request is recorded, also when one is running or complete and base is left alone,
        // so a test can tell how often the wizard asked.
        requested << label;
        // A failed download gives way to a new one.
        if (!base || base->failed)
            base = Download{};
    }
    bool installed = false;
    std::optional<Download> base;
    QStringList requested;
};

// Compared letter by letter. The same words serve for a model in the catalogue and for a download
// that has just completed.
const QString kInstalled = u"A model is installed -- you're ready to transcribe!"_s;
const QString kNoDownload = u"Click to download your first model."_s;
const QString kFailed = u"There was an error downloading the model. Please try again later."_s;

// Holds what the wizard works with and counts what it calls. A test sets the inputs, such as pedal
// or quitting, makes or shows the wizard, and then reads the counters. Nothing real is opened,
// downloaded or sounded.
class Wizard : public testing::Test
{
protected:
    // Runs before any wizard exists, since making one already reads the last seen build and may
    // write the file.
    void SetUp() override
    {
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
        // The path is in a temporary folder and no file is there yet, so finding one later proves
        // that something was saved. The folder goes with the fixture.
        preferences.setFile(file());
        // Seen already: making the wizard writes nothing unless a test wants it to.
        preferences.setLastSeenWelcomeSetup(430);
        Logger::setLogWindow(&log);
    }
    // Comes while log is still alive; the fixture's members are destroyed only afterwards.
    void TearDown() override { Logger::reset(); }

    QString file() const { return dir.filePath(u"settings.json"_s); }
    // Reads the file anew on each call, so the tests see what reached the disk and not what the
    // preferences hold in memory. A file that is missing, unreadable or not a JSON object gives an
    // empty object.
    QJsonObject saved() const
    {
        QFile json(file());
        return json.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(json.readAll()).object()
                                              : QJsonObject();
    }

    // Each callback captures the fixture and changes one of its fields, so the wizard must not
    // outlive it. The services are complete here; tests that want some left out build their own.
    WelcomeWizard &make()
    {
        WelcomeWizardServices services;
        services.preferences = &preferences;
        services.models = &models;
        services.pedalSetUp = [this] { return pedal; };
        // Stands for an assistant that is done at once: by the time it returns, pedal already has
        // the value the test chose, so the wizard can ask again straight away.
        services.setUpFootPedal = [this] {
            ++assistants;
            pedal = pedalAfterAssistant;
        };
        services.preferencesChanged = [this] { ++refreshes; };
        services.openTelemetryPage = [this] { ++telemetryPages; };
        services.quitting = [this] { return quitting; };
        services.beep = [this] { ++beeps; };
        // Destroys a wizard made earlier, which ends references to it.
        wizard = std::make_unique<WelcomeWizard>(std::move(services));
        return *wizard;
    }
    // Shown and active, as the keys need.
    WelcomeWizard &shown()
    {
        // An existing wizard is shown again and not replaced, so a reference from an earlier call
        // stays good, and tests can check what is kept between showings.
        WelcomeWizard &w = wizard ? *wizard : make();
        w.showWizard();
        QApplication::setActiveWindow(&w);
        // Activation arrives with an event; without the wait a key could be sent before the wizard
        // is ready for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    QTemporaryDir dir;
    AppPreferences preferences;
    FakeModels models;
    LogLines log;
    // Declared after preferences, models and log, so it is destroyed before them; it holds
    // pointers to the first two.
    std::unique_ptr<WelcomeWizard> wizard;
    bool pedal = false;
    bool pedalAfterAssistant = false;
    bool quitting = false;
    int assistants = 0;
    int refreshes = 0;
    int telemetryPages = 0;
    int beeps = 0;
};

} // namespace

TEST_F(Wizard, is_made_hidden_on_the_first_page_at_its_fixed_size)
{
    WelcomeWizard &w = make();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), u"Welcome to QixNoterra"_s);
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "not resizable";
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(w.Panels()->count(), 6);
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for every
    // control here, because the wizard is not shown yet.
    EXPECT_TRUE(w.BackButton()->isHidden());
    EXPECT_EQ(w.NextButton()->text(), u"Next >"_s);
    EXPECT_EQ(w.Canvas1()->geometry(), QRect(20, 14, 64, 64));
    EXPECT_FALSE(w.isModal());
    // Without a default button, Return does not press one of these just because the wizard is
    // open.
    for (QPushButton *button : {static_cast<QPushButton *>(w.MyCloseButton()),
                                static_cast<QPushButton *>(w.BackButton()),
                                static_cast<QPushButton *>(w.NextButton())})
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
    // Found by its object name; the pointer is checked before use, since a renamed label would
    // give null.
    const QLabel *text = w.findChild<QLabel *>(u"StaticText1"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(u"Privacy-first AI media transcription"_s));
    EXPECT_TRUE(text->text().endsWith(
        u"\n\nIf you'd rather not do this right now, click the Close button. You can return to "
        u"this window at any time by selecting the \"Tools > Show First-Time Setup\" menu item."_s));
}

// The page to start from and what to do there, then the page, visibility and number of beeps
// expected afterwards.
struct StepCase
{
    const char *name;
    int from;
    std::function<void(WelcomeWizard &)> act;
    int page;
    bool shown;
    int beeps;
};
class WizardSteps : public Wizard, public testing::WithParamInterface<StepCase>
{
};

// The start page is set directly with goPage, so each case tests a single step. The button checks
// follow from the page reached: six pages, 0 to 5, with Back hidden on 0 and Next reading "Done"
// on 5.
TEST_P(WizardSteps, move_between_pages_or_hide_the_wizard)
{
    const StepCase &c = GetParam();
    WelcomeWizard &w = shown();
    w.goPage(c.from);
    c.act(w);
    EXPECT_EQ(w.currentPage(), c.page);
    EXPECT_EQ(w.isVisible(), c.shown);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(w.BackButton()->isHidden(), c.page == 0);
    EXPECT_FALSE(w.NextButton()->isHidden());
    EXPECT_EQ(w.NextButton()->text(), c.page == 5 ? u"Done"_s : u"Next >"_s);
}

// Sent to the Next button, which is there on every page, so the key has to work while a control
// inside the wizard receives it.
const auto key = [](Qt::Key k) {
    return [k](WelcomeWizard &w) { QTest::keyClick(w.NextButton(), k); };
};
// Takes a pointer to the accessor, because the table is written before there is a wizard to take a
// button from.
const auto click = [](KV_PushButton *(WelcomeWizard::*button)() const) {
    return [button](WelcomeWizard &w) { QTest::mouseClick((w.*button)(), Qt::LeftButton); };
};

// The two ends differ. Past the last page goPage hides the wizard and keeps the page, which is
// also what Done does, while the right arrow there only beeps. Before the first page nothing
// happens at all, not even a beep.
INSTANTIATE_TEST_SUITE_P(
    Pages, WizardSteps,
    testing::Values(StepCase{"next", 0, click(&WelcomeWizard::NextButton), 1, true, 0},
                    StepCase{"back", 2, click(&WelcomeWizard::BackButton), 1, true, 0},
                    StepCase{"right_arrow", 3, key(Qt::Key_Right), 4, true, 0},
                    StepCase{"left_arrow", 5, key(Qt::Key_Left), 4, true, 0},
                    StepCase{"left_arrow_on_the_first_page", 0, key(Qt::Key_Left), 0, true, 0},
                    StepCase{"right_arrow_on_the_last_page_beeps", 5, key(Qt::Key_Right), 5,
                             true, 1},
                    StepCase{"done", 5, click(&WelcomeWizard::NextButton), 5, false, 0},
                    StepCase{"close", 2, click(&WelcomeWizard::MyCloseButton), 2, false, 0},
                    StepCase{"escape", 3, key(Qt::Key_Escape), 3, false, 0},
                    StepCase{"close_box", 4, [](WelcomeWizard &w) { w.close(); }, 4, false, 0},
                    StepCase{"past_the_end", 1, [](WelcomeWizard &w) { w.goPage(7); }, 1,
                             false, 0},
                    StepCase{"below_the_start", 1, [](WelcomeWizard &w) { w.goPage(-1); }, 1,
                             true, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Hiding is not closing: the same wizard object lives on and keeps its page until the program
// quits.
TEST_F(Wizard, comes_back_on_the_page_it_was_left_and_closes_when_the_program_quits)
{
    WelcomeWizard &w = shown();
    w.goPage(5);
    QTest::mouseClick(w.NextButton(), Qt::LeftButton); // Done
    ASSERT_FALSE(w.isVisible());
    shown();
    EXPECT_EQ(w.currentPage(), 5);
    EXPECT_FALSE(w.BackButton()->isHidden());
    // close() returns false when the window turns the request down, although it has hidden itself.
    // Once quitting says true the request is accepted, so the wizard does not hold up the end of
    // the program.
    EXPECT_FALSE(w.close()) << "the close box only hides";
    EXPECT_FALSE(w.isVisible());
    shown();
    quitting = true;
    EXPECT_TRUE(w.close());
}

// stored is empty for preferences that never saw a build; written tells whether making the wizard
// has to create the file.
struct LastBuildCase
{
    const char *name;
    std::optional<qint64> stored;
    bool written;
};
class LastBuild : public Wizard, public testing::WithParamInterface<LastBuildCase>
{
};

// Uses preferences of its own, because the fixture's already hold 430. They share the path, but
// only these are given to the wizard.
TEST_P(LastBuild, becomes_this_build_and_is_saved_only_when_it_was_another)
{
    AppPreferences fresh;
    fresh.setFile(file());
    if (GetParam().stored)
        fresh.setLastSeenWelcomeSetup(*GetParam().stored);
    WelcomeWizardServices services;
    services.preferences = &fresh;
    WelcomeWizard w(services);
    EXPECT_EQ(fresh.lastSeenWelcomeSetup(), 430);
    // The setter alone writes no file, as the case with 430 shows, so a file here comes from
    // making the wizard. A later build counts as another one too: 500 goes back to 430.
    EXPECT_EQ(QFile::exists(file()), GetParam().written);
    if (GetParam().written) {
        EXPECT_EQ(saved().value(u"welcome.last_build"_s).toInteger(), 430);
        EXPECT_FALSE(fresh.showWelcomeSetup()) << "no longer due by itself";
    }
}

INSTANTIATE_TEST_SUITE_P(Values, LastBuild,
                         testing::Values(LastBuildCase{"never", std::nullopt, true},
                                         LastBuildCase{"before_390", 389, true},
                                         LastBuildCase{"this_build", 430, false},
                                         LastBuildCase{"a_later_build", 500, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Ties a box to the getter it has to change and to its key in the file, so one test can follow a
// click through all three.
struct BoxCase
{
    const char *name;
    QCheckBox *(WelcomeWizard::*box)() const;
    bool (AppPreferences::*read)() const;
    const char *key;
};
class PreferenceBox : public Wizard, public testing::WithParamInterface<BoxCase>
{
};

// One click has to arrive in four places: the box, the preferences in memory, the file and a
// single refresh. Opening the wizard sets the boxes as well, and that must not count as a choice.
TEST_P(PreferenceBox, stores_saves_and_refreshes_at_once_but_not_while_opening)
{
    const BoxCase &c = GetParam();
    WelcomeWizard &w = shown();
    QCheckBox *box = (w.*c.box)();
    EXPECT_TRUE(box->isChecked()) << "both default to on";
    EXPECT_FALSE(QFile::exists(file())) << "filling the boxes stores nothing";
    EXPECT_EQ(refreshes, 0);
    // A mouse click needs the box to be on the current page: the updates box is on page 1, the
    // sharing box on page 4.
    w.goPage(c.box == &WelcomeWizard::CheckUpdatesBox ? 1 : 4);
    // Aims near the left end, at the box itself. The default place is the middle of the widget,
    // which may be beyond the end of the label if the layout has stretched it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE((preferences.*c.read)());
    // A missing key gives an undefined value, which is not equal to false, so this also fails if
    // nothing was written.
    EXPECT_EQ(saved().value(QLatin1String(c.key)), QJsonValue(false));
    EXPECT_EQ(refreshes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PreferenceBox,
    testing::Values(BoxCase{"updates", &WelcomeWizard::CheckUpdatesBox,
                            &AppPreferences::autoUpdateEnabled, "autoupdate.enabled"},
                    BoxCase{"share_data", &WelcomeWizard::ShareDataCheckbox,
                            &AppPreferences::shareTelemetryData, "share.telemetry"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Wizard, a_preference_changed_elsewhere_shows_at_the_next_showing_and_is_saved_again)
{
    WelcomeWizard &w = shown();
    w.hide();
    preferences.setShareTelemetryData(false);
    // Shows that setting a preference does not save it, so the file found below comes from showing
    // the wizard.
    ASSERT_FALSE(QFile::exists(file()));
    shown();
    EXPECT_FALSE(w.ShareDataCheckbox()->isChecked());
    EXPECT_TRUE(w.CheckUpdatesBox()->isChecked());
    EXPECT_EQ(saved().value(u"share.telemetry"_s), QJsonValue(false));
    // One refresh for the one box whose state changed at this showing; the updates box was already
    // right and adds none.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(Wizard, a_failed_save_is_logged_and_the_box_keeps_its_choice)
{
    // The folder "gone" does not exist, so the file cannot be written. Set before the wizard is
    // made, so its first save already fails.
    preferences.setFile(dir.filePath(u"gone/settings.json"_s));
    WelcomeWizard &w = shown();
    w.goPage(4);
    w.ShareDataCheckbox()->click();
    EXPECT_FALSE(w.ShareDataCheckbox()->isChecked());
    EXPECT_FALSE(preferences.shareTelemetryData()) << "the choice holds for the run";
    // Exactly one line: the failure is told once and not repeated.
    EXPECT_TRUE(log.lines.filter(u"ERROR [welcome] Could not save the preferences"_s).size() == 1)
        << log.lines.join(u'\n').toStdString();
    // The new choice holds in memory, so the rest of the program is still told about it.
    EXPECT_EQ(refreshes, 1);
}

// The first two values set up the catalogue; the others are what the page has to show for it.
struct ModelCase
{
    const char *name;
    bool installed;
    std::optional<WelcomeModels::Download> download;
    bool buttonEnabled;
    QString status;
    bool polling;
};
class ModelPage : public Wizard, public testing::WithParamInterface<ModelCase>
{
};

// Keys are not needed here, so the wizard is shown without waiting for activation. Showing it is
// what brings the page up to date with the catalogue.
TEST_P(ModelPage, follows_the_catalogue)
{
    const ModelCase &c = GetParam();
    models.installed = c.installed;
    models.base = c.download;
    WelcomeWizard &w = make();
    w.showWizard();
    EXPECT_EQ(w.DownloadModelButton()->isEnabled(), c.buttonEnabled);
    EXPECT_EQ(w.DownloadModelStatus()->text(), c.status);
    EXPECT_EQ(w.DownloadTimer().isActive(), c.polling);
}

// Begins with the percent sign, so a case only puts the number in front.
const QString kProgressTail
    = u"%\nYou do not need to wait for the download to finish before moving to the next page."_s;

// An installed model wins even over a download at 0.3, with no polling. The fraction is rounded
// and not cut: 0.505 is 50.5 percent and shows as 51. Only a running download polls, also at 0,
// and only with no download or a failed one can the button be pressed.
INSTANTIATE_TEST_SUITE_P(
    States, ModelPage,
    testing::Values(
        ModelCase{"installed", true, WelcomeModels::Download{0.3, false, false}, false,
                  kInstalled, false},
        ModelCase{"none", false, std::nullopt, true, kNoDownload, false},
        ModelCase{"failed", false, WelcomeModels::Download{1, true, true}, true, kFailed, false},
        ModelCase{"complete", false, WelcomeModels::Download{1, true, false}, false, kInstalled,
                  false},
        ModelCase{"running", false, WelcomeModels::Download{0.505, false, false}, false,
                  u"Downloading: 51"_s + kProgressTail, true},
        ModelCase{"no_total_yet", false, WelcomeModels::Download{0, false, false}, false,
                  u"Downloading: 0"_s + kProgressTail, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Wizard, polling_follows_a_running_download_and_stops_at_its_end)
{
    WelcomeWizard &w = make();
    w.showWizard();
    ASSERT_TRUE(w.DownloadModelButton()->isEnabled());
    // The button is on page 2 and has to be visible for a mouse click.
    w.goPage(2);
    QTest::mouseClick(w.DownloadModelButton(), Qt::LeftButton);
    EXPECT_EQ(models.requested, QStringList{u"Base"_s});
    EXPECT_FALSE(w.DownloadModelButton()->isEnabled());
    // The click writes its own text at once; the percentage appears only with the first poll.
    EXPECT_EQ(w.DownloadModelStatus()->text(), u"Downloading model..."_s);
    EXPECT_TRUE(w.DownloadTimer().isActive());
    // base is empty until the click has asked for the download, so this line has to stay after it.
    models.base->progress = 0.25;
    // The limit is long for slow machines; the wait ends as soon as the text matches.
    QTRY_COMPARE_WITH_TIMEOUT(w.DownloadModelStatus()->text(), u"Downloading: 25"_s + kProgressTail,
                              20000);
    w.hide(); // polling goes on while hidden
    // Both values change before events are handled again, so no poll can see one without the
    // other.
    models.base = WelcomeModels::Download{1, true, false};
    models.installed = true;
    QTRY_COMPARE_WITH_TIMEOUT(w.DownloadModelStatus()->text(), kInstalled, 20000);
    EXPECT_FALSE(w.DownloadTimer().isActive());
    EXPECT_FALSE(w.DownloadModelButton()->isEnabled());
}

TEST_F(Wizard, a_failed_download_leaves_the_button_to_start_a_new_one)
{
    models.base = WelcomeModels::Download{1, true, true};
    WelcomeWizard &w = make();
    w.showWizard();
    ASSERT_EQ(w.DownloadModelStatus()->text(), kFailed);
    ASSERT_TRUE(w.DownloadModelButton()->isEnabled());
    // click() does nothing on a disabled button, which is why that was checked first. Unlike a
    // mouse click it needs no visible button, so the page is not changed.
    w.DownloadModelButton()->click();
    EXPECT_EQ(models.requested, QStringList{u"Base"_s});
    // Stops the test if there is no download, since the next line looks inside it.
    ASSERT_TRUE(models.base);
    EXPECT_FALSE(models.base->failed) << "a new download in place of the failed one";
    EXPECT_FALSE(w.DownloadModelButton()->isEnabled());
    EXPECT_TRUE(w.DownloadTimer().isActive());
}

TEST_F(Wizard, the_pedal_label_follows_the_shortcuts_also_after_the_assistant)
{
    WelcomeWizard &w = make();
    w.showWizard();
    EXPECT_TRUE(w.SetupCompleteLabel()->isHidden());
    pedal = true;
    // Showing a wizard that is already visible asks for the pedal again; the change above alone
    // would not reach the label.
    w.showWizard();
    EXPECT_FALSE(w.SetupCompleteLabel()->isHidden());
    pedal = false;
    // Before the click pedal is false and the label still shows the older state. Only the
    // assistant's result makes it true, so the check after the click depends on the wizard asking
    // once more.
    pedalAfterAssistant = true;
    w.goPage(3);
    w.SetupFootPedalButton()->click();
    EXPECT_EQ(assistants, 1);
    EXPECT_FALSE(w.SetupCompleteLabel()->isHidden()) << "refreshed when the assistant returns";
    pedalAfterAssistant = false;
    w.SetupFootPedalButton()->click(); // cancelled: the pedal binding went away
    EXPECT_TRUE(w.SetupCompleteLabel()->isHidden());
    w.WhatWeCollectButton()->click();
    EXPECT_EQ(telemetryPages, 1);
}

TEST_F(Wizard, without_the_assistant_or_the_catalogue_their_buttons_are_off)
{
    // Only the preferences are given. Calling an empty std::function throws, so the wizard has to
    // test each optional one before using it.
    WelcomeWizardServices services;
    services.preferences = &preferences;
    WelcomeWizard w(services);
    w.showWizard();
    EXPECT_FALSE(w.SetupFootPedalButton()->isEnabled());
    EXPECT_FALSE(w.DownloadModelButton()->isEnabled());
    EXPECT_TRUE(w.SetupCompleteLabel()->isHidden());
    w.WhatWeCollectButton()->click(); // nothing to open: no failure
}

// With QIX_SHOT_DIR set, the welcome and the model pages are kept there as pictures.
TEST_F(Wizard, renders_its_pages)
{
    // A running download, so the model page is drawn with its progress text.
    models.base = WelcomeModels::Download{0.42, false, false};
    WelcomeWizard &w = shown();
    const QImage welcome = w.grab().toImage();
    w.goPage(2);
    const QImage model = w.grab().toImage();
    // Shows that changing the page really changes what is drawn.
    EXPECT_NE(welcome, model);
    // Every page's text fits above the buttons.
    for (int page = 0; page < WelcomeWizard::PageCount; ++page) {
        w.goPage(page);
        QWidget *panel = w.Panels()->currentWidget();
        // Includes controls nested inside others, so the limit below holds for those too.
        const QList<QWidget *> controls = panel->findChildren<QWidget *>();
        for (const QWidget *control : controls) {
            // A hidden control, such as the pedal label with no pedal set up, takes no room the
            // user can see.
            if (control->isHidden())
                continue;
            // Control positions are relative to their parents, so they are first turned into the
            // wizard's own. y is the first row below the control, so being equal to the top of the
            // button means touching without overlap: a control at 10 with height 20 uses rows 10
            // to 29 and gives 30.
            EXPECT_LE(control->mapTo(&w, QPoint(0, control->height())).y(),
                      w.NextButton()->geometry().top())
                << page << " " << control->objectName().toStdString();
        }
    }
    keepShot(welcome, u"welcome-page0.png"_s);
    keepShot(model, u"welcome-page2.png"_s);
}
