// The two-stage USB burn, reset and access probe against the simulated USB boot loader
// 33C3:6677, with the same-port return and the faults that leave a retry.
#include "simulatedbusfixture.h"

#include "builtinaic/upgradeguard.h"
#include "builtinaic/usbupgrader.h"
#include "kxlibrary/kxsimulatedhidinterface.h"

#include <QSemaphore>

#include <algorithm>

#include <thread>

using BuiltinAic::HidUpgrader;
using BuiltinAic::UsbUpgrader;

namespace {

// Gives each test its own backend over the simulated bus of the base class. Devices are attached
// by the tests themselves, so a test may start with none, one or several.
class UsbUpgraderTest : public SimulatedBusTest
{
protected:
    // The target always requires its port, so an empty port is refused and not replaced by
    // whichever boot loader is present. "1:2" is bus 1, port 2.
    UsbUpgrader::Request request(const QString &firmware, const QString &port = QStringLiteral("1:2")) const
    {
        UsbUpgrader::Request r;
        r.firmwarePath = firmware;
        r.target = {port, true};
        return r;
    }

    // Built after the base class, whose m_access it uses. Its clock moves without real waiting and
    // its list of pauses grows over the whole test, so a check on pauses counts earlier calls too.
    ClockedUsbBackend backend{m_access};
};

// The components of the typical image, which a full burn has to leave in the device. The names
// must match those the image builder gives.
const QStringList kAll{"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os", "image.target.data"};

}

TEST(UsbUpgraderSelection, OneBootloaderOnTheWantedPort)
{
    using E = UsbUpgrader::Endpoint;
    const E a{"1:2", 0x33C3, 0x6677, false};
    const E b{"1:3", 0x33C3, 0x6677, false};
    const E hid{"1:4", 0x33C3, 0x8899, true};
    // The target is a wanted port and whether a port is required; code, port and retryable are
    // what the selection must answer.
    struct Case
    {
        const char *what;
        QList<E> endpoints;
        UsbUpgrader::Target target;
        QString code;
        QString port;
        bool retryable;
    };
    // The same port listed twice counts as one device, while two ports without a wish are
    // ambiguous. A required port that is empty is refused even with a single candidate, and an
    // endpoint without a port path counts as absent. Only the two not-found answers are retryable.
    const QList<Case> cases = {
        {"listed twice", {a, a}, {"", false}, "USB_TARGET_SELECTED", "1:2", false},
        {"two ports, none wanted", {a, b}, {"", false}, "USB_TARGET_AMBIGUOUS", "", false},
        {"the wanted port", {a, b}, {"1:3", true}, "USB_TARGET_SELECTED", "1:3", false},
        {"another port only", {b, hid}, {"1:2", true}, "USB_BOOTLOADER_NOT_FOUND", "", true},
        {"port required, unknown", {a}, {"", true}, "USB_TARGET_MISSING", "", false},
        {"no port path", {E{"", 0x33C3, 0x6677, false}}, {"", false}, "USB_BOOTLOADER_NOT_FOUND", "", true},
    };
    for (const Case &c : cases) {
        const UsbUpgrader::Result result = UsbUpgrader::selectEndpoint(c.endpoints, c.target);
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(result.portPath, c.port) << c.what;
        EXPECT_EQ(result.retryable, c.retryable) << c.what;
        // Selecting works on the list alone, so no outcome may claim that writing began.
        EXPECT_FALSE(result.writeStarted) << c.what;
    }
}

