// The IAP dialog's form on a real controller: port types, the IAP device list, the choice of
// the selected device, the checks before a run, a run from the form and the refused close.
#include "simulatedbusfixture.h"

#include "controller/bringtoforeground.h"
#include "iap/iapupdate.h"
#include "kxlibrary/kxsimulatediapdevice.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class IapDialog : public SimulatedBusTest
{
protected:
    void start(bool hidden)
    {
        ControllerEnvironment environment;
        environment.statusOutput = [this](const QByteArray &line) { lines << QJsonDocument::fromJson(line).object(); };
        environment.exitRequest = [this](int code) { exitCodes << code; };
        environment.systemLocaleName = QStringLiteral("en_US");
        environment.deviceAccess = &m_access;
        controller = std::make_unique<FlashwrightController>(false, false, false, -1, -1, QString(), QString(), QString(),
                                                             hidden, environment);
        window = std::make_unique<bringToForeground>(nullptr, *controller);
        dialog = qobject_cast<IAPUpDate *>(window->iapDialog.data());
        ASSERT_TRUE(dialog);
        dialog->setRunPause([](int) {});
        dialog->setInformationBox([this](const QString &title, const QString &text) { boxes << title + QStringLiteral(": ") + text; });
    }

    void selectIapDevice(const QString &serial)
    {
        controller->selection().selectedProfile.name = QStringLiteral("Yandrel");
        controller->selection().selectedProfile.vid = 0x5548;
        controller->selection().selectedProfile.pid = 0x1001;
        controller->selection().selectedProfile.method = SupportedDeviceRow::Iap;
        controller->selection().selectedSerial = serial;
    }

    static std::shared_ptr<KXSimulatedIapDevice> iapDevice(const QString &serial, QList<int> ports)
    {
        KXSimulatedIapDevice::Options options;
        options.serialNumber = serial;
        options.portNumbers = ports;
        return KXSimulatedIapDevice::attachToBus(options);
    }

    std::unique_ptr<FlashwrightController> controller;
    std::unique_ptr<bringToForeground> window;
    IAPUpDate *dialog = nullptr;
    QList<QJsonObject> lines;
    QList<int> exitCodes;
    QStringList boxes;
};

}

TEST_F(IapDialog, FormDefaultsAndPortTypes)
{
    start(false);
    EXPECT_EQ(itemsOf(dialog->portTypeBox), (QStringList{"USART", "USB", "CAN", "SPI", "I2C"}));
    EXPECT_EQ(dialog->appStartAddressEdit->text(), QStringLiteral("08004000"));
    EXPECT_EQ(dialog->size(), QSize(380, 280));
    EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
    EXPECT_TRUE(dialog->isHidden());
    // USB, the port the native IAP writes through, is the first choice; a serial port starts
    // at 115200 baud, and the firmware file can be chosen here.
    EXPECT_EQ(dialog->portTypeBox->currentText(), QStringLiteral("USB"));
    EXPECT_EQ(dialog->baudRateBox->count(), 0);
    EXPECT_FALSE(dialog->addressEdit->isEnabled());
    EXPECT_TRUE(dialog->crcVerifyCheck->isEnabled());
    ASSERT_TRUE(dialog->firmwareFileEdit);
    EXPECT_TRUE(dialog->firmwareFileEdit->text().isEmpty());
    dialog->portTypeBox->setCurrentText(QStringLiteral("USART"));
    EXPECT_EQ(dialog->baudRateBox->count(), 19);
    EXPECT_EQ(dialog->baudRateBox->currentText(), QStringLiteral("115200"));
    EXPECT_FALSE(dialog->crcVerifyCheck->isEnabled());

    dialog->portTypeBox->setCurrentText(QStringLiteral("CAN"));
    EXPECT_EQ(itemsOf(dialog->baudRateBox), (QStringList{"1Mbit", "500Kbit", "250Kbit", "125Kbit"}));
    dialog->portTypeBox->setCurrentText(QStringLiteral("I2C"));
    EXPECT_EQ(dialog->baudRateBox->count(), 6);
    EXPECT_TRUE(dialog->addressEdit->isEnabled());
    EXPECT_EQ(dialog->portNameLabel->text(), QStringLiteral("Port Name:"));

    IAPUpDate other(0x0009, 0x2100, QString(), nullptr, nullptr, nullptr, m_access);
    EXPECT_EQ(other.appStartAddressEdit->text(), QStringLiteral("08005000"));
    EXPECT_EQ(IAPUpDate::PortType2int(QStringLiteral("I2C")), 4);
    EXPECT_EQ(IAPUpDate::PortType2int(QStringLiteral("usb")), 1);
    EXPECT_EQ(IAPUpDate::RegexCapture(QStringLiteral("v=(\\d+)"), QStringLiteral("v= 1 v=22")), QStringList{QStringLiteral("22")});
}

