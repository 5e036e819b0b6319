// "QixNoterra Preferences": the window, its General pane and the colour swatches.
#include "window/gui/preferenceswindow.h"

#include "settingstesting.h"
#include "windowtesting.h"

#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/textcolorswatch.h"
#include "media/gui/imprecisewarningdialog.h"
#include "storage/apppreferences.h"
#include "storage/logcapture.h"
#include "support/focusorder.h"
#include "support/modaldialogs.h"
#include "support/shots.h"
#include "timecode/videoaspectratio.h"
#include "window/gui/generalprefscontainer.h"
#include "window/gui/transcriptsettingscontainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Counts the preference changes announced on the bus, the file's own stamps aside.
class ChangeCounter : public ZYL_Listener
{
public:
    explicit ChangeCounter(ZYL_Broadcaster &bus)
    {
        bus.addTypeListener(this, nullptr, u"preference.changed"_s);
    }
    void handleMessage(const ZYL_Message &message) override
    {
        // Parameter 1 is read as text, and a message where it starts with two underscores is left
        // out, so the exact totals of 0 and 1 that the tests below expect are not raised by such
        // keys.
        if (!message.getParam(1).toString().startsWith(u"__"_s))
            ++changes;
    }
    int changes = 0;
};

// The program's folders and preferences in a temporary folder.
class PreferencesTest : public testing::Test
{
protected:
    // Both folders are redirected before the path of the preferences file is asked for, so that
    // path lies inside the temporary folder. The preferences object already exists when this body
    // runs, because members are built first, and it gets its file only in the last step.
    PreferencesTest()
    {
        AppLocations::setApplicationDataFolder(dir.filePath(u"appdata"_s));
        AppLocations::setUserPreferencesFolder(dir.filePath(u"prefs"_s));
        QDir().mkpath(dir.filePath(u"appdata"_s));
        QDir().mkpath(dir.filePath(u"prefs"_s));
        prefs.setFile(*AppLocations::preferencesFile());
    }
    // The palette and the folder roots belong to the whole process, so a test that turned the
    // appearance dark or moved the folders would otherwise leak into the next one. This body runs
    // before the members go, while the temporary folder still exists.
    ~PreferencesTest() override
    {
        QApplication::setPalette(QixTest::appearance(false));
        AppLocations::resetRoots();
    }

    // The tests count on each call covering only the time since the call before it. An extra call
    // therefore uses up a save that a later check expects to see, and a missing one lets an old
    // save satisfy a later check.
    bool saved() { return QixTest::savedSinceLastLook(prefs); }
    std::unique_ptr<AppPreferences> stored() const { return QixTest::storedPreferences(prefs); }
    // The assertion inside means this helper has to return void. When it fails it leaves only the
    // helper, and the calling test runs on. The data is flushed and the file closed when the local
    // QFile is destroyed.
    void writeFile(const QString &path, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // The order of these members matters. The preferences take the address of the bus while being
    // built, so the bus has to stand above them. Destruction runs the other way, so the folder is
    // removed last, after everything that uses files in it.
    QTemporaryDir dir;
    ZYL_Broadcaster bus;
    QObject application;
    AppPreferences prefs{&bus};
};

// --- the General pane --------------------------------------------------------------------------

class GeneralPane : public PreferencesTest
{
protected:
    // The pane is a member and is already complete here, and the base class has already moved the
    // folders. The casts give the braced list one element type, which the loop needs because the
    // fields do not share a class.
    GeneralPane()
    {
        pane.show();
        for (QWidget *field : {static_cast<QWidget *>(pane.DefaultWidthField()),
                               static_cast<QWidget *>(pane.DefaultHeightField()),
                               static_cast<QWidget *>(pane.AutoSaveInterval())})
            field->setFont(QFont(u"DejaVu Sans"_s, 10));
    }
    // This runs while the pane member is being initialised, before the constructor body, so it may
    // use the base class members and the counter declared above the pane, but not the pane itself.
    // The callback keeps the fixture's address and reports success without opening anything.
    GeneralPrefsServices services()
    {
        GeneralPrefsServices s;
        s.broadcaster = &bus;
        s.application = &application;
        s.openTelemetryPage = [this] {
            ++telemetryPages;
            return true;
        };
        return s;
    }

