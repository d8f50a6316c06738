/*
 * Stands in for libusb below the device layer, with the devices vector as the bus. Listing hands
 * out references to its entries, open() turns one into a handle, and most later calls resolve that
 * handle through live(), which refuses it once the device has dropped off. Bulk and interrupt
 * transfers share transfer(), which serves either scripted answers or a simulated upgrade device.
 * Since references and handles hold positions in the vector, entries must not be removed or
 * reordered while they are in use.
 */
#include "simusbbackend.h"

#include <algorithm>
#include <cstring>
#include <libusb.h>

namespace {

// Holds a position instead of a pointer because add() may reallocate the vector. The generation is
// the one the device had when it was opened.
struct SimHandle
{
    std::size_t index;
    int generation;
};

SimHandle *sim(burnlet::usb_handle *handle)
{
    return reinterpret_cast<SimHandle *>(handle);
}

} // namespace

int SimUsbBackend::add(Device device)
{
    devices.push_back(std::move(device));
    return int(devices.size()) - 1;
}

int SimUsbBackend::init()
{
    return 0;
}

void SimUsbBackend::exit()
{
}

int SimUsbBackend::device_list(std::vector<burnlet::usb_system_device> &list)
{
    list.clear();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        Device &d = devices[i];
        // Each listing uses up one absence: with a count of 1, the next listing omits the device
        // and the one after shows it again.
        if (d.offlineListings > 0) {
            --d.offlineListings;
            continue;
        }
        burnlet::usb_system_device s;
        s.bus = d.bus;
        s.ports = d.ports;
        s.port_count = int(d.ports.size());
        s.address = d.address;
        s.device_class = d.deviceClass;
        s.vendor_id = d.vendorId;
        s.product_id = d.productId;
        // One is added so that the first device's reference isn't null; open() subtracts it. The
        // position in this list wouldn't do, as absent devices are skipped.
        s.ref = reinterpret_cast<void *>(i + 1);
        list.push_back(s);
    }
    return int(list.size());
}

void SimUsbBackend::free_device_list(std::vector<burnlet::usb_system_device> &list)
{
    list.clear();
}

int SimUsbBackend::open(const burnlet::usb_system_device &device, burnlet::usb_handle **handle)
{
    const std::size_t index = reinterpret_cast<std::size_t>(device.ref) - 1;
    Device &d = devices.at(index);
    calls.push_back("open");
    // A refused open is still recorded in calls, but it creates no handle and leaves openHandles
    // unchanged.
    if (d.accessDenied)
        return LIBUSB_ERROR_ACCESS;
    *handle = reinterpret_cast<burnlet::usb_handle *>(new SimHandle{index, d.generation});
    ++openHandles;
    return 0;
}

void SimUsbBackend::close(burnlet::usb_handle *handle)
{
    // Doesn't go through live(), so the handle of a device that has dropped off is still freed and
    // counted.
    calls.push_back("close");
    --openHandles;
    delete sim(handle);
}

SimUsbBackend::Device *SimUsbBackend::live(burnlet::usb_handle *handle)
{
    Device &d = devices.at(sim(handle)->index);
    // A changed generation kills a handle for good, even after the device is listed again. A
    // device still absent from the listings is out of reach for newer handles too.
    if (d.generation != sim(handle)->generation || d.offlineListings > 0)
        return nullptr;
    return &d;
}

int SimUsbBackend::claim_interface(burnlet::usb_handle *handle, int)
{
    calls.push_back("claim");
    Device *d = live(handle);
    if (!d)
        return LIBUSB_ERROR_NO_DEVICE;
    // The claim stays busy until detach_kernel_driver() has cleared the flag.
    if (d->kernelDriverBound)
        return LIBUSB_ERROR_BUSY;
    d->claimed = true;
    return 0;
}

int SimUsbBackend::release_interface(burnlet::usb_handle *handle, int)
{
    calls.push_back("release");
    // Releasing succeeds even when the device is gone, but then changes nothing.
    if (Device *d = live(handle))
        d->claimed = false;
    return 0;
}

int SimUsbBackend::detach_kernel_driver(burnlet::usb_handle *handle, int)
{
    calls.push_back("detach");
    Device *d = live(handle);
    // A vanished device and one without a bound driver give the same result.
    if (!d || !d->kernelDriverBound)
        return LIBUSB_ERROR_NOT_FOUND;
    d->kernelDriverBound = false;
    return 0;
}

int SimUsbBackend::attach_kernel_driver(burnlet::usb_handle *handle, int)
{
    calls.push_back("attach");
    if (Device *d = live(handle))
        d->kernelDriverBound = true;
    return 0;
}

