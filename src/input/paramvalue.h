#pragma once

#include <QString>
#include <QVariant>

namespace Qix {

// Parameter values of commands and shortcuts are variants of four kinds: nil (an invalid
// QVariant), a 64-bit integer, a real number (double) and text.

/// The decimal number at the start of the text (optional minus sign, digits, a full stop and
/// digits); 0 when the text does not start with one or the number is beyond a double.
double leadingNumber(const QString &text);
/// The value as a number: integers and reals as they are, text by leadingNumber (so the empty
/// text gives 0), nil and anything else 0.
double paramToNumber(const QVariant &value);
/// The value as text: text as it is, nil as the empty text, a number in a decimal form with a
/// full stop that paramToNumber (and the en-US reader) reads back to the same number.
QString paramToText(const QVariant &value);
/// Whether the value is an integer or a real number (text never is, even when it spells one).
bool paramIsNumber(const QVariant &value);
bool paramIsText(const QVariant &value);

} // namespace Qix