    int telemetryPages = 0;
    GeneralPrefsContainer pane{services()};
};

// The values are set before the counter is attached, so it sees only what filling does. Filling
// twice matters: the second pass runs over controls that already hold values, where a change
// signal taken for user input would write back to the preferences.
TEST_F(GeneralPane, filling_writes_nothing_and_shows_every_preference)
{
    prefs.setAutosaveEnabled(false);
    prefs.setAutosaveInterval(15);
    prefs.setNewWindowDimensions(QSizeF(1024, 800));
    prefs.setTimecodeColoring(false);
    prefs.setTimecodeColorName(u"teal"_s);
    // Entry 2 of the list is 16:9, and it also sits in row 2 of the popup, whose row 0 is the
    // choice to use the media's own ratio.
    prefs.setMediaAspectRatio(*VideoAspectRatio::all().at(2));
    prefs.setRestoreDocumentWindows(false);
    prefs.setWarnImpreciseMedia(false);
    ChangeCounter counter(bus);
    pane.initialize(prefs);
    pane.initialize(prefs);
    EXPECT_EQ(counter.changes, 0);
    EXPECT_FALSE(saved());

    EXPECT_FALSE(pane.AutoSaveCheck()->isChecked());
    EXPECT_EQ(pane.AutoSaveInterval()->currentText(), u"15"_s);
    EXPECT_EQ(pane.DefaultWidthField()->text(), u"1024"_s);
    EXPECT_EQ(pane.DefaultHeightField()->text(), u"800"_s);
    EXPECT_FALSE(pane.ColorTimeCheck()->isChecked());
    EXPECT_EQ(pane.AspectRatioPopup()->currentText(), u"16:9"_s);
    // This preference is not touched above, so the check shows that it is on by default.
    EXPECT_TRUE(pane.AutomaticUpdatesCheck()->isChecked());
    EXPECT_FALSE(pane.RestoreDocumentsCheck()->isChecked());
    EXPECT_FALSE(pane.WarnImpreciseCheck()->isChecked());
    EXPECT_TRUE(pane.HiddenWarningLabel()->isHidden());
    ASSERT_EQ(pane.colorChoiceCount(), 7);
    const QStringList names{u"red"_s,  u"yellow"_s, u"green"_s, u"teal"_s,
                            u"blue"_s, u"black"_s,  u"gray"_s};
    for (int i = 0; i < 7; ++i) {
        TextColorSwatch *swatch = pane.ColorChoice(i);
        EXPECT_EQ(swatch->colorName(), names[i]);
        // Each swatch is 20 wide with a gap of 6, hence the step of 26: the first starts at x 188,
        // the second at 214 and the seventh at 188 + 26 * 6 = 344.
        EXPECT_EQ(swatch->geometry(), QRect(188 + 26 * i, 152, 20, 20)) << i;
        // Index 3 is teal, the stored name. It is marked although colouring was switched off
        // above, so the selection does not depend on that switch.
        EXPECT_EQ(swatch->selected(), i == 3) << i;
    }
    QStringList rows;
    for (int row = 0; row < pane.AspectRatioPopup()->count(); ++row)
        rows << pane.AspectRatioPopup()->itemText(row);
    EXPECT_EQ(rows, (QStringList{u"Use Media Ratio"_s, u"4:3"_s, u"16:9"_s, u"2.35:1"_s}));
    EXPECT_EQ(pane.HiddenWarningLabel()->text(),
              u"You have defined one or more \"hidden\" preferences. To change these, you will "
              u"need to manually edit the \"settings.json\" preferences file."_s);
}

struct IntervalCase
{
    const char *name;
    QString text;
    qint64 stored;
};

class GeneralInterval : public GeneralPane, public testing::WithParamInterface<IntervalCase>
{
};

// The start value 3 is not the expected result of any case, so a stored 10 has to come from the
// edit and cannot be a leftover. It also differs from every tested text, so each edit is a real
// change. The text stays as typed: "-5" remains in the box while 10 is stored.
TEST_P(GeneralInterval, stores_a_positive_whole_number_or_10_and_keeps_the_text)
{
    const IntervalCase &c = GetParam();
    prefs.setAutosaveInterval(3);
    pane.initialize(prefs);
    pane.AutoSaveInterval()->setEditText(c.text);
    EXPECT_TRUE(saved());
    EXPECT_EQ(prefs.autosaveInterval(), c.stored);
    EXPECT_EQ(pane.AutoSaveInterval()->currentText(), c.text);
}

// The last case has twenty digits and exceeds the largest signed 64-bit number,
// 9223372036854775807, so it cannot be read and falls back to 10 rather than being cut to the
// limit. The names become part of the test names, which GoogleTest requires to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Window, GeneralInterval,
    testing::Values(IntervalCase{"empty", u""_s, 10}, IntervalCase{"letters", u"abc"_s, 10},
                    IntervalCase{"zero", u"0"_s, 10}, IntervalCase{"negative", u"-5"_s, 10},
                    IntervalCase{"seven", u"7"_s, 7}, IntervalCase{"unlisted", u"120"_s, 120},
                    IntervalCase{"beyond_64_bits", u"99999999999999999999"_s, 10}),
    [](const auto &info) { return std::string(info.param.name); });

struct SizeCase
{
    const char *name;
    QString width;
    QString height;
    QSizeF stored;
};

class GeneralWindowSize : public GeneralPane, public testing::WithParamInterface<SizeCase>
{
};

