// What the program reads of the system for its reports, and the web services' settings.
#include "support/loglines.h"
#include "support/printers.h"

#include "hooksfixture.h"

#include "app/programdialogfactory.h"
#include "app/programsysteminformation.h"
#include "app/programversion2reportsources.h"
#include "app/servicesettings.h"
#include "base/logger.h"
#include "input/inputdevicemanager.h"
#include "input/inputtesting.h"
#include "input/shortcutmanager.h"
#include "storage/qzpreferences.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

// The first model name is taken, with the tabs and blanks around its value removed. A line whose
// value is blank counts like a missing one and gives "Unknown".
TEST(SystemInformation, reads_the_processor_and_memory_as_linux_writes_them)
{
    const QByteArray cpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\n"
                               "model name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\n"
                               "flags\t\t: fpu vme\n\nprocessor\t: 1\n"
                               "model name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\n";
    EXPECT_EQ(ProgramSystemInformation::cpuBrandFrom(cpuinfo),
              u"Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz"_s);
    // Some processors (many ARM boards) name no model.
    EXPECT_EQ(ProgramSystemInformation::cpuBrandFrom("processor\t: 0\nBogoMIPS\t: 48.00\n"),
              u"Unknown"_s);
    EXPECT_EQ(ProgramSystemInformation::cpuBrandFrom("model name\t:   \n"), u"Unknown"_s);

    const QByteArray meminfo = "MemTotal:       16777216 kB\nMemFree:         1024 kB\n"
                               "MemAvailable:    8388608 kB\nHugePages_Total:       0\n";
    // The file's numbers are in kB of 1024 bytes, so 16777216 kB becomes 16777216 * 1024 =
    // 17179869184 bytes, and 8388608 kB becomes 8589934592.
    EXPECT_EQ(ProgramSystemInformation::memoryFrom(meminfo, "MemTotal"), 17179869184);
    EXPECT_EQ(ProgramSystemInformation::memoryFrom(meminfo, "MemAvailable"), 8589934592);
    EXPECT_EQ(ProgramSystemInformation::memoryFrom(meminfo, "HugePages_Total"), 0);
    // "Mem" begins three of the names above but equals none, so nothing is found. The cases after
    // it also give 0: a value that is no number, one of about 10^20 that does not fit in 64 bits,
    // and empty input.
    EXPECT_EQ(ProgramSystemInformation::memoryFrom(meminfo, "Mem"), 0) << "whole names only";
    EXPECT_EQ(ProgramSystemInformation::memoryFrom("MemTotal: lots kB\n", "MemTotal"), 0);
    EXPECT_EQ(
        ProgramSystemInformation::memoryFrom("MemTotal: 99999999999999999999 kB\n", "MemTotal"), 0);
    EXPECT_EQ(ProgramSystemInformation::memoryFrom({}, "MemTotal"), 0);
}

TEST(SystemInformation, this_system_answers_every_line)
{
    // Reads the machine the test runs on, so the checks are bounds and not exact values. The
    // locale must come without a modifier, the part from the @ in a name such as de_DE@euro.
    const ProgramSystemInformation system;
    EXPECT_FALSE(system.productName().isEmpty());
    EXPECT_FALSE(system.kernelVersion().isEmpty());
    EXPECT_FALSE(system.cpuBrand().isEmpty());
    EXPECT_FALSE(system.locale().contains(u'@'));
    EXPECT_GE(system.coreCount(), 1);
    EXPECT_GT(system.physicalMemory(), 0);
    EXPECT_GT(system.availableMemory(), 0);
    EXPECT_LE(system.availableMemory(), system.physicalMemory());
    EXPECT_GE(system.liveObjects(), 1) << "the application object at least";
}

