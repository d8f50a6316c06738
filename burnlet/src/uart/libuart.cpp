// The serial link: opening and rate search, the connection manager thread, mode switching
// and the framed send and receive.
#include "common/lockedvalue.h"
#include "log/aicupglog.h"
#include "uart/libuart.h"

#include <algorithm>
#include <new>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <mutex>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace burnlet {

const int uart_search_rates[4] = {3000000, 1000000, 921600, 115200};

struct uart_conn {
    int fd = -1;
    std::thread manager;
    int state = UART_DETECTING;
    uint8_t send_blk = 1;
    uint8_t last_recv_blk = 0;
    bool first_recv = true;
    int64_t last_contact_ms = 0;
    std::mutex priv_mutex; // state and contact time
    std::mutex port_mutex; // one whole exchange on the port
    uart_state_callback callback = nullptr;
    int baudrate = 0;
    int mode = -1;

    // Stopping the manager and the opener's wait for its first probe.
    std::mutex control_mutex;
    std::condition_variable control_cv;
    bool stopping = false;
    bool first_probe_done = false;
};

namespace {

LockedValue<uart_timing> g_timing;

uart_timing timing()
{
    return g_timing.get();
}

void pause_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A pause of the manager that ends early when the port is being closed.
bool manager_pause(uart_conn *conn, int ms)
{
    std::unique_lock<std::mutex> lock(conn->control_mutex);
    return !conn->control_cv.wait_for(lock, std::chrono::milliseconds(ms), [conn] { return conn->stopping; });
}

bool manager_stopping(uart_conn *conn)
{
    std::lock_guard<std::mutex> lock(conn->control_mutex);
    return conn->stopping;
}

// Stores a new state (renewing the contact time when connected) and reports a change,
// outside the lock.
void store_state(uart_conn *conn, int state)
{
    bool changed;
    {
        std::lock_guard<std::mutex> lock(conn->priv_mutex);
        changed = conn->state != state;
        conn->state = state;
        if (state == UART_CONNECTED)
            conn->last_contact_ms = get_current_time_ms();
    }
    if (changed && conn->callback)
        conn->callback(state);
}

int read_state(uart_conn *conn)
{
    std::lock_guard<std::mutex> lock(conn->priv_mutex);
    return conn->state;
}

// Line time of n bytes at the current rate plus the device's answer time.
int frame_wait_ms(uart_conn *conn, int bytes)
{
    const int rate = conn->baudrate > 0 ? conn->baudrate : 115200;
    return static_cast<int>(static_cast<int64_t>(bytes) * 10 * 1000 / rate) + timing().answer_margin_ms;
}

// Waits up to wait_ms for one byte.
bool wait_byte(int fd, uint8_t *byte, int wait_ms)
{
    return port_recv_wait(fd, byte, 1, wait_ms) == 1;
}

int send_byte(int fd, uint8_t byte)
{
    return port_send(fd, &byte, 1);
}

// Five probe rounds at one rate; at most three may go unanswered.
int uart_detect_device_baudrate(uart_conn *conn, int rate)
{
    if (set_baudrate(conn->fd, rate) < 0) {
        pr_err("Failed to set baudrate");
        return -1;
    }
    const int wait = timing().probe_wait_ms;
    int failed = 0;
    for (int round = 0; round < 5; ++round) {
        clear_recv_buffer(conn->fd);
        send_byte(conn->fd, UART_SIG_C);
        uint8_t answer = 0;
        const bool got = wait_byte(conn->fd, &answer, wait);
        if (got && (answer == UART_ACK || answer == UART_SIG_A))
            continue;
        if (++failed >= 4)
            return -1;
    }
    return 0;
}

// Finds the rate at which the device answers; the caller holds port_mutex.
int uart_set_default_baudrate(uart_conn *conn)
{
    std::vector<int> rates;
    const int first = conn->baudrate > 0 ? conn->baudrate : 115200;
    rates.push_back(first);
    for (int rate : uart_search_rates)
        if (rate != first)
            rates.push_back(rate);
    for (int rate : rates) {
        pr_debug("try baudrate %d", rate);
        if (uart_detect_device_baudrate(conn, rate) == 0) {
            pr_debug("Detected baudrate %d work", rate);
            return rate;
        }
        pr_debug("baudrate %d is not working", rate);
    }
    set_baudrate(conn->fd, 115200);
    return 115200;
}

int uart_port_setup(uart_conn *conn)
{
    termios tio{};
    if (::tcgetattr(conn->fd, &tio) != 0)
        return -1;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    clear_recv_buffer(conn->fd);
    if (::tcsetattr(conn->fd, TCSANOW, &tio) != 0) {
        pr_err("uart set error\n");
        return -1;
    }
    std::lock_guard<std::mutex> lock(conn->port_mutex);
    return uart_set_default_baudrate(conn);
}

void uart_conn_mgr_thread(uart_conn *conn)
{
    while (manager_pause(conn, 1)) {
        const uart_timing t = timing();
        int state;
        int64_t contact;
        {
            std::lock_guard<std::mutex> lock(conn->priv_mutex);
            state = conn->state;
            contact = conn->last_contact_ms;
        }
        if (state == UART_CONNECTED && get_current_time_ms() - contact <= t.contact_max_ms) {
            if (!manager_pause(conn, t.mgr_idle_ms))
                break;
            continue;
        }

        int new_state = state;
        {
            std::lock_guard<std::mutex> lock(conn->port_mutex);
            pr_debug("Mgr thread got port access right, send C to device");
            send_byte(conn->fd, UART_SIG_C);
            uint8_t answer = 0;
            bool got = false;
            for (int read = 0; read < t.mgr_probe_reads && !manager_stopping(conn); ++read) {
                if ((got = wait_byte(conn->fd, &answer, t.probe_wait_ms)))
                    break;
                pause_ms(t.mgr_idle_ms);
            }
            if (!got) {
                new_state = UART_DETECTING;
            } else if (answer == UART_SIG_A) {
                pr_debug("Got A from Device, reply ACK");
                send_byte(conn->fd, UART_ACK);
                uint8_t ignored;
                wait_byte(conn->fd, &ignored, t.probe_wait_ms);
                new_state = UART_CONNECTED;
            } else if (answer == UART_ACK) {
                pr_debug("Got ACK for C");
                new_state = UART_CONNECTED;
            } else {
                pr_debug("%s: Got %02X", __func__, answer);
            }
        }
        if (manager_stopping(conn))
            break;
        store_state(conn, new_state);
        pr_debug("Serial state: %s", new_state == UART_CONNECTED ? "Connected" : "Detecting");
        {
            std::lock_guard<std::mutex> lock(conn->control_mutex);
            conn->first_probe_done = true;
        }
        conn->control_cv.notify_all();
    }
}

// Starts the manager and waits until its first probe has an answer (or the deadline passes),
// so a caller sees the device's state instead of a link still being detected.
int create_conn_mgr(uart_conn *conn, std::chrono::steady_clock::time_point deadline)
{
    {
        std::lock_guard<std::mutex> lock(conn->priv_mutex);
        conn->state = UART_DETECTING;
    }
    try {
        conn->manager = std::thread(uart_conn_mgr_thread, conn);
    } catch (...) {
        pr_err("Failed to create thread.");
        return -1;
    }
    std::unique_lock<std::mutex> lock(conn->control_mutex);
    conn->control_cv.wait_until(lock, deadline, [conn] { return conn->first_probe_done; });
    return 0;
}

const char *mode_name(uint8_t mode)
{
    return mode == UART_DC1_SEND ? "DC1_SEND" : "DC2_RECV";
}

// Announces the direction of the next exchange; the caller holds port_mutex.
int switch_to_mode(uart_conn *conn, uint8_t mode)
{
    const uart_timing t = timing();
    const char *name = mode_name(mode);
    const int64_t give_up = get_current_time_ms() + t.mode_total_ms;
    int64_t budget_start = get_current_time_ms();
    clear_recv_buffer(conn->fd);

    for (;;) {
        // Send the mode byte.
        for (;;) {
            ::tcflush(conn->fd, TCIFLUSH);
            if (::write(conn->fd, &mode, 1) == 1)
                break;
            if (get_current_time_ms() - budget_start >= t.mode_budget_ms || get_current_time_ms() >= give_up) {
                pr_err("Send %s failed. timeout.", name);
                return -1;
            }
            pause_ms(10);
        }

        // Read its answer.
        bool first_answer = true;
        bool resend = false;
        while (!resend) {
            const int64_t now = get_current_time_ms();
            if (now - budget_start >= t.mode_budget_ms || now >= give_up) {
                pr_err("Read ACK for %s timeout", name);
                return -1;
            }
            const int wait = static_cast<int>(std::min<int64_t>(t.mode_budget_ms, give_up - now));
            uint8_t answer = 0;
            if (!wait_byte(conn->fd, &answer, wait)) {
                pr_debug("Failed to read ACK for %s", name);
                if (get_current_time_ms() >= give_up) {
                    pr_err("Read ACK for %s timeout", name);
                    return -1;
                }
                budget_start = get_current_time_ms();
                resend = true;
            } else if (answer == UART_ACK) {
                pr_debug("Got ACK, for %s", name);
                return 0;
            } else if (answer == UART_CAN) {
                pr_err("Got CAN, for %s", name);
                return -1;
            } else if (answer == UART_SIG_A && first_answer) {
                pr_debug("Expect Got ACK, But Got SIG_A");
                send_byte(conn->fd, UART_ACK);
                budget_start = get_current_time_ms();
                resend = true;
            }
            first_answer = false;
        }
    }
}

int build_frame(uart_conn *conn, const uint8_t *data, int remaining, std::vector<uint8_t> &frame)
{
    const bool long_frame = remaining >= UART_LONG_FRAME_DATA;
    const int n = long_frame ? UART_LONG_FRAME_DATA : std::min(remaining, UART_SHORT_FRAME_MAX);
    frame.clear();
    frame.push_back(long_frame ? UART_STX : UART_SOH);
    frame.push_back(conn->send_blk);
    frame.push_back(static_cast<uint8_t>(255 - conn->send_blk));
    if (!long_frame)
        frame.push_back(static_cast<uint8_t>(n));
    frame.insert(frame.end(), data, data + n);
    const uint16_t crc = crc16_ccitt(0, data, static_cast<size_t>(n));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xff));
    return n;
}

