// A whole HID OTA upgrade against the simulated OTA device: selection, handshake, the
// reconnect window and a fault that leaves a good retry.
#include "hidota/hidotadevicetransport.h"
#include "hidota/hidotaupgrader.h"

#include "simulatedbusfixture.h"

#include "kxlibrary/kxsimulatedhidotadevice.h"

#include <QSignalSpy>

namespace {

class HidOtaUpgraderTest : public SimulatedBusTest
{
protected:
    HidOtaUpgraderTest()
    {
        // Time runs only when the upgrader pauses.
        upgrader.setWaits({[this] { return now; }, [this](int ms) { now += ms; }});
    }

    static std::shared_ptr<KXSimulatedHidOtaDevice> device(QList<int> ports = {6}, const QString &serial = QString())
    {
        KXSimulatedHidOtaDevice::Options options;
        options.portNumbers = ports;
        options.serialNumber = serial;
        return KXSimulatedHidOtaDevice::attachToBus(options);
    }

    HidOtaUpgrader::Request request(const QByteArray &image)
    {
        HidOtaUpgrader::Request r;
        r.firmwarePath = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/ota.bin", image);
        r.vendorId = 0x6603;
        r.productId = 0x1022;
        return r;
    }

    qint64 now = 0;
    HidOtaUpgrader upgrader;
};

}

TEST_F(HidOtaUpgraderTest, TheDeviceRunsTheNewImageAfterItLeftAndCameBack)
{
    auto target = device();
    const QByteArray image = KXAicImageBuilder::pattern(257, 11);
    QSignalSpy progress(&upgrader, &HidOtaUpgrader::progressChanged);
    QSignalSpy stages(&upgrader, &HidOtaUpgrader::stageChanged);
    QSignalSpy logs(&upgrader, &HidOtaUpgrader::logMessage);
    const HidOtaUpgrader::Result result = upgrader.upgrade(m_access, request(image));
    ASSERT_EQ(result.code, QStringLiteral("SUCCESS")) << result.message.toStdString();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("HID OTA CRC acknowledged; selected device disconnected and reconnected"));
    EXPECT_EQ(result.firmwareCrc, HidOtaUpgrader::calculateFirmwareCrc(image));
    EXPECT_EQ(result.bytesWritten, 257);
    EXPECT_EQ(result.startAddress, 0x40000u);
    EXPECT_EQ(target->runningImage(), image);
    // Back on another hidraw node and without a serial number: known by its USB port.
    EXPECT_NE(target->description().hidPath(), QByteArray("sim-hid:1:6:3"));

    QList<int> values;
    for (const QList<QVariant> &signal : progress)
        values << signal.at(0).toInt();
    EXPECT_EQ(values, (QList<int>{21, 42, 64, 85, 100}));
    QStringList keys;
    for (const QList<QVariant> &signal : stages)
        keys << signal.at(0).toString();
    EXPECT_EQ(keys, (QStringList{"Status.Handshake", "Status.ReadDevice", "Status.EraseStart", "Status.Erasing", "Status.EraseDone",
                                 "Status.Writing", "Status.WriteDone", "Current Status: CRC Verify", "Status.Reconnecting"}));
    EXPECT_EQ(logs.first().at(0).toString(),
              QStringLiteral("HID OTA target VID=0x6603 PID=0x1022 path=sim-hid:1:6:3 bytes=257 CRC=0x%1")
                  .arg(result.firmwareCrc, 8, 16, QLatin1Char('0')));
    EXPECT_EQ(logs.last().at(0).toString(), result.message);
}

