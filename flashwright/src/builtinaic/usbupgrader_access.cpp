// The USB boot loader's view of the bus: port paths, the native backend and its
// connection, and the selection of exactly one boot loader.
#include "builtinaic/usbupgrader.h"

#include "builtinaic/upgradeerror.h"

#include "deviceaccess/deviceaccess.h"

#include <QStringList>
#include <QThread>

#include <chrono>

namespace BuiltinAic {

namespace {

// Finds ArtInChip boot loaders on the bus, reduces an enumeration to a single target and turns
// that target into a claimed bulk connection. The port path, not a device address, is the identity
// used throughout, which is how a burn finds its device again after re-enumeration. open() lists
// the bus anew and looks the path up, so no entry from the earlier enumerate() is carried over.
// libusb failures travel as IoError with their code and an unsuitable device as UpgradeError,
// while an absent one gives a null connection or a retryable result.
constexpr int kInterface = 0;
constexpr quint8 kOutEndpoint = 0x02;
constexpr quint8 kInEndpoint = 0x81;

// Takes over a handle on which open() has already claimed interface 0; the claim and the handle
// end with this object.
class NativeConnection : public UsbUpgrader::Connection
{
public:
    NativeConnection(DeviceAccess &access, std::unique_ptr<UsbDeviceHandle> handle)
        : m_access(access), m_handle(std::move(handle)) {}
    // The body runs before the members are destroyed, so the interface is released while the
    // handle still exists.
    ~NativeConnection() override { m_handle->releaseInterface(kInterface); }

    int write(const QByteArray &data, int timeoutMs) override
    {
        // The same bulkTransfer call fills buffers on reads, so it gets a writable array instead
        // of the const argument.
        QByteArray buffer = data;
        int transferred = 0;
        const int code = m_handle->bulkTransfer(kOutEndpoint, buffer, int(buffer.size()), &transferred, timeoutMs);
        // A short transfer with code 0 is not an error here: the count goes back and the caller
        // has to compare it.
        if (code != 0)
            throw UsbUpgrader::IoError(code,
                                       QStringLiteral("USB write failed: %1, %2/%3 transferred.").arg(usbError(code)).arg(transferred).arg(data.size()),
                                       transferred);
        return transferred;
    }

    QByteArray read(int length, int timeoutMs) override
    {
        QByteArray buffer(length, '\0');
        int transferred = 0;
        const int code = m_handle->bulkTransfer(kInEndpoint, buffer, length, &transferred, timeoutMs);
        // Cuts the zero-filled buffer to what arrived: for length 512 and 13 bytes transferred, 13
        // remain. The clamp keeps the size between 0 and length.
        buffer.truncate(qMax(0, qMin(length, transferred)));
        if (code != 0) {
            // Bytes that came before the failure are kept just for short reads, up to 16 bytes; a
            // failed 512-byte read reports its count but no data.
            const QByteArray partial = length <= 16 && transferred > 0 ? buffer : QByteArray();
            throw UsbUpgrader::IoError(code,
                                       QStringLiteral("USB read failed: %1, %2/%3 transferred.").arg(usbError(code)).arg(transferred).arg(length),
                                       transferred, partial);
        }
        return buffer;
    }

private:
    QString usbError(int code) const { return m_access.usbErrorName(code); }

