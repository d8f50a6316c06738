// Start and end of the upgrade library, its verbose flag and the packet limits that follow
// the device's stage.
#include "log/aicupglog.h"
#include "protocol/upgcommands.h"
#include "usb/upgdevice.h"
#include "usb/usbbackend.h"

#include <atomic>
#include <new>

namespace burnlet {

namespace {
bool g_initialized = false;
std::atomic<bool> g_verbose{false};
int g_transfer_timeout = 60000;
int g_pkt_rsize = 2048;
int g_pkt_wsize = 2048;
} // namespace

uint32_t g_pkt_number = 0;

int libaicupg_init()
{
    if (g_initialized)
        return 0;
    aicupg_app_proto_init();
    aicupg_trans_init();
    const int rc = usb_backend()->init();
    if (rc < 0) {
        pr_err("libusb_init() failed");
        return rc;
    }
    g_initialized = true;
    return 0;
}

void libaicupg_exit()
{
    if (g_initialized)
        usb_backend()->exit();
    aicupg_trans_exit();
    aicupg_app_proto_exit();
    g_initialized = false;
}

upg_device *upg_device_create(const char *place)
{
    if (libaicupg_init() < 0)
        return nullptr;
    auto *dev = new (std::nothrow) upg_device;
    if (!dev)
        pr_err_at(place, "Failed to malloc for upg_device");
    return dev;
}

int libaicupg_get_link_mode(upg_device *dev)
{
    return dev ? dev->link_mode : -1;
}

void libaicupg_set_verbose(bool verbose)
{
    g_verbose = verbose;
}

bool libaicupg_get_verbose()
{
    return g_verbose;
}

void aicupg_set_transfer_timeout(int ms)
{
    g_transfer_timeout = ms;
}

int aicupg_get_transfer_timeout()
{
    return g_transfer_timeout;
}

void aicupg_set_trans_pkt_size(int size)
{
    g_pkt_rsize = size;
    g_pkt_wsize = size;
}

void aicupg_set_trans_pkt_rsize(int size)
{
    g_pkt_rsize = size;
}

void aicupg_set_trans_pkt_wsize(int size)
{
    g_pkt_wsize = size;
}

int aicupg_get_trans_pkt_rsize()
{
    return g_pkt_rsize;
}

int aicupg_get_trans_pkt_wsize()
{
    return g_pkt_wsize;
}

int aicupg_get_trans_pkt_size()
{
    return g_pkt_rsize;
}

void aicupg_trans_init()
{
    g_pkt_number = 0;
}

void aicupg_trans_exit()
{
    g_pkt_number = 0;
}

} // namespace burnlet
