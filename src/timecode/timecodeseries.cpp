/*
 * Builds regular series of times. times and text both run on forEachTime and differ only in what
 * they do with each time, so they stop and fail under the same conditions. interval turns a count
 * and a unit into the step they take, and countFromText supplies such a count; its 0 for
 * unreadable text is below what interval accepts, so bad input ends as no interval.
 */
#include "timecode/timecodeseries.h"

#include "timecode/timecodeformatter.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Calls visit with each time of the series in order; false (nothing visited) when there
// would be too many.
template<typename Visit>
bool forEachTime(const TimeCode &start, const TimeCode &end, const TimeCode &interval, Visit visit)
{
    // A step of zero or less would never pass the end, so it counts as an empty series, not as a
    // failure.
    if (interval.ticks() <= 0 || start.compare(end) > 0)
        return true;
    // The count, estimated before a single time is made, so a long series fails at once.
    const double span = end.getTime(interval.base()) - start.getTime(interval.base());
    // Whole steps that fit in the span; the series has one time more, as the start counts too. A
    // span of 10 with a step of 3 gives 3 steps and the times at 0, 3, 6 and 9.
    const double steps = std::floor(span / double(interval.ticks()));
    // 999,999 steps make exactly 1,000,000 times and pass. Written as a negation so that NaN is
    // refused too.
    if (!(steps < double(TimeCodeSeries::MaximumCount)))
        return false;
    for (qint64 k = 0; k <= TimeCodeSeries::MaximumCount; ++k) {
        qint64 offset = 0;
        if (qMulOverflow(k, interval.ticks(), &offset))
            break;
        TimeCode time = start;
        if (!time.add(TimeCode(offset, interval.base())) || time.compare(end) > 0)
            break;
        // The estimate is in floating point and may come out slightly low, so the loop tries one
        // time beyond the limit. If that one still lies within the end, the series is too long,
        // and the callers drop what they have collected.
        if (k == TimeCodeSeries::MaximumCount)
            return false;
        visit(time);
    }
    return true;
}

Error tooMany()
{
    return makeError(ErrorCode::InvalidInput, TimeCodeSeries::tooManyMessage());
}

} // namespace

std::optional<TimeCode> TimeCodeSeries::interval(qint64 rate, Unit unit, qint64 count)
{
    if (count < 1)
        return std::nullopt;
    TimeCode step;
    const bool fits = step.setFields(rate, 0, unit == Unit::Minutes ? count : 0,
                                     unit == Unit::Seconds ? count : 0,
                                     unit == Unit::Frames ? count : 0, false);
    if (!fits || step.ticks() <= 0)
        return std::nullopt;
    return step;
}

qint64 TimeCodeSeries::countFromText(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // Beyond ±2^63 the truncation would overflow.
    if (!ok || !std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    // A typed 2.9 becomes 2, and -0.5 becomes 0.
    return qint64(std::trunc(value));
}

Result<QList<TimeCode>> TimeCodeSeries::times(const TimeCode &start, const TimeCode &end,
                                              const TimeCode &interval)
{
    QList<TimeCode> list;
    if (!forEachTime(start, end, interval, [&list](const TimeCode &time) { list.append(time); }))
        return tooMany();
    return list;
}

Result<QString> TimeCodeSeries::text(const TimeCodeFormatter &formatter, const TimeCode &start,
                                     const TimeCode &end, const TimeCode &interval,
                                     const QString &suffix)
{
    QString joined;
    const bool fits = forEachTime(start, end, interval, [&](const TimeCode &time) {
        joined += formatter.format(time);
        joined += suffix;
    });
    if (!fits)
        return tooMany();
    return joined;
}

QString TimeCodeSeries::tooManyMessage()
{
    // The figure is written out by hand, so it has to change together with MaximumCount.
    return u"The series would hold more than 1,000,000 timecodes."_s;
}

} // namespace Qix