    DeviceAccess &m_access;
    std::unique_ptr<UsbDeviceHandle> m_handle;
};

bool hasVendorBulkEndpoints(const UsbDeviceEntry &device)
{
    bool out = false;
    bool in = false;
    for (const UsbInterfaceSetting &setting : device.settings) {
        // Interface 0 is the one open() claims, so matching endpoints on another interface or
        // alternate setting would be of no use.
        if (setting.interfaceNumber != 0 || setting.alternateSetting != 0 || setting.interfaceClass != 0xFF)
            continue;
        for (const UsbEndpointEntry &endpoint : setting.endpoints) {
            // The low two bits of the attributes hold the transfer type; 2 is bulk.
            if ((endpoint.attributes & 3) != 2)
                continue;
            out = out || endpoint.address == kOutEndpoint;
            in = in || endpoint.address == kInEndpoint;
        }
    }
    return out && in;
}

// Leaves success and retryable false; a caller whose failure is worth another try sets retryable
// itself.
UsbUpgrader::Result failure(const QString &code, const QString &message)
{
    UsbUpgrader::Result result;
    result.code = code;
    result.message = message;
    return result;
}

}

void UsbUpgrader::Backend::pause(int milliseconds)
{
    // A negative wait becomes 0; cast to ulong directly it would turn into an enormous sleep.
    QThread::msleep(ulong(qMax(0, milliseconds)));
}

qint64 UsbUpgrader::Backend::clockMs()
{
    // Only differences of this clock are used: the steady clock's own epoch will do.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

UsbUpgrader::NativeBackend::NativeBackend(DeviceAccess &access)
    : m_access(access)
{
    int code = 0;
    m_session = m_access.usbSession(&code);
    // Throwing here means a constructed backend has a session, so enumerate() and open() use it
    // unchecked.
    if (!m_session)
        throw IoError(code, QStringLiteral("USB initialisation failed: %1.").arg(m_access.usbErrorName(code)));
}

// Defined here because the header merely forward-declares UsbSession, and the unique_ptr needs the
// complete type to destroy it.
UsbUpgrader::NativeBackend::~NativeBackend() = default;

QList<UsbUpgrader::Endpoint> UsbUpgrader::NativeBackend::enumerate()
{
    int code = 0;
    const QList<UsbDeviceEntry> devices = m_session->devices(&code);
    if (code < 0)
        throw IoError(code, QStringLiteral("USB enumeration failed."));
    QList<Endpoint> endpoints;
    for (const UsbDeviceEntry &device : devices) {
        Endpoint endpoint;
        endpoint.portPath = portPathForDevice(device);
        // Without a port path a device can be neither selected nor followed, so it is left out.
        if (endpoint.portPath.isEmpty())
            continue;
        endpoint.vendorId = device.vendorId;
        endpoint.productId = device.productId;
        for (const UsbInterfaceSetting &setting : device.settings)
            endpoint.hasHidInterface = endpoint.hasHidInterface || setting.interfaceClass == 3;
        endpoints.append(endpoint);
    }
    return endpoints;
}

std::unique_ptr<UsbUpgrader::Connection> UsbUpgrader::NativeBackend::open(const QString &portPath)
{
    int code = 0;
    const QList<UsbDeviceEntry> devices = m_session->devices(&code);
    if (code < 0)
        throw IoError(code, QStringLiteral("USB enumeration failed."));
    for (const UsbDeviceEntry &device : devices) {
        // The path is compared too: two boot loaders share the same IDs and differ only in where
        // they are plugged in.
        if (device.vendorId != kVendorId || device.productId != kProductId || portPathForDevice(device) != portPath)
            continue;
        if (!device.configurationReadable)
            throw UpgradeError(QStringLiteral("Cannot get the USB bootloader's configuration."));
        // Checked from the descriptors, before the device is opened or its configuration touched.
        if (!hasVendorBulkEndpoints(device))
            throw UpgradeError(QStringLiteral("The USB bootloader's interface or endpoints do not match the 02 OUT, 81 IN protocol."));
        std::unique_ptr<UsbDeviceHandle> handle = m_session->open(device, &code);
        if (!handle)
            throw IoError(code, QStringLiteral("Cannot open the USB bootloader: %1.").arg(m_access.usbErrorName(code)));
        int active = 0;
        code = handle->activeConfiguration(&active);
        // Set only when it differs, since setting a configuration again resets device state even
        // if the value is the same. Each step runs only while code is still 0, so the error below
        // reports the first failure.
        if (code == 0 && active != device.configurationValue)
            code = handle->setConfiguration(device.configurationValue);
        if (code == 0)
            code = handle->claimInterface(kInterface);
        if (code != 0)
            throw IoError(code, QStringLiteral("Cannot claim the USB interface: %1.").arg(m_access.usbErrorName(code)));
        return std::make_unique<NativeConnection>(m_access, std::move(handle));
    }
    return nullptr;
}

QList<UsbUpgrader::Endpoint> UsbUpgrader::enumerateDevices(DeviceAccess &access)
{
    return NativeBackend(access).enumerate();
}

// Bus 1 with ports 2 and 4 gives "1:2.4". At most 16 port numbers are used, and a device without
// any gives an empty string, which callers treat as no path.
QString UsbUpgrader::portPathForDevice(const UsbDeviceEntry &device)
{
    if (device.portNumbers.isEmpty())
        return QString();
    QStringList ports;
    for (int port : device.portNumbers.mid(0, 16))
        ports << QString::number(port);
    return QStringLiteral("%1:%2").arg(device.busNumber).arg(ports.join(QLatin1Char('.')));
}

UsbUpgrader::Result UsbUpgrader::selectEndpoint(const QList<Endpoint> &endpoints, const Target &target)
{
    if (target.requirePortPath && target.portPath.isEmpty())
        return failure(QStringLiteral("USB_TARGET_MISSING"), QStringLiteral("The chosen device's physical USB port before the switch is missing."));
    QStringList ports;
    for (const Endpoint &endpoint : endpoints) {
        if (endpoint.vendorId != kVendorId || endpoint.productId != kProductId || endpoint.portPath.isEmpty())
            continue;
        // An empty target path accepts a boot loader on any port; the count below then decides.
        if (!target.portPath.isEmpty() && endpoint.portPath != target.portPath)
            continue;
        // Repeated entries for one port count once, so they do not make the choice ambiguous.
        if (!ports.contains(endpoint.portPath))
            ports << endpoint.portPath;
    }
    if (ports.isEmpty()) {
        Result result = failure(QStringLiteral("USB_BOOTLOADER_NOT_FOUND"), QStringLiteral("The 33C3:6677 USB bootloader was not found."));
        // The one retryable outcome here: the device may still be enumerating.
        result.retryable = true;
        return result;
    }
    if (ports.size() > 1)
        return failure(QStringLiteral("USB_TARGET_AMBIGUOUS"), QStringLiteral("More than one USB bootloader is present; refusing to pick the first one."));
    Result result;
    result.success = true;
    result.code = QStringLiteral("USB_TARGET_SELECTED");
    result.portPath = ports.first();
    return result;
}

// Returns an empty string whenever the port cannot be determined unambiguously.
QString UsbUpgrader::portForApplicationHid(DeviceAccess &access, const QString &hidPath)
{
    if (hidPath.isEmpty())
        return QString();
    try {
        // On Linux the hidraw node sits below its USB device in sysfs: that is exact.
        const QString known = access.hidPortPath(hidPath.toUtf8());
        if (!known.isEmpty())
            return known;

        HidDeviceEntry hid;
        bool found = false;
        for (const HidDeviceEntry &entry : access.hidEnumerate(0, 0)) {
            if (QString::fromUtf8(entry.path).compare(hidPath, Qt::CaseInsensitive) == 0) {
                hid = entry;
                found = true;
                break;
            }
        }
        if (!found || hid.vendorId == 0 || hid.productId == 0)
            return QString();
        int code = 0;
        std::unique_ptr<UsbSession> session = access.usbSession(&code);
        if (!session)
            return QString();
        const QList<UsbDeviceEntry> devices = session->devices(&code);
        if (code < 0)
            return QString();
        QList<UsbDeviceEntry> candidates;
        for (const UsbDeviceEntry &device : devices) {
            if (device.vendorId == hid.vendorId && device.productId == hid.productId)
                candidates.append(device);
        }
        // A single device with these IDs settles it without being opened; serial numbers matter
        // only between twins.
        if (candidates.size() == 1)
            return portPathForDevice(candidates.first());
        if (hid.serialNumber.isEmpty())
            return QString();
        QStringList matches;
        for (const UsbDeviceEntry &device : candidates) {
            // Index 0 means the device has no serial number string to read.
            if (device.serialNumberIndex == 0)
                continue;
            std::unique_ptr<UsbDeviceHandle> handle = session->open(device, &code);
            if (!handle)
                continue;
            QByteArray serial;
            const int length = handle->stringDescriptorAscii(device.serialNumberIndex, serial);
            if (length > 0 && QString::fromLatin1(serial) == hid.serialNumber)
                matches << portPathForDevice(device);
        }
        // Two devices with equal serial numbers stay ambiguous and give no port.
        return matches.size() == 1 ? matches.first() : QString();
    } catch (...) {
        // Errors of the lookup are reported as an unknown port, not passed to the caller.
        return QString();
    }
}

}
