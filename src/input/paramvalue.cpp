/*
 * Sorts variants by type into numbers, text and the rest, and converts between number and text
 * with a full stop whatever the system's locale. Whatever is neither becomes 0 or the empty text.
 */
#include "input/paramvalue.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace Qix {

bool paramIsNumber(const QVariant &value)
{
    // A bool is not listed, so it is no number here and paramToNumber gives 0 for it.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool paramIsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

double leadingNumber(const QString &text)
{
    // Only the matched start is converted: "12.5 sec" gives 12.5 and "1e5" gives 1, while "+3" and
    // " 3" do not match and give 0.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double d = QLocale::c().toDouble(match.capturedView(0), &ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

double paramToNumber(const QVariant &value)
{
    if (paramIsNumber(value))
        return value.toDouble();
    if (paramIsText(value))
        return leadingNumber(value.toString());
    return 0.0;
}

QString paramToText(const QVariant &value)
{
    if (paramIsText(value))
        return value.toString();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    // Unsigned values have their own branch because those above the signed range would come out
    // negative through toLongLong.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return QStringLiteral("0");
        // Fixed notation: an exponent would not read back as the same number.
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    default:
        return QString();
    }
}

} // namespace Qix
