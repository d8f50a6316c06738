/*
 * Implements the USB backend interface on in-process simulated devices, answering with libusb's
 * codes so that callers need not tell the two backends apart. Listing puts a heap-allocated shared
 * pointer into each entry's ref, and opening copies it into a new handle, so the list can be freed
 * while a handle stays open. Claiming, reading the configuration and bulk transfers go through
 * that handle. Lists and handles must each be given back through this backend, which alone knows
 * their real types.
 */
#include "usb/simulatedusbbackend.h"

#include "kxlibrary/kxsimulatedbusenvironment.h"
#include "kxlibrary/kxsimulatedusbbus.h"

#include <libusb.h>

#include <QByteArray>

#include <cstring>
#include <memory>

namespace burnlet {

namespace {

// What a handle of this backend holds: the device it was opened on.
struct SimulatedHandle
{
    // Shared ownership keeps the object alive for the handle even if the bus lets go of it;
    // whether it is still plugged in is asked through present.
    std::shared_ptr<KXSimulatedUsbDevice> device;
};

SimulatedHandle *simulated(usb_handle *handle)
{
    return reinterpret_cast<SimulatedHandle *>(handle);
}

// False for a null handle as well as for a device that has left the bus, so callers need one test
// for both.
bool present(usb_handle *handle)
{
    return handle && simulated(handle)->device->isPresent();
}

} // namespace

SimulatedUsbBackend::SimulatedUsbBackend()
{
    KXSimulatedBusEnvironment::attachListedDevices();
}

int SimulatedUsbBackend::init()
{
    return 0;
}

void SimulatedUsbBackend::exit() {}

// The clear at the start does not delete the refs of an earlier listing, so a filled list must
// first go through free_device_list.
int SimulatedUsbBackend::device_list(std::vector<usb_system_device> &devices)
{
    devices.clear();
    for (const std::shared_ptr<KXSimulatedUsbDevice> &device : KXSimulatedUsbBus::instance().enumerate()) {
        const KXSimulatedUsbDescription description = device->description();
        usb_system_device entry;
        entry.bus = uint8_t(description.busNumber);
        for (int port : description.portNumbers)
            entry.ports.push_back(uint8_t(port));
        // Taken from the copied path, so port_count and ports agree; a device on ports 1, 3 gets
        // count 2 and address 3.
        entry.port_count = int(entry.ports.size());
        // The simulated bus numbers its devices by their last port.
        entry.address = entry.ports.empty() ? 0 : entry.ports.back();
        entry.vendor_id = description.vendorId;
        entry.product_id = description.productId;
        // The ref field is an untyped pointer, so the shared pointer itself is put on the heap;
        // free_device_list casts it back and deletes it.
        entry.ref = new std::shared_ptr<KXSimulatedUsbDevice>(device);
        devices.push_back(entry);
    }
    return int(devices.size());
}

void SimulatedUsbBackend::free_device_list(std::vector<usb_system_device> &devices)
{
    for (usb_system_device &entry : devices)
        delete static_cast<std::shared_ptr<KXSimulatedUsbDevice> *>(entry.ref);
    devices.clear();
}

int SimulatedUsbBackend::open(const usb_system_device &device, usb_handle **handle)
{
    const auto *held = static_cast<const std::shared_ptr<KXSimulatedUsbDevice> *>(device.ref);
    // The tests run left to right: a null ref and an empty pointer are ruled out before the device
    // is asked to open. A refusal is reported as a missing device, and *handle stays unwritten.
    if (!held || !*held || !(*held)->open())
        return LIBUSB_ERROR_NO_DEVICE;
    *handle = reinterpret_cast<usb_handle *>(new SimulatedHandle{*held});
    return 0;
}

void SimulatedUsbBackend::close(usb_handle *handle)
{
    if (!handle)
        return;
    // The device is closed before the handle is deleted, since the handle may hold the last
    // pointer to it.
    simulated(handle)->device->close();
    delete simulated(handle);
}

int SimulatedUsbBackend::claim_interface(usb_handle *handle, int)
{
    return present(handle) ? 0 : LIBUSB_ERROR_NO_DEVICE;
}

int SimulatedUsbBackend::release_interface(usb_handle *, int)
{
    return 0;
}

int SimulatedUsbBackend::detach_kernel_driver(usb_handle *, int)
{
    return LIBUSB_ERROR_NOT_FOUND; // no driver holds a simulated interface
}

int SimulatedUsbBackend::attach_kernel_driver(usb_handle *, int)
{
    return LIBUSB_ERROR_NOT_FOUND;
}

// Reports one vendor-class interface with a bulk OUT endpoint 0x02 and a bulk IN endpoint 0x81. A
// device without it gives success with an empty list, so callers must check the list as well as
// the code.
int SimulatedUsbBackend::active_config(usb_handle *handle, std::vector<usb_interface_desc> &interfaces)
{
    interfaces.clear();
    if (!present(handle))
        return LIBUSB_ERROR_NO_DEVICE;
    const KXSimulatedUsbDescription description = simulated(handle)->device->description();
    if (description.hasVendorBulkInterface) {
        usb_alt_setting bulk;
        bulk.interface_class = 0xFF;
        bulk.endpoints = {{0x02, LIBUSB_TRANSFER_TYPE_BULK}, {0x81, LIBUSB_TRANSFER_TYPE_BULK}};
        interfaces.push_back({bulk});
    }
    return 0;
}

int SimulatedUsbBackend::bulk_transfer(usb_handle *handle, uint8_t endpoint, uint8_t *data, int length,
                                       int *transferred, unsigned)
{
    *transferred = 0;
    if (!handle)
        return LIBUSB_ERROR_NO_DEVICE;
    KXSimulatedUsbDevice &device = *simulated(handle)->device;
    // Bit 7 of the endpoint address gives the direction: 0x81 reads from the device, 0x02 writes
    // to it.
    if (endpoint & 0x80) {
        QByteArray in;
        const int code = device.bulkRead(endpoint, length, in);
        // Bounds the copy by the caller's buffer: with length 512 and 600 bytes returned, 512 are
        // copied and reported. Data is delivered whatever the code says, so a partial read is not
        // lost.
        const int n = std::min<int>(length, int(in.size()));
        if (n > 0)
            std::memcpy(data, in.constData(), size_t(n));
        *transferred = n;
        return code;
    }
    return device.bulkWrite(endpoint, QByteArray(reinterpret_cast<const char *>(data), length), transferred);
}

int SimulatedUsbBackend::interrupt_transfer(usb_handle *, uint8_t, uint8_t *, int, int *transferred, unsigned)
{
    // The simulated HID boot loaders speak reports, not libusb transfers.
    *transferred = 0;
    return LIBUSB_ERROR_NOT_SUPPORTED;
}

bool simulated_usb_bus_selected()
{
    return KXSimulatedUsbBus::selectedByEnvironment();
}

} // namespace burnlet
