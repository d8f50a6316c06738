// Screen backgrounds on simulated devices: the records in the scene and in the settings
// store, the still apply and the re-apply through every scene switch, the clears, the
// packets the device receives, and the background area widget's reset.
#include "scenetestsupport.h"

#include "common/utilities.h"
#include "devicemodels/backgroundmediarecords.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/backgroundrecordset.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/framedecoderthread.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "sceneeditor/kxpages.h"
#include "logcapture.h"
#include "testenvironment.h"

#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QtEndian>

namespace {

// Joined to a model key this also names the settings group of the per-device records, for example
// "PirrelProSER0001", so view, simulated device and records have to share it.
const QString kSerial = QStringLiteral("SER0001");

// One background command as the device received it.
struct Packet
{
    QByteArray kind; // "BGPIC" or "BGCLE"
    int layer = -1;  // BGPIC: the layer; BGCLE: the area byte
    int x = 0, y = 0, width = 0, height = 0;
    QImage picture;
    // Arrival times of the header and of the request after it. payloadAtMs stays 0, and the
    // picture null, when no request has followed yet.
    qint64 headerAtMs = 0, payloadAtMs = 0;
};

// Turns the raw request list into clears and pictures, in order of arrival, and skips other
// requests. A clear is 11 bytes, the 10-byte prefix and an area byte; a picture header has 23
// bytes or more and is followed by its encoded picture as a request of its own.
QList<Packet> backgroundPackets(const KXSimulatedDevice &device)
{
    QList<Packet> packets;
    const QList<KXSimulatedRequest> requests = device.requests();
    for (int i = 0; i < requests.size(); ++i) {
        const QByteArray bytes = requests.at(i).record.payload;
        // Two zero bytes sit inside the prefix, so its length must be given; a plain literal would
        // end after "CRT" and match other commands.
        if (bytes.startsWith(QByteArray("CRT\0\0BGCLE", 10)) && bytes.size() == 11) {
            Packet clear;
            clear.kind = "BGCLE";
            clear.layer = quint8(bytes.at(10));
            packets.append(clear);
        } else if (bytes.startsWith(QByteArray("CRT\0\0BGPIC", 10)) && bytes.size() >= 23) {
            Packet picture;
            picture.kind = "BGPIC";
            // Numbers are big-endian. Bytes 10 to 13 hold the payload's length, which
            // BackgroundPacketHeadersAndClearBytes checks, and are not needed here; position and
            // size follow from byte 14, and the layer is byte 22.
            picture.x = qFromBigEndian<quint16>(bytes.constData() + 14);
            picture.y = qFromBigEndian<quint16>(bytes.constData() + 16);
            picture.width = qFromBigEndian<quint16>(bytes.constData() + 18);
            picture.height = qFromBigEndian<quint16>(bytes.constData() + 20);
            picture.layer = quint8(bytes.at(22));
            picture.headerAtMs = requests.at(i).receivedAtMs;
            if (i + 1 < requests.size()) {
                picture.picture.loadFromData(requests.at(i + 1).record.payload, "JPG");
                picture.payloadAtMs = requests.at(i + 1).receivedAtMs;
                // Steps over the payload so the loop does not read picture data as a command.
                ++i;
            }
            packets.append(picture);
        }
    }
    return packets;
}

// One string holds kind, layer, place, size and order, so a single comparison also catches packets
// that are extra, missing or swapped. Nothing sent gives an empty string. Pixels and times are
// left out and need checks of their own.
QString describe(const QList<Packet> &packets)
{
    QStringList out;
    for (const Packet &p : packets)
        out.append(p.kind == "BGCLE" ? QStringLiteral("BGCLE %1").arg(p.layer)
                                     : QStringLiteral("BGPIC L%1 %2,%3 %4x%5").arg(p.layer).arg(p.x).arg(p.y).arg(p.width).arg(p.height));
    return out.join(QStringLiteral("; "));
}

bool writePicture(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // QImage::save does not create folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // JPEG loses detail, so a colour read back may differ a little from the one filled in.
    return image.save(path, "JPG");
}

// A decoder that plays nothing: what the view asked for is recorded.
class RecordingDecoder : public FrameDecoderThread
{
public:
    RecordingDecoder(QString path, int area, VedioFloatPair placement)
        : path(std::move(path)), area(area), placement(placement)
    {
    }
    // There is no decoding loop here to stop.
    void SetDone(bool) override {}
    VedioFloatPair GetVedioFloatPairData() const override { return placement; }
    QString videoPath() const override { return path; }
    QString path;
    int area;
    VedioFloatPair placement;

protected:
    // Returns at once, so the thread ends as soon as it is started and no frame is produced.
    void run() override {}
};

class ScreenBackgroundTest : public SceneTest::StoreTest
{
protected:
    void SetUp() override
    {
        SceneTest::StoreTest::SetUp();
        // The reset delay and the decoder factory are shared by the whole process, so TearDown has
        // to set both back. With a delay of 0 the clear after a reset comes as soon as the event
        // loop runs, without a 200 ms wait.
        KXDeviceBackGroundDisplayWidget::setResetClearDelay(0);
        DeviceViewServices::instance().createBackgroundDecoder =
            [this](const QString &path, int area, DeviceController *, const VedioFloatPair &placement) -> FrameDecoderThread * {
            // The request is noted before the decoder exists, so starts shows the videos the view
            // asked for, in order, even after their decoders are gone.
            starts.append({path, area, placement});
            return new RecordingDecoder(path, area, placement);
        };
    }

