/*
 * Holds a time as a whole number of ticks, m_time, at m_base ticks per second, and converts it to
 * and from hours, minutes, seconds and frames. rateInfo supplies the numbers of a rate;
 * ticksFromFields turns fields into ticks and getFields turns ticks into fields, and both know the
 * skipped labels of drop frame. Text comes in through TimeCodeScanner and ticksFromFields and goes
 * out through getFields and formatTimeCode. Arithmetic that sets or changes a time is checked for
 * overflow and reports failure by returning false. The self-tests send known times through both
 * directions.
 */
#include "timecode/timecode.h"

#include "base/logger.h"
#include "base/qixassert.h"
#include "base/testresults.h"
#include "timecode/avtimecodembs.h"
#include "timecode/decimaldigits.h"
#include "timecode/timecodescanner.h"

#include <QRegularExpression>
#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

constexpr qint64 kMaxTicks = std::numeric_limits<qint64>::max();
constexpr qint64 kMinTicks = std::numeric_limits<qint64>::min();
// Frame counts are clamped below this so the drop-frame label adjustment cannot overflow.
constexpr qint64 kMaxFrameCount = kMaxTicks / 2;
// 2^63 as a double: the first double outside the signed 64-bit range.
constexpr double kTwoPow63 = 9223372036854775808.0;

// A frame lasts size / base seconds, which keeps fractional rates in whole numbers: 2997 and 100
// give 29.97 frames per second.
struct RateInfo
{
    qint64 base;
    qint64 size;
    // Frame labels in one second of time code, so labels run from 0 to maxFrame - 1. At 29.97 this
    // is 30, more than the frames that pass in a real second.
    qint64 maxFrame;
    double toleranceDivisor; // 0: no tolerance
    double nominal;
};

RateInfo rateInfo(qint64 rate)
{
    switch (rate) {
    case 24:
        return {24, 1, 24, 24.0, 24.0};
    case 25:
        return {25, 1, 25, 25.0, 25.0};
    // Both 29.97 codes share these numbers; drop frame differs in labelling, which ticksFromFields
    // and getFields handle by testing the code itself.
    case 29:
    case -29:
        return {2997, 100, 30, 29.97, 29.97};
    case 30:
        return {30, 1, 30, 30.0, 30.0};
    case 48:
        return {48, 1, 48, 48.0, 48.0};
    case 50:
        return {50, 1, 50, 50.0, 50.0};
    case 60:
        return {60, 1, 60, 60.0, 60.0};
    case 1000:
        return {1000, 1, 1000, 1000.0, 1000.0};
    case 2398:
        return {23976, 1000, 24, 23.98, 30.0};
    case 5994:
        return {5994, 100, 60, 59.94, 30.0};
    default:
        return {30, 1, 30, 0.0, 30.0}; // undefined and unknown codes compute as 30 fps
    }
}

// A whole double as 64 bits; false for NaN, infinities and values outside the range.
bool wholeToInt(double whole, qint64 &out)
{
    // Converting a double outside the range to an integer is undefined. -2^63 still fits and 2^63
    // does not, so the two ends are compared differently.
    if (!std::isfinite(whole) || whole < -kTwoPow63 || whole >= kTwoPow63)
        return false;
    out = static_cast<qint64>(whole);
    return true;
}

// Truncates toward zero; false for NaN or values outside 64 bits.
bool truncToInt(double x, qint64 &out)
{
    return wholeToInt(std::trunc(x), out);
}

// Rounds halves away from zero; false for NaN or values outside 64 bits.
bool roundToInt(double x, qint64 &out)
{
    return wholeToInt(std::round(x), out);
}

// Nearest frame count for a non-negative frame position, clamped so later label arithmetic
// stays inside 64 bits.
qint64 clampedFrameCount(double x)
{
    if (!(x >= 0.0)) // also NaN
        return 0;
    const double r = std::round(x);
    // As a double kMaxFrameCount rounds up to 2^62, one above its true value, so equality has to
    // be caught before the cast as well.
    if (r >= static_cast<double>(kMaxFrameCount))
        return kMaxFrameCount;
    return static_cast<qint64>(r);
}

