#pragma once

#include <QString>

#include <optional>

namespace Qix {

/// What a device trigger reads of the input devices: the record of a device by its name (the
/// name compared without regard to letter case) and the value of one of its elements. The
/// input device manager implements it; tests use a table.
class DeviceRecordSource
{
public:
    /// The part of a device record that a trigger needs.
    struct DeviceState
    {
        bool connected = false;
        bool active = false;
        QString displayName;
    };

    virtual ~DeviceRecordSource() = default;

    /// None when no record is kept under the name.
    virtual std::optional<DeviceState> deviceState(const QString &deviceName) const = 0;
    /// The current value of the element of that name on that device; none when the device has
    /// no record or the record lists no such element.
    virtual std::optional<qint64> elementValue(const QString &deviceName,
                                               const QString &elementName) const = 0;
};

} // namespace Qix
