// The image upgrade: every component is checked in the file first, then for each one the
// device is asked, the meta sent, the data streamed in block-aligned chunks and the device's
// CRC, burn and run results checked.
#include "image/imageupgrade.h"

#include "common/lockedvalue.h"
#include "image/imagefile.h"
#include "log/aicupglog.h"
#include "protocol/upgcommands.h"
#include "usb/upgdevice.h"
#include "usb/usbbackend.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace burnlet {

namespace {

constexpr const char *kUpgradePlace = "image_do_upgrade_inner";
constexpr const char *kComponentPlace = "__do_fwc_upgrade";
constexpr uint32_t kMaxChunk = 1024 * 1024;

bool g_verbose = false;
bool g_progress = false;
bool g_show_dev_log = false;
unsigned g_max_baudrate = 115200;
bool g_in_uboot = false;
double g_total_file_size = 0;
double g_total_burn_size = 0;

LockedValue<image_timing> g_timing;

image_timing timing()
{
    return g_timing.get();
}

void pause_ms(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool is_uart(upg_device *dev)
{
    return libaicupg_get_link_mode(dev) > UPG_LINK_USB_INTERRUPT;
}

bool is_lost_usb_error(int error)
{
    return error == UPG_USB_ERROR_IO || error == UPG_USB_ERROR_NO_DEVICE || error == UPG_USB_ERROR_PIPE;
}

void print_progress()
{
    if (g_progress && g_total_file_size > 0)
        pr_plain("Progress: %%%.2f", g_total_burn_size / g_total_file_size * 100.0);
}

std::vector<std::string> split_filter(const char *fwc_list)
{
    std::vector<std::string> names;
    if (!fwc_list)
        return names;
    std::string list(fwc_list);
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        names.push_back("image.target." + name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}

bool filter_skips(const std::vector<std::string> &filter, const std::string &name)
{
    if (filter.empty() || name.rfind("image.target", 0) != 0)
        return false;
    for (const std::string &wanted : filter)
        if (wanted == name)
            return false;
    return true;
}

// Whether every partition of the filter is a component of the image; logs the first that is
// not, with the partitions the image holds.
bool filter_names_held(const std::vector<std::string> &filter, const ImageFile &image)
{
    const std::string prefix = "image.target.";
    std::string held;
    for (const fwc_meta &meta : image.metas()) {
        const std::string name = meta.name();
        if (name.rfind(prefix, 0) == 0)
            held += (held.empty() ? "" : ", ") + name.substr(prefix.size());
    }
    for (const std::string &wanted : filter) {
        bool found = false;
        for (const fwc_meta &meta : image.metas())
            found = found || meta.name() == wanted;
        if (!found) {
            pr_err_at(kUpgradePlace, "Error, partition %s is not in the image, which holds: %s.",
                      wanted.substr(prefix.size()).c_str(), held.empty() ? "no partition" : held.c_str());
            return false;
        }
    }
    return true;
}

// Waits for a serial link to report Connected again.
int wait_uart_device_connect(upg_device *dev)
{
    const image_timing t = timing();
    for (int i = 0; i < t.uart_wait_checks; ++i) {
        if (upg_uart_dev_status(dev) == UART_CONNECTED)
            return 0;
        pr_debug_at("__wait_uart_device_connect", "Waiting... %d\n", i);
        pause_ms(t.uart_wait_pause_ms);
    }
    return upg_uart_dev_status(dev) == UART_CONNECTED ? 0 : -1;
}

enum class fwc_outcome { done, failed, stage_switch };

fwc_outcome do_fwc_upgrade(upg_device *dev, FILE *file, const fwc_meta &meta, int *step_result)
{
    const bool executable = check_is_executable_fwc(meta);
    *step_result = -1;

    int rc = aicupg_cmd_set_fwc_meta(dev, meta.raw);
    if (rc < 0) {
        pr_err_at(kComponentPlace, "Error, send fwc meta failed.");
        *step_result = rc;
        return fwc_outcome::failed;
    }
    const int blksiz = aicupg_cmd_get_block_size(dev);
    if (blksiz < 1) {
        pr_err_at(kComponentPlace, "Error, get block size failed.");
        return fwc_outcome::failed;
    }
    const uint32_t block = static_cast<uint32_t>(blksiz);
    const uint32_t chunk = block > kMaxChunk ? block : kMaxChunk / block * block;
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(chunk);
    } catch (const std::bad_alloc &) {
        pr_err_at(kComponentPlace, "Error, malloc failed.");
        return fwc_outcome::failed;
    }
    pr_debug_at(kComponentPlace, "chunksize %d, blksiz %d", static_cast<int>(chunk), blksiz);

    if (aicupg_cmd_send_fwc_data_start(dev, meta.size()) < 0) {
        pr_err_at(kComponentPlace, "Error, start to send fwc data failed.");
        return fwc_outcome::failed;
    }
    std::fseek(file, static_cast<long>(meta.offset()), SEEK_SET);

    const uint32_t full_chunks = meta.size() / chunk;
    for (uint32_t j = 0; j < full_chunks; ++j) {
        if (std::fread(buffer.data(), 1, chunk, file) != chunk) {
            pr_err_at(kComponentPlace, "Error, read fwc data failed.");
            return fwc_outcome::failed;
        }
        g_total_burn_size += chunk;
        if (chunk < kMaxChunk)
            pr_plain("Send the %d block, size %dKB", static_cast<int>(j), static_cast<int>(chunk / 1024));
        else
            pr_plain("Send the %d block, size %dMB", static_cast<int>(j), static_cast<int>(chunk / 1048576));
        if (aicupg_cmd_send_fwc_data_update(dev, buffer.data(), chunk) != static_cast<int>(chunk)) {
            pr_err_at(kComponentPlace, "Error, send fwc data failed.");
            return fwc_outcome::failed;
        }
        print_progress();
    }
    const uint32_t rest = meta.size() % chunk;
    if (rest > 0) {
        if (std::fread(buffer.data(), 1, rest, file) != rest) {
            pr_err_at(kComponentPlace, "Error, read fwc data failed.");
            return fwc_outcome::failed;
        }
        g_total_burn_size += rest;
        const uint32_t filled = (rest + block - 1) / block * block;
        std::memset(buffer.data() + rest, 0, filled - rest);
        pr_plain("Send the last %d", static_cast<int>(filled));
        if (aicupg_cmd_send_fwc_data_update(dev, buffer.data(), filled) != static_cast<int>(filled)) {
            pr_err_at(kComponentPlace, "Error, send fwc data failed.");
            return fwc_outcome::failed;
        }
        print_progress();
    }

    rc = aicupg_cmd_send_fwc_data_final(dev);
    if (executable) {
        if (rc < 0) {
            // The device runs what it was sent and leaves for its next stage.
            pr_info_at(kComponentPlace, "Switching to new stage, please ignore the log message.");
            return fwc_outcome::stage_switch;
        }
        *step_result = 0;
        return fwc_outcome::done;
    }
    if (rc < 0) {
        pr_err_at(kComponentPlace, "Send fwc final data failed. ret %d", rc);
        return fwc_outcome::failed;
    }

    uint32_t crc = 0;
    rc = aicupg_cmd_get_fwc_crc(dev, &crc);
    if (rc < 0) {
        pr_err_at(kComponentPlace, "Error, get fwc crc failed. expect 0x%X, got 0x%X", meta.crc(), crc);
        return fwc_outcome::failed;
    }
    if (crc != meta.crc()) {
        // A target partition written by the boot loader may report 0 for a CRC it does not
        // compute; its burn and run results below still decide.
        if (crc == 0 && meta.name().rfind("image.target.", 0) == 0) {
            pr_warn_at(kComponentPlace, "FWC CRC is not confirmed by the device (0), expect 0x%X", meta.crc());
        } else {
            pr_err_at(kComponentPlace, "Error, get fwc crc failed. expect 0x%X, got 0x%X", meta.crc(), crc);
            return fwc_outcome::failed;
        }
    } else {
        pr_debug_at(kComponentPlace, "FWC CRC is OK");
    }

    uint32_t value = 0;
    rc = aicupg_cmd_get_fwc_burn_result(dev, &value);
    if (rc < 0 || value != 0) {
        pr_err_at(kComponentPlace, "Error, FWC burn result %d failed. return %d", static_cast<int>(value), rc);
        return fwc_outcome::failed;
    }
    pr_debug_at(kComponentPlace, "FWC burn result is OK");
    rc = aicupg_cmd_get_fwc_run_result(dev, &value);
    if (rc < 0 || value != 0) {
        pr_err_at(kComponentPlace, "Error, FWC run result %d failed, return %d", static_cast<int>(value), rc);
        return fwc_outcome::failed;
    }
    pr_debug_at(kComponentPlace, "FWC run result is OK");
    *step_result = 0;
    return fwc_outcome::done;
}

} // namespace

void libaicimg_set_timing(const image_timing &t)
{
    g_timing.set(t);
}

void libaicimg_set_verbose(bool verbose) { g_verbose = verbose; }
void libaicimg_set_progress(bool progress) { g_progress = progress; }
void libaicimg_set_device_log(bool show) { g_show_dev_log = show; }
void libaicimg_set_max_baudrate(unsigned rate) { g_max_baudrate = rate; }
unsigned libaicimg_get_max_baudrate() { return g_max_baudrate; }
bool check_in_uboot_stage() { return g_in_uboot; }
void libaicimg_reset_stage() { g_in_uboot = false; }

bool image_component_list_fits(const char *fwc_list)
{
    const std::vector<std::string> names = split_filter(fwc_list);
    if (names.size() > IMAGE_FILTER_MAX)
        return false;
    for (const std::string &name : names)
        if (name.size() > IMAGE_FILTER_NAME_MAX)
            return false;
    return true;
}

int __ping_device(upg_device *dev)
{
    const image_timing t = timing();
    const bool uart = is_uart(dev);
    if (uart)
        upg_uart_dev_set_default_baudrate(dev);

    upg_hwinfo hwinfo{};
    int rc = -1;
    for (int attempt = 1; attempt <= t.ping_tries; ++attempt) {
        rc = aicupg_cmd_get_hwinfo(dev, &hwinfo);
        if (rc == 0)
            break;
        if (uart) {
            pr_err("The last Uart error: [%d]", rc);
        } else {
            const int error = upg_usb_dev_get_last_error(dev);
            pr_err("The last USB error: [%d] %s", error, usb_error_text(error));
            if (is_lost_usb_error(error))
                return error;
        }
        if (attempt == t.ping_tries) {
            const int error = uart ? rc : upg_usb_dev_get_last_error(dev);
            // A device that answered badly without a transfer error has still failed.
            return error != 0 ? error : -1;
        }
        pause_ms(t.ping_pause_ms);
        pr_info("Ping device ... %d", attempt);
    }
    if (rc != 0)
        return rc;
    pr_debug("Get hwinfo ok");

    if (hwinfo.stage() != 0 && !g_in_uboot) {
        upg_cfg cfg{};
        rc = aicupg_cmd_set_upg_cfg(dev, &cfg);
        if (rc < 0) {
            pr_err("Set upg cfg failed.\n");
            return rc;
        }
    }
    if (hwinfo.stage() == 0) {
        aicupg_set_trans_pkt_size(2048);
        aicupg_set_transfer_timeout(2000);
        return 0;
    }
    if (uart && upg_uart_dev_get_baudrate(dev) != static_cast<int>(g_max_baudrate)) {
        rc = aicupg_cmd_set_uart_args(dev, g_max_baudrate);
        if (rc < 0) {
            pr_err("Set UART args failed.\n");
            return rc;
        }
        rc = upg_uart_dev_set_baudrate(dev, static_cast<int>(g_max_baudrate));
        if (rc < 0) {
            pr_err("Set max baudrate failed.\n");
            return rc;
        }
    }
    aicupg_set_trans_pkt_size(65536);
    aicupg_set_transfer_timeout(60000);
    g_in_uboot = true;
    return 0;
}

void show_device_log(upg_device *dev)
{
    const int size = aicupg_cmd_get_log_size(dev);
    if (size <= 0)
        return;
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(static_cast<size_t>(size) + 1, 0);
    } catch (const std::bad_alloc &) {
        pr_err("Malloc buffer failed.\n");
        return;
    }
    if (aicupg_cmd_get_log_data(dev, buffer.data(), static_cast<uint32_t>(size)) < 0)
        return;
    buffer[static_cast<size_t>(size)] = 0;
    pr_plain("v_______________________ Device log ___________________________v");
    pr_plain("%s", reinterpret_cast<const char *>(buffer.data()));
    pr_plain("^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^");
}

