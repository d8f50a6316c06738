// The USB device layer and transport packets behind the backend seam.
#include "logcapture.h"
#include "simusbbackend.h"

#include <protocol/upgcommands.h>
#include <usb/upgdevice.h>

#include <aiccommandstatuswrapper.h>
#include <aiclittleendian.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace burnlet;

namespace {

// Checks how devices are found, opened and closed, and how packets are framed in wrappers on the
// way to the bus. Tests fill the simulated bus with aicAt() for upgrade devices and other() for
// foreign ones, then open by position or with bus 255 for any device. Where the exact replies
// matter, the device is switched to scripted answers, and csw() supplies the status wrappers.
// Packet size, timeout, verbosity and backend are process-wide, so SetUp and TearDown set and
// reset them around each test.
class UsbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        usb_set_backend(&usb);
        aicupg_set_trans_pkt_size(2048);
        aicupg_set_transfer_timeout(60000);
    }

    void TearDown() override
    {
        upg_usb_dev_close(dev);
        libaicupg_exit();
        libaicupg_set_verbose(false);
        usb_set_backend(nullptr);
    }

    // Product 0x8899 gets interface class 3 and is thereby a HID device, and other products get
    // the vendor class 0xFF. Devices made here share one simulated device, so they differ just in
    // their place on the bus.
    SimUsbBackend::Device aicAt(std::uint8_t bus, std::vector<std::uint8_t> ports, std::uint16_t pid = 0x6677)
    {
        SimUsbBackend::Device d;
        d.bus = bus;
        d.ports = std::move(ports);
        d.productId = pid;
        d.interfaceClass = pid == 0x8899 ? 3 : 0xFF;
        d.aic = &aic;
        return d;
    }

    // A device that is no upgrade device. It is used to check that searches pass over it without
    // counting it.
    SimUsbBackend::Device other(std::uint8_t address)
    {
        SimUsbBackend::Device d;
        d.vendorId = 0x1D6B;
        d.productId = 0x0002;
        d.address = address;
        d.ports = {address};
        return d;
    }

    SimUsbBackend usb;
    SimAicDevice aic;
    upg_device *dev = nullptr;
    LogCapture log;
};

const std::uint8_t kNoPath[7] = {};

// The tag has to equal that of the packet being acknowledged, and tags start at 0 after opening.
std::vector<std::uint8_t> csw(std::uint32_t tag)
{
    const auto bytes = AicCommandStatusWrapper::build(tag, 0, 0);
    return {bytes.begin(), bytes.end()};
}

} // namespace

// The HID device is added first and still loses, so the choice follows the link type and not the
// order on the bus. The returned path is filled with zeros after its last port.
TEST_F(UsbTest, AnyDeviceMeansTheBulkOneBeforeTheHidOne)
{
    usb.add(aicAt(1, {3}, 0x8899));
    usb.add(aicAt(2, {4, 1}, 0x6677));
    dev = upg_usb_dev_open(255, kNoPath);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->link_mode, UPG_LINK_USB_BULK);
    std::uint8_t bus = 0, path[7] = {};
    ASSERT_EQ(upg_usb_dev_get_number(dev, &bus, path), 0);
    EXPECT_EQ(bus, 2);
    EXPECT_EQ(path[0], 4);
    EXPECT_EQ(path[1], 1);
    EXPECT_EQ(path[2], 0);
}

// The path 1-2 is the beginning of 1-2-3, where it names a hub port above the device, so it must
// not match. The same path on bus 2 must not match either. The message about the missing position
// is logged with verbose output switched on.
TEST_F(UsbTest, APositionMatchesItsWholePathOnly)
{
    usb.add(aicAt(1, {1, 2, 3}));
    const std::uint8_t path12[7] = {1, 2};
    libaicupg_set_verbose(true);
    EXPECT_EQ(upg_usb_dev_open(1, path12), nullptr);
    EXPECT_TRUE(log.contains("Bus:Port 1:1-2 not found in device list"));
    const std::uint8_t path123[7] = {1, 2, 3};
    dev = upg_usb_dev_open(1, path123);
    EXPECT_NE(dev, nullptr);
    EXPECT_EQ(upg_usb_dev_open(2, path123), nullptr);
}

