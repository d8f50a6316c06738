#pragma once

// A USB system for the device layer's backend seam: any number of devices at bus and port
// positions, some of them simulated ArtInChip upgrade devices that answer transfers.

#include "simaicdevice.h"

#include <usb/usbbackend.h>

#include <cstdint>
#include <string>
#include <vector>

class SimUsbBackend : public burnlet::UsbBackend
{
public:
    struct Device
    {
        std::uint8_t bus = 1;
        std::vector<std::uint8_t> ports;
        std::uint16_t vendorId = 0x33C3;
        std::uint16_t productId = 0x6677;
        std::uint8_t address = 1;
        std::uint8_t deviceClass = 0;
        std::uint8_t interfaceClass = 0xFF; // 3: HID class
        bool kernelDriverBound = false;
        bool accessDenied = false;
        SimAicDevice *aic = nullptr; // null: a device that is not an upgrade device
        // Without a simulated device: every OUT transfer is recorded and IN transfers take
        // these answers in order.
        bool scripted = false;
        std::vector<std::vector<std::uint8_t>> scriptedIn;
        // Internal: listings the device still misses after dropping off, and its generation
        // (handles of an older generation are dead).
        int offlineListings = 0;
        int generation = 0;
        bool claimed = false;
        std::vector<std::uint8_t> readBuffer;
    };

    std::vector<Device> devices;
    std::vector<std::string> calls;   // claim, detach, release, attach, close, open
    std::vector<std::vector<std::uint8_t>> outTransfers; // every OUT transfer, as sent
    bool recordOutTransfers = true;
    int listingsOffline = 1;          // listings a device misses after it drops off
    int openHandles = 0;
    int failNextTransfers = 0;        // transfers that fail with failCode
    int failCode = -7;                // LIBUSB_ERROR_TIMEOUT

    int add(Device device);

    int init() override;
    void exit() override;
    int device_list(std::vector<burnlet::usb_system_device> &list) override;
    void free_device_list(std::vector<burnlet::usb_system_device> &list) override;
    int open(const burnlet::usb_system_device &device, burnlet::usb_handle **handle) override;
    void close(burnlet::usb_handle *handle) override;
    int claim_interface(burnlet::usb_handle *handle, int interface) override;
    int release_interface(burnlet::usb_handle *handle, int interface) override;
    int detach_kernel_driver(burnlet::usb_handle *handle, int interface) override;
    int attach_kernel_driver(burnlet::usb_handle *handle, int interface) override;
    int active_config(burnlet::usb_handle *handle, std::vector<burnlet::usb_interface_desc> &interfaces) override;
    int bulk_transfer(burnlet::usb_handle *handle, std::uint8_t endpoint, std::uint8_t *data, int length,
                      int *transferred, unsigned timeout_ms) override;
    int interrupt_transfer(burnlet::usb_handle *handle, std::uint8_t endpoint, std::uint8_t *data, int length,
                           int *transferred, unsigned timeout_ms) override;

private:
    Device *live(burnlet::usb_handle *handle);
    void dropOff(Device &device, std::uint8_t stage);
    int transfer(burnlet::usb_handle *handle, std::uint8_t endpoint, std::uint8_t *data, int length,
                 int *transferred, bool interrupt);
};
