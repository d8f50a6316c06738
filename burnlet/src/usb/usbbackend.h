#pragma once

// The seam between the device layer and libusb: the few libusb operations Burnlet uses, so
// tests can put a simulated device behind the transfers. Results are libusb's codes.

#include <cstdint>
#include <vector>

namespace burnlet {

struct usb_system_device {
    uint8_t bus = 0;
    std::vector<uint8_t> ports; // hub port path, as libusb_get_port_numbers gives it
    int port_count = 0;         // libusb's result for the path (may be negative)
    uint8_t address = 0;
    uint8_t device_class = 0;
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
    void *ref = nullptr; // the backend's own device reference
};

struct usb_endpoint_desc {
    uint8_t address = 0;
    uint8_t transfer_type = 0; // LIBUSB_TRANSFER_TYPE_*
};

struct usb_alt_setting {
    uint8_t interface_class = 0;
    std::vector<usb_endpoint_desc> endpoints;
};

// One interface of the active configuration: its alternate settings.
using usb_interface_desc = std::vector<usb_alt_setting>;

// Opaque: each backend casts it to its own handle type.
struct usb_handle;

class UsbBackend
{
public:
    virtual ~UsbBackend() = default;

    virtual int init() = 0;
    virtual void exit() = 0;
    // The system's devices; a negative libusb error when the list cannot be had.
    virtual int device_list(std::vector<usb_system_device> &devices) = 0;
    virtual void free_device_list(std::vector<usb_system_device> &devices) = 0;
    virtual int open(const usb_system_device &device, usb_handle **handle) = 0;
    virtual void close(usb_handle *handle) = 0;
    virtual int claim_interface(usb_handle *handle, int interface) = 0;
    virtual int release_interface(usb_handle *handle, int interface) = 0;
    virtual int detach_kernel_driver(usb_handle *handle, int interface) = 0;
    virtual int attach_kernel_driver(usb_handle *handle, int interface) = 0;
    virtual int active_config(usb_handle *handle, std::vector<usb_interface_desc> &interfaces) = 0;
    virtual int bulk_transfer(usb_handle *handle, uint8_t endpoint, uint8_t *data, int length,
                              int *transferred, unsigned timeout_ms) = 0;
    virtual int interrupt_transfer(usb_handle *handle, uint8_t endpoint, uint8_t *data, int length,
                                   int *transferred, unsigned timeout_ms) = 0;
};

// The backend in use: libusb unless a test installed another. Passing nullptr restores libusb.
UsbBackend *usb_backend();
void usb_set_backend(UsbBackend *backend);

const char *usb_error_text(int code);

} // namespace burnlet
