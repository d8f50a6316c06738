// The write modes, the burn attempt's result and the one reset per upgrade, on scripted
// burns and a clock that moves only when the runner sleeps.
#include <gtest/gtest.h>

#include "aicrun/burnrunner.h"
#include "deviceaccess/simulateddeviceaccess.h"

#include "qstringprinter.h"

using BuiltinAic::HidUpgrader;
using BuiltinAic::UsbUpgrader;

namespace {

UsbUpgrader::Result usbResult(bool success, bool retryable, bool writeStarted, const QString &code)
{
    UsbUpgrader::Result result;
    result.success = success;
    result.retryable = retryable;
    result.writeStarted = writeStarted;
    result.code = code;
    result.message = QStringLiteral("message");
    result.portPath = success ? QStringLiteral("1:2") : QString();
    return result;
}

HidUpgrader::Result hidResult(bool success, bool retryable, bool writeStarted, const QString &code)
{
    HidUpgrader::Result result;
    result.success = success;
    result.retryable = retryable;
    result.writeStarted = writeStarted;
    result.code = code;
    result.message = QStringLiteral("message");
    result.bootloaderPath = success ? QStringLiteral("sim-hid:1:3:0") : QString();
    return result;
}

class Runner
{
public:
    Runner()
    {
        options.hidFlasherPath = QStringLiteral("/opt/flashwright/BurnletHid");
        options.usbFlasherPath = QStringLiteral("/opt/flashwright/Burnlet");
        hooks.log = [this](const QString &line) { logs << line; };
        hooks.sleep = [this](int ms) {
            sleeps << ms;
            now += ms;
        };
        hooks.clockMs = [this] { return now; };
        hooks.bootloaderState = [this] {
            ++probes;
            return state;
        };
        hooks.usbBurn = [this](const UsbUpgrader::Request &request, const HidUpgrader::Callbacks &) {
            usbRequests << request;
            return usbResults.at(qMin<qsizetype>(usbRequests.size() - 1, usbResults.size() - 1));
        };
        hooks.hidBurn = [this](const HidUpgrader::Request &request, const HidUpgrader::Callbacks &) {
            ++hidBurns;
            hidTarget = request.target.path;
            return hidResults.at(qMin<qsizetype>(hidBurns - 1, hidResults.size() - 1));
        };
        hooks.usbReset = [this](const QString &port, const HidUpgrader::Callbacks &, int timeoutMs) {
            resets << port + QStringLiteral("@") + QString::number(timeoutMs);
            return usbResult(resetSucceeds, false, false, resetSucceeds ? QStringLiteral("USB_RESET_CONFIRMED") : QStringLiteral("USB_RESET_FAILED"));
        };
        hooks.hidReset = [this](const QString &path, const HidUpgrader::Callbacks &, int timeoutMs) {
            resets << path + QStringLiteral("@") + QString::number(timeoutMs);
            return hidResult(resetSucceeds, false, false, QStringLiteral("HID_RESET_SENT"));
        };
    }

    BurnRunner make()
    {
        return BurnRunner(access, options, target, hooks);
    }

    // Every burn, reset and boot-loader check is scripted; nothing reaches this bus.
    SimulatedDeviceAccess access;
    BurnRunner::Options options;
    BurnRunner::Hooks hooks;
    FrozenUpgradeTarget target;
    qint64 now = 0;
    int state = 1;
    int probes = 0;
    bool resetSucceeds = true;
    QList<int> sleeps;
    QStringList logs;
    QStringList resets;
    QList<UsbUpgrader::Request> usbRequests;
    QList<UsbUpgrader::Result> usbResults{usbResult(true, false, true, QStringLiteral("USB_FLASH_SUCCESS"))};
    int hidBurns = 0;
    QString hidTarget;
    QList<HidUpgrader::Result> hidResults{hidResult(true, false, true, QStringLiteral("FLASH_SUCCESS"))};
};

}