TEST_F(UsbUpgraderTest, BurnsThroughBothStagesAndTheResetIsConfirmedOnTheSamePort)
{
    auto device = usbBootloader();
    const KXAicImageBuilder image = KXAicImageBuilder::typical(400000);
    Recorder recorder;
    const UsbUpgrader::Result result = UsbUpgrader::upgrade(m_access, request(writeImage(image)), recorder.callbacks(), &backend);
    // An ASSERT, because the checks below, the reset included, mean nothing after a failed burn.
    ASSERT_EQ(result.code, QStringLiteral("USB_FLASH_SUCCESS")) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("USB firmware written and component CRCs checked; no restart requested yet."));
    EXPECT_EQ(result.portPath, QStringLiteral("1:2"));
    EXPECT_TRUE(result.writeStarted);
    expectFlashHolds(*device, image, kAll);
    // The burn ends with the device still in its updater; leaving that stage is the separate reset
    // below.
    EXPECT_EQ(device->stage(), KXSimulatedAicCommandSet::Stage::Updater);
    // The status block after image.updater.spl is lost (-4); the updater returns on the port.
    EXPECT_TRUE(recorder.logged(QStringLiteral("USB image.updater.spl got a successful UPGR, but the CSW did not come during the stage switch: ")));
    EXPECT_TRUE(recorder.logged(QStringLiteral("HWINFO on USB port 1:2 confirms the updater stage.")));
    // Sent exactly once although the device passes through two stages. All zero stands for a full
    // burn; keeping the data sets the first byte, as the next test shows.
    EXPECT_EQ(device->configurations(), QList<QByteArray>{QByteArray(32, '\0')});
    EXPECT_EQ(recorder.progress.first(), 0);
    EXPECT_EQ(recorder.progress.last(), 100);
    // Progress may repeat a value but not fall, not even across the stage switch.
    EXPECT_TRUE(std::is_sorted(recorder.progress.begin(), recorder.progress.end()));

    Recorder resetLog;
    // The port comes from the burn's result, so the reset is aimed at the device just written and
    // not at another boot loader on the bus.
    const UsbUpgrader::Result reset = UsbUpgrader::reset(m_access, result.portPath, resetLog.callbacks(), 15000, &backend);
    EXPECT_EQ(reset.code, QStringLiteral("USB_RESET_CONFIRMED")) << reset.message.toStdString();
    EXPECT_TRUE(reset.resetConfirmed);
    // The device leaves before its status block arrives. That is logged and tolerated, since the
    // proof of the reset is the application showing up on the same port.
    EXPECT_TRUE(resetLog.logged(QStringLiteral("the trailing CSW did not come")));
    EXPECT_TRUE(device->isApplication());
}

TEST_F(UsbUpgraderTest, PartialBurnsAndVendorChecksAndZeroCrc)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(100000);
    const QString firmware = writeImage(image);

    auto device = usbBootloader();
    UsbUpgrader::Request keepData = request(firmware);
    // Leaves image.target.data out of the burn and tells the device so through the first byte of
    // the 32-byte configuration.
    keepData.preserveData = true;
    UsbUpgrader::Result result = UsbUpgrader::upgrade(m_access, keepData, {}, &backend);
    ASSERT_EQ(result.code, QStringLiteral("USB_FLASH_SUCCESS")) << result.message.toStdString();
    EXPECT_FALSE(device->flash().contains(QStringLiteral("image.target.data")));
    QByteArray mode(32, '\0');
    mode[0] = 1;
    EXPECT_EQ(device->configurations(), QList<QByteArray>{mode});
    EXPECT_FALSE(device->commandLog().contains(0x0B)) << "the USB burn never closes the session";

    // A device that reads back CRC 0 for target partitions: unconfirmed, named, but only after
    // the burn and run results passed.
    KXSimulatedUsbBus::instance().detachAll();
    // A fresh device on the same port with empty flash and logs. The old one had to leave the bus
    // first, or two would claim port 1:2.
    device = usbBootloader();
    KXSimulatedAicCommandSet::Settings settings;
    // A CRC of 0 is taken as not confirmed, unlike a wrong CRC, which ends the burn. The result is
    // still a success, but its message lists the partitions concerned.
    settings.zeroTargetCrc = true;
    device->setSettings(settings);
    Recorder recorder;
    result = UsbUpgrader::upgrade(m_access, request(firmware), recorder.callbacks(), &backend);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("USB firmware components sent; burn and run results were checked for these partitions, but the device did not confirm their CRC: "
                                             "image.target.spl,image.target.os,image.target.data; no restart requested yet."));
    EXPECT_TRUE(recorder.logged(QStringLiteral("USB image.target.os: burn and run results passed; device CRC not confirmed.")));

    // zeroTargetCrc is still set. An unconfirmed CRC alone passed above, so it is the result 5
    // that ends this burn, at the first target partition.
    settings.burnResult = 5;
    KXSimulatedUsbBus::instance().detachAll();
    device = usbBootloader();
    device->setSettings(settings);
    result = UsbUpgrader::upgrade(m_access, request(firmware), {}, &backend);
    EXPECT_EQ(result.message, QStringLiteral("USB component image.target.spl returned an unexpected burn result: 5."));

    // vendorResultChecks: psram and every target also get the burn and run results.
    for (bool vendor : {false, true}) {
        // Each round needs its own device, because the command log is counted from its start.
        KXSimulatedUsbBus::instance().detachAll();
        device = usbBootloader();
        UsbUpgrader::Request checked = request(firmware);
        checked.vendorResultChecks = vendor;
        result = UsbUpgrader::upgrade(m_access, checked, {}, &backend);
        ASSERT_TRUE(result.success) << result.message.toStdString();
        const QList<int> commands = device->commandLog();
        // The typical image has psram, updater.spl and three targets. With the vendor checks both
        // commands go out 4 times, for psram and the targets; without them 0x13 goes out 3 times,
        // for the targets, and 0x14 not at all.
        EXPECT_EQ(commands.count(0x14), vendor ? 4 : 0) << vendor;
        EXPECT_EQ(commands.count(0x13), vendor ? 4 : 3) << vendor;
    }
}

