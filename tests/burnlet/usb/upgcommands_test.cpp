// The upgrade command set against the simulated device over the USB seam.
#include "logcapture.h"
#include "simusbbackend.h"

#include <protocol/upgcommands.h>
#include <usb/upgdevice.h>

#include <aiccommandstatuswrapper.h>
#include <aiclittleendian.h>

#include <gtest/gtest.h>

using namespace burnlet;

namespace {

// Calls the upgrade commands one by one and checks the exact transfers they produce, which the
// simulated backend keeps in outTransfers. Most tests let the simulated device answer, and two
// replace it with a fixed list of replies to provoke failures. SetUp opens the device and then
// empties the record, so index 0 is the first transfer of the command under test.
class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        usb_set_backend(&usb);
        aicupg_set_trans_pkt_size(2048);
        SimUsbBackend::Device d;
        d.ports = {1};
        d.aic = &aic;
        usb.add(d);
        const std::uint8_t none[7] = {};
        // Bus 255 with an empty path accepts any upgrade device.
        dev = upg_usb_dev_open(255, none);
        ASSERT_NE(dev, nullptr);
        usb.outTransfers.clear();
    }

    void TearDown() override
    {
        upg_usb_dev_close(dev);
        libaicupg_exit();
        usb_set_backend(nullptr);
    }

    // Lengths of the OUT transfers that carry packet data (every second one after a wrapper).
    std::vector<std::size_t> dataPacketLengths() const
    {
        std::vector<std::size_t> lengths;
        for (std::size_t i = 0; i + 1 < usb.outTransfers.size(); ++i) {
            const auto &t = usb.outTransfers[i];
            // A wrapper is recognised by its 31 bytes, its signature and a zero direction byte,
            // which means host to device. The transfer after it is the packet data.
            if (t.size() == 31 && AicLittleEndian::read32(t.data()) == 0x43425355u && t[12] == 0x00) {
                lengths.push_back(usb.outTransfers[i + 1].size());
                // Steps over the data just counted, so a payload that happens to look like a
                // wrapper is not taken for one.
                ++i;
            }
        }
        return lengths;
    }

    SimUsbBackend usb;
    SimAicDevice aic;
    upg_device *dev = nullptr;
    LogCapture log;
};

} // namespace

TEST_F(CommandTest, HardwareInformationHeaderIsByteExact)
{
    upg_hwinfo info{};
    aic.stage = 2;
    aic.flags = 0x06;
    ASSERT_EQ(aicupg_cmd_get_hwinfo(dev, &info), 0);
    ASSERT_GE(usb.outTransfers.size(), 2u);
    // Transfer 0 is the wrapper and transfer 1 this header. Its last four bytes are the sum of the
    // three little-endian words before them: 0x43475055 + 0x00000101 + 0 = 0x43475156, stored as
    // 56 51 47 43.
    const std::vector<std::uint8_t> expected{0x55, 0x50, 0x47, 0x43, 0x01, 0x01, 0x00, 0x00,
                                             0x00, 0x00, 0x00, 0x00, 0x56, 0x51, 0x47, 0x43};
    EXPECT_EQ(usb.outTransfers[1], expected);
    EXPECT_TRUE(info.valid());
    EXPECT_EQ(info.stage(), 2);
    EXPECT_EQ(info.flags(), 0x06);
}

TEST_F(CommandTest, WritesAreCutIntoWritePackets)
{
    struct Case {
        std::uint32_t length;
        std::vector<std::size_t> packets; // header, argument block, data packets
    };
    // A header of 16 bytes and an argument block of 8 come before the data. 5000 bytes follow as
    // 2048, 2048 and 904, while 4096 divides evenly and must not be followed by an empty packet.
    const Case cases[] = {{5000, {16, 8, 2048, 2048, 904}}, {4096, {16, 8, 2048, 2048}}, {1, {16, 8, 1}}};
    for (const Case &c : cases) {
        usb.outTransfers.clear();
        std::vector<std::uint8_t> data(c.length, 0x3C);
        EXPECT_EQ(aicupg_cmd_write(dev, 0x40000000, data.data(), c.length), int(c.length));
        EXPECT_EQ(dataPacketLengths(), c.packets) << c.length;
        // The length in the header includes the argument block, so a write of 5000 bytes announces
        // 5008.
        EXPECT_EQ(AicLittleEndian::read32(usb.outTransfers[1].data() + 8), c.length + 8);
    }
    // Only the first case reaches offset 4999, so this checks the last byte of its third data
    // packet.
    EXPECT_EQ(aic.readMemory(0x40000000 + 4999, 1)[0], 0x3C);
}

TEST_F(CommandTest, ReadReturnsWhatTheDeviceHolds)
{
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6, 7};
    aic.writeMemory(0x1000, data.data(), 7);
    std::vector<std::uint8_t> back(7);
    EXPECT_EQ(aicupg_cmd_read(dev, 0x1000, back.data(), 7), 7);
    EXPECT_EQ(back, data);
}

