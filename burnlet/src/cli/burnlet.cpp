// The front end: option parsing, the device opening and the one command of a run.
#include "cli/frontend.h"

#include "image/imagefile.h"
#include "image/imageupgrade.h"
#include "log/aicupglog.h"
#include "usb/upgdevice.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <string>
#include <thread>
#include <vector>

namespace burnlet {

uint8_t __busnum = 255;
uint8_t __portnum[7] = {};
std::atomic<int> g_uart_conn_state{0};

namespace {

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},      {"imageinfo", required_argument, nullptr, 'i'},
    {"extract", required_argument, nullptr, 'e'}, {"list", no_argument, nullptr, 'l'},
    {"dev", required_argument, nullptr, 'd'}, {"uart", required_argument, nullptr, 'u'},
    {"baudrate", required_argument, nullptr, 'b'}, {"verbose", no_argument, nullptr, 'v'},
    {"log", no_argument, nullptr, 'g'},       {"progress", no_argument, nullptr, 'p'},
    {nullptr, 0, nullptr, 0},
};

// One number of a USB position: decimal digits only, from 1 to max. A bus is at most 254
// (255 is the value for "any device"; the system numbers its buses far below it), a port at
// most 255 (0 ends a path).
enum class position_number { ok, malformed, out_of_range };

position_number parse_position_number(const std::string &text, unsigned max, uint8_t *value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return position_number::malformed;
    const size_t digits = text.find_first_not_of('0');
    // Leading zeros aside, more than three digits is out of range whatever they are.
    if (digits == std::string::npos || text.size() - digits > 3)
        return position_number::out_of_range;
    const unsigned number = static_cast<unsigned>(std::stoul(text.substr(digits)));
    if (number < 1 || number > max)
        return position_number::out_of_range;
    *value = static_cast<uint8_t>(number);
    return position_number::ok;
}

