// A whole-screen video scene on a simulated Tazmer: the real decoder streams layer-0 frames,
// thinned to 24 a second, and switching to a still scene stops it and sends the still.
#include "scenetestsupport.h"
#include "mediafixtures.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QtEndian>

namespace {

class ScreenBackgroundPlayTest : public SceneTest::StoreTest
{
protected:
    // The view goes first, while the simulated device it opened is still attached. The base class
    // cleans up last, after nothing here uses its store any more.
    void TearDown() override
    {
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        SceneTest::StoreTest::TearDown();
    }

    // Writes a main scene whose manifest is the basic one plus the given records, and returns its
    // name and its folder with native separators. insert() replaces an existing key, so a record
    // wins over a basic value of the same name.
    QPair<QString, QString> scene(int index, const QJsonObject &records)
    {
        QJsonObject manifest = SceneTest::basicManifest();
        manifest.insert("DeviceUUID", "Tazmer");
        manifest.insert("DeviceSerialNumber", "SER0001");
        for (auto it = records.begin(); it != records.end(); ++it)
            manifest.insert(it.key(), it.value());
        const QString name = SceneTest::sceneName(index);
        const QString folder = SceneTest::makeMainScene(name, manifest);
        // Checks that the store can read the scene back. It is an EXPECT because the ASSERT macros
        // cannot be used in a function that returns a value.
        EXPECT_FALSE(store->loadProfile(name).manifest.isEmpty());
        return {name, QDir::toNativeSeparators(folder)};
    }

    // Makes a scene the current one: the choice is saved to the device's configuration first, and
    // the pages are set up after that. It does not start the background, so callers follow it with
    // UpdateBackground().
    void use(const QPair<QString, QString> &chosen)
    {
        Utilities::saveDeviceConfig("Tazmer", chosen.first, chosen.second, "SER0001", QString());
        view->initPageWidget();
    }

    // Layer-0 pictures with the time they reached the device.
    QList<qint64> layerZeroTimes(int *stills = nullptr)
    {
        // Goes through the whole request log on each call, so the counts start at zero every time
        // and cover all that arrived since the last clearRequests().
        QList<qint64> times;
        int layerOne = 0;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            const QByteArray &bytes = request.record.payload;
            // The length 10 is given because the prefix holds two zero bytes: 3 + 2 + 5. Without
            // it the text would end after CRT. Payloads under 23 bytes are skipped so that at(22)
            // below stays in range.
            if (!bytes.startsWith(QByteArray("CRT\0\0BGPIC", 10)) || bytes.size() < 23)
                continue;
            // Byte 22 tells the layers apart: 0 is a streamed video frame, whose arrival time is
            // kept, and 1 is a still picture, which is only counted.
            if (bytes.at(22) == 0)
                times.append(request.receivedAtMs);
            else if (bytes.at(22) == 1)
                ++layerOne;
        }
        if (stills)
            *stills = layerOne;
        return times;
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
};

} // namespace

TEST_F(ScreenBackgroundPlayTest, AWholeScreenVideoStreamsAtMostTwentyFourFramesASecondUntilTheStillSceneReturns)
{
    const auto video = scene(1, {{"FullPixMap_VEDIO_DEV", "clip.mp4_VEDIO_TOP_DEV.mp4"},
                                 {"VEDIO_clipping_w_Full", 854},
                                 {"VEDIO_clipping_h_Full", 480},
                                 {"VEDIO_scale_w_Full", 1024},
                                 {"VEDIO_scale_h_Full", 600},
                                 {"Full_leftValue_VEDIO_DEV", 0},
                                 {"Full_rightValue_VEDIO_DEV", 100}});
    // The file name must match the FullPixMap_VEDIO_DEV record above. The folder came back with
    // native separators, so it is turned back before a Qt path is built on it.
    ASSERT_TRUE(QFile::copy(MediaFixtures::path("mpeg4_30_480"),
                            QDir::fromNativeSeparators(video.second) + "/Images/clip.mp4_VEDIO_TOP_DEV.mp4"));
    const auto still = scene(2, {{"TopPixMap_UI", "ui.jpg"}, {"TopPixMap_DEV", "dev.jpg"}});
    QImage picture(1024, 600, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QDir::fromNativeSeparators(still.second) + "/Images/ui.jpg"));
    ASSERT_TRUE(picture.save(QDir::fromNativeSeparators(still.second) + "/Images/dev.jpg"));

    KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel("Tazmer").value();
    description.modelKey = "Tazmer";
    description.serialNumber = "SER0001";
    // The device is attached under the model and serial number the view is created with, before
    // openDevice() looks for it.
    simulated = KXSimulatedDeviceHub::instance().attach(description);
    view = std::make_unique<KXDeviceDisplayWidget>("Tazmer", "SER0001");
    view->initWidget("Tazmer", 3);
    use(video);
    view->openDevice(description.vendorId, description.productId, "SER0001", description.usagePage,
                     description.usage, 0);
    ASSERT_TRUE(view->isDeviceOpen());
    // Drops whatever opening the device sent, so the log starts with the video.
    simulated->clearRequests();

    // Taken before the background starts, so no frame can be older than it. It is compared
    // directly with receivedAtMs, which needs both to be on the same clock.
    const qint64 startedMs = QDeadlineTimer::current().deadline();
    view->UpdateBackground();
    ASSERT_TRUE(view->fullScreenDecoder());
    // At the allowed rate 40 frames need roughly 1.6 seconds, long enough for a 30 fps stream to
    // be told from a 24 fps one.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return layerZeroTimes().size() >= 40; }, 30000));
    const QList<qint64> times = layerZeroTimes();
    // Every frame that arrived was sent after the start, at no more than 24 a second: the
    // 30 fps source is thinned however the device's writes bunch up.
    const qint64 elapsedMs = times.last() - startedMs;
    // The 2 allows for the frame at the very start and for rounding. Over 2000 ms the limit is 24
    // * 2000 / 1000 + 2 = 50, while an unthinned 30 fps source would send about 60.
    EXPECT_LE(times.size(), 24 * elapsedMs / 1000 + 2) << times.size() << " frames in " << elapsedMs << " ms";

    use(still);
    view->UpdateBackground();
    // Checked before any events are processed: the decoder has to be gone by the time
    // UpdateBackground() returns.
    EXPECT_EQ(view->fullScreenDecoder(), nullptr);
    int stills = 0;
    // The log is not cleared after the video, so a layer-1 picture sent during the stream would
    // count too. The wait needs exactly one; two seen in the same poll would let it time out.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        layerZeroTimes(&stills);
        return stills == 1;
    }, 10000));
}