// Whether a received frame's block is new data rather than a repeat.
bool accept_block(uart_conn *conn, uint8_t blk, bool long_frame)
{
    if (conn->first_recv)
        return true;
    if (blk == conn->last_recv_blk)
        return false;
    if (!long_frame)
        return true;
    // Long frames must follow on; the sender numbers 255 -> 1 as this side does, or 255 -> 0.
    return blk == static_cast<uint8_t>(conn->last_recv_blk + 1) || (conn->last_recv_blk == 255 && blk == 1);
}

// Receives the rest of a frame after its head; returns the data bytes kept (-1: dropped).
int recv_frame(uart_conn *conn, bool long_frame, uint8_t *dest, int room, int64_t deadline)
{
    const int fd = conn->fd;
    uint8_t head[3];
    const int head_len = long_frame ? 2 : 3;
    const int head_wait = frame_wait_ms(conn, head_len);
    if (port_recv_wait(fd, head, head_len, head_wait) != head_len) {
        if (long_frame)
            pr_debug("Read blk no failed.");
        else
            pr_debug("read head: ret should be 3 = %d\n", 0);
        return -1;
    }
    const uint8_t blk = head[0];
    if (blk != static_cast<uint8_t>(255 - head[1])) {
        pr_debug("blk no error blk1 %d blk2 %d", head[0], head[1]);
        return -1;
    }
    pr_debug("got blk no %d", blk);
    const int n = long_frame ? UART_LONG_FRAME_DATA : head[2];
    std::vector<uint8_t> body(static_cast<size_t>(n) + 2);
    const int wait = std::max(frame_wait_ms(conn, n + 2),
                              static_cast<int>(std::min<int64_t>(deadline - get_current_time_ms(), 100)));
    const int got = port_recv_wait(fd, body.data(), n + 2, wait);
    if (got != n + 2) {
        pr_debug("Read data error, len %d != %d", got, n + 2);
        return -1;
    }
    const uint16_t computed = crc16_ccitt(0, body.data(), static_cast<size_t>(n));
    const uint16_t received = static_cast<uint16_t>((body[n] << 8) | body[n + 1]);
    if (computed != received) {
        send_byte(fd, UART_NAK);
        pr_debug("CRC16 error, 0x%x != 0x%x", computed, received);
        return -1;
    }
    send_byte(fd, UART_ACK);
    if (!accept_block(conn, blk, long_frame)) {
        if (!long_frame) {
            pr_debug("blk no blk1 %d blk2 %d", blk, conn->last_recv_blk);
            pr_debug("nextblk %d blk2 %d", static_cast<uint8_t>(conn->last_recv_blk + 1), blk);
            pr_debug("is first_recv_blk %d", conn->first_recv ? 1 : 0);
            pr_debug("Repeat data or error dat, skip it");
        }
        return 0;
    }
    conn->first_recv = false;
    conn->last_recv_blk = blk;
    if (n > room) {
        // More than the caller asked for: the frame is acknowledged but its data is not kept,
        // so nothing beyond the caller's buffer is written.
        pr_err("Frame of %d bytes is larger than the %d bytes left, dropped.", n, room);
        return 0;
    }
    std::memcpy(dest, body.data(), static_cast<size_t>(n));
    return n;
}

} // namespace

