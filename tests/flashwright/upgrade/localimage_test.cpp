// Local-image runs as a user drives them: the path typed into the image field is the one
// burnt, a path that names no readable file and a damaged image are refused before the device
// hears anything and the status says why, and the log file keeps a whole burn.
#include "upgraderunfixture.h"

#include "controller/flashwrightpaths.h"
#include "kxlibrary/kxsimulatedbusenvironment.h"

#include "widgets/customcombobox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

namespace {

const QStringList kWithoutData{"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os"};

// Runs the action, answering the warning boxes it shows; the texts of those boxes.
QStringList answeringWarnings(const std::function<void()> &action)
{
    QStringList texts;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&texts] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->accept();
        }
    });
    answerer.start();
    action();
    QCoreApplication::processEvents();
    return texts;
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

class LocalImageRun : public UpgradeRun
{
protected:
    // A Lubrec in its application on the simulated bus, in a window in local-image mode whose
    // image path was set to the first image.
    void startWithImage(const KXAicImageBuilder &first,
                        KXSimulatedAicBootloader::Link link = KXSimulatedAicBootloader::Link::Usb)
    {
        device = switchableDevice(link, {2});
        start(false, false);
        controller->refreshConnectedDevices();
        ASSERT_FALSE(controller->selection().detectedDevices.isEmpty());
        controller->enableLocalImageMode();
        controller->setFirmwareImagePath(writeImage(first, QStringLiteral("first.img")));
    }

    QString status() const { return window->statusTitle->text(); }
    void secondBurn(KXSimulatedAicBootloader::Link link, const KXSimulatedAicBootloader::Options *dock = nullptr);

    // Nothing reached the device: no switch report, no boot loader, nothing in its flash.
    void expectDeviceUntouched() const
    {
        EXPECT_TRUE(device->applicationReports().isEmpty());
        EXPECT_TRUE(device->isApplication());
        EXPECT_TRUE(device->flash().isEmpty());
    }

    std::shared_ptr<KXSimulatedAicBootloader> device;
};

TEST_F(LocalImageRun, TheTypedPathIsTheImageBurnt)
{
    const KXAicImageBuilder first = KXAicImageBuilder::typical(40000);
    const KXAicImageBuilder typed = KXAicImageBuilder::typical(70000);
    startWithImage(first);
    const QString typedPath = writeImage(typed, QStringLiteral("typed.img"));
    typeInto(window->imagePathField, typedPath);
    window->startButton->click();
    waitForTheRun();

    EXPECT_EQ(window->imagePathField->text(), typedPath);
    EXPECT_EQ(controller->firmwareImagePath(), typedPath);
    expectFlashHolds(*device, typed, kWithoutData);
    EXPECT_TRUE(status().endsWith(QStringLiteral("Complete"))) << status().toStdString();

    // Return takes a typed path as well.
    typeInto(window->imagePathField, writeImage(first, QStringLiteral("again.img")));
    QTest::keyClick(window->imagePathField, Qt::Key_Return);
    EXPECT_EQ(controller->firmwareImagePath(), window->imagePathField->text());
}

// A typed path that names no readable file is refused with a message, by Return and by
// Upgrade alike, and the device hears nothing.
TEST_F(LocalImageRun, APathWithoutAReadableFileIsRefusedBeforeTheDevice)
{
    const KXAicImageBuilder first = KXAicImageBuilder::typical(40000);
    startWithImage(first);
    const QString firstPath = controller->firmwareImagePath();
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/images");
    QDir().mkpath(folder);
    struct Case
    {
        const char *what;
        QString path;
    };
    const QList<Case> cases = {
        {"a file that is not there", TestEnvironment::currentHome() + QStringLiteral("/missing.img")},
        {"a folder", folder},
        {"an empty field", QString()},
    };
    for (const Case &c : cases) {
        for (const bool byReturn : {true, false}) {
            typeInto(window->imagePathField, c.path);
            const QStringList warnings = answeringWarnings([&] {
                if (byReturn)
                    QTest::keyClick(window->imagePathField, Qt::Key_Return);
                else
                    window->startButton->click();
            });
            ASSERT_EQ(warnings.size(), 1) << c.what;
            EXPECT_TRUE(warnings.first().contains(QDir::toNativeSeparators(c.path))) << c.what;
            EXPECT_EQ(status(), QStringLiteral("Status: Image refused")) << c.what;
            EXPECT_FALSE(controller->isStepRunning()) << c.what;
            EXPECT_EQ(controller->firmwareImagePath(), firstPath) << c.what;
            EXPECT_TRUE(window->startButton->isEnabled()) << c.what;
        }
    }
    expectDeviceUntouched();
}

