#include "window/hidprobe.h"

#include <QDebug>
#include <QString>

#include <cstdio>
#include <cstring>
#include <hidapi.h>

namespace burnlet {

int test()
{
    if (hid_init() != 0) {
        std::printf("hid_init failed\n");
        return 1;
    }
    hid_device_info *devices = hid_enumerate(0x6603, 0x1011);
    hid_device *opened = nullptr;
    for (hid_device_info *d = devices; d; d = d->next) {
        const wchar_t *product = d->product_string ? d->product_string : L"(null)";
        std::printf("[%04X:%04X] path=%s  iface=%d  prod=\"%ls\"\n", d->vendor_id, d->product_id, d->path,
                    d->interface_number, product);
        qDebug() << "d->vendor_id: " << d->vendor_id << " ,d->product_id: " << d->product_id;
        qDebug() << "d->path: " << d->path;
        qDebug() << "d->interface_number: " << d->interface_number;
        qDebug() << "d->product_string: " << QString::fromWCharArray(product);
        if (opened || d->interface_number != 0)
            continue;
        opened = hid_open_path(d->path);
        std::printf(opened ? "matched & opened!\n" : "matched but open failed\n");
    }
    hid_free_enumeration(devices);
    if (opened) {
        unsigned char report[513] = {};
        std::memcpy(report, "CRT", 3);
        std::memcpy(report + 5, "APPNEW", 6);
        std::printf("hid_write → %d\n", hid_write(opened, report, sizeof report));
        hid_close(opened);
    }
    hid_exit();
    return 1;
}

} // namespace burnlet
