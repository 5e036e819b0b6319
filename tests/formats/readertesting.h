/*
 * Runs an outside program to its end and turns the SubRip text it prints into cues that a test can
 * compare with `==`. A test hands `run` a program and its arguments, checks the exit code and
 * error text it returns, and passes the output to `readSubrip`, which uses `milliseconds` for both
 * times of a cue. No state is kept between calls, and malformed input is recorded as a failure of
 * the running test while the call still returns.
 */
#pragma once

// Running the programs that read our exports (ffmpeg, xmllint) and reading what they print.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// One caption as a reader gives it.
struct Cue
{
    qint64 in = 0; // milliseconds
    qint64 out = 0;
    QString text;
    friend bool operator==(const Cue &, const Cue &) = default;
    friend void PrintTo(const Cue &cue, std::ostream *os)
    {
        *os << cue.in << "-" << cue.out << " \"" << cue.text.toStdString() << '"';
    }
};

struct ToolRun
{
    // Stays -1 when the program did not finish or crashed, so a test for 0 catches both.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun result;
    // Also false when the program could not be started, so a missing tool ends here with exit code
    // -1. The second wait lets a killed process end before its QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        result.err = "did not finish";
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Takes SubRip's comma and WebVTT's dot, with one or more hour digits: "100:39:00,033" is (100 *
// 60 + 39) * 60 * 1000 + 33 = 362340033. Text that does not match fails the test and gives 0, as
// the captures are empty.
inline qint64 milliseconds(const QString &time)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d+):(\\d\\d):(\\d\\d)[,.](\\d\\d\\d)$"));
    const QRegularExpressionMatch m = pattern.match(time.trimmed());
    EXPECT_TRUE(m.hasMatch()) << time.toStdString();
    return ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60
            + m.captured(3).toLongLong())
               * 1000
           + m.captured(4).toLongLong();
}

// The cues of SubRip text, as ffmpeg writes it.
inline QList<Cue> readSubrip(const QByteArray &srt)
{
    QList<Cue> cues;
    // A blank line ends a cue, so a blank line left inside a caption would cut it in two.
    const QStringList blocks
        = QString::fromUtf8(srt).remove(u'\r').split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (const QString &block : blocks) {
        QStringList lines = block.split(u'\n');
        if (lines.size() < 2)
            continue;
        const QStringList times = lines.at(1).split(QStringLiteral(" --> "));
        EXPECT_EQ(times.size(), 2) << block.toStdString();
        // EXPECT_EQ does not leave the function, so this check keeps at(1) in range.
        if (times.size() != 2)
            continue;
        cues.append({milliseconds(times.at(0)), milliseconds(times.at(1)),
                     lines.mid(2).join(u'\n').trimmed()});
    }
    return cues;
}
