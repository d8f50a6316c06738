// The device listings of -l, over USB and over a serial port.
#include "cli/frontend.h"

#include "log/aicupglog.h"
#include "protocol/upgcommands.h"
#include "usb/upgdevice.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace burnlet {

namespace {

void print_hwinfo(const upg_hwinfo &info)
{
    const uint8_t stage = info.stage();
    if (stage == 2)
        std::printf("\t- Boot stage: Storage R/W Mode\n");
    else if (stage != 0)
        std::printf("\t- Boot stage: Bootloader\n");
    else
        std::printf("\t- Boot stage: Boot ROM\n");
    std::printf("\t- Stage: %d\n", stage);
    std::printf("\t- Secure boot: %d\n", info.flags() & 1);
    std::printf("\t- Encrypt boot: %d\n", info.flags() & 2);
    std::printf("\t- Anti-rollback: %d\n", info.flags() & 4);
    std::printf("\t- Boot device1: %d\n", info.boot_dev1());
    std::printf("\t- Boot device2: %d\n\n", info.boot_dev2());
}

// Each device is asked for its own record, so every entry shows that device's values.
bool __get_device_info(upg_device *dev, upg_hwinfo *info)
{
    *info = upg_hwinfo{};
    return aicupg_cmd_get_hwinfo(dev, info) == 0 && info->valid();
}

} // namespace

void __get_usbupg_device_list()
{
    usbupg_dev_entry list[UPG_USB_DEV_LIST_MAX];
    const int count = upg_usb_dev_get_list(list);
    if (count <= 0) {
        pr_err("No usbupg device is found.\n");
        return;
    }
    std::printf("\nThere are %d USB device in list:\n\n", count);
    for (int i = 0; i < count; ++i) {
        const usbupg_dev_entry &e = list[i];
        upg_device *dev = upg_usb_dev_open(e.busnum, e.portnum);
        if (!dev)
            continue;
        upg_hwinfo info;
        if (__get_device_info(dev, &info)) {
            std::printf("%s\n\t- Device %d, Class %d\n", upg_usb_position_text(e.busnum, e.portnum).c_str(),
                        e.devaddr, e.devclass);
            print_hwinfo(info);
        }
        upg_usb_dev_close(dev);
    }
    std::fflush(stdout);
}

bool __get_uartupg_device_info(const char *port_name)
{
    const auto opened_at = std::chrono::steady_clock::now();
    upg_device *dev = upg_uart_dev_open(port_name, uart_connection_event_cb);
    if (!dev) {
        pr_err("Failed to open upgdevice.\n");
        return false;
    }
    // Bounded like the command path: a port without a device must not hang the listing.
    if (!wait_uart_connected(opened_at)) {
        pr_err("No uart device connected: g_uart_conn_state = %d.\n", g_uart_conn_state.load());
        upg_uart_dev_close(dev);
        return false;
    }
    upg_hwinfo info;
    if (!__get_device_info(dev, &info)) {
        pr_err("Failed to get hardware info.\n");
        upg_uart_dev_close(dev);
        return false;
    }
    std::printf("\nDevice with port %s:\n", port_name);
    print_hwinfo(info);
    std::fflush(stdout);
    upg_uart_dev_close(dev);
    return true;
}

} // namespace burnlet
