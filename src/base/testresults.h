#pragma once

#include "base/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Qix {

/// Collects the outcome of self tests and appends a report to "tests.log". Every call counts one
/// test; failures and skips keep their name and message in the order reported.
class TestResults
{
public:
    /// Shows the failure summary to the user (a gui/ dialog sets this); summary is the
    /// "N tests: S skipped, F failed" line.
    using FailurePresenter
        = std::function<void(const QString &summary, const QString &explanation)>;

    /// folder holds "tests.log"; the program's folder when empty.
    explicit TestResults(QString folder = {});

    void assertTrue(const QString &name, bool value);
    void assertFalse(const QString &name, bool value);
    void testPassed();
    void testFailed(const QString &name, const QString &message);
    void testSkipped(const QString &name, const QString &reason);

    qint64 countTests() const { return m_testsRun; }
    qint64 countFailures() const { return m_failures.size() / 2; }
    qint64 countSkips() const { return m_skipped.size() / 2; }
    /// Pairs of name and message.
    const QStringList &failures() const { return m_failures; }
    const QStringList &skipped() const { return m_skipped; }

    /// "12 tests: 1 skipped, 2 failed".
    QString summary() const;

    /// Appends a blank line, "Results for <date time>", the summary, then "S name: reason" and
    /// "F name: message" lines (LF line ends). With showDialog and at least one failure, passes
    /// the summary and "See tests.log. " to the presenter when one is set.
    Result<void> report(bool showDialog);

    void setFailurePresenter(FailurePresenter presenter) { m_presenter = std::move(presenter); }
    /// The file report() appends to.
    QString logPath() const;

private:
    void logFailure(const QString &name, const QString &message);

    QString m_folder;
    QStringList m_failures;
    QStringList m_skipped;
    qint64 m_testsRun = 0;
    FailurePresenter m_presenter;
};

} // namespace Qix