TEST_F(UsbUpgraderTest, ImageAndRunComponentChecksComeBeforeAnyByte)
{
    auto device = usbBootloader();
    // A small payload is enough, since these images are refused before their contents matter.
    const QByteArray d = KXAicImageBuilder::pattern(64, 1);
    struct Case
    {
        const char *what;
        KXAicImageBuilder image;
        QString message;
    };
    // The first image has the required updater.spl and fails on the unknown run component beside
    // it. The second holds only known names and fails because updater.spl is absent.
    const QList<Case> cases = {
        {"unknown run component", KXAicImageBuilder().add("image.updater.spl", "ram", d, "run").add("image.updater.extra", "ram", d, "run"),
         QStringLiteral("Unsupported USB run component: image.updater.extra.")},
        {"no updater.spl", KXAicImageBuilder().add("image.updater.psram", "ram", d, "run").add("image.target.os", "os", d),
         QStringLiteral("The USB image lacks a recognisable updater.spl start component.")},
    };
    for (const Case &c : cases) {
        const UsbUpgrader::Result result = UsbUpgrader::upgrade(m_access, request(writeImage(c.image)), {}, &backend);
        EXPECT_EQ(result.code, QStringLiteral("BUILTIN_USB_FAILED")) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_FALSE(result.writeStarted) << c.what;
    }
    // One device serves both cases, so a single zero proves that neither of them reached it.
    EXPECT_EQ(device->transactionCount(), 0);

    // A target before the updater, with the device in its boot ROM.
    const KXAicImageBuilder early = KXAicImageBuilder().add("image.target.os", "os", d).add("image.updater.spl", "ram", d, "run");
    // The order in the image decides here: updater.spl is present but comes after the target. The
    // refusal depends on the stage the device is in, so this case stands after the check for zero
    // transactions.
    const UsbUpgrader::Result result = UsbUpgrader::upgrade(m_access, request(writeImage(early)), {}, &backend);
    EXPECT_EQ(result.message, QStringLiteral("The USB updater has not started yet; refusing to write the target partitions."));

    // The firmware path does not exist either. Getting INVALID_TIMEOUT shows that the time-out is
    // judged before the image is opened.
    UsbUpgrader::Request badTimeout = request(QStringLiteral("/missing"));
    badTimeout.reconnectTimeoutMs = 0;
    EXPECT_EQ(UsbUpgrader::upgrade(m_access, badTimeout, {}, &backend).code, QStringLiteral("INVALID_TIMEOUT"));
    // The image is valid this time, so the empty port is what stops the burn.
    EXPECT_EQ(UsbUpgrader::upgrade(m_access, request(writeImage(KXAicImageBuilder::typical(100)), QString()), {}, &backend).code,
              QStringLiteral("USB_TARGET_MISSING"));
}