    void TearDown() override
    {
        // The order matters: the view goes while its device is still attached and the factory
        // still set, and the device goes after it. The factory is then emptied because its lambda
        // points to this fixture, which is about to be destroyed.
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        DeviceViewServices::instance().createBackgroundDecoder = {};
        KXDeviceBackGroundDisplayWidget::setResetClearDelay(200);
        SceneTest::StoreTest::TearDown();
    }

    // A scene of the model with the given background members, recorded as the device's
    // current scene.
    QString makeScene(int index, const QString &model, const QJsonObject &records)
    {
        QJsonObject manifest = SceneTest::basicManifest();
        manifest.insert(QStringLiteral("DeviceUUID"), model);
        manifest.insert(QStringLiteral("DeviceSerialNumber"), kSerial);
        // Copied in last, so a record of the same name replaces a basic member.
        for (auto it = records.begin(); it != records.end(); ++it)
            manifest.insert(it.key(), it.value());
        const QString name = SceneTest::sceneName(index);
        const QString folder = SceneTest::makeMainScene(name, manifest);
        // Loads the scene through the store once, so a manifest that cannot be read fails here and
        // not later as a missing background.
        EXPECT_FALSE(store->loadProfile(name).manifest.isEmpty());
        // The folder is remembered with native separators, the form useScene saves in the device
        // configuration, while the returned path is left as it came.
        scenes.insert(index, {name, QDir::toNativeSeparators(folder)});
        return folder;
    }

    // Switches scenes by saving the device configuration and letting an existing view read it
    // again; before a view exists only the configuration changes. Call makeScene with the same
    // index first, as an unknown index would save empty names.
    void useScene(const QString &model, int index)
    {
        Utilities::saveDeviceConfig(model, scenes.value(index).first, scenes.value(index).second, kSerial, QString());
        if (view)
            view->initPageWidget();
    }

    // The steps depend on each other: the scene is saved before the view loads it, and the
    // simulated device is attached before openDevice looks for it. Traffic from opening is waited
    // out and dropped, so a test sees only packets that came afterwards.
    void openView(const QString &model, int scene = 1)
    {
        useScene(model, scene);
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel(model).value();
        // The ready-made description gets the test's own model key and serial, so the attached
        // device carries the same values as the view.
        description.modelKey = model;
        description.serialNumber = kSerial;
        simulated = KXSimulatedDeviceHub::instance().attach(description);
        view = std::make_unique<KXDeviceDisplayWidget>(model, kSerial);
        view->initWidget(model, 3);
        view->initPageWidget();
        view->openDevice(description.vendorId, description.productId, kSerial, description.usagePage,
                         description.usage, 0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(view->isDeviceOpen()) << model.toStdString();
        settle();
        simulated->clearRequests();
    }

    // Runs the event loop until the controller has no work left, for 10 seconds at most. A view
    // without a controller counts as settled.
    void settle()
    {
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [this] { return !view->currentController() || !view->currentController()->isBusy(); }, 10000));
    }

    // Waits, then reads everything since the last clearRequests. Reading does not empty the list:
    // a second call returns the same packets again, plus any newer ones.
    QList<Packet> sent()
    {
        settle();
        return backgroundPackets(*simulated);
    }

    QString images(int scene = 1) const { return QDir::fromNativeSeparators(scenes.value(scene).second) + "/Images/"; }

    struct Start
    {
        QString path;
        int area;
        VedioFloatPair placement;
    };
    QList<Start> starts;
    // The index chosen by the test, mapped to the scene's name and native folder path.
    QMap<int, QPair<QString, QString>> scenes;
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
};

// Gives the names and the position only, not the pictures. For area "Bottom" at 0, 400 the result
// has BottomPixMap_UI = Bottom_ui.jpg, BottomPixMap_DEV = Bottom_dev.jpg and
// constructImageData_y_Bottom = 400; a test that wants the picture sent has to write those files
// itself.
QJsonObject stillRecords(const QString &area, int x, int y)
{
    return QJsonObject{{area + "PixMap_UI", area + "_ui.jpg"},
                       {area + "PixMap_DEV", area + "_dev.jpg"},
                       {"constructImageData_x_" + area, x},
                       {"constructImageData_y_" + area, y}};
}

QJsonObject merged(std::initializer_list<QJsonObject> parts)
{
    QJsonObject out;
    // Parts go in from first to last, so a key in a later part wins.
    for (const QJsonObject &part : parts)
        for (auto it = part.begin(); it != part.end(); ++it)
            out.insert(it.key(), it.value());
    return out;
}

} // namespace