TEST(ServiceSettings, are_read_from_the_file_beside_the_program)
{
    QTemporaryDir dir;
    const QString path = ServiceSettings::fileIn(dir.path());
    EXPECT_EQ(path, dir.filePath(u"service.json"_s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second key is one the settings do not know; it must be passed over without spoiling the
    // address beside it. The file is closed before the load so that its bytes are written out.
    file.write(R"({"support_email": "help@example.org", "unknown": 1})");
    file.close();
    EXPECT_EQ(ServiceSettings::load(path).supportEmail, u"help@example.org"_s);
}

TEST(ServiceSettings, a_missing_damaged_or_huge_file_gives_empty_settings_and_a_warning)
{
    QTemporaryDir dir;
    LogLines log;
    Logger::setLogWindow(&log);
    // Creates a file with the given content and returns its full path, so that the calls can stand
    // directly in the list of paths.
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    };
    // Each path fails in its own way: no file, JSON that breaks off, a list where an object is
    // needed, a file that is too long, and a folder. The long one is blanks followed by {}, which
    // is valid JSON, so its size alone has it refused.
    const QStringList paths
        = {dir.filePath(u"missing.json"_s), write(u"damaged.json"_s, "{\"support_email\": "),
           write(u"list.json"_s, "[\"help@example.org\"]"),
           write(u"huge.json"_s, QByteArray(ServiceSettings::MaxFileBytes + 1, ' ') + "{}"),
           dir.path()};
    for (const QString &path : paths)
        EXPECT_TRUE(ServiceSettings::load(path).supportEmail.isEmpty()) << path.toStdString();
    // As many lines as paths, all of them warnings, means one warning for each failed load.
    EXPECT_EQ(log.lines.size(), paths.size());
    for (const QString &line : log.lines)
        EXPECT_TRUE(line.startsWith(u"WARN [app] "_s)) << line.toStdString();
    // The log window is a local object that the logger knows by address, so it has to be released
    // before this function ends.
    Logger::reset();
}

TEST(ProgramReportSources, a_report_carries_the_preferences_once_they_are_loaded)
{
    QixTest::HooksFixture f;
    ProgramBugReportSources sources([&] { return &f.hooks; });
    // Nothing has been loaded yet, and the source answers with no value instead of the defaults,
    // so a report can tell the two apart.
    EXPECT_EQ(sources.preferencesJson(), std::nullopt);
    QFile file(f.dir.filePath(u"settings.json"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"__type__": "settings", "__schema__": 30, "autosave.interval": 7})");
    file.close();
    f.settings.setFile(file.fileName());
    f.settings.load();
    const std::optional<QString> json = sources.preferencesJson();
    ASSERT_TRUE(json.has_value());
    EXPECT_TRUE(json->contains(u"\"autosave.interval\": 7"_s)) << json->toStdString();

    // The report commands are offered once the program can make the report window.
    EXPECT_FALSE(f.hooks.hasMenuCommandTarget(MenuCommandTarget::BugReporter));
    // The target needs two things, a factory and a maker set on it, so the factory alone is not
    // enough. The maker here returns null and the target is still offered: what counts is that a
    // maker is set, not what it makes.
    ProgramDialogFactory factory;
    f.hooks.setDialogFactory(&factory);
    EXPECT_FALSE(f.hooks.hasMenuCommandTarget(MenuCommandTarget::BugReporter));
    factory.setBugReportMaker([] { return std::unique_ptr<BugReportDialog>(); });
    EXPECT_TRUE(f.hooks.hasMenuCommandTarget(MenuCommandTarget::BugReporter));
}

TEST(ProgramVersion2Report, the_older_preferences_report_carries_the_runs_shortcuts_and_devices)
{
    Qix::ShortcutManager shortcuts;
    // The reset fills in the default shortcuts. Without them the text would be empty and the
    // search in the report would prove little.
    shortcuts.reset();
    const QString shortcutLines = shortcuts.toString();
    ASSERT_FALSE(shortcutLines.isEmpty()) << "the default set";
    const QList<std::shared_ptr<QixTest::FakeDevice>> pedals{std::make_shared<QixTest::FakeDevice>(
        u"VEC USB Footpedal"_s, QStringList{u"Left"_s, u"Right"_s})};
    // The manager gets its input through a function, which here makes one pedal with two elements.
    // The mapping line added next holds a number, the device and the element, separated by tabs.
    Qix::InputDeviceManager devices(
        nullptr, [pedals] { return std::make_unique<QixTest::FakeGameInput>(pedals); });
    devices.elements().fromString(u"-11\tVEC USB Footpedal\tLeft"_s);
    const QString mappings = devices.toString();
    ASSERT_FALSE(mappings.isEmpty());

    Qix::QZPreferences prefs;
    const Qix::ProgramVersion2ReportSources sources([&] { return &shortcuts; },
                                                    [&] { return &devices; });
    const QString report = prefs.toReportableString(&sources);
    EXPECT_TRUE(report.contains(u"\n--- Shortcuts ---\n"_s + shortcutLines + u'\n'))
        << report.toStdString();
    EXPECT_TRUE(report.contains(u"\n--- Input Mappings ---\n"_s + mappings + u'\n'));
    // The devices are the last section, and the report ends right after the name, with no line
    // break.
    EXPECT_TRUE(report.endsWith(u"\n--- Input Device Elements ---\nVEC USB Footpedal"_s));

    // Before the start-up made the managers, the sections stand empty.
    const Qix::ProgramVersion2ReportSources early([] { return nullptr; }, [] { return nullptr; });
    EXPECT_EQ(early.shortcutsText(), QString());
    EXPECT_EQ(early.inputMappingsText(), QString());
    EXPECT_EQ(early.inputDeviceElementsText(), QString());
    EXPECT_TRUE(prefs.toReportableString(&early).endsWith(
        u"--- Shortcuts ---\n\n\n\n--- Input Mappings ---\n\n\n\n--- Input Device Elements ---\n"_s));
}
