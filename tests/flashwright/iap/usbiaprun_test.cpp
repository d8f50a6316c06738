// Whole IAP runs against the simulated IAP device, from its application to the new image.
#include "iap/iapupdate.h"
#include "iap/usbiaprun.h"

#include "simulatedbusfixture.h"

#include "kxlibrary/iapblockcrc.h"
#include "kxlibrary/kxsimulatediapdevice.h"

#include <QPushButton>
#include <QSignalSpy>

namespace {

struct RecordingReporter : IapRunReporter
{
    void appendLog(const QString &text) override { logs << text; }
    void setProgress(int value) override { progress << value; }
    void setStateTitle(const QString &english, const QString &) override { titles << english; }
    void reportBurnStart() override { ++burnStarts; }

    QStringList logs;
    QList<int> progress;
    QStringList titles;
    int burnStarts = 0;
};

class UsbIapRunTest : public SimulatedBusTest
{
protected:
    IAPArgs args(const QByteArray &firmware, bool crc = true)
    {
        IAPArgs a;
        a.portType = QStringLiteral("USB");
        a.vendorId = 0x5548;
        a.productId = 0x1001;
        a.appStartAddress = QStringLiteral("0x08004000");
        a.crcVerify = crc;
        a.firmwareFile = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/app.bin", firmware);
        a.portName = QStringLiteral("IAP0001");
        return a;
    }

    bool run(const IAPArgs &a)
    {
        reporter = RecordingReporter();
        pauses.clear();
        return UsbIapRun(m_access, reporter, [this](int ms) { pauses << ms; }).run(a);
    }

    RecordingReporter reporter;
    QList<int> pauses;
};

QByteArray withFill(const QByteArray &data, int size)
{
    return data + QByteArray(size - int(data.size()), char(0xFF));
}

}

TEST_F(UsbIapRunTest, A3000ByteFileGoesFromTheApplicationToTheNewImage)
{
    auto device = KXSimulatedIapDevice::attachToBus({});
    const QByteArray firmware = KXAicImageBuilder::pattern(3000, 21);
    ASSERT_TRUE(run(args(firmware))) << reporter.logs.join('\n').toStdString();
    EXPECT_EQ(device->flash(0x08004000, 4096), withFill(firmware, 4096)) << "two parts, the second filled with 0xFF";
    EXPECT_EQ(reporter.progress, (QList<int>{5, 50, 95, 100}));
    EXPECT_EQ(reporter.logs.last(), QStringLiteral("Download and CRC Verify succeed!"));
    EXPECT_TRUE(reporter.logs.contains(QStringLiteral("send enter IAP mode to VID=0x5548 PID=0x1001")));
    EXPECT_TRUE(reporter.logs.contains(QStringLiteral("connected bootloader VID=0x5548 PID=0x1019")));
    EXPECT_EQ(reporter.burnStarts, 1);
    EXPECT_EQ(pauses.first(), 2000);
    EXPECT_EQ(reporter.titles, (QStringList{"Current Status: IAP Progress", "Current Status: CRC Verify"}));
    const QList<quint8> commands = device->commands();
    EXPECT_EQ(commands.count(0xA3), 4 * 18);
    EXPECT_EQ(commands.count(0xA5), 2);
    KXSimulatedUsbBus::instance().enumerate();
    EXPECT_FALSE(device->inBootloader());
    EXPECT_EQ(device->applicationStarts(), 1);
}

TEST_F(UsbIapRunTest, ProgressForThreePartsAndNoCrcPass)
{
    KXSimulatedIapDevice::attachToBus({});
    ASSERT_TRUE(run(args(KXAicImageBuilder::pattern(5000, 2), false)));
    EXPECT_EQ(reporter.progress, (QList<int>{5, 35, 65, 95, 100}));
    EXPECT_EQ(reporter.logs.last(), QStringLiteral("Download succeed!"));
}

TEST_F(UsbIapRunTest, ARunningBootloaderSkipsTheSwitch)
{
    KXSimulatedIapDevice::Options options;
    options.startInBootloader = true;
    options.reportIdInFront = true;
    auto device = KXSimulatedIapDevice::attachToBus(options);
    IAPArgs a = args(KXAicImageBuilder::pattern(100, 3));
    a.productId = 0x1019;
    ASSERT_TRUE(run(a)) << reporter.logs.join('\n').toStdString();
    EXPECT_FALSE(device->commands().contains(0xA0));
    EXPECT_TRUE(reporter.logs.contains(QStringLiteral("device already in IAP bootloader VID=0x5548 PID=0x1019, skip enter IAP mode")));
    EXPECT_EQ(reporter.progress, (QList<int>{5, 95, 100}));
}