TEST_F(UsbUpgraderTest, AnUpdaterThatNeverReturnsEndsTheBurnAfterTheReconnectBudget)
{
    auto device = usbBootloader();
    const KXAicImageBuilder image = KXAicImageBuilder::typical(1000);
    // Another boot loader shows on another port meanwhile: it must not be taken.
    std::shared_ptr<KXSimulatedAicBootloader> other;
    UsbUpgrader::Request r = request(writeImage(image));
    Recorder recorder;
    HidUpgrader::Callbacks callbacks = recorder.callbacks();
    // Replaces the recorder's log callback with one that also acts on the bus. It runs inside
    // upgrade, which lets the test pull the device at an exact point of the burn.
    callbacks.log = [&](const QString &line) {
        recorder.logs << line;
        // The start of this log line is the only trigger. If the upgrader words it differently,
        // the device stays and the burn does not fail as expected.
        if (line.startsWith(QStringLiteral("USB updater.spl answered"))) {
            device->removeFromBus();
            // Attached to port 7 with the same ids as the lost device, so only the port tells them
            // apart.
            other = usbBootloader({7});
        }
    };
    const UsbUpgrader::Result result = UsbUpgrader::upgrade(m_access, r, callbacks, &backend);
    EXPECT_EQ(result.code, QStringLiteral("BUILTIN_USB_FAILED"));
    EXPECT_EQ(result.message, QStringLiteral("The USB updater did not come back on the same port; nothing more was written."));
    // The updater had been sent by then, so the result must admit to writing even though no target
    // partition was reached.
    EXPECT_TRUE(result.writeStarted);
    EXPECT_EQ(other->transactionCount(), 0);
    // The wait polls every 100 ms within 15000 ms of the backend's clock.
    EXPECT_EQ(backend.pauses.size(), 150);
}

TEST_F(UsbUpgraderTest, AFaultMidTransferLeavesTheBootloaderForARetry)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(300000);
    const QString firmware = writeImage(image);
    // The message is a fragment, looked up with contains, because the full text also carries
    // details of the transfer.
    struct Case
    {
        const char *what;
        KXSimulatedAicFault fault;
        QString message;
    };
    // The last value of an unplug fault is the libusb code the transfer fails with, and the
    // message must name it: -1 IO, -4 NO_DEVICE, -9 PIPE. A silent device gives a time-out
    // instead. The last two cases keep the connection working and fail on what the device answers.
    const QList<Case> cases = {
        {"unplug -1", {KXSimulatedAicFault::Kind::Unplug, -1, 200000, -1}, QStringLiteral("LIBUSB_ERROR_IO")},
        {"unplug -4", {KXSimulatedAicFault::Kind::Unplug, -1, 200000, -4}, QStringLiteral("LIBUSB_ERROR_NO_DEVICE")},
        {"unplug -9", {KXSimulatedAicFault::Kind::Unplug, -1, 200000, -9}, QStringLiteral("LIBUSB_ERROR_PIPE")},
        {"no answer", {KXSimulatedAicFault::Kind::NoAnswer, -1, 200000}, QStringLiteral("LIBUSB_ERROR_TIMEOUT")},
        {"bad status", {KXSimulatedAicFault::Kind::BadStatus, 40}, QStringLiteral("CSW check failed: ")},
        {"wrong CRC", {KXSimulatedAicFault::Kind::WrongCrc, -1, 250000}, QStringLiteral("USB partition image.target.os CRC mismatch: ")},
    };
    for (const Case &c : cases) {
        KXSimulatedUsbBus::instance().detachAll();
        auto device = usbBootloader();
        // Set once and not cleared before the retry, so the retry can only succeed if a fault
        // strikes a single time.
        device->setFault(c.fault);
        Recorder recorder;
        const UsbUpgrader::Result failed = UsbUpgrader::upgrade(m_access, request(firmware), recorder.callbacks(), &backend);
        EXPECT_EQ(failed.code, QStringLiteral("BUILTIN_USB_FAILED")) << c.what;
        EXPECT_TRUE(failed.message.contains(c.message)) << c.what << ": " << failed.message.toStdString();
        EXPECT_TRUE(failed.writeStarted) << c.what;
        // Once writing has begun the result is not marked retryable, although a new burn of the
        // whole image succeeds below.
        EXPECT_FALSE(failed.retryable) << c.what;
        EXPECT_EQ(failed.portPath, QStringLiteral("1:2")) << c.what;
        KXSimulatedUsbBus::instance().enumerate();
        EXPECT_FALSE(device->isApplication()) << c.what;

        // Needs the same device to be found again on 1:2 as a boot loader. It takes the full image
        // from the start and does not resume the broken burn.
        const UsbUpgrader::Result retry = UsbUpgrader::upgrade(m_access, request(firmware), {}, &backend);
        EXPECT_EQ(retry.code, QStringLiteral("USB_FLASH_SUCCESS")) << c.what << ": " << retry.message.toStdString();
        // Checks all five components, so leftovers of the broken first burn would show.
        expectFlashHolds(*device, image, kAll);
    }
}

