/*
 * Drives a results collector through passes, failures and skips, then reads back the tests.log it
 * leaves in a temporary folder. Outcomes are counted as the calls come in. Each report appends one
 * block to the log and, if asked to show failures and there are some, passes a summary to the
 * presenter set beforehand.
 */
#include <gtest/gtest.h>

#include "base/testresults.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A newline at the end of the file gives an empty last element. An unreadable file gives an empty
// list, so callers assert the size before indexing.
QStringList reportLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

} // namespace

TEST(TestResultsTest, fresh_collector_reports_zero_and_shows_nothing)
{
    QTemporaryDir dir;
    TestResults results(dir.path());
    int shown = 0;
    results.setFailurePresenter([&](const QString &, const QString &) { ++shown; });
    ASSERT_TRUE(results.report(true));
    const QStringList lines = reportLines(dir.filePath(u"tests.log"_s));
    // A blank line, the header and the summary, each ended by a newline, split into 3 + 1
    // elements.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QString());
    static const QRegularExpression header(
        u"^Results for \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"_s);
    EXPECT_TRUE(header.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(lines[2], u"0 tests: 0 skipped, 0 failed"_s);
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(shown, 0);
}

TEST(TestResultsTest, counts_every_call_and_lists_skips_then_failures)
{
    QTemporaryDir dir;
    TestResults results(dir.path());
    QString shownSummary;
    QString shownExplanation;
    results.setFailurePresenter([&](const QString &s, const QString &e) {
        shownSummary = s;
        shownExplanation = e;
    });
    results.assertTrue(u"passes"_s, true);
    results.testPassed();
    results.assertTrue(u"DV roundtrip"_s, false);
    results.assertFalse(u"negated"_s, true);
    results.testSkipped(u"network"_s, u"offline"_s);
    results.testFailed(u"parse"_s, u"got 3"_s);
    EXPECT_EQ(results.countTests(), 6);
    EXPECT_EQ(results.countFailures(), 3);
    EXPECT_EQ(results.countSkips(), 1);

    ASSERT_TRUE(results.report(false));
    // With false the block is still written to the log, but the presenter is not called.
    EXPECT_TRUE(shownSummary.isEmpty());
    ASSERT_TRUE(results.report(true));
    EXPECT_EQ(shownSummary, u"6 tests: 1 skipped, 3 failed"_s);
    EXPECT_EQ(shownExplanation, u"See tests.log. "_s);

    const QStringList lines = reportLines(dir.filePath(u"tests.log"_s));
    const QStringList block{u"6 tests: 1 skipped, 3 failed"_s, u"S network: offline"_s,
                            u"F DV roundtrip: assertTrue"_s, u"F negated: assertFalse"_s,
                            u"F parse: got 3"_s};
    // Each block has 7 lines: blank, header, summary, one skip and three failures. The second
    // report is appended, so its summary sits at index 7 + 2 = 9.
    ASSERT_EQ(lines.size(), 2 * 7 + 1);
    EXPECT_EQ(lines.mid(2, 5), block);
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(lines.mid(9, 5), block);
}

TEST(TestResultsTest, unwritable_log_is_an_error)
{
    QTemporaryDir dir;
    TestResults results(dir.filePath(u"missing"_s));
    const Result<void> r = results.report(false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, ErrorCode::IoError);
}
