#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

// What a simulated USB device shows of itself on the bus, as libusb and hidapi would list it.
struct KXSimulatedUsbDescription
{
    int busNumber = 1;
    QList<int> portNumbers{1};
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 releaseNumber = 0x0100;
    QString serialNumber;
    QString manufacturer = QStringLiteral("Trevix");
    QString product;
    // A HID interface (hidraw node) and its usage.
    bool hasHidInterface = false;
    int hidInterfaceNumber = 0;
    quint16 usagePage = 0xFF00;
    quint16 usage = 1;
    // Which hidraw node the interface got: a device that re-enumerates may get another.
    int hidNode = 0;
    // What the system shows as the interface's report descriptor (empty: none readable).
    QByteArray reportDescriptor;
    // Interface 0 of class 0xFF with bulk endpoints 0x02 (OUT) and 0x81 (IN).
    bool hasVendorBulkInterface = false;

    QString portPath() const;
    // The hidapi path of the device's HID interface: stable per port and interface.
    QByteArray hidPath() const;
};

// One device on the simulated bus. Its transfers never block: a read with nothing to give
// reports a time-out at once, so tests run at memory speed and time-outs stay injectable.
class KXSimulatedUsbDevice
{
public:
    virtual ~KXSimulatedUsbDevice() = default;

    virtual KXSimulatedUsbDescription description() const = 0;
    // False while the device is off the bus (re-enumerating, unplugged).
    virtual bool isPresent() const = 0;
    // Called once per enumeration of the bus: a device that left comes back after a number
    // of enumerations, so a host that polls the bus sees it return.
    virtual void onEnumerated() {}

    // HID: one output report (report id first); returns the bytes taken or -1.
    virtual int hidWrite(const QByteArray &report) { return -1; }
    // HID: one input report into out; 1 report, 0 time-out, -1 failure.
    virtual int hidRead(QByteArray &out, int maxLength) { return -1; }
    // The open() of the host: starts a new session (transaction state from scratch).
    virtual bool open() { return isPresent(); }
    virtual void close() {}

    // Bulk transfers with libusb's codes: 0 success, -1 I/O, -4 no device, -7 time-out,
    // -9 pipe error. transferred tells how many bytes moved.
    virtual int bulkWrite(quint8 endpoint, const QByteArray &data, int *transferred) { return -1; }
    virtual int bulkRead(quint8 endpoint, int length, QByteArray &out) { return -1; }
};

// The process's simulated bus. Flashwright's device access lists and opens these devices in
// place of hidapi and libusb when the environment variable of environmentVariable() is set,
// so a child copy of the program inherits the choice.
class KXSimulatedUsbBus
{
public:
    static KXSimulatedUsbBus &instance();
    static const char *environmentVariable() { return "TREVIX_SIMULATED_USB_BUS"; }
    static bool selectedByEnvironment();

    void attach(const std::shared_ptr<KXSimulatedUsbDevice> &device);
    void detach(const std::shared_ptr<KXSimulatedUsbDevice> &device);
    void detachAll();

    // Present devices, in attach order; each call counts as one enumeration.
    QList<std::shared_ptr<KXSimulatedUsbDevice>> enumerate();
    std::shared_ptr<KXSimulatedUsbDevice> findByPortPath(const QString &portPath) const;
    std::shared_ptr<KXSimulatedUsbDevice> findByHidPath(const QByteArray &path) const;

private:
    mutable std::mutex m_mutex;
    QList<std::shared_ptr<KXSimulatedUsbDevice>> m_devices;
};
