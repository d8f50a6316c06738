// The screensaver picture window of the screen pads on simulated devices: the model groups
// and their sizes and forms, the bound device's own model and firmware deciding, the upload
// signals followed once per showing, and what a close stops.
#include "captioncolumnfits.h"
#include "devicecontrol/devicecontroller.h"
#include "devicecontrollertestsupport.h"
#include "mediafixtures.h"
#include "recordedboxes.h"

#include "common/languageutilities.h"
#include "devicemodels/devicefirmwareflags.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/dataformatconversion.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "screenmedia/kxscreensaverupdatewindow.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include <memory>

namespace {

// A picture whose left half is red and right half blue, so a turn shows in the result.
QString halvesPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    const QString path = MediaFixtures::outputDir() + QStringLiteral("/halves_%1x%2.png").arg(width).arg(height);
    EXPECT_TRUE(image.save(path));
    return path;
}

class ScreensaverWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.reset(qobject_cast<KXScreensaverUpdateWindow *>(
            DeviceViewServices::instance().createUploadWindow(DeviceViewServices::UploadWindow::Screensaver)));
        ASSERT_TRUE(window);
    }

    void TearDown() override
    {
        window.reset();
        views.clear();
        KXSimulatedDeviceHub::instance().detachAll();
        DeviceFirmwareFlags::instance().clear();
    }

    // A view of that model on a simulated device, settled, its record cleared.
    KXDevice *open(const QString &model, const QString &serial = QStringLiteral("SER0001"))
    {
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel(model).value();
        description.modelKey = model;
        description.serialNumber = serial;
        simulated = KXSimulatedDeviceHub::instance().attach(description);
        auto view = std::make_unique<KXDeviceDisplayWidget>(model, serial);
        view->openDevice(description.vendorId, description.productId, serial, description.usagePage,
                         description.usage, 0);
        EXPECT_TRUE(view->isDeviceOpen()) << model.toStdString();
        KXDevice *device = ControllerTest::deviceOf(view->currentController());
        TestEnvironment::processEventsUntil([device] { return !device->isBusy(); }, 10000);
        simulated->clearRequests();
        views.push_back(std::move(view));
        return device;
    }

    QList<KXSimulatedRequest> screensaverRequests(KXDevice *device)
    {
        TestEnvironment::processEventsUntil([device] { return !device->isBusy(); }, 10000);
        QList<KXSimulatedRequest> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == ImageStructCommand::Screensaver)
                out.append(request);
        return out;
    }

    bool upload(KXDevice *device, const QString &path, int index = 0)
    {
        window->setCurrentDevice(DeviceController::forDevice(device));
        window->show();
        window->setScreensaverPath(path);
        window->setPosition(index);
        return window->startUpload();
    }

    RecordedBoxes boxes;
    QStringList &messages = boxes.messages;
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::vector<std::unique_ptr<KXDeviceDisplayWidget>> views;
    std::unique_ptr<KXScreensaverUpdateWindow> window;
};

} // namespace

// Rows A to D: the required source size and the form; other models are refused as if no
// device were there.
TEST_F(ScreensaverWindowTest, EachModelGroupTakesItsSizeInItsForm)
{
    struct Row
    {
        const char *model;
        bool newFirmware;
        QSize source;
        bool jpeg;
    };
    const Row rows[] = {
        {"DunvelV3", true, {320, 240}, true},   // A, newer firmware
        {"DunvelV3", false, {320, 240}, false}, // A, older firmware
        {"KeldrunDevice", true, {320, 240}, false}, // B: the Obrech family
        {"Gravlo", true, {320, 240}, false},    // C
        {"Brodvak", true, {480, 320}, false},   // D
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.model) + (row.newFirmware ? " new" : " old"));
        KXDevice *device = open(row.model);
        DeviceFirmwareFlags::instance().clear();
        DeviceFirmwareFlags::instance().setNewFirmware(row.model, device->getSerialNumber(), row.newFirmware);
        messages.clear();

        // One pixel off either way, and the other orientation, are refused with the size.
        for (QSize wrong : {row.source + QSize(1, 0), row.source - QSize(0, 1), row.source.transposed()}) {
            EXPECT_FALSE(upload(device, halvesPicture(wrong.width(), wrong.height())));
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages.takeFirst(), RecordedBoxes::resolution(row.source));
        }
        EXPECT_TRUE(screensaverRequests(device).isEmpty());

        const QString picture = halvesPicture(row.source.width(), row.source.height());
        ASSERT_TRUE(upload(device, picture, 2));
        EXPECT_TRUE(messages.isEmpty());
        const QList<KXSimulatedRequest> sent = screensaverRequests(device);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().record.keyIndex, 3); // the third position
        EXPECT_FALSE(sent.first().record.flag);
        EXPECT_EQ(sent.first().record.sendParameters, ImageStruct::kDefaultSendParameters);
        if (row.jpeg) {
            QImage jpeg;
            ASSERT_TRUE(jpeg.loadFromData(sent.first().record.payload, "JPG"));
            ASSERT_EQ(jpeg.size(), QSize(240, 320));
            // A quarter turn counter-clockwise: the red left half is now at the bottom.
            EXPECT_GT(jpeg.pixelColor(120, 300).red(), 200);
            EXPECT_GT(jpeg.pixelColor(120, 20).blue(), 200);
        } else {
            EXPECT_EQ(sent.first().record.payload,
                      DataFormatConversion::imageToBin(picture, QImage::Format_RGB16, true, 90.0, false, false));
        }
        window->close();
        views.clear();
        KXSimulatedDeviceHub::instance().detachAll();
    }
}