// 0 when equal, 1 when mine is larger, -1 otherwise (also when either is NaN).
int threeWay(double mine, double theirs)
{
    if (mine == theirs)
        return 0;
    return mine > theirs ? 1 : -1;
}

// Puts acc + a * b in out. acc is passed by value, so a running sum may be given as both acc and
// out; out is meaningful only after true.
bool mulAdd(qint64 acc, qint64 a, qint64 b, qint64 &out)
{
    qint64 product = 0;
    if (qMulOverflow(a, b, &product))
        return false;
    return !qAddOverflow(acc, product, &out);
}

// Ticks at the rate's frame base for fields taken as they are (no carrying).
bool ticksFromFields(qint64 rate, qint64 hours, qint64 minutes, qint64 seconds, qint64 frames,
                     bool negative, qint64 &outTicks)
{
    const RateInfo info = rateInfo(rate);
    qint64 ticks = 0;
    if (rate == TimeCode::Rate2997Drop) {
        // SMPTE 12M: labels ;00 and ;01 are skipped each minute except every tenth.
        qint64 labels = frames;
        // First the label number as if none were skipped, at 30 labels a second, 1800 a minute and
        // 108000 an hour.
        if (!mulAdd(labels, 30, seconds, labels) || !mulAdd(labels, 1800, minutes, labels)
            || !mulAdd(labels, 108000, hours, labels))
            return false;
        qint64 totalMinutes = minutes;
        if (!mulAdd(totalMinutes, 60, hours, totalMinutes))
            return false;
        qint64 tens = 0;
        // Tenth minutes passed, which keep their labels: 6 for each hour plus the whole tens of
        // minutes.
        if (!truncToInt(minutes / 10.0 + 6.0 * static_cast<double>(hours), tens))
            return false;
        qint64 dropped = 0;
        qint64 frameCount = 0;
        // Two labels go for each remaining minute, and the rest is real frames of 100 ticks. For
        // 01:00:00;00: 108000 labels, 60 - 6 = 54 minutes, 108 skipped, 107892 frames, 10789200
        // ticks, which at 2997 per second is 3600 s.
        if (qSubOverflow(totalMinutes, tens, &dropped) || qMulOverflow(dropped, qint64(2), &dropped)
            || qSubOverflow(labels, dropped, &frameCount)
            || qMulOverflow(frameCount, qint64(100), &ticks))
            return false;
    } else {
        if (!mulAdd(0, frames, info.size, ticks) || !mulAdd(ticks, seconds, info.base, ticks))
            return false;
        qint64 perMinute = 0;
        qint64 perHour = 0;
        if (qMulOverflow(info.base, qint64(60), &perMinute)
            || qMulOverflow(info.base, qint64(3600), &perHour)
            || !mulAdd(ticks, perMinute, minutes, ticks) || !mulAdd(ticks, perHour, hours, ticks))
            return false;
        if (rate == TimeCode::Rate2997 || rate == TimeCode::Rate5994
            || rate == TimeCode::Rate23976) {
            // Nominal seconds counted at the frame base onto whole frames of the 1000/1001 grid.
            const double grid = rate == TimeCode::Rate23976 ? 1000.0 : 100.0;
            // A labelled second holds 30 frames at 29.97 and so lasts slightly longer than a real
            // one; the ticks are stretched and then rounded to whole frames. For 01:00:00.00,
            // 10789200 becomes 10799999, then 108000 frames and 10800000 ticks.
            qint64 scaled = 0;
            qint64 gridFrames = 0;
            if (!truncToInt(static_cast<double>(ticks) * 1.001001, scaled)
                || !roundToInt(static_cast<double>(scaled) / grid, gridFrames)
                || qMulOverflow(gridFrames, static_cast<qint64>(grid), &ticks))
                return false;
        }
    }
    if (negative) {
        // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
        if (ticks == kMinTicks)
            return false;
        ticks = -ticks;
    }
    outTicks = ticks;
    return true;
}

