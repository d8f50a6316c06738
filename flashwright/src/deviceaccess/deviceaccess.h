#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// One HID interface as hidapi's enumeration lists it.
struct HidDeviceEntry
{
    QByteArray path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 releaseNumber = 0;
    QString serialNumber;
    QString manufacturer;
    QString product;
    int interfaceNumber = -1;
    quint16 usagePage = 0;
    quint16 usage = 0;
};

// One open HID device, with hidapi's return conventions.
class HidDeviceHandle
{
public:
    virtual ~HidDeviceHandle() = default;
    // The bytes written, or -1.
    virtual int write(const QByteArray &report) = 0;
    // Reads one report of at most maxLength bytes: its length, 0 on time-out, -1 on failure.
    virtual int read(QByteArray &report, int maxLength, int timeoutMs) = 0;
    // The device's last error text; empty when it has none.
    virtual QString errorText() const = 0;
};

// One endpoint of an interface setting of a USB configuration.
struct UsbEndpointEntry
{
    quint8 address = 0;
    quint8 attributes = 0;
};

struct UsbInterfaceSetting
{
    int interfaceNumber = 0;
    int alternateSetting = 0;
    int interfaceClass = 0;
    QList<UsbEndpointEntry> endpoints;
};

// One USB device as libusb lists it: device descriptor, port and configuration index 0.
struct UsbDeviceEntry
{
    int busNumber = 0;
    int deviceAddress = 0;
    QList<int> portNumbers;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint8 serialNumberIndex = 0;
    // The rest of the device descriptor, for the device log.
    quint8 length = 18;
    quint8 descriptorType = 1;
    quint8 deviceClass = 0;
    quint8 deviceSubClass = 0;
    quint8 deviceProtocol = 0;
    quint8 maxPacketSize0 = 64;
    quint16 bcdUsb = 0x0200;
    quint16 bcdDevice = 0;
    quint8 manufacturerIndex = 0;
    quint8 productIndex = 0;
    quint8 numConfigurations = 1;
    bool configurationReadable = false;
    int configurationValue = 1;
    QList<UsbInterfaceSetting> settings;
};

// One open USB device, with libusb's return codes (0 success, negative errors).
class UsbDeviceHandle
{
public:
    virtual ~UsbDeviceHandle() = default;
    virtual int activeConfiguration(int *value) = 0;
    virtual int setConfiguration(int value) = 0;
    virtual int claimInterface(int number) = 0;
    virtual int releaseInterface(int number) = 0;
    virtual int bulkTransfer(quint8 endpoint, QByteArray &data, int length, int *transferred, int timeoutMs) = 0;
    // The string descriptor as ASCII: its length, or a negative code.
    virtual int stringDescriptorAscii(quint8 index, QByteArray &text) = 0;
};

// A libusb context: devices listed and opened within it stay valid as long as it lives.
class UsbSession
{
public:
    virtual ~UsbSession() = default;
    // The devices on the bus; a negative code in error when the list cannot be read.
    virtual QList<UsbDeviceEntry> devices(int *error) = 0;
    // Opens the device listed with this bus and port chain; a negative code on failure.
    virtual std::unique_ptr<UsbDeviceHandle> open(const UsbDeviceEntry &device, int *error) = 0;
};

// Every hidapi and libusb call of Flashwright goes through this seam. The program's start-up
// makes one and hands it to the controller, which passes it down to discovery and the
// upgrade code; tests hand in their own.
class DeviceAccess
{
public:
    virtual ~DeviceAccess() = default;

    // The native libraries, or the simulated bus of platform/kxlibrary when the environment
    // selects it (a child copy of the program inherits the environment and so the choice).
    static std::unique_ptr<DeviceAccess> fromEnvironment();

    virtual int hidInit() = 0;
    // vendorId and productId 0 list every device.
    virtual QList<HidDeviceEntry> hidEnumerate(quint16 vendorId, quint16 productId) = 0;
    virtual std::unique_ptr<HidDeviceHandle> hidOpen(const QByteArray &path) = 0;
    // The USB port ("bus:ports") of the device a HID path belongs to, as the system knows it
    // without asking the device; empty when it cannot tell.
    virtual QString hidPortPath(const QByteArray &path) const = 0;
    // The report descriptor of the interface at this path, read from the system without
    // opening the device (at most 4096 bytes); empty when it cannot be read.
    virtual QByteArray hidReportDescriptor(const QByteArray &path) const { return QByteArray(); }

    // A new libusb context; null with the code in error when it cannot be made.
    virtual std::unique_ptr<UsbSession> usbSession(int *error) = 0;
    virtual QString usbErrorName(int code) const = 0;
    // "major.minor.micro.nano" of the USB library.
    virtual QList<int> usbVersion() const = 0;
};
