#pragma once

#include <QStringView>

namespace Qix {

/// Reading numbers of the older design's texts (its shortcut lines and device bindings).
namespace OlderText {

/// The whole number a text begins with, after blanks: an optional sign and decimal digits; a
/// fraction after "." is dropped (toward zero) and anything after the digits is ignored. A text
/// that does not begin with a number, and a number beyond the 64-bit range, read as 0.
qint64 toInteger(QStringView text);

} // namespace OlderText
} // namespace Qix
