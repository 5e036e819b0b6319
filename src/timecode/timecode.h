#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QRegularExpression;
QT_END_NAMESPACE

namespace Qix {

struct AVTimeCodeMBS;
class TestResults;

/// Time-code fields at one frame rate; the fields are never negative, the sign is separate.
struct TimeCodeFields
{
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 frames = 0;
    bool negative = false;

    friend bool operator==(const TimeCodeFields &, const TimeCodeFields &) = default;
};

/// A time code found in a text by TimeCode::parseTimeCodeString.
struct ParsedTimeCode
{
    QString source; ///< the word in front of the time, empty when none
    bool negative = false;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 frames = 0;
    qsizetype start = -1; ///< where the match begins in the searched text (UTF-16 units)
    qsizetype length = 0; ///< length of the whole match, source included
};

/// An exact time: a signed tick count over a tick base (ticks per second), with an optional
/// source name (tape, reel or camera). The frame-rate code is not part of the value: every
/// operation that works in frames takes it as an argument. A plain value type; copy it freely,
/// but do not share one instance between threads while it is being changed.
///
/// Frame-rate codes: 0 undefined, 24, 25, 29 (29.97 non-drop), -29 (29.97 drop frame), 30, 48,
/// 50, 60, 1000 (milliseconds), 2398 (23.976), 5994 (59.94); any other code computes as 30.
///
/// Overflow: the tick count stays inside 64 bits. Operations that would leave that range keep
/// the value unchanged and return false instead of wrapping.
class TimeCode
{
public:
    // Frame-rate codes.
    static constexpr qint64 RateUndefined = 0;
    static constexpr qint64 Rate24 = 24;
    static constexpr qint64 Rate25 = 25;
    static constexpr qint64 Rate2997 = 29;
    static constexpr qint64 Rate2997Drop = -29;
    static constexpr qint64 Rate30 = 30;
    static constexpr qint64 Rate48 = 48;
    static constexpr qint64 Rate50 = 50;
    static constexpr qint64 Rate60 = 60;
    static constexpr qint64 RateMilliseconds = 1000;
    static constexpr qint64 Rate23976 = 2398;
    static constexpr qint64 Rate5994 = 5994;

    static constexpr qint64 DefaultBase = 600;  ///< base of a new value and of unreadable text
    static constexpr qint64 SecondsBase = 6000; ///< base of a value set from seconds

    /// 0 ticks at base 600, no source.
    TimeCode() = default;
    /// ticks at base; a base of 0 or less gives the default value (and logs).
    TimeCode(qint64 ticks, qint64 base);

    /// A value set with setTime(seconds).
    static TimeCode fromSeconds(double seconds);

    // --- value ---------------------------------------------------------------------------

    /// Stores ticks and base; refuses (logs, returns false, keeps the value) a base <= 0.
    bool setTime(qint64 ticks, qint64 base);
    /// Seconds × 6000, rounded half away from zero, at base 6000; false (value kept) when the
    /// seconds are not finite or too large for the tick count.
    bool setTime(double seconds);
    /// Parses time-code text at the rate (see parseTimeCodeString). Unreadable text, or text
    /// whose fields do not fit the tick count, gives 0 ticks at base 600 with the source kept,
    /// and returns false. Readable text also sets the source (empty when the text has none).
    bool setTime(QStringView text, qint64 rate);
    /// From a media time-code record: drop-frame 30 fps records through their SMPTE text,
    /// others as frameNumber ticks at base frameQuanta, no time code (frameQuanta 0, or a
    /// damaged negative one) as 0 at 600. Clears the source in every case.
    void setTime(const AVTimeCodeMBS &record);

    qint64 ticks() const { return m_time; }
    qint64 base() const { return m_base; }

    /// ticks ÷ base.
    double getSeconds() const;
    /// The time in ticks of another base (unrounded); for base < 1 the raw tick count.
    double getTime(qint64 base) const;

    QString getSource() const { return m_source; }
    /// Stores the text with blanks, tabs, line feeds and carriage returns turned into "_".
    void setSource(QStringView text);

    TimeCode clone() const { return *this; }
    void copyFrom(const TimeCode &source) { *this = source; }
    void copyTo(TimeCode &target) const { target = *this; }

    // --- arithmetic (false and the value unchanged on 64-bit overflow) ---------------------

    bool add(qint64 ticks);
    /// A zero value takes over other's ticks and base (source kept); otherwise adds other's
    /// time in this base, truncated toward zero.
    bool add(const TimeCode &other);
    bool subtract(qint64 ticks);
    /// Subtracts other's time in this base, truncated toward zero (no zero special case).
    bool subtract(const TimeCode &other);
    /// add(a value set with setFields of the same arguments).
    bool addFields(qint64 rate, qint64 hours, qint64 minutes, qint64 seconds, qint64 frames,
                   bool negative);
    bool toggleNegative();

    // --- comparison -----------------------------------------------------------------------

