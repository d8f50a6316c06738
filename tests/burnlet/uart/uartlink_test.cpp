// The serial layer over a pseudo-terminal pair, with a device end that answers probes and
// mode bytes and records every frame.
#include "logcapture.h"
#include "simuartlink.h"

#include <uart/libuart.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace burnlet;

namespace {

// Drives the serial layer through a real terminal device whose other end is played by SimUartLink.
// A test scripts the link first, then calls open(), which starts the device end and connects, and
// afterwards compares return values, log lines and the recorded frames. The device end works at
// the same time as the test, so its records are read under its mutex. The helper frame() builds
// what a device would send, and bytes() supplies payloads.
std::atomic<int> g_lastState{-1};
// A plain function because libuart_open takes a function pointer. The state goes into an atomic so
// that it can be reported from a thread other than the one that reads it.
void recordState(int state)
{
    g_lastState = state;
}

class UartLinkTest : public ::testing::Test
{
protected:
    // The timings have to be in place before open(), since the first probes are sent while the
    // port is being opened. The short waits keep the tests with refused or missing answers fast.
    void SetUp() override
    {
        uart_timing t;
        t.probe_wait_ms = 100;
        t.mgr_probe_reads = 3;
        t.first_probe_wait_ms = 2000;
        t.answer_margin_ms = 500;
        libuart_set_timing(t);
        g_lastState = -1;
    }

    // The connection is closed before the device end stops, so the library does not lose its peer
    // while it is still using the port.
    void TearDown() override
    {
        libuart_close(conn);
        link.stop();
        libuart_set_timing(uart_timing{});
    }

    // The link is started first because its slave path is what gets opened, and because the probes
    // sent during opening need someone to answer them. Anything that scripts the first contact has
    // to be set before this call.
    void open()
    {
        link.start();
        conn = libuart_open(link.slavePath().c_str(), recordState);
        ASSERT_NE(conn, nullptr);
    }

    // Returns a copy, so the caller can look at the frames without holding the lock. It must not
    // be called with the mutex already held, because std::mutex cannot be locked twice by one
    // thread.
    std::vector<SimUartLink::Frame> frames()
    {
        std::lock_guard<std::mutex> lock(link.mutex());
        return link.framesReceived;
    }

    SimUartLink link;
    uart_conn *conn = nullptr;
    LogCapture log;
};

// The values run 3, 10, 17 and so on, and repeat after 256 bytes. Neighbouring frames of 176 bytes
// therefore differ, and swapped or repeated frames show up in a comparison.
std::vector<std::uint8_t> bytes(std::size_t n)
{
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::uint8_t(i * 7 + 3);
    return b;
}

// A frame as the device sends it; badCrc flips the CRC's lowest bit.
std::vector<std::uint8_t> frame(std::uint8_t head, std::uint8_t block, const std::vector<std::uint8_t> &data,
                                bool badCrc = false)
{
    std::vector<std::uint8_t> f;
    f.reserve(data.size() + 6);
    f.push_back(head);
    f.push_back(block);
    f.push_back(std::uint8_t(255 - block));
    // A short frame carries its data length in one byte. A long frame has no such byte, since its
    // data is 1024 bytes long by definition.
    if (head == UART_SOH)
        f.push_back(std::uint8_t(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    // The checksum covers the data alone, without the head, the block numbers or the length byte,
    // and goes out with its high byte first.
    std::uint16_t crc = crc16_ccitt(0, data.data(), data.size());
    if (badCrc)
        crc ^= 1;
    f.push_back(std::uint8_t(crc >> 8));
    f.push_back(std::uint8_t(crc));
    return f;
}

} // namespace

TEST(Crc16Test, XmodemCheckValues)
{
    const char digits[] = "123456789";
    // The length of 9 leaves out the terminating zero of the array.
    EXPECT_EQ(crc16_ccitt(0, reinterpret_cast<const std::uint8_t *>(digits), 9), 0x31C3);
    const std::uint8_t abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(crc16_ccitt(0, abc, 3), 0x9DD6);
    // With no data the start value comes back unchanged.
    EXPECT_EQ(crc16_ccitt(0, abc, 0), 0);
}

TEST_F(UartLinkTest, OpeningFindsTheDeviceAndConnectsOnTheFirstProbe)
{
    open();
    EXPECT_EQ(libuart_status(conn), UART_CONNECTED);
    EXPECT_EQ(g_lastState.load(), UART_CONNECTED);
    EXPECT_EQ(libuart_get_baudrate(conn), 115200);
}

// The device may answer a probe with a probe of its own instead of an acknowledgement, and the
// connection must come up in that case too.
TEST_F(UartLinkTest, ADeviceProbeIsAnsweredAndConnects)
{
    link.probeAnswer = UART_SIG_A;
    open();
    EXPECT_EQ(libuart_status(conn), UART_CONNECTED);
}

// Data is cut into long frames while 1024 bytes are left, and the rest goes into short frames of
// up to 176. So 2100 becomes 1024, 1024 and 52, while 500 needs three short frames of 176, 176 and
// 148.
TEST_F(UartLinkTest, TransfersAreCutIntoLongAndShortFrames)
{
    open();
    struct Case {
        std::size_t length;
        std::vector<std::size_t> frames;
    };
    const Case cases[] = {{2100, {1024, 1024, 52}}, {500, {176, 176, 148}}, {1024, {1024}}, {3, {3}}};
    // The link keeps the frames of earlier cases, so each case looks just at those added since the
    // last one.
    std::size_t seen = 0;
    for (const Case &c : cases) {
        const auto data = bytes(c.length);
        EXPECT_EQ(libuart_send(conn, data.data(), int(data.size())), int(c.length));
        const auto all = frames();
        std::vector<std::size_t> sizes;
        for (std::size_t i = seen; i < all.size(); ++i) {
            sizes.push_back(all[i].data.size());
            EXPECT_EQ(all[i].head, all[i].data.size() == 1024 ? UART_STX : UART_SOH);
        }
        seen = all.size();
        EXPECT_EQ(sizes, c.frames) << "length " << c.length;
    }
    std::lock_guard<std::mutex> lock(link.mutex());
    EXPECT_EQ(link.received.size(), std::size_t(2100 + 500 + 1024 + 3));
}

TEST_F(UartLinkTest, AFrameCarriesItsCrcHighByteFirst)
{
    open();
    const std::uint8_t abc[] = {0x61, 0x62, 0x63};
    ASSERT_EQ(libuart_send(conn, abc, 3), 3);
    const auto all = frames();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].crcHigh, 0x9D);
    EXPECT_EQ(all[0].crcLow, 0xD6);
    EXPECT_EQ(all[0].block, 1);
    EXPECT_EQ(all[0].inverted, 254);
}

