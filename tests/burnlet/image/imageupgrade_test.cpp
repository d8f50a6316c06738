// The image upgrade against the simulated device over the USB seam: stage changes,
// reconnection, resending, damaged files and the chunking of component data.
#include "aicimagebuilder.h"
#include "logcapture.h"
#include "simusbbackend.h"

#include <image/imageupgrade.h>
#include <usb/upgdevice.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace burnlet;

namespace {

// Burns images that AicImageBuilder assembles in memory onto a simulated device and checks what
// the device recorded, what was logged and what the run returned. A test first sets the fields of
// the simulated device, such as its stage or an unplug point, then calls upgrade(), which builds
// the bytes and hands them to upgradeBytes() to write the file, open the device and run
// image_do_upgrade. The boot stage, packet size, timings and USB backend are process-wide, so
// SetUp puts them into a known state before a device is opened. A test that burns twice has to
// close the handle between the runs.
class ImageUpgradeTest : public ::testing::Test
{
protected:
    // The pauses are set to zero so that reconnection and polling do not slow the tests. The stage
    // is reset because check_in_uboot_stage() reads state that outlives a single run, and a test
    // that ended in the boot loader would otherwise affect the next. The device entry keeps a
    // pointer to aic, so tests can go on changing aic after this point.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        usb_set_backend(&usb);
        image_timing t;
        t.ping_pause_ms = 0;
        t.reconnect_pause_ms = 0;
        t.uart_wait_pause_ms = 0;
        libaicimg_set_timing(t);
        libaicimg_reset_stage();
        aicupg_set_trans_pkt_size(2048);
        aicupg_set_transfer_timeout(2000);
        SimUsbBackend::Device d;
        d.bus = 1;
        d.ports = {1, 2};
        d.aic = &aic;
        usb.add(d);
    }

    // The handle is closed while the simulated backend is still installed, because closing goes
    // through that backend. The switches and timings go back to their defaults so that later tests
    // in the same process do not inherit them.
    void TearDown() override
    {
        upg_usb_dev_close(dev);
        libaicupg_exit();
        usb_set_backend(nullptr);
        libaicimg_set_timing(image_timing{});
        libaicimg_set_device_log(false);
        libaicimg_set_progress(false);
    }

    int upgrade(const std::vector<AicImageComponent> &components, const char *filter = nullptr)
    {
        return upgradeBytes(AicImageBuilder::build(components), filter);
    }

    // Overwrites dev without closing it, so a caller that runs a second upgrade closes the old
    // handle first. The handle stays open afterwards, which lets a test count open handles, and
    // TearDown closes it.
    int upgradeBytes(const std::vector<std::uint8_t> &image, const char *filter = nullptr)
    {
        const std::string file = dir.filePath("fw.img").toStdString();
        EXPECT_TRUE(AicImageBuilder::write(file, image));
        // The ports after 1 and 2 are zero, which ends the path, so this names the device that
        // SetUp placed at bus 1, ports 1-2.
        const std::uint8_t path[7] = {1, 2};
        dev = upg_usb_dev_open(1, path);
        EXPECT_NE(dev, nullptr);
        // The run gets the position as well as the handle, since after a restart the old handle is
        // of no use and the device has to be found again by its place.
        std::memcpy(position, path, 7);
        return image_do_upgrade(dev, file.c_str(), filter, position);
    }

    // Gives the names in the order the device recorded them, so comparing the result checks order
    // and duplicates as well as presence.
    std::vector<std::string> writtenNames() const
    {
        std::vector<std::string> names;
        for (const auto &c : aic.components)
            names.push_back(c.name);
        return names;
    }

    QTemporaryDir dir;
    SimUsbBackend usb;
    SimAicDevice aic;
    upg_device *dev = nullptr;
    std::uint8_t position[7] = {};
    LogCapture log;
};

// The lengths are chosen for coverage: the kernel is long enough to be interrupted halfway, and
// 70001 is odd, so the last piece of the root file system does not fill a block of even size.
const auto kSpl = AicImageBuilder::pattern(5000, 11);
const auto kKernel = AicImageBuilder::pattern(300000, 12);
const auto kRootfs = AicImageBuilder::pattern(70001, 13);

} // namespace