TEST_F(ScreenBackgroundTest, TazmerStillApplySendsEachRecordedAreaOnItsLayerOrABlankScreen)
{
    const QString folder = makeScene(1, "Tazmer", merged({stillRecords("Top", 0, 0), stillRecords("Bottom", 0, 400)}));
    writePicture(folder + "/Images/Top_ui.jpg", {740, 266}, Qt::red);
    writePicture(folder + "/Images/Top_dev.jpg", {1024, 400}, Qt::red);
    writePicture(folder + "/Images/Bottom_ui.jpg", {740, 133}, Qt::blue);
    writePicture(folder + "/Images/Bottom_dev.jpg", {1024, 200}, Qt::blue);
    const QString fullFolder = makeScene(2, "Tazmer", stillRecords("Full", 0, 0));
    // A preview 99 pixels high splits into whole thirds: 66 rows for the top part and 33 for the
    // bottom.
    writePicture(fullFolder + "/Images/Full_ui.jpg", {740, 99}, Qt::green);
    writePicture(fullFolder + "/Images/Full_dev.jpg", {1024, 600}, Qt::green);
    makeScene(3, "Tazmer", {});
    openView("Tazmer");

    // Top and Bottom go to different layers, 1 and 2, each at its recorded position, which is why
    // the second picture starts at y = 400.
    view->UpDateBackGroundUI_Send2Dev();
    EXPECT_EQ(describe(sent()), "BGPIC L1 0,0 1024x400; BGPIC L2 0,400 1024x200");

    // Only a whole-screen record: one layer-1 picture, the keys get its upper two thirds and
    // its lower third.
    simulated->clearRequests();
    useScene("Tazmer", 2);
    view->UpDateBackGroundUI_Send2Dev();
    EXPECT_EQ(describe(sent()), "BGPIC L1 0,0 1024x600");
    KXActionCanvasLabel *key = view->backgroundKeys().value(0);
    // The pointer is used again at the end of the test, where the same key must have lost its top
    // preview.
    ASSERT_TRUE(key);
    EXPECT_EQ(key->model().image().topBackgroundPreview().height(), 66);
    EXPECT_EQ(key->model().image().bottomBackgroundPreview().height(), 33);

    // Nothing recorded: a black whole frame on layer 0, then both layers cleared.
    simulated->clearRequests();
    useScene("Tazmer", 3);
    view->UpDateBackGroundUI_Send2Dev();
    const QList<Packet> blank = sent();
    EXPECT_EQ(describe(blank), "BGPIC L0 0,0 1024x600; BGCLE 3");
    // Calling first() on an empty list is undefined, so an empty result has to end the test here.
    ASSERT_FALSE(blank.isEmpty());
    EXPECT_EQ(blank.first().picture.pixelColor(500, 300).value(), 0);
    EXPECT_TRUE(key->model().image().topBackgroundPreview().isNull());
}

TEST_F(ScreenBackgroundTest, StillPictureLeavesItsPayloadAfterAGapInTheSendQueue)
{
    const QString folder = makeScene(1, "Tazmer", stillRecords("Top", 0, 0));
    writePicture(folder + "/Images/Top_ui.jpg", {740, 400}, Qt::red);
    writePicture(folder + "/Images/Top_dev.jpg", {1024, 600}, Qt::red);
    openView("Tazmer");
    view->UpDateBackGroundUI_Send2Dev();
    const QList<Packet> packets = sent();
    ASSERT_EQ(packets.size(), 1);
    // A lower bound only: the queue must hold the payload back for at least the gap, and a slow
    // run may add to it.
    EXPECT_GE(packets.first().payloadAtMs - packets.first().headerAtMs, KXDeviceDisplayWidget::kBackgroundPayloadGapMs);
}

TEST_F(ScreenBackgroundTest, SceneSwitchStopsTheOldVideoAndRestoresTheNewSceneBackground)
{
    // leftValue is stored as a number and rightValue as text, so both forms have to be read.
    // decoderValue has no record and must come out as -1.
    QJsonObject video{{"FullPixMap_VEDIO_DEV", "clip.mp4_VEDIO_TOP_DEV.mp4"},
                      {"VEDIO_devpos_x_Full", 0},
                      {"VEDIO_devpos_y_Full", 0},
                      {"VEDIO_clipping_x_Full", 10},
                      {"VEDIO_clipping_y_Full", 20},
                      {"VEDIO_clipping_w_Full", 1280},
                      {"VEDIO_clipping_h_Full", 750},
                      {"VEDIO_scale_w_Full", 1024},
                      {"VEDIO_scale_h_Full", 600},
                      {"Full_leftValue_VEDIO_DEV", 25},
                      {"Full_rightValue_VEDIO_DEV", "50"}};
    // The scene also records a still for Top, with its files in place, so the empty packet list
    // below shows that the video took precedence.
    const QString videoFolder = makeScene(1, "Tazmer", merged({video, stillRecords("Top", 0, 0)}));
    // The file has to exist for the record to count, but its content does not matter because the
    // recording decoder does not open it.
    SceneTest::writeFile(videoFolder + "/Images/clip.mp4_VEDIO_TOP_DEV.mp4", "video");
    writePicture(videoFolder + "/Images/Top_ui.jpg", {740, 400}, Qt::red);
    writePicture(videoFolder + "/Images/Top_dev.jpg", {1024, 600}, Qt::red);
    makeScene(2, "Tazmer", {});
    openView("Tazmer");

    // Each UpdateBackground here raises this number by one: before + 1 for the video, before + 2
    // for the empty scene. Frames are handed over with the number they were made under.
    const quint64 before = view->backgroundGeneration();
    view->UpdateBackground();
    // The video covers the screen: no still picture, one whole-screen decoder.
    EXPECT_EQ(describe(sent()), "");
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts.at(0).area, 2);
    EXPECT_EQ(QFileInfo(starts.at(0).path).fileName(), "clip.mp4_VEDIO_TOP_DEV.mp4");
    EXPECT_EQ(starts.at(0).placement.clippingX, 10);
    EXPECT_EQ(starts.at(0).placement.clippingW, 1280);
    EXPECT_EQ(starts.at(0).placement.leftValue, 25);
    EXPECT_EQ(starts.at(0).placement.rightValue, 50);
    EXPECT_EQ(starts.at(0).placement.decoderValue, -1);
    EXPECT_EQ(view->backgroundGeneration(), before + 1);
    QPointer<FrameDecoderThread> first = view->fullScreenDecoder();
    ASSERT_TRUE(first);

    // Back to a scene without records: the decoder goes, the screen is blanked.
    simulated->clearRequests();
    useScene("Tazmer", 2);
    view->UpdateBackground();
    EXPECT_EQ(view->fullScreenDecoder(), nullptr);
    EXPECT_EQ(describe(sent()), "BGPIC L0 0,0 1024x600; BGCLE 3");
    EXPECT_EQ(view->backgroundGeneration(), before + 2);

    // A stale frame of the first background never reaches the device.
    simulated->clearRequests();
    QImage frame(64, 64, QImage::Format_RGB32);
    frame.fill(Qt::white);
    // The picture is valid and the controller is the current one; the frame is dropped because its
    // number, before + 1, is behind the current before + 2.
    emit view->sigSendData2Dev_Vedio(frame, 0, 0, view->currentController(), before + 1);
    EXPECT_EQ(describe(sent()), "");
}

