/*
 * Describes one action a shortcut can run and converts its parameter between a value, the stored
 * en-US text and the text shown to the user. The type string of the parameter decides which values
 * are accepted, how many decimals are written and which unit follows. Both text forms share one
 * number formatter and differ in pattern, unit and locale. The automatic name combines these
 * steps: it takes the shortcut's first parameter, reads it for the type and writes it in display
 * form.
 */
#include "input/remotedefinition.h"

#include "input/paramvalue.h"
#include "input/qz_shortcut.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

/// A number pattern of the text forms: digits always written after the separator, and digits
/// written only when they are not trailing zeros ("0.0": 1 and 0; "0.###": 0 and 3).
struct NumberPattern
{
    int fixedDecimals = 0;
    int optionalDecimals = 0;
};

// The unit is set only together with a pattern; types without one, such as TEXT, leave it
// untouched and are shown as plain text.
std::optional<NumberPattern> displayPattern(const QString &type, QString *unit)
{
    if (type == u"RATE" || type == u"DELTA_RATE") {
        *unit = u"x"_s;
        return NumberPattern{1, 0};
    }
    if (type == u"VOLUME" || type == u"DELTA_VOLUME" || type == u"SIZE") {
        *unit = u"%"_s;
        return NumberPattern{0, 0};
    }
    if (type == u"SECONDS") {
        *unit = u" sec"_s;
        return NumberPattern{0, 3};
    }
    return std::nullopt;
}

// Rates keep their decimal here only when it isn't zero, so 1.0 is stored as 1 although it is
// displayed as 1.0x.
std::optional<NumberPattern> usPattern(const QString &type)
{
    if (type == u"RATE" || type == u"DELTA_RATE")
        return NumberPattern{0, 1};
    if (type == u"VOLUME" || type == u"DELTA_VOLUME" || type == u"SIZE")
        return NumberPattern{0, 0};
    if (type == u"SECONDS")
        return NumberPattern{0, 3};
    return std::nullopt;
}

/// The number of decimals the pattern writes for the value, after rounding to its last digit.
int decimalsFor(double value, const NumberPattern &pattern)
{
    const int most = pattern.fixedDecimals + pattern.optionalDecimals;
    const QString fixed = QString::number(value, 'f', most);
    int decimals = most;
    // Walks back over trailing zeros: 2.5 with 0 fixed and 3 optional digits is first written
    // 2.500, loses two zeros and returns 1. Without decimals the loop never runs, so the zeros of
    // 100 stay.
    while (decimals > pattern.fixedDecimals && fixed.at(fixed.size() - most + decimals - 1) == u'0')
        --decimals;
    return decimals;
}

QString formatNumber(double value, const NumberPattern &pattern, const QLocale &locale)
{
    // Infinity and NaN are written as zero, so neither reaches the scan for trailing zeros.
    if (!std::isfinite(value))
        value = 0.0;
    const int most = pattern.fixedDecimals + pattern.optionalDecimals;
    // A value that rounds to zero is written without a minus sign.
    if (QString::number(value, 'f', most).toDouble() == 0.0)
        value = 0.0;
    const int decimals = decimalsFor(value, pattern);
    QLocale plain = locale;
    // Grouping is dropped even in the user's locale, so 1234.5 seconds gets no thousands
    // separator.
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

} // namespace

RemoteDefinition::RemoteDefinition(qint64 id, const QString &description, bool backgroundSafe,
                                   const QString &paramType, const QVariant &paramDefault,
                                   const QString &helpText)
    : mID(id)
    , mDescription(description)
    , fBackgroundSafe(backgroundSafe)
    , mParamType(paramType)
    , mParamDefault(paramDefault)
    , mHelpText(helpText)
{}

QString RemoteDefinition::getAutoName(const QZ_Shortcut &shortcut, const QLocale &locale) const
{
    if (shortcut.isSnippet()) {
        QString text = paramToText(shortcut.getParam(0));
        // The pair has to go first; otherwise a CR LF line end would become two blanks instead of
        // one.
        text.replace(u"\r\n"_s, u" "_s);
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        if (text.size() > 32)
            return text.left(32) + u"..."_s;
        return text;
    }
    if (!hasParam())
        return mDescription;
    // With 0.5 stored for Set Play Rate the name becomes "Set Play Rate (0.5x)", or "0,5x" inside
    // the brackets in a German locale.
    const QVariant value = stringUStoParam(paramToText(shortcut.getParam(0)), mParamType);
    return mDescription + u" ("_s + paramToDisplayString(value, mParamType, true, locale) + u")"_s;
}

bool RemoteDefinition::hasParam() const
{
    return mParamType != u"NONE";
}

bool RemoteDefinition::validateParam(const QVariant &value) const
{
    return validateParamType(value, mParamType);
}

QString RemoteDefinition::paramToDisplayString(const QVariant &value, const QString &paramType,
                                               bool withUnits, const QLocale &locale)
{
    QString unit;
    const std::optional<NumberPattern> pattern = displayPattern(paramType, &unit);
    if (!pattern)
        return paramToText(value);
    const QString number = formatNumber(paramToNumber(value), *pattern, locale);
    return withUnits ? number + unit : number;
}

QString RemoteDefinition::paramToStringUS(const QVariant &value, const QString &paramType)
{
    const std::optional<NumberPattern> pattern = usPattern(paramType);
    if (!pattern)
        return paramToText(value);
    return formatNumber(paramToNumber(value), *pattern, QLocale::c());
}

QVariant RemoteDefinition::stringUStoParam(const QString &text, const QString &paramType)
{
    if (isNumericType(paramType))
        return QVariant(leadingNumber(text));
    return QVariant(text);
}

std::shared_ptr<const RemoteDefinition> RemoteDefinition::unknownDefinition(qint64 id)
{
    // Type NONE makes hasParam false, so a command shortcut gets the bare description as its
    // automatic name.
    return std::make_shared<const RemoteDefinition>(
        id, u"Unknown action"_s, false, u"NONE"_s, QVariant(QString()),
        u"This version of QixNoterra doesn't know what this command does. Triggering it will "
        u"just emit a beep. It's possible you defined this command in a later version of "
        u"QixNoterra."_s);
}

bool RemoteDefinition::validateParamType(const QVariant &value, const QString &paramType)
{
    if (isNumericType(paramType))
        return paramIsNumber(value);
    if (paramType == u"TEXT")
        return paramIsText(value);
    // Only an invalid QVariant passes; an empty string still counts as a value and is refused.
    if (paramType == u"NONE")
        return !value.isValid();
    return true;
}

bool RemoteDefinition::isNumericType(const QString &paramType)
{
    static const QStringList numeric{u"SECONDS"_s, u"RATE"_s,         u"DELTA_RATE"_s,
                                     u"VOLUME"_s,  u"DELTA_VOLUME"_s, u"SIZE"_s};
    return numeric.contains(paramType);
}

} // namespace Qix