TEST_F(HidOtaUpgraderTest, OnlyPresentAfterAbsentIsSuccess)
{
    KXSimulatedHidOtaDevice::Options options;
    options.restartsAfterFinish = false;
    KXSimulatedHidOtaDevice::attachToBus(options);
    HidOtaUpgrader::Request r = request(KXAicImageBuilder::pattern(3000, 1));
    r.reconnectTimeoutMs = 1000;
    const HidOtaUpgrader::Result result = upgrader.upgrade(m_access, r);
    EXPECT_EQ(result.code, QStringLiteral("HID_OTA_RECONNECT_UNCONFIRMED"));
    EXPECT_FALSE(result.success);
    EXPECT_GE(now, 1000);

    // A device that leaves and stays away.
    KXSimulatedUsbBus::instance().detachAll();
    KXSimulatedHidOtaDevice::Options gone;
    gone.absentEnumerations = 1000000;
    KXSimulatedHidOtaDevice::attachToBus(gone);
    EXPECT_EQ(upgrader.upgrade(m_access, r).code, QStringLiteral("HID_OTA_RECONNECT_UNCONFIRMED"));
}

TEST_F(HidOtaUpgraderTest, RequestFileAndSelectionRefusalsComeBeforeAnyTransfer)
{
    auto first = device({6});
    HidOtaUpgrader::Request bad = request(QByteArray(300, 'a'));
    bad.vendorId = 0;
    EXPECT_EQ(upgrader.upgrade(m_access, bad).code, QStringLiteral("HID_OTA_INVALID_REQUEST"));
    bad = request(QByteArray(300, 'a'));
    bad.timeoutMs = 0;
    EXPECT_EQ(upgrader.upgrade(m_access, bad).code, QStringLiteral("HID_OTA_INVALID_REQUEST"));
    EXPECT_EQ(upgrader.upgrade(m_access, request(QByteArray(256, 'a'))).code, QStringLiteral("INVALID_FIRMWARE"));
    HidOtaUpgrader::Request missing = request(QByteArray(300, 'a'));
    missing.firmwarePath += QStringLiteral(".missing");
    EXPECT_EQ(upgrader.upgrade(m_access, missing).code, QStringLiteral("FIRMWARE_OPEN_FAILED"));

    auto second = device({7});
    HidOtaUpgrader::Result result = upgrader.upgrade(m_access, request(QByteArray(300, 'a')));
    EXPECT_EQ(result.code, QStringLiteral("HID_OTA_ENDPOINT_MISSING"));
    EXPECT_EQ(result.message, QStringLiteral("Multiple HID OTA devices match; select a specific path or serial"));

    HidOtaUpgrader::Request byPath = request(QByteArray(300, 'a'));
    byPath.path = QStringLiteral("sim-hid:1:9:3");
    EXPECT_EQ(upgrader.upgrade(m_access, byPath).message, QStringLiteral("Selected HID OTA endpoint is unavailable; no fallback to another device"));
    byPath.endpoint.interfaceNumber = 256;
    byPath.path.clear();
    EXPECT_EQ(upgrader.upgrade(m_access, byPath).code, QStringLiteral("HID_OTA_ENDPOINT_MISSING"));
    EXPECT_TRUE(first->opcodes().isEmpty());
    EXPECT_TRUE(second->opcodes().isEmpty());

    // The path picks one, ignoring case.
    byPath.endpoint.interfaceNumber = 3;
    byPath.path = QStringLiteral("SIM-HID:1:7:3");
    EXPECT_EQ(upgrader.upgrade(m_access, byPath).code, QStringLiteral("SUCCESS"));
    EXPECT_TRUE(first->opcodes().isEmpty());
}

