// The boot logo window on simulated devices: the frame form with its size and frame-count
// rules, the video form with its start record and gap, the 5 MiB limit, and what closing
// the window stops.
#include "captioncolumnfits.h"
#include "devicecontrol/devicecontroller.h"
#include "devicecontrollertestsupport.h"
#include "mediafixtures.h"

#include "devicemodels/devicefirmwareflags.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "screenmedia/kxgifdisplaylabel.h"
#include "screenmedia/kxgifdisplayupdatewindow.h"
#include "testenvironment.h"
#include "common/languageutilities.h"

#include <QLabel>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// Fixture that ties a simulated device, the view that opens it and the boot logo window together.
// A test calls open() first, because the other helpers use the members it fills. The texts of the
// message boxes gather in messages, so a test can check how often and with what words the window
// spoke up.
class BootLogoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Answers Ok at once, so no box waits for a user. The lambda keeps this fixture's pointer,
        // which is why TearDown must take it out again.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            messages.append(request.text);
            return QMessageBox::Ok;
        });
    }

    void TearDown() override
    {
        // The window goes first because it holds a controller for the view's device, then the
        // view, and only then are the simulated devices detached.
        window.reset();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        CustomMessageBox::setAnswerer({});
        // The flags live in a singleton, and the tests share the serial number SER0001. A flag
        // left set would turn a later test on the same model from the frame form to the video
        // form.
        DeviceFirmwareFlags::instance().clear();
    }

    void open(const QString &model)
    {
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel(model).value();
        description.modelKey = model;
        description.serialNumber = "SER0001";
        simulated = KXSimulatedDeviceHub::instance().attach(description);
        view = std::make_unique<KXDeviceDisplayWidget>(model, description.serialNumber);
        view->openDevice(description.vendorId, description.productId, description.serialNumber,
                         description.usagePage, description.usage, 0);
        ASSERT_TRUE(view->isDeviceOpen()) << model.toStdString();
        // Opening a device causes traffic of its own. Waiting until it is idle and then clearing
        // the record means that requestsOf() finds only what came after open().
        TestEnvironment::processEventsUntil([this] { return !device()->isBusy(); }, 10000);
        simulated->clearRequests();
        // The window the view opens for its "EditGif" button.
        window.reset(qobject_cast<KXGifDisplayUpdateWindow *>(
            DeviceViewServices::instance().createUploadWindow(DeviceViewServices::UploadWindow::BootAnimation)));
        ASSERT_TRUE(window);
        window->setCurrentDevice(DeviceController::forDevice(device()));
        window->show();
    }

    // Looked up through the view on each call instead of being stored, so it follows the view's
    // current controller. The result can be null, which requestsOf() allows for.
    KXDevice *device() const { return ControllerTest::deviceOf(view->currentController()); }

    // Starts the upload of a GIF and waits until the conversion has ended; whether the frames
    // or the video went to the device (the window is uploading them, or the device has them).
    bool upload(const QString &gif)
    {
        window->setGifPath(gif);
        window->startUpload();
        // No conversion running right after startUpload() means that the GIF was refused at once,
        // as with a wrong size in the frame form.
        if (!window->isConverting())
            return false;
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->isConverting(); }, 60000));
        // The order matters: while the upload still runs, the first test answers and requestsOf()
        // is not called. That function waits for the device to become idle, so calling it first
        // would let the upload finish, and ClosingStopsOnlyTheWindowsOwnUpload would have nothing
        // left to interrupt. The other two checks catch an upload that is already over.
        return window->isUploading() || !requestsOf(ImageStructCommand::Animation).isEmpty()
               || !requestsOf(ImageStructCommand::UploadEnd).isEmpty();
    }

    // Waits up to 20 seconds for the device to become idle, then picks the requests with this
    // command in the order they were recorded. A device that has gone away ends the wait too.
    QList<KXSimulatedRequest> requestsOf(int command)
    {
        TestEnvironment::processEventsUntil([this] { return !device() || !device()->isBusy(); }, 20000);
        QList<KXSimulatedRequest> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == command)
                out.append(request);
        return out;
    }

    static QString gif(const QString &name, int width, int height, int frames)
    {
        return MediaFixtures::writeGif(MediaFixtures::outputDir() + "/" + name + ".gif", width, height,
                                       std::vector<int>(size_t(frames), 100));
    }

    QStringList messages;
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    std::unique_ptr<KXGifDisplayUpdateWindow> window;
};

} // namespace

