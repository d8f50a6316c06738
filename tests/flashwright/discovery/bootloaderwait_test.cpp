// The wait's decisions on scripted probes and a clock that moves only when the wait sleeps.
#include <gtest/gtest.h>

#include "deviceaccess/simulateddeviceaccess.h"
#include "discovery/bootloaderwait.h"

#include "qstringprinter.h"

using BuiltinAic::HidUpgrader;
using BuiltinAic::UsbUpgrader;

namespace {

HidUpgrader::Result hidFound(const QString &path)
{
    HidUpgrader::Result result;
    result.success = true;
    result.code = QStringLiteral("BOOTLOADER_SELECTED");
    result.bootloaderPath = path;
    return result;
}

HidUpgrader::Result hidMissing(const QString &code = QStringLiteral("BOOTLOADER_NOT_FOUND"))
{
    HidUpgrader::Result result;
    result.code = code;
    result.message = QStringLiteral("no HID");
    return result;
}

UsbUpgrader::Result usbFound(const QString &port)
{
    UsbUpgrader::Result result;
    result.success = true;
    result.code = QStringLiteral("USB_TARGET_SELECTED");
    result.message = QStringLiteral("one");
    result.portPath = port;
    return result;
}

UsbUpgrader::Result usbMissing(const QString &code = QStringLiteral("USB_TARGET_NOT_FOUND"))
{
    UsbUpgrader::Result result;
    result.code = code;
    result.message = QStringLiteral("no USB");
    return result;
}

struct Script
{
    // One answer per pass; the last repeats.
    QList<HidUpgrader::Result> hid;
    QList<UsbUpgrader::Result> usb;
};

class WaitRun
{
public:
    explicit WaitRun(Script script)
        : m_script(std::move(script))
    {
    }

    int run(FrozenUpgradeTarget &target, int timeoutMs)
    {
        BootloaderWait::Clock clock;
        clock.elapsedMs = [this] { return now; };
        clock.sleep = [this](int ms) {
            sleeps << ms;
            now += ms;
        };
        BootloaderWait::Probes probes;
        probes.hid = [this](const HidUpgrader::Target &copy, bool filter, const QString &port) {
            hidTargets << copy;
            filters << filter;
            filterPorts << port;
            return m_script.hid.at(qMin<qsizetype>(passes, m_script.hid.size() - 1));
        };
        probes.usb = [this](const UsbUpgrader::Target &) {
            return m_script.usb.at(qMin<qsizetype>(passes++, m_script.usb.size() - 1));
        };
        return BootloaderWait(access, [this](const QString &line) { logs << line; }, clock, probes).wait(target, timeoutMs);
    }

    // The scripted probes answer; the bus the wait lists for its log stays empty.
    SimulatedDeviceAccess access;
    qint64 now = 0;
    int passes = 0;
    QList<int> sleeps;
    QStringList logs;
    QList<HidUpgrader::Target> hidTargets;
    QList<bool> filters;
    QStringList filterPorts;

private:
    Script m_script;
};

FrozenUpgradeTarget frozenOnPort(const QString &port)
{
    FrozenUpgradeTarget target;
    target.usbTarget.portPath = port;
    target.usbTarget.requirePortPath = true;
    target.hidTarget.requireLocation = true;
    target.model = QStringLiteral("Lubrec");
    return target;
}

}

TEST(BootloaderWait, AmbiguityStopsAtOnce)
{
    const struct
    {
        const char *name;
        Script script;
    } cases[] = {
        {"both found", {{hidFound("hid-a")}, {usbFound("1:2")}}},
        {"HID ambiguous", {{hidMissing(QStringLiteral("BOOTLOADER_AMBIGUOUS"))}, {usbMissing()}}},
        {"USB ambiguous", {{hidMissing()}, {usbMissing(QStringLiteral("USB_TARGET_AMBIGUOUS"))}}},
        {"HID found, USB ambiguous", {{hidFound("hid-a")}, {usbMissing(QStringLiteral("USB_TARGET_AMBIGUOUS"))}}},
    };
    for (const auto &c : cases) {
        FrozenUpgradeTarget target = frozenOnPort(QStringLiteral("1:2"));
        WaitRun wait(c.script);
        EXPECT_EQ(wait.run(target, 10000), -1) << c.name;
        EXPECT_EQ(wait.passes, 1) << c.name;
        EXPECT_EQ(wait.logs.last(), QStringLiteral("More than one upgrade endpoint matches the target; upgrade stopped, no other device chosen.")) << c.name;
        EXPECT_TRUE(target.hidTarget.path.isEmpty()) << c.name;
    }
}