TEST_F(HidOtaUpgraderTest, EndpointRules)
{
    HidDeviceEntry entry;
    entry.path = "/dev/hidraw4";
    entry.interfaceNumber = 3;
    entry.usagePage = 0xFF60;
    entry.usage = 0x61;
    using E = HidOtaUpgrader::Endpoint;
    struct Case
    {
        E endpoint;
        bool matches;
    };
    const QList<Case> cases = {
        {E{}, true},
        {E{-1, {}, -1, -1, 0}, true},
        {E{256, {}, -1, -1, 0}, false},
        {E{-2, {}, -1, -1, 0}, false},
        {E{2, {}, -1, -1, 0}, false},
        {E{3, "HIDRAW", -1, -1, 0}, true},
        {E{3, "usb", -1, -1, 0}, false},
        {E{3, {}, 0xFF60, 0x61, 0}, true},
        {E{3, {}, 0xFF00, -1, 0}, false},
        {E{3, {}, -1, 0x62, 0}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HidOtaUpgrader::matchesEndpoint(&entry, c.endpoint), c.matches) << c.endpoint.interfaceNumber;
    EXPECT_FALSE(HidOtaUpgrader::matchesEndpoint(nullptr, E{}));
}

TEST_F(HidOtaUpgraderTest, AFaultMidWriteLeavesTheOldImageRunningAndARetrySucceeds)
{
    const QByteArray old("old firmware");
    struct Case
    {
        const char *what;
        KXSimulatedHidOtaDevice::Fault fault;
        QString code;
        QString message;
    };
    const QList<Case> cases = {
        {"no answer", {KXSimulatedHidOtaDevice::Fault::Kind::NoAnswer, 20}, "HID_OTA_FAILED", "Write failed: HID OTA response timed out"},
        {"refused", {KXSimulatedHidOtaDevice::Fault::Kind::Refuse, 20}, "HID_OTA_FAILED", "Write failed: Device reported failure: result=7, opcode=0x05"},
        {"unplugged", {KXSimulatedHidOtaDevice::Fault::Kind::Unplug, 20}, "HID_OTA_FAILED", "Write failed: hid_write: The simulated device is gone."},
        {"echo", {KXSimulatedHidOtaDevice::Fault::Kind::WrongEcho, 0}, "HID_OTA_HANDSHAKE_FAILED",
         "HID OTA echo mismatch: 0a 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    const QByteArray image = KXAicImageBuilder::pattern(5000, 3);
    for (const Case &c : cases) {
        KXSimulatedUsbBus::instance().detachAll();
        auto target = device();
        target->setRunningImage(old);
        target->setFault(c.fault);
        const HidOtaUpgrader::Result failed = upgrader.upgrade(m_access, request(image));
        EXPECT_EQ(failed.code, c.code) << c.what;
        EXPECT_EQ(failed.message, c.message) << c.what;
        EXPECT_EQ(target->runningImage(), old) << c.what;
        for (int i = 0; i < 3; ++i)
            KXSimulatedUsbBus::instance().enumerate(); // an unplugged device is plugged back in
        const HidOtaUpgrader::Result retry = upgrader.upgrade(m_access, request(image));
        EXPECT_EQ(retry.code, QStringLiteral("SUCCESS")) << c.what << ": " << retry.message.toStdString();
        EXPECT_EQ(target->runningImage(), image) << c.what;
    }
}

namespace {

// Answers every report with the bytes a test gives it.
class ScriptedHandle : public HidDeviceHandle
{
public:
    int write(const QByteArray &report) override
    {
        written = report;
        return int(report.size());
    }
    int read(QByteArray &report, int, int) override
    {
        report = answer;
        return int(answer.size());
    }
    QString errorText() const override { return {}; }

    QByteArray written;
    QByteArray answer;
};

}

TEST(HidOtaDeviceTransport, ReportIdsAndLengthsAreChecked)
{
    ScriptedHandle handle;
    HidOtaDeviceTransport transport(handle, 5, 5000, {});
    QByteArray input;
    QString error;
    handle.answer = QByteArray(1, 6) + QByteArray(64, 0);
    EXPECT_FALSE(transport.exchange("\x02\x04\x00", input, error));
    EXPECT_EQ(error, QStringLiteral("HID OTA Report ID mismatch"));
    EXPECT_EQ(handle.written.size(), 65);
    EXPECT_EQ(handle.written.at(0), 5);
    handle.answer = QByteArray(1, 5) + QByteArray(63, 0);
    EXPECT_FALSE(transport.exchange("\x02", input, error));
    EXPECT_EQ(error, QStringLiteral("HID OTA expected 64 input bytes, received 63"));
    EXPECT_FALSE(transport.exchange(QByteArray(65, 'x'), input, error));
    EXPECT_EQ(error, QStringLiteral("Invalid HID OTA report length"));
    QByteArray tooLong(65, 0);
    tooLong[0] = 5;
    tooLong[3] = 61;
    handle.answer = tooLong;
    EXPECT_EQ(transport.transact("\x02").error, QStringLiteral("HID OTA response length exceeds report capacity"));
}
