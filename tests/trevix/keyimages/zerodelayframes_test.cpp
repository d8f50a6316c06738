// Animations whose frames say 0 ms (made by ffmpeg, their frame delays then set to 0): a GIF
// and a WebP. Qt's GIF reader takes a 0 ms frame for 100 ms, its WebP reader keeps 0 ms. On
// what the movie reports, each frame step still waits the pacing level on a view's timer,
// three ticks on the card strip's, the 16 ms floor on the virtual device, and nothing more
// than the reported delay on a key's own timer.
#include "keyimagetestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"

#include "deviceview/kxactioncanvasvirtualdevicelabel.h"
#include "keyimages/keypacketcounter.h"
#include "keyimages/keystripanimationhost.h"

#include <QImageReader>
#include <QMovie>
#include <QTimer>

using namespace KeyImageTest;

namespace {

// Every frame delay of the GIF (graphic control extensions) or WebP (ANMF chunks) becomes
// 0; false when the file has none.
bool zeroFrameDelays(const QString &path)
{
    QByteArray bytes = SceneTest::readFile(path);
    const bool gif = path.endsWith(QLatin1String(".gif"));
    const QByteArray tag = gif ? QByteArray("\x21\xF9\x04") : QByteArray("ANMF");
    const int offset = gif ? 4 : 20; // the delay's first byte (two bytes in a GIF, three in a WebP)
    const int length = gif ? 2 : 3;
    int patched = 0;
    for (int at = bytes.indexOf(tag); at >= 0 && at + offset + length <= bytes.size(); at = bytes.indexOf(tag, at + 1)) {
        for (int i = 0; i < length; ++i)
            bytes[at + offset + i] = 0;
        ++patched;
    }
    return patched > 0 && SceneTest::writeFile(path, bytes);
}

// The delay the reader reports for the file's first frame (the one a movie plays; a movie's
// own figure is lowered by the time its decoding took, so it shrinks on a busy machine).
int reportedDelay(const QString &path)
{
    QImageReader reader(path);
    return reader.canRead() && !reader.read().isNull() ? reader.nextImageDelay() : -1;
}

class FakeCardStrip : public QWidget, public KeyStripAnimationHost
{
public:
    QTimer *stripFrameTimer() override { return &timer; }
    QTimer timer;
};

class ZeroDelayFrames : public OutputFixture
{
protected:
    static constexpr const char *kModel = "Trevix[VelkorSV3]";

    void SetUp() override
    {
        OutputFixture::SetUp();
        KeyPacketCounter::reset();
        KeyImageComposer::setPacingLevel(3);
        view.timer.setInterval(10);
        ASSERT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=72x72:rate=10", "-frames:v", "3", imagesFolder + "/zero.gif"}))
            << "ffmpeg makes the fixtures";
        ASSERT_TRUE(zeroFrameDelays(imagesFolder + "/zero.gif"));
        files << QStringLiteral("zero.gif");
        if (MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=72x72:rate=10", "-frames:v", "3", "-loop", "0", imagesFolder + "/zero.webp"})) {
            ASSERT_TRUE(zeroFrameDelays(imagesFolder + "/zero.webp"));
            files << QStringLiteral("zero.webp");
        }
        for (const QString &file : std::as_const(files)) {
            QMovie movie(imagesFolder + "/" + file);
            ASSERT_EQ(movie.frameCount(), 3) << file.toStdString();
        }
        ASSERT_TRUE(savePng(imagesFolder + "/still.png", filled({96, 96}, Qt::blue)));
    }

    int delayOf(const QString &file) const { return reportedDelay(imagesFolder + "/" + file); }

    void TearDown() override
    {
        KeyImageComposer::setPacingLevel(3);
        OutputFixture::TearDown();
    }

    FakeView view;
    QStringList files;
};

} // namespace