int SimUsbBackend::active_config(burnlet::usb_handle *handle, std::vector<burnlet::usb_interface_desc> &interfaces)
{
    Device *d = live(handle);
    if (!d)
        return LIBUSB_ERROR_NO_DEVICE;
    // The endpoint type follows the interface class: interrupt for HID, bulk otherwise. Both kinds
    // offer 0x81 for IN and 0x02 for OUT, where bit 0x80 marks the direction.
    const std::uint8_t type = d->interfaceClass == LIBUSB_CLASS_HID ? LIBUSB_TRANSFER_TYPE_INTERRUPT
                                                                    : LIBUSB_TRANSFER_TYPE_BULK;
    burnlet::usb_alt_setting alt;
    alt.interface_class = d->interfaceClass;
    alt.endpoints = {{0x81, type}, {0x02, type}};
    interfaces = {{alt}};
    return 0;
}

void SimUsbBackend::dropOff(Device &device, std::uint8_t stage)
{
    device.offlineListings = listingsOffline;
    // This invalidates every open handle, even with listingsOffline at 0. The read buffer is
    // emptied as well, so no remainder of an old answer reaches the next connection.
    ++device.generation;
    device.readBuffer.clear();
    device.claimed = false;
    device.aic->restart(stage);
}

int SimUsbBackend::transfer(burnlet::usb_handle *handle, std::uint8_t endpoint, std::uint8_t *data, int length,
                            int *transferred, bool interrupt)
{
    *transferred = 0;
    Device *d = live(handle);
    if (!d || (!d->aic && !d->scripted))
        return LIBUSB_ERROR_NO_DEVICE;
    // Injected failures come after the check for a live device, so a missing one doesn't use them
    // up. They also precede recording and data handling, so a failed OUT isn't recorded and a
    // failed IN loses no queued answer.
    if (failNextTransfers > 0) {
        --failNextTransfers;
        return failCode;
    }
    if (!(endpoint & 0x80) && recordOutTransfers)
        outTransfers.emplace_back(data, data + length);
    if (d->scripted) {
        if (!(endpoint & 0x80)) {
            *transferred = length;
            return 0;
        }
        if (d->scriptedIn.empty())
            return LIBUSB_ERROR_TIMEOUT;
        // One read consumes a whole answer; bytes beyond the requested length are dropped.
        std::vector<std::uint8_t> answer = d->scriptedIn.front();
        d->scriptedIn.erase(d->scriptedIn.begin());
        const std::size_t take = std::min<std::size_t>(std::size_t(length), answer.size());
        std::memcpy(data, answer.data(), take);
        *transferred = int(take);
        return 0;
    }
    SimAicDevice &aic = *d->aic;
    if (!(endpoint & 0x80)) {
        // Interrupt reports carry the packet padded to 1024 bytes.
        const std::size_t useful = interrupt ? std::min<std::size_t>(std::size_t(length), aic.pendingOutBytes())
                                             : std::size_t(length);
        // A 31-byte wrapper in a 1024-byte report feeds just 31 bytes. The other 993 would
        // otherwise be taken for the start of the next packet.
        aic.feed(data, useful);
        // The device comes back in the stage it had, whereas a queued restart below moves it to
        // stageAfterRestart. In both cases the host sees an I/O error with nothing transferred.
        if (aic.unplugDue()) {
            aic.clearUnplug();
            dropOff(*d, aic.stage);
            return LIBUSB_ERROR_IO;
        }
        *transferred = length;
        return 0;
    }
    if (d->readBuffer.empty()) {
        auto segment = aic.nextSegment();
        if (!segment)
            return LIBUSB_ERROR_TIMEOUT;
        if (segment->restart) {
            dropOff(*d, aic.stageAfterRestart);
            return LIBUSB_ERROR_IO;
        }
        // For interrupt reads the piece is padded with zeros to full 1024-byte reports: 13 bytes
        // become 1024, while 2048 stay as they are.
        d->readBuffer = segment->bytes;
        if (interrupt)
            d->readBuffer.resize((d->readBuffer.size() + 1023) / 1024 * 1024, 0);
    }
    const std::size_t take = std::min<std::size_t>(std::size_t(length), d->readBuffer.size());
    std::memcpy(data, d->readBuffer.data(), take);
    // An interrupt reader gets the rest in later calls, so a 2048-byte piece takes two reads of
    // 1024.
    d->readBuffer.erase(d->readBuffer.begin(), d->readBuffer.begin() + long(take));
    if (!interrupt)
        d->readBuffer.clear(); // a bulk read takes one whole piece
    *transferred = int(take);
    return 0;
}

int SimUsbBackend::bulk_transfer(burnlet::usb_handle *handle, std::uint8_t endpoint, std::uint8_t *data, int length,
                                 int *transferred, unsigned)
{
    // The timeout is ignored here and in interrupt_transfer(): a read with nothing queued reports
    // LIBUSB_ERROR_TIMEOUT at once.
    return transfer(handle, endpoint, data, length, transferred, false);
}

int SimUsbBackend::interrupt_transfer(burnlet::usb_handle *handle, std::uint8_t endpoint, std::uint8_t *data,
                                      int length, int *transferred, unsigned)
{
    return transfer(handle, endpoint, data, length, transferred, true);
}
