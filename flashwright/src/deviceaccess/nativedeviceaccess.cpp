#include "deviceaccess/nativedeviceaccess.h"

#include "deviceaccess/hidrawportlocator.h"

#include <hidapi/hidapi.h>
#include <libusb-1.0/libusb.h>

namespace {

QString fromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

class NativeHidHandle : public HidDeviceHandle
{
public:
    explicit NativeHidHandle(hid_device *device) : m_device(device) {}
    ~NativeHidHandle() override { hid_close(m_device); }

    int write(const QByteArray &report) override
    {
        return hid_write(m_device, reinterpret_cast<const unsigned char *>(report.constData()), size_t(report.size()));
    }

    int read(QByteArray &report, int maxLength, int timeoutMs) override
    {
        report.resize(maxLength);
        const int count = hid_read_timeout(m_device, reinterpret_cast<unsigned char *>(report.data()), size_t(maxLength), timeoutMs);
        report.resize(qMax(0, count));
        return count;
    }

    QString errorText() const override { return fromWide(hid_error(m_device)); }

private:
    hid_device *m_device;
};

class NativeUsbHandle : public UsbDeviceHandle
{
public:
    explicit NativeUsbHandle(libusb_device_handle *handle) : m_handle(handle) {}
    ~NativeUsbHandle() override { libusb_close(m_handle); }

    int activeConfiguration(int *value) override { return libusb_get_configuration(m_handle, value); }
    int setConfiguration(int value) override { return libusb_set_configuration(m_handle, value); }
    int claimInterface(int number) override { return libusb_claim_interface(m_handle, number); }
    int releaseInterface(int number) override { return libusb_release_interface(m_handle, number); }

    int bulkTransfer(quint8 endpoint, QByteArray &data, int length, int *transferred, int timeoutMs) override
    {
        if (data.size() < length)
            data.resize(length);
        return libusb_bulk_transfer(m_handle, endpoint, reinterpret_cast<unsigned char *>(data.data()), length,
                                    transferred, unsigned(qMax(0, timeoutMs)));
    }

    int stringDescriptorAscii(quint8 index, QByteArray &text) override
    {
        text.resize(256);
        const int count = libusb_get_string_descriptor_ascii(m_handle, index, reinterpret_cast<unsigned char *>(text.data()), 256);
        text.resize(qMax(0, count));
        return count;
    }

private:
    libusb_device_handle *m_handle;
};

// Frees a device list and releases its references on every path.
class DeviceList
{
public:
    explicit DeviceList(libusb_context *context) { m_count = libusb_get_device_list(context, &m_list); }
    ~DeviceList()
    {
        if (m_count >= 0)
            libusb_free_device_list(m_list, 1);
    }
    ssize_t count() const { return m_count; }
    libusb_device *at(ssize_t index) const { return m_list[index]; }

private:
    libusb_device **m_list = nullptr;
    ssize_t m_count = -1;
};

bool describe(libusb_device *device, UsbDeviceEntry &entry)
{
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != 0)
        return false;
    entry.busNumber = libusb_get_bus_number(device);
    entry.deviceAddress = libusb_get_device_address(device);
    uint8_t ports[16];
    const int depth = libusb_get_port_numbers(device, ports, 16);
    for (int i = 0; i < depth; ++i)
        entry.portNumbers << ports[i];
    entry.vendorId = descriptor.idVendor;
    entry.productId = descriptor.idProduct;
    entry.length = descriptor.bLength;
    entry.descriptorType = descriptor.bDescriptorType;
    entry.deviceClass = descriptor.bDeviceClass;
    entry.deviceSubClass = descriptor.bDeviceSubClass;
    entry.deviceProtocol = descriptor.bDeviceProtocol;
    entry.maxPacketSize0 = descriptor.bMaxPacketSize0;
    entry.bcdUsb = descriptor.bcdUSB;
    entry.bcdDevice = descriptor.bcdDevice;
    entry.manufacturerIndex = descriptor.iManufacturer;
    entry.productIndex = descriptor.iProduct;
    entry.numConfigurations = descriptor.bNumConfigurations;
    entry.serialNumberIndex = descriptor.iSerialNumber;
    libusb_config_descriptor *config = nullptr;
    if (libusb_get_config_descriptor(device, 0, &config) == 0 && config) {
        entry.configurationReadable = true;
        entry.configurationValue = config->bConfigurationValue;
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface &interface = config->interface[i];
            for (int a = 0; a < interface.num_altsetting; ++a) {
                const libusb_interface_descriptor &alt = interface.altsetting[a];
                UsbInterfaceSetting setting;
                setting.interfaceNumber = alt.bInterfaceNumber;
                setting.alternateSetting = alt.bAlternateSetting;
                setting.interfaceClass = alt.bInterfaceClass;
                for (int e = 0; e < alt.bNumEndpoints; ++e)
                    setting.endpoints.append({alt.endpoint[e].bEndpointAddress, alt.endpoint[e].bmAttributes});
                entry.settings.append(setting);
            }
        }
        libusb_free_config_descriptor(config);
    }
    return true;
}

