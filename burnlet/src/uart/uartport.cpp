// Descriptor-level helpers of the serial layer: termios settings, whole writes, bounded reads
// and the frame CRC.
#include "log/aicupglog.h"
#include "uart/libuart.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace burnlet {

// CRC-16/XMODEM: polynomial 0x1021, not reflected, start 0, no final XOR.
const uint16_t crc16_tab[256] = {
    0x0000, 0x1021, 0x2042, 0x3063, 0x4084, 0x50a5, 0x60c6, 0x70e7,
    0x8108, 0x9129, 0xa14a, 0xb16b, 0xc18c, 0xd1ad, 0xe1ce, 0xf1ef,
    0x1231, 0x0210, 0x3273, 0x2252, 0x52b5, 0x4294, 0x72f7, 0x62d6,
    0x9339, 0x8318, 0xb37b, 0xa35a, 0xd3bd, 0xc39c, 0xf3ff, 0xe3de,
    0x2462, 0x3443, 0x0420, 0x1401, 0x64e6, 0x74c7, 0x44a4, 0x5485,
    0xa56a, 0xb54b, 0x8528, 0x9509, 0xe5ee, 0xf5cf, 0xc5ac, 0xd58d,
    0x3653, 0x2672, 0x1611, 0x0630, 0x76d7, 0x66f6, 0x5695, 0x46b4,
    0xb75b, 0xa77a, 0x9719, 0x8738, 0xf7df, 0xe7fe, 0xd79d, 0xc7bc,
    0x48c4, 0x58e5, 0x6886, 0x78a7, 0x0840, 0x1861, 0x2802, 0x3823,
    0xc9cc, 0xd9ed, 0xe98e, 0xf9af, 0x8948, 0x9969, 0xa90a, 0xb92b,
    0x5af5, 0x4ad4, 0x7ab7, 0x6a96, 0x1a71, 0x0a50, 0x3a33, 0x2a12,
    0xdbfd, 0xcbdc, 0xfbbf, 0xeb9e, 0x9b79, 0x8b58, 0xbb3b, 0xab1a,
    0x6ca6, 0x7c87, 0x4ce4, 0x5cc5, 0x2c22, 0x3c03, 0x0c60, 0x1c41,
    0xedae, 0xfd8f, 0xcdec, 0xddcd, 0xad2a, 0xbd0b, 0x8d68, 0x9d49,
    0x7e97, 0x6eb6, 0x5ed5, 0x4ef4, 0x3e13, 0x2e32, 0x1e51, 0x0e70,
    0xff9f, 0xefbe, 0xdfdd, 0xcffc, 0xbf1b, 0xaf3a, 0x9f59, 0x8f78,
    0x9188, 0x81a9, 0xb1ca, 0xa1eb, 0xd10c, 0xc12d, 0xf14e, 0xe16f,
    0x1080, 0x00a1, 0x30c2, 0x20e3, 0x5004, 0x4025, 0x7046, 0x6067,
    0x83b9, 0x9398, 0xa3fb, 0xb3da, 0xc33d, 0xd31c, 0xe37f, 0xf35e,
    0x02b1, 0x1290, 0x22f3, 0x32d2, 0x4235, 0x5214, 0x6277, 0x7256,
    0xb5ea, 0xa5cb, 0x95a8, 0x8589, 0xf56e, 0xe54f, 0xd52c, 0xc50d,
    0x34e2, 0x24c3, 0x14a0, 0x0481, 0x7466, 0x6447, 0x5424, 0x4405,
    0xa7db, 0xb7fa, 0x8799, 0x97b8, 0xe75f, 0xf77e, 0xc71d, 0xd73c,
    0x26d3, 0x36f2, 0x0691, 0x16b0, 0x6657, 0x7676, 0x4615, 0x5634,
    0xd94c, 0xc96d, 0xf90e, 0xe92f, 0x99c8, 0x89e9, 0xb98a, 0xa9ab,
    0x5844, 0x4865, 0x7806, 0x6827, 0x18c0, 0x08e1, 0x3882, 0x28a3,
    0xcb7d, 0xdb5c, 0xeb3f, 0xfb1e, 0x8bf9, 0x9bd8, 0xabbb, 0xbb9a,
    0x4a75, 0x5a54, 0x6a37, 0x7a16, 0x0af1, 0x1ad0, 0x2ab3, 0x3a92,
    0xfd2e, 0xed0f, 0xdd6c, 0xcd4d, 0xbdaa, 0xad8b, 0x9de8, 0x8dc9,
    0x7c26, 0x6c07, 0x5c64, 0x4c45, 0x3ca2, 0x2c83, 0x1ce0, 0x0cc1,
    0xef1f, 0xff3e, 0xcf5d, 0xdf7c, 0xaf9b, 0xbfba, 0x8fd9, 0x9ff8,
    0x6e17, 0x7e36, 0x4e55, 0x5e74, 0x2e93, 0x3eb2, 0x0ed1, 0x1ef0,
};

