#include "input/evdevsystemdevices.h"

#include "base/logger.h"
#include "input/evdevpedal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libevdev/libevdev.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

void logLibevdev(const libevdev *, enum libevdev_log_priority, void *, const char *, int,
                 const char *, const char *format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    Logger::debug(u"input"_s, QString::fromUtf8(text).trimmed());
}

class EvdevFileDevice : public EvdevDevice
{
public:
    EvdevFileDevice(int fd, libevdev *device, QString productName)
        : m_fd(fd)
        , m_device(device)
        , m_productName(std::move(productName))
    {}
    ~EvdevFileDevice() override
    {
        libevdev_free(m_device);
        ::close(m_fd);
    }
    EvdevFileDevice(const EvdevFileDevice &) = delete;
    EvdevFileDevice &operator=(const EvdevFileDevice &) = delete;

    const libevdev *evdev() const override { return m_device; }
    QString productName() const override { return m_productName; }
    bool readEvents(int limit) override
    {
        return Evdev::drainEvents(
                   [this](unsigned flags, input_event &event) {
                       return libevdev_next_event(m_device, flags, &event);
                   },
                   limit)
               != Evdev::ReadResult::Gone;
    }

private:
    int m_fd;
    libevdev *m_device;
    QString m_productName;
};

int nodeNumber(const QString &name)
{
    bool ok = false;
    const int number = name.mid(5).toInt(&ok); // after "event"
    return ok ? number : -1;
}

} // namespace

EvdevSystemDevices::EvdevSystemDevices(QString inputFolder, QString sysFolder)
    : m_inputFolder(std::move(inputFolder))
    , m_sysFolder(std::move(sysFolder))
{}

QString EvdevSystemDevices::sysText(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
}

QString EvdevSystemDevices::productName(const QString &node) const
{
    // The input device sits below its HID device, the USB interface and the USB device, which
    // holds the product string.
    QDir dir(QFileInfo(m_sysFolder + u'/' + node + u"/device"_s).canonicalFilePath());
    for (int level = 0; level < 8 && !dir.isRoot() && dir.exists(); ++level) {
        if (dir.exists(u"idVendor"_s) && dir.exists(u"product"_s))
            return sysText(dir.filePath(u"product"_s));
        if (!dir.cdUp())
            break;
    }
    return QString();
}

void EvdevSystemDevices::reportUnreadable(const QString &node, const QString &path, int error) const
{
    const QString ids = m_sysFolder + u'/' + node + u"/device/id/"_s;
    bool vendorOk = false;
    bool productOk = false;
    const auto vendor = quint16(sysText(ids + u"vendor"_s).toUInt(&vendorOk, 16));
    const auto product = quint16(sysText(ids + u"product"_s).toUInt(&productOk, 16));
    if (!vendorOk || !productOk)
        return;
    const std::optional<QString> pedal = EvdevPedal::knownPedalName(vendor, product);
    if (!pedal)
        return;
    Logger::warning(u"input"_s,
                    u"The foot pedal %1 (%2) cannot be read: %3. Install the udev rule %4 as "
                    u"the README says so that the logged-in user may read it."_s.arg(
                        *pedal, path, QString::fromLocal8Bit(std::strerror(error)),
                        QString::fromLatin1(RuleFile)));
}

QList<std::shared_ptr<EvdevDevice>> EvdevSystemDevices::openDevices()
{
    QStringList nodes
        = QDir(m_inputFolder)
              .entryList({u"event*"_s}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    std::sort(nodes.begin(), nodes.end(),
              [](const QString &a, const QString &b) { return nodeNumber(a) < nodeNumber(b); });
    QList<std::shared_ptr<EvdevDevice>> devices;
    for (const QString &node : std::as_const(nodes)) {
        const QString path = m_inputFolder + u'/' + node;
        const int fd
            = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            reportUnreadable(node, path, errno);
            continue;
        }
        libevdev *device = libevdev_new();
        if (!device) {
            ::close(fd);
            continue;
        }
        libevdev_set_device_log_function(device, logLibevdev, LIBEVDEV_LOG_ERROR, nullptr);
        if (libevdev_set_fd(device, fd) < 0) {
            // Not an input device after all.
            libevdev_free(device);
            ::close(fd);
            continue;
        }
        devices << std::make_shared<EvdevFileDevice>(fd, device, productName(node));
    }
    return devices;
}

} // namespace Qix