// Width and height are limited separately: 300 by 720 is stored as 400 by 720, and 1280 by 150 as
// 1280 by 200. Text that is not a whole number gets the minimum too, so "1e3" gives a height of
// 200 and not 1000.
TEST_P(GeneralWindowSize, stores_at_least_400_by_200)
{
    const SizeCase &c = GetParam();
    pane.initialize(prefs);
    pane.DefaultWidthField()->setText(c.width);
    pane.DefaultHeightField()->setText(c.height);
    EXPECT_EQ(prefs.newWindowDimensions(), c.stored);
    EXPECT_EQ(pane.DefaultWidthField()->text(), c.width) << "the field keeps the text";
}

INSTANTIATE_TEST_SUITE_P(
    Window, GeneralWindowSize,
    testing::Values(SizeCase{"too_narrow", u"300"_s, u"720"_s, QSizeF(400, 720)},
                    SizeCase{"letters", u"abc"_s, u"720"_s, QSizeF(400, 720)},
                    SizeCase{"too_low", u"1280"_s, u"150"_s, QSizeF(1280, 200)},
                    SizeCase{"as_typed", u"1280"_s, u"720"_s, QSizeF(1280, 720)},
                    SizeCase{"beyond_64_bits", u"99999999999999999999"_s, u"1e3"_s,
                             QSizeF(400, 200)}),
    [](const auto &info) { return std::string(info.param.name); });

// The width is read back from the file after each key. "1", "12" and "128" are below the minimum
// and store 400, and only the fourth key makes 1280. The field is never corrected to 400 in
// between, as that would spoil the digits still to be typed.
TEST_F(GeneralPane, typing_a_width_stores_and_saves_at_every_key)
{
    pane.initialize(prefs);
    pane.DefaultWidthField()->setFocus();
    pane.DefaultWidthField()->selectAll();
    QTest::keyClick(pane.DefaultWidthField(), Qt::Key_Delete);
    // Emptying the field is a change that saves as well. Looking here uses that save up, so the
    // first check in the loop speaks for its own key.
    EXPECT_TRUE(saved());
    QList<qreal> widths;
    for (const QChar key : u"1280"_s) {
        QTest::keyClicks(pane.DefaultWidthField(), QString(key));
        widths << stored()->newWindowDimensions().width();
        EXPECT_TRUE(saved()) << "saved at the key " << key.toLatin1();
    }
    EXPECT_EQ(widths, (QList<qreal>{400, 400, 400, 1280}));
}

TEST_F(GeneralPane, aspect_ratios_are_found_within_a_hundredth)
{
    const struct
    {
        double stored;
        QString shown;
    } cases[] = {{1.777, u"16:9"_s}, {1.5, u"Use Media Ratio"_s}, {1.34, u"4:3"_s}};
    for (const auto &c : cases) {
        prefs.setDouble(u"media.aspect.ratio"_s, c.stored);
        pane.initialize(prefs);
        EXPECT_EQ(pane.AspectRatioPopup()->currentText(), c.shown) << c.stored;
    }
    prefs.setMediaAspectRatio(*VideoAspectRatio::all().at(2));
    pane.initialize(prefs);
    pane.AspectRatioPopup()->setCurrentIndex(0);
    // Using the media's ratio is stored as an explicit 0. The fallback of -1 keeps a missing key
    // from passing as that 0.
    EXPECT_EQ(stored()->getDouble(u"media.aspect.ratio"_s, -1), 0.0);
    pane.AspectRatioPopup()->setCurrentIndex(2);
    EXPECT_DOUBLE_EQ(stored()->getDouble(u"media.aspect.ratio"_s, -1), 16.0 / 9);
}

// Each row pairs a check box with the getter for its preference, so a box wired to the wrong key
// fails on its own row. The value is read from the stored file, not from the object in memory. A
// new switch in the pane needs a row here to be covered.
TEST_F(GeneralPane, each_switch_writes_its_preference)
{
    pane.initialize(prefs);
    const struct
    {
        QCheckBox *box;
        std::function<bool(const AppPreferences &)> read;
    } switches[] = {
        {pane.AutoSaveCheck(), [](const AppPreferences &p) { return p.autosaveEnabled(); }},
        {pane.ColorTimeCheck(), [](const AppPreferences &p) { return p.timecodeColoring(); }},
        {pane.AutomaticUpdatesCheck(),
         [](const AppPreferences &p) { return p.autoUpdateEnabled(); }},
        {pane.RestoreDocumentsCheck(),
         [](const AppPreferences &p) { return p.restoreDocumentWindows(); }},
        {pane.AutoSpellCheck(), [](const AppPreferences &p) { return p.autoSpellCheck(); }},
        {pane.PromptToTranscribeCheck(),
         [](const AppPreferences &p) { return p.promptToTranscribe(); }},
        {pane.WarnImpreciseCheck(), [](const AppPreferences &p) { return p.warnImpreciseMedia(); }},
        {pane.ShareTelemetryCheckbox(),
         [](const AppPreferences &p) { return p.shareTelemetryData(); }},
    };
    for (const auto &s : switches) {
        // A box that started unchecked would be turned on by the click, and the check for false
        // would then mislead, so the test stops here instead.
        ASSERT_TRUE(s.box->isChecked()) << s.box->objectName().toStdString();
        s.box->click();
        EXPECT_FALSE(s.read(*stored())) << s.box->objectName().toStdString();
        EXPECT_TRUE(saved());
    }
    pane.WhatWeCollectButton()->click();
    EXPECT_EQ(telemetryPages, 1);
    // The loop has used up the save of each click, so this speaks for the button alone: opening
    // the telemetry page writes no preference.
    EXPECT_FALSE(saved());
}