// Decimal value of an ASCII digit run; false when it does not fit 64 bits.
bool parseDigits(QStringView digits, qint64 &out)
{
    // An empty run gives 0. out is written after the last digit, so a failure leaves it alone.
    qint64 value = 0;
    for (QChar c : digits) {
        const int d = c.unicode() - u'0';
        if (d < 0 || d > 9)
            return false;
        if (qMulOverflow(value, qint64(10), &value) || qAddOverflow(value, qint64(d), &value))
            return false;
    }
    out = value;
    return true;
}

// The numbers of a scanned time code; false when one does not fit 64 bits.
bool readNumbers(QStringView text, const TimeCodeScanner::Match &m, ParsedTimeCode &out)
{
    // A field that was not in the text keeps its initial value and counts as read.
    const auto read = [text](TimeCodeScanner::Span span, qint64 &value) {
        return span.size() <= 0 || parseDigits(text.mid(span.start, span.size()), value);
    };
    return read(m.hours, out.hours) && read(m.minutes, out.minutes) && read(m.seconds, out.seconds)
           && read(m.frames, out.frames);
}

} // namespace

TimeCode::TimeCode(qint64 ticks, qint64 base)
{
    setTime(ticks, base);
}

TimeCode TimeCode::fromSeconds(double seconds)
{
    TimeCode tc;
    tc.setTime(seconds);
    return tc;
}

bool TimeCode::setTime(qint64 ticks, qint64 base)
{
    // Conversions to seconds and frames divide by m_base, so it must stay above zero.
    QIX_ASSERT(base > 0, return false);
    m_time = ticks;
    m_base = base;
    return true;
}

bool TimeCode::setTime(double seconds)
{
    // Rounded to the nearest tick. When that fails the time already held stays, unlike in the text
    // form below.
    qint64 ticks = 0;
    if (!roundToInt(seconds * static_cast<double>(SecondsBase), ticks))
        return false;
    return setTime(ticks, SecondsBase);
}

bool TimeCode::setTime(QStringView text, qint64 rate)
{
    const TimeCodeScanner::Match match = TimeCodeScanner::find(text);
    ParsedTimeCode fields;
    qint64 ticks = 0;
    if (!match.found || !readNumbers(text, match, fields)
        || !ticksFromFields(rate, fields.hours, fields.minutes, fields.seconds, fields.frames,
                            match.negative, ticks)) {
        // A failed read sets the time to zero but keeps the source.
        setTime(0, DefaultBase);
        return false;
    }
    setTime(ticks, fpsFrameBase(rate));
    // A text without a source clears the one held.
    setSource(match.source.size() ? text.mid(match.source.start, match.source.size())
                                  : QStringView());
    return true;
}

// Three cases: no time code, drop frame and plain count. Drop frame goes by the SMPTE text, whose
// labels the text parser turns into frames; a plain count is taken as ticks, so 250 frames at 25
// per second are 10 s. The source is cleared last because it may come from an earlier text.
void TimeCode::setTime(const AVTimeCodeMBS &record)
{
    // A negative rate can only come from a damaged track: read it as no time code.
    if (record.frameQuanta <= 0)
        setTime(0, DefaultBase);
    else if ((record.tcFlag & AVTimeCodeMBS::DropFrameFlag) && record.frameQuanta == 30)
        setTime(smpteToDottedTime(record.timecode), Rate2997Drop);
    else
        setTime(record.frameNumber, record.frameQuanta);
    m_source.clear();
}

double TimeCode::getSeconds() const
{
    return static_cast<double>(m_time) / static_cast<double>(m_base);
}

double TimeCode::getTime(qint64 base) const
{
    // A base below 1 asks for the raw ticks. Otherwise 1200 ticks at base 600 give 60 at base 30;
    // the result may have a fraction.
    if (base < 1)
        return static_cast<double>(m_time);
    return static_cast<double>(m_time) / static_cast<double>(m_base) * static_cast<double>(base);
}

void TimeCode::setSource(QStringView text)
{
    // The source is printed in front of the time with a blank between them, so blanks inside it
    // become underscores: "reel 1" is kept as "reel_1".
    m_source = convertWhitespace(text);
}

bool TimeCode::add(qint64 ticks)
{
    qint64 result = 0;
    if (qAddOverflow(m_time, ticks, &result))
        return false;
    m_time = result;
    return true;
}

