// Screensavers: the conversion's one and two passes, cancel and its working folder, and the
// panel's uploads to a simulated Obrech device.
#include "mediafixtures.h"

#include "capture/kxuploaddialog.h"
#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "screenmedia/kxgiforpicturelabel.h"
#include "screenmedia/screensaverconversion.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QProgressDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// The conversion's working folders now in the system's temporary folder. QDir sorts by name unless
// told otherwise, so two lists can be compared directly.
QStringList workingFolders()
{
    return QDir(QDir::tempPath()).entryList({"trevix-screensaver-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Writes the bytes to a file, since the probe takes a path, and returns the picture size found
// there. The same file is overwritten on each call, and the size stays 0 x 0 if the probe fills
// nothing in.
QSize videoSize(const QByteArray &bytes)
{
    const QString path = MediaFixtures::outputDir() + "/probe.bin";
    TestEnvironment::writeFile(path, bytes);
    int width = 0, height = 0;
    MediaFixtures::videoPacketTimesMs(path, &width, &height);
    return {width, height};
}

} // namespace

TEST(ScreensaverConversion, OneOrTwoPassesAndNothingLeftInTheTemporaryFolder)
{
    // Taken before the first conversion, so folders that were there already do not fail the
    // comparison at the end.
    const QStringList before = workingFolders();
    QProgressDialog first, second;
    const QByteArray mp4 = ScreensaverConversion::convert(MediaFixtures::path("h264_25"), &first, &second, false);
    ASSERT_FALSE(mp4.isEmpty());
    EXPECT_EQ(videoSize(mp4), QSize(224, 168)); // 70 % of 320 x 240
    const QByteArray mov = ScreensaverConversion::convert(MediaFixtures::path("h264_25"), &first, &second, true);
    ASSERT_FALSE(mov.isEmpty());
    // With the last argument true the same source fills 320 x 480 instead of keeping its
    // proportions at 70 %.
    EXPECT_EQ(videoSize(mov), QSize(320, 480));
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    // Missing source, or a missing dialog: nothing.
    EXPECT_TRUE(ScreensaverConversion::convert(MediaFixtures::outputDir() + "/none.mp4", &first, &second, false).isEmpty());
    EXPECT_TRUE(ScreensaverConversion::convert(MediaFixtures::path("h264_25"), &first, nullptr, false).isEmpty());
    // Moved to the trash or, where the trash refuses, deleted: never left behind.
    EXPECT_EQ(workingFolders(), before);
}

TEST(ScreensaverConversion, CancelInTheFirstPassGivesNothing)
{
    QProgressDialog first, second;
    // The user presses the first dialog's cancel button as soon as it shows.
    QTimer poll;
    // The timer can only fire if convert() runs the event loop while it works. It keeps polling,
    // so the signal may be emitted more than once while the dialog is visible.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (first.isVisible())
            emit first.canceled();
    });
    poll.start(1);
    EXPECT_TRUE(ScreensaverConversion::convert(MediaFixtures::path("h264_30_1080"), &first, &second, true).isEmpty());
    EXPECT_FALSE(second.isVisible());
}

TEST(ScreensaverConversion, AFolderTheTrashRefusesIsDeleted)
{
    // QTemporaryDir replaces the six X characters to make a unique name, and the prefix is the one
    // workingFolders() looks for.
    QTemporaryDir made(QDir::tempPath() + "/trevix-screensaver-XXXXXX");
    ASSERT_TRUE(made.isValid());
    // Without this the QTemporaryDir would delete the folder itself when it goes out of scope;
    // disposeFolder() has to be the one that removes it.
    made.setAutoRemove(false);
    const QString folder = made.path();
    // A subfolder with a file in it makes the removal recursive: a plain rmdir fails on a folder
    // that is not empty.
    QDir().mkpath(folder + "/inside");
    TestEnvironment::writeFile(folder + "/inside/output.mp4", "x");
    ScreensaverConversion::disposeFolder(folder);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

namespace {

// Opens a simulated device through a real view and gives the panel that view's controller. Message
// boxes are answered with Ok and their texts kept, so a test can count the refusals.
class ScreensaverPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The answerer is static and captures this, so TearDown has to clear it before the fixture
        // is destroyed.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            messages.append(request.text);
            return QMessageBox::Ok;
        });
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel("KeldrunDevice").value();
        description.modelKey = "KeldrunDevice";
        description.serialNumber = "SER0001";
        simulated = KXSimulatedDeviceHub::instance().attach(description);
        view = std::make_unique<KXDeviceDisplayWidget>("KeldrunDevice", description.serialNumber);
        view->openDevice(description.vendorId, description.productId, description.serialNumber,
                         description.usagePage, description.usage, 0);
        ASSERT_TRUE(view->isDeviceOpen());
        // Opening the device may still be sending. Waiting first keeps late records from landing
        // in the log after it is cleared.
        settle();
        simulated->clearRequests();
        panel = std::make_unique<KXGifOrPictureLabel>(nullptr, view->currentController());
    }

    void TearDown() override
    {
        // The panel works with the view's controller, so it has to go before the view, and the
        // view before the device is detached.
        panel.reset();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        CustomMessageBox::setAnswerer({});
        // Removing the group drops every slot key under it, such as screensaver/2, so no
        // remembered path reaches the next test.
        QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat).remove("screensaver");
    }

    // Runs events until the controller is idle or gone. After 20 seconds it gives up without
    // failing, so a stuck upload shows up in the checks that follow.
    void settle()
    {
        TestEnvironment::processEventsUntil([this] { return !view->currentController() || !view->currentController()->isBusy(); },
                                            20000);
    }

    // Returns the logged records with one command, in the log's order. It settles first so that an
    // upload still in progress is included.
    QList<KXSimulatedRequest> requestsOf(int command)
    {
        settle();
        QList<KXSimulatedRequest> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == command)
                out.append(request);
        return out;
    }

    QStringList messages;
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    std::unique_ptr<KXGifOrPictureLabel> panel;
};

} // namespace