TEST_F(ImageUpgradeTest, FollowsTheDeviceIntoItsBootLoaderAndWritesEveryComponent)
{
    // Stage 0 is the boot ROM. The component marked "run" starts the boot loader, the device drops
    // off the bus once and returns in stage 1, and the remaining components go to the same device
    // through a new handle.
    aic.stage = 0;
    ASSERT_EQ(upgrade({{"image.updater.spl", kSpl, "run"},
                       {"image.target.kernel", kKernel, "block"},
                       {"image.target.rootfs", kRootfs}}),
              0)
        << log.text();
    EXPECT_EQ(writtenNames(), (std::vector<std::string>{"image.updater.spl", "image.target.kernel", "image.target.rootfs"}));
    EXPECT_EQ(aic.componentData("image.target.kernel"), kKernel);
    EXPECT_EQ(aic.componentData("image.target.rootfs"), kRootfs);
    EXPECT_EQ(aic.restarts, 1);
    EXPECT_EQ(aic.stage, 1);
    EXPECT_EQ(aic.configCount, 1);
    EXPECT_EQ(aic.endRecord, 1);
    EXPECT_TRUE(check_in_uboot_stage());
    EXPECT_TRUE(log.contains("Switching to new stage, please ignore the log message."));
    EXPECT_TRUE(log.contains("Bus:Port 1:1-2 connected"));
    EXPECT_TRUE(log.contains("Burn ") && log.contains("successfully!"));
    // SetUp chose 2048, so this value shows that the run itself raised the packet size for the
    // boot loader stage.
    EXPECT_EQ(aicupg_get_trans_pkt_wsize(), 65536);
    EXPECT_EQ(usb.openHandles, 1); // only the caller's handle is left
}

// The filter holds short names that are matched against components under "image.target.". The app
// component is left out because it is a target and is not named, while image.bootloader is no
// target and is written although the filter does not mention it.
TEST_F(ImageUpgradeTest, AFilterWritesTheNamedTargetsAndEveryOtherComponent)
{
    aic.stage = 1;
    const auto small = AicImageBuilder::pattern(100, 1);
    ASSERT_EQ(upgrade({{"image.target.kernel", small},
                       {"image.target.rootfs", small},
                       {"image.target.app", small},
                       {"image.bootloader", small}},
                      "kernel,rootfs"),
              0);
    EXPECT_EQ(writtenNames(), (std::vector<std::string>{"image.target.kernel", "image.target.rootfs", "image.bootloader"}));
}

TEST_F(ImageUpgradeTest, AMidComponentUnplugReconnectsAndResendsTheComponent)
{
    aic.stage = 1;
    // 100000 bytes is about a third of the 300000-byte kernel, so the link breaks while that
    // component is under way. It has to be sent again from its start: its announcement is logged
    // twice, yet the device ends up with one complete copy.
    aic.unplugAfterDataBytes = 100000;
    ASSERT_EQ(upgrade({{"image.target.kernel", kKernel}, {"image.target.rootfs", kRootfs}}), 0) << log.text();
    EXPECT_EQ(writtenNames(), (std::vector<std::string>{"image.target.kernel", "image.target.rootfs"}));
    EXPECT_EQ(aic.componentData("image.target.kernel"), kKernel);
    EXPECT_EQ(aic.restarts, 1);
    EXPECT_EQ(log.count("Upgrade fwc: image.target.kernel"), 2);
    EXPECT_TRUE(log.contains("Resend firmware component."));
    EXPECT_EQ(aic.endRecord, 1);
}

TEST_F(ImageUpgradeTest, ADeviceThatDoesNotComeBackFailsTheUpgrade)
{
    aic.stage = 1;
    aic.unplugAfterDataBytes = 1000;
    // The device stays missing for far more listings than the run is willing to wait for, so the
    // search gives up and the upgrade returns -1. With the pauses at zero this takes hardly any
    // time.
    usb.listingsOffline = 1000;
    EXPECT_EQ(upgrade({{"image.target.kernel", kKernel}}), -1);
    EXPECT_TRUE(log.contains("No device is connected"));
    EXPECT_TRUE(log.contains("failed!, ret -1"));
}

// One wrong checksum costs a resend and the burn still succeeds. A second one in a row ends the
// run with -1, and the end record must then not be written.
TEST_F(ImageUpgradeTest, ACrcMismatchIsResentOnceThenFailsTheUpgrade)
{
    struct Case {
        int corruptions;
        int result;
        int endRecord;
    };
    // Nothing here resets endRecord, so the 0 expected in the second pass also shows that a new
    // run does not keep the 1 left by the first.
    for (const Case &c : {Case{1, 0, 1}, Case{2, -1, 0}}) {
        SCOPED_TRACE(c.corruptions);
        aic.crcCorruptions = c.corruptions;
        aic.components.clear();
        EXPECT_EQ(upgrade({{"image.target.kernel", kKernel}, {"image.target.rootfs", kRootfs}}), c.result);
        EXPECT_EQ(aic.endRecord, c.endRecord);
        upg_usb_dev_close(dev);
        // Cleared so that TearDown does not close the same handle a second time.
        dev = nullptr;
    }
    EXPECT_TRUE(log.contains("Error, get fwc crc failed. expect 0x"));
    EXPECT_TRUE(log.contains("Error, fwc upgrade failed., last error"));
}