    /// -1, 0 or 1, both read in this value's base as doubles.
    int compare(const TimeCode &other) const;
    /// -1, 0 or 1 by nearest frame number at the rate: two times in one frame are equal.
    int compareAtRate(const TimeCode &other, qint64 rate) const;
    bool equals(const TimeCode &other) const { return compare(other) == 0; }

    // --- fields at a rate -----------------------------------------------------------------

    /// Nearest frame at the rate, split into fields; drop-frame labels at -29.
    void getFields(qint64 rate, qint64 &hours, qint64 &minutes, qint64 &seconds, qint64 &frames,
                   bool &negative) const;
    TimeCodeFields fields(qint64 rate) const;
    /// Sets the time from fields (carrying overflowing frames, seconds and minutes) at the
    /// rate's frame base; keeps the source. False (value kept) when the time does not fit.
    bool setFields(qint64 rate, qint64 hours, qint64 minutes, qint64 seconds, qint64 frames,
                   bool negative);
    /// Index of the frame the time lies in at the rate (truncated, no drop-frame labels).
    qint64 getFrames(qint64 rate) const;

    // --- text -----------------------------------------------------------------------------

    /// "HH:MM:SS.FF" at the rate; ";" before the frames at -29, three frame digits at 1000,
    /// "-" for a negative time, "source " in front when asked and there is one.
    QString toString(qint64 rate, bool includeSource = false, bool omitFrames = false,
                     QChar separator = u'.') const;
    /// The template with its first "x" (either case) replaced by toString(..., ".").
    QString toFormattedString(QStringView templ, qint64 rate, bool includeSource,
                              bool omitFrames) const;
    /// "ticks/base (seconds with three decimals)", e.g. "9000/6000 (1.500)".
    QString propertyString() const;
    /// A value on the rate's frame grid: printed at the rate and parsed back; same source.
    TimeCode cloneAtRate(qint64 rate) const;

    // --- class-level helpers --------------------------------------------------------------

    static QString frameRateAsString(qint64 rate);
    static qint64 fpsFrameBase(qint64 rate);
    static qint64 fpsFrameSize(qint64 rate);
    static double fpsFramesPerSecond(qint64 rate);
    static double fpsFrameDuration(qint64 rate);
    static qint64 fpsMaxFrame(qint64 rate);
    static double fpsErrorTolerance(qint64 rate);
    /// Nominal frames per second; 30 for 2398 and 5994.
    static double rateEnumToFrameRate(qint64 rate);
    /// Rate code of a media time-code record; -1 for none or a record without time code.
    static qint64 AVTimeCodeFrameRate(const AVTimeCodeMBS *record);

    /// The shared, compiled time-code expression
    /// "((\w+)\s+)?([-])?((\d+):)?(\d+):(\d+)([;\.](\d+))?" (created once, thread-safe).
    static const QRegularExpression &parseExpression();
    /// Finds the first time code in the text, as parseExpression() would match it (through
    /// TimeCodeScanner: no allocation, no shared match state). False, with the outputs
    /// untouched, when there is none or when a number does not fit 64 bits.
    static bool parseTimeCodeString(QStringView text, QString &source, bool &negative,
                                    qint64 &hours, qint64 &minutes, qint64 &seconds,
                                    qint64 &frames);
    /// As above, also giving where the match lies in the text.
    static bool parseTimeCodeString(QStringView text, ParsedTimeCode &parsed);
    /// Text of the given fields: see toString.
    static QString formatTimeCode(QStringView source, bool negative, qint64 hours, qint64 minutes,
                                  qint64 seconds, qint64 frames, qint64 rate, QChar separator,
                                  bool omitFrames);
    /// SMPTE "a:b:c:d" or "a;b;c;d" to "a:b:c.d"; other texts only get ";" turned into ":".
    static QString smpteToDottedTime(QStringView text);
    /// Blank, tab, line feed and carriage return become "_".
    static QString convertWhitespace(QStringView text);
    /// Value of the text's digits in order, other characters dropped ("1h30" gives 130);
    /// saturates at the largest 64-bit value.
    static qint64 calcFieldValue(QStringView text);

    // --- self-tests (reported into a collector; nothing in the program runs them) ----------

    /// Prints seven fixed times at the rate and parses them back; false when one comes back
    /// further than fpsErrorTolerance(rate) off (each miss is logged at DEBUG in "test").
    static bool testTimecodeRoundtrip(qint64 rate);
    /// The text at the rate must be the expected frame count ("tcFrameTest").
    static void testStringToFrames(TestResults &results, qint64 rate, const QString &text,
                                   qint64 expectedFrames);
    /// The text at the rate must be the expected seconds within one frame, and those seconds
    /// must print back as the text ("tcSecondsTest", two checks).
    static void testStringToSeconds(TestResults &results, qint64 rate, const QString &text,
                                    double expectedSeconds);
    /// The text at the rate must print back as itself ("testStringToString").
    static void testStringToString(TestResults &results, qint64 rate, const QString &text);
    /// Round trips at every rate, the drop-frame print and the worked frame, second and
    /// string cases.
    static void testSuite(TestResults &results);

private:
    qint64 m_time = 0;
    qint64 m_base = DefaultBase;
    QString m_source;
};

} // namespace Qix
