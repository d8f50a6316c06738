#include "deviceaccess/simulateddeviceaccess.h"

#include "kxlibrary/kxsimulatedaicbootloader.h"
#include "kxlibrary/kxsimulatedbusenvironment.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/kxsimulatedhidinterface.h"
#include "kxlibrary/kxsimulatedusbbus.h"

#include <libusb-1.0/libusb.h>

#include <QStringList>
#include <QUrlQuery>

#include <cstdlib>

namespace {

constexpr quint8 kSerialIndex = 3;

class SimulatedHidHandle : public HidDeviceHandle
{
public:
    explicit SimulatedHidHandle(std::shared_ptr<KXSimulatedUsbDevice> device) : m_device(std::move(device)) {}

    int write(const QByteArray &report) override
    {
        const int count = m_device->hidWrite(report);
        m_error = count < 0 ? QStringLiteral("The simulated device is gone.") : QString();
        return count;
    }

    int read(QByteArray &report, int maxLength, int timeoutMs) override
    {
        const int status = m_device->hidRead(report, maxLength);
        m_error = status < 0 ? QStringLiteral("The simulated device is gone.") : QString();
        if (status <= 0)
            report.clear();
        return status > 0 ? report.size() : status;
    }

    QString errorText() const override { return m_error; }

private:
    std::shared_ptr<KXSimulatedUsbDevice> m_device;
    QString m_error;
};

class SimulatedUsbHandle : public UsbDeviceHandle
{
public:
    explicit SimulatedUsbHandle(std::shared_ptr<KXSimulatedUsbDevice> device) : m_device(std::move(device)) {}

    int activeConfiguration(int *value) override
    {
        *value = 1;
        return m_device->isPresent() ? 0 : LIBUSB_ERROR_NO_DEVICE;
    }
    int setConfiguration(int) override { return m_device->isPresent() ? 0 : LIBUSB_ERROR_NO_DEVICE; }
    int claimInterface(int) override { return m_device->isPresent() ? 0 : LIBUSB_ERROR_NO_DEVICE; }
    int releaseInterface(int) override { return 0; }

    int bulkTransfer(quint8 endpoint, QByteArray &data, int length, int *transferred, int) override
    {
        if (endpoint & 0x80) {
            QByteArray in;
            const int code = m_device->bulkRead(endpoint, length, in);
            data = in;
            *transferred = int(in.size());
            return code;
        }
        return m_device->bulkWrite(endpoint, data.left(length), transferred);
    }

    int stringDescriptorAscii(quint8 index, QByteArray &text) override
    {
        const QString serial = m_device->description().serialNumber;
        if (index != kSerialIndex || serial.isEmpty())
            return LIBUSB_ERROR_PIPE;
        text = serial.toLatin1();
        return int(text.size());
    }

private:
    std::shared_ptr<KXSimulatedUsbDevice> m_device;
};

UsbDeviceEntry entryFor(const KXSimulatedUsbDescription &description)
{
    UsbDeviceEntry entry;
    entry.busNumber = description.busNumber;
    // The simulated bus numbers its devices by their last port.
    entry.deviceAddress = description.portNumbers.isEmpty() ? 0 : description.portNumbers.last();
    entry.portNumbers = description.portNumbers;
    entry.vendorId = description.vendorId;
    entry.productId = description.productId;
    entry.serialNumberIndex = description.serialNumber.isEmpty() ? 0 : kSerialIndex;
    entry.bcdDevice = description.releaseNumber;
    entry.configurationReadable = true;
    if (description.hasVendorBulkInterface)
        entry.settings.append({0, 0, 0xFF, {{0x02, 0x02}, {0x81, 0x02}}});
    if (description.hasHidInterface)
        entry.settings.append({description.hidInterfaceNumber, 0, 0x03, {{0x81, 0x03}}});
    return entry;
}

class SimulatedUsbSession : public UsbSession
{
public:
    QList<UsbDeviceEntry> devices(int *error) override
    {
        *error = 0;
        QList<UsbDeviceEntry> result;
        for (const auto &device : KXSimulatedUsbBus::instance().enumerate())
            result.append(entryFor(device->description()));
        return result;
    }

    std::unique_ptr<UsbDeviceHandle> open(const UsbDeviceEntry &wanted, int *error) override
    {
        QStringList ports;
        for (int port : wanted.portNumbers)
            ports << QString::number(port);
        const QString portPath = QStringLiteral("%1:%2").arg(wanted.busNumber).arg(ports.join(QLatin1Char('.')));
        auto device = KXSimulatedUsbBus::instance().findByPortPath(portPath);
        if (!device || device->description().vendorId != wanted.vendorId || device->description().productId != wanted.productId
            || !device->open()) {
            *error = LIBUSB_ERROR_NO_DEVICE;
            return nullptr;
        }
        *error = 0;
        return std::make_unique<SimulatedUsbHandle>(device);
    }
};

}

SimulatedDeviceAccess::SimulatedDeviceAccess()
{
    KXSimulatedBusEnvironment::attachListedDevices();
}

int SimulatedDeviceAccess::hidInit()
{
    return 0;
}

QList<HidDeviceEntry> SimulatedDeviceAccess::hidEnumerate(quint16 vendorId, quint16 productId)
{
    QList<HidDeviceEntry> result;
    for (const auto &device : KXSimulatedUsbBus::instance().enumerate()) {
        const KXSimulatedUsbDescription d = device->description();
        if (!d.hasHidInterface || (vendorId && d.vendorId != vendorId) || (productId && d.productId != productId))
            continue;
        HidDeviceEntry entry;
        entry.path = d.hidPath();
        entry.vendorId = d.vendorId;
        entry.productId = d.productId;
        entry.releaseNumber = d.releaseNumber;
        entry.serialNumber = d.serialNumber;
        entry.manufacturer = d.manufacturer;
        entry.product = d.product;
        entry.interfaceNumber = d.hidInterfaceNumber;
        entry.usagePage = d.usagePage;
        entry.usage = d.usage;
        result.append(entry);
    }
    return result;
}

std::unique_ptr<HidDeviceHandle> SimulatedDeviceAccess::hidOpen(const QByteArray &path)
{
    auto device = KXSimulatedUsbBus::instance().findByHidPath(path);
    if (!device || !device->open())
        return nullptr;
    return std::make_unique<SimulatedHidHandle>(device);
}

QString SimulatedDeviceAccess::hidPortPath(const QByteArray &path) const
{
    const auto device = m_knowsHidPorts ? KXSimulatedUsbBus::instance().findByHidPath(path) : nullptr;
    return device ? device->description().portPath() : QString();
}

QByteArray SimulatedDeviceAccess::hidReportDescriptor(const QByteArray &path) const
{
    const auto device = KXSimulatedUsbBus::instance().findByHidPath(path);
    return device ? device->description().reportDescriptor : QByteArray();
}

std::unique_ptr<UsbSession> SimulatedDeviceAccess::usbSession(int *error)
{
    *error = 0;
    return std::make_unique<SimulatedUsbSession>();
}

QString SimulatedDeviceAccess::usbErrorName(int code) const
{
    return QString::fromLatin1(libusb_error_name(code));
}

QList<int> SimulatedDeviceAccess::usbVersion() const
{
    const libusb_version *version = libusb_get_version();
    return {version->major, version->minor, version->micro, version->nano};
}