TEST_F(IapDialog, TheSelectedDeviceIsChosenFromTheList)
{
    iapDevice(QStringLiteral("IAP0001"), {8});
    iapDevice(QStringLiteral("IAP0002"), {9});
    start(false);
    selectIapDevice(QStringLiteral("IAP0002"));
    dialog->DefaultUsbProfileChose();
    EXPECT_EQ(dialog->portTypeBox->currentText(), QStringLiteral("USB"));
    EXPECT_EQ(itemsOf(dialog->portNameBox), (QStringList{"IAP0001", "IAP0002"}));
    EXPECT_EQ(dialog->portNameBox->currentText(), QStringLiteral("IAP0002"));
    EXPECT_TRUE(dialog->crcVerifyCheck->isChecked());
    EXPECT_EQ(dialog->baudRateBox->count(), 0);
    EXPECT_EQ(dialog->productId, 0x1001);
    EXPECT_EQ(dialog->vendorId, 0x5548);

    selectIapDevice(QStringLiteral("iap0002")); // case matters
    dialog->DefaultUsbProfileChose();
    EXPECT_EQ(dialog->portNameBox->currentIndex(), 0);

    dialog->portTypeBox->setCurrentText(QStringLiteral("USART"));
    EXPECT_EQ(dialog->portNameBox->count(), 0);
    EXPECT_EQ(dialog->baudRateBox->count(), 19);
}

TEST_F(IapDialog, RefusedStartsReportOnceAndRestartTheCheck)
{
    start(false);
    selectIapDevice(QString());
    QSignalSpy finished(dialog, &IAPUpDate::iapFinished);
    controller->setFirmwareImagePath(QStringLiteral("/tmp/app.bin.zip"));
    dialog->onStartClicked();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(controller->isDeviceCheckRunning());

    EXPECT_EQ(boxes.last(), QStringLiteral("Warning!: Choose a firmware file (.bin) to write."));

    // The file chosen in the dialog wins over the main window's.
    controller->setFirmwareImagePath(QStringLiteral("/tmp/app.bin"));
    dialog->firmwareFileEdit->setText(QStringLiteral("/tmp/other.txt"));
    dialog->onStartClicked();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.last(), QStringLiteral("Warning!: Choose a firmware file (.bin) to write."));
    dialog->firmwareFileEdit->clear();
    dialog->portTypeBox->setCurrentText(QStringLiteral("CAN"));
    dialog->onStartClicked();
    ASSERT_EQ(finished.size(), 3);
    EXPECT_EQ(boxes.last(), QStringLiteral("Warning!: Native IAP currently supports USB HID only."));
}

TEST_F(IapDialog, ARunFromTheFormRefusesASecondStartAndTheClose)
{
    auto device = iapDevice(QStringLiteral("IAP0001"), {8});
    start(true);
    selectIapDevice(QStringLiteral("IAP0001"));
    dialog->DefaultUsbProfileChose();
    const QByteArray firmware = KXAicImageBuilder::pattern(3000, 9);
    controller->setFirmwareImagePath(TestEnvironment::writeFile(TestEnvironment::currentHome() + "/app.BIN", firmware));
    QSignalSpy finished(dialog, &IAPUpDate::iapFinished);
    // The upgrade run opens the status lines before it hands the IAP road to the dialog.
    controller->beginTerminalUpgrade();
    emit dialog->sigStartClicked();
    EXPECT_TRUE(dialog->isNativeIapRunning());
    EXPECT_FALSE(controller->isDeviceCheckRunning());

    // A second start while the run is in flight reports nothing of its own.
    dialog->onStartClicked();
    EXPECT_EQ(finished.size(), 0);
    QCloseEvent close;
    QCoreApplication::sendEvent(dialog, &close);
    EXPECT_FALSE(close.isAccepted());

    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.first().at(0).toBool());
    EXPECT_EQ(device->flash(0x08004000, 3000), firmware);
    QList<QJsonObject> results;
    for (const QJsonObject &line : lines)
        if (line.value(QStringLiteral("type")).toString() == QLatin1String("result"))
            results << line;
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS"));
    QCoreApplication::processEvents();
    EXPECT_EQ(exitCodes, QList<int>{0});
}

TEST_F(IapDialog, ClosingUnchecksTheBoxAndTheDialogIsDrawn)
{
    iapDevice(QStringLiteral("IAP0001"), {8});
    start(false);
    selectIapDevice(QStringLiteral("IAP0001"));
    dialog->DefaultUsbProfileChose();
    window->iapCheckBox->setChecked(true);
    EXPECT_TRUE(dialog->isVisible());
    const QImage image = dialog->grab().toImage();
    const QString folder = TestEnvironment::binaryDir() + QStringLiteral("/tests/flashwright-screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/iap-dialog.png")));
    EXPECT_EQ(image.size(), QSize(380, 280) * image.devicePixelRatio());
    dialog->close();
    EXPECT_FALSE(window->iapCheckBox->isChecked());
    EXPECT_FALSE(dialog->isVisible());
}
