/*
 * Prints times by walking a template one character at a time. format and format_raw both split the
 * time into fields at mRate and choose the source template when the time has a source name, the
 * plain one otherwise. applyTemplateTo then does the printing for both, appending to a buffer that
 * toQString turns into the result. format writes the wrapper's two halves into that same buffer,
 * while wrap does the same job for text that is already printed.
 */
#include "timecode/timecodeformatter.h"

#include "base/logger.h"
#include "base/testresults.h"
#include "timecode/decimaldigits.h"
#include "timecode/timecode.h"

#include <QVarLengthArray>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

using Buffer = QVarLengthArray<char16_t, 128>;

void appendNumber(Buffer &out, qint64 value, int width)
{
    // A 64-bit value needs at most 19 digits and a sign, and the template grammar asks for a width
    // of 3 at most, so 24 units are enough.
    char16_t digits[24];
    const char16_t *end = writeDecimalDigits(digits, value, width);
    out.append(digits, end - digits);
}

void appendText(Buffer &out, QStringView text)
{
    out.append(text.utf16(), text.size());
}

// Printing goes through a stack buffer so a formatted time costs one allocation.
void applyTemplateTo(Buffer &out, QStringView templ, QStringView source, bool negative,
                     qint64 hours, qint64 minutes, qint64 seconds, qint64 frames)
{
    // True from a % until the character that completes it; the width may change in between.
    bool directive = false;
    int width = 2;
    for (QChar c : templ) {
        if (!directive) {
            if (c == u'%') {
                directive = true;
                // Reset at each %, so the 3 of "%3f" does not carry over to a following "%m".
                width = 2;
            } else {
                out.append(c.unicode());
            }
            continue;
        }
        directive = false;
        switch (c.unicode()) {
        case u'1':
        case u'2':
        case u'3':
            // The directive stays open after a width digit, and a second digit replaces the first:
            // "%13f" prints with width 3.
            width = c.unicode() - u'0';
            directive = true;
            break;
        case u'h':
        case u'H':
            appendNumber(out, hours, width);
            break;
        case u'm':
        case u'M':
            appendNumber(out, minutes, width);
            break;
        case u's':
        case u'S':
            appendNumber(out, seconds, width);
            break;
        case u'f':
        case u'F':
            appendNumber(out, frames, width);
            break;
        case u'p':
        case u'P':
            appendText(out, source);
            break;
        case u'-':
            // The fields go out as they were passed in; this directive is the one place that
            // prints the sign, so a template without it shows a negative time like a positive one.
            if (negative)
                out.append(u'-');
            break;
        default:
            // This is how "%%" prints a single %. Digits outside 1 to 3 land here too, so "%4h"
            // prints "4h".
            out.append(c.unicode());
            break;
        }
    }
}

QString toQString(const Buffer &buffer)
{
    // The size is passed explicitly because the buffer has no terminating zero. QChar and char16_t
    // are both one 16-bit unit, which is what the cast relies on.
    return QString(reinterpret_cast<const QChar *>(buffer.constData()), buffer.size());
}

} // namespace

TimeCodeFormatter::TimeCodeFormatter(qint64 rate, bool omitFrames)
    : mOmitFrames(omitFrames)
    , mRate(rate)
{}

void TimeCodeFormatter::defaultTemplate(bool includeSourceName)
{
    QString templ;
    // Omitted frames are tested first, so they win over the rate: a drop-frame formatter without
    // frames prints no ";" part. Milliseconds need three digits where frames take two.
    if (mOmitFrames)
        templ = u"%-%2h:%2m:%2s"_s;
    else if (mRate == TimeCode::Rate2997Drop)
        templ = u"%-%2h:%2m:%2s;%2f"_s;
    else if (mRate == TimeCode::RateMilliseconds)
        templ = u"%-%2h:%2m:%2s.%3f"_s;
    else
        templ = u"%-%2h:%2m:%2s.%2f"_s;
    mTemplate = templ;
    mSourceTemplate = includeSourceName ? u"%p "_s + templ : templ;
}

void TimeCodeFormatter::setTemplate(const QString &templ)
{
    setTemplate(templ, templ);
}

void TimeCodeFormatter::setTemplate(const QString &sourceTemplate, const QString &templ)
{
    mSourceTemplate = sourceTemplate;
    mTemplate = templ;
}

void TimeCodeFormatter::setWrapper(const QString &wrapper)
{
    mWrapper = wrapper;
}

QString TimeCodeFormatter::format(const TimeCode &tc) const
{
    const TimeCodeFields f = tc.fields(mRate);
    const QString source = tc.getSource();
    const QString &templ = source.isEmpty() ? mTemplate : mSourceTemplate;
    // Found before anything is printed, so an x inside the source name or template is never taken
    // for the placeholder. An empty wrapper also gives -1, which is why the next test checks for
    // emptiness as well.
    const qsizetype x = mWrapper.indexOf(u'x', 0, Qt::CaseInsensitive);
    if (!mWrapper.isEmpty() && x < 0)
        return mWrapper;
    Buffer out;
    if (x >= 0)
        appendText(out, QStringView(mWrapper).left(x));
    applyTemplateTo(out, templ, source, f.negative, f.hours, f.minutes, f.seconds, f.frames);
    if (x >= 0)
        appendText(out, QStringView(mWrapper).mid(x + 1));
    return toQString(out);
}

QString TimeCodeFormatter::format_raw(const TimeCode &tc) const
{
    const TimeCodeFields f = tc.fields(mRate);
    const QString source = tc.getSource();
    return applyTemplate(source.isEmpty() ? mTemplate : mSourceTemplate, source, f.negative,
                         f.hours, f.minutes, f.seconds, f.frames);
}

QString TimeCodeFormatter::applyTemplate(QStringView templ, QStringView source, bool negative,
                                         qint64 hours, qint64 minutes, qint64 seconds,
                                         qint64 frames)
{
    Buffer out;
    applyTemplateTo(out, templ, source, negative, hours, minutes, seconds, frames);
    return toQString(out);
}

QString TimeCodeFormatter::wrap(QStringView wrapper, QStringView text)
{
    const qsizetype at = wrapper.indexOf(u'x', 0, Qt::CaseInsensitive);
    if (at < 0)
        return wrapper.toString();
    QString out;
    // The x itself goes away: "[x]" around "00:01" needs 3 - 1 + 5 = 7 characters.
    out.reserve(wrapper.size() - 1 + text.size());
    out.append(wrapper.left(at)).append(text).append(wrapper.mid(at + 1));
    return out;
}

bool TimeCodeFormatter::test_string(const QString &text, qint64 rate)
{
    TimeCode tc;
    tc.setTime(text, rate);
    TimeCodeFormatter formatter(rate, false);
    // The constructor leaves the templates empty, so without this call the formatter would print
    // nothing to compare.
    formatter.defaultTemplate(false);
    const QString expected = tc.toString(rate, false, false, u'.');
    const QString printed = formatter.format(tc);
    if (printed == expected)
        return true;
    Logger::debug(u"test"_s, u"TimeCodeFormatter.test_string: "_s + expected + u" <> "_s + printed);
    return false;
}

void TimeCodeFormatter::testSuite(TestResults &results)
{
    // The two rates exercise the "." and the ";" default templates.
    results.assertTrue(u"TimeCodeFormatter.testSuite"_s,
                       test_string(u"01:23:45.15"_s, TimeCode::Rate2997));
    results.assertTrue(u"TimeCodeFormatter.testSuite"_s,
                       test_string(u"02:10:33;24"_s, TimeCode::Rate2997Drop));
}

} // namespace Qix