void libuart_set_timing(const uart_timing &t)
{
    g_timing.set(t);
}

uart_timing libuart_get_timing()
{
    return timing();
}

uart_conn *libuart_open(const char *port_name, uart_state_callback callback)
{
    // The wait for the first probe counts from here: the rate search is part of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timing().first_probe_wait_ms);
    auto *conn = new (std::nothrow) uart_conn;
    if (!conn) {
        pr_err("Failed to malloc.");
        return nullptr;
    }
    // Only a serial port is opened: a file, a folder or another device is named for what
    // it is, before anything is written to it.
    struct stat st {};
    if (::stat(port_name, &st) != 0) {
        pr_err("Failed to open uart: %s: %s\n", port_name,
               errno == ENOENT ? "no such port (nothing has that name)" : std::strerror(errno));
        libuart_close(conn);
        return nullptr;
    }
    if (!S_ISCHR(st.st_mode)) {
        pr_err("Failed to open uart: %s is %s, not a serial port.\n", port_name,
               S_ISDIR(st.st_mode)    ? "a folder"
               : S_ISREG(st.st_mode)  ? "a file"
               : S_ISFIFO(st.st_mode) ? "a pipe"
                                      : "no character device");
        libuart_close(conn);
        return nullptr;
    }
    conn->fd = ::open(port_name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (conn->fd < 0) {
        if (errno == EACCES)
            pr_err("Failed to open uart: %s: no permission to open it (serial ports are usually open to the members of "
                   "their group, such as dialout).\n",
                   port_name);
        else
            pr_err("Failed to open uart: %s: %s\n", port_name, std::strerror(errno));
        libuart_close(conn);
        return nullptr;
    }
    if (!::isatty(conn->fd)) {
        pr_err("Failed to open uart: %s is a device, but not a serial port.\n", port_name);
        libuart_close(conn);
        return nullptr;
    }
    // The port is this run's alone, as serial tools hold theirs: a second run on a port that
    // is burning would take the device's answers and ruin both burns. Nothing has been sent
    // or changed on the port when it is refused.
    if (::flock(conn->fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            pr_err("Error, serial port %s is in use by another program: not opened.\n", port_name);
        else
            pr_err("Error, serial port %s cannot be locked: %s\n", port_name, std::strerror(errno));
        libuart_close(conn);
        return nullptr;
    }
    conn->callback = callback;
    const int rate = uart_port_setup(conn);
    if (rate <= 0) {
        libuart_close(conn);
        return nullptr;
    }
    conn->baudrate = rate;
    if (create_conn_mgr(conn, deadline) < 0) {
        libuart_close(conn);
        return nullptr;
    }
    return conn;
}

void libuart_close(uart_conn *conn)
{
    if (!conn)
        return;
    pr_debug("%s", __func__);
    if (conn->manager.joinable()) {
        {
            std::lock_guard<std::mutex> lock(conn->control_mutex);
            conn->stopping = true;
        }
        conn->control_cv.notify_all();
        conn->manager.join();
    }
    if (conn->fd >= 0)
        ::close(conn->fd);
    delete conn;
}

int libuart_status(uart_conn *conn)
{
    return conn ? read_state(conn) : 0;
}

int libuart_send(uart_conn *conn, const uint8_t *data, int length)
{
    if (!conn) {
        pr_err("Connection is NULL");
        return -1;
    }
    if (read_state(conn) != UART_CONNECTED) {
        pr_err("Connection is not ready");
        return -1;
    }

    int sent = 0;
    int final_state = UART_CONNECTED;
    {
        std::lock_guard<std::mutex> lock(conn->port_mutex);
        pr_debug("Data thread got port access right");
        if (switch_to_mode(conn, UART_DC1_SEND) < 0) {
            pr_err("Switch to send mode failed");
            final_state = UART_DETECTING;
        } else {
            clear_recv_buffer(conn->fd);
            std::vector<uint8_t> frame;
            int refused = 0;
            while (sent < length) {
                pr_debug_at("pack_frame", "blk no %d", conn->send_blk);
                const int n = build_frame(conn, data + sent, length - sent, frame);
                if (port_send(conn->fd, frame.data(), static_cast<int>(frame.size())) != static_cast<int>(frame.size())) {
                    final_state = UART_DETECTING;
                    break;
                }
                uint8_t reply = 0;
                if (!wait_byte(conn->fd, &reply, frame_wait_ms(conn, static_cast<int>(frame.size())))) {
                    pr_err("Waiting resp timeout, switch to detecting state.");
                    final_state = UART_DETECTING;
                    break;
                }
                if (reply == UART_ACK) {
                    pr_debug("Got ACK");
                    conn->send_blk = conn->send_blk == 255 ? 1 : static_cast<uint8_t>(conn->send_blk + 1);
                    store_state(conn, UART_CONNECTED);
                    sent += n;
                    continue;
                }
                if (++refused >= 10)
                    break;
            }
        }
        pr_debug("Data thread release port access right");
    }
    store_state(conn, final_state);
    return sent;
}

int libuart_recv(uart_conn *conn, uint8_t *buffer, int length, int timeout_ms)
{
    const int64_t start = get_current_time_ms();
    if (!conn)
        return -1;
    if (read_state(conn) != UART_CONNECTED) {
        pr_err("Connection is not ready yet.");
        return -1;
    }

    int got = 0;
    int final_state = UART_CONNECTED;
    {
        std::lock_guard<std::mutex> lock(conn->port_mutex);
        pr_debug("Data thread got port access right");
        if (switch_to_mode(conn, UART_DC2_RECV) < 0) {
            pr_err("Switch to recv mode failed.");
            final_state = UART_DETECTING;
        } else {
            const int64_t deadline = start + timeout_ms;
            while (got < length) {
                if (get_current_time_ms() >= deadline) {
                    pr_err("Read data time out.");
                    break;
                }
                uint8_t head = 0;
                const int rc = read_one_byte(conn->fd, &head, true);
                if (rc != 1) {
                    pr_debug("Recv.. read head failed. ret = %d", rc);
                    continue;
                }
                if (head == UART_SOH || head == UART_STX) {
                    const bool long_frame = head == UART_STX;
                    pr_debug(long_frame ? "Long frame incoming..." : "Short frame incoming...");
                    const int n = recv_frame(conn, long_frame, buffer + got, length - got, deadline);
                    if (n > 0)
                        got += n;
                    pr_debug(long_frame ? "read long frame done." : "read short frame done.");
                    pr_debug("expect %d, total %d, new %d\n", length, got, n > 0 ? n : 0);
                } else if (head == UART_CAN) {
                    pr_info("Got CAN from device.");
                    break;
                } else if (head == UART_SIG_A) {
                    send_byte(conn->fd, UART_ACK);
                    pr_debug("%s, Got SIG A while reading data, got len %d", __func__, got);
                    final_state = UART_DETECTING;
                    break;
                } else {
                    pr_debug("%s, got unknown 0x%02x", __func__, head);
                }
                store_state(conn, UART_CONNECTED);
            }
        }
        pr_debug("Data thread release port access right");
    }
    store_state(conn, final_state);
    return got;
}

int libuart_get_baudrate(uart_conn *conn)
{
    pr_debug("%s", __func__);
    return conn ? conn->baudrate : -1;
}

int libuart_set_max_baudrate(uart_conn *conn, int rate)
{
    if (!conn)
        return -1;
    std::lock_guard<std::mutex> lock(conn->port_mutex);
    if (set_baudrate(conn->fd, rate) < 0) {
        pr_err("Faild to set baudrate");
        return -1;
    }
    conn->baudrate = rate;
    return 0;
}

int libuart_set_default_baudrate(uart_conn *conn)
{
    if (!conn)
        return -1;
    std::lock_guard<std::mutex> lock(conn->port_mutex);
    return uart_set_default_baudrate(conn);
}

int libuart_reset_block_number(uart_conn *conn)
{
    if (!conn)
        return -1;
    conn->first_recv = true;
    conn->send_blk = 1;
    conn->last_recv_blk = 0;
    conn->mode = -1;
    return 0;
}

} // namespace burnlet
