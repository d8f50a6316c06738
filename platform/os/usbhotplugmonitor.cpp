/*
 * Turns udev's hidraw events into arrival and removal signals with vendor, product and serial
 * number. start() opens a monitor, records the nodes already there without announcing them, and
 * lets a socket notifier call onReadable, which unpacks one udev event for processEvent.
 * m_present, keyed by the kernel path, links the two directions: it suppresses repeated arrivals
 * and supplies the details of a removed node.
 */
#include "os/usbhotplugmonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

namespace {

// udev returns null for a value that is missing; here that becomes an empty string.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Properties of a hidraw node and of its parent HID device, as processEvent reads them.
QMap<QString, QString> propertiesOf(udev_device *device)
{
    QMap<QString, QString> properties;
    properties.insert(QStringLiteral("DEVNAME"), text(udev_device_get_devnode(device)));
    // The parents found here belong to the child device and live as long as it does, so they are
    // not unreferenced.
    if (udev_device *hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr)) {
        properties.insert(QStringLiteral("HID_ID"), text(udev_device_get_property_value(hid, "HID_ID")));
        properties.insert(QStringLiteral("HID_UNIQ"), text(udev_device_get_property_value(hid, "HID_UNIQ")));
    }
    if (udev_device *usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
        const QString serial = text(udev_device_get_sysattr_value(usb, "serial"));
        if (!serial.isEmpty())
            properties.insert(QStringLiteral("USB_SERIAL"), serial);
    }
    return properties;
}

} // namespace

UsbHotplugMonitor::UsbHotplugMonitor(QObject *parent) : QObject(parent)
{
    // Lets the event travel through queued connections as well.
    qRegisterMetaType<UsbHotplugEvent>("UsbHotplugEvent");
}

UsbHotplugMonitor::~UsbHotplugMonitor()
{
    stop();
}

// Expects three fields, of which the first is not checked and the other two are hexadecimal.
// "0003:00015548:00001028" is refused because 0x15548 does not fit in 16 bits. The outputs are
// written only on success.
bool UsbHotplugMonitor::parseHidId(const QString &hidId, int *vendorId, int *productId)
{
    const QStringList parts = hidId.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return false;
    bool vendorOk = false, productOk = false;
    const uint vendor = parts.at(1).toUInt(&vendorOk, 16);
    const uint product = parts.at(2).toUInt(&productOk, 16);
    if (!vendorOk || !productOk || vendor > 0xFFFF || product > 0xFFFF)
        return false;
    *vendorId = int(vendor);
    *productId = int(product);
    return true;
}

bool UsbHotplugMonitor::start()
{
    // The notifier is created last in start(), so a start that failed halfway does not count as
    // running.
    if (isRunning())
        return true;
    m_udev = udev_new();
    if (!m_udev) {
        m_error = QStringLiteral("udev is not available.");
        return false;
    }
    // The "udev" source delivers events after the udev daemon has handled its rules, so the node
    // and its permissions are set up by then; the "kernel" source would be earlier.
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // Receiving is enabled before the scan below, so a node that appears meanwhile is not missed:
    // its event waits in the socket, and processEvent drops it if the scan has found the node too.
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        m_error = QStringLiteral("The udev monitor could not be started.");
        // stop() accepts a half-built state, as it tests each pointer.
        stop();
        return false;
    }
    // What is present already, so that its removal can be told.
    udev_enumerate *enumerate = udev_enumerate_new(m_udev);
    udev_enumerate_add_match_subsystem(enumerate, "hidraw");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        udev_device *device = udev_device_new_from_syspath(m_udev, udev_list_entry_get_name(entry));
        // The node may have vanished between the scan and this call.
        if (!device)
            continue;
        const QString path = text(udev_device_get_devpath(device));
        const QMap<QString, QString> properties = propertiesOf(device);
        UsbHotplugEvent event;
        event.devicePath = path;
        event.deviceNode = properties.value(QStringLiteral("DEVNAME"));
        if (parseHidId(properties.value(QStringLiteral("HID_ID")), &event.vendorId, &event.productId)) {
            event.serialNumber = properties.value(QStringLiteral("HID_UNIQ"),
                                                  properties.value(QStringLiteral("USB_SERIAL")));
            m_present.insert(path, event);
        }
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);

    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UsbHotplugMonitor::onReadable);
    m_error.clear();
    return true;
}

void UsbHotplugMonitor::stop()
{
    // The notifier watches the monitor's descriptor, which closes with the monitor, so it has to
    // go first.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
}

void UsbHotplugMonitor::onReadable()
{
    // One event is taken per call. The notifier fires again as long as the socket holds more.
    udev_device *device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return;
    const QString action = text(udev_device_get_action(device));
    const QString path = text(udev_device_get_devpath(device));
    // The parents are gone when a node is removed; the arrival's record answers then.
    const QMap<QString, QString> properties =
        action == QLatin1String("remove") ? QMap<QString, QString>() : propertiesOf(device);
    // The action, path and properties are copies, so the device can be released before they are
    // used.
    udev_device_unref(device);
    processEvent(action, path, properties);
}

void UsbHotplugMonitor::processEvent(const QString &action, const QString &devicePath,
                                     const QMap<QString, QString> &properties)
{
    // Actions other than "add" and "remove", such as "change" or "bind", are ignored.
    if (action == QLatin1String("add")) {
        UsbHotplugEvent event;
        event.devicePath = devicePath;
        event.deviceNode = properties.value(QStringLiteral("DEVNAME"));
        // A node without usable ids is not recorded either, so its removal stays silent too.
        if (!parseHidId(properties.value(QStringLiteral("HID_ID")), &event.vendorId, &event.productId))
            return;
        event.serialNumber = properties.value(QStringLiteral("HID_UNIQ")).trimmed();
        // A HID_UNIQ that is empty or only blanks gives way to the serial number of the USB
        // device.
        if (event.serialNumber.isEmpty())
            event.serialNumber = properties.value(QStringLiteral("USB_SERIAL")).trimmed();
        if (m_present.contains(devicePath))
            return; // told once
        m_present.insert(devicePath, event);
        emit sigUsbDeviceArrived(event);
    } else if (action == QLatin1String("remove")) {
        const auto it = m_present.constFind(devicePath);
        if (it == m_present.cend())
            return;
        // The event is copied because removing the entry invalidates the iterator.
        const UsbHotplugEvent event = it.value();
        m_present.remove(devicePath);
        emit sigUsbDeviceRemoved(event);
    }
}
