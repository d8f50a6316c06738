// Transport packets: a command block wrapper, the packet data and (mostly) a command status
// wrapper, over USB bulk, USB interrupt reports or the framed serial link.
#include "log/aicupglog.h"
#include "usb/upgdevice.h"
#include "usb/usbbackend.h"

#include <aiccommandblockwrapper.h>
#include <aiccommandstatuswrapper.h>
#include <aiclittleendian.h>

#include <cstring>
#include <vector>

namespace burnlet {

extern uint32_t g_pkt_number;

namespace {

constexpr int kCswSize = static_cast<int>(AicCommandStatusWrapper::kSize);
constexpr int kCbwSize = static_cast<int>(AicCommandBlockWrapper::kSize);
constexpr uint32_t kCswSignature = 0x53425355;

int round_up_reports(int length)
{
    return (length + UPG_INTERRUPT_REPORT - 1) / UPG_INTERRUPT_REPORT * UPG_INTERRUPT_REPORT;
}

bool csw_matches(const uint8_t *csw, uint32_t tag)
{
    return AicLittleEndian::read32(csw) == kCswSignature && AicLittleEndian::read32(csw + 4) == tag;
}

bool on_uart(const upg_device *dev)
{
    return dev->link_mode > UPG_LINK_USB_INTERRUPT;
}

// One piece of a packet over the device's link; the count moved.
int link_send(upg_device *dev, const uint8_t *data, int length)
{
    return on_uart(dev) ? libuart_send(dev->uart, data, length) : libusb_bulk_send(dev, data, length);
}

int link_recv(upg_device *dev, uint8_t *buffer, int length)
{
    return on_uart(dev) ? libuart_recv(dev->uart, buffer, length, aicupg_get_transfer_timeout())
                        : libusb_bulk_recv(dev, buffer, length);
}

// A failed step of a packet: the serial link keeps which step failed.
int fail_step(upg_device *dev, int uart_error)
{
    if (on_uart(dev))
        dev->uart_error = uart_error;
    return 0;
}

// Sends the wrapper announcing a packet; false after its message.
bool send_cbw(upg_device *dev, uint32_t tag, int length, AicCommandBlockWrapper::Direction direction)
{
    const auto cbw = AicCommandBlockWrapper::build(tag, static_cast<uint32_t>(length), direction);
    if (on_uart(dev))
        dev->uart_error = 0;
    pr_debug("Send CBW, tag 0x%x", tag);
    const int rc = link_send(dev, cbw.data(), kCbwSize);
    if (rc != kCbwSize) {
        if (on_uart(dev))
            pr_err(direction == AicCommandBlockWrapper::Direction::Out ? "CBW send error. %d" : "CBW send error. (%d)", rc);
        else
            pr_err("CBW send error, %d", rc);
        fail_step(dev, -1);
        return false;
    }
    pr_debug("  -> ok");
    return true;
}

// Reads the status wrapper that closes a packet; false, with the failed step kept, when 13
// bytes do not come.
bool read_csw(upg_device *dev, uint32_t tag, uint8_t *csw, AicCommandBlockWrapper::Direction direction)
{
    pr_debug("Read CSW, tag 0x%x", tag);
    const int rc = link_recv(dev, csw, kCswSize);
    if (rc == kCswSize)
        return true;
    if (on_uart(dev))
        pr_info("no CSW. (rc=%d)", rc);
    else if (direction == AicCommandBlockWrapper::Direction::Out)
        pr_warn("CSW tag 0x%x, size %d", tag, rc);
    else
        pr_info("no CSW. (rc = %d)", rc);
    fail_step(dev, -3);
    return false;
}

int aicupg_trans_send_pkt_inner(upg_device *dev, const uint8_t *data, int length, bool with_csw)
{
    if (!dev)
        return 0;
    if (length > aicupg_get_trans_pkt_wsize()) {
        pr_err("Data length is over size.");
        return 0;
    }
    const uint32_t tag = g_pkt_number++;
    if (!send_cbw(dev, tag, length, AicCommandBlockWrapper::Direction::Out))
        return 0;
    pr_debug("Send data, len %d", length);
    const int rc = link_send(dev, data, length);
    if (rc != length) {
        if (on_uart(dev))
            pr_err("Send data error %d", rc);
        else
            pr_err("Send data error, %d", rc);
        return fail_step(dev, -2);
    }
    pr_debug("  -> ok");
    if (!with_csw)
        return length;

    uint8_t csw[kCswSize] = {};
    if (!read_csw(dev, tag, csw, AicCommandBlockWrapper::Direction::Out))
        return 0;
    // On USB the wrapper can arrive three bytes late: realign and read the missing bytes.
    if (!on_uart(dev) && csw[0] == 0x00 && csw[1] == 0x00 && csw[2] == 0x00 && csw[3] == 0x55) {
        std::memmove(csw, csw + 3, kCswSize - 3);
        if (libusb_bulk_recv(dev, csw + kCswSize - 3, 3) != 3) {
            pr_warn("CSW tag 0x%x, size %d", tag, kCswSize - 3);
            return 0;
        }
    }
    pr_debug("  -> ok");
    if (!csw_matches(csw, tag)) {
        pr_warn("CSW is not matched, Sig %#x, Tag got %#x, expect %#x", AicLittleEndian::read32(csw),
                AicLittleEndian::read32(csw + 4), tag);
        return fail_step(dev, -3);
    }
    return length;
}

} // namespace

int libusb_bulk_send(upg_device *dev, const uint8_t *data, int length)
{
    UsbBackend *usb = usb_backend();
    const unsigned timeout = static_cast<unsigned>(aicupg_get_transfer_timeout());
    int rc = 0;
    if (dev->link_mode == UPG_LINK_USB_INTERRUPT) {
        std::vector<uint8_t> buffer(static_cast<size_t>(round_up_reports(length)), 0);
        std::memcpy(buffer.data(), data, static_cast<size_t>(length));
        for (size_t offset = 0; offset < buffer.size(); offset += UPG_INTERRUPT_REPORT) {
            int moved = 0;
            rc = usb->interrupt_transfer(dev->handle, dev->ep_out, buffer.data() + offset, UPG_INTERRUPT_REPORT,
                                         &moved, timeout);
            dev->last_usb_error = rc;
            if (rc != 0 || moved != UPG_INTERRUPT_REPORT) {
                pr_err("libusb bulk send failed, %s(%d)", usb_error_text(rc), rc);
                return 0;
            }
        }
        return length;
    }
    int moved = 0;
    rc = usb->bulk_transfer(dev->handle, dev->ep_out, const_cast<uint8_t *>(data), length, &moved, timeout);
    dev->last_usb_error = rc;
    if (rc != 0 || moved != length) {
        pr_err("libusb bulk send failed, %s(%d)", usb_error_text(rc), rc);
        return 0;
    }
    return length;
}

int libusb_bulk_recv(upg_device *dev, uint8_t *buffer, int length)
{
    UsbBackend *usb = usb_backend();
    const unsigned timeout = static_cast<unsigned>(aicupg_get_transfer_timeout());
    int rc = 0;
    if (dev->link_mode == UPG_LINK_USB_INTERRUPT) {
        std::vector<uint8_t> reports(static_cast<size_t>(round_up_reports(length)), 0);
        for (size_t offset = 0; offset < reports.size(); offset += UPG_INTERRUPT_REPORT) {
            int moved = 0;
            rc = usb->interrupt_transfer(dev->handle, dev->ep_in, reports.data() + offset, UPG_INTERRUPT_REPORT,
                                         &moved, timeout);
            dev->last_usb_error = rc;
            if (rc != 0 || moved != UPG_INTERRUPT_REPORT)
                return 0;
        }
        std::memcpy(buffer, reports.data(), static_cast<size_t>(length));
        return length;
    }
    int moved = 0;
    rc = usb->bulk_transfer(dev->handle, dev->ep_in, buffer, length, &moved, timeout);
    dev->last_usb_error = rc;
    if (rc != 0 || moved != length) {
        pr_err("libusb bulk recv failed, siz(%d) != len(%d), %s(%d)", moved, length, usb_error_text(rc), rc);
        return 0;
    }
    return length;
}

int aicupg_trans_send_pkt(upg_device *dev, const uint8_t *data, int length)
{
    return aicupg_trans_send_pkt_inner(dev, data, length, true);
}

int aicupg_trans_send_pkt_no_csw(upg_device *dev, const uint8_t *data, int length)
{
    return aicupg_trans_send_pkt_inner(dev, data, length, false);
}

int aicupg_trans_recv_pkt(upg_device *dev, uint8_t *buffer, int length)
{
    if (!dev || length > aicupg_get_trans_pkt_rsize())
        return 0;
    const uint32_t tag = g_pkt_number++;
    if (!send_cbw(dev, tag, length, AicCommandBlockWrapper::Direction::In))
        return 0;
    pr_debug(on_uart(dev) ? "Read data, len %d" : "Recv data, len %d", length);
    const int rc = link_recv(dev, buffer, length);
    if (rc != length) {
        if (on_uart(dev))
            pr_err("Recv data error. (%d)", rc);
        else
            pr_err("Recv data error, %d", rc);
        return fail_step(dev, -2);
    }
    uint8_t csw[kCswSize] = {};
    if (!read_csw(dev, tag, csw, AicCommandBlockWrapper::Direction::In))
        return 0;
    if (!csw_matches(csw, tag)) {
        if (on_uart(dev)) {
            pr_warn("CSW is not matched, Sig %#x, Tag %#x/%#x", AicLittleEndian::read32(csw),
                    AicLittleEndian::read32(csw + 4), tag);
            return fail_step(dev, -3);
        }
        // The device sent its data again in place of the wrapper: treat it as an I/O error,
        // which makes the image upgrade reconnect.
        if (length >= kCswSize && std::memcmp(csw, buffer, kCswSize) == 0) {
            pr_info("Not recv real CSW.");
            dev->last_usb_error = UPG_USB_ERROR_IO;
        }
        return 0;
    }
    pr_debug("  -> ok");
    return length;
}

} // namespace burnlet