TEST(BootloaderWait, TheUsbBootLoaderOnThePortIsAcceptedAfterItAppears)
{
    FrozenUpgradeTarget target = frozenOnPort(QStringLiteral("1:2"));
    target.usbTarget.requirePortPath = false;
    WaitRun wait({{hidMissing()}, {usbMissing(), usbMissing(), usbFound("1:2")}});
    EXPECT_EQ(wait.run(target, 10000), 1);
    EXPECT_EQ(wait.passes, 3);
    EXPECT_EQ(wait.sleeps, (QList<int>{100, 100}));
    EXPECT_TRUE(target.usbTransport);
    EXPECT_EQ(target.usbTarget.portPath, QStringLiteral("1:2"));
    EXPECT_TRUE(target.usbTarget.requirePortPath);
    EXPECT_EQ(wait.logs.first(), QStringLiteral("Waiting for the upgrade endpoint: checking 33C3:8899 HID and 33C3:6677 USB."));
    EXPECT_EQ(wait.logs.at(1), QStringLiteral("Upgrade target fixed: system location=, location required=1, USB port=1:2, port required=0."));
    EXPECT_TRUE(wait.logs.contains(QStringLiteral("USB bootloader seen by the system, locationID=0x00000000; libusb state=USB_TARGET_SELECTED: one.")));
    // With a port and no HID path, the HID boot loaders are filtered by that port.
    EXPECT_TRUE(wait.filters.first());
    EXPECT_EQ(wait.filterPorts.first(), QStringLiteral("1:2"));
    EXPECT_FALSE(wait.hidTargets.first().requireLocation);
}

TEST(BootloaderWait, TheHidBootLoaderIsAcceptedWithItsPath)
{
    FrozenUpgradeTarget target = frozenOnPort(QStringLiteral("1:3"));
    WaitRun wait({{hidFound("sim-hid:1:3:0")}, {usbMissing()}});
    EXPECT_EQ(wait.run(target, 10000), 0);
    EXPECT_FALSE(target.usbTransport);
    EXPECT_EQ(target.hidTarget.path, QStringLiteral("sim-hid:1:3:0"));
    EXPECT_FALSE(target.hidTarget.requireLocation);
    EXPECT_EQ(wait.logs.last(), QStringLiteral("Matched target 33C3:8899, upgrading over HID, path=sim-hid:1:3:0."));

    // Without a port nothing is filtered and requireLocation keeps its frozen value.
    FrozenUpgradeTarget unknown = frozenOnPort(QString());
    WaitRun second({{hidMissing()}, {usbMissing()}});
    EXPECT_EQ(second.run(unknown, 300), -1);
    EXPECT_FALSE(second.filters.first());
    EXPECT_TRUE(second.hidTargets.first().requireLocation);
}

TEST(BootloaderWait, TimeOutNamesTheLastPass)
{
    FrozenUpgradeTarget target = frozenOnPort(QStringLiteral("1:2"));
    WaitRun wait({{hidMissing()}, {usbMissing()}});
    EXPECT_EQ(wait.run(target, 1000), -1);
    EXPECT_EQ(wait.passes, 10);
    EXPECT_EQ(wait.logs.last(), QStringLiteral("1000 ms without a matching HID/USB bootloader; upgrade stopped. no HID / no USB"));

    // timeoutMs 0 still runs one full pass.
    WaitRun zero({{hidMissing()}, {usbMissing()}});
    EXPECT_EQ(zero.run(target, 0), -1);
    EXPECT_EQ(zero.passes, 1);
    EXPECT_TRUE(zero.sleeps.isEmpty());
    EXPECT_EQ(zero.logs.last(), QStringLiteral("0 ms without a matching HID/USB bootloader; upgrade stopped. no HID / no USB"));
}

TEST(BootloaderWait, AnEnumerationThatThrowsEndsTheWait)
{
    FrozenUpgradeTarget target = frozenOnPort(QStringLiteral("1:2"));
    BootloaderWait::Probes probes;
    probes.hid = [](const HidUpgrader::Target &, bool, const QString &) -> HidUpgrader::Result {
        throw std::runtime_error("hidapi gone");
    };
    probes.usb = [](const UsbUpgrader::Target &) { return usbMissing(); };
    QStringList logs;
    BootloaderWait::Clock clock{[] { return qint64(0); }, [](int) {}};
    SimulatedDeviceAccess access;
    EXPECT_EQ(BootloaderWait(access, [&](const QString &line) { logs << line; }, clock, probes).wait(target, 1000), -1);
    EXPECT_EQ(logs.last(), QStringLiteral("Listing the upgrade endpoints failed: hidapi gone"));
}