TEST_F(ScreensaverPanelTest, SlotsAreRememberedAndAStillPictureIsOneJpegRecord)
{
    const QString picture = MediaFixtures::outputDir() + "/still.png";
    QImage image(320, 480, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    panel->setSlotPath(2, picture);
    // A new panel finds the slot again.
    panel = std::make_unique<KXGifOrPictureLabel>(nullptr, view->currentController());
    EXPECT_EQ(panel->slotPath(2), picture);
    EXPECT_TRUE(panel->slotPath(0).isEmpty());

    ASSERT_TRUE(panel->startUpload(panel->slotPath(2), 2));
    // A still picture is checked as a single UploadStart record whose payload is the whole JPEG,
    // with the slot number in keyIndex.
    const QList<KXSimulatedRequest> stills = requestsOf(ImageStructCommand::UploadStart);
    ASSERT_EQ(stills.size(), 1);
    EXPECT_EQ(stills.first().record.keyIndex, 2);
    QImage sent;
    ASSERT_TRUE(sent.loadFromData(stills.first().record.payload, "JPG"));
    EXPECT_EQ(sent.size(), QSize(320, 480));

    // The slot's file vanished: a message, nothing sent.
    QFile::remove(picture);
    // The first upload's record is still in the log and would break the check below that nothing
    // was sent.
    simulated->clearRequests();
    EXPECT_FALSE(panel->startUpload(panel->slotPath(2), 2));
    // The count covers the whole test, so it also shows that the successful upload raised no
    // message.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(requestsOf(ImageStructCommand::UploadStart).isEmpty());

    // Removing the slot forgets it.
    panel->removeSlot(2);
    // A new QSettings object reads the configuration file rather than any state the panel keeps.
    EXPECT_FALSE(QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat).contains("screensaver/2"));
}

TEST_F(ScreensaverPanelTest, AVideoFollowsItsStartRecordTwoSecondsLaterAndTheDialogGoesWithThePanel)
{
    ASSERT_TRUE(panel->startUpload(MediaFixtures::path("h264_25"), 0));
    // The converted video arrives as one UploadEnd record, while its start record is a
    // CommandPacket, so the two are fetched separately.
    const QList<KXSimulatedRequest> videos = requestsOf(ImageStructCommand::UploadEnd);
    ASSERT_EQ(videos.size(), 1);
    const QList<KXSimulatedRequest> commands = requestsOf(ImageStructCommand::CommandPacket);
    const auto start = std::find_if(commands.cbegin(), commands.cend(), [](const KXSimulatedRequest &r) {
        // The length is given so that exactly four bytes are compared, the last being 0xAA.
        return r.record.payload == QByteArray("M_V\xAA", 4);
    });
    // A failed search has to end the test here, because start is dereferenced on the next line.
    ASSERT_NE(start, commands.cend());
    // Both times are taken on arrival at the device, so this measures the gap the device sees, not
    // the moment the panel asked for the upload.
    EXPECT_GE(videos.first().receivedAtMs - start->receivedAtMs, KXGifOrPictureLabel::kVideoStartGapMs);
    EXPECT_EQ(videoSize(videos.first().record.payload), QSize(224, 168));

    QPointer<KXUploadDialog> dialog = panel->uploadDialog();
    panel.reset();
    // No events are processed after the reset, so the dialog must be deleted with the panel itself
    // and not by a later deleteLater().
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(ScreensaverPanelTest, OnlyAnOpenObrechDeviceOfThePanelTakesUploads)
{
    // A panel without a controller has no device to send to, so a valid video is refused as well.
    auto other = std::make_unique<KXGifOrPictureLabel>(nullptr, nullptr);
    EXPECT_FALSE(other->startUpload(MediaFixtures::path("h264_25"), 0));
    EXPECT_FALSE(panel->startUpload(QString(), 0));
    // One message for each refusal: the panel without a device and the empty path.
    EXPECT_EQ(messages.size(), 2);
}
