#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Qix {

class Dictionary;

/// The key=value line format of transcript documents and backups: UTF-8, one "key=value" line
/// per entry, with "\" written "\/", "=" "\e", CR "\r" and LF "\n"; numbers in fixed,
/// locale-free forms.
namespace Version2Lines {

QString encode(const QString &text);
/// Undoes encode exactly; any other backslash stays as it is.
QString decode(const QString &text);

/// Decimal digits, "-" before a negative number.
QString integerToString(qint64 value);
/// At most six decimals, "." always written, no trailing zeros, no "0" before the point:
/// 0.5 -> ".5", 123456 -> "123456.", 0 -> "0.".
QString doubleToString(double value);
/// The number the text begins with ("." decimal point); 0 when it begins with none.
double stringToDouble(const QString &text);
/// stringToDouble truncated toward zero, held inside 64 bits.
qint64 stringToInteger(const QString &text);

/// The entries of file content in line order (a key may repeat; the later wins when stored).
QList<QPair<QString, QString>> parse(const QByteArray &content);
/// The file content of the entries, sorted by key when asked.
QByteArray format(const Dictionary &entries, bool sorted);

/// Adds the file's entries to the dictionary; NotFound or IoError when it cannot be read.
Result<void> load(Dictionary &entries, const QString &file);

} // namespace Version2Lines
} // namespace Qix