TEST_F(UsbUpgraderTest, ResetConfirmationNeedsAnOrdinaryHidDeviceOnThatPort)
{
    // A boot loader that comes back as the HID boot loader is no confirmation.
    KXSimulatedAicBootloader::Options options;
    // Port 2 is the port the reset waits on. The ids below are those the device takes on after the
    // reset, here the ones of the HID boot loader.
    options.portNumbers = {2};
    options.applicationVendorId = 0x33C3;
    options.applicationProductId = 0x8899;
    auto device = KXSimulatedAicBootloader::attachToBus(options);
    UsbUpgrader::Result result = UsbUpgrader::reset(m_access, QStringLiteral("1:2"), {}, 50, &backend);
    EXPECT_EQ(result.code, QStringLiteral("USB_RESET_UNCONFIRMED"));
    // The 100 ms step is longer than the 50 ms allowed, so one pause uses up the budget. The
    // comparison covers the whole list, which is why this reset has to be the first call on the
    // backend.
    EXPECT_EQ(backend.pauses, QList<int>{100}) << "polled once, after 100 ms";

    KXSimulatedUsbBus::instance().detachAll();
    // The boot loader is now on 1:5 while the reset still asks for 1:2. It must be left alone, and
    // the probe below finds it there as a boot loader.
    usbBootloader({5});
    result = UsbUpgrader::reset(m_access, QStringLiteral("1:2"), {}, 15000, &backend);
    EXPECT_EQ(result.code, QStringLiteral("USB_RESET_TARGET_MISSING"));
    EXPECT_EQ(result.message, QStringLiteral("This burn's USB bootloader is gone; no reset was sent to any other device."));
    // An empty port is refused before any device is looked for, so the boot loader on 1:5 plays no
    // part.
    EXPECT_EQ(UsbUpgrader::reset(m_access, QString(), {}, 15000, &backend).message, QStringLiteral("The USB port of this burn is missing, or the time-out is invalid."));

    const UsbUpgrader::Result probe = UsbUpgrader::probeAccess(m_access, {QStringLiteral("1:5"), true}, &backend);
    EXPECT_EQ(probe.code, QStringLiteral("USB_ACCESS_OK"));
    EXPECT_EQ(probe.message, QStringLiteral("Opened the target USB device and claimed its interface; no upgrade command was sent."));
    EXPECT_FALSE(probe.writeStarted);
    EXPECT_EQ(UsbUpgrader::probeAccess(m_access, {QStringLiteral("1:9"), true}, &backend).code, QStringLiteral("USB_BOOTLOADER_NOT_FOUND"));
}

