#pragma once

#include <QHash>
#include <QString>

namespace Qix {

/// A game element (a pedal, a button, an axis) counts as triggered while its value differs
/// from its rest value: the first value seen for its key, which this records.
inline bool differsFromRestValue(QHash<QString, qint64> &restValues, const QString &key,
                                 qint64 value)
{
    const auto rest = restValues.constFind(key);
    if (rest != restValues.constEnd())
        return value != *rest;
    restValues.insert(key, value);
    return false;
}

} // namespace Qix
