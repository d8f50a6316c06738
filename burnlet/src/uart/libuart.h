#pragma once

// The serial layer: the transport packets travel over a byte-oriented protocol with mode
// bytes, numbered CRC-16 frames acknowledged byte by byte, and a connection manager thread
// that probes the device whenever the link is not known to be alive.

#include <cstddef>
#include <cstdint>
#include <string>

namespace burnlet {

enum uart_ctrl_byte : uint8_t {
    UART_SOH = 0x01,
    UART_STX = 0x02,
    UART_ACK = 0x06,
    UART_DC1_SEND = 0x11,
    UART_DC2_RECV = 0x12,
    UART_NAK = 0x15,
    UART_CAN = 0x18,
    UART_SIG_A = 0x41,
    UART_SIG_C = 0x43,
};

enum uart_conn_state { UART_DETECTING = 0, UART_CONNECTED = 1 };

constexpr int UART_LONG_FRAME_DATA = 1024;
constexpr int UART_SHORT_FRAME_MAX = 176;

// Waits and bounds of the serial layer. Tests shorten them; the defaults are the program's.
struct uart_timing {
    int probe_wait_ms = 100;       // answer wait of one probe byte
    int mgr_idle_ms = 20;          // manager pause between looks at the state
    int contact_max_ms = 4999;     // silence after which the manager probes a connected link
    int mgr_probe_reads = 100;     // reads of a probe answer before the link counts as lost
    int mode_budget_ms = 2000;     // budget of one mode byte exchange
    int mode_total_ms = 5000;      // bound on a whole mode switch with its restarts
    int answer_margin_ms = 1000;   // device time to answer a frame, beyond the line time
    int first_probe_wait_ms = 5000; // opening (rate search included) waits at most this long for the first probe
};

void libuart_set_timing(const uart_timing &timing);
uart_timing libuart_get_timing();

using uart_state_callback = void (*)(int state);
struct uart_conn;

uint16_t crc16_ccitt(uint16_t start, const uint8_t *data, size_t length);
extern const uint16_t crc16_tab[256];

uart_conn *libuart_open(const char *port_name, uart_state_callback callback);
void libuart_close(uart_conn *conn);
int libuart_status(uart_conn *conn);
int libuart_send(uart_conn *conn, const uint8_t *data, int length);
int libuart_recv(uart_conn *conn, uint8_t *buffer, int length, int timeout_ms);
int libuart_get_baudrate(uart_conn *conn);
int libuart_set_max_baudrate(uart_conn *conn, int rate);
int libuart_set_default_baudrate(uart_conn *conn);
int libuart_reset_block_number(uart_conn *conn);

// The rates the search tries after the recorded one, in this order.
extern const int uart_search_rates[4];

// Port helpers (descriptor level).
int set_baudrate(int fd, int rate);
// Whether set_baudrate can put a port at the rate, and the rates it can, for messages.
bool baudrate_supported(unsigned long rate);
std::string supported_baudrates_text();
int set_data_bits(int fd, int bits);
int set_stop_bits(int fd, int bits);
int set_parity(int fd, int parity);
int get_port_data_bits(int fd);
int get_stop_bits(int fd);
int get_parity(int fd);
int port_send(int fd, const uint8_t *data, int length);
int port_recv(int fd, uint8_t *buffer, int length, bool blocking);
int port_recv_block(int fd, uint8_t *buffer, int length);
int port_recv_non_block(int fd, uint8_t *buffer, int length);
int port_recv_wait(int fd, uint8_t *buffer, int length, int wait_ms);
int read_one_byte(int fd, uint8_t *buffer, bool wait);
void clear_recv_buffer(int fd);
int64_t get_current_time_ms();

} // namespace burnlet
