#pragma once

#include "input/evdevgameinput.h"

#include <QString>

namespace Qix {

/// The system's Linux input devices that this user may read: every "event*" node of the input
/// folder, opened without blocking, with its USB product string from sysfs. A known pedal that
/// is present but not readable is logged once, with the reason and the udev rule that gives the
/// logged-in user access; other unreadable devices (keyboards, mostly) are passed over quietly.
class EvdevSystemDevices : public EvdevDeviceSource
{
public:
    /// The udev rule the program ships (scripts/udev) and the set-up installs.
    static constexpr const char *RuleFile = "70-qixnoterra-pedals.rules";

    /// inputFolder holds the device nodes, sysFolder their sysfs entries; tests point both
    /// elsewhere.
    explicit EvdevSystemDevices(QString inputFolder = QStringLiteral("/dev/input"),
                                QString sysFolder = QStringLiteral("/sys/class/input"));

    QList<std::shared_ptr<EvdevDevice>> openDevices() override;

private:
    QString productName(const QString &node) const;
    void reportUnreadable(const QString &node, const QString &path, int error) const;
    QString sysText(const QString &path) const;

    QString m_inputFolder;
    QString m_sysFolder;
};

} // namespace Qix
