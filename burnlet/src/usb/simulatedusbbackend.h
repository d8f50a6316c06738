#pragma once

#include "usb/usbbackend.h"

namespace burnlet {

// The USB backend on the process's simulated bus (platform/kxlibrary's KXSimulatedUsbBus),
// the one Flashwright uses: with the environment variable TREVIX_SIMULATED_USB_BUS set,
// Burnlet lists and burns the boot loaders it names (KXSimulatedBusEnvironment) without
// hardware. Bulk transfers go to the simulated devices; their reads never wait, a device with
// nothing to say reports a time-out at once.
class SimulatedUsbBackend : public UsbBackend
{
public:
    // Puts the devices the environment variable lists on the bus.
    SimulatedUsbBackend();

    int init() override;
    void exit() override;
    int device_list(std::vector<usb_system_device> &devices) override;
    void free_device_list(std::vector<usb_system_device> &devices) override;
    int open(const usb_system_device &device, usb_handle **handle) override;
    void close(usb_handle *handle) override;
    int claim_interface(usb_handle *handle, int interface) override;
    int release_interface(usb_handle *handle, int interface) override;
    int detach_kernel_driver(usb_handle *handle, int interface) override;
    int attach_kernel_driver(usb_handle *handle, int interface) override;
    int active_config(usb_handle *handle, std::vector<usb_interface_desc> &interfaces) override;
    int bulk_transfer(usb_handle *handle, uint8_t endpoint, uint8_t *data, int length, int *transferred,
                      unsigned timeout_ms) override;
    int interrupt_transfer(usb_handle *handle, uint8_t endpoint, uint8_t *data, int length, int *transferred,
                           unsigned timeout_ms) override;
};

// Whether the environment selects the simulated bus.
bool simulated_usb_bus_selected();

} // namespace burnlet