TEST_F(UsbUpgraderTest, ASecondBurnResetOrProbeIsRefusedAtOnce)
{
    auto usb = usbBootloader();
    auto hid = hidBootloader();
    const QString firmware = writeImage(KXAicImageBuilder::typical(2000));
    // running tells this thread that the first burn is under way; release holds that burn in place
    // until all refusals are checked.
    QSemaphore running, release;
    HidUpgrader::Callbacks blocking;
    // Called on the worker thread from inside upgrade, so blocking here keeps the burn unfinished
    // for as long as the test needs.
    blocking.started = [&] {
        running.release();
        release.acquire();
    };
    UsbUpgrader::Result first;
    // The worker owns backend and first until the join; this thread must not touch either before
    // that.
    std::thread worker([&] { first = UsbUpgrader::upgrade(m_access, request(firmware), blocking, &backend); });
    // Without this wait a call below could start first, and then the worker's burn would be the
    // one refused.
    running.acquire();
    // A second backend, so that two threads do not share one clock and one list of pauses.
    ClockedUsbBackend other(m_access);
    // These checks are EXPECT and not ASSERT on purpose: returning early would destroy a joinable
    // thread, which terminates the program.
    EXPECT_EQ(UsbUpgrader::upgrade(m_access, request(firmware), {}, &other).code, QStringLiteral("UPGRADE_BUSY"));
    EXPECT_EQ(UsbUpgrader::reset(m_access, QStringLiteral("1:2"), {}, 100, &other).code, QStringLiteral("UPGRADE_BUSY"));
    EXPECT_EQ(UsbUpgrader::probeAccess(m_access, {QStringLiteral("1:2"), true}, &other).message, QStringLiteral("A built-in upgrade is already running."));
    HidUpgrader::Request hidRequest;
    hidRequest.firmwarePath = firmware;
    // The HID upgrader is refused during a USB burn too, so the two share one guard. A HID boot
    // loader is attached, which means busy cannot be mistaken for a missing device.
    const HidUpgrader::Result busy = HidUpgrader::upgrade(m_access, hidRequest, {});
    EXPECT_EQ(busy.code, QStringLiteral("UPGRADE_BUSY"));
    EXPECT_EQ(busy.message, QStringLiteral("A built-in firmware upgrade is already running."));
    // The path "x" names no device, yet the answer is busy: the guard comes before the search.
    EXPECT_EQ(HidUpgrader::reset(m_access, QStringLiteral("x"), {}, 100).code, QStringLiteral("UPGRADE_BUSY"));
    // Must come before the join, since the worker is waiting for it and the two threads would
    // otherwise wait for each other.
    release.release();
    worker.join();
    EXPECT_EQ(first.code, QStringLiteral("USB_FLASH_SUCCESS")) << first.message.toStdString();
    // The refused HID calls must not have exchanged anything with the device either.
    EXPECT_EQ(hid->transactionCount(), 0);
}

namespace {

// Attaches an application-mode HID device. An empty serial stands for a device without one, and
// devices with the default product share their ids, which forces the mapping to look at serial
// numbers. Callers may drop the pointer; the device stays on the bus.
std::shared_ptr<KXSimulatedHidInterface> application(QList<int> ports, const QString &serial, quint16 product = 0x1028)
{
    KXSimulatedUsbDescription d;
    d.portNumbers = ports;
    d.vendorId = 0x5548;
    d.productId = product;
    d.serialNumber = serial;
    return KXSimulatedHidInterface::attachToBus(d);
}

}

