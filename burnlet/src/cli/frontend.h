#pragma once

// Burnlet's front end: options, the eight commands, the device listings, exit statuses and
// the console and log-file output of every report.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace burnlet {

struct upg_device;

constexpr const char *BURNLET_NAME = "Burnlet";
constexpr const char *BURNLET_VERSION = "V1.4.8";
constexpr int BURNLET_NAME_MAX = 255;   // file names of write, read and image
constexpr int BURNLET_UART_NAME_MAX = 127;
constexpr int BURNLET_SHCMD_MAX = 128;

int Burnlet(int argc, char **argv);
void usage();

using burnlet_cmd_handler = int (*)(upg_device *dev, int argc, char **argv);
constexpr int BURNLET_NUMBER_WORDS = 5;
struct burnlet_cmd {
    const char *name;
    burnlet_cmd_handler handler;
    const char *place; // the handler's name, the place of its reports
    // What each word that must be a number stands for ("address", "length"), by its index
    // among the command's words; nullptr for the other words.
    const char *number_words[BURNLET_NUMBER_WORDS];
};
extern const burnlet_cmd __cmds[8];

int __cmd_write(upg_device *dev, int argc, char **argv);
int __cmd_writel(upg_device *dev, int argc, char **argv);
int __cmd_read(upg_device *dev, int argc, char **argv);
int __cmd_readl(upg_device *dev, int argc, char **argv);
int __cmd_exec(upg_device *dev, int argc, char **argv);
int __cmd_hexdump(upg_device *dev, int argc, char **argv);
int __cmd_run_shell_cmd(upg_device *dev, int argc, char **argv);
int __cmd_upgrade_image(upg_device *dev, int argc, char **argv);

void __get_usbupg_device_list();
// False when the port does not open or no device answers behind it.
bool __get_uartupg_device_info(const char *port_name);

// The USB position chosen with -d (bus 255: any device); the image upgrade updates it when
// it finds the device again.
extern uint8_t __busnum;
extern uint8_t __portnum[7];

// The serial link's state as the serial layer last reported it (from its manager thread).
extern std::atomic<int> g_uart_conn_state;
void uart_connection_event_cb(int state);
// Whether the link reports Connected within about 5 s of the port's opening.
bool wait_uart_connected(std::chrono::steady_clock::time_point opened_at);

// The hook that prints every report and copies it to the log file of -v.
void log_message(int level, const char *text);
bool log_file_open();
void log_file_close();

// Number words of the commands: base 16 after "0x" or "0X", else base 10, a whole number the
// 32-bit field holds; false for anything else (a sign, blanks, text, a larger number).
bool parse_command_number(const char *word, uint32_t *value);
// The value of a word command_numbers_valid has taken.
uint32_t command_number(const char *word);
// Whether every number word of the command is one, checked before the device is opened;
// names the first that is not.
bool command_numbers_valid(const burnlet_cmd &cmd, int argc, char **argv);

} // namespace burnlet