TEST_F(ScreenBackgroundTest, ARecordedVideoWhoseFileIsGoneCountsAsNoVideo)
{
    const QString folder = makeScene(1, "Tazmer",
                                     merged({stillRecords("Top", 0, 0),
                                             {{"FullPixMap_VEDIO_DEV", "gone.mp4"},
                                              {"Full_rightValue_VEDIO_DEV", 100}}}));
    writePicture(folder + "/Images/Top_ui.jpg", {740, 400}, Qt::red);
    writePicture(folder + "/Images/Top_dev.jpg", {1024, 600}, Qt::red);
    openView("Tazmer");
    // Has to exist before the update, so that the line logged during it is captured.
    LogCapture log;
    view->UpdateBackground();
    // The record alone is not enough to start a video: with the file gone, no decoder is even
    // asked for.
    EXPECT_TRUE(starts.isEmpty());
    const QStringList missing = LogCapture::linesWith(QStringLiteral("Background video missing:"));
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing.first().contains(folder + "/Images/gone.mp4")) << missing.first().toStdString();
    // The new scene's still picture replaces the old scene's, instead of nothing being sent.
    EXPECT_EQ(describe(sent()), "BGPIC L1 0,0 1024x600");
}

TEST_F(ScreenBackgroundTest, GrelpStillBackgroundIsOneTurnedWholeFrame)
{
    const QString folder = makeScene(1, "Grelp", stillRecords("Top", 0, 0));
    writePicture(folder + "/Images/Top_ui.jpg", {450, 260}, Qt::red);
    writePicture(folder + "/Images/Top_dev.jpg", {854, 480}, Qt::red);
    makeScene(2, "Grelp", {});
    openView("Grelp");
    view->UpdateBackground();
    // The picture follows its header once encoded: wait for both.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] {
        const QList<Packet> packets = backgroundPackets(*simulated);
        return !packets.isEmpty() && !packets.first().picture.isNull();
    }, 10000));
    const Packet first = sent().first();
    EXPECT_EQ(describe({first}), "BGPIC L0 0,0 854x480");
    // The header keeps the picture's size, the JPEG is turned for the pad's screen.
    EXPECT_EQ(first.picture.size(), QSize(480, 854));
    EXPECT_FALSE(view->getBackGroundDisplayWidget()->baseImage().isNull());

    // No Top records: a black frame, no clear command, an empty area widget.
    useScene("Grelp", 2);
    view->UpdateBackground();
    EXPECT_TRUE(view->getBackGroundDisplayWidget()->baseImage().isNull());
    view->stopBackgroundThread();
    // The request list was not cleared after the first scene, so its frame is still in it. How
    // many frames follow is left open; only a clear command is ruled out.
    for (const Packet &p : sent())
        EXPECT_NE(p.kind, QByteArray("BGCLE"));
}

TEST_F(ScreenBackgroundTest, PirrelProStripVideosPlayBesideTheStillTopPicture)
{
    // Pirrel Pro keeps its records per device in the settings store, with absolute paths.
    const QString imagesFolder = QDir::fromNativeSeparators(Utilities::getTrevixImagesPath());
    writePicture(imagesFolder + "/top_dev.jpg", {800, 100}, Qt::red);
    writePicture(imagesFolder + "/top_ui.jpg", {400, 50}, Qt::red);
    SceneTest::writeFile(imagesFolder + "/bottom.mp4", "video");
    {
        // The block ends the settings object, which writes pending values to the file, before the
        // view is opened and reads them.
        QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
        settings.beginGroup("PirrelPro" + kSerial);
        settings.setValue("TopPixMap_DEV", imagesFolder + "/top_dev.jpg");
        settings.setValue("TopPixMap_UI", imagesFolder + "/top_ui.jpg");
        settings.setValue("constructImageData_x_Top", 0);
        settings.setValue("constructImageData_y_Top", 30);
        settings.setValue("BottomPixMap_VEDIO_DEV", imagesFolder + "/bottom.mp4");
        settings.setValue("Bottom_rightValue_VEDIO_DEV", 100);
        settings.setValue("BottomPixMap_DEV", "/etc/passwd"); // outside the images folder: never read
    }
    makeScene(1, "PirrelPro", {});
    openView("PirrelPro");
    view->UpdateBackground();
    EXPECT_EQ(describe(sent()), "BGPIC L1 0,30 800x100");
    // One decoder for the bottom strip, area 0, and none for the top, whose records name only a
    // still. areaDecoder(false) asks for that same bottom strip.
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts.at(0).area, 0);
    EXPECT_TRUE(view->areaDecoder(false));
    // These records live in the settings store and not in a scene; left there, they could be found
    // by a later test with the same model and serial.
    BackgroundMediaRecords::clearAll("PirrelPro", kSerial);
}