// A checksum of 0 from the device counts as "not confirmed" and not as a mismatch, so the burn
// result decides: the default result passes with a log line, and a result of 5 fails the run.
TEST_F(ImageUpgradeTest, AZeroCrcFromTheBootLoaderLeavesATargetToItsBurnResult)
{
    aic.stage = 1;
    aic.zeroTargetCrc = true;
    ASSERT_EQ(upgrade({{"image.target.kernel", kKernel}}), 0) << log.text();
    EXPECT_TRUE(log.contains("FWC CRC is not confirmed by the device (0)"));

    aic.burnResult = 5;
    upg_usb_dev_close(dev);
    EXPECT_EQ(upgrade({{"image.target.kernel", kKernel}}), -1);
    EXPECT_TRUE(log.contains("Error, FWC burn result 5 failed. return 0"));
}

TEST_F(ImageUpgradeTest, ADamagedImageTouchesNoDevice)
{
    auto image = AicImageBuilder::build({{"image.target.kernel", kKernel}, {"image.target.rootfs", kRootfs}});
    // One flipped bit near the end of the file lands in the data of the last component. The kernel
    // before it is intact, yet nothing may be sent, which shows that the whole file is checked
    // before the first command.
    image[image.size() - 10] ^= 0x01;
    EXPECT_EQ(upgradeBytes(image), -1);
    EXPECT_TRUE(aic.commands.empty());
    EXPECT_TRUE(usb.outTransfers.empty());
    EXPECT_TRUE(log.contains("image.target.rootfs is damaged"));

    auto outside = AicImageBuilder::build({{"image.target.kernel", kKernel}});
    // The size is a little-endian 32-bit field at offset 140 of the record. 300000 is 0x000493E0,
    // so setting the three low bytes gives 0x00FFFFFF, or 16777215 bytes.
    outside[AicImageBuilder::metaOffset(0) + 140] = 0xFF; // size far beyond the file
    outside[AicImageBuilder::metaOffset(0) + 141] = 0xFF;
    outside[AicImageBuilder::metaOffset(0) + 142] = 0xFF;
    upg_usb_dev_close(dev);
    EXPECT_EQ(upgradeBytes(outside), -1);
    EXPECT_TRUE(aic.commands.empty());
    EXPECT_TRUE(log.contains("lies outside the image file"));
}

// The device would refuse a bad record only when it gets there, after burning the
// components before it: every record is checked before the first byte goes out.
TEST_F(ImageUpgradeTest, ADamagedRecordOfTheLastComponentRefusesTheWholeBurn)
{
    struct Case
    {
        std::size_t byte; // inside the fourth component's meta record
        std::uint8_t value;
        const char *logged;
    };
    // Bytes 0 and 3 are the first and last characters of the magic, so a check of just part of it
    // would let one case through. A zero at byte 8 makes the component name empty. The log counts
    // records from 1, so metaOffset(3) is reported as record 4.
    const std::vector<Case> cases = {
        {0, 'X', "meta record 4 has no META magic: refuse partial burn"},
        {3, 0, "meta record 4 has no META magic: refuse partial burn"},
        {8, 0, "meta record 4 names no component"},
    };
    for (const Case &c : cases) {
        auto image = AicImageBuilder::build({{"image.updater.spl", kSpl, "run"},
                                             {"image.target.spl", kSpl},
                                             {"image.target.kernel", kKernel},
                                             {"image.target.rootfs", kRootfs}});
        image[AicImageBuilder::metaOffset(3) + c.byte] = c.value;
        upg_usb_dev_close(dev);
        dev = nullptr;
        EXPECT_EQ(upgradeBytes(image), -1) << c.logged;
        EXPECT_TRUE(aic.commands.empty()) << c.logged;
        EXPECT_TRUE(aic.components.empty()) << c.logged;
        EXPECT_TRUE(usb.outTransfers.empty()) << c.logged;
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
}

// The size of the file has to match exactly: a single spare byte at the end, which belongs to no
// component, is enough for a refusal before any command goes out.
TEST_F(ImageUpgradeTest, AFileOneByteTooLongIsRefused)
{
    auto image = AicImageBuilder::build({{"image.target.kernel", kRootfs}});
    image.push_back(0);
    EXPECT_EQ(upgradeBytes(image), -1);
    EXPECT_TRUE(log.contains("Error, file size is illegal."));
    EXPECT_TRUE(aic.commands.empty());
}

// A chunk is the largest multiple of the block size that fits in 1 MB, and the last one is rounded
// up to a full block. With 3000-byte blocks, 349 blocks make 1047000 bytes, logged as 1022KB. Two
// such chunks leave 406000 of the 2500000 bytes, which takes 136 blocks, or 408000. With 2048-byte
// blocks the rest of 402848 becomes 403456. A block above 1 MB, as in the third case, is sent
// whole.
TEST_F(ImageUpgradeTest, ComponentDataGoesInBlockAlignedChunks)
{
    struct Case {
        std::uint32_t block;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {3000, {"Send the 0 block, size 1022KB", "Send the 1 block, size 1022KB", "Send the last 408000"}},
        {2048, {"Send the 0 block, size 1MB", "Send the 1 block, size 1MB", "Send the last 403456"}},
        {3000000, {"Send the last 3000000"}},
    };
    const auto data = AicImageBuilder::pattern(2500000, 21);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        // A fresh capture for each case keeps the lines of the previous block size out of the
        // comparison.
        LogCapture lines;
        aic.stage = 1;
        aic.blockSize = c.block;
        aic.components.clear();
        ASSERT_EQ(upgrade({{"image.target.kernel", data}}), 0) << lines.text();
        std::vector<std::string> sent;
        for (const std::string &line : lines.lines())
            if (line.find("Send the") != std::string::npos)
                sent.push_back(line.substr(line.find('|') + 1));
        EXPECT_EQ(sent, c.lines);
        // The padding added to fill the last block must not appear in the component as the device
        // keeps it.
        EXPECT_EQ(aic.componentData("image.target.kernel"), data);
        upg_usb_dev_close(dev);
        dev = nullptr;
    }
}

