// The real USB backend: libusb-1.0 with one context for the run.
#include "usb/usbbackend.h"

#include "usb/simulatedusbbackend.h"

#include <libusb.h>

namespace burnlet {

namespace {

// The opaque handle of this backend is libusb's own handle.
libusb_device_handle *native(usb_handle *handle)
{
    return reinterpret_cast<libusb_device_handle *>(handle);
}

// Maps the backend interface onto libusb calls, passing libusb's negative codes through unchanged.
// The calls that take a device or handle rely on init having succeeded and exit not yet having
// run. The device list and the handles have separate lifetimes: the list is given back through
// free_device_list, a handle through close.
class LibusbBackend : public UsbBackend
{
public:
    int init() override
    {
        // A repeated init keeps the existing context and reports success, so handles opened on it
        // stay valid.
        if (m_context)
            return 0;
        return libusb_init(&m_context);
    }

    void exit() override
    {
        if (m_context)
            libusb_exit(m_context);
        // Cleared so that a second exit does nothing and a later init creates a fresh context.
        m_context = nullptr;
    }

    // Fills the list with devices that each carry a reference of their own, and returns their
    // number or a negative libusb code, in which case the list is empty. The caller must pass the
    // list to free_device_list before reusing it, since the clear at the start drops no
    // references.
    int device_list(std::vector<usb_system_device> &devices) override
    {
        devices.clear();
        libusb_device **list = nullptr;
        const ssize_t count = libusb_get_device_list(m_context, &list);
        if (count < 0)
            return static_cast<int>(count);
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device *dev = list[i];
            libusb_device_descriptor desc{};
            // A device whose descriptor cannot be read is left out, so the result can be smaller
            // than libusb's count.
            if (libusb_get_device_descriptor(dev, &desc) != 0)
                continue;
            usb_system_device d;
            d.bus = libusb_get_bus_number(dev);
            d.address = libusb_get_device_address(dev);
            d.device_class = desc.bDeviceClass;
            d.vendor_id = desc.idVendor;
            d.product_id = desc.idProduct;
            // USB allows a path of at most seven ports, so eight entries are enough.
            uint8_t ports[8] = {};
            // May be 0, as for a root hub, or a negative code; ports then stays empty, and
            // port_count keeps the value.
            d.port_count = libusb_get_port_numbers(dev, ports, sizeof ports);
            if (d.port_count > 0)
                d.ports.assign(ports, ports + d.port_count);
            // Freeing the list below drops the reference libusb took for each device; this extra
            // one keeps the pointer in ref valid until free_device_list.
            d.ref = libusb_ref_device(dev);
            devices.push_back(d);
        }
        libusb_free_device_list(list, 1);
        return static_cast<int>(devices.size());
    }

    // Gives back the reference taken for each entry. An opened handle holds its own reference in
    // libusb, so the list may be freed while the handle is in use.
    void free_device_list(std::vector<usb_system_device> &devices) override
    {
        for (usb_system_device &d : devices)
            libusb_unref_device(static_cast<libusb_device *>(d.ref));
        devices.clear();
    }

    int open(const usb_system_device &device, usb_handle **handle) override
    {
        // Opened into a local, so *handle is written only on success.
        libusb_device_handle *h = nullptr;
        const int rc = libusb_open(static_cast<libusb_device *>(device.ref), &h);
        if (rc != 0)
            return rc;
        *handle = reinterpret_cast<usb_handle *>(h);
        return 0;
    }

    void close(usb_handle *handle) override
    {
        if (!handle)
            return;
        libusb_close(native(handle));
    }

    int claim_interface(usb_handle *handle, int interface) override
    {
        return libusb_claim_interface(native(handle), interface);
    }

    int release_interface(usb_handle *handle, int interface) override
    {
        return libusb_release_interface(native(handle), interface);
    }

    int detach_kernel_driver(usb_handle *handle, int interface) override
    {
        return libusb_detach_kernel_driver(native(handle), interface);
    }

    int attach_kernel_driver(usb_handle *handle, int interface) override
    {
        return libusb_attach_kernel_driver(native(handle), interface);
    }

    // Copies the descriptor tree of the active configuration, interface by interface and setting
    // by setting, into plain vectors, so nothing returned points into libusb's memory. On an error
    // the vector is empty and the code is returned.
    int active_config(usb_handle *handle, std::vector<usb_interface_desc> &interfaces) override
    {
        interfaces.clear();
        libusb_config_descriptor *config = nullptr;
        const int rc = libusb_get_active_config_descriptor(libusb_get_device(native(handle)), &config);
        if (rc != 0)
            return rc;
        for (int i = 0; i < config->bNumInterfaces; ++i) {
            const libusb_interface &intf = config->interface[i];
            usb_interface_desc settings;
            for (int a = 0; a < intf.num_altsetting; ++a) {
                const libusb_interface_descriptor &alt = intf.altsetting[a];
                usb_alt_setting s;
                s.interface_class = alt.bInterfaceClass;
                for (int e = 0; e < alt.bNumEndpoints; ++e) {
                    const libusb_endpoint_descriptor &ep = alt.endpoint[e];
                    // The low two bits of bmAttributes are the transfer type, 2 for bulk and 3 for
                    // interrupt; the higher bits are masked off so that the value can be compared
                    // directly.
                    s.endpoints.push_back({ep.bEndpointAddress, static_cast<uint8_t>(ep.bmAttributes & 0x03)});
                }
                settings.push_back(s);
            }
            interfaces.push_back(settings);
        }
        libusb_free_config_descriptor(config);
        return 0;
    }

    // A timeout can still have moved part of the data, so *transferred matters even when the code
    // is not 0. In libusb a timeout of 0 means waiting without limit.
    int bulk_transfer(usb_handle *handle, uint8_t endpoint, uint8_t *data, int length, int *transferred,
                      unsigned timeout_ms) override
    {
        return libusb_bulk_transfer(native(handle), endpoint, data, length, transferred, timeout_ms);
    }

    int interrupt_transfer(usb_handle *handle, uint8_t endpoint, uint8_t *data, int length, int *transferred,
                           unsigned timeout_ms) override
    {
        return libusb_interrupt_transfer(native(handle), endpoint, data, length, transferred, timeout_ms);
    }

private:
    libusb_context *m_context = nullptr;
};

LibusbBackend g_libusb;

// The simulated bus when the environment asks for it (as Flashwright does), else libusb.
UsbBackend *defaultBackend()
{
    if (simulated_usb_bus_selected()) {
        // A local static is built on first use, so its constructor, which attaches the listed
        // devices, runs only when the simulated bus is selected, and only once.
        static SimulatedUsbBackend simulatedBus;
        return &simulatedBus;
    }
    return &g_libusb;
}

// Null until the first usb_backend or usb_set_backend call. It owns nothing: a backend put here
// must outlive its use.
UsbBackend *g_backend = nullptr;

} // namespace

UsbBackend *usb_backend()
{
    if (!g_backend)
        g_backend = defaultBackend();
    return g_backend;
}

// Null brings back the default choice. The backend being replaced is neither exited nor deleted,
// so handles and lists from it must be given back through it, not through the new one.
void usb_set_backend(UsbBackend *backend)
{
    g_backend = backend ? backend : defaultBackend();
}

// Gives the constant's name, such as LIBUSB_ERROR_IO for -1; the string is static in libusb and
// must not be freed.
const char *usb_error_text(int code)
{
    return libusb_error_name(code);
}

} // namespace burnlet