TEST_F(UsbTest, InterfaceZeroIsTakenFromItsKernelDriverAndGivenBack)
{
    auto d = aicAt(1, {1}, 0x8899);
    d.kernelDriverBound = true;
    // The backend holds its own copy of the entry, so the driver state is read through this index
    // and not from d.
    const int index = usb.add(d);
    dev = upg_usb_dev_open(255, kNoPath);
    ASSERT_NE(dev, nullptr);
    EXPECT_TRUE(dev->kernel_driver_detached);
    EXPECT_FALSE(usb.devices[index].kernelDriverBound);
    upg_usb_dev_close(dev);
    dev = nullptr;
    EXPECT_TRUE(usb.devices[index].kernelDriverBound);
    // The order matters: the interface has to be released before the kernel driver can take it
    // back, and both steps need the handle, so closing comes last.
    const std::vector<std::string> tail(usb.calls.end() - 3, usb.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"release", "attach", "close"}));
    EXPECT_EQ(usb.openHandles, 0);
}

TEST_F(UsbTest, AHidClassDeviceUsesInterruptReportsAndLargePackets)
{
    usb.add(aicAt(1, {1}, 0x8899));
    dev = upg_usb_dev_open(255, kNoPath);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(libaicupg_get_link_mode(dev), UPG_LINK_USB_INTERRUPT);
    // SetUp chose 2048, so opening a HID device raises both packet sizes to 65536. The timeout
    // keeps its value.
    EXPECT_EQ(aicupg_get_trans_pkt_wsize(), 65536);
    EXPECT_EQ(aicupg_get_trans_pkt_rsize(), 65536);
    EXPECT_EQ(aicupg_get_transfer_timeout(), 60000);

    std::vector<std::uint8_t> data(1500, 0xAB);
    usb.outTransfers.clear();
    // Reports have a fixed size of 1024 bytes. 1500 bytes fill one and leave 476 for the second,
    // which is padded with zeros. The result counts the 1500 bytes of the caller and not the 2048
    // sent.
    EXPECT_EQ(libusb_bulk_send(dev, data.data(), int(data.size())), 1500);
    ASSERT_EQ(usb.outTransfers.size(), 2u);
    EXPECT_EQ(usb.outTransfers[0].size(), 1024u);
    ASSERT_EQ(usb.outTransfers[1].size(), 1024u);
    EXPECT_TRUE(std::all_of(usb.outTransfers[1].begin(), usb.outTransfers[1].begin() + 476,
                            [](std::uint8_t b) { return b == 0xAB; }));
    EXPECT_TRUE(std::all_of(usb.outTransfers[1].begin() + 476, usb.outTransfers[1].end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST_F(UsbTest, CommandsWorkOverInterruptReports)
{
    usb.add(aicAt(1, {1}, 0x8899));
    dev = upg_usb_dev_open(255, kNoPath);
    ASSERT_NE(dev, nullptr);
    // 3000 is no multiple of 1024, so the last report is padded in both directions, and the
    // padding must not reach the data.
    const std::vector<std::uint8_t> data(3000, 0x5C);
    EXPECT_EQ(aicupg_cmd_write(dev, 0x100, data.data(), 3000), 3000);
    std::vector<std::uint8_t> back(3000);
    EXPECT_EQ(aicupg_cmd_read(dev, 0x100, back.data(), 3000), 3000);
    EXPECT_EQ(back, data);
}

// The 20 foreign devices come first, so a search that stopped after 16 system devices would find
// nothing. Of the 18 matching ones the first 16 are kept, which are ports 1 to 16, and the array
// of the caller is not overrun.
TEST_F(UsbTest, TheListWalksEverySystemDeviceAndKeepsSixteen)
{
    for (int i = 0; i < 20; ++i)
        usb.add(other(std::uint8_t(i + 1)));
    for (int i = 0; i < 18; ++i)
        usb.add(aicAt(3, {std::uint8_t(i + 1)}));
    usbupg_dev_entry list[UPG_USB_DEV_LIST_MAX];
    EXPECT_EQ(upg_usb_dev_get_list(list), 16);
    EXPECT_EQ(list[0].busnum, 3);
    EXPECT_EQ(list[0].portnum[0], 1);
    EXPECT_EQ(list[15].portnum[0], 16);
    EXPECT_EQ(usb.openHandles, 0);
}

// A list without any upgrade device returns -1 and not 0, so callers have to test for a negative
// count.
TEST_F(UsbTest, AnEmptyListIsMinusOne)
{
    usb.add(other(1));
    usbupg_dev_entry list[UPG_USB_DEV_LIST_MAX];
    EXPECT_EQ(upg_usb_dev_get_list(list), -1);
}

// A device that is present but may not be opened is told apart from a missing one by a separate
// query, since both give a null handle.
TEST_F(UsbTest, RefusedAccessIsReportedWithTheUdevRule)
{
    auto d = aicAt(1, {1});
    d.accessDenied = true;
    usb.add(d);
    EXPECT_EQ(upg_usb_dev_open(255, kNoPath), nullptr);
    EXPECT_TRUE(upg_usb_dev_access_denied());
    EXPECT_TRUE(log.contains("udev rule"));
}

TEST_F(UsbTest, PacketsCarryConsecutiveTagsAndTheirLength)
{
    SimUsbBackend::Device d = aicAt(1, {1});
    d.aic = nullptr;
    d.scripted = true;
    // One status wrapper for each packet, with the tags the two sends are expected to use.
    d.scriptedIn = {csw(0), csw(1)};
    usb.add(d);
    dev = upg_usb_dev_open(255, kNoPath);
    ASSERT_NE(dev, nullptr);
    const std::uint8_t data[5] = {1, 2, 3, 4, 5};
    usb.outTransfers.clear();
    EXPECT_EQ(aicupg_trans_send_pkt(dev, data, 5), 5);
    EXPECT_EQ(aicupg_trans_send_pkt(dev, data, 5), 5);
    // A packet is a wrapper followed by its data, so two packets make four transfers, with the
    // wrappers at 0 and 2. In a wrapper the signature is at offset 0, the tag at 4, the data
    // length at 8 and the direction at 12.
    ASSERT_EQ(usb.outTransfers.size(), 4u);
    const auto &first = usb.outTransfers[0];
    ASSERT_EQ(first.size(), 31u);
    EXPECT_EQ(AicLittleEndian::read32(first.data()), 0x43425355u);
    EXPECT_EQ(AicLittleEndian::read32(first.data() + 4), 0u);
    EXPECT_EQ(AicLittleEndian::read32(first.data() + 8), 5u);
    EXPECT_EQ(first[12], 0x00);
    EXPECT_EQ(first[15], 0x01);
    EXPECT_EQ(AicLittleEndian::read32(usb.outTransfers[2].data() + 4), 1u);
}

// One byte above the write size of 2048 makes the send return 0 before the wrapper goes out. No
// replies are scripted, because none may be needed.
TEST_F(UsbTest, APacketAboveTheWriteSizeIsRefusedUnsent)
{
    SimUsbBackend::Device d = aicAt(1, {1});
    d.aic = nullptr;
    d.scripted = true;
    usb.add(d);
    dev = upg_usb_dev_open(255, kNoPath);
    ASSERT_NE(dev, nullptr);
    std::vector<std::uint8_t> data(2049);
    usb.outTransfers.clear();
    EXPECT_EQ(aicupg_trans_send_pkt(dev, data.data(), 2049), 0);
    EXPECT_TRUE(usb.outTransfers.empty());
    EXPECT_TRUE(log.contains("Data length is over size."));
}

TEST_F(UsbTest, AStatusWrapperThreeBytesLateIsRealigned)
{
    SimUsbBackend::Device d = aicAt(1, {1});
    d.aic = nullptr;
    d.scripted = true;
    const auto wrapper = csw(0);
    // A status wrapper has 13 bytes. The first read returns three stray zeros and ten bytes of the
    // wrapper, also 13 in total, so the missing three have to be fetched with another read and
    // joined on.
    std::vector<std::uint8_t> late{0, 0, 0};
    late.insert(late.end(), wrapper.begin(), wrapper.begin() + 10);
    d.scriptedIn = {late, {wrapper.begin() + 10, wrapper.end()}};
    usb.add(d);
    dev = upg_usb_dev_open(255, kNoPath);
    ASSERT_NE(dev, nullptr);
    const std::uint8_t data[4] = {};
    EXPECT_EQ(aicupg_trans_send_pkt(dev, data, 4), 4);
}

TEST_F(UsbTest, ItsOwnDataInPlaceOfAStatusWrapperCountsAsAnIoError)
{
    SimUsbBackend::Device d = aicAt(1, {1});
    d.aic = nullptr;
    d.scripted = true;
    const std::vector<std::uint8_t> payload(16, 0x77);
    // The first copy is the data asked for, and the second arrives where the status wrapper should
    // be. It carries no wrapper signature, so the packet counts as not received and the error is
    // kept on the device for the caller to query.
    d.scriptedIn = {payload, payload};
    usb.add(d);
    dev = upg_usb_dev_open(255, kNoPath);
    ASSERT_NE(dev, nullptr);
    std::uint8_t buffer[16];
    EXPECT_EQ(aicupg_trans_recv_pkt(dev, buffer, 16), 0);
    EXPECT_TRUE(log.contains("Not recv real CSW."));
    EXPECT_EQ(upg_usb_dev_get_last_error(dev), UPG_USB_ERROR_IO);
}