bool TimeCode::add(const TimeCode &other)
{
    // A zero time takes over the other's ticks and base, so nothing is rounded. Otherwise the
    // other is truncated to this base: 1 tick at 24 is 1.25 ticks at 30 and adds 1.
    if (m_time == 0) {
        m_time = other.m_time;
        m_base = other.m_base;
        return true;
    }
    qint64 delta = 0;
    if (!truncToInt(other.getTime(m_base), delta))
        return false;
    return add(delta);
}

bool TimeCode::subtract(qint64 ticks)
{
    qint64 result = 0;
    if (qSubOverflow(m_time, ticks, &result))
        return false;
    m_time = result;
    return true;
}

bool TimeCode::subtract(const TimeCode &other)
{
    qint64 delta = 0;
    // No shortcut for zero here: the base stays, and the other time is truncated to it.
    if (!truncToInt(other.getTime(m_base), delta))
        return false;
    return subtract(delta);
}

bool TimeCode::addFields(qint64 rate, qint64 hours, qint64 minutes, qint64 seconds, qint64 frames,
                         bool negative)
{
    // Going through setFields carries large fields, so 90 seconds add a minute and 30 seconds.
    TimeCode other;
    if (!other.setFields(rate, hours, minutes, seconds, frames, negative))
        return false;
    return add(other);
}

bool TimeCode::toggleNegative()
{
    if (m_time == kMinTicks)
        return false;
    m_time = -m_time;
    return true;
}

int TimeCode::compare(const TimeCode &other) const
{
    // Both sides are taken in this time's base, so 300 ticks at 600 equal 15 at 30.
    return threeWay(getTime(m_base), other.getTime(m_base));
}

int TimeCode::compareAtRate(const TimeCode &other, qint64 rate) const
{
    // Times that round to the same frame count as equal: 1.00 s and 1.01 s are both frame 30 at 30
    // fps.
    const double duration = fpsFrameDuration(rate);
    return threeWay(std::round(getSeconds() / duration), std::round(other.getSeconds() / duration));
}

void TimeCode::getFields(qint64 rate, qint64 &hours, qint64 &minutes, qint64 &seconds,
                         qint64 &frames, bool &negative) const
{
    const RateInfo info = rateInfo(rate);
    // The sign comes from the ticks, so a time just below zero is negative even when its fields
    // round to 0.
    negative = m_time < 0;
    // Taken as a double because the smallest 64-bit value has no positive integer form.
    const double magnitude = std::fabs(static_cast<double>(m_time));
    qint64 n = clampedFrameCount(magnitude / static_cast<double>(m_base)
                                 * static_cast<double>(info.base) / static_cast<double>(info.size));
    if (rate == Rate2997Drop) {
        // Frame count to label count: 18 labels skipped per ten minutes, 2 per later minute.
        const qint64 blocks = n / 17982;
        // A ten-minute block has 1800 frames in its first minute and 1798 in each of the nine
        // others, 17982 in all. Frame 1800 has rest 1800, (1800 - 2) / 1798 is 1, and label 1802
        // is 00:01:00;02.
        const qint64 rest = n % 17982;
        n += 18 * blocks;
        if (rest >= 2)
            n += 2 * ((rest - 2) / 1798);
    }
    frames = n % info.maxFrame;
    const qint64 wholeSeconds = n / info.maxFrame;
    seconds = wholeSeconds % 60;
    minutes = (wholeSeconds / 60) % 60;
    // Hours are not wrapped at 24.
    hours = (wholeSeconds / 60) / 60;
}

TimeCodeFields TimeCode::fields(qint64 rate) const
{
    TimeCodeFields f;
    getFields(rate, f.hours, f.minutes, f.seconds, f.frames, f.negative);
    return f;
}