TEST_F(UsbUpgraderTest, ApplicationHidIsMappedToItsPortByIdsAndSerial)
{
    m_access.setKnowsHidPorts(false); // as without sysfs: only ids and serial numbers tell
    // Product 0x1030 is used by this device alone, so it neither needs a serial nor disturbs the
    // lookups of the 0x1028 pair below.
    auto alone = application({4}, QString(), 0x1030);
    EXPECT_EQ(UsbUpgrader::portForApplicationHid(m_access, QString::fromUtf8(alone->description().hidPath()).toUpper()), QStringLiteral("1:4"))
        << "the hidapi path matches ignoring case; one device of its ids needs no serial";

    auto first = application({2}, QStringLiteral("SN-A"));
    auto second = application({3, 1}, QStringLiteral("SN-B"));
    // Port numbers {3, 1} describe a device behind a hub: port 3 of bus 1, then port 1 of the hub,
    // joined by a dot.
    EXPECT_EQ(UsbUpgrader::portForApplicationHid(m_access, QString::fromUtf8(second->description().hidPath())), QStringLiteral("1:3.1"));
    EXPECT_EQ(UsbUpgrader::portForApplicationHid(m_access, QString::fromUtf8(first->description().hidPath())), QStringLiteral("1:2"));

    KXSimulatedUsbBus::instance().detachAll();
    auto a = application({2}, QString());
    // Its only purpose is to be a second match for the ids of the device above.
    application({3}, QString());
    EXPECT_EQ(UsbUpgrader::portForApplicationHid(m_access, QString::fromUtf8(a->description().hidPath())), QString())
        << "two devices of the same ids without serial numbers cannot be told apart";
    // A path that belongs to no device, and below it an empty path, give an empty port and not an
    // error.
    EXPECT_EQ(UsbUpgrader::portForApplicationHid(m_access, QStringLiteral("sim-hid:9:9:0")), QString());
    EXPECT_EQ(UsbUpgrader::portForApplicationHid(m_access, QString()), QString());

    m_access.setKnowsHidPorts(true); // the system knows the node's port: that is exact
    // The very device that was ambiguous a moment ago now gets its port, while the other one is
    // still attached.
    EXPECT_EQ(UsbUpgrader::portForApplicationHid(m_access, QString::fromUtf8(a->description().hidPath())), QStringLiteral("1:2"));
}

TEST_F(UsbUpgraderTest, AnUpdaterAlreadyRunningSkipsTheRunComponentsAndTheBlockFillIsLogged)
{
    KXSimulatedAicBootloader::Options options;
    options.portNumbers = {2};
    // The device begins where a burn normally gets to after updater.spl, as if an earlier attempt
    // had stopped there.
    options.initialStage = KXSimulatedAicCommandSet::Stage::Updater;
    // Makes the padding predictable: 5000 bytes need two blocks, 8192 bytes, and 8192 - 5000 =
    // 3192.
    options.commands.blockSize = 4096;
    auto device = KXSimulatedAicBootloader::attachToBus(options);
    KXAicImageBuilder image;
    // Needed in the image although it will be skipped, because an image without updater.spl is
    // refused outright.
    image.add("image.updater.spl", "ram", KXAicImageBuilder::pattern(3000, 1), "run")
        .add("image.target.env", "env", KXAicImageBuilder::pattern(5000, 2));
    Recorder recorder;
    const UsbUpgrader::Result result = UsbUpgrader::upgrade(m_access, request(writeImage(image)), recorder.callbacks(), &backend);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    // Absence from the flash proves the skip: a full burn leaves this component there.
    EXPECT_FALSE(device->flash().contains(QStringLiteral("image.updater.spl")));
    expectFlashHolds(*device, image, {"image.target.env"});
    const QList<int> commands = device->commandLog();
    EXPECT_EQ(commands.mid(0, 3), (QList<int>{0x00, 0x0A, 0x10})) << "the configuration before the first target";
    EXPECT_TRUE(recorder.logged(QStringLiteral("USB image.target.env: component offset=0, data=5000, padding=3192.")));
    // Skipped run components must not leave the progress short of its end.
    EXPECT_EQ(recorder.progress.last(), 100);
}

TEST_F(UsbUpgraderTest, ABootloaderWithoutTheBulkInterfaceIsRefusedUnopened)
{
    KXSimulatedUsbDescription d;
    d.portNumbers = {2};
    // The ids are those of the USB boot loader, so the device passes the selection and fails only
    // on its interface. That is why the code is USB_ACCESS_FAILED and not
    // USB_BOOTLOADER_NOT_FOUND.
    d.vendorId = 0x33C3;
    d.productId = 0x6677;
    KXSimulatedHidInterface::attachToBus(d); // a HID interface where interface 0 of class 0xFF belongs
    const UsbUpgrader::Result probe = UsbUpgrader::probeAccess(m_access, {QStringLiteral("1:2"), true}, &backend);
    EXPECT_EQ(probe.code, QStringLiteral("USB_ACCESS_FAILED"));
    EXPECT_EQ(probe.message, QStringLiteral("The USB bootloader's interface or endpoints do not match the 02 OUT, 81 IN protocol."));
}
