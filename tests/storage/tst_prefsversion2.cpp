/*
 * Checks the older preferences format, a text file of key=value lines, from both ends: what the
 * getters make of given text, and what text the setters leave behind. The fixture points one
 * preferences object at a file in a temporary folder; load() writes that file and initializes the
 * object from it. Tests of saving inspect the raw bytes, or read them through a second object that
 * shares nothing with the first but the file. The default locale and the debug logging switch
 * belong to the whole process, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include "base/zyl_debug.h"
#include "storage/qzpreferences.h"
#include "storage/version2reportsources.h"
#include "timecode/timecode.h"
#include "timecode/videoaspectratio.h"

#include "support/printers.h"
#include "tst_prefstesting.h"

#include <QLocale>

#include <limits>

using namespace Qix;
using namespace Qt::StringLiterals;
using prefstesting::MessageRecorder;
using prefstesting::readFile;
using prefstesting::writeFile;

namespace {

class Version2Preferences : public testing::Test
{
protected:
    Version2Preferences()
        : prefs(&broadcaster)
    {
        // Only names the file, which does not exist yet. A test goes on with load() or calls
        // initialize() itself.
        prefs.setFile(file());
    }
    // Without this, the German locale or the active logging of one test would leak into the next
    // one run in the same process.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ZYL_Debug::setDebugLoggingActive(false);
    }
    QString file() const { return QDir(m_dir.path()).filePath(u"QixNoterra Preferences"_s); }
    // May be called repeatedly in a test. Each call truncates the file and initializes the same
    // object again, so later expectations refer to the latest content.
    void load(const QByteArray &content)
    {
        writeFile(file(), content);
        ASSERT_TRUE(prefs.initialize());
    }

    QTemporaryDir m_dir;
    // Declared before prefs, which gets its address in the constructor; members are destroyed in
    // reverse order, so the broadcaster also outlives prefs.
    ZYL_Broadcaster broadcaster;
    QZPreferences prefs;
};

class FixedReport : public Version2ReportSources
{
public:
    QString shortcutsText() const override { return u"Play: F5"_s; }
    QString inputMappingsText() const override { return u"pedal left"_s; }
    QString inputDeviceElementsText() const override { return u"Pedal (active)"_s; }
};

} // namespace

TEST_F(Version2Preferences, an_absent_file_answers_every_default_and_adds_nothing)
{
    ASSERT_TRUE(prefs.initialize());
    EXPECT_TRUE(prefs.getAutoSave());
    EXPECT_EQ(prefs.getAutoSaveInterval(), 10);
    EXPECT_TRUE(prefs.getAutoUpdate());
    EXPECT_FALSE(prefs.getColorizeTimeCodes());
    EXPECT_EQ(prefs.getDefaultAspectRatio().name, u"Use Media Ratio"_s);
    EXPECT_EQ(prefs.getDefaultTimeCodeFPS(), 30);
    EXPECT_EQ(prefs.getDefaultWindowWidth(), 1024);
    EXPECT_EQ(prefs.getDefaultWindowHeight(), 800);
    EXPECT_TRUE(prefs.getFirstRun());
    EXPECT_FALSE(prefs.getIncludeSourceName());
    EXPECT_EQ(prefs.getInputMapping(), QString());
    EXPECT_FALSE(prefs.getLogDebugMessages());
    EXPECT_TRUE(prefs.getNewDocumentPrompt());
    EXPECT_FALSE(prefs.getOmitFrames());
    EXPECT_TRUE(prefs.getPitchLock());
    EXPECT_EQ(prefs.getPreferredMediaPlayer(), u"quicktime"_s);
    EXPECT_EQ(prefs.getPrintFont(), u"Geneva"_s);
    EXPECT_EQ(prefs.getPrintFontSize(), 12);
    double top = 0, left = 0, bottom = 0, right = 0;
    prefs.getPrintMargins(top, left, bottom, right);
    EXPECT_EQ(QList<double>({top, left, bottom, right}), QList<double>({1, 1, 1, 1}));
    EXPECT_EQ(prefs.getPrintUnits(), 1);
    EXPECT_EQ(prefs.getRewindStep(), 2);
    EXPECT_TRUE(prefs.getStartupShortcuts());
    EXPECT_TRUE(prefs.getStartupSnippets());
    EXPECT_TRUE(prefs.getStartupTips());
    EXPECT_EQ(prefs.getTextFont(), u"Tahoma"_s);
    EXPECT_EQ(prefs.getTextFontSize(), 12);
    EXPECT_EQ(prefs.getTimeCodeColor(), 0x0000ffu);
    EXPECT_EQ(prefs.getTimeFormat(), u"[x]"_s);
    EXPECT_FALSE(prefs.getUnbracketedTimeCodes());
    EXPECT_EQ(prefs.getUpdateRate(), 50);
    EXPECT_EQ(prefs.getWindowPosition(u"mainWindow"_s), QString());
    // Asking for all those defaults must not store them: the dictionary stays empty and there is
    // nothing to save.
    EXPECT_EQ(prefs.getDictionary().count(), 0);
    EXPECT_FALSE(prefs.isDirty());
}

// The colour is a list of decimal parts: 255,128 gives ff and 80, and the missing third part
// counts as 0, hence 0xff8000. A key with empty text gives 0, unlike an absent key, which gives
// the default 0x0000ff. An update rate of 250 is returned as stored, although the setter would
// limit it to 100.
TEST_F(Version2Preferences, stored_texts_convert_by_the_older_rules)
{
    load("autoSave=2\nautoUpdate=1\nautoSaveInterval=0\ndefaultAspectRatio=1.77\n"
         "timeCodeColor=255,128\nupdateRate=250\nallowUnbracketedTimeCodes=True\n");
    EXPECT_FALSE(prefs.getAutoSave()) << "only 1 reads as true";
    EXPECT_TRUE(prefs.getAutoUpdate());
    EXPECT_EQ(prefs.getAutoSaveInterval(), 0) << "the getter does not clamp";
    EXPECT_EQ(prefs.getDefaultAspectRatio().name, u"16:9"_s);
    EXPECT_EQ(prefs.getTimeCodeColor(), 0xff8000u);
    EXPECT_EQ(prefs.getUpdateRate(), 250);
    EXPECT_TRUE(prefs.getUnbracketedTimeCodes());

    load("defaultAspectRatio=1.5\ntimeCodeColor=\n");
    EXPECT_EQ(prefs.getDefaultAspectRatio().name, u"Use Media Ratio"_s);
    EXPECT_EQ(prefs.getTimeCodeColor(), 0u);
}

// Files written under a locale with a decimal comma hold "0,5"; they used to read as 0.
TEST_F(Version2Preferences, numbers_with_a_decimal_comma_read_correctly)
{
    load("printTop=0,5\nprintLeft=,75\nprintBottom=1,\nprintRight=-1,25\nrewindStep=2,5\n"
         "defaultAspectRatio=1,77778\n");
    double top = 0, left = 0, bottom = 0, right = 0;
    prefs.getPrintMargins(top, left, bottom, right);
    EXPECT_DOUBLE_EQ(top, 0.5);
    EXPECT_DOUBLE_EQ(left, 0.75);
    EXPECT_DOUBLE_EQ(bottom, 1);
    EXPECT_DOUBLE_EQ(right, -1.25);
    EXPECT_DOUBLE_EQ(prefs.getRewindStep(), 2.5);
    EXPECT_EQ(prefs.getDefaultAspectRatio().name, u"16:9"_s);
}

TEST_F(Version2Preferences, setters_clamp_and_survive_the_file_under_a_comma_locale)
{
    // German uses a decimal comma, so 0.5 is expected in the file as ",5", without the leading
    // zero, and 1.25 as "1,25".
    QLocale::setDefault(QLocale(u"de_DE"_s));
    prefs.setAutoSaveInterval(-5);
    prefs.setUpdateRate(250);
    prefs.setPrintMargins(0.5, 0.75, 1, 1.25);
    prefs.setTimeCodeColor(0xff8000);
    prefs.setUnbracketedTimeCodes(true);
    prefs.setAutoSave(false);
    // Relies on the order of the list: the entry at index 2 has to be 16:9, as the check after
    // reading back shows.
    prefs.setDefaultAspectRatio(*VideoAspectRatio::all().at(2));
    // Stored as x, y, width and height, not as the right and bottom edges.
    prefs.setWindowPosition(u"mainWindow"_s, QRect(10, 20, 800, 600));
    ASSERT_TRUE(prefs.save());

    const QByteArray written = readFile(file());
    EXPECT_TRUE(written.contains("autoSaveInterval=1\n"));
    EXPECT_TRUE(written.contains("updateRate=100\n"));
    EXPECT_TRUE(written.contains("printTop=,5\n"));
    EXPECT_TRUE(written.contains("printRight=1,25\n"));
    EXPECT_TRUE(written.contains("timeCodeColor=255,128,0\n"));
    EXPECT_TRUE(written.contains("allowUnbracketedTimeCodes=True\n"));
    EXPECT_TRUE(written.contains("autoSave=0\n"));

    // A fresh object can know these values only from the file, so the checks cover reading as well
    // as writing.
    QZPreferences again;
    again.setFile(file());
    ASSERT_TRUE(again.initialize());
    double top = 0, left = 0, bottom = 0, right = 0;
    again.getPrintMargins(top, left, bottom, right);
    EXPECT_EQ(QList<double>({top, left, bottom, right}), QList<double>({0.5, 0.75, 1, 1.25}));
    EXPECT_EQ(again.getAutoSaveInterval(), 1);
    EXPECT_EQ(again.getUpdateRate(), 100);
    EXPECT_EQ(again.getTimeCodeColor(), 0xff8000u);
    EXPECT_TRUE(again.getUnbracketedTimeCodes());
    EXPECT_FALSE(again.getAutoSave());
    EXPECT_EQ(again.getDefaultAspectRatio().name, u"16:9"_s);
    EXPECT_EQ(again.getWindowPosition(u"mainWindow"_s), u"10,20,800,600"_s);
}

TEST_F(Version2Preferences, whole_numbers_keep_all_64_bits_through_the_file)
{
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; a detour through
    // double would bring back 9007199254740992. The other two are the ends of the 64-bit range.
    const QList<qint64> values = {9007199254740993, std::numeric_limits<qint64>::max(),
                                  std::numeric_limits<qint64>::min()};
    prefs.setDefaultWindowWidth(values[0]);
    prefs.setTextFontSize(values[1]);
    prefs.setPrintFontSize(values[2]);
    ASSERT_TRUE(prefs.save());

    QZPreferences again;
    again.setFile(file());
    ASSERT_TRUE(again.initialize());
    EXPECT_EQ(again.getDefaultWindowWidth(), values[0]);
    EXPECT_EQ(again.getTextFontSize(), values[1]);
    EXPECT_EQ(again.getPrintFontSize(), values[2]);
}

TEST_F(Version2Preferences, save_writes_and_announces_only_a_change)
{
    // Listens from before the load, so the empty list further down also shows that loading
    // announces nothing.
    MessageRecorder changes(broadcaster, u"prefs.changed"_s);
    load("textSize=14\n");
    // With the file gone, a save that wrote anything would bring it back and be noticed.
    QFile::remove(file());
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(QFile::exists(file())) << "nothing changed, nothing written";
    EXPECT_TRUE(changes.params.isEmpty());

    prefs.setTextFontSize(14); // the value it holds
    EXPECT_FALSE(prefs.isDirty());
    prefs.setTextFontSize(18);
    ASSERT_TRUE(prefs.save());
    // The whole file is compared: only the key that was set is there, and no defaults are written
    // out.
    EXPECT_EQ(readFile(file()), QByteArray("textSize=18\n"));
    EXPECT_EQ(changes.params.size(), 1);
    // value() gives a null pointer for an empty list, so a missing message fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(changes.senders.value(0), &prefs);
}

TEST_F(Version2Preferences, the_version_check_is_set_a_week_ahead_and_then_falls_due)
{
    QDateTime now(QDate(2024, 1, 28), QTime(12, 0));
    // The lambda holds now by reference, so assigning to now moves the clock of every object using
    // it.
    prefs.setClock([&] { return now; });
    EXPECT_FALSE(prefs.needVersionCheck());
    ASSERT_TRUE(QFile::exists(file())) << "the first check writes the file at once";
    // The first call stored 4 February 12:00 as the due time. This one compares with it and is
    // still early.
    EXPECT_FALSE(prefs.needVersionCheck());

    QZPreferences again;
    again.setFile(file());
    ASSERT_TRUE(again.initialize());
    again.setClock([&] { return now; });
    // Seven days after 28 January 12:00. The due time must be strictly past, so the answer changes
    // only one second later.
    now = QDateTime(QDate(2024, 2, 4), QTime(12, 0));
    EXPECT_FALSE(again.needVersionCheck()) << "exactly a week later is not yet past";
    now = now.addSecs(1);
    EXPECT_TRUE(again.needVersionCheck());
}

// Loading can switch logging on but not off; an explicit setter call does both the storing and the
// switching off.
TEST_F(Version2Preferences, debug_logging_follows_the_file_only_when_it_is_off)
{
    ZYL_Debug::setDebugLoggingActive(false);
    load("logDebugMessages=1\n");
    EXPECT_TRUE(ZYL_Debug::debugLoggingActive());
    load("logDebugMessages=0\n");
    EXPECT_TRUE(ZYL_Debug::debugLoggingActive()) << "initialize never switches it off";
    prefs.setLogDebugMessages(false);
    EXPECT_FALSE(ZYL_Debug::debugLoggingActive());
}

TEST_F(Version2Preferences, the_report_lists_every_key_but_the_shortcut_text)
{
    load("autoSave=1\nshortcuts_v2=secret\ntextFont=Tahoma\n");
    const QString report = prefs.toReportableString(nullptr);
    EXPECT_TRUE(report.contains(u"autoSave=1"_s));
    EXPECT_TRUE(report.contains(u"textFont=Tahoma"_s));
    EXPECT_FALSE(report.contains(u"shortcuts_v2"_s));

    const FixedReport sources;
    const QString full = prefs.toReportableString(&sources);
    const QStringList lines = full.split(u'\n');
    const qsizetype shortcuts = lines.indexOf(u"--- Shortcuts ---"_s);
    // Guards the two lookups below, which need indexes of at least 0, and also catches the -1 that
    // indexOf gives when the heading is absent.
    ASSERT_GE(shortcuts, 2);
    EXPECT_EQ(lines.at(shortcuts - 1), QString());
    EXPECT_EQ(lines.at(shortcuts - 2), QString()) << "two empty lines before a section";
    EXPECT_EQ(lines.value(shortcuts + 1), u"Play: F5"_s);
    EXPECT_TRUE(full.contains(u"--- Input Mappings ---\npedal left"_s));
    EXPECT_TRUE(full.contains(u"--- Input Device Elements ---\nPedal (active)"_s));
}

// The x in the template marks where the time code goes, and the text around it is kept. A null
// time code gives an empty string.
TEST_F(Version2Preferences, formats_a_time_code_with_the_stored_template)
{
    load("timeFormat=<x>\n");
    TimeCode tc;
    tc.setTime(u"01:02:03.04"_s, 30);
    EXPECT_EQ(prefs.formatTimeDEPRECATED(&tc, 30, false, false), u"<01:02:03.04>"_s);
    EXPECT_EQ(prefs.formatTimeDEPRECATED(nullptr, 30, false, false), QString());
}
