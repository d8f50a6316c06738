/*
 * Plays the device end of the serial link on the master side of a pseudo-terminal. A worker thread
 * reads one byte at a time and acts on it: a probe is recorded and perhaps answered, a mode byte
 * is acknowledged, and a frame head leads into receiveFrame(). Accepted payload goes to the
 * simulated device, whose queued answers leave through sendSegment(), one segment for each DC2.
 * The lists and counters of what was seen are shared with the test under m_mutex.
 */
#include "simuartlink.h"

#include <uart/libuart.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

SimUartLink::SimUartLink(SimAicDevice *device)
    : m_device(device)
{
    // Raw mode passes control bytes through unchanged and without echo, which the binary frames
    // need. If openpty() fails, the path stays empty and both descriptors stay -1.
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) == 0)
        m_slavePath = name;
}

SimUartLink::~SimUartLink()
{
    // The thread must be joined before its descriptor is closed. The slave end is held open until
    // here because on Linux a master whose slave has no opener fails its reads.
    stop();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

void SimUartLink::start()
{
    // Clearing the flag allows a new start after stop(). Starting while the thread still runs
    // would assign to a joinable std::thread, which terminates the process.
    m_stop = false;
    m_thread = std::thread([this] { run(); });
}

void SimUartLink::stop()
{
    // The flag is noticed only when a poll returns, so the join may take 20 ms on an idle link and
    // up to 2 s while a sent frame awaits its answer.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

int SimUartLink::currentRate() const
{
    termios tio{};
    // On Linux the master reports the terminal settings of the slave, so this is the rate the host
    // has set. The result is 0 when they can't be read and -1 for a rate not listed here.
    if (tcgetattr(m_master, &tio) != 0)
        return 0;
    switch (cfgetospeed(&tio)) {
    case B115200: return 115200;
    case B921600: return 921600;
    case B1000000: return 1000000;
    case B3000000: return 3000000;
    case B9600: return 9600;
    default: return -1;
    }
}

bool SimUartLink::readExact(std::uint8_t *data, std::size_t length, int timeoutMs)
{
    std::size_t got = 0;
    while (got < length) {
        pollfd p{m_master, POLLIN, 0};
        // The timeout applies to each wait, not to the whole length. Bytes already read are lost
        // to the caller when a later wait fails.
        const int rc = poll(&p, 1, timeoutMs);
        if (rc <= 0 || m_stop)
            return false;
        const ssize_t n = ::read(m_master, data + got, length - got);
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

void SimUartLink::writeAll(const std::uint8_t *data, std::size_t length)
{
    std::size_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::write(m_master, data + sent, length - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        sent += std::size_t(n);
    }
}

void SimUartLink::run()
{
    while (!m_stop) {
        std::uint8_t byte = 0;
        // The short wait lets the loop look at m_stop about every 20 ms.
        if (!readExact(&byte, 1, 20))
            continue;
        const std::uint8_t ack = burnlet::UART_ACK;
        // A silent link still records probes, so a test can see which rates the host tried.
        if (silent && byte != burnlet::UART_SIG_C)
            continue;
        switch (byte) {
        case burnlet::UART_SIG_C: {
            const int rate = currentRate();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                probeRates.push_back(rate);
            }
            if (!silent && (answerOnlyAtRate == 0 || answerOnlyAtRate == rate))
                writeAll(&probeAnswer, 1);
            break;
        }
        case burnlet::UART_DC1_SEND: {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++modeSends;
            writeAll(&ack, 1);
            break;
        }
        case burnlet::UART_DC2_RECV: {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++modeRecvs;
            }
            writeAll(&ack, 1);
            if (m_device) {
                // With nothing queued, the host gets only the ACK already written.
                auto segment = m_device->nextSegment();
                if (!segment)
                    break;
                if (segment->restart) {
                    // The device restarts and announces itself with its own probe.
                    m_device->restart(m_device->stageAfterRestart);
                    const std::uint8_t a = burnlet::UART_SIG_A;
                    writeAll(&a, 1);
                    break;
                }
                sendSegment(segment->bytes);
            } else {
                for (const auto &piece : scriptedSend) {
                    writeAll(piece.data(), piece.size());
                    std::uint8_t reply = 0;
                    // Whatever byte the host answers releases the next piece; only a missing
                    // answer ends the script.
                    if (!readExact(&reply, 1, 1000))
                        break;
                }
            }
            break;
        }
        case burnlet::UART_SOH:
        case burnlet::UART_STX:
            receiveFrame(byte);
            break;
        default:
            break;
        }
    }
}

void SimUartLink::receiveFrame(std::uint8_t head)
{
    Frame frame;
    frame.head = head;
    std::uint8_t hdr[3] = {};
    // An STX frame has two header bytes and always 1024 data bytes; a SOH frame has a third header
    // byte giving its length. With a length of 16, 18 more bytes follow, the last two being the
    // CRC, high byte first.
    const std::size_t hdrLen = head == burnlet::UART_STX ? 2 : 3;
    if (!readExact(hdr, hdrLen, 1000))
        return;
    frame.block = hdr[0];
    frame.inverted = hdr[1];
    const std::size_t n = head == burnlet::UART_STX ? 1024 : hdr[2];
    std::vector<std::uint8_t> body(n + 2);
    if (!readExact(body.data(), body.size(), 1000))
        return;
    frame.data.assign(body.begin(), body.begin() + long(n));
    frame.crcHigh = body[n];
    frame.crcLow = body[n + 1];
    const std::uint16_t crc = burnlet::crc16_ccitt(0, frame.data.data(), n);
    const bool crcOk = crc == ((frame.crcHigh << 8) | frame.crcLow);

    bool accept;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        framesReceived.push_back(frame);
        // With nakFrames at 2, the next two frames are refused whatever their CRC, and the third
        // is judged by it.
        accept = crcOk && !nakForever && nakFrames <= 0;
        if (!accept && nakFrames > 0)
            --nakFrames;
        if (accept)
            received.insert(received.end(), frame.data.begin(), frame.data.end());
        // The frame that reaches the limit is recorded but neither fed to the device nor answered.
        // With a limit of 2048, the second 1024-byte frame gets no ACK.
        if (silentAfterBytes && received.size() >= silentAfterBytes) {
            silent = true;
            silentAfterBytes = 0;
            return;
        }
    }
    const std::uint8_t answer = accept ? burnlet::UART_ACK : burnlet::UART_NAK;
    // Feeding comes before the ACK, so whatever the device queues in response is ready when the
    // host asks with DC2.
    if (accept && m_device)
        m_device->feed(frame.data.data(), frame.data.size());
    writeAll(&answer, 1);
}

void SimUartLink::sendSegment(const std::vector<std::uint8_t> &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size() && !m_stop) {
        // 1400 bytes go out as 1024, 176, 176 and 24.
        const std::size_t left = bytes.size() - sent;
        const bool longFrame = left >= 1024;
        const std::size_t n = longFrame ? 1024 : std::min<std::size_t>(left, 176);
        std::vector<std::uint8_t> frame{std::uint8_t(longFrame ? burnlet::UART_STX : burnlet::UART_SOH), m_sendBlock,
                                        std::uint8_t(255 - m_sendBlock)};
        if (!longFrame)
            frame.push_back(std::uint8_t(n));
        frame.insert(frame.end(), bytes.begin() + long(sent), bytes.begin() + long(sent + n));
        const std::uint16_t crc = burnlet::crc16_ccitt(0, bytes.data() + sent, n);
        frame.push_back(std::uint8_t(crc >> 8));
        frame.push_back(std::uint8_t(crc & 0xff));
        writeAll(frame.data(), frame.size());
        std::uint8_t reply = 0;
        if (!readExact(&reply, 1, 2000))
            return;
        // Any other answer repeats the same frame under the same block number, while a missing one
        // abandons the rest of the segment. Numbers run on across segments and go from 255 to 1,
        // skipping 0.
        if (reply == burnlet::UART_ACK) {
            sent += n;
            m_sendBlock = m_sendBlock == 255 ? 1 : std::uint8_t(m_sendBlock + 1);
        }
    }
}
