#pragma once

#include "base/result.h"
#include "timecode/timecode.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace Qix {

class TimeCodeFormatter;

/// A regular series of times: from a start to an end every interval, both ends included when
/// the end falls on a step. Time k is start + k × interval, the product taken in the
/// interval's own tick base and added once, so no rounding piles up along the series. A series
/// never holds more than MaximumCount times. Pure functions.
class TimeCodeSeries
{
public:
    /// The field of a time-code label that holds the count: frames, seconds or minutes.
    enum class Unit { Frames = 0, Seconds = 1, Minutes = 2 };

    static constexpr qint64 MaximumCount = 1000000;

    /// The duration of the label with count in the unit's field and 0 in the others, at the
    /// frame-rate code (TimeCode::setFields, so drop-frame labels count as drop-frame). None
    /// when count is below 1, or the label does not fit a time code.
    static std::optional<TimeCode> interval(qint64 rate, Unit unit, qint64 count);
    /// A typed count: the locale's reading of a number, truncated toward zero. 0 for text that
    /// is no number or lies beyond the 64-bit range.
    static qint64 countFromText(const QString &text, const QLocale &locale = QLocale());

    /// The times; empty when end is before start or the interval has no ticks. Fails with
    /// InvalidInput (tooManyMessage()) when there would be more than MaximumCount.
    static Result<QList<TimeCode>> times(const TimeCode &start, const TimeCode &end,
                                         const TimeCode &interval);
    /// Each time as the formatter prints it (its wrapper included), followed by suffix, all
    /// joined with nothing between. Empty and failing as times() does.
    static Result<QString> text(const TimeCodeFormatter &formatter, const TimeCode &start,
                                const TimeCode &end, const TimeCode &interval,
                                const QString &suffix);

    /// "The series would hold more than 1,000,000 timecodes."
    static QString tooManyMessage();
};

} // namespace Qix