// The click has to move the selection from blue at index 4 to yellow at index 1 and leave exactly
// one swatch marked. Choosing the same colour again by keyboard separates two things: the file is
// written again, but no change goes out on the bus because the value is equal.
TEST_F(GeneralPane, a_swatch_click_stores_its_colour_even_with_colouring_off)
{
    prefs.setTimecodeColoring(false);
    prefs.setTimecodeColorName(u"purple"_s); // not one of the seven
    pane.initialize(prefs);
    EXPECT_TRUE(pane.ColorChoice(4)->selected()) << "an unknown name reads as blue";
    ChangeCounter counter(bus);
    QTest::mouseClick(pane.ColorChoice(1), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(stored()->timecodeColorName(), u"yellow"_s);
    EXPECT_TRUE(saved());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pane.ColorChoice(i)->selected(), i == 1) << i;
    EXPECT_EQ(counter.changes, 1);

    pane.ColorChoice(1)->setFocus();
    QTest::keyClick(pane.ColorChoice(1), Qt::Key_Space);
    EXPECT_TRUE(saved()) << "the same colour again is saved again";
    EXPECT_EQ(counter.changes, 1) << "but is no change";
    EXPECT_TRUE(pane.ColorChoice(1)->selected());
}

// The key set here is one that the pane counts as hidden, which brings up the warning. Its
// visibility is decided when the pane is filled, so filling again after the key is removed hides
// it.
TEST_F(GeneralPane, the_warning_follows_hidden_keys_and_the_applications_appearance_only)
{
    prefs.setString(u"log.level"_s, u"debug"_s);
    pane.initialize(prefs);
    EXPECT_FALSE(pane.HiddenWarningLabel()->isHidden());
    const auto warning
        = [this] { return pane.HiddenWarningLabel()->palette().color(QPalette::WindowText); };
    EXPECT_EQ(warning(), QColor(0xB0, 0x00, 0x00));

    // The palette turns dark first, and the label is then expected to keep its light colour until
    // the application object itself announces the change. The same message from another sender has
    // no effect, so the real sender has to be the object handed over in the services.
    QApplication::setPalette(QixTest::appearance(true));
    QObject stranger;
    bus.broadcastMessage(ZYL_Message(&stranger, u"darkmode.changed"_s));
    EXPECT_EQ(warning(), QColor(0xB0, 0x00, 0x00)) << "from another sender";
    bus.broadcastMessage(ZYL_Message(&application, u"darkmode.changed"_s));
    EXPECT_EQ(warning(), QColor(0xF5, 0x48, 0x28));

    prefs.removeKey(u"log.level"_s);
    pane.initialize(prefs);
    EXPECT_TRUE(pane.HiddenWarningLabel()->isHidden());
}

// Two typed digits and one interval make three attempts to save, all blocked by the folder, yet
// one line is logged. Once the folder is gone, saving 25 works and arms the message again, so the
// failure at 30 is logged as the second.
TEST_F(GeneralPane, an_unwritable_settings_file_is_logged_once_and_the_pane_goes_on)
{
    QDir().mkpath(prefs.file()); // a folder where the file should be
    pane.initialize(prefs);
    LogCapture log;
    pane.DefaultWidthField()->setFocus();
    QTest::keyClicks(pane.DefaultWidthField(), u"12"_s);
    pane.AutoSaveInterval()->setEditText(u"20"_s);
    EXPECT_EQ(log.countContaining(u"Unable to write JSON"_s), 1);
    EXPECT_EQ(prefs.autosaveInterval(), 20) << "still stored in the preferences";

    QDir().rmdir(prefs.file());
    pane.AutoSaveInterval()->setEditText(u"25"_s);
    EXPECT_TRUE(QFile::exists(prefs.file()));
    // The file just saved has to go first, because a folder cannot be made at a path that a file
    // occupies.
    QFile::remove(prefs.file());
    QDir().mkpath(prefs.file());
    pane.AutoSaveInterval()->setEditText(u"30"_s);
    EXPECT_EQ(log.countContaining(u"Unable to write JSON"_s), 2)
        << "a failure after a save that worked is told again";
}