class NativeUsbSession : public UsbSession
{
public:
    explicit NativeUsbSession(libusb_context *context) : m_context(context) {}
    ~NativeUsbSession() override { libusb_exit(m_context); }

    QList<UsbDeviceEntry> devices(int *error) override
    {
        QList<UsbDeviceEntry> result;
        DeviceList list(m_context);
        *error = list.count() < 0 ? int(list.count()) : 0;
        for (ssize_t i = 0; i < list.count(); ++i) {
            UsbDeviceEntry entry;
            if (describe(list.at(i), entry))
                result.append(entry);
        }
        return result;
    }

    std::unique_ptr<UsbDeviceHandle> open(const UsbDeviceEntry &wanted, int *error) override
    {
        DeviceList list(m_context);
        if (list.count() < 0) {
            *error = int(list.count());
            return nullptr;
        }
        for (ssize_t i = 0; i < list.count(); ++i) {
            UsbDeviceEntry entry;
            if (!describe(list.at(i), entry) || entry.busNumber != wanted.busNumber || entry.portNumbers != wanted.portNumbers
                || entry.vendorId != wanted.vendorId || entry.productId != wanted.productId)
                continue;
            libusb_device_handle *handle = nullptr;
            *error = libusb_open(list.at(i), &handle);
            if (*error != 0)
                return nullptr;
            return std::make_unique<NativeUsbHandle>(handle);
        }
        *error = LIBUSB_ERROR_NO_DEVICE;
        return nullptr;
    }

private:
    libusb_context *m_context;
};

}

int NativeDeviceAccess::hidInit()
{
    return hid_init();
}

QList<HidDeviceEntry> NativeDeviceAccess::hidEnumerate(quint16 vendorId, quint16 productId)
{
    QList<HidDeviceEntry> result;
    hid_device_info *list = hid_enumerate(vendorId, productId);
    for (hid_device_info *info = list; info; info = info->next) {
        HidDeviceEntry entry;
        entry.path = info->path ? QByteArray(info->path) : QByteArray();
        entry.vendorId = info->vendor_id;
        entry.productId = info->product_id;
        entry.releaseNumber = info->release_number;
        entry.serialNumber = fromWide(info->serial_number);
        entry.manufacturer = fromWide(info->manufacturer_string);
        entry.product = fromWide(info->product_string);
        entry.interfaceNumber = info->interface_number;
        entry.usagePage = info->usage_page;
        entry.usage = info->usage;
        result.append(entry);
    }
    hid_free_enumeration(list);
    return result;
}

std::unique_ptr<HidDeviceHandle> NativeDeviceAccess::hidOpen(const QByteArray &path)
{
    hid_device *device = hid_open_path(path.constData());
    if (!device)
        return nullptr;
    return std::make_unique<NativeHidHandle>(device);
}

QString NativeDeviceAccess::hidPortPath(const QByteArray &path) const
{
    return HidrawPortLocator().portPath(QString::fromUtf8(path));
}

QByteArray NativeDeviceAccess::hidReportDescriptor(const QByteArray &path) const
{
    return HidrawPortLocator().reportDescriptor(QString::fromUtf8(path));
}

std::unique_ptr<UsbSession> NativeDeviceAccess::usbSession(int *error)
{
    libusb_context *context = nullptr;
    *error = libusb_init(&context);
    if (*error != 0)
        return nullptr;
    return std::make_unique<NativeUsbSession>(context);
}

QString NativeDeviceAccess::usbErrorName(int code) const
{
    return QString::fromLatin1(libusb_error_name(code));
}

QList<int> NativeDeviceAccess::usbVersion() const
{
    const libusb_version *version = libusb_get_version();
    return {version->major, version->minor, version->micro, version->nano};
}