// A refusal holds only for the path it refused: a good path taken afterwards clears it.
TEST_F(LocalImageRun, AGoodPathAfterARefusalClearsIt)
{
    startWithImage(KXAicImageBuilder::typical(40000));
    const QString good = controller->firmwareImagePath();
    typeInto(window->imagePathField, TestEnvironment::currentHome() + QStringLiteral("/missing.img"));
    answeringWarnings([this] { QTest::keyClick(window->imagePathField, Qt::Key_Return); });
    ASSERT_EQ(status(), QStringLiteral("Status: Image refused"));
    typeInto(window->imagePathField, good);
    QTest::keyClick(window->imagePathField, Qt::Key_Return);
    EXPECT_EQ(status(), QStringLiteral("Status: Ready"));
    expectDeviceUntouched();
}

// The device is burnt again after a good burn, as a user who upgrades twice expects; its
// boot loader on HID here (on USB below).
TEST_F(LocalImageRun, ASecondBurnAfterAGoodOneSucceedsOverHid)
{
    secondBurn(KXSimulatedAicBootloader::Link::Hid);
}

TEST_F(LocalImageRun, ASecondBurnAfterAGoodOneSucceedsOverUsb)
{
    secondBurn(KXSimulatedAicBootloader::Link::Usb);
}

// A dock, whose boot-loader switch goes out on the output report its descriptor names.
TEST_F(LocalImageRun, ASecondBurnOfADockSucceeds)
{
    KXSimulatedAicBootloader::Options options;
    options.portNumbers = {2};
    options.startInApplication = true;
    options.applicationVendorId = 0x5548;
    options.applicationProductId = 0x1028;
    options.applicationSerial = QStringLiteral("TAZ0001");
    options.applicationReportDescriptor = outputDescriptor(4, 64);
    secondBurn(KXSimulatedAicBootloader::Link::Usb, &options);
}

// A boot loader listed in the environment, as a person starts Flashwright on the simulated
// bus: the first burn resets it into its application (a Tazmer dock), from which the second
// burn switches it back over the dock's output report.
TEST_F(LocalImageRun, ASecondBurnOfAListedBootLoaderSucceeds)
{
    qputenv("TREVIX_SIMULATED_USB_BUS", "aic-usb@1:2");
    KXSimulatedBusEnvironment::attachListedDevices();
    qunsetenv("TREVIX_SIMULATED_USB_BUS");
    start(false, false);
    controller->refreshConnectedDevices();
    ASSERT_FALSE(controller->selection().detectedDevices.isEmpty());
    controller->enableLocalImageMode();
    for (const int size : {40000, 70000}) {
        controller->refreshConnectedDevices();
        typeInto(window->imagePathField, writeImage(KXAicImageBuilder::typical(size), QStringLiteral("listed.img")));
        window->startButton->click();
        waitForTheRun();
        EXPECT_TRUE(status().endsWith(QStringLiteral("Complete"))) << size << " " << logText().toStdString();
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("no HID output interface found")));
}

// A boot loader is burnt over its own connection, whatever the connection box held: the box
// shows that one, greyed, and so does the upgrade-method caption, before and after the burn;
// once the device runs its application again the user's choice comes back.
TEST_F(LocalImageRun, ABootLoaderIsBurntOverItsOwnConnectionAndTheWindowSaysWhich)
{
    const struct
    {
        const char *bus;
        const char *transport;
        const char *logged;
    } cases[] = {
        {"aic-hid@1:3.1", "HID", "Current writeType is: HID."},
        {"aic-usb@1:2", "USB", "Current writeType is: USB."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bus);
        KXSimulatedUsbBus::instance().detachAll();
        qputenv("TREVIX_SIMULATED_USB_BUS", c.bus);
        KXSimulatedBusEnvironment::attachListedDevices();
        qunsetenv("TREVIX_SIMULATED_USB_BUS");
        start(false, false);
        CustomComboBox *box = window->writeTypeBox;
        ASSERT_EQ(box->count(), 2) << "both connections are on";
        box->setCurrentIndex(box->findText(c.transport == QLatin1String("HID") ? "USB" : "HID"));
        const QString chosen = box->currentText();
        controller->refreshConnectedDevices();
        ASSERT_GE(controller->selection().selectedBootloaderState, 0);
        const QString caption = QStringLiteral("    Upgrade method: ") + QString::fromLatin1(c.transport);
        EXPECT_EQ(box->currentText(), c.transport);
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(window->upgradeMethodLabel->text(), caption);
        controller->enableLocalImageMode();
        typeInto(window->imagePathField, writeImage(KXAicImageBuilder::typical(40000), QStringLiteral("boot.img")));
        window->startButton->click();
        waitForTheRun();
        EXPECT_TRUE(status().endsWith(QStringLiteral("Complete"))) << logText().toStdString();
        EXPECT_TRUE(logText().contains(QString::fromLatin1(c.logged))) << logText().toStdString();
        EXPECT_TRUE(window->upgradeMethodLabel->text().startsWith(caption)) << window->upgradeMethodLabel->text().toStdString();
        EXPECT_EQ(box->currentText(), c.transport);
        // The burn reset it into its application: the box is the user's again.
        controller->refreshConnectedDevices();
        ASSERT_LT(controller->selection().selectedBootloaderState, 0);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(box->currentText(), chosen);
        EXPECT_EQ(window->upgradeMethodLabel->text(), QStringLiteral("    Upgrade method: ") + chosen);
    }
}