bool TimeCode::setFields(qint64 rate, qint64 hours, qint64 minutes, qint64 seconds, qint64 frames,
                         bool negative)
{
    const qint64 max = fpsMaxFrame(rate);
    // Carrying runs from the smallest unit up, since each carry can push the next field over its
    // limit. A frame number equal to max stays: 60 frames at 30 fps become 1 second and 30 frames,
    // still 60 ticks. Values below zero are not carried.
    if (frames > max) {
        const qint64 k = (frames - 1) / max;
        frames -= k * max;
        if (qAddOverflow(seconds, k, &seconds))
            return false;
    }
    if (seconds > 59) {
        if (qAddOverflow(minutes, seconds / 60, &minutes))
            return false;
        seconds %= 60;
    }
    if (minutes > 59) {
        if (qAddOverflow(hours, minutes / 60, &hours))
            return false;
        minutes %= 60;
    }
    // The arguments are copies, so a failure up to here leaves the object as it was.
    qint64 ticks = 0;
    if (!ticksFromFields(rate, hours, minutes, seconds, frames, negative, ticks))
        return false;
    return setTime(ticks, fpsFrameBase(rate));
}

qint64 TimeCode::getFrames(qint64 rate) const
{
    const RateInfo info = rateInfo(rate);
    const double x = std::fabs(static_cast<double>(m_time)) / static_cast<double>(m_base)
                     * static_cast<double>(info.base) / static_cast<double>(info.size);
    // Whole frames completed, truncated where getFields rounds: 2.75 frames give 2 here and label
    // 3 there. A count too large is held at the end of the range, where negation is still
    // possible.
    qint64 frames = 0;
    if (!truncToInt(x, frames))
        frames = kMaxTicks;
    return m_time < 0 ? -frames : frames;
}

QString TimeCode::toString(qint64 rate, bool includeSource, bool omitFrames, QChar separator) const
{
    qint64 h = 0, m = 0, s = 0, f = 0;
    bool negative = false;
    getFields(rate, h, m, s, f, negative);
    return formatTimeCode(includeSource ? QStringView(m_source) : QStringView(), negative, h, m, s,
                          f, rate, separator, omitFrames);
}

QString TimeCode::toFormattedString(QStringView templ, qint64 rate, bool includeSource,
                                    bool omitFrames) const
{
    // Replaces the first x of either case: "[x]" gives the time in brackets, and a later x stays.
    const qsizetype at = templ.indexOf(u'x', 0, Qt::CaseInsensitive);
    if (at < 0)
        return templ.toString();
    const QString text = toString(rate, includeSource, omitFrames, u'.');
    QString result;
    result.reserve(templ.size() - 1 + text.size());
    result.append(templ.left(at)).append(text).append(templ.mid(at + 1));
    return result;
}

QString TimeCode::propertyString() const
{
    return QString::number(m_time) + u'/' + QString::number(m_base) + u" ("_s
           + QString::number(getSeconds(), 'f', 3) + u')';
}

TimeCode TimeCode::cloneAtRate(qint64 rate) const
{
    // Same result as printing at the rate and parsing the text back, without the text.
    const TimeCodeFields f = fields(rate);
    TimeCode clone;
    qint64 ticks = 0;
    // When the fields do not fit, the clone keeps the time it was constructed with; the source is
    // copied in both cases.
    if (ticksFromFields(rate, f.hours, f.minutes, f.seconds, f.frames, f.negative, ticks))
        clone.setTime(ticks, fpsFrameBase(rate));
    clone.setSource(m_source);
    return clone;
}

QString TimeCode::frameRateAsString(qint64 rate)
{
    switch (rate) {
    case 0:
        return u"undefined"_s;
    case 24:
        return u"24 fps"_s;
    case 25:
        return u"25 fps"_s;
    case 29:
        return u"29.97 fps NDF"_s;
    case -29:
        return u"29.97 fps DF"_s;
    case 30:
        return u"30 fps"_s;
    case 48:
        return u"48 fps"_s;
    case 50:
        return u"50 fps"_s;
    case 60:
        return u"60 fps"_s;
    case 1000:
        return u"Milliseconds"_s;
    case 2398:
        return u"23.98 fps"_s;
    case 5994:
        return u"59.94 fps"_s;
    default:
        return u"unknown"_s;
    }
}

qint64 TimeCode::fpsFrameBase(qint64 rate)
{
    return rateInfo(rate).base;
}

qint64 TimeCode::fpsFrameSize(qint64 rate)
{
    return rateInfo(rate).size;
}

double TimeCode::fpsFramesPerSecond(qint64 rate)
{
    const RateInfo info = rateInfo(rate);
    return static_cast<double>(info.base) / static_cast<double>(info.size);
}

