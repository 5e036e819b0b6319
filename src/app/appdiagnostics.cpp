/*
 * Runs times and texts through the time-code class in both directions and writes each result to
 * the debug log, to be read by eye: no result is checked or returned. Both methods share the tick
 * scale, the list of rates and the four-decimal output of seconds().
 */
#include "app/app.h"

#include "base/logger.h"
#include "timecode/timecode.h"

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

const QString s_testCategory = u"test"_s;
constexpr qint64 s_ticksPerSecond = 600;
constexpr qint64 s_rates[] = {24, 25, 29, -29, 30};

// Four decimals, a minus sign only for a value that shows as negative: never for zero, nor for
// a tiny negative value that rounds to it.
QString seconds(double value)
{
    const QString text = QString::number(value, 'f', 4);
    return text == u"-0.0000"_s ? u"0.0000"_s : text;
}

} // namespace

void App::timeCodeMathTest(qint64 ticks)
{
    const TimeCode time(ticks, s_ticksPerSecond);
    // The cast comes before the division: 900 ticks show as 1.5000, where whole-number division
    // would give 1.0000.
    Logger::debug(s_testCategory, u"### Raw time: "_s + seconds(double(ticks) / s_ticksPerSecond));
    for (const qint64 rate : s_rates) {
        Logger::debug(s_testCategory, u"Rate: "_s + QString::number(rate));
        const QString text = time.toString(rate, false, false, u'.');
        Logger::debug(s_testCategory, u"... toString = "_s + text);
        // A fresh object for each rate, so that nothing parsed at the previous rate carries over.
        TimeCode parsed;
        parsed.setTime(text, rate);
        Logger::debug(s_testCategory,
                      u"... getTime = "_s
                          + seconds(parsed.getTime(s_ticksPerSecond) / s_ticksPerSecond));
    }
}

// Parses once, at the caller's rate, then prints that one value at each listed rate.
void App::timeCodeStringTest(const QString &text, qint64 rate)
{
    TimeCode time;
    time.setTime(text, rate);
    Logger::debug(s_testCategory,
                  u"### Raw string: "_s + text + u" ("_s + QString::number(rate) + u')');
    Logger::debug(s_testCategory,
                  u"Raw value: "_s + seconds(time.getTime(s_ticksPerSecond) / s_ticksPerSecond));
    for (const qint64 each : s_rates)
        Logger::debug(s_testCategory,
                      QString::number(each) + u": "_s + time.toString(each, false, false, u'.'));
}

} // namespace Qix
