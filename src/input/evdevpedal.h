#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct libevdev;

namespace Qix {

/// How a Linux input device that is a foot pedal appears to the program: its name and its
/// elements. Only devices with buttons and nothing else qualify: keyboards (any key), mice and
/// pointers (relative axes, mouse buttons), joysticks and touch devices (absolute axes,
/// joystick or digitizer buttons) are left to the keyboard and to SDL. A device is named by its
/// USB product string, its buttons are the elements "Button #1", "Button #2" … in code order,
/// reading 128 while pressed. The VEC Infinity (USB 05f3:00ff) is "VEC USB Footpedal" with the
/// one element "Button #75" whose value is the bit sum of its pedals (left 1, middle 2,
/// right 4), as its device record decodes it.
class EvdevPedal
{
public:
    enum class Kind { VecInfinity, Buttons };

    static constexpr int PressedValue = 128;
    static constexpr quint16 VecVendor = 0x05f3;
    static constexpr quint16 VecProduct = 0x00ff;

    /// The pedal a device is, from its capabilities; none for any other device. productName
    /// is the USB product string (empty when unknown; the kernel's name is used then).
    static std::optional<EvdevPedal> fromDevice(const libevdev *device, const QString &productName);
    /// Buttons and nothing else (see the class).
    static bool isButtonOnly(const libevdev *device);
    /// The name of a pedal known by its USB ids, whose access the program's udev rule grants;
    /// none for other ids.
    static std::optional<QString> knownPedalName(quint16 vendor, quint16 product);

    /// The element's value in the device's current state; 0 for no element.
    qint64 value(const libevdev *device, int index) const;

    Kind kind = Kind::Buttons;
    QString name;
    QStringList elementNames;
    /// The button codes, in code order.
    QList<unsigned> codes;
};

} // namespace Qix