// Block numbers start at 1, so the frame at index 254 is block 255 with the inverse 0. The next
// one is block 1 again, because 0 is left out of the sequence.
TEST_F(UartLinkTest, BlockNumbersWrapFrom255To1)
{
    open();
    const std::uint8_t one = 0x5A;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(libuart_send(conn, &one, 1), 1);
    const auto all = frames();
    ASSERT_EQ(all.size(), 256u);
    EXPECT_EQ(all[254].block, 255);
    EXPECT_EQ(all[254].inverted, 0);
    EXPECT_EQ(all[255].block, 1);
    EXPECT_EQ(all[255].inverted, 254);
}

// A refused frame is tried ten times, then the send gives up and returns 0 bytes. The 300 bytes
// would need two frames, but the second is never reached, so the device sees the one good frame
// and ten copies of the next. Refusals are still answers, which is why the link stays connected.
TEST_F(UartLinkTest, TenRefusalsEndASendWithTheLinkStillConnected)
{
    open();
    const auto data = bytes(300);
    ASSERT_EQ(libuart_send(conn, data.data(), 176), 176); // one acknowledged frame first
    link.nakForever = true;
    EXPECT_EQ(libuart_send(conn, data.data(), int(data.size())), 0);
    EXPECT_EQ(frames().size(), 1u + 10u);
    EXPECT_EQ(libuart_status(conn), UART_CONNECTED);
}

TEST_F(UartLinkTest, ARefusedFrameIsSentAgain)
{
    open();
    // Two refusals and one acceptance make three frames. A resend keeps its block number, since
    // the device could not otherwise tell it from new data.
    link.nakFrames = 2;
    const auto data = bytes(100);
    EXPECT_EQ(libuart_send(conn, data.data(), 100), 100);
    const auto all = frames();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].data, all[2].data);
    EXPECT_EQ(all[2].block, 1);
}

// The second block 1 is a repeat and is dropped. The damaged block 2 is dropped as well and does
// not advance the expected number, so the good block 2 after it is still taken. What remains is
// 10, 1024 and 5 bytes, exactly the 1039 asked for.
TEST_F(UartLinkTest, ReceiveKeepsNewFramesAndSkipsRepeats)
{
    const auto a = bytes(10);
    const auto b = std::vector<std::uint8_t>(5, 0xEE);
    const auto big = bytes(1024);
    link.scriptedSend = {frame(UART_SOH, 1, a), frame(UART_SOH, 1, a), frame(UART_SOH, 2, b, true),
                         frame(UART_STX, 2, big), frame(UART_SOH, 3, b)};
    open();

    std::vector<std::uint8_t> got(10 + 1024 + 5);
    EXPECT_EQ(libuart_recv(conn, got.data(), int(got.size()), 2000), int(got.size()));
    std::vector<std::uint8_t> expected = a;
    expected.insert(expected.end(), big.begin(), big.end());
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(log.contains("Repeat data or error dat, skip it"));
    EXPECT_TRUE(log.contains("CRC16 error"));
}