double TimeCode::fpsFrameDuration(qint64 rate)
{
    const RateInfo info = rateInfo(rate);
    return static_cast<double>(info.size) / static_cast<double>(info.base);
}

qint64 TimeCode::fpsMaxFrame(qint64 rate)
{
    return rateInfo(rate).maxFrame;
}

double TimeCode::fpsErrorTolerance(qint64 rate)
{
    // The tolerance is the length of one frame, about 0.033 s at 30 fps. Unknown codes have
    // divisor 0 and get no tolerance instead of a division by zero.
    const double divisor = rateInfo(rate).toleranceDivisor;
    return divisor == 0.0 ? 0.0 : 1.0 / divisor;
}

double TimeCode::rateEnumToFrameRate(qint64 rate)
{
    return rateInfo(rate).nominal;
}

qint64 TimeCode::AVTimeCodeFrameRate(const AVTimeCodeMBS *record)
{
    if (!record || record->frameQuanta == 0)
        return -1;
    switch (record->frameQuanta) {
    case 24:
    case 25:
    case 48:
    case 50:
    case 60:
        return record->frameQuanta;
    case 30:
        // A count of 30 is read as 29.97, and the flag picks the labelling; for other counts the
        // flag is ignored.
        return (record->tcFlag & AVTimeCodeMBS::DropFrameFlag) ? Rate2997Drop : Rate2997;
    default:
        return Rate30;
    }
}

const QRegularExpression &TimeCode::parseExpression()
{
    // Compiled once for the whole run; matches keep their state in their own match object, so
    // the worker thread and the main thread can share it.
    static const QRegularExpression expression = [] {
        // Groups are 2 source, 3 minus sign, 5 hours, 6 minutes, 7 seconds and 9 frames. Minutes
        // and seconds are required; source, sign, hours and frames may be absent.
        QRegularExpression re(u"((\\w+)\\s+)?([-])?((\\d+):)?(\\d+):(\\d+)([;\\.](\\d+))?"_s);
        re.optimize();
        return re;
    }();
    return expression;
}

bool TimeCode::parseTimeCodeString(QStringView text, QString &source, bool &negative, qint64 &hours,
                                   qint64 &minutes, qint64 &seconds, qint64 &frames)
{
    ParsedTimeCode parsed;
    // The arguments are filled after success, so a failed read leaves them untouched.
    if (!parseTimeCodeString(text, parsed))
        return false;
    source = std::move(parsed.source);
    negative = parsed.negative;
    hours = parsed.hours;
    minutes = parsed.minutes;
    seconds = parsed.seconds;
    frames = parsed.frames;
    return true;
}

bool TimeCode::parseTimeCodeString(QStringView text, ParsedTimeCode &parsed)
{
    const TimeCodeScanner::Match match = TimeCodeScanner::find(text);
    // Collected in a local and moved out at the end, so parsed keeps its content on failure.
    ParsedTimeCode result;
    if (!match.found || !readNumbers(text, match, result))
        return false;
    // The source is given as written, without the underscores of setSource.
    if (match.source.size())
        result.source = text.mid(match.source.start, match.source.size()).toString();
    result.negative = match.negative;
    result.start = match.start;
    result.length = match.end - match.start;
    parsed = std::move(result);
    return true;
}

QString TimeCode::formatTimeCode(QStringView source, bool negative, qint64 hours, qint64 minutes,
                                 qint64 seconds, qint64 frames, qint64 rate, QChar separator,
                                 bool omitFrames)
{
    // Built in a stack buffer so printing costs one allocation.
    char16_t buffer[96];
    // At most 84 characters are written: a sign, four numbers of up to 20 digits and three
    // separators.
    char16_t *p = buffer;
    if (negative)
        *p++ = u'-';
    p = writeDecimalDigits(p, hours, 2);
    *p++ = u':';
    p = writeDecimalDigits(p, minutes, 2);
    *p++ = u':';
    p = writeDecimalDigits(p, seconds, 2);
    if (!omitFrames) {
        *p++ = rate == Rate2997Drop ? u';' : separator.unicode();
        // Milliseconds count to 999 and need three digits; the frames of the other rates stay
        // below 100.
        p = writeDecimalDigits(p, frames, rate == RateMilliseconds ? 3 : 2);
    }
    const qsizetype length = p - buffer;
    if (source.isEmpty())
        return QString(reinterpret_cast<const QChar *>(buffer), length);
    QString result(source.size() + 1 + length, Qt::Uninitialized);
    QChar *out = result.data();
    std::copy(source.begin(), source.end(), out);
    out[source.size()] = u' ';
    std::copy(buffer, p, reinterpret_cast<char16_t *>(out + source.size() + 1));
    return result;
}

