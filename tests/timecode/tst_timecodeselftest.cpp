/*
 * Runs the self-test suites built into the time code classes and checks the checkers as well. The
 * suites record into a TestResults object, which is then asked for the number of tests and the
 * list of failures. Deliberately wrong expectations show that a failing check is counted and
 * described, while a log capture shows which misses are logged and that passing runs stay silent.
 */
#include "base/testresults.h"
#include "timecode/gui/timecodefield.h"
#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"

#include "storage/logcapture.h"
#include "support/printers.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix;

TEST(TimeCodeSelfTest, suite_passes_every_check)
{
    TestResults results(QDir::tempPath());
    TimeCode::testSuite(results);
    // 11 round trips, the drop-frame print, 3 frame, 3 × 2 second and 1 string checks.
    EXPECT_EQ(results.countTests(), 22);
    EXPECT_EQ(results.failures(), QStringList());
}

TEST(TimeCodeSelfTest, failed_checks_name_what_differs)
{
    TestResults results(QDir::tempPath());
    TimeCode::testStringToFrames(results, 30, u"00:00:01.00"_s, 31);
    TimeCode::testStringToSeconds(results, 30, u"00:00:01.15"_s, 2.0);
    TimeCode::testStringToString(results, 30, u"1:2:3"_s);
    TimeCode::testStringToString(results, -29, u"00:00:01;02"_s);
    // One frame check, two second checks, because that test converts in both directions, and two
    // string checks make 5.
    EXPECT_EQ(results.countTests(), 5);
    // The list is flat, a name followed by its detail, so 4 failures fill 8 entries. The
    // drop-frame string prints back unchanged and adds none.
    EXPECT_EQ(
        results.failures(),
        (QStringList{u"tcFrameTest"_s, u"00:00:01.00@30 should be 31, not 30"_s, u"tcSecondsTest"_s,
                     u"00:00:01.15@30 should be 2.0 s, not 1.5 s"_s, u"tcSecondsTest"_s,
                     u"2.0s @30 should be 00:00:01.15, not 00:00:02.00"_s, u"testStringToString"_s,
                     u"Expected 1:2:3, but generated 01:02:03.00"_s}));
}

TEST(TimeCodeSelfTest, round_trip_misses_are_logged)
{
    LogCapture log;
    EXPECT_TRUE(TimeCode::testTimecodeRoundtrip(30));
    EXPECT_TRUE(log.lines().isEmpty());
    // Code 0 computes as 30 fps but tolerates nothing: 41.425 s comes back as 41.4333 s.
    EXPECT_FALSE(TimeCode::testTimecodeRoundtrip(0));
    // 41.425 s is 1242.75 frames at 30 fps and prints as frame 1243, which is second 41, frame 13.
    // Read back, 1243 / 30 gives 41.4333.
    EXPECT_EQ(log.lines(), (QStringList{u"DEBUG [test] tc roundtrip error: 0"_s,
                                        u"DEBUG [test] ... 00:00:41.13 @ 0 = 00:00:41.13 ?"_s,
                                        u"DEBUG [test] ... 41.4250 = 41.4333 ?"_s}));
}

TEST(TimeCodeSelfTest, formatter_suite_agrees_with_the_printer)
{
    LogCapture log;
    TestResults results(QDir::tempPath());
    TimeCodeFormatter::testSuite(results);
    EXPECT_EQ(results.countTests(), 2);
    EXPECT_EQ(results.failures(), QStringList());
    EXPECT_TRUE(TimeCodeFormatter::test_string(u"01:02:03.004"_s, 1000));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(TimeCodeSelfTest, field_suite_gives_the_grammar_tables)
{
    TestResults results(QDir::tempPath());
    TimeCodeField::testSuite(results);
    EXPECT_EQ(results.countTests(), 41);
    EXPECT_EQ(results.failures(), QStringList());

    // A wrong expectation and a failed conversion are told apart in the label.
    TimeCodeField::testConversion(u"1h"_s, u"02:00:00.00"_s);
    // These calls take no results object, yet their failures are counted in the one above, so it
    // has to be alive here.
    TimeCodeField::testConversion(u"fred"_s, u"00:00:01.00"_s);
    TimeCodeField::testRelative(u"x"_s, u"+1h"_s, u"02:00:00.00"_s);
    // Stops here on another count, because the indexes below rely on three failures. Labels sit at
    // 0, 2 and 4, each followed by its detail.
    ASSERT_EQ(results.countFailures(), 3);
    EXPECT_TRUE(results.failures().at(0).contains(u"gave 01:00:00.00, expected 02:00:00.00"_s));
    EXPECT_TRUE(results.failures().at(2).contains(u"failed to convert"_s));
    EXPECT_TRUE(results.failures().at(4).contains(u"start \"x\" failed to convert"_s));
}