// --- the colour swatch -------------------------------------------------------------------------

struct SwatchCase
{
    const char *name;
    bool dark;
    QString colour;
    bool selected;
    QRgb fill;
    QRgb frame; // 0: none
};

class SwatchLook : public PreferencesTest, public testing::WithParamInterface<SwatchCase>
{
};

// The swatch is drawn onto a transparent image without its window background, so a pixel with
// alpha 0 is one the swatch left untouched. Across its 20 pixels, 0 and 1 are frame, 2 is gap, 3
// to 16 are colour, 17 is gap, and 18 and 19 are frame.
TEST_P(SwatchLook, draws_its_colour_and_the_frame_of_the_chosen_one)
{
    const SwatchCase &c = GetParam();
    QApplication::setPalette(QixTest::appearance(c.dark));
    TextColorSwatch swatch;
    swatch.setColorName(c.colour);
    swatch.setSelected(c.selected);
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    swatch.render(&image, {}, {}, QWidget::DrawChildren);
    // The fills in the table carry no alpha, so it is masked off before comparing. The frame is
    // compared below with full alpha instead, which means it has to be opaque.
    EXPECT_EQ(image.pixel(3, 3) & 0xFFFFFF, c.fill);
    EXPECT_EQ(image.pixel(16, 16) & 0xFFFFFF, c.fill) << "a 14 x 14 square";
    EXPECT_EQ(qAlpha(image.pixel(17, 17)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, 10)), 0) << "a gap between frame and colour";
    for (const QPoint &edge : {QPoint(0, 0), QPoint(1, 10), QPoint(19, 19), QPoint(10, 18)}) {
        if (c.frame) {
            EXPECT_EQ(image.pixel(edge), qRgb(qRed(c.frame), qGreen(c.frame), qBlue(c.frame)))
                << edge.x() << "," << edge.y();
        } else {
            EXPECT_EQ(qAlpha(image.pixel(edge)), 0) << edge.x() << "," << edge.y();
        }
    }
}