TEST_F(BootLogoTest, FrameFormChecksTheSizeAndSendsAtMostThirtyFrames)
{
    open("Trevix[Mundrik]");
    // One pixel wider than the 320 x 240 this model takes, so the only fault is the width. The
    // single message has to name both expected numbers.
    EXPECT_FALSE(upload(gif("wide", 321, 240, 2)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains("320") && messages.first().contains("240")) << messages.first().toStdString();
    EXPECT_TRUE(requestsOf(ImageStructCommand::Animation).isEmpty());

    messages.clear();
    // 31 frames are one over the limit. The upload still goes ahead with the first message box as
    // a note, and the surplus frame is dropped.
    ASSERT_TRUE(upload(gif("long", 320, 240, 31)));
    EXPECT_EQ(messages.size(), 1) << "the frame-count note, once";
    const QList<KXSimulatedRequest> frames = requestsOf(ImageStructCommand::Animation);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.first().record.keyIndex, 1);
    // All frames travel in one request at two bytes a pixel: 30 * 320 * 240 * 2 = 4608000 bytes. A
    // 31st frame would add 153600.
    EXPECT_EQ(frames.first().record.payload.size(), 30 * 320 * 240 * 2);
    EXPECT_TRUE(requestsOf(ImageStructCommand::UploadEnd).isEmpty());
}

TEST_F(BootLogoTest, VideoFormReachesTheDeviceAfterItsStartRecordAndAGap)
{
    open("Trevix[Mundrik]");
    // Set after the window was opened, so the upload has to go by the flag's present value.
    // Without the flag this same model takes the frame form.
    DeviceFirmwareFlags::instance().setNewFirmware("Trevix[Mundrik]", "SER0001", true);
    // Any size goes in the video form.
    ASSERT_TRUE(upload(gif("any", 500, 100, 4)));
    const QList<KXSimulatedRequest> videos = requestsOf(ImageStructCommand::UploadEnd);
    ASSERT_EQ(videos.size(), 1);
    // Both are box names of the MP4 and QuickTime containers, so finding one shows that a video
    // file was sent and not raw pixels.
    EXPECT_TRUE(videos.first().record.payload.contains("ftyp") || videos.first().record.payload.contains("moov"));
    const QList<KXSimulatedRequest> commands = requestsOf(ImageStructCommand::CommandPacket);
    // Other command packets may be on record too, so the start record is found by its exact four
    // bytes.
    const auto start = std::find_if(commands.cbegin(), commands.cend(), [](const KXSimulatedRequest &r) {
        return r.record.payload == QByteArray("M_V\xAA", 4);
    });
    ASSERT_NE(start, commands.cend());
    // The sequence numbers prove the order, and the receive times prove that the gap was kept.
    EXPECT_LT(start->sequence, videos.first().sequence);
    EXPECT_GE(videos.first().receivedAtMs - start->receivedAtMs, KXGifDisplayUpdateWindow::kVideoStartGapMs);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BootLogoTest, ClosingStopsOnlyTheWindowsOwnUpload)
{
    open("DunvelV3");
    // The payload holds zero bytes, so its length of 12 is given; without it the text would end at
    // the first zero.
    const auto interrupts = [this] {
        int count = 0;
        for (const KXSimulatedRequest &r : requestsOf(ImageStructCommand::CommandPacket))
            count += r.record.payload == QByteArray("CRT\0\0INTVID\0", 12) ? 1 : 0;
        return count;
    };
    // Closing a window that uploads nothing tells the device nothing.
    window->close();
    EXPECT_EQ(interrupts(), 0);

    window->setCurrentDevice(DeviceController::forDevice(device()));
    window->show();
    DeviceFirmwareFlags::instance().setNewFirmware("DunvelV3", "SER0001", true);
    ASSERT_TRUE(upload(gif("any", 320, 240, 4)));
    // Makes sure the upload is still under way, since closing later would prove nothing.
    ASSERT_TRUE(window->isUploading());
    window->close();
    // The record has not been cleared since open(), so this total also covers the first close: 0
    // from that one and 1 from this one.
    EXPECT_EQ(interrupts(), 1);
}