// Table-driven, high bit first: each byte is XORed into the top half of the CRC, and the table
// entry stands in for eight shift steps. Passing an earlier result as start continues over a
// further block. From start 0, the bytes 01 02 give 0x1021 after the first and 0x2100 ^ 0x3273 =
// 0x1373 after the second. A length of 0 returns start unchanged.
uint16_t crc16_ccitt(uint16_t start, const uint8_t *data, size_t length)
{
    uint16_t crc = start;
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ crc16_tab[((crc >> 8) ^ data[i]) & 0xff]);
    return crc;
}

// Counts from the system clock's epoch, so the value is wall-clock time and follows any setting of
// that clock.
int64_t get_current_time_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

// Pairs a rate in baud with its termios constant; the constant is a platform code and need not
// equal the number.
struct RateEntry {
    int rate;
    speed_t speed;
};

// The one list behind setting, checking and printing rates, so a rate added here reaches all
// three. Its order is the order of the printed text.
const RateEntry kRates[] = {
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Leaves *speed untouched when the rate is not in the table, so the caller must test the result
// before using it.
bool speed_for_rate(int rate, speed_t *speed)
{
    for (const RateEntry &e : kRates) {
        if (e.rate == rate) {
            *speed = e.speed;
            return true;
        }
    }
    return false;
}

// Waits up to wait_ms for input; true when a byte can be read.
bool wait_readable(int fd, int wait_ms)
{
    // A wait of 0 only looks and returns at once. A signal restarts the poll with the full wait,
    // so the total can exceed wait_ms.
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int rc = ::poll(&p, 1, wait_ms);
        if (rc < 0 && errno == EINTR)
            continue;
        // An event without POLLIN, such as a bare hang-up or error, counts as nothing to read.
        return rc > 0 && (p.revents & POLLIN);
    }
}

// Reads the current settings, lets change edit them and writes them back, so flags the change does
// not touch survive. A change that returns false leaves the port as it was and yields -1. The name
// is passed in so that the log shows the calling setter rather than this helper.
template <typename Change>
int change_setting(int fd, const char *name, Change change)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        pr_err("%s tcgetattr failed", name);
        return -1;
    }
    if (!change(tio))
        return -1;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        pr_err("%s tcsetattr failed", name);
        return -1;
    }
    return 0;
}

} // namespace

// Takes the wide type so that a large typed number is compared whole: where long has 64 bits,
// 4294976896 is refused, whereas cut to 32 bits it would pass as 9600.
bool baudrate_supported(unsigned long rate)
{
    for (const RateEntry &e : kRates)
        if (static_cast<unsigned long>(e.rate) == rate)
            return true;
    return false;
}

std::string supported_baudrates_text()
{
    std::string text;
    for (const RateEntry &e : kRates)
        text += (text.empty() ? "" : ", ") + std::to_string(e.rate);
    return text;
}

// An unknown rate returns -1 before anything is flushed or changed, and without a log line.
int set_baudrate(int fd, int rate)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        pr_err("%s tcgetattr failed", __func__);
        return -1;
    }
    speed_t speed;
    if (!speed_for_rate(rate, &speed))
        return -1;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    // Must come before the switch: it waits for pending output to leave at the old rate and drops
    // input received at that rate. Bytes still queued after the switch would go out at a speed the
    // other end is not yet expecting.
    clear_recv_buffer(fd);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        pr_err("%s tcsetattr failed", __func__);
        return -1;
    }
    return 0;
}

int set_data_bits(int fd, int bits)
{
    tcflag_t size;
    switch (bits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: pr_err("Unsupported data bits: %d", bits); return -1;
    }
    return change_setting(fd, __func__, [size](termios &tio) {
        // The size is a multi-bit field, so it is cleared before the new value goes in. On Linux,
        // OR-ing CS6 over a port set to CS7 would give CS8.
        tio.c_cflag = (tio.c_cflag & ~CSIZE) | size;
        return true;
    });
}

int set_stop_bits(int fd, int bits)
{
    if (bits != 1 && bits != 2) {
        pr_err("Unsupported stop bits: %d", bits);
        return -1;
    }
    return change_setting(fd, __func__, [bits](termios &tio) {
        if (bits == 2)
            tio.c_cflag |= CSTOPB;
        else
            tio.c_cflag &= ~CSTOPB;
        return true;
    });
}

