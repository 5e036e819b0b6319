/*
 * Classifies by the stored type alone, without converting, so the text "12" gives None.
 */
#include "storage/numberkind.h"

namespace Qix {

NumberKind numberKind(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return NumberKind::Signed; // each fits in 64 signed bits
    // Kept apart because a 64-bit unsigned value can exceed the signed maximum, 2^63 - 1.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return NumberKind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberKind::Floating;
    default:
        return NumberKind::None;
    }
}

} // namespace Qix
