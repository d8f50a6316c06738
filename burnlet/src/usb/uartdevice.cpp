// A serial port opened as an upgrade device: the same handle over the framed serial link.
#include "log/aicupglog.h"
#include "usb/upgdevice.h"

#include <cstring>
#include <new>

namespace burnlet {

// Returns a device whose serial link is open, or null with nothing left to release. The callback
// is handed on to the serial layer.
upg_device *upg_uart_dev_open(const char *port_name, uart_state_callback callback)
{
    upg_device *dev = upg_device_create(__func__);
    if (!dev)
        return nullptr;
    dev->link_mode = UPG_LINK_UART;
    // Copies at most 127 characters; the record starts zero-filled, so the last byte stays 0 and
    // ends a longer name, which is cut.
    std::strncpy(dev->uart_port, port_name, sizeof dev->uart_port - 1);
    dev->uart = libuart_open(dev->uart_port, callback);
    if (!dev->uart) {
        delete dev;
        return nullptr;
    }
    return dev;
}

// Closes the link before freeing the record that points to it; dev must not be used afterwards.
// Null is ignored.
void upg_uart_dev_close(upg_device *dev)
{
    if (!dev)
        return;
    libuart_close(dev->uart);
    delete dev;
}

// Without a device or link the answer is 0, the same value as UART_DETECTING.
int upg_uart_dev_status(upg_device *dev)
{
    return dev && dev->uart ? libuart_status(dev->uart) : 0;
}

int upg_uart_dev_get_last_error(upg_device *dev)
{
    return dev ? dev->uart_error : 0;
}

// Gives -1 when there is no device or no link, so the result needs a check before use as a rate.
int upg_uart_dev_get_baudrate(upg_device *dev)
{
    return dev && dev->uart ? libuart_get_baudrate(dev->uart) : -1;
}

int upg_uart_dev_set_baudrate(upg_device *dev, int rate)
{
    return dev ? libuart_set_max_baudrate(dev->uart, rate) : -1;
}

int upg_uart_dev_set_default_baudrate(upg_device *dev)
{
    return dev ? libuart_set_default_baudrate(dev->uart) : -1;
}

int upg_uart_reset_block_number(upg_device *dev)
{
    return dev ? libuart_reset_block_number(dev->uart) : -1;
}

} // namespace burnlet