TEST_F(ZeroDelayFrames, TheReadersReport)
{
    EXPECT_EQ(delayOf("zero.gif"), 100) << "Qt's GIF reader reads a 0 ms frame as 100 ms";
    if (!files.contains("zero.webp"))
        GTEST_SKIP() << "ffmpeg without WebP";
    EXPECT_EQ(delayOf("zero.webp"), 0);
}

TEST_F(ZeroDelayFrames, ViewTimerWaitsThePacingLevel)
{
    for (const QString &file : std::as_const(files)) {
        for (int level : {3, 4, 5}) {
            SCOPED_TRACE(file.toStdString() + " level " + std::to_string(level));
            KeyImageComposer::setPacingLevel(level);
            openModel(kModel, 2);
            liveDevice->setParent(&view);
            install(*outputKey, {file});
            static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie();
            ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
            outputKey->onViewFrameTick();
            const int delay = outputKey->model().image().frameCache().frameValues.value(0, -1);
            ASSERT_GE(delay, 0);
            ASSERT_LE(delay, delayOf(file));
            const int ticks = qMax(level, (10 + 2 * delay) / 20);
            EXPECT_EQ(outputKey->model().image().frameCountdown(), ticks) << "never fewer ticks than the level";
            // One new frame after that many ticks.
            for (int tick = 0; tick < ticks; ++tick)
                outputKey->onViewFrameTick();
            EXPECT_EQ(outputKey->currentFrameIndex(), 0);
            outputKey->onViewFrameTick();
            EXPECT_EQ(outputKey->currentFrameIndex(), 1);
        }
    }
}

TEST_F(ZeroDelayFrames, CardStripWaitsAtLeastThreeTicks)
{
    for (const QString &file : std::as_const(files)) {
        SCOPED_TRACE(file.toStdString());
        FakeCardStrip strip;
        strip.timer.setInterval(40);
        openModel(QStringLiteral("Tazmer"), 2);
        liveDevice->setParent(&view);
        outputKey->setManagementWidget(&strip);
        install(*outputKey, {file});
        outputKey->TolvaneTryToStartMotionGraphMovie();
        ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
        QMetaObject::invokeMethod(&strip.timer, "timeout");
        const int delay = outputKey->model().image().frameCache().frameValues.value(0, -1);
        ASSERT_GE(delay, 0);
        const int ticks = (40 + 2 * delay) / 80;
        EXPECT_EQ(outputKey->model().image().frameCountdown(), ticks < 4 ? 3 : ticks);
    }
}

TEST_F(ZeroDelayFrames, OwnTimerTakesTheDelayAndTheVirtualKeyAtLeast16Ms)
{
    for (const QString &file : std::as_const(files)) {
        SCOPED_TRACE(file.toStdString());
        const int delay = delayOf(file);
        openModel(kModel, 2);
        install(*outputKey, {"still.png"});
        outputKey->tryToStartMotionGraphMovieFrom(file);
        ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
        outputKey->model().image().tickOwnFrameTimer();
        const int stored = outputKey->model().image().frameCache().frameValues.value(0, -1);
        ASSERT_GE(stored, 0);
        ASSERT_LE(stored, delay);
        EXPECT_EQ(outputKey->model().image().ownFrameTimerInterval(), stored) << "the frame's own delay, with no floor";
        if (delay == 0) {
            EXPECT_EQ(outputKey->model().image().ownFrameTimerInterval(), 0);
        }

        KXActionCanvasVirtualDeviceLabel virtualKey(nullptr);
        virtualKey.setLocation(4);
        virtualKey.setCurrentProfilePath(sceneFolder);
        install(virtualKey, {file});
        virtualKey.tryToStartMotionGraphMovie();
        ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(virtualKey).isMotionGraph());
        virtualKey.stepAnimation();
        const int virtualDelay = virtualKey.model().image().frameCache().frameValues.value(0, -1);
        EXPECT_EQ(virtualKey.model().image().ownFrameTimerInterval(), qMax(16, virtualDelay)) << "the window's frames last at least 16 ms";
        if (delay == 0) {
            EXPECT_EQ(virtualKey.model().image().ownFrameTimerInterval(), 16);
        }
    }
}