TEST_F(ScreenBackgroundTest, ImportedSceneNamesOutsideItsImagesFolderAreNeitherReadNorDeleted)
{
    // A real picture of full screen size, so if it is not sent, that is because of where it lies.
    // Two steps up from the scene's Images folder lead to it.
    const QString outside = SceneTest::profilesRoot() + "/victim.jpg";
    writePicture(outside, {1024, 600}, Qt::red);
    const QString folder = makeScene(1, "Tazmer",
                                     {{"TopPixMap_UI", "../../victim.jpg"},
                                      {"TopPixMap_DEV", "../../victim.jpg"},
                                      {"FullPixMap_VEDIO_DEV", "../x"}});
    QDir().mkpath(folder + "/Images/sub");
    openView("Tazmer");
    view->UpdateBackground();
    // Names that lead outside count as no records at all, so the screen is blanked as for an empty
    // scene.
    EXPECT_EQ(describe(sent()), "BGPIC L0 0,0 1024x600; BGCLE 3");
    EXPECT_TRUE(starts.isEmpty());
    // Both clears normally remove the recorded files along with the records. Here the records must
    // go while the file outside has to stay.
    view->ClearVedioBackGroundFull();
    view->getBackGroundDisplayWidget()->ClearCapImage();
    EXPECT_TRUE(QFileInfo::exists(outside));
    const QJsonObject manifest = SceneTest::readJson(folder + "/manifest.json");
    EXPECT_FALSE(manifest.contains("TopPixMap_UI"));
    EXPECT_FALSE(manifest.contains("FullPixMap_VEDIO_DEV"));
}

TEST_F(ScreenBackgroundTest, SceneRecordsAreWrittenFirstAndReplaceTheOldFilesOnlyOnSuccess)
{
    const QString folder = makeScene(1, "Tazmer", {});
    openView("Tazmer");
    QPixmap preview(740, 400);
    preview.fill(Qt::red);
    QImage device(1024, 600, QImage::Format_RGB32);
    device.fill(Qt::red);
    // {3, 4} is the position, stored as the x and y records for Top. The picture's name gets a
    // suffix for each use: photo.png becomes photo.png_UI_TOP.jpg for the preview and
    // photo.png_DEV_TOP.jpg for the device.
    view->SaveVedioJson_Image({3, 4}, preview, QPixmap(), device, device, "photo.png", true, true, false);
    QJsonObject manifest = store->getProfileData(scenes.value(1).first, scenes.value(1).second).manifest.object();
    EXPECT_EQ(manifest.value("TopPixMap_UI").toString(), "photo.png_UI_TOP.jpg");
    EXPECT_EQ(manifest.value("TopPixMap_DEV").toString(), "photo.png_DEV_TOP.jpg");
    EXPECT_EQ(manifest.value("constructImageData_x_Top").toInt(), 3);
    EXPECT_EQ(manifest.value("constructImageData_y_Top").toInt(), 4);
    EXPECT_TRUE(QFileInfo::exists(images() + "photo.png_DEV_TOP.jpg"));

    // A picture that cannot be saved (a folder stands where it would go) leaves the old
    // record and its files as they were.
    QDir().mkpath(images() + "other.png_UI_TOP.jpg");
    // The preview cannot be written over a folder, so the call has to give up before it touches
    // the old record.
    view->SaveVedioJson_Image({0, 0}, preview, QPixmap(), device, device, "other.png", true, true, false);
    manifest = store->getProfileData(scenes.value(1).first, scenes.value(1).second).manifest.object();
    EXPECT_EQ(manifest.value("TopPixMap_UI").toString(), "photo.png_UI_TOP.jpg");
    EXPECT_TRUE(QFileInfo::exists(images() + "photo.png_UI_TOP.jpg"));

    // Recording again replaces the old pair.
    view->SaveVedioJson_Image({0, 0}, preview, QPixmap(), device, device, "new.png", true, true, false);
    // Both old files go, the preview and the device picture, but only once their replacements are
    // saved; removing them earlier would let a failed save leave a record without its files.
    EXPECT_FALSE(QFileInfo::exists(images() + "photo.png_UI_TOP.jpg"));
    EXPECT_FALSE(QFileInfo::exists(images() + "photo.png_DEV_TOP.jpg"));
    EXPECT_TRUE(QFileInfo::exists(images() + "new.png_DEV_TOP.jpg"));

    // The whole-screen video goes in under the "TOP" name; a missing source keeps the record.
    const QString source = TestEnvironment::currentHome() + "/clip.mp4";
    SceneTest::writeFile(source, "video");
    VedioFloatPair pair;
    pair.scaleW = 1024;
    // The return value is the path of the stored copy, or an empty string when the source is
    // missing, in which case the record from this first call stays.
    EXPECT_EQ(QFileInfo(view->SaveVedioJson_FullScreen(pair, source, "clip.mp4")).fileName(),
              "clip.mp4_VEDIO_TOP_DEV.mp4");
    EXPECT_EQ(view->SaveVedioJson_FullScreen(pair, source + ".missing", "clip.mp4"), QString());
    manifest = SceneTest::readJson(folder + "/manifest.json");
    EXPECT_EQ(manifest.value("FullPixMap_VEDIO_DEV").toString(), "clip.mp4_VEDIO_TOP_DEV.mp4");
    EXPECT_EQ(manifest.value("VEDIO_scale_w_Full").toInt(), 1024);
    EXPECT_TRUE(QFileInfo::exists(images() + "clip.mp4_VEDIO_TOP_DEV.mp4"));

    // Clearing the whole-screen video keeps its placement numbers.
    view->ClearVedioBackGroundFull();
    manifest = SceneTest::readJson(folder + "/manifest.json");
    EXPECT_FALSE(manifest.contains("FullPixMap_VEDIO_DEV"));
    EXPECT_EQ(manifest.value("VEDIO_scale_w_Full").toInt(), 1024);
    EXPECT_FALSE(QFileInfo::exists(images() + "clip.mp4_VEDIO_TOP_DEV.mp4"));
}

