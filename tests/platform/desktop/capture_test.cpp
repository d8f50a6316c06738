#include "desktoptestsupport.h"
#include "probewindow.h"

#include "kxlibrary/screencapturer.h"
#include "kxlibrary/volumecontroller.h"
#include "os/systemaudiocapture.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QStandardPaths>

#include <cmath>

#include <gtest/gtest.h>

namespace {

class ColouredWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(250, 20, 20)); }
};

} // namespace

TEST(ScreenCapturer, DeliversOnePictureOfTheScreenPerRequest)
{
    REQUIRE_X_DISPLAY();
    ColouredWindow window;
    window.setGeometry(0, 0, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settleEvents();

    ScreenCapturer capturer;
    QSignalSpy done(&capturer, &ScreenCapturer::sigCaptureComplete);
    capturer.captureScreen();
    capturer.captureScreen();
    EXPECT_TRUE(done.isEmpty()) << "answers come from the event loop, after the request";
    ASSERT_TRUE(waitUntil([&] { return done.size() == 2; }));

    const QByteArray text = done.first().at(0).toByteArray();
    const QByteArray prefix("data:image/jpeg;base64,");
    ASSERT_TRUE(text.startsWith(prefix));
    QImage image;
    ASSERT_TRUE(image.loadFromData(QByteArray::fromBase64(text.mid(prefix.size())), "JPEG"));
    EXPECT_EQ(image.size(), QSize(1920, 1080));
    const QColor inside = image.pixelColor(window.mapToGlobal(QPoint(150, 100)));
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 60);
}

TEST(SystemAudioCapture, HearsWhatTheLoudspeakerPlays)
{
    REQUIRE_PRIVATE_SOUND_SERVER();
    const QString pacat = QStandardPaths::findExecutable(QStringLiteral("pacat"));
    if (pacat.isEmpty())
        GTEST_SKIP() << "pacat (pulseaudio-utils) is needed to play a test tone";
    ASSERT_TRUE(VolumeController().setLoudspeakerMute(false));
    ASSERT_TRUE(VolumeController().setLoudspeakerVolume(100));

    SystemAudioCapture capture;
    float loudest = 0;
    QObject::connect(&capture, &SystemAudioCapture::sigSamples, [&](const QVector<float> &samples) {
        for (float s : samples)
            loudest = std::max(loudest, std::abs(s));
    });
    ASSERT_TRUE(capture.start());
    EXPECT_TRUE(capture.isCapturing());

    // Two seconds of a 440 Hz tone at half scale, played into the default loudspeaker.
    QByteArray tone;
    for (int i = 0; i < 2 * 44100; ++i) {
        const qint16 sample = qint16(16384 * std::sin(2 * M_PI * 440 * i / 44100.0));
        for (int channel = 0; channel < 2; ++channel)
            tone.append(reinterpret_cast<const char *>(&sample), 2);
    }
    QProcess player;
    player.start(pacat, {QStringLiteral("--playback"), QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                         QStringLiteral("--channels=2")});
    ASSERT_TRUE(player.waitForStarted(10000));
    player.write(tone);
    player.closeWriteChannel();
    EXPECT_TRUE(waitUntil([&] { return loudest > 0.3f; }, 10000)) << "loudest sample " << loudest;
    player.waitForFinished(10000);
    capture.stop();
    EXPECT_FALSE(capture.isCapturing());
    EXPECT_LT(loudest, 0.7f);
}
