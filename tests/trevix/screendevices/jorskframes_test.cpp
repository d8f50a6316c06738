// Frames of the Jorsk screen on a simulated device: composed on a manual tick, handed over
// only when something changed (and every hundredth unchanged tick), written as one JPEG
// turned a quarter turn, through a one-slot mailbox that always sends the newest frame.
#include "devicecontrol/devicecontroller.h"
#include "jorskscreen_fixture.h"

#include "screendevices/jorsk/jorskdeviceframesendthread.h"
#include "screendevices/jorsk/jorskdeviceimagedisplaywidget.h"
#include "screendevices/jorsk/jorskpulldownpanel.h"
#include "testenvironment.h"

#include <QLabel>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTransform>

namespace {

QImage solid(const QColor &colour)
{
    QImage image(1920, 408, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST_F(JorskScreenTest, OnlyChangedFramesAndEveryHundredthTickReachTheSender)
{
    writeScene({});
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    show(screen);
    JorskDeviceFrameSendThread *sender = screen->sender();
    screen->refreshDeviceFrame();
    EXPECT_EQ(sender->submittedCount(), 1) << "the first frame after the device opened";
    screen->refreshDeviceFrame();
    EXPECT_FALSE(screen->lastCompositionChanged());
    for (int tick = 2; tick < 100; ++tick)
        screen->refreshDeviceFrame();
    EXPECT_EQ(sender->submittedCount(), 1);
    screen->refreshDeviceFrame();
    EXPECT_EQ(sender->submittedCount(), 2) << "the hundredth unchanged tick sends again";

    // One key's new picture redraws its region only, over the cached base.
    screen->keys().at(4)->markDeviceImageDirty();
    screen->refreshDeviceFrame();
    EXPECT_EQ(sender->submittedCount(), 3);
    EXPECT_EQ(screen->lastDirtyRegionCount(), 1);
    EXPECT_FALSE(screen->lastBaseRebuilt());

    // A new background rebuilds the base; the overlay counter forces a new frame as well.
    screen->setDeviceBackgroundFrame(solid(Qt::red));
    screen->refreshDeviceFrame();
    EXPECT_TRUE(screen->lastBaseRebuilt());
    EXPECT_EQ(screen->lastDirtyRegionCount(), 0);
    screen->markOverlayChanged();
    screen->refreshDeviceFrame();
    EXPECT_EQ(sender->submittedCount(), 5);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return framesSent().size() >= 1; }, 10000));
}

// What the device receives is the composed frame, a quarter turn clockwise, as a JPEG.
TEST_F(JorskScreenTest, TheDeviceGetsTheFrameTurnedAsOneJpeg)
{
    writeScene({});
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    show(screen);
    screen->setSoftwareBackgroundFrame(solid(QColor(200, 30, 40)));
    QSignalSpy shown(screen, &JorskShowWidget::sigSendDeviceImage);
    screen->refreshDeviceFrame();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shown.count() >= 1; }, 10000));
    const QList<QByteArray> frames = framesSent();
    ASSERT_EQ(frames.size(), 1);
    const QImage received = QImage::fromData(frames.first(), "JPG");
    ASSERT_EQ(received.size(), QSize(408, 1920));
    const QImage upright = received.transformed(QTransform().rotate(-90));
    ASSERT_EQ(upright.size(), QSize(1920, 408));
    const QImage composed = shown.first().first().value<QImage>();
    for (const QPoint &probe : {QPoint(1500, 12), QPoint(30, 395), QPoint(960, 200)}) {
        const QColor want = composed.pixelColor(probe), got = upright.pixelColor(probe);
        EXPECT_NEAR(got.red(), want.red(), 24) << probe.x() << "," << probe.y();
        EXPECT_NEAR(got.green(), want.green(), 24);
        EXPECT_NEAR(got.blue(), want.blue(), 24);
    }
    EXPECT_NEAR(upright.pixelColor(1500, 12).red(), 200, 24) << "the background behind the top bar";
    // The window of the frames sent shows it unscaled.
    EXPECT_EQ(screen->deviceImageWindow()->size(), QSize(1920, 408));
    EXPECT_FALSE(screen->deviceImageWindow()->label()->pixmap().isNull());
}

// Three frames handed over while an earlier one is being encoded: the report of the frame in
// flight knows a newer one waits, and the next frame written is the third.
TEST_F(JorskScreenTest, TheSenderWritesTheNewestOfTheWaitingFrames)
{
    openScreen();
    QSemaphore entered, release;
    JorskDeviceFrameSendThread sender(view->currentController());
    sender.setEncoder([&](const QImage &frame) {
        const QByteArray name = frame.text(QStringLiteral("n")).toLatin1();
        if (name == "first") {
            entered.release();
            release.acquire();
        }
        return name;
    });
    QList<QPair<QByteArray, bool>> reports;
    QObject::connect(&sender, &JorskDeviceFrameSendThread::frameSent, &sender,
                     [&](const QImage &frame, qint64, qint64, qint64, int, bool, bool sent, bool pending) {
                         reports.append({frame.text(QStringLiteral("n")).toLatin1(), pending});
                         EXPECT_TRUE(sent);
                     });
    sender.start();
    const auto frame = [](const char *name) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.setText(QStringLiteral("n"), QString::fromLatin1(name));
        return image;
    };
    sender.submitFrame(frame("first"), 1, true);
    ASSERT_TRUE(entered.tryAcquire(1, 10000));
    sender.submitFrame(frame("second"), 2, false);
    sender.submitFrame(frame("third"), 3, false);
    sender.submitFrame(frame("fourth"), 4, false);
    release.release();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return reports.size() >= 2; }, 10000));
    EXPECT_EQ(reports.at(0), qMakePair(QByteArray("first"), true));
    EXPECT_EQ(reports.at(1), qMakePair(QByteArray("fourth"), false));
    sender.stop();
    sender.wait();
    EXPECT_EQ(framesSent(), (QList<QByteArray>{"first", "fourth"}));
}

TEST_F(JorskScreenTest, AClosedDeviceGetsNothingAndAPendingFrameDiesWithStop)
{
    JorskDeviceFrameSendThread sender(nullptr);
    QSignalSpy reports(&sender, &JorskDeviceFrameSendThread::frameSent);
    sender.start();
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    sender.submitFrame(image, 0, true);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return reports.count() >= 1; }, 10000));
    EXPECT_FALSE(reports.first().at(6).toBool()) << "nothing written without a device";
    EXPECT_TRUE(reports.first().at(5).toBool()) << "reconnect is reported";
    sender.stop();
    sender.submitFrame(image, 0, false);
    EXPECT_TRUE(sender.wait(10000));
}

TEST_F(JorskScreenTest, ThePullDownOverlaySlidesInFromAboveTheFrame)
{
    JorskShowWidget *screen = looseScreen();
    screen->setSoftwareBackgroundFrame(solid(Qt::black));
    const QImage closed = screen->getDeviceImage().copy();
    screen->setPullDownProgress(0.0005);
    EXPECT_EQ(screen->getDeviceImage(), closed) << "no overlay below the threshold";
    screen->setPullDownProgress(0.5);
    const QImage half = screen->getDeviceImage();
    // The panel's body reaches down to y = 210 (420 x 0.5 - 420 + 420).
    EXPECT_NE(half.pixelColor(960, 150), closed.pixelColor(960, 150));
    EXPECT_EQ(half.pixelColor(960, 260), closed.pixelColor(960, 260));
    EXPECT_FALSE(screen->pullDown()->isHidden());
}
