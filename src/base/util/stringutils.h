#pragma once

#include "base/result.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstddef>

namespace Qix {

/// Printf-like formatting with its own grammar, sizes and small text tests. Stateless.
namespace StringUtils {

/// Fills "%[pad][-][width][.prec]conv" specifiers (pad "0", "/s" or "'c"; conv one of
/// b c d e u f o s x X %) from values in order. Unknown specifiers stay as text; a missing
/// value leaves the rest untouched; inserted text is never scanned again. Integer values
/// print exactly under d and u; the decimal separator is the default locale's. Widths above
/// 65536 count as 65536.
QString SprintfList(const QString &format, const QVariantList &values);

namespace Detail {
inline QVariant toVariant(const char *s)
{
    return QString::fromUtf8(s);
}
template<std::size_t N> QVariant toVariant(const char (&s)[N])
{
    return QString::fromUtf8(s);
}
template<typename T> QVariant toVariant(const T &v)
{
    return QVariant::fromValue(v);
}
} // namespace Detail

template<typename... Args> QString Sprintf(const QString &format, const Args &...values)
{
    return SprintfList(format, QVariantList{Detail::toVariant(values)...});
}

/// A byte count as "512 bytes", "1.5 KB" ... "TB" (one decimal, locale separator).
QString formatSize(qint64 bytes);

/// The text count times; empty for an empty text or a count below 1. Fails with InvalidInput
/// instead of allocating when the result would be larger than a text may be.
Result<QString> Repeat(const QString &text, qint64 count);

/// The pieces between matches and the matches themselves, 2k + 1 pieces for k matches.
/// Empty matches are skipped. InvalidInput for a bad pattern.
Result<QStringList> SplitByRegExIncludingMatch(const QString &text, const QString &pattern);
/// The same with an expression compiled once by the caller; an invalid one gives the text whole.
QStringList SplitByRegExIncludingMatch(const QString &text, const QRegularExpression &re);

/// Case-insensitive prefix test; an empty prefix gives true.
bool StartsWith(const QString &text, const QString &prefix);
/// Byte-wise, case-sensitive containment; an empty part gives true.
bool ContainsB(const QString &text, const QString &part);

} // namespace StringUtils
} // namespace Qix