// Takes 0 for none, 1 for odd and 2 for even; anything else is refused before the port is touched.
int set_parity(int fd, int parity)
{
    if (parity < 0 || parity > 2) {
        pr_err("Unsupported parity: %d", parity);
        return -1;
    }
    return change_setting(fd, __func__, [parity](termios &tio) {
        // Both flags are cleared first because even parity is PARENB without PARODD; a PARODD left
        // from an earlier odd setting would keep the port odd.
        tio.c_cflag &= ~(PARENB | PARODD);
        if (parity == 1)
            tio.c_cflag |= PARENB | PARODD;
        else if (parity == 2)
            tio.c_cflag |= PARENB;
        return true;
    });
}

int get_port_data_bits(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return -1;
    switch (tio.c_cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    // The four sizes fill the whole CSIZE field, so what remains here is CS8.
    default: return 8;
    }
}

int get_stop_bits(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return -1;
    return (tio.c_cflag & CSTOPB) ? 2 : 1;
}

int get_parity(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return -1;
    if (!(tio.c_cflag & PARENB))
        return 0;
    return (tio.c_cflag & PARODD) ? 3 : 1;
}

// Sends all or reports 0: a short write is continued from where it stopped, and a failure part way
// returns 0 even though some bytes have gone out. Unread input is thrown away first, so what is
// read afterwards is not a leftover from before this send. A length of 0 also returns 0, the same
// value as a failure.
int port_send(int fd, const uint8_t *data, int length)
{
    ::tcflush(fd, TCIFLUSH);
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::write(fd, data + sent, static_cast<size_t>(length - sent));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            pr_err("%s, failed: len %d", __func__, length - sent);
            return 0;
        }
        sent += static_cast<int>(n);
    }
    pr_debug("%s, len %d sent %d", __func__, length - sent, sent);
    return sent;
}

namespace {

// What recv_bytes does when one wait passes without input: wait again, hand over the bytes so far,
// or report 0.
enum class on_empty_wait { keep_waiting, return_what_came, return_nothing };

// Reads until length bytes are in, each wait for input lasting wait_ms.
int recv_bytes(int fd, uint8_t *buffer, int length, int wait_ms, on_empty_wait empty)
{
    // The wait applies to each gap, not to the whole read: with a 100 ms wait, ten bytes arriving
    // singly 90 ms apart are all collected, in about 900 ms.
    int got = 0;
    while (got < length) {
        if (!wait_readable(fd, wait_ms)) {
            if (empty == on_empty_wait::keep_waiting)
                continue;
            // With return_nothing, the bytes already read are consumed from the port yet reported
            // as 0, so the caller cannot resume the read with the remainder.
            return empty == on_empty_wait::return_what_came ? got : 0;
        }
        const ssize_t n = ::read(fd, buffer + got, static_cast<size_t>(length - got));
        if (n < 0 && errno == EINTR)
            continue;
        // End of input or a read error ends the call with 0 in every mode, even after some bytes
        // were stored.
        if (n <= 0)
            return 0;
        got += static_cast<int>(n);
    }
    return got;
}

} // namespace

// Each gap is waited out in steps of 100 ms. Blocking mode repeats the step until length bytes are
// in; the other mode stops at the first silent step and returns the count so far.
int port_recv(int fd, uint8_t *buffer, int length, bool blocking)
{
    return recv_bytes(fd, buffer, length, 100,
                      blocking ? on_empty_wait::keep_waiting : on_empty_wait::return_what_came);
}

int port_recv_block(int fd, uint8_t *buffer, int length)
{
    return port_recv(fd, buffer, length, true);
}

// Non-blocking here means giving up after a silent 100 ms, not returning at once; the result may
// be anything from 0 to length.
int port_recv_non_block(int fd, uint8_t *buffer, int length)
{
    return port_recv(fd, buffer, length, false);
}

// All or nothing: returns length, or 0 after a silent gap. A wait_ms of 0 or less becomes 100 ms.
int port_recv_wait(int fd, uint8_t *buffer, int length, int wait_ms)
{
    return recv_bytes(fd, buffer, length, wait_ms > 0 ? wait_ms : 100, on_empty_wait::return_nothing);
}

// With wait set it allows 100 ms for the byte, otherwise it only takes one already there. Silence
// and a read error both give 0, and the buffer is then not to be used.
int read_one_byte(int fd, uint8_t *buffer, bool wait)
{
    if (!wait_readable(fd, wait ? 100 : 0))
        return 0;
    const ssize_t n = ::read(fd, buffer, 1);
    return n == 1 ? 1 : 0;
}

void clear_recv_buffer(int fd)
{
    // Pending output is let out rather than thrown away: the last byte written is often an
    // answer (ACK) the device still has to read, and on a pseudo-terminal an output flush
    // would drop it from the other end's buffer.
    ::tcdrain(fd);
    ::tcflush(fd, TCIFLUSH);
}

} // namespace burnlet
