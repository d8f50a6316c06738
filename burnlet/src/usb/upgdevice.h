#pragma once

// The upgrade library's device layer: start and end of the library, USB upgrade devices found
// and opened by bus and port path, a serial port opened as an upgrade device, and the
// transport packets (command block wrapper, data, status wrapper) over either link.

#include "uart/libuart.h"

#include <cstdint>
#include <string>

namespace burnlet {

struct usb_handle;

enum upg_link_mode { UPG_LINK_USB_BULK = 0, UPG_LINK_USB_INTERRUPT = 1, UPG_LINK_UART = 2 };

constexpr uint16_t AIC_USB_VENDOR_ID = 0x33C3;
constexpr uint16_t AIC_USB_PRODUCT_BULK = 0x6677;
constexpr uint16_t AIC_USB_PRODUCT_HID = 0x8899;
constexpr int UPG_PORT_PATH_LEN = 7;
constexpr int UPG_USB_DEV_LIST_MAX = 16;
constexpr int UPG_INTERRUPT_REPORT = 1024;

// libusb codes the image upgrade treats as a lost device.
constexpr int UPG_USB_ERROR_IO = -1;
constexpr int UPG_USB_ERROR_NO_DEVICE = -4;
constexpr int UPG_USB_ERROR_PIPE = -9;

struct upg_device {
    int link_mode = UPG_LINK_USB_BULK;
    uint8_t busnum = 0;
    uint8_t portnum[UPG_PORT_PATH_LEN] = {};
    usb_handle *handle = nullptr;
    uint8_t ep_out = 0;
    uint8_t ep_in = 0;
    uint8_t intf_class = 0;
    bool kernel_driver_detached = false;
    int last_usb_error = 0;
    uart_conn *uart = nullptr;
    char uart_port[128] = {};
    int uart_error = 0; // 0 none, -1 CBW not sent, -2 data not moved, -3 no or wrong CSW
};

struct usbupg_dev_entry {
    uint8_t busnum;
    uint8_t portnum[UPG_PORT_PATH_LEN];
    uint8_t devaddr;
    uint8_t devclass;
};

int libaicupg_init();
void libaicupg_exit();
int libaicupg_get_link_mode(upg_device *dev);
// A zero-filled device record, starting the library first when needed; none after the
// reason was logged under the caller's place.
upg_device *upg_device_create(const char *place);
void libaicupg_set_verbose(bool verbose);
bool libaicupg_get_verbose();

void aicupg_set_transfer_timeout(int ms);
int aicupg_get_transfer_timeout();
void aicupg_set_trans_pkt_size(int size);
void aicupg_set_trans_pkt_rsize(int size);
void aicupg_set_trans_pkt_wsize(int size);
int aicupg_get_trans_pkt_rsize();
int aicupg_get_trans_pkt_wsize();
int aicupg_get_trans_pkt_size();
void aicupg_trans_init();
void aicupg_trans_exit();

int upg_usb_dev_get_list(usbupg_dev_entry *list);
upg_device *upg_usb_dev_open(uint8_t busnum, const uint8_t *portnum);
void upg_usb_dev_close(upg_device *dev);
int upg_usb_dev_get_last_error(upg_device *dev);
int upg_usb_dev_get_number(upg_device *dev, uint8_t *busnum, uint8_t *portnum);
// "Bus:Port 1:1-2-3": the bus, then the port path up to its first 0.
std::string upg_usb_position_text(uint8_t busnum, const uint8_t *portnum);
// Whether the last failed opening was refused by the system (no access to the device node).
bool upg_usb_dev_access_denied();

upg_device *upg_uart_dev_open(const char *port_name, uart_state_callback callback);
void upg_uart_dev_close(upg_device *dev);
int upg_uart_dev_status(upg_device *dev);
int upg_uart_dev_get_last_error(upg_device *dev);
int upg_uart_dev_get_baudrate(upg_device *dev);
int upg_uart_dev_set_baudrate(upg_device *dev, int rate);
int upg_uart_dev_set_default_baudrate(upg_device *dev);
int upg_uart_reset_block_number(upg_device *dev);

int libusb_bulk_send(upg_device *dev, const uint8_t *data, int length);
int libusb_bulk_recv(upg_device *dev, uint8_t *buffer, int length);

int aicupg_trans_send_pkt(upg_device *dev, const uint8_t *data, int length);
int aicupg_trans_send_pkt_no_csw(upg_device *dev, const uint8_t *data, int length);
int aicupg_trans_recv_pkt(upg_device *dev, uint8_t *buffer, int length);

} // namespace burnlet