TEST_F(ScreensaverWindowTest, RefusalsSendNothing)
{
    KXDevice *tazmer = open(QStringLiteral("Tazmer"));
    const QString picture = halvesPicture(320, 240);
    EXPECT_FALSE(upload(tazmer, picture)); // no screensaver on this model
    EXPECT_FALSE(upload(tazmer, QString()));
    window->setCurrentDevice(nullptr);
    window->setScreensaverPath(picture);
    EXPECT_FALSE(window->startUpload());
    EXPECT_EQ(messages, (QStringList{RecordedBoxes::noDevice(),
                                     RecordedBoxes::emptyPath(),
                                     RecordedBoxes::noDevice()}));
    EXPECT_TRUE(screensaverRequests(tazmer).isEmpty());
    // An unreadable file counts as a wrong size.
    KXDevice *gravlo = open(QStringLiteral("Gravlo"));
    messages.clear();
    EXPECT_FALSE(upload(gravlo, MediaFixtures::outputDir() + "/missing.png"));
    EXPECT_EQ(messages, QStringList{RecordedBoxes::resolution({320, 240})});
}

// The model selected in the main window plays no part: the device that takes the bytes
// decides.
TEST_F(ScreensaverWindowTest, TheBoundDevicesModelDecidesNotTheSelectedOne)
{
    KXDevice *brodvak = open(QStringLiteral("Brodvak"));
    KXDevice *gravlo = open(QStringLiteral("Gravlo"), QStringLiteral("SER0002"));
    EXPECT_FALSE(upload(brodvak, halvesPicture(320, 240)));
    ASSERT_TRUE(upload(brodvak, halvesPicture(480, 320)));
    EXPECT_FALSE(upload(gravlo, halvesPicture(480, 320)));
}

TEST_F(ScreensaverWindowTest, ProgressFollowsTheBoundDeviceOnceAndAnEarlyCloseStopsTheTransfer)
{
    // Shown before any device was bound, then only hidden (no close resets anything): a
    // later binding and showing still connects.
    window->show();
    EXPECT_FALSE(window->uploadSignalsConnected());
    window->hide();
    KXDevice *device = open(QStringLiteral("Gravlo"));
    window->setCurrentDevice(DeviceController::forDevice(device));
    window->show();
    EXPECT_TRUE(window->uploadSignalsConnected());
    window->show(); // a second show does not connect twice
    const ScreensaverWindowForm &form = window->form();

    emit device->sigSetUploadProgressMaxSize(10);
    EXPECT_FALSE(form.uploadButton->isEnabled());
    EXPECT_FALSE(form.pathEdit->isEnabled());
    emit device->sigUpdateLogoUploadProgress(4);
    EXPECT_EQ(form.progressBar->value(), 4);
    emit device->sigUpdateLogoUploadProgress(10); // only the end fills the bar
    EXPECT_EQ(form.progressBar->value(), 4);
    emit device->sigLogoUploaded();
    EXPECT_EQ(form.progressBar->value(), 10);
    EXPECT_TRUE(form.uploadButton->isEnabled());
    EXPECT_TRUE(form.statusLabel->isHidden());

    emit device->sigSetUploadProgressMaxSize(5);
    emit device->sigLogoUploadError(QStringLiteral(": busy"));
    EXPECT_EQ(form.statusLabel->text(), LanguageUtilities::text("FailedToUpload", "上传失败") + ": busy");
    EXPECT_TRUE(form.progressBar->isHidden());
    EXPECT_TRUE(form.uploadButton->isEnabled());
    emit device->sigExceededLogoSizeLimit();
    EXPECT_EQ(form.statusLabel->text(), LanguageUtilities::text("FileSizeExceededLimitSize", "文件大小已超过限制大小！"));

    // A real upload runs; closing before the end stops it on the device.
    simulated->holdWrites(true);
    ASSERT_TRUE(upload(device, halvesPicture(320, 240)));
    ASSERT_TRUE(simulated->waitUntilWriteHeld(10000));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !form.uploadButton->isEnabled(); }, 10000));
    window->close();
    simulated->holdWrites(false);
    EXPECT_FALSE(window->uploadSignalsConnected());
    EXPECT_EQ(window->currentDevice(), nullptr);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([device] { return !device->isBusy(); }, 10000));
    const QList<KXSimulatedRequest> sent = screensaverRequests(device);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_FALSE(sent.last().completed);
}

// Both screensaver windows, made in each shipped language: every row caption is whole in its
// label, the three share one column, and the window holds them.
TEST(ScreensaverWindowCaptions, EveryRowCaptionIsWholeInEveryLanguage)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QString());
    const QString before = texts->getLanguageString();
    const auto restore = qScopeGuard([texts, before] { texts->setLanguageString(before); });
    for (const auto kind : {DeviceViewServices::UploadWindow::Screensaver, DeviceViewServices::UploadWindow::ObrechScreensaver}) {
        for (const QString &code : LanguageUtilities::supportedLanguageCodes()) {
            ASSERT_TRUE(texts->setLanguageString(code)) << code.toStdString();
            std::unique_ptr<QWidget> window(DeviceViewServices::instance().createUploadWindow(kind));
            ASSERT_TRUE(window);
            window->show();
            const QStringList captions{texts->getTranslation("Path_", {}), texts->getTranslation("ScreensaverLocation_", {}),
                                       texts->getTranslation("UploadProgress_", {})};
            expectCaptionsInOneFittingColumn(*window, captions, 80, code.toStdString());
        }
    }
}