upg_device *__wait_usb_device_connect(uint8_t busnum, const uint8_t *portnum)
{
    const image_timing t = timing();
    for (int attempt = 0; attempt < t.reconnect_tries; ++attempt) {
        if (g_verbose)
            pr_plain("%d. Try to scan %s...", attempt, upg_usb_position_text(busnum, portnum).c_str());
        upg_device *dev = upg_usb_dev_open(busnum, portnum);
        upg_hwinfo hwinfo{};
        if (dev && aicupg_cmd_get_hwinfo(dev, &hwinfo) == 0)
            return dev;
        upg_usb_dev_close(dev);
        pause_ms(t.reconnect_pause_ms);
    }
    return nullptr;
}

int image_do_upgrade(upg_device *dev, const char *path, const char *fwc_list, uint8_t *portnum)
{
    if (!image_component_list_fits(fwc_list)) {
        pr_err_at(kUpgradePlace, "Invalid arguments.\n");
        return -1;
    }
    const std::vector<std::string> filter = split_filter(fwc_list);
    // A list without a name between its commas chooses nothing to burn.
    const std::string prefix = "image.target.";
    const auto unnamed = std::count(filter.begin(), filter.end(), prefix);
    if (unnamed > 0) {
        if (size_t(unnamed) == filter.size())
            pr_err_at(kUpgradePlace, "Error, the component list is empty: name the partitions to burn, separated by ','.");
        else
            pr_err_at(kUpgradePlace, "Error, the component list %s has an empty name between its commas.", fwc_list);
        return -1;
    }

    ImageFile image;
    if (!image.open_file(path, kUpgradePlace)) {
        pr_err_at(kUpgradePlace, "Burn %s failed!, ret %d", path, -1);
        return -1;
    }
    pr_plain("\nThe Image file: %s, size %u", path, static_cast<unsigned>(image.length()));
    const auto start = std::chrono::steady_clock::now();

    // The whole file is checked before the device hears anything: a damaged image must not
    // leave the device half written.
    if (!image.read_metas(path, true, kUpgradePlace) || !image.verify_components(kUpgradePlace, "refuse partial burn")) {
        pr_err_at(kUpgradePlace, "Burn %s failed!, ret %d", path, -1);
        return -1;
    }
    // A partition the image does not hold would leave the burn short of what was asked for:
    // refused before the device hears anything, with the partitions the image does hold.
    if (!filter_names_held(filter, image)) {
        pr_err_at(kUpgradePlace, "Burn %s failed!, ret %d", path, -1);
        return -1;
    }
    g_total_file_size = image.header().file_size();
    g_total_burn_size = 0;

    upg_device *cur = dev;
    upg_device *reopened = nullptr;
    int result = 0;
    double burned = 0;

    for (const fwc_meta &meta : image.metas()) {
        bool resent = false;
        bool finished = false;
        bool pinged = false;
        while (!finished) {
            finished = true;
            int rc = pinged ? 0 : __ping_device(cur);
            if (rc != 0) {
                pr_err_at(kUpgradePlace, "Error, device is disconnect");
                result = -1;
                goto end;
            }
            pinged = false;
            if (filter_skips(filter, meta.name()))
                break;
            if (!resent)
                burned += meta.size();
            pr_plain("\nUpgrade fwc: %s, size %d ...", meta.name().c_str(), static_cast<int>(meta.size()));

            int step = 0;
            const fwc_outcome outcome = do_fwc_upgrade(cur, image.file(), meta, &step);
            if (outcome == fwc_outcome::done) {
                if (g_show_dev_log)
                    show_device_log(cur);
                break;
            }

            pr_debug_at(kComponentPlace, "__do_fwc_upgrade ret %d", step);
            const bool stage_switch = outcome == fwc_outcome::stage_switch;
            bool reconnected = false;
            if (!is_uart(cur) && is_lost_usb_error(upg_usb_dev_get_last_error(cur))) {
                // The device went away: unplugged, or restarted by an executable component.
                uint8_t bus = 0;
                rc = upg_usb_dev_get_number(cur, &bus, portnum);
                if (rc < 0) {
                    result = rc;
                    goto end;
                }
                if (g_verbose)
                    pr_plain("%s maybe was disconnected!", upg_usb_position_text(bus, portnum).c_str());
                upg_device *next = __wait_usb_device_connect(bus, portnum);
                if (!next) {
                    pr_err_at(kUpgradePlace, "No device is connected");
                    result = -1;
                    goto end;
                }
                pr_plain("%s connected", upg_usb_position_text(bus, portnum).c_str());
                upg_usb_dev_close(reopened);
                cur = reopened = next;
                reconnected = true;
            } else if (is_uart(cur) && upg_uart_dev_get_last_error(cur) == -3) {
                if (wait_uart_device_connect(cur) < 0) {
                    pr_err_at(kUpgradePlace, "No device is connected");
                    result = -1;
                    goto end;
                }
                pr_plain(" connected");
                reconnected = true;
            }
            if (reconnected && g_show_dev_log)
                show_device_log(cur);

            // An executable component that made the device restart has done its work.
            if (reconnected && stage_switch)
                break;
            // Any other failed component is sent once more; one that never went through
            // fails the upgrade.
            if (resent) {
                const int last = is_uart(cur) ? upg_uart_dev_get_last_error(cur) : upg_usb_dev_get_last_error(cur);
                pr_err_at(kComponentPlace, "Error, fwc upgrade failed., last error %d", last);
                result = -1;
                goto end;
            }
            if (!reconnected) {
                pr_err_at(kComponentPlace, "Try to recovery the connection ...");
                if (is_uart(cur) && wait_uart_device_connect(cur) < 0) {
                    pr_err_at(kUpgradePlace, "No device is connected");
                    result = -1;
                    goto end;
                }
                rc = __ping_device(cur);
                if (rc != 0) {
                    pr_err_at(kComponentPlace, "Connection recovery failed ...");
                    result = rc;
                    goto end;
                }
                pinged = true;
            }
            pr_err_at(kComponentPlace, "Resend firmware component.");
            resent = true;
            finished = false;
        }
    }

end:
    {
        upg_cfg end_record{};
        end_record.bytes[0] = result == 0 ? 1 : 0;
        aicupg_cmd_set_upg_end(cur, &end_record);
    }
    if (g_show_dev_log)
        show_device_log(cur);
    upg_usb_dev_close(reopened);

    if (result != 0) {
        pr_err_at(kUpgradePlace, "Burn %s failed!, ret %d", path, result);
        return result;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double speed = seconds > 0 ? burned / seconds : 0;
    pr_plain("\nBurn %s successfully!", path);
    pr_plain("Used time: %.1f sec, Speed: %.2f B/s %.2f KB/s %.2f MB/s", seconds, speed, speed / 1024,
             speed / 1048576);
    return 0;
}

} // namespace burnlet
