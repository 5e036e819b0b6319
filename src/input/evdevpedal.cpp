#include "input/evdevpedal.h"

#include <libevdev/libevdev.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

struct CodeRange
{
    unsigned first;
    unsigned last;
    bool contains(unsigned code) const { return code >= first && code <= last; }
};

// The kernel's button blocks a pedal uses: the miscellaneous buttons (BTN_0 …), the wheel's
// gear buttons and the direction pad's. Mouse, joystick, gamepad and digitizer buttons mark
// devices that are no pedals; every other code is a keyboard key.
constexpr CodeRange s_pedalButtons[]
    = {{BTN_MISC, BTN_MOUSE - 1}, {BTN_WHEEL, BTN_WHEEL + 0xf}, {BTN_DPAD_UP, BTN_DPAD_RIGHT}};

bool isPedalButton(unsigned code)
{
    for (const CodeRange &range : s_pedalButtons) {
        if (range.contains(code))
            return true;
    }
    return false;
}

QList<unsigned> buttonCodes(const libevdev *device)
{
    QList<unsigned> codes;
    for (unsigned code = 0; code <= KEY_MAX; ++code) {
        if (libevdev_has_event_code(device, EV_KEY, code))
            codes << code;
    }
    return codes;
}

} // namespace

bool EvdevPedal::isButtonOnly(const libevdev *device)
{
    if (!device || !libevdev_has_event_type(device, EV_KEY))
        return false;
    if (libevdev_has_event_type(device, EV_REL) || libevdev_has_event_type(device, EV_ABS))
        return false;
    const QList<unsigned> codes = buttonCodes(device);
    return !codes.isEmpty() && std::all_of(codes.cbegin(), codes.cend(), isPedalButton);
}

std::optional<QString> EvdevPedal::knownPedalName(quint16 vendor, quint16 product)
{
    if (vendor == VecVendor && product == VecProduct)
        return u"VEC USB Footpedal"_s;
    return std::nullopt;
}

std::optional<EvdevPedal> EvdevPedal::fromDevice(const libevdev *device, const QString &productName)
{
    if (!isButtonOnly(device))
        return std::nullopt;
    EvdevPedal pedal;
    pedal.codes = buttonCodes(device);
    const auto vendor = quint16(libevdev_get_id_vendor(device));
    const auto product = quint16(libevdev_get_id_product(device));
    if (vendor == VecVendor && product == VecProduct) {
        // The same pedal is sold under other names; its record knows it by this one only.
        pedal.kind = Kind::VecInfinity;
        pedal.name = *knownPedalName(vendor, product);
        pedal.elementNames = {u"Button #75"_s};
        pedal.codes = pedal.codes.mid(0, 3);
        return pedal;
    }
    const char *kernelName = libevdev_get_name(device);
    pedal.name = productName.trimmed().isEmpty()
                     ? QString::fromUtf8(kernelName ? kernelName : "").trimmed()
                     : productName.trimmed();
    for (qsizetype i = 0; i < pedal.codes.size(); ++i)
        pedal.elementNames << u"Button #"_s + QString::number(i + 1);
    return pedal;
}

qint64 EvdevPedal::value(const libevdev *device, int index) const
{
    if (!device || index < 0 || index >= elementNames.size())
        return 0;
    const auto pressed
        = [device](unsigned code) { return libevdev_get_event_value(device, EV_KEY, code) != 0; };
    if (kind == Kind::VecInfinity) {
        qint64 bits = 0;
        for (qsizetype i = 0; i < codes.size(); ++i) {
            if (pressed(codes.at(i)))
                bits |= qint64(1) << i;
        }
        return bits;
    }
    return pressed(codes.at(index)) ? PressedValue : 0;
}

} // namespace Qix