TEST_F(ScreenBackgroundTest, ClearingAStripRemovesItsRecordsAndClearsItsLayer)
{
    const QString imagesFolder = QDir::fromNativeSeparators(Utilities::getTrevixImagesPath());
    QStringList files;
    for (const char *name : {"t_ui.jpg", "t_dev.jpg", "t.mp4"}) {
        files.append(imagesFolder + "/" + name);
        // Any content will do, since only the removal of the files is checked.
        SceneTest::writeFile(files.last(), "x");
    }
    {
        QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
        settings.beginGroup("PirrelPro" + kSerial);
        settings.setValue("TopPixMap_UI", files.at(0));
        settings.setValue("TopPixMap_DEV", files.at(1));
        settings.setValue("TopPixMap_VEDIO_DEV", files.at(2));
        settings.setValue("VEDIO_scale_w_Top", 800);
    }
    makeScene(1, "PirrelPro", {});
    openView("PirrelPro");
    // true stands for the top strip, shown on layer 1; false further down is the bottom strip on
    // layer 2.
    view->ClearVedioAndStaticBackGroundJsonAndUI(true);
    EXPECT_EQ(describe(sent()), "BGCLE 1");
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    // Read afresh from the settings store, so this shows what was really saved. The video record
    // is gone while a placement number such as 800 remains.
    const BackgroundRecordSet records = BackgroundRecordSet::fromSettings("PirrelPro", kSerial);
    EXPECT_FALSE(records.values().contains("TopPixMap_VEDIO_DEV"));
    EXPECT_EQ(records.integer("VEDIO_scale_w_Top"), 800);

    simulated->clearRequests();
    view->ClearVedioAndStaticBackGroundJsonAndUI(false);
    view->ClearVedioAndStaticBackGroundFullData();
    // The first clear comes from the bottom strip; the whole-screen call then clears layer 1 and
    // layer 2 one after the other instead of sending a single 3.
    EXPECT_EQ(describe(sent()), "BGCLE 2; BGCLE 1; BGCLE 2");
    BackgroundMediaRecords::clearAll("PirrelPro", kSerial);
}

// A model that keeps its stills in the scene keeps them there when a strip is cleared: only
// the device layer goes, and the strip video that the settings store holds for it (where its
// strip videos are recorded), so no video plays over the still applied in its place.
TEST_F(ScreenBackgroundTest, ClearingAStripOfASceneModelKeepsItsSceneRecordsAndFiles)
{
    const QJsonObject stored{{"TopPixMap_UI", "t_ui.jpg"},
                             {"TopPixMap_DEV", "t_dev.jpg"},
                             {"VEDIO_scale_w_Top", 800},
                             {"BottomPixMap_UI", "b_ui.jpg"},
                             {"BottomPixMap_DEV", "b_dev.jpg"}};
    const QString folder = makeScene(1, "Tazmer", stored);
    for (const char *name : {"t_ui.jpg", "t_dev.jpg", "b_ui.jpg", "b_dev.jpg"})
        SceneTest::writeFile(folder + "/Images/" + name, "x");
    // An absolute path, as the settings store keeps them, unlike the bare file names in the scene.
    const QString video = QDir::fromNativeSeparators(Utilities::getTrevixImagesPath()) + "/strip_VEDIO_TOP_DEV.mp4";
    SceneTest::writeFile(video, "x");
    {
        QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
        settings.beginGroup("Tazmer" + kSerial);
        settings.setValue("TopPixMap_VEDIO_DEV", video);
    }
    openView("Tazmer");
    // Taken after opening, so anything that opening writes is not held against the clears.
    // Comparing bytes also catches a manifest rewritten with the same values in another form.
    const QByteArray before = SceneTest::readFile(folder + "/manifest.json");
    simulated->clearRequests();
    view->ClearVedioAndStaticBackGroundJsonAndUI(true);
    view->ClearVedioAndStaticBackGroundJsonAndUI(false);
    view->ClearVedioAndStaticBackGroundFullData();
    EXPECT_EQ(describe(sent()), "BGCLE 1; BGCLE 2; BGCLE 1; BGCLE 2");
    EXPECT_EQ(SceneTest::readFile(folder + "/manifest.json"), before);
    for (const char *name : {"t_ui.jpg", "t_dev.jpg", "b_ui.jpg", "b_dev.jpg"})
        EXPECT_TRUE(QFileInfo::exists(folder + "/Images/" + name)) << name;
    EXPECT_FALSE(BackgroundRecordSet::fromSettings("Tazmer", kSerial).values().contains("TopPixMap_VEDIO_DEV"));
    EXPECT_FALSE(QFileInfo::exists(video));
    BackgroundMediaRecords::clearAll("Tazmer", kSerial);
}

TEST_F(ScreenBackgroundTest, PirrelProStripBackgroundIsSentTurnedAndCleared)
{
    makeScene(1, "PirrelPro", {});
    openView("PirrelPro");
    KXActionTouchBarWidget *strip = view->touchStrip();
    ASSERT_TRUE(strip);
    QImage background(400, 65, QImage::Format_RGB32);
    background.fill(Qt::black);
    // 40 of the 400 columns are white. The sent picture is twice as large, 800 x 130, so the edge
    // covers 80 columns there.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 65; ++y)
            background.setPixelColor(x, y, Qt::white); // a white left edge
    strip->setTouchbarBackgroundImage(background);
    view->updatePirrelProTouchBarBackground();
    QList<Packet> packets = sent();
    ASSERT_EQ(describe(packets), "BGPIC L2 0,0 800x130");
    // Turned by 180 degrees on its way: the white edge arrives on the right, and the JPEG
    // itself is turned once more by the device form.
    EXPECT_GT(packets.first().picture.pixelColor(20, 60).lightness(), 200);

    simulated->clearRequests();
    // A null image stands for no strip background and turns the update into a clear of layer 2.
    strip->setTouchbarBackgroundImage(QImage());
    view->updatePirrelProTouchBarBackground();
    EXPECT_EQ(describe(sent()), "BGCLE 2");
}

