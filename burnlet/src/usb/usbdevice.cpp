// ArtInChip upgrade devices on USB: listing, opening by bus and port path, closing.
#include "log/aicupglog.h"
#include "usb/upgdevice.h"
#include "usb/usbbackend.h"

#include <cstring>
#include <new>
#include <libusb.h>
#include <string>

namespace burnlet {

namespace {

bool g_access_denied = false;

bool is_aic_dev(const usb_system_device &d)
{
    return d.vendor_id == AIC_USB_VENDOR_ID
        && (d.product_id == AIC_USB_PRODUCT_BULK || d.product_id == AIC_USB_PRODUCT_HID);
}

// Takes interface 0, from its kernel driver when one holds it.
bool claim_interface(upg_device *dev)
{
    UsbBackend *usb = usb_backend();
    if (usb->claim_interface(dev->handle, 0) == 0)
        return true;
    if (usb->detach_kernel_driver(dev->handle, 0) == 0)
        dev->kernel_driver_detached = true;
    if (usb->claim_interface(dev->handle, 0) == 0)
        return true;
    pr_err_at("__claim_interface", "libusb_claim_interface() failed");
    return false;
}

bool find_endpoints(upg_device *dev)
{
    std::vector<usb_interface_desc> interfaces;
    if (usb_backend()->active_config(dev->handle, interfaces) != 0)
        return false;
    for (const usb_interface_desc &intf : interfaces) {
        for (const usb_alt_setting &alt : intf) {
            for (const usb_endpoint_desc &ep : alt.endpoints) {
                if (ep.transfer_type != LIBUSB_TRANSFER_TYPE_BULK && ep.transfer_type != LIBUSB_TRANSFER_TYPE_INTERRUPT)
                    continue;
                if (ep.address & 0x80)
                    dev->ep_in = ep.address;
                else
                    dev->ep_out = ep.address;
            }
            dev->intf_class = alt.interface_class;
        }
    }
    return true;
}

// Opens one system device into dev; false (with the reason noted) when the system refuses.
bool open_system_device(upg_device *dev, const usb_system_device &d)
{
    const int rc = usb_backend()->open(d, &dev->handle);
    if (rc == LIBUSB_ERROR_ACCESS)
        g_access_denied = true;
    if (rc != 0) {
        if (libaicupg_get_verbose())
            pr_err_at("upg_usb_dev_open", "libusb_open() failed rc = %d, %s", rc, usb_error_text(rc));
        dev->handle = nullptr;
        return false;
    }
    return true;
}

} // namespace

std::string upg_usb_position_text(uint8_t busnum, const uint8_t *portnum)
{
    std::string text = "Bus:Port " + std::to_string(busnum) + ":";
    for (int i = 0; i < UPG_PORT_PATH_LEN && portnum[i]; ++i)
        text += (i ? "-" : "") + std::to_string(portnum[i]);
    return text;
}

int upg_usb_get_port_numbers(const usb_system_device &d, uint8_t *buffer, int length)
{
    if (d.port_count < 0 || d.port_count > length) {
        pr_err("%s() Invalid port number %d", __func__, d.port_count);
        return -1;
    }
    std::memset(buffer, 0, static_cast<size_t>(length));
    for (int i = 0; i < d.port_count; ++i)
        buffer[i] = d.ports[static_cast<size_t>(i)];
    return d.port_count;
}

bool upg_usb_dev_access_denied()
{
    return g_access_denied;
}

int upg_usb_dev_get_list(usbupg_dev_entry *list)
{
    UsbBackend *usb = usb_backend();
    std::vector<usb_system_device> devices;
    if (usb->device_list(devices) < 0) {
        pr_err("Get usb list failed");
        return -1;
    }
    std::memset(list, 0, sizeof(usbupg_dev_entry) * UPG_USB_DEV_LIST_MAX);

    // Every system device is examined (a machine with many devices can have the upgrade
    // device anywhere in the list); at most 16 upgrade devices are kept.
    int count = 0;
    for (const usb_system_device &d : devices) {
        if (count >= UPG_USB_DEV_LIST_MAX)
            break;
        if (!is_aic_dev(d))
            continue;
        uint8_t path[UPG_PORT_PATH_LEN];
        upg_usb_get_port_numbers(d, path, UPG_PORT_PATH_LEN);
        upg_device *dev = upg_usb_dev_open(d.bus, path);
        if (!dev) {
            pr_err("Error, open USB device failed");
            continue;
        }
        usbupg_dev_entry &e = list[count++];
        e.busnum = d.bus;
        std::memcpy(e.portnum, path, UPG_PORT_PATH_LEN);
        e.devaddr = d.address;
        e.devclass = d.device_class;
        upg_usb_dev_close(dev);
    }
    usb->free_device_list(devices);
    return count > 0 ? count : -1;
}

upg_device *upg_usb_dev_open(uint8_t busnum, const uint8_t *portnum)
{
    upg_device *dev = upg_device_create(__func__);
    if (!dev)
        return nullptr;
    dev->busnum = busnum;
    std::memcpy(dev->portnum, portnum, UPG_PORT_PATH_LEN);
    g_access_denied = false;

    UsbBackend *usb = usb_backend();
    std::vector<usb_system_device> devices;
    if (usb->device_list(devices) < 0) {
        pr_err("libusb_get_device_list() failed");
        delete dev;
        return nullptr;
    }

    bool opened = false;
    if (busnum == 255) {
        // Any upgrade device: the first bulk one, else the first HID-class one.
        for (uint16_t pid : {AIC_USB_PRODUCT_BULK, AIC_USB_PRODUCT_HID}) {
            for (const usb_system_device &d : devices) {
                if (d.vendor_id != AIC_USB_VENDOR_ID || d.product_id != pid)
                    continue;
                if (open_system_device(dev, d)) {
                    // Remember where it sits, so a reconnection looks at the same place.
                    dev->busnum = d.bus;
                    upg_usb_get_port_numbers(d, dev->portnum, UPG_PORT_PATH_LEN);
                    opened = true;
                    break;
                }
            }
            if (opened)
                break;
        }
        if (!opened && libaicupg_get_verbose() && !g_access_denied)
            pr_err("USB device not found!");
    } else {
        const usb_system_device *match = nullptr;
        for (const usb_system_device &d : devices) {
            if (!is_aic_dev(d) || d.bus != busnum)
                continue;
            uint8_t path[UPG_PORT_PATH_LEN];
            upg_usb_get_port_numbers(d, path, UPG_PORT_PATH_LEN);
            if (std::memcmp(path, portnum, UPG_PORT_PATH_LEN) == 0) {
                match = &d;
                break;
            }
        }
        if (!match) {
            if (libaicupg_get_verbose())
                pr_err("%s not found in device list", upg_usb_position_text(busnum, portnum).c_str());
        } else {
            opened = open_system_device(dev, *match);
        }
    }
    usb->free_device_list(devices);

    if (!opened) {
        if (g_access_denied)
            pr_err("Access to the USB upgrade device was refused: install the udev rule "
                   "70-trevix-devices.rules for 33c3:6677 and 33c3:8899, or run as root.");
        delete dev;
        return nullptr;
    }
    if (!claim_interface(dev)) {
        pr_err("FAILED to claim interface.");
        upg_usb_dev_close(dev);
        return nullptr;
    }
    if (!find_endpoints(dev)) {
        pr_err("FAILED to get UU device endpoint addresses!");
        upg_usb_dev_close(dev);
        return nullptr;
    }
    if (dev->intf_class == LIBUSB_CLASS_HID) {
        dev->link_mode = UPG_LINK_USB_INTERRUPT;
        aicupg_set_trans_pkt_size(65536);
        aicupg_set_transfer_timeout(60000);
    }
    return dev;
}

void upg_usb_dev_close(upg_device *dev)
{
    if (!dev)
        return;
    UsbBackend *usb = usb_backend();
    if (dev->handle) {
        usb->release_interface(dev->handle, 0);
        if (dev->kernel_driver_detached)
            usb->attach_kernel_driver(dev->handle, 0);
        usb->close(dev->handle);
    }
    delete dev;
}

int upg_usb_dev_get_last_error(upg_device *dev)
{
    return dev ? dev->last_usb_error : 0;
}

int upg_usb_dev_get_number(upg_device *dev, uint8_t *busnum, uint8_t *portnum)
{
    if (!dev || !busnum || !portnum)
        return -1;
    *busnum = dev->busnum;
    std::memcpy(portnum, dev->portnum, UPG_PORT_PATH_LEN);
    return 0;
}

} // namespace burnlet
