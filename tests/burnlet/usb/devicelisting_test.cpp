// The USB listing of -l: every upgrade device with its own hardware information.
#include "logcapture.h"
#include "simusbbackend.h"

#include <cli/frontend.h>
#include <usb/upgdevice.h>

#include <gtest/gtest.h>

using namespace burnlet;

// Puts two devices with different stages, flags and positions on the simulated bus and compares
// the complete printed listing. The hardware information of each device has to come from that
// device, so text repeated from the first would show up in the second entry.
TEST(DeviceListingTest, EachDeviceShowsItsOwnHardwareInformation)
{
    SimUsbBackend usb;
    SimAicDevice first, second;
    first.stage = 0;
    second.stage = 1;
    // The listing prints the masked flag and not a yes or no, so this bit appears as "Encrypt
    // boot: 2" while "Secure boot" stays 0.
    second.flags = 0x02;
    SimUsbBackend::Device a;
    a.bus = 1;
    a.ports = {1, 2};
    a.address = 5;
    a.aic = &first;
    // The copy keeps bus 1, so the two differ in port, address, product number, interface class
    // and the simulated device behind them.
    SimUsbBackend::Device b = a;
    b.ports = {3};
    b.address = 9;
    b.productId = 0x8899;
    b.interfaceClass = 3;
    b.aic = &second;
    usb.add(a);
    usb.add(b);
    usb_set_backend(&usb);
    LogCapture log;

    testing::internal::CaptureStdout();
    __get_usbupg_device_list();
    const std::string out = testing::internal::GetCapturedStdout();
    // Cleans up while the simulated backend is still installed. The output was fetched before, so
    // anything printed from here on would not count.
    libaicupg_exit();
    usb_set_backend(nullptr);

    EXPECT_EQ(out, "\nThere are 2 USB device in list:\n\n"
                   "Bus:Port 1:1-2\n\t- Device 5, Class 0\n\t- Boot stage: Boot ROM\n\t- Stage: 0\n"
                   "\t- Secure boot: 0\n\t- Encrypt boot: 0\n\t- Anti-rollback: 0\n\t- Boot device1: 1\n\t- Boot device2: 2\n\n"
                   "Bus:Port 1:3\n\t- Device 9, Class 0\n\t- Boot stage: Bootloader\n\t- Stage: 1\n"
                   "\t- Secure boot: 0\n\t- Encrypt boot: 2\n\t- Anti-rollback: 0\n\t- Boot device1: 1\n\t- Boot device2: 2\n\n");
    // Asking for the hardware information needs an open device, and the listing must close
    // whatever it opened.
    EXPECT_EQ(usb.openHandles, 0);
}