TEST_F(ScreenBackgroundTest, ResetOfTheAreaWidgetDeletesTheSceneFilesAndClearsTheScreen)
{
    for (const QString &model : {QStringLiteral("Tazmer"), QStringLiteral("Grelp")}) {
        SCOPED_TRACE(model.toStdString());
        // Each model gets a scene index of its own, so the second round works on a different scene
        // from the first.
        const int index = model == "Tazmer" ? 1 : 2;
        const QString folder = makeScene(index, model, stillRecords("Top", 0, 0));
        writePicture(folder + "/Images/Top_ui.jpg", {740, 400}, Qt::red);
        writePicture(folder + "/Images/Top_dev.jpg", {1024, 600}, Qt::red);
        openView(model, index);
        KXDeviceBackGroundDisplayWidget *area = view->getBackGroundDisplayWidget();
        ASSERT_TRUE(area);
        // Gives the area a picture to lose; without one, the check for an empty area further down
        // could pass although the reset did nothing.
        area->setBackgroundImage(QImage(10, 10, QImage::Format_RGB32));
        area->ClearCapImage();
        EXPECT_EQ(view->fullScreenDecoder(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(folder + "/Images/Top_ui.jpg"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/Images/Top_dev.jpg"));
        EXPECT_FALSE(SceneTest::readJson(folder + "/manifest.json").contains("TopPixMap_UI"));
        // The Tazmer pad keeps its picture, the Grelp pad's area goes empty.
        EXPECT_EQ(area->baseImage().isNull(), model == "Grelp");
        // The clear is sent later from the event loop, even with the delay at 0, so it has to be
        // waited for. The first clear found decides: an area other than 3 keeps the answer false
        // until the time runs out.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [this] {
                for (const Packet &p : backgroundPackets(*simulated))
                    if (p.kind == "BGCLE")
                        return p.layer == 3;
                return false;
            },
            10000));
        // The next round builds its own view and device with the same serial, so both have to be
        // gone first, the view before the device as in TearDown.
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }
}

TEST_F(ScreenBackgroundTest, ReadVedioJsonIntTakesNumbersAndNumericText)
{
    const QJsonObject manifest{{"VEDIO_devpos_x_Top", 12}, {"VEDIO_scale_w_Top", "480"}, {"VEDIO_scale_h_Top", true},
                               {"VEDIO_clipping_w_Top", 7.9}};
    // The parts form the name VEDIO_devpos_x_Top. A fraction is cut, not rounded, so 7.9 gives 7,
    // and a name that is not there gives 0.
    EXPECT_EQ(KXDeviceDisplayWidget::readVedioJsonInt(manifest, "Top", "devpos_x"), 12);
    EXPECT_EQ(KXDeviceDisplayWidget::readVedioJsonInt(manifest, "Top", "scale_w"), 480);
    EXPECT_EQ(KXDeviceDisplayWidget::readVedioJsonInt(manifest, "Top", "clipping_w"), 7);
    EXPECT_EQ(KXDeviceDisplayWidget::readVedioJsonInt(manifest, "Top", "missing"), 0);
}

TEST_F(ScreenBackgroundTest, BackgroundPacketHeadersAndClearBytes)
{
    makeScene(1, "Tazmer", {});
    openView("Tazmer");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray payload;
    // The header is the return value and the encoded picture comes back through payload, so a
    // caller has to send the two as a pair. The last two arguments are the layer and the choice of
    // PNG over JPEG.
    const QByteArray jpeg = view->constructImageData_BackGround(image, 0, 185, payload, 1, false);
    ASSERT_EQ(jpeg.size(), 23);
    EXPECT_EQ(jpeg.left(10), QByteArray::fromHex("43525400004247504943"));
    EXPECT_EQ(qFromBigEndian<quint32>(jpeg.constData() + 10), quint32(payload.size()));
    // x, y, width and height take two bytes each: 0, 185 (0x00B9), 200 (0x00C8) and 100 (0x0064).
    EXPECT_EQ(jpeg.mid(14, 8), QByteArray::fromHex("000000B900C80064"));
    EXPECT_EQ(jpeg.at(22), 1);
    const QByteArray png = view->constructImageData_BackGround(image, 0, 185, payload, 0, true);
    ASSERT_EQ(png.size(), 24);
    // A PNG header has one byte more than a JPEG header, here 0xFF. The payload array still held
    // the JPEG and must be replaced, not added to.
    EXPECT_EQ(quint8(png.at(23)), 0xFF);
    EXPECT_TRUE(payload.startsWith("\x89PNG"));
    const QByteArray wide = view->constructImageData_BackGround(image, 70000, 0, payload, 2, false);
    // Positions have 16 bits, so larger ones wrap: 70000 - 65536 = 4464.
    EXPECT_EQ(qFromBigEndian<quint16>(wide.constData() + 14), 4464);

    // The area number is not the byte sent: 0 becomes 2, 1 stays 1, and 2 as well as the
    // out-of-range 7 become 3, which stands for both layers.
    for (int area : {0, 1, 2, 7})
        view->SendClear_BackGround(area, view->currentController());
    EXPECT_EQ(describe(sent()), "BGCLE 2; BGCLE 1; BGCLE 3; BGCLE 3");
    // A null device or a null picture sends nothing.
    view->SendData2Dev_BackGround(image, 0, 0, true, nullptr);
    simulated->clearRequests();
    view->SendData2Dev_BackGround(QImage(), 0, 0, true, view->currentController());
    EXPECT_EQ(describe(sent()), "");
}