void LocalImageRun::secondBurn(KXSimulatedAicBootloader::Link link, const KXSimulatedAicBootloader::Options *dock)
{
    const KXAicImageBuilder first = KXAicImageBuilder::typical(40000);
    const KXAicImageBuilder second = KXAicImageBuilder::typical(70000);
    if (!dock) {
        startWithImage(first, link);
    } else {
        device = KXSimulatedAicBootloader::attachToBus(*dock);
        start(false, false);
        controller->refreshConnectedDevices();
        ASSERT_FALSE(controller->selection().detectedDevices.isEmpty());
        controller->enableLocalImageMode();
        controller->setFirmwareImagePath(writeImage(first, QStringLiteral("first.img")));
    }
    window->startButton->click();
    waitForTheRun();
    ASSERT_TRUE(status().endsWith(QStringLiteral("Complete"))) << status().toStdString() << logText().toStdString();
    controller->refreshConnectedDevices();
    typeInto(window->imagePathField, writeImage(second, QStringLiteral("second.img")));
    window->startButton->click();
    waitForTheRun();
    EXPECT_TRUE(status().endsWith(QStringLiteral("Complete"))) << status().toStdString() << logText().toStdString();
    expectFlashHolds(*device, second, kWithoutData);
}

// A damaged image ends in a status that names the refusal and a warning box with its reason,
// with the progress bar back at nothing; the device receives nothing.
TEST_F(LocalImageRun, ADamagedImageEndsInARefusalThatSaysWhy)
{
    const KXAicImageBuilder good = KXAicImageBuilder::typical(40000);
    struct Case
    {
        const char *what;
        std::function<QByteArray(QByteArray)> damage;
        QString reason;
    };
    const QList<Case> cases = {
        {"one flipped byte in the updater SPL",
         [&good](QByteArray bytes) {
             for (const auto &component : good.components())
                 if (component.name == QLatin1String("image.updater.spl")) {
                     const int at = int(bytes.indexOf(component.data)) + 10;
                     bytes[at] = char(bytes[at] ^ 0xFF);
                 }
             return bytes;
         },
         QStringLiteral("Partition image.updater.spl failed its local CRC32 check.")},
        {"a wrong magic byte",
         [](QByteArray bytes) {
             bytes[2] = 'X';
             return bytes;
         },
         QStringLiteral("Not an AIC.FW image: the file does not begin with the magic \"AIC.FW\".")},
    };
    startWithImage(good);
    for (const Case &c : cases) {
        const QString path = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/damaged.img"),
                                                        c.damage(good.build()));
        typeInto(window->imagePathField, path);
        window->progressBar->setValue(40);
        const QStringList warnings = answeringWarnings([this] {
            window->startButton->click();
            waitForTheRun();
        });
        EXPECT_EQ(warnings, QStringList{c.reason}) << c.what;
        EXPECT_EQ(status(), QStringLiteral("Status: Image refused")) << c.what;
        EXPECT_EQ(window->progressBar->value(), 0) << c.what;
        EXPECT_TRUE(window->startButton->isEnabled()) << c.what;
        EXPECT_TRUE(logText().contains(c.reason)) << c.what;
    }
    expectDeviceUntouched();
}

// The log file keeps every line of a good burn; the next run starts it afresh.
TEST_F(LocalImageRun, TheLogFileKeepsTheWholeBurn)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(40000);
    startWithImage(image);
    const QString logFile = FlashwrightPaths::writableLogFilePath(QStringLiteral("UPDLog.txt"));
    const auto linesWith = [&logFile](const QString &fragment) {
        return QString::fromUtf8(TestEnvironment::readFile(logFile)).count(fragment);
    };
    window->startButton->click();
    waitForTheRun();
    ASSERT_TRUE(device->isApplication());
    EXPECT_EQ(linesWith(QStringLiteral("Run LocalFile Update Model!")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("Burn Image Success")), 1);
    // Every component's CRC line that the log window shows is in the file too.
    const int crcLines = int(logText().count(QStringLiteral(" CRC: image=0x")));
    EXPECT_GT(crcLines, 0);
    EXPECT_EQ(linesWith(QStringLiteral(" CRC: image=0x")), crcLines);

    // The next run starts a fresh file: one run's lines, not two.
    controller->refreshConnectedDevices();
    window->startButton->click();
    waitForTheRun();
    EXPECT_EQ(linesWith(QStringLiteral("Run LocalFile Update Model!")), 1);
    EXPECT_EQ(linesWith(QStringLiteral("Burn Image Success")), 1);
    EXPECT_EQ(linesWith(QStringLiteral(" CRC: image=0x")), crcLines);
}