// Even with nothing to write, the run talks to the device and leaves its end record, so an empty
// list is a success and not an error.
TEST_F(ImageUpgradeTest, AnImageWithoutComponentsEndsWithSuccess)
{
    aic.stage = 1;
    EXPECT_EQ(upgrade({}), 0);
    EXPECT_EQ(aic.endRecord, 1);
    EXPECT_TRUE(log.contains("successfully!"));
}

TEST_F(ImageUpgradeTest, TheDeviceLogIsShownBetweenMarkersWhenThereIsOne)
{
    libaicimg_set_device_log(true);
    aic.stage = 1;
    aic.deviceLog = "written ok";
    ASSERT_EQ(upgrade({{"image.target.kernel", kRootfs}}), 0);
    // The single component of this image leads to two fetches of the device log, so both the
    // marker and the text appear twice.
    EXPECT_EQ(log.count("v_______________________ Device log ___________________________v"), 2);
    EXPECT_EQ(log.count("-1|written ok"), 2);

    // With the switch still on but no text from the device, the markers must be missing too.
    LogCapture quiet;
    aic.deviceLog.clear();
    upg_usb_dev_close(dev);
    ASSERT_EQ(upgrade({{"image.target.kernel", kRootfs}}), 0);
    EXPECT_FALSE(quiet.contains("Device log"));
}

// The percentage runs over the data of all components together: after the kernel it is 300000 of
// 370001 bytes, or 81.08, and after the root file system 100.00.
TEST_F(ImageUpgradeTest, ProgressCountsTheBytesReadForSending)
{
    libaicimg_set_progress(true);
    aic.stage = 1;
    ASSERT_EQ(upgrade({{"image.target.kernel", kKernel}, {"image.target.rootfs", kRootfs}}), 0);
    EXPECT_TRUE(log.contains("-1|Progress: %81.08")) << log.text();
    EXPECT_TRUE(log.contains("-1|Progress: %100.00"));
}

TEST_F(ImageUpgradeTest, WorksOverInterruptReportsOfAHidClassDevice)
{
    // The entry is changed before upgrade() opens it, so the link mode is chosen from the new
    // product number and interface class 3, which is HID.
    usb.devices[0].productId = 0x8899;
    usb.devices[0].interfaceClass = 3;
    aic.stage = 1;
    ASSERT_EQ(upgrade({{"image.target.kernel", kKernel}}), 0) << log.text();
    EXPECT_EQ(aic.componentData("image.target.kernel"), kKernel);
}

// The list is limited both in its number of names and in the length of a name: 33 names are too
// many, and a name may have 50 characters but not 51.
TEST_F(ImageUpgradeTest, ComponentListsBeyondTheFilterAreRefused)
{
    std::string many;
    for (int i = 0; i < 33; ++i)
        many += (i ? "," : "") + std::string("c") + std::to_string(i);
    EXPECT_FALSE(image_component_list_fits(many.c_str()));
    EXPECT_FALSE(image_component_list_fits(std::string(51, 'k').c_str()));
    EXPECT_TRUE(image_component_list_fits(std::string(50, 'k').c_str()));
    EXPECT_TRUE(image_component_list_fits("kernel,rootfs"));
}
