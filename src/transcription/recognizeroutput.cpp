/*
 * Tells progress lines from diagnostics by trying to parse an end time, and turns that time into a
 * rate and a time left. One regular expression match in lineEndTime decides for isTimeLine and
 * sortLines alike: a result of 0 or more is progress, -1 is not.
 */
#include "transcription/recognizeroutput.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix::RecognizerOutput {

qint64 lineEndTime(const QString &line)
{
    // The leading ".*" is greedy, so the last "--> " followed by a time counts.
    static const QRegularExpression pattern(u".*--> ([0-9]+):([0-9]+):([0-9.]+)"_s);
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return -1;
    bool hoursRead = false;
    bool minutesRead = false;
    bool secondsRead = false;
    const qint64 hours = match.capturedView(1).toLongLong(&hoursRead);
    const qint64 minutes = match.capturedView(2).toLongLong(&minutesRead);
    const double seconds = match.capturedView(3).toDouble(&secondsRead);
    // Far beyond any media; keeps the sum inside 64 bits.
    constexpr qint64 Limit = qint64(1) << 40;
    // The pattern lets through text such as "1.2.3" or an endless row of digits, which the
    // conversions then refuse.
    if (!hoursRead || !minutesRead || !secondsRead || hours > Limit || minutes > Limit
        || seconds > double(Limit))
        return -1;
    // For "--> 00:01:05.480" this is 0 + 60 + 5.48 = 65.48, so 65.
    return std::llround(double(hours) * 3600 + double(minutes) * 60 + seconds);
}

bool isTimeLine(const QString &line)
{
    return lineEndTime(line) >= 0;
}

Chunk sortLines(const QStringList &lines)
{
    Chunk chunk;
    for (const QString &line : lines) {
        const qint64 end = lineEndTime(line);
        if (end >= 0) {
            chunk.progressLines.append(line);
            // Each progress line overwrites the one before, so the last counts even when its time
            // is lower.
            chunk.endSeconds = end;
        } else {
            chunk.otherLines.append(line);
        }
    }
    return chunk;
}

Progress estimate(qint64 endSeconds, double elapsedSeconds, double mediaDuration)
{
    Progress progress;
    progress.elapsed = elapsedSeconds;
    progress.rate = elapsedSeconds > 0 ? double(endSeconds) / elapsedSeconds : 0;
    // With 120 s of 600 s done after 60 s, the rate is 2 and (600 - 120) / 2 = 240 s remain.
    progress.remaining = progress.rate > 0 ? (mediaDuration - double(endSeconds)) / progress.rate
                                           : 0;
    return progress;
}

} // namespace Qix::RecognizerOutput