TEST_F(UsbIapRunTest, RefusalsAndMismatchesStopTheRunWhereTheyMust)
{
    struct Case
    {
        const char *what;
        KXSimulatedIapDevice::Fault fault;
        QString address;
        QString lastLog;
        bool sentA1;
        bool sentA6;
    };
    const QList<Case> cases = {
        {"address mismatch", {}, "08008000", "IAP app address mismatch, file=0x08008000 device=0x08004000", false, false},
        {"CRC of part 2", {KXSimulatedIapDevice::Fault::Kind::WrongCrc, 0xA5, 1}, "08004000", "", true, false},
        {"refused begin", {KXSimulatedIapDevice::Fault::Kind::Refuse, 0xA1}, "08004000",
         "begin download failed: unexpected begin download response", true, false},
        {"refused jump", {KXSimulatedIapDevice::Fault::Kind::Refuse, 0xA6}, "08004000",
         "jump to app failed: unexpected jump to app response", true, true},
        {"no data ack", {KXSimulatedIapDevice::Fault::Kind::NoAnswer, 0xA3}, "08004000",
         "wait data ack failed at 0x08004000: hid_read timeout", true, false},
    };
    const QByteArray firmware = KXAicImageBuilder::pattern(3000, 4);
    for (const Case &c : cases) {
        KXSimulatedUsbBus::instance().detachAll();
        auto device = KXSimulatedIapDevice::attachToBus({});
        device->setFault(c.fault);
        IAPArgs a = args(firmware);
        a.appStartAddress = c.address;
        EXPECT_FALSE(run(a)) << c.what;
        if (!c.lastLog.isEmpty())
            EXPECT_EQ(reporter.logs.last(), c.lastLog) << c.what;
        else
            EXPECT_EQ(reporter.logs.last(), QStringLiteral("CRC mismatch at 0x08004800, file=0x%1 device=0x%2")
                                                .arg(IapBlockCrc::compute(withFill(firmware.mid(2048), 2048)), 8, 16, QLatin1Char('0'))
                                                .arg(IapBlockCrc::compute(withFill(firmware.mid(2048), 2048)) ^ 1, 8, 16, QLatin1Char('0')));
        EXPECT_EQ(device->commands().contains(0xA1), c.sentA1) << c.what;
        EXPECT_EQ(device->commands().contains(0xA6), c.sentA6) << c.what;
        // A failed run sends no jump: the device waits in its boot loader, and a rerun succeeds.
        KXSimulatedUsbBus::instance().enumerate();
        EXPECT_TRUE(device->inBootloader()) << c.what;
        a.appStartAddress = QStringLiteral("08004000");
        EXPECT_TRUE(run(a)) << c.what << ": " << reporter.logs.join('\n').toStdString();
        EXPECT_EQ(device->flash(0x08004000, 4096), withFill(firmware, 4096)) << c.what;
    }
}

TEST_F(UsbIapRunTest, FileAndAddressAreCheckedBeforeAnyDevice)
{
    auto device = KXSimulatedIapDevice::attachToBus({});
    EXPECT_FALSE(run(args(QByteArray())));
    EXPECT_EQ(reporter.logs, QStringList{"IAP firmware load failed: firmware file is empty"});
    IAPArgs missing = args("x");
    missing.firmwareFile += ".missing";
    EXPECT_FALSE(run(missing));
    EXPECT_TRUE(reporter.logs.first().startsWith(QStringLiteral("IAP firmware load failed: open firmware failed: ")));
    for (const char *text : {"", " 0x", "08004G00", "1FFFFFFFF"}) {
        IAPArgs a = args("x");
        a.appStartAddress = QString::fromLatin1(text);
        EXPECT_FALSE(run(a)) << text;
        EXPECT_EQ(reporter.logs, QStringList{QStringLiteral("IAP start address invalid: ") + text});
    }
    quint32 address = 0;
    for (const char *text : {"08004000", "0x08004000", " 0X08004000 "}) {
        EXPECT_TRUE(UsbIapRun::parseStartAddress(QString::fromLatin1(text), address)) << text;
        EXPECT_EQ(address, 0x08004000u);
    }
    EXPECT_TRUE(device->commands().isEmpty());
}

TEST_F(UsbIapRunTest, ADeviceThatNeverComesBackUsesUpTheAttempts)
{
    IAPArgs a = args(KXAicImageBuilder::pattern(100, 5));
    EXPECT_FALSE(run(a));
    EXPECT_EQ(pauses, QList<int>(20, 300));
    EXPECT_EQ(reporter.logs.last(),
              QStringLiteral("get IAP app address failed after reconnect: VID=0x5548 PID=0x1019: matching USB HID IAP device not found; "
                             "VID=0x5548 PID=0x1001: matching USB HID IAP device not found"));
}

TEST_F(UsbIapRunTest, TheDialogRunsOnThePoolAndReportsOnItsOwnThread)
{
    KXSimulatedIapDevice::attachToBus({});
    IAPUpDate dialog(-1, -1, QString(), nullptr, nullptr, nullptr, m_access);
    QList<int> progress;
    QStringList titles;
    IAPUpDate::MainWindowHooks hooks;
    hooks.setProgress = [&](int value) { progress << value; };
    hooks.setStateTitle = [&](const QString &title) { titles << title; };
    hooks.hiddenMode = true;
    dialog.setMainWindowHooks(hooks);
    dialog.setRunPause([](int) {});
    QSignalSpy finished(&dialog, &IAPUpDate::iapFinished);
    QSignalSpy logs(&dialog, &IAPUpDate::sigAppendLog);
    EXPECT_TRUE(dialog.startUsbIap(args(KXAicImageBuilder::pattern(3000, 6))));
    EXPECT_TRUE(dialog.isNativeIapRunning());
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.first().at(0).toBool());
    EXPECT_FALSE(dialog.isNativeIapRunning());
    EXPECT_TRUE(dialog.startButton()->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(progress, (QList<int>{5, 50, 95, 100}));
    EXPECT_EQ(titles.first(), QStringLiteral("Upgrading"));
    EXPECT_EQ(titles.last(), QStringLiteral("Complete"));
    QStringList lines;
    for (const QList<QVariant> &signal : logs)
        lines << signal.at(1).toString();
    EXPECT_EQ(lines.first(), QStringLiteral("disable IAPbtnStart_"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Download and CRC Verify succeed!")));
}
