/*
 * The tests drive the debug helpers, the process census and the profile timer, and mostly compare
 * the exact text that reaches the log. The Debug fixture puts a fake census and a line recorder
 * behind the static ZYL_Debug and Logger, so a test changes the census, calls a helper and reads
 * log.lines. ProfileTimerTest works the same way with a tick counter that is advanced by hand.
 * Debug and log state is shared by the whole process, so both fixtures set it up afresh and clear
 * it again in TearDown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/logger.h"
#include "base/objectcensus.h"
#include "base/processobjectcensus.h"
#include "base/profiletimer.h"
#include "base/zyl_debug.h"
#include "support/loglines.h"
#include "support/printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The two values are independent: a test sets the byte total directly, while the object count in a
// memory report is the number of names.
class FakeCensus : public ObjectCensus
{
public:
    qint64 bytesInUse() const override { return bytes; }
    QStringList liveObjectClassNames() const override { return names; }
    qint64 bytes = 0;
    QStringList names;
};

class Debug : public testing::Test
{
protected:
    // resetMemoryStatus clears the remembered totals, so the first report counts from zero and
    // 12,345 objects print as (+12,345). Without it the change would be relative to what an
    // earlier test left behind.
    void SetUp() override
    {
        Logger::reset();
        Logger::setLogWindow(&log);
        ZYL_Debug::setObjectCensus(&census);
        ZYL_Debug::resetMemoryStatus();
        ZYL_Debug::setDebugLoggingActive(true);
    }
    // The static classes were given pointers to members of this fixture, so the clean-up has to
    // run here, while log and census still exist.
    void TearDown() override
    {
        ZYL_Debug::setDebugLoggingActive(false);
        ZYL_Debug::setObjectCensus(nullptr);
        ZYL_Debug::resetMemoryStatus();
        Logger::reset();
    }

    LogLines log;
    FakeCensus census;
};

} // namespace

TEST_F(Debug, memory_status_measures_changes_even_across_silent_calls)
{
    census.bytes = 48'213'504;
    census.names = QStringList(12'345, u"TimeCode"_s);
    ZYL_Debug::debugLogMemoryStatus();
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0],
              u"DEBUG [debug] Memory: 12,345 (+12,345) obj; 48,213,504 (+48,213,504) bytes"_s);

    // With the switch off nothing is printed, but the totals are still remembered: 12,345 + 210 =
    // 12,555 objects and 48,279,040 bytes. The next report therefore shows -1 and -1,000, not +209
    // and +64,536 against the last printed line.
    ZYL_Debug::setDebugLoggingActive(false);
    census.bytes += 65'536;
    census.names.append(QStringList(210, u"X"_s));
    ZYL_Debug::debugLogMemoryStatus();
    EXPECT_EQ(log.lines.size(), 1);

    ZYL_Debug::setDebugLoggingActive(true);
    census.bytes -= 1'000;
    census.names.removeLast();
    ZYL_Debug::debugLogMemoryStatus();
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[1], u"DEBUG [debug] Memory: 12,554 (-1) obj; 48,278,040 (-1,000) bytes"_s);
}

TEST_F(Debug, log_depends_on_the_switch_and_log_message_does_not)
{
    ZYL_Debug::setDebugLoggingActive(false);
    ZYL_Debug::log(u"hidden"_s);
    ZYL_Debug::developerLog(u"discarded"_s);
    ZYL_Debug::logMessage(u"shown"_s);
    EXPECT_EQ(log.lines, QStringList{u"DEBUG [debug] shown"_s});
}

TEST_F(Debug, raising_helpers_throw_ordinary_exceptions)
{
    EXPECT_NO_THROW(ZYL_Debug::assertTrue(true));
    // Each check fails when nothing is thrown, as well as on the wrong message.
    EXPECT_THAT([] { ZYL_Debug::assertTrue(false); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("assertion failure")));
    EXPECT_THAT([] { ZYL_Debug::raiseRuntimeException(u"KV_Slider has height = 0!"_s); },
                testing::ThrowsMessage<std::runtime_error>(
                    testing::StrEq("KV_Slider has height = 0!")));
    EXPECT_THROW(ZYL_Debug::crash(), std::out_of_range);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(Debug, object_dump_counts_classes_sorted_into_a_replaced_file)
{
    QTemporaryDir dir;
    // The names are out of order and TimeCode occurs three times, so the expected text checks both
    // the sorting and the counting.
    census.names = {u"TimeCode"_s, u"App"_s, u"TimeCode"_s, u"TimeCode"_s, u"Broadcaster"_s};
    const std::optional<QString> path = ZYL_Debug::dumpObjects(dir.path());
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(QFileInfo(*path).fileName().startsWith(u"Objects"_s));
    QFile f(*path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("App: 1\nBroadcaster: 1\nTimeCode: 3\n"));
    f.close();

    // Same file name within a second: replaced, not appended to.
    census.names = {u"Only"_s};
    const QString again = dir.filePath(QFileInfo(*path).fileName());
    {
        // The old text is longer than the new dump, so writing over it without truncating would
        // leave a visible tail. The inner scope closes the file before the dump opens it.
        QFile existing(again);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old content that is longer than the new one\n");
    }
    const std::optional<QString> second = ZYL_Debug::dumpObjects(dir.path());
    ASSERT_TRUE(second.has_value());
    QFile g(*second);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray text = g.readAll();
    EXPECT_EQ(text, QByteArray("Only: 1\n"));
}

TEST_F(Debug, object_dump_into_an_unusable_folder_is_silent)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ZYL_Debug::dumpObjects(dir.filePath(u"missing/folder"_s)).has_value());
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(ObjectDumpName, counts_local_seconds_from_1904)
{
    // Five seconds after the epoch gives 5. The later case gives 43,830 * 86,400 = 3,786,912,000,
    // which does not fit in a signed 32-bit integer, hence the qint64 in the multiplication.
    EXPECT_EQ(ZYL_Debug::objectDumpFileName(QDateTime(QDate(1904, 1, 1), QTime(0, 0, 5))),
              u"Objects5.txt"_s);
    // 2024-01-01 is 43,830 days after 1904-01-01.
    EXPECT_EQ(ZYL_Debug::objectDumpFileName(QDateTime(QDate(2024, 1, 1), QTime(0, 0))),
              u"Objects%1.txt"_s.arg(qint64(43'830) * 86'400));
}

TEST(ProcessObjectCensusTest, sees_the_application_and_its_children)
{
    QObject child(QCoreApplication::instance());
    child.setObjectName(u"probe"_s);
    const QStringList names = ProcessObjectCensus().liveObjectClassNames();
    EXPECT_TRUE(names.contains(u"QCoreApplication"_s) || names.contains(u"QApplication"_s));
    EXPECT_TRUE(names.contains(u"QObject"_s));
    EXPECT_GE(ProcessObjectCensus().bytesInUse(), 0);
}

class ProfileTimerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Logger::reset();
        Logger::setLogWindow(&log);
        // The lambda reads the member at every call, so assigning to now is enough to move the
        // timer's clock.
        timer.setTickSource([this] { return now; });
        timer.setInterval(50);
    }
    void TearDown() override { Logger::reset(); }

    LogLines log;
    ProfileTimer timer;
    qint64 now = 1000;
};

TEST_F(ProfileTimerTest, reports_the_average_interval_once_per_window)
{
    // The first check opens the window at tick 1000 and counts as a call. The loop adds 153 more,
    // the last at 1000 + 153 * 480 / 154 = 1476, still short of 480 ticks. The check at 1480 is
    // call 155 and closes the window, after which the count starts again at zero.
    timer.setReportingPeriod(480);
    timer.checkTime();
    EXPECT_EQ(timer.calls(), 1);
    EXPECT_EQ(timer.lastReportTime(), 1000);
    for (int i = 1; i < 154; ++i) {
        now = 1000 + i * 480 / 154;
        timer.checkTime();
    }
    EXPECT_TRUE(log.lines.isEmpty());
    now = 1480;
    timer.checkTime();
    // 155 calls counted in 480 ticks: 8000 ms / 155 = 51.6 ms.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0],
              u"DEBUG [profile] ProfileTimer: expected 50, actual 52 (155 in 480 ticks)"_s);
    EXPECT_EQ(timer.calls(), 0);
    EXPECT_EQ(timer.lastReportTime(), 1480);
}

TEST_F(ProfileTimerTest, zero_period_reports_every_check_and_a_bare_report_does_not_divide_by_zero)
{
    // The first check has one call but no elapsed ticks, so the average is 0. Three ticks later
    // one call gives 50 ms, as 480 ticks are 8000 ms. After reset there are 7 ticks from 3 to 10
    // but no calls to divide by, and the average is again 0.
    now = 0;
    timer.checkTime();
    now = 3;
    timer.checkTime();
    EXPECT_EQ(
        log.lines,
        (QStringList{u"DEBUG [profile] ProfileTimer: expected 50, actual 0 (1 in 0 ticks)"_s,
                     u"DEBUG [profile] ProfileTimer: expected 50, actual 50 (1 in 3 ticks)"_s}));
    timer.reset();
    now = 10;
    timer.report();
    EXPECT_EQ(log.lines.back(),
              u"DEBUG [profile] ProfileTimer: expected 50, actual 0 (0 in 7 ticks)"_s);
}
