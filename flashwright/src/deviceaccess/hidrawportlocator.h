#pragma once

#include <QByteArray>
#include <QString>

// Finds the USB port of a hidraw node the way the kernel knows it: the USB device above
// /sys/class/hidraw/<node>/device, with its "busnum" and "devpath" (ports joined by '.').
class HidrawPortLocator
{
public:
    explicit HidrawPortLocator(const QString &sysfsRoot = QStringLiteral("/sys"));

    // "bus:ports" for a path like /dev/hidraw3; empty when the node is not a USB device's.
    QString portPath(const QString &hidPath) const;
    // The node's report descriptor as the kernel read it from the device; empty when the
    // path is no hidraw node or the file cannot be read.
    QByteArray reportDescriptor(const QString &hidPath) const;

private:
    QString m_sysfsRoot;
};
