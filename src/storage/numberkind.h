#pragma once

#include <QVariant>

namespace Qix {

/// The kind of number a variant holds, as the stores write numbers: signed and unsigned whole
/// numbers, floating-point numbers, or none (booleans, texts and everything else).
enum class NumberKind {
    None,
    Signed,
    Unsigned,
    Floating,
};

NumberKind numberKind(const QVariant &value);

} // namespace Qix