// A frame of 100 bytes does not fit into the 40 asked for and is dropped whole, not cut to size.
// The buffer stays untouched, the receive then runs into its 300 ms limit and returns 0, and the
// link remains connected.
TEST_F(UartLinkTest, AFrameLargerThanTheRoomLeftIsDropped)
{
    link.scriptedSend = {frame(UART_SOH, 1, std::vector<std::uint8_t>(100, 0x42))};
    open();

    std::vector<std::uint8_t> buffer(40 + 8, 0x11); // 40 asked for, canary after them
    EXPECT_EQ(libuart_recv(conn, buffer.data(), 40, 300), 0);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t v) { return v == 0x11; }));
    EXPECT_TRUE(log.contains("dropped"));
    EXPECT_TRUE(log.contains("Read data time out."));
    EXPECT_EQ(libuart_status(conn), UART_CONNECTED);
}

// A cancel is a single byte outside any frame. It ends the receive with 0 bytes but does not drop
// the connection.
TEST_F(UartLinkTest, ACancelEndsAReceive)
{
    link.scriptedSend = {{UART_CAN}};
    open();
    std::uint8_t buffer[16];
    EXPECT_EQ(libuart_recv(conn, buffer, 16, 2000), 0);
    EXPECT_TRUE(log.contains("Got CAN from device."));
    EXPECT_EQ(libuart_status(conn), UART_CONNECTED);
}

TEST_F(UartLinkTest, RateSearchTriesTheRecordedRateFirstThenTheListInOrder)
{
    link.answerOnlyAtRate = 1000000;
    open();
    EXPECT_EQ(libuart_get_baudrate(conn), 1000000);

    // The device now answers only at 921600: from the recorded 1000000 the search goes on
    // with 3000000 and 921600, leaving out the rate it started with.
    {
        std::lock_guard<std::mutex> lock(link.mutex());
        // Cleared so that just the second search is examined. The braces release the mutex before
        // that search starts, so the device end is free to record its probes.
        link.probeRates.clear();
    }
    link.answerOnlyAtRate = 921600;
    EXPECT_EQ(libuart_set_default_baudrate(conn), 921600);
    std::vector<int> order;
    {
        std::lock_guard<std::mutex> lock(link.mutex());
        for (int rate : link.probeRates)
            if (order.empty() || order.back() != rate)
                order.push_back(rate);
    }
    EXPECT_EQ(order, (std::vector<int>{1000000, 3000000, 921600}));
}

TEST_F(UartLinkTest, ASilentPortFallsBackTo115200AndStaysDetecting)
{
    link.silent = true;
    uart_timing t = libuart_get_timing();
    // Taken from the current timings and shortened further, because here every probe at every rate
    // has to run into its limit.
    t.probe_wait_ms = 10;
    t.first_probe_wait_ms = 300;
    libuart_set_timing(t);
    open();
    EXPECT_EQ(libuart_get_baudrate(conn), 115200);
    EXPECT_EQ(libuart_status(conn), UART_DETECTING);
    const std::uint8_t one = 1;
    // A send without a connection fails with -1, unlike the 0 returned when a connected device
    // refuses the frames.
    EXPECT_EQ(libuart_send(conn, &one, 1), -1);
    EXPECT_TRUE(log.contains("Connection is not ready"));
    std::vector<int> order;
    {
        std::lock_guard<std::mutex> lock(link.mutex());
        for (int rate : link.probeRates)
            if (std::find(order.begin(), order.end(), rate) == order.end())
                order.push_back(rate);
    }
    EXPECT_EQ(order, (std::vector<int>{115200, 3000000, 1000000, 921600}));
}

TEST_F(UartLinkTest, SwitchingTheRateRecordsIt)
{
    open();
    EXPECT_EQ(libuart_set_max_baudrate(conn, 921600), 0);
    EXPECT_EQ(libuart_get_baudrate(conn), 921600);
    // A rate the library does not support is refused, and the rate recorded by the switch before
    // it stays in force.
    EXPECT_EQ(libuart_set_max_baudrate(conn, 12345), -1);
    EXPECT_EQ(libuart_get_baudrate(conn), 921600);
}

TEST(UartOpenTest, AMissingPortIsReported)
{
    LogCapture log;
    EXPECT_EQ(libuart_open("/nonexistent/tty-burnlet", nullptr), nullptr);
    EXPECT_TRUE(log.contains("Failed to open uart: /nonexistent/tty-burnlet"));
}