QString TimeCode::smpteToDottedTime(QStringView text)
{
    QString replaced = text.toString();
    replaced.replace(u';', u':');
    // The parts are views into replaced, which must stay unchanged while they are used.
    const QList<QStringView> parts = QStringView(replaced).split(u':');
    // "01:00:36;03" has four parts and becomes "01:00:36.03"; with another number of parts the
    // text returns with just its semicolons changed.
    if (parts.size() != 4)
        return replaced;
    QString dotted;
    dotted.reserve(replaced.size());
    dotted.append(parts[0]).append(u':').append(parts[1]).append(u':').append(parts[2]);
    dotted.append(u'.').append(parts[3]);
    return dotted;
}

QString TimeCode::convertWhitespace(QStringView text)
{
    const auto isBlank
        = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    QString result = text.toString();
    if (std::none_of(text.begin(), text.end(), isBlank))
        return result; // no detach: an empty source costs no allocation
    // One character for one, so the length stays and a run of blanks becomes as many underscores.
    for (QChar &c : result) {
        if (isBlank(c))
            c = u'_';
    }
    return result;
}

qint64 TimeCode::calcFieldValue(QStringView text)
{
    qint64 value = 0;
    for (QChar c : text) {
        // Other characters are skipped, not rejected as in parseDigits: "1a2" gives 12. No digits
        // give 0 and a number too large gives the largest value.
        if (c < u'0' || c > u'9')
            continue;
        if (qMulOverflow(value, qint64(10), &value)
            || qAddOverflow(value, qint64(c.unicode() - u'0'), &value))
            return kMaxTicks;
    }
    return value;
}

// --- self-tests ------------------------------------------------------------------------------

namespace {

// Seconds as the number patterns "-0.0000" (fixed four decimals) and "-0.0###" (one to four).
QString fixedSeconds(double seconds)
{
    return QString::number(seconds, 'f', 4);
}

QString shortSeconds(double seconds)
{
    QString text = QString::number(seconds, 'f', 4);
    // Stops at one decimal: "60.0000" becomes "60.0" and "36705.1400" becomes "36705.14".
    while (text.endsWith(u'0') && !text.endsWith(u".0"))
        text.chop(1);
    return text;
}

} // namespace

bool TimeCode::testTimecodeRoundtrip(qint64 rate)
{
    static constexpr qint64 kTimes[] = {0, 358200, -358200, 2160000, 3723900, 24855, 4721300};
    // Printing rounds to a frame, so the time read back may differ by up to one frame.
    const double tolerance = fpsErrorTolerance(rate);
    bool ok = true;
    for (const qint64 ticks : kTimes) {
        const TimeCode tested(ticks, DefaultBase);
        const QString text = tested.toString(rate, false, false, u'.');
        TimeCode back;
        back.setTime(text, rate);
        const double expected = static_cast<double>(ticks) / static_cast<double>(DefaultBase);
        if (std::fabs(back.getSeconds() - expected) <= tolerance)
            continue;
        ok = false;
        const QString rateText = QString::number(rate);
        Logger::debug(u"test"_s, u"tc roundtrip error: "_s + rateText);
        Logger::debug(u"test"_s, u"... "_s + tested.toString(Rate30) + u" @ "_s + rateText
                                     + u" = "_s + text + u" ?"_s);
        Logger::debug(u"test"_s, u"... "_s + fixedSeconds(expected) + u" = "_s
                                     + fixedSeconds(back.getSeconds()) + u" ?"_s);
    }
    return ok;
}

