#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// One HID interface node that appeared or went away.
struct UsbHotplugEvent
{
    int vendorId = 0;
    int productId = 0;
    QString serialNumber;
    QString deviceNode; // /dev/hidrawN
    QString devicePath; // the kernel's path of the node, unique while it exists
};

// Arrival and removal of HID interfaces (hidraw nodes) from libudev, on the GUI thread's
// event loop through a socket notifier. A node is reported once it can be opened.
class UsbHotplugMonitor : public QObject
{
    Q_OBJECT

public:
    explicit UsbHotplugMonitor(QObject *parent = nullptr);
    ~UsbHotplugMonitor() override;

    // Starts watching; false (with errorText) when udev cannot be reached.
    bool start();
    void stop();
    bool isRunning() const { return m_notifier != nullptr; }
    QString errorText() const { return m_error; }

    // Handles one udev event given by its action, kernel path and properties (the ids come
    // from HID_ID and HID_UNIQ of the parent HID device). Removals are matched to the
    // arrival of the same path, whose properties are gone by then.
    void processEvent(const QString &action, const QString &devicePath,
                      const QMap<QString, QString> &properties);

    // "0003:00005548:00001028" gives vendor 0x5548 and product 0x1028.
    static bool parseHidId(const QString &hidId, int *vendorId, int *productId);

signals:
    void sigUsbDeviceArrived(const UsbHotplugEvent &event);
    void sigUsbDeviceRemoved(const UsbHotplugEvent &event);

private:
    void onReadable();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QHash<QString, UsbHotplugEvent> m_present;
    QString m_error;
};

Q_DECLARE_METATYPE(UsbHotplugEvent)