// Black follows the appearance: it is drawn as 0x000000 in light and as 0xFFFFFF in dark. Unknown
// and empty names are treated as black and follow it in the same way, while the frame grey also
// has a value for each appearance.
INSTANTIATE_TEST_SUITE_P(
    Window, SwatchLook,
    testing::Values(SwatchCase{"red_light", false, u"red"_s, false, 0xB00000, 0},
                    SwatchCase{"red_light_chosen", false, u"red"_s, true, 0xB00000, 0x666666},
                    SwatchCase{"black_dark_chosen", true, u"black"_s, true, 0xFFFFFF, 0xAFAFAF},
                    SwatchCase{"black_light", false, u"black"_s, false, 0x000000, 0},
                    SwatchCase{"unknown_is_black", false, u"mauve"_s, false, 0x000000, 0},
                    SwatchCase{"empty_is_black_in_dark", true, u""_s, false, 0xFFFFFF, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A key event starts out accepted, so the swatch has to ignore it actively for the check to hold,
// even for the keys it reacts to. That lets a parent still handle Space or Return. For the mouse,
// the press alone counts and no release is sent.
TEST(Swatch, space_return_and_a_press_raise_clicked_and_the_key_goes_on)
{
    TextColorSwatch swatch;
    int clicks = 0;
    QObject::connect(&swatch, &TextColorSwatch::clicked, &swatch, [&](TextColorSwatch *s) {
        EXPECT_EQ(s, &swatch);
        ++clicks;
    });
    const struct
    {
        int key;
        int clicks;
    } keys[] = {{Qt::Key_Space, 1}, {Qt::Key_Return, 1}, {Qt::Key_A, 0}, {Qt::Key_Tab, 0}};
    for (const auto &k : keys) {
        clicks = 0;
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QApplication::sendEvent(&swatch, &press);
        EXPECT_EQ(clicks, k.clicks) << k.key;
        EXPECT_FALSE(press.isAccepted()) << "passed on: " << k.key;
    }
    clicks = 0;
    QTest::mousePress(&swatch, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(swatch.focusPolicy(), Qt::StrongFocus);
}

// --- the window --------------------------------------------------------------------------------

// A shortcut editor that records how it was opened.
class RecordingEditor : public ShortcutEditorDialog
{
public:
    // Only a reference is kept, so the list has to outlive the editor. It belongs to the factory
    // for that reason, and the entries can still be read after the editor is destroyed.
    explicit RecordingEditor(QStringList &log)
        : m_log(log)
    {}
    void runModal() override { m_log << u"run"_s; }
    void displaySet(int set) override { m_log << u"set %1"_s.arg(set); }
    void selectShortcut(QZ_Shortcut *shortcut) override
    {
        m_log << (shortcut ? u"select"_s : u"select none"_s);
    }

private:
    QStringList &m_log;
};

class EditorFactory : public DialogFactory
{
public:
    // Handing out an editor is what makes the shortcuts button usable. With the plain factory the
    // same button is expected to be disabled.
    std::unique_ptr<ShortcutEditorDialog> createShortcutEditor() override
    {
        return std::make_unique<RecordingEditor>(log);
    }
    QStringList log;
};

class PreferencesWindowTest : public PreferencesTest
{
protected:
    // The window receives plain pointers to the runner and the utilities, so both live in the
    // fixture and outlast the window held by the test. Calling this again replaces the utilities,
    // so an earlier window must be gone by then. Addresses are recorded instead of opened, and the
    // quitting flag is read afresh at each call.
    std::unique_ptr<PreferencesWindow> open(DialogFactory &factory)
    {
        utilities = std::make_unique<DialogUtilities>(runner, factory, sources);
        PreferencesWindowServices services;
        services.dialogs = &runner;
        services.dialogUtilities = utilities.get();
        services.openUrl = [this](const QUrl &address) {
            revealed << address;
            return true;
        };
        services.appQuitting = [this] { return quitting; };
        auto window = std::make_unique<PreferencesWindow>(prefs, std::move(services));
        // Nothing here calls show, so waiting for exposure also checks that the window shows
        // itself when it is built.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // Answers by script; onAsk runs first, while the question is up.
    class AskingRunner : public ScriptedDialogRunner
    {
    public:
        DialogAnswer runMessage(const MessageRequest &request) override
        {
            // Calling an empty std::function throws, and most tests leave this one unset.
            if (onAsk)
                onAsk();
            return ScriptedDialogRunner::runMessage(request);
        }
        std::function<void()> onAsk;
    };

    // The utilities are built on the runner, a factory and the sources, so they stand below them
    // and are destroyed before them.
    AskingRunner runner;
    DialogFactory plainFactory;
    EditorFactory editorFactory;
    BugReportSources sources;
    std::unique_ptr<DialogUtilities> utilities;
    QList<QUrl> revealed;
    bool quitting = false;
};

TEST_F(PreferencesWindowTest, the_window_its_tabs_and_buttons)
{
    auto w = open(plainFactory);
    EXPECT_EQ(w->windowTitle(), u"QixNoterra Preferences"_s);
    EXPECT_TRUE(w->isVisible()) << "shown once bound";
    EXPECT_EQ(w->centralWidget()->size(), QSize(640, 640));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_FALSE(w->isModal());

    QTabWidget *tabs = w->PrefTabPanel();
    EXPECT_EQ(tabs->geometry(), QRect(20, 4, 600, 586));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), u"General"_s);
    EXPECT_EQ(tabs->tabText(1), u"New Document"_s);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Both panes are nested inside the tab panel, so their positions are mapped to the central
    // widget to be comparable with the window's own layout.
    const auto inWindow = [&w](QWidget *pane) {
        return QRect(pane->mapTo(w->centralWidget(), QPoint()), pane->size());
    };
    EXPECT_EQ(inWindow(w->GeneralPrefsPane()), QRect(25, 36, 591, 546));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(inWindow(w->NewDocPrefsPane()), QRect(80, 36, 480, 535));

    EXPECT_EQ(w->EditShortcutsButton()->text(), u"Edit Shortcuts..."_s);
    EXPECT_EQ(w->ResetButton()->text(), u"Reset to Defaults"_s);
    EXPECT_EQ(w->RevealSettingsButton()->text(), u"Reveal Settings File"_s);
    EXPECT_EQ(w->EditShortcutsButton()->toolTip(),
              u"Opens a dialog for creating and editing shortcuts and text snippets."_s);
    EXPECT_EQ(w->ResetButton()->toolTip(),
              u"Reset preferences to system defaults or an older QixNoterra 2.2 preference file"_s);
    EXPECT_EQ(w->RevealSettingsButton()->toolTip(), u"Reveal the location of the settings file"_s);
    EXPECT_EQ(w->EditShortcutsButton()->x(), 20);
    EXPECT_EQ(w->ResetButton()->x(), 162);
    // QRect counts the last pixel inside as its right edge, so 619 means the button ends at 620.
    // That is where the tab panel ends too (20 + 600), leaving the same margin of 20 as on the
    // left.
    EXPECT_EQ(w->RevealSettingsButton()->geometry().right(), 619);
    EXPECT_TRUE(w->RevealSettingsButton()->isHidden()) << "no hidden key";
    EXPECT_FALSE(w->EditShortcutsButton()->isEnabled()) << "the program has no shortcut editor";
    // Whether the reveal button shows is decided when the window is bound to the preferences.
    // Refreshing later updates the panes but does not look at this again.
    prefs.setString(u"debug.server"_s, u"staging"_s);
    w->preferencesChanged();
    EXPECT_TRUE(w->RevealSettingsButton()->isHidden()) << "a key added later brings nothing";
}

TEST_F(PreferencesWindowTest, the_shortcut_editor_opens_on_its_shortcuts_with_none_selected)
{
    // The hidden key makes the reveal button visible, so that it takes its place in the tab order
    // checked below.
    prefs.setString(u"log.level"_s, u"debug"_s);
    auto w = open(editorFactory);
    ASSERT_TRUE(w->EditShortcutsButton()->isEnabled());
    w->EditShortcutsButton()->click();
    // The order counts: the set and the empty selection have to be in place before the dialog
    // runs, because a modal run returns only after the user has finished.
    EXPECT_EQ(editorFactory.log, (QStringList{u"set 1"_s, u"select none"_s, u"run"_s}));
    EXPECT_EQ(tabOrder(*w, w->EditShortcutsButton(), 4),
              (QStringList{u"EditShortcutsButton"_s, u"ResetButton"_s, u"RevealSettingsButton"_s,
                           u"qt_tabwidget_tabbar"_s}));
}

TEST_F(PreferencesWindowTest, reveal_shows_with_a_hidden_key_at_binding_and_stays_as_decided)
{
    prefs.setString(u"log.level"_s, u"debug"_s);
    ASSERT_TRUE(prefs.save());
    auto w = open(plainFactory);
    ASSERT_FALSE(w->RevealSettingsButton()->isHidden());
    w->RevealSettingsButton()->click();
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(revealed.first(), QUrl::fromLocalFile(QFileInfo(prefs.file()).absolutePath()));

    // The answer is queued before the click, because the question is asked and answered inside it.
    runner.addAnswer(DialogAnswer::Action);
    w->ResetButton()->click();
    EXPECT_FALSE(prefs.hasHiddenPreferences());
    EXPECT_FALSE(w->RevealSettingsButton()->isHidden()) << "decided at binding";
    w->RevealSettingsButton()->click();
    ASSERT_EQ(revealed.size(), 2);
    EXPECT_EQ(revealed.last(), revealed.first()) << "still the folder of settings.json";
}

struct ResetCase
{
    const char *name;
    bool olderFile;
    bool olderGoneBeforeAnswer;
    DialogAnswer answer;
    qint64 interval; // afterwards
};

class PreferencesReset : public PreferencesWindowTest, public testing::WithParamInterface<ResetCase>
{
};

// The interval tells which path was taken: 42 means nothing changed, 10 is the factory default and
// 5 comes from the older file. It is checked in memory, on disk and in the pane, so a reset that
// missed one of the three would show.
TEST_P(PreferencesReset, asks_and_does_what_was_chosen)
{
    const ResetCase &c = GetParam();
    QDir().mkpath(AppLocations::settingsFolderVersion2());
    const std::optional<QString> olderFile = AppLocations::preferencesFileVersion2();
    ASSERT_TRUE(olderFile);
    const QString older = *olderFile;
    if (c.olderFile)
        writeFile(older, "autoSaveInterval=5\ntextSize=14\n");
    prefs.setAutosaveInterval(42);
    ASSERT_TRUE(prefs.save());
    auto w = open(plainFactory);
    ASSERT_EQ(w->GeneralPrefsPane()->AutoSaveInterval()->currentText(), u"42"_s);
    // The file is removed while the question is up, after the older preferences were offered.
    // Choosing them then has to end in the factory defaults, 10, and not in the unchanged 42.
    if (c.olderGoneBeforeAnswer)
        runner.onAsk = [&older] { QFile::remove(older); };
    runner.addAnswer(c.answer);
    w->ResetButton()->click();

    ASSERT_EQ(runner.messages().size(), 1);
    const MessageRequest &asked = runner.messages().first();
    EXPECT_EQ(asked.icon, MessageIcon::Caution);
    EXPECT_TRUE(asked.cancelVisible);
    EXPECT_TRUE(asked.explanation.isEmpty());
    if (c.olderFile) {
        EXPECT_EQ(asked.actionCaption, u"Factory Defaults"_s);
        EXPECT_TRUE(asked.alternateVisible);
        EXPECT_EQ(asked.alternateCaption, u"Older Preferences"_s);
        EXPECT_EQ(asked.message,
                  u"I found a preference file from an older version of QixNoterra. Do you want "
                  u"to reset to these older preferences, or reset to factory defaults?"_s);
    } else {
        EXPECT_EQ(asked.actionCaption, u"Reset"_s);
        EXPECT_FALSE(asked.alternateVisible);
        EXPECT_EQ(asked.message,
                  u"Are you sure you want to reset your preferences to factory defaults?"_s);
    }
    EXPECT_EQ(prefs.autosaveInterval(), c.interval);
    EXPECT_EQ(stored()->autosaveInterval(), c.interval);
    EXPECT_EQ(w->GeneralPrefsPane()->AutoSaveInterval()->currentText(), QString::number(c.interval))
        << "the panes refreshed";
    // Where the test itself removed the file there is nothing left to check.
    if (c.olderFile && !c.olderGoneBeforeAnswer) {
        EXPECT_TRUE(QFile::exists(older)) << "the older file is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, PreferencesReset,
    testing::Values(ResetCase{"cancel", false, false, DialogAnswer::Cancel, 42},
                    ResetCase{"reset", false, false, DialogAnswer::Action, 10},
                    ResetCase{"older_file_cancel", true, false, DialogAnswer::Cancel, 42},
                    ResetCase{"factory_defaults", true, false, DialogAnswer::Action, 10},
                    ResetCase{"older_preferences", true, false, DialogAnswer::Alternate, 5},
                    ResetCase{"older_file_gone_meanwhile", true, true, DialogAnswer::Alternate,
                              10}),
    [](const auto &info) { return std::string(info.param.name); });

// Closing is refused while the program runs, so the same window object lives on, keeps its current
// tab and can still be refreshed. Once the quitting flag is set, the same call is accepted. A
// window that went on refusing would hold up the end of the program.
TEST_F(PreferencesWindowTest, close_hides_a_refresh_reaches_the_hidden_window_and_quit_closes)
{
    auto w = open(plainFactory);
    w->PrefTabPanel()->setCurrentIndex(1);
    EXPECT_FALSE(w->close()) << "refused: only hidden";
    EXPECT_TRUE(w->isHidden());

    prefs.setAutosaveInterval(33);
    prefs.setTimecodeFPS(25);
    w->preferencesChanged();
    EXPECT_TRUE(w->isHidden()) << "a refresh shows nothing";
    EXPECT_EQ(w->GeneralPrefsPane()->AutoSaveInterval()->currentText(), u"33"_s);
    EXPECT_EQ(w->NewDocPrefsPane()->getFPS(), 25);
    w->show();
    EXPECT_EQ(w->PrefTabPanel()->currentIndex(), 1) << "on the tab it was left on";

    quitting = true;
    EXPECT_TRUE(w->close());
}

// As the user sees it; with QIX_SHOT_DIR set the pictures are kept there.
TEST_F(PreferencesWindowTest, pictures_of_both_tabs)
{
    // With the hidden key and the editor factory, the pictures include the reveal button and an
    // enabled shortcuts button.
    prefs.setString(u"log.level"_s, u"debug"_s);
    auto w = open(editorFactory);
    w->setFont(QFont(u"DejaVu Sans"_s, 9));
    // The font change alters the button sizes, so the picture waits until the button reports that
    // it has adjusted.
    QTRY_VERIFY_WITH_TIMEOUT(w->ResetButton()->hasAdjusted(), 10000);
    const QImage general = w->grab().toImage();
    w->PrefTabPanel()->setCurrentIndex(1);
    const QImage newDocument = w->grab().toImage();
    ASSERT_FALSE(general.isNull());
    EXPECT_NE(general, newDocument);
    keepShot(general, u"preferences-general.png"_s);
    keepShot(newDocument, u"preferences-newdocument.png"_s);
}

} // namespace

namespace {

// The imprecise-timing warning turned off from a document window reaches the preferences
// window through the common dialogs.
TEST(PreferencesRefresh, the_imprecise_warning_turned_off_refreshes_the_preferences_window)
{
    // The chain runs from a document window with imprecise media, through the real warning dialog,
    // to the updater registered with the common dialogs. A counter stands in for the preferences
    // window.
    QixTest::WindowFixture f;
    int refreshes = 0;
    f.dialogs.setPreferencesUpdater([&refreshes] { ++refreshes; });
    // Leaving this service empty lets the real dialog come up, which the callback below operates.
    // The fake media has to report imprecise timing, or there would be nothing to warn about.
    f.services.impreciseWarning = {};
    f.setUpFake = [](FakeProvider &fake) { fake.attributes().hasPreciseTiming = false; };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // This is set up before the media is assigned, because the dialog appears as a result of that
    // call and has to be answered while it is open.
    whenShownWithin<ImpreciseWarningDialog>(10000, [](ImpreciseWarningDialog *dialog) {
        dialog->DontShowAgainCheck()->setChecked(true);
        dialog->OKButton()->click();
    });
    w->defineMediaFile(f.writeFile(u"voice.wav"_s));
    // The refresh may arrive after the call has returned, so it is waited for. The count has to be
    // exactly 1, so a second refresh seen by then would fail as well.
    QTRY_COMPARE_WITH_TIMEOUT(refreshes, 1, 10000);
    EXPECT_FALSE(f.preferences.warnImpreciseMedia());
}

} // namespace