TEST(BurnRunner, UsbWriteModeRetriesTenRetryableResults)
{
    Runner r;
    r.target.usbTransport = true; // the wait found the USB boot loader
    r.usbResults = {usbResult(false, true, false, QStringLiteral("BOOTLOADER_NOT_FOUND"))};
    BurnRunner runner = r.make();
    bool ok = false;
    runner.IsUsbWriteMode(ok, true, QStringLiteral("/tmp/AIC.FW"), QStringLiteral("Lubrec"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.usbRequests.size(), 10);
    EXPECT_EQ(r.sleeps, QList<int>(11, 1000));
    EXPECT_TRUE(r.resets.isEmpty());

    // A failure after writing began is not retried.
    Runner once;
    once.target.usbTransport = true;
    once.usbResults = {usbResult(false, true, true, QStringLiteral("USB_IO_FAILED"))};
    BurnRunner second = once.make();
    second.IsUsbWriteMode(ok, true, QStringLiteral("/tmp/AIC.FW"), QStringLiteral("Lubrec"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(once.usbRequests.size(), 1);
}

TEST(BurnRunner, AUsbBurnIsResetOnceInsideTheAttempt)
{
    Runner r;
    r.target.usbTransport = true;
    r.target.usbTarget.portPath = QStringLiteral("1:2");
    r.usbResults = {usbResult(false, true, false, QStringLiteral("BOOTLOADER_NOT_FOUND")),
                    usbResult(true, false, true, QStringLiteral("USB_FLASH_SUCCESS"))};
    BurnRunner runner = r.make();
    bool ok = false;
    runner.IsUsbWriteMode(ok, true, QStringLiteral("/tmp/AIC.FW"), QStringLiteral("Lubrec"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.usbRequests.size(), 2);
    EXPECT_EQ(r.usbRequests.first().target.portPath, QStringLiteral("1:2"));
    EXPECT_EQ(r.usbRequests.first().ioTimeoutMs, 60000);
    EXPECT_EQ(r.usbRequests.first().reconnectTimeoutMs, 15000);
    EXPECT_EQ(r.resets, QStringList{QStringLiteral("1:2@15000")});
    EXPECT_TRUE(r.target.usbTransport);
    // The worker's own reset call returns the stored result and resets nothing.
    const int logged = int(r.logs.size());
    EXPECT_EQ(runner.RunCmdReSet(r.options.hidFlasherPath), 0);
    EXPECT_EQ(r.resets.size(), 1);
    EXPECT_EQ(r.logs.size(), logged);
}

TEST(BurnRunner, AFailedResetFailsTheUsbAttempt)
{
    Runner r;
    r.resetSucceeds = false;
    BurnRunner runner = r.make();
    EXPECT_EQ(runner.RunProcess(r.options.usbFlasherPath, QStringLiteral("/tmp/AIC.FW")), -2);
    EXPECT_TRUE(runner.lastBurnSucceeded);
}

TEST(BurnRunner, HidResultsAndTheirCodes)
{
    const struct
    {
        HidUpgrader::Result result;
        int expected;
    } cases[] = {
        {hidResult(true, false, true, QStringLiteral("FLASH_SUCCESS")), 0},
        {hidResult(false, true, false, QStringLiteral("HID_OPEN_FAILED")), -3},
        {hidResult(false, true, false, QStringLiteral("BOOTLOADER_NOT_FOUND")), -3},
        {hidResult(false, false, false, QStringLiteral("UPGRADE_BUSY")), -2},
        {hidResult(false, true, true, QStringLiteral("FLASH_FAILED")), -2},
    };
    for (const auto &c : cases) {
        Runner r;
        r.hidResults = {c.result};
        BurnRunner runner = r.make();
        // A path differing only in case, a doubled separator or a "." part is the built-in flasher.
        EXPECT_EQ(runner.RunProcess(QStringLiteral("/opt//flashwright/./burnlethid"), QStringLiteral("/tmp/AIC.FW")), c.expected)
            << c.result.code.toStdString();
        EXPECT_EQ(r.hidBurns, 1);
        EXPECT_EQ(r.logs.last(), QStringLiteral("[BUILTINUPG] %1: message").arg(c.result.code));
    }
}

TEST(BurnRunner, HidWriteModeWaitsForTheBootLoaderAndTheWorkerResetsIt)
{
    Runner r;
    r.state = -1;
    BurnRunner runner = r.make();
    bool ok = false;
    runner.IsHidWriteMode(ok, true, QStringLiteral("/tmp/AIC.FW"), QStringLiteral("Lubrec"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.hidBurns, 0);
    EXPECT_EQ(r.probes, 51);
    EXPECT_EQ(r.logs.last(), QStringLiteral("Bootloader device did not appear within 10 seconds."));

    Runner present;
    present.state = 0;
    present.target.hidTarget.path = QStringLiteral("sim-hid:1:3:0");
    BurnRunner burn = present.make();
    burn.IsHidWriteMode(ok, true, QStringLiteral("/tmp/AIC.FW"), QStringLiteral("Lubrec"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(present.probes, 1);
    EXPECT_TRUE(present.logs.contains(QStringLiteral("Detected HID bootloader: 33c3:8899.")));
    EXPECT_EQ(present.hidTarget, QStringLiteral("sim-hid:1:3:0"));
    EXPECT_TRUE(present.resets.isEmpty());
    EXPECT_EQ(burn.RunCmdReSet(present.options.hidFlasherPath), 0);
    EXPECT_EQ(present.resets, QStringList{QStringLiteral("sim-hid:1:3:0@5000")});
}

TEST(BurnRunner, AfterAFailedSwitchOnlyAModelNamedUsbIsBurned)
{
    Runner r;
    r.target.usbTransport = true;
    BurnRunner runner = r.make();
    bool ok = false;
    runner.IsUsbWriteMode(ok, false, QStringLiteral("/tmp/AIC.FW"), QStringLiteral("Lubrec"));
    runner.IsHidWriteMode(ok, false, QStringLiteral("/tmp/AIC.FW"), QStringLiteral("USB"));
    EXPECT_EQ(r.logs, (QStringList{QStringLiteral("try to bootloader err."), QStringLiteral("try to bootloader err.")}));
    EXPECT_TRUE(r.usbRequests.isEmpty());
    runner.IsUsbWriteMode(ok, false, QStringLiteral("/tmp/AIC.FW"), QStringLiteral("USB"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.usbRequests.size(), 1);
}

TEST(BurnRunner, NoTargetNoResetAndNoForeignPrograms)
{
    Runner r;
    BurnRunner runner = r.make();
    EXPECT_EQ(runner.RunCmdReSet(r.options.hidFlasherPath), -2);
    EXPECT_EQ(r.logs.last(), QStringLiteral("[BUILTINUPG] No target of this successful flash is known; no reset sent."));
    const int logged = int(r.logs.size());
    EXPECT_EQ(runner.RunCmdReSet(r.options.hidFlasherPath), -2);
    EXPECT_EQ(r.logs.size(), logged);

    Runner foreign;
    BurnRunner other = foreign.make();
    EXPECT_EQ(other.RunProcess(QStringLiteral("/usr/bin/someflasher"), QStringLiteral("/tmp/AIC.FW")), -1);
    EXPECT_EQ(other.RunCmdReSet(QStringLiteral("/usr/bin/someflasher")), -1);
    EXPECT_EQ(foreign.hidBurns + foreign.usbRequests.size(), 0);
    EXPECT_TRUE(foreign.resets.isEmpty());
}