// In every shipped language each row caption is whole in its label, as wide as the others.
TEST_F(BootLogoTest, TheRowCaptionsFitInEveryLanguage)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QString());
    const QString before = texts->getLanguageString();
    // Puts the language back even when an ASSERT leaves the test early, as the texts object is
    // shared with the tests that follow.
    const auto restore = qScopeGuard([texts, before] { texts->setLanguageString(before); });
    open("Trevix[Mundrik]");
    for (const QString &code : LanguageUtilities::supportedLanguageCodes()) {
        ASSERT_TRUE(texts->setLanguageString(code)) << code.toStdString();
        // A new window for each language, created after the switch, so its captions are made in
        // that language.
        window.reset(qobject_cast<KXGifDisplayUpdateWindow *>(
            DeviceViewServices::instance().createUploadWindow(DeviceViewServices::UploadWindow::BootAnimation)));
        window->show();
        const QStringList captions{texts->getTranslation("Path_", {}), texts->getTranslation("GifLocation_", {}),
                                   texts->getTranslation("UploadProgress_", {})};
        expectCaptionsInOneFittingColumn(*window, captions, 80, code.toStdString());
    }
}

TEST(BootLogoRules, FormsAnglesAndTheFiveMebibyteLimit)
{
    using W = KXGifDisplayUpdateWindow;
    // The form depends on model and flag together: DunvelV3 changes with the flag, Brodvak keeps
    // frames even when it is set, and Tazmer has no boot logo form.
    EXPECT_EQ(W::formFor("DunvelV3", true), W::Form::Video);
    EXPECT_EQ(W::formFor("DunvelV3", false), W::Form::Frames);
    EXPECT_EQ(W::formFor("Brodvak", true), W::Form::Frames);
    EXPECT_EQ(W::formFor("Tazmer", true), W::Form::None);
    EXPECT_EQ(W::requiredGifSize("Brodvak"), QSize(480, 320));
    EXPECT_EQ(W::videoAngle("DunvelV3"), 270);
    EXPECT_EQ(W::videoAngle("Trevix[Mundrik]"), 0);
    // 5 * 1024 * 1024 = 5242880 bytes is the last size allowed for DunvelV3, and one byte more is
    // refused. The other model accepts 6000000, so the limit is not common to all.
    EXPECT_TRUE(W::videoSizeAllowed("DunvelV3", 5242880));
    EXPECT_FALSE(W::videoSizeAllowed("DunvelV3", 5242881));
    EXPECT_TRUE(W::videoSizeAllowed("Trevix[Mundrik]", 6000000));
}

TEST(GifPreviewLabel, PlaysAValidGifAndRefusesEverythingElse)
{
    KXGifDisplayLabel label;
    const QString dir = MediaFixtures::outputDir();
    const QString gif = MediaFixtures::writeGif(dir + "/preview.gif", 16, 16, {100, 100, 100});
    // The same bytes under an upper-case name are refused, so the content alone is not enough. The
    // fake file is the reverse case: a fitting name with content that is no picture.
    QFile::copy(gif, dir + "/PREVIEW.GIF");
    TestEnvironment::writeFile(dir + "/fake.gif", "not a picture");
    EXPECT_FALSE(label.setGifSource(dir + "/PREVIEW.GIF"));
    EXPECT_FALSE(label.setGifSource(dir + "/fake.gif"));
    ASSERT_TRUE(label.setGifSource(gif));
    // No events have been processed yet, so setGifSource() itself must have set this picture.
    EXPECT_FALSE(label.pixmap().isNull()) << "the first picture at once";
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return label.isPlaying(); }, 10000));
    // Index 2 is the last of the three frames, so reaching it shows that the animation moves on.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return label.currentFrameIndex() == 2; }, 10000));
    label.stopDisplay();
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_FALSE(label.isPlaying());
}

TEST(GifPreviewLabel, TheBootLogoPaneShowsItsNotesInOne)
{
    KXDeviceDisplayWidget view("Trevix[Mundrik]", "SER0001");
    // No device is attached or opened here; initWidget() alone has to create the label, which is
    // found by its object name.
    view.initWidget("Trevix[Mundrik]", 3);
    EXPECT_TRUE(view.findChild<KXGifDisplayLabel *>("GifToolTips"));
}
