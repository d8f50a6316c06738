#pragma once

// Writing an AIC.FW image to a device component by component, following the device across
// the restarts that executable components cause.

#include <cstdint>

namespace burnlet {

struct upg_device;

constexpr int IMAGE_FILTER_MAX = 32;
constexpr int IMAGE_FILTER_NAME_MAX = 63;

// Pauses and tries of the image layer; tests shorten them.
struct image_timing {
    int ping_tries = 10;
    int ping_pause_ms = 1000;
    int reconnect_tries = 10;
    int reconnect_pause_ms = 2000;
    int uart_wait_checks = 3;
    int uart_wait_pause_ms = 1000;
};

void libaicimg_set_timing(const image_timing &timing);

void libaicimg_set_verbose(bool verbose);
void libaicimg_set_progress(bool progress);
void libaicimg_set_device_log(bool show);
void libaicimg_set_max_baudrate(unsigned rate);
unsigned libaicimg_get_max_baudrate();
bool check_in_uboot_stage();
// Forgets the stage seen so far (each upgrade run starts from the device's own answer).
void libaicimg_reset_stage();

// Whether a component list fits the filter (at most 32 names, each with its prefix at most
// 63 characters).
bool image_component_list_fits(const char *fwc_list);

int image_do_upgrade(upg_device *dev, const char *path, const char *fwc_list, uint8_t *portnum);
int __ping_device(upg_device *dev);
void show_device_log(upg_device *dev);
upg_device *__wait_usb_device_connect(uint8_t busnum, const uint8_t *portnum);

} // namespace burnlet