// The text has to fit into one packet of 2048 bytes. One byte more is refused before even the
// header is sent, so the device is not left waiting for text that never comes. The trailing space
// of the short command has to arrive as well.
TEST_F(CommandTest, ShellTextTooLongForAPacketIsRefusedUnsent)
{
    std::string text(2049, 'x');
    EXPECT_EQ(aicupg_cmd_run_shell_str(dev, text.c_str(), 2049), -1);
    EXPECT_TRUE(usb.outTransfers.empty());
    EXPECT_EQ(aicupg_cmd_run_shell_str(dev, "reset ", 6), 0);
    ASSERT_EQ(aic.shellCommands.size(), 1u);
    EXPECT_EQ(aic.shellCommands[0], "reset ");
}

// Until a meta record has been accepted, the component commands return -4 without touching the
// bus. The checksum query still sets its output to 0, so a caller never goes on with an old value.
// Once the record is accepted, the same calls work in the order start, update, final and checksum.
TEST_F(CommandTest, ComponentCommandsNeedAnAcceptedMeta)
{
    const std::uint8_t data[16] = {};
    EXPECT_EQ(aicupg_cmd_send_fwc_data_start(dev, 16), -4);
    EXPECT_EQ(aicupg_cmd_send_fwc_data_update(dev, data, 16), -4);
    EXPECT_EQ(aicupg_cmd_send_fwc_data_final(dev), -4);
    std::uint32_t crc = 7;
    EXPECT_EQ(aicupg_cmd_get_fwc_crc(dev, &crc), -4);
    EXPECT_EQ(crc, 0u);
    EXPECT_TRUE(usb.outTransfers.empty());

    std::uint8_t meta[512] = {'M', 'E', 'T', 'A'};
    meta[140] = 16; // component size
    aic.blockSize = 16;
    EXPECT_EQ(aicupg_cmd_set_fwc_meta(dev, meta), 0);
    EXPECT_EQ(aicupg_cmd_get_block_size(dev), 16);
    EXPECT_EQ(aicupg_cmd_send_fwc_data_start(dev, 16), 0);
    EXPECT_EQ(aicupg_cmd_send_fwc_data_update(dev, data, 16), 16);
    EXPECT_EQ(aicupg_cmd_send_fwc_data_final(dev), 0);
    EXPECT_EQ(aicupg_cmd_get_fwc_crc(dev, &crc), 0);
    EXPECT_EQ(crc, 0xecbb4b55u); // CRC-32 of 16 zero bytes
}

TEST_F(CommandTest, AFailedCrcQueryLeavesItsValueAtZero)
{
    std::uint8_t meta[512] = {'M', 'E', 'T', 'A'};
    ASSERT_EQ(aicupg_cmd_set_fwc_meta(dev, meta), 0);
    std::uint32_t crc = 99;
    // The header goes out and is acknowledged; the response never comes.
    usb.devices[0].aic = nullptr;
    // From here on the backend replays fixed answers. The meta command before used tags 0 to 2, so
    // the acknowledgement of the next header has to carry tag 3.
    usb.devices[0].scripted = true;
    const auto ok = AicCommandStatusWrapper::build(3, 0, 0);
    usb.devices[0].scriptedIn = {std::vector<std::uint8_t>(ok.begin(), ok.end())};
    EXPECT_EQ(aicupg_cmd_get_fwc_crc(dev, &crc), -1);
    EXPECT_TRUE(log.contains("Recv resp failed, expect 16, got 0"));
    EXPECT_EQ(crc, 0u);
}

TEST_F(CommandTest, AReadWhoseAnswerHasAnotherLengthFailsBeforeAnyData)
{
    usb.devices[0].aic = nullptr;
    usb.devices[0].scripted = true;
    auto wrapper = [](std::uint32_t tag) {
        const auto b = AicCommandStatusWrapper::build(tag, 0, 0);
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };
    std::vector<std::uint8_t> resp(16, 0);
    AicLittleEndian::write32(resp.data() + 8, 8); // announces 8, 4 were asked for
    // Tags 0 and 1 acknowledge the two packets of the request, and tag 2 belongs to the response.
    // The final 8 bytes would be the data; they remain in the queue because the announced length
    // of 8 does not match the 4 requested.
    usb.devices[0].scriptedIn = {wrapper(0), wrapper(1), resp, wrapper(2), std::vector<std::uint8_t>(8, 1)};
    std::uint8_t back[4];
    EXPECT_EQ(aicupg_cmd_read(dev, 0, back, 4), -1);
    EXPECT_TRUE(log.contains("RESP data length is not matched."));
    EXPECT_EQ(usb.devices[0].scriptedIn.size(), 1u); // the data was never asked for
}
