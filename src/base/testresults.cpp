/*
 * Gathers test outcomes in memory and writes them out on request. Each outcome method raises the
 * test count, and failures and skips also go into flat string lists, two entries apiece. report
 * reads those lists without clearing them, so a second call appends the same outcomes again.
 */
#include "base/testresults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace Qix {

TestResults::TestResults(QString folder)
    : m_folder(std::move(folder))
{}

void TestResults::assertTrue(const QString &name, bool value)
{
    ++m_testsRun;
    if (!value)
        logFailure(name, u"assertTrue"_s);
}

void TestResults::assertFalse(const QString &name, bool value)
{
    ++m_testsRun;
    if (value)
        logFailure(name, u"assertFalse"_s);
}

void TestResults::testPassed()
{
    ++m_testsRun;
}

void TestResults::testFailed(const QString &name, const QString &message)
{
    ++m_testsRun;
    // logFailure does not count the test, so its callers raise m_testsRun themselves.
    logFailure(name, message);
}

void TestResults::testSkipped(const QString &name, const QString &reason)
{
    ++m_testsRun;
    // Name and reason must be added together: countSkips halves the list's size, and report steps
    // through it by two.
    m_skipped << name << reason;
}

void TestResults::logFailure(const QString &name, const QString &message)
{
    m_failures << name << message;
}

QString TestResults::summary() const
{
    // Skips and failures are part of the total: 12 tests with 2 failures hold 4 strings in
    // m_failures, giving "2 failed".
    return u"%1 tests: %2 skipped, %3 failed"_s.arg(countTests())
        .arg(countSkips())
        .arg(countFailures());
}

QString TestResults::logPath() const
{
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    return QDir(folder).filePath(u"tests.log"_s);
}

Result<void> TestResults::report(bool showDialog)
{
    QStringList lines;
    // The empty first line sets this report apart from the one before it in the file.
    lines << QString()
          << u"Results for "_s + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)
          << summary();
    for (qsizetype i = 0; i + 1 < m_skipped.size(); i += 2)
        lines << u"S "_s + m_skipped.at(i) + u": "_s + m_skipped.at(i + 1);
    for (qsizetype i = 0; i + 1 < m_failures.size(); i += 2)
        lines << u"F "_s + m_failures.at(i) + u": "_s + m_failures.at(i + 1);

    QFile file(logPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return makeError(ErrorCode::IoError, file.fileName() + u": "_s + file.errorString());
    for (const QString &line : lines) {
        const QByteArray bytes = line.toUtf8() + '\n';
        // A short write ends the report at once; lines written before it may already be in the
        // file.
        if (file.write(bytes) != bytes.size())
            return makeError(ErrorCode::IoError, file.fileName() + u": "_s + file.errorString());
    }
    file.close();

    // Reached only after the writes succeeded, since the text shown sends the user to the log.
    if (showDialog && !m_failures.isEmpty() && m_presenter)
        m_presenter(summary(), u"See tests.log. "_s);
    // Empty braces build the default Result<void>, which stands for success.
    return {};
}

} // namespace Qix