void TimeCode::testStringToFrames(TestResults &results, qint64 rate, const QString &text,
                                  qint64 expectedFrames)
{
    TimeCode tc;
    tc.setTime(text, rate);
    const qint64 frames = tc.getFrames(rate);
    if (frames == expectedFrames)
        results.testPassed();
    else
        results.testFailed(u"tcFrameTest"_s, text + u"@"_s + QString::number(rate)
                                                 + u" should be "_s
                                                 + QString::number(expectedFrames) + u", not "_s
                                                 + QString::number(frames));
}

void TimeCode::testStringToSeconds(TestResults &results, qint64 rate, const QString &text,
                                   double expectedSeconds)
{
    const QString rateText = QString::number(rate);
    TimeCode tc;
    tc.setTime(text, rate);
    const double seconds = tc.getSeconds();
    if (std::fabs(seconds - expectedSeconds) > fpsErrorTolerance(rate))
        results.testFailed(u"tcSecondsTest"_s, text + u"@"_s + rateText + u" should be "_s
                                                   + shortSeconds(expectedSeconds) + u" s, not "_s
                                                   + shortSeconds(seconds) + u" s"_s);
    else
        results.testPassed();

    // The other direction must match the text exactly. 60 s at 29.97 is 1798.2 frames, rounded to
    // 1798, which is 59 * 30 + 28 and prints 00:00:59.28.
    const QString printed = fromSeconds(expectedSeconds).toString(rate, false, false, u'.');
    if (printed != text)
        results.testFailed(u"tcSecondsTest"_s, shortSeconds(expectedSeconds) + u"s @"_s + rateText
                                                   + u" should be "_s + text + u", not "_s
                                                   + printed);
    else
        results.testPassed();
}

void TimeCode::testStringToString(TestResults &results, qint64 rate, const QString &text)
{
    TimeCode tc;
    tc.setTime(text, rate);
    // Compared letter for letter, so the text must be in printed form, with two-digit fields and
    // ";" for drop frame.
    const QString printed = tc.toString(rate, false, false, u'.');
    if (printed == text)
        results.testPassed();
    else
        results.testFailed(u"testStringToString"_s,
                           u"Expected "_s + text + u", but generated "_s + printed);
}

void TimeCode::testSuite(TestResults &results)
{
    static const struct
    {
        const char16_t *name;
        qint64 rate;
    } kRoundTrips[] = {
        {u"DV roundtrip", Rate30},
        {u"PAL roundtrip", Rate25},
        {u"Film roundtrip", Rate24},
        {u"23.98 roundtrip", Rate23976},
        {u"NTSC DF roundtrip", Rate2997Drop},
        {u"NTSC NDF roundtrip", Rate2997},
        {u"50fps roundtrip", Rate50},
        {u"48fps roundtrip", Rate48},
        {u"59.94 roundtrip", Rate5994},
        {u"60fps roundtrip", Rate60},
        {u"1000fps roundtrip", RateMilliseconds},
    };
    for (const auto &trip : kRoundTrips)
        results.assertTrue(QString::fromUtf16(trip.name), testTimecodeRoundtrip(trip.rate));

    TimeCode df;
    // Read with a point, printed with a semicolon: the rate decides the separator on output.
    df.setTime(u"01:00:36.03", Rate2997Drop);
    results.assertTrue(u"DF test"_s, df.toString(Rate2997Drop) == u"01:00:36;03"_s);

    // The same label counts 108 fewer frames in drop frame than at plain 29.97, two for each of 54
    // minutes.
    testStringToFrames(results, Rate2997Drop, u"1:00:00;00"_s, 107892);
    testStringToFrames(results, Rate2997Drop, u"1:00:00.00"_s, 107892);
    testStringToFrames(results, Rate2997, u"1:00:00.00"_s, 108000);
    testStringToSeconds(results, Rate2997, u"00:00:59.28"_s, 60.0);
    testStringToSeconds(results, Rate2997, u"00:09:59.12"_s, 600.0);
    testStringToSeconds(results, Rate2997, u"10:11:08.13"_s, 36705.14);
    testStringToString(results, Rate2997Drop, u"08:39:21;02"_s);
}

} // namespace Qix
