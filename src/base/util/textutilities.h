#pragma once

#include "base/result.h"

#include <QString>
#include <QStringList>

namespace Qix {

/// Stateless text helpers: "{}" placeholders, colour text, hexadecimal, slugs, extensions.
namespace TextUtilities {

/// Fills each "{}" in turn with the next value; a placeholder without a value vanishes,
/// extra values are ignored and values are never scanned for placeholders.
QString coreStringFormat(const QString &pattern, const QStringList &values);

template<typename... Args> QString formatString(const QString &pattern, const Args &...values)
{
    return coreStringFormat(pattern, QStringList{QString(values)...});
}

/// Colours are ARGB in 32 bits; alpha 0 is opaque. "#rrggbb", lower case, alpha ignored.
QString colorToTextRGB(quint32 color);
/// "#rrggbbaa", lower case.
QString colorToTextRGBA(quint32 color);
/// Reads "#rrggbb" or "#rrggbbaa" (the "#" optional, blanks trimmed, any letter case);
/// anything else gives 0.
quint32 textToColor(const QString &text);
/// Reads bare hexadecimal digits (no prefix, no sign, either case); InvalidInput otherwise,
/// also for the empty text and for more than 16 digits.
Result<qint64> hexToInteger(const QString &text);

/// Lower-cases and trims, turns every blank or punctuation character into its own "-",
/// then trims "-" from both ends.
QString slugify(const QString &text);

/// Replaces the text after the last "." of a bare file name (or appends one). The extension
/// must be non-empty and hold no "."; otherwise the assertion is logged and InvalidInput returned.
Result<QString> changeExtension(const QString &name, const QString &extension);

} // namespace TextUtilities
} // namespace Qix