// Parses "bus:port-port-..." into the position. Anything else is refused with its reason
// before a device is looked at, so a wrong -d never reaches some other device.
bool parse_position(const char *text, uint8_t *bus, uint8_t *path)
{
    constexpr const char *place = "__set_usbupg_device";
    const std::string position(text);
    const size_t colon = position.find(':');
    if (colon == std::string::npos) {
        pr_err_at(place, "busnum:portnum format error.\n");
        return false;
    }
    std::vector<std::string> ports;
    for (size_t start = colon + 1;;) {
        const size_t dash = position.find('-', start);
        ports.push_back(position.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    if (ports.size() > UPG_PORT_PATH_LEN) {
        pr_err_at(place, "Invalid arguments.\n");
        return false;
    }
    const auto refused = [&](position_number state, const std::string &number, const char *what, unsigned max) {
        if (state == position_number::malformed)
            pr_err_at(place, "busnum:portnum format error: %s is not bus:port-port-... in decimal digits.\n", text);
        else if (state == position_number::out_of_range)
            pr_err_at(place, "%s number %s is out of range: it runs from 1 to %u.\n", what, number.c_str(), max);
        return state != position_number::ok;
    };
    uint8_t bus_value = 0;
    const std::string bus_text = position.substr(0, colon);
    if (refused(parse_position_number(bus_text, 254, &bus_value), bus_text, "Bus", 254))
        return false;
    uint8_t path_value[UPG_PORT_PATH_LEN] = {};
    for (size_t i = 0; i < ports.size(); ++i)
        if (refused(parse_position_number(ports[i], 255, &path_value[i]), ports[i], "Port", 255))
            return false;
    *bus = bus_value;
    std::memcpy(path, path_value, UPG_PORT_PATH_LEN);
    return true;
}

// The device behind a serial port must report Connected within about 5 s of the port's
// opening: the opening's rate search and its wait for the first probe count toward them.
constexpr std::chrono::milliseconds kUartConnectBound{5000};

int wait_for_uart_device(std::chrono::steady_clock::time_point opened_at)
{
    while (std::chrono::steady_clock::now() - opened_at < kUartConnectBound) {
        if (g_uart_conn_state.load() == UART_CONNECTED)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return g_uart_conn_state.load() == UART_CONNECTED ? 0 : -1;
}

struct run_options {
    bool help = false;
    bool bad_option = false; // an unknown option or one without its argument
    bool verbose = false;
    bool list = false;
    bool device_given = false;
    bool uart_given = false;
    bool baudrate_given = false;
    bool progress = false;
    bool device_log = false;
    unsigned baudrate = 115200;
    std::string uart_port;
};

int finish(int result)
{
    libaicupg_exit();
    log_file_close();
    return result;
}

int run_command(const run_options &opts, int argc, char **argv)
{
    const burnlet_cmd *cmd = nullptr;
    for (const burnlet_cmd &c : __cmds)
        if (std::strcmp(c.name, argv[0]) == 0)
            cmd = &c;
    if (!cmd) {
        std::printf("\nCommand '%s' not found!\n\n", argv[0]);
        usage(); // the commands there are
        std::fflush(stdout);
        return -1;
    }
    // A number that is no 32-bit number is refused before the device hears anything.
    if (!command_numbers_valid(*cmd, argc, argv))
        return -1;

    int result;
    if (!opts.uart_given) {
        upg_device *dev = upg_usb_dev_open(__busnum, __portnum);
        if (!dev) {
            pr_err_at("Burnlet", "Open upg device failed.\n");
            return 1;
        }
        result = cmd->handler(dev, argc, argv);
        upg_usb_dev_close(dev);
        return result;
    }

    const auto opened_at = std::chrono::steady_clock::now();
    upg_device *dev = upg_uart_dev_open(opts.uart_port.c_str(), uart_connection_event_cb);
    if (!dev) {
        pr_err_at("Burnlet", "Open upg device failed, h = 0x%x\n", 0);
        return 1;
    }
    if (wait_for_uart_device(opened_at) < 0) {
        pr_err_at("Burnlet", "No uart device connected: g_uart_conn_state = %d.\n", g_uart_conn_state.load());
        upg_uart_dev_close(dev);
        return 1;
    }
    result = cmd->handler(dev, argc, argv);
    upg_uart_dev_close(dev);
    return result;
}

} // namespace

void uart_connection_event_cb(int state)
{
    g_uart_conn_state.store(state);
}

bool wait_uart_connected(std::chrono::steady_clock::time_point opened_at)
{
    return wait_for_uart_device(opened_at) == 0;
}

int Burnlet(int argc, char **argv)
{
    optind = 1;
    aicupg_log_hook_register(log_message);
    if (argc < 2) {
        usage();
        return 0;
    }

    run_options opts;
    int c;
    while ((c = getopt_long(argc, argv, "hi:e:lgvpd:u:b:", kLongOptions, nullptr)) != -1) {
        switch (c) {
        case 'b':
            opts.baudrate = static_cast<unsigned>(std::strtoul(optarg, nullptr, 10));
            opts.baudrate_given = true;
            break;
        case 'd':
            if (!parse_position(optarg, &__busnum, __portnum))
                return finish(1);
            opts.device_given = true;
            break;
        case 'e':
        case 'i': {
            const char *place = c == 'e' ? "__cmd_image_extract" : "__cmd_image_info";
            if (argc != 3) {
                pr_err_at(place, "Invalid arguments.\n");
                return finish(1);
            }
            int rc;
            if (c == 'e') {
                std::printf("Extracting from image file: %s\n", optarg);
                std::fflush(stdout);
                rc = image_extract(optarg);
            } else {
                std::printf("Image file: %s\n", optarg);
                std::fflush(stdout);
                rc = image_display_info(optarg);
            }
            return finish(rc == 0 ? 0 : 1);
        }
        case 'g': opts.device_log = true; break;
        case 'l': opts.list = true; break;
        case 'p':
            libaicimg_set_progress(true);
            opts.progress = true;
            break;
        case 'u':
            if (std::strlen(optarg) > BURNLET_UART_NAME_MAX) {
                pr_err_at("Burnlet", "Invalid arguments.\n");
                return finish(1);
            }
            opts.uart_port = optarg;
            opts.uart_given = true;
            break;
        case 'v':
            opts.verbose = true;
            log_file_open();
            break;
        case 'h': opts.help = true; break;
        // The parser has said what is wrong: the help follows, and the run has failed (a
        // command word such as a negative number is taken for an option).
        default: opts.bad_option = true; break;
        }
    }

    if (argc == 2 && argv[1][0] == '?') {
        usage();
        return finish(0);
    }
    libaicimg_set_max_baudrate(opts.baudrate);
    if (opts.device_given && (opts.uart_given || opts.baudrate_given)) {
        pr_err_at("Burnlet", "Wrong options combination.\n");
        usage();
        return finish(0);
    }
    if (opts.help || opts.bad_option) {
        usage();
        return finish(opts.bad_option ? 1 : 0);
    }
    if (opts.verbose) {
        libaicupg_set_verbose(true);
        libaicimg_set_verbose(true);
    }
    if (opts.device_log)
        libaicimg_set_device_log(true);

    if (opts.uart_given) {
        aicupg_set_trans_pkt_size(2048);
        aicupg_set_transfer_timeout(2000);
        libaicupg_init();
        // A port without a device behind it lists nothing: that is a failure.
        if (opts.list)
            return finish(__get_uartupg_device_info(opts.uart_port.c_str()) ? 0 : 1);
    } else {
        libaicupg_init();
        if (opts.list) {
            __get_usbupg_device_list();
            return finish(0);
        }
    }

    if (optind >= argc)
        return finish(0);
    return finish(run_command(opts, argc - optind, argv + optind));
}

} // namespace burnlet