TEST_F(ScreenBackgroundTest, KeysPaintTheirShareOfTheAppliedPictureUntilItIsCleared)
{
    const QString folder = makeScene(1, "Tazmer", stillRecords("Top", 0, 0));
    writePicture(folder + "/Images/Top_ui.jpg", {800, 420}, Qt::magenta);
    writePicture(folder + "/Images/Top_dev.jpg", {1024, 600}, Qt::magenta);
    makeScene(2, "Tazmer", {});
    openView("Tazmer");
    KXActionCanvasLabel *key = nullptr;
    for (KXActionCanvasLabel *candidate : view->backgroundKeys())
        if (candidate && candidate->getLocation() == 1)
            key = candidate;
    ASSERT_TRUE(key);
    ASSERT_GT(key->frameMetrics().frameWidth, 0.0F) << "the style step gave the key its frame";
    // Renders the key into a transparent image and counts the clearly magenta pixels. The limits
    // leave room for JPEG and scaling losses; the count tells whether the picture shows at all,
    // not whether the right piece of it does.
    const auto magentaPixels = [&] {
        QImage painted(key->size(), QImage::Format_ARGB32);
        painted.fill(Qt::transparent);
        key->render(&painted);
        int count = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x) {
                const QColor c = painted.pixelColor(x, y);
                count += c.red() > 200 && c.blue() > 200 && c.green() < 60 ? 1 : 0;
            }
        return count;
    };
    // Opening the view applied the scene's background.
    EXPECT_GT(magentaPixels(), 0) << "the key shows its piece of the screen's picture";
    view->UpDateBackGroundUI_Send2Dev();
    EXPECT_GT(magentaPixels(), 0);

    // A scene without a background takes the share away again, and so does a reset.
    useScene("Tazmer", 2);
    view->UpDateBackGroundUI_Send2Dev();
    EXPECT_EQ(magentaPixels(), 0);
    useScene("Tazmer", 1);
    view->UpDateBackGroundUI_Send2Dev();
    // ASSERT and not EXPECT, because a count of 0 here would let the check after the reset pass
    // for nothing.
    ASSERT_GT(magentaPixels(), 0);
    key->ClearCapImage();
    EXPECT_EQ(magentaPixels(), 0);
}

// The area keeps its picture scaled to its size: what it paints, whole or a key's share,
// looks as the picture scaled by the painter on every paint did, after every change of
// picture and size.
TEST(ScreenBackgroundArea, ThePictureLooksAsScaledOnEveryPaint)
{
    // Stands alone, with no parent and no device view, so only its own painting is tested.
    KXDeviceBackGroundDisplayWidget area(nullptr, nullptr);
    // Colours change from pixel to pixel, so scaling mistakes show, and alpha runs through 255,
    // 215 and 175 by column, so blending is tested too. Another seed gives a different picture of
    // the same size.
    const auto picture = [](int width, int height, int seed) {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgba((x * 7 + seed) % 256, (y * 13 + seed) % 256, (x * y + seed) % 256, 255 - (x % 3) * 40));
        return image;
    };
    // render puts the region's top left corner at the given offset, so passing that same corner
    // keeps the part at its own place in the image. With only DrawChildren set, the window
    // background is left out and what the area does not paint stays black, as in expected.
    const auto painted = [&](const QRegion &region) {
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        area.render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        return image;
    };
    // The reference: the source scaled by the painter directly, with no kept copy in between.
    // Corner radius, antialiasing and smooth scaling have to match the widget's own painting, or
    // the comparison fails for reasons that have nothing to do with the scaled picture.
    const auto expected = [&](const QImage &source, const QRegion &region) {
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setClipRegion(region);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(area.rect()), 8, 8);
        // IntersectClip narrows the region set above; the default would replace it and paint the
        // whole area.
        painter.setClipPath(corners, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(area.rect()), source);
        return image;
    };
    // Finds the largest gap in red, green or blue over all pixels; alpha is not compared. Both
    // images must have the same size, as the loops run over the first one's.
    const auto largestDifference = [](const QImage &a, const QImage &b) {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        return largest;
    };
    // The order matters, as each step builds on the state before it: the second changes only the
    // size, the third only the picture, and the fourth brings a larger picture to scale down. A
    // kept scaled copy that missed one of these changes would show up here.
    const struct
    {
        const char *what;
        QSize size;
        QSize pictureSize;
        int seed;
    } steps[] = {
        {"a picture scaled up", {300, 200}, {150, 100}, 1},
        {"the same picture, the area smaller", {120, 80}, {150, 100}, 1},
        {"another picture of the same size", {120, 80}, {150, 100}, 99},
        {"a picture scaled down", {120, 80}, {480, 320}, 7},
    };
    QImage source;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        area.resize(step.size);
        // Step 2 has the picture size and seed of step 1, so the picture is not set again and the
        // resize alone must renew the scaled copy. The seeds 99 and 7 force a new picture.
        if (source.isNull() || source.size() != step.pictureSize || step.seed != 1) {
            source = picture(step.pictureSize.width(), step.pictureSize.height(), step.seed);
            area.setBackgroundImage(source);
        }
        const QRegion whole(area.rect());
        // One level of difference is allowed for rounding.
        EXPECT_LE(largestDifference(painted(whole), expected(source, whole)), 1);
        const QRegion share(QRect(20, 16, 40, 30)); // a key's repaint, clear of the corners
        // A partial repaint must match the same part of the whole picture; scaling the source into
        // the small region instead would differ far more than one level.
        EXPECT_LE(largestDifference(painted(share), expected(source, share)), 1);
    }
}
