// The screen-region recorder on the X server: an animated window recorded for two seconds
// plays for as long as it was recorded, with the circle mask's corners black; Escape on
// the capture overlay stops a recording through its toolbar.
#include "capture/capturetoolbar.h"
#include "screenmedia/editor/grabprogram.h"
#include "screenmedia/editor/kxtolbrincaptool.h"
#include "screenmedia/engine/kxvideodecoder.h"
#include "animatedwindow.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Decodes the one frame the decoder gives for a time in milliseconds. A failed or empty decode
// comes back as a null QImage, so callers check isNull() before reading pixels.
QImage frameAt(const QString &path, int64_t ms)
{
    KxFramePtr frame = KxVideoDecoder::decodeOneFrame(path.toStdString(), KxVideoOutputFormat::Rgb24, std::string(), ms);
    if (!frame || frame->isEmpty())
        return QImage();
    // A QImage built on outside memory does not own it, so copy() takes the pixels before the
    // frame is released on return. The stride is passed because rows may be longer than width * 3
    // bytes.
    return QImage(frame->data(), frame->width(), frame->height(), frame->stride(), QImage::Format_RGB888).copy();
}

class Toolbar : public QWidget, public CaptureToolbar
{
    Q_OBJECT

public:
    // Borrows the recorder without owning it, so the recorder has to outlive the toolbar.
    explicit Toolbar(QWidget *parent, grabProgram *recording) : QWidget(parent), m_recording(recording) {}

    // Asks the recorder to finish, then blocks until its thread has ended. A caller can therefore
    // rely on isFinished() as soon as this returns.
    void StopRecordThread() override
    {
        m_recording->setDone(true);
        m_recording->wait();
    }

private:
    grabProgram *m_recording;
};

} // namespace

TEST(ScreenRecorder, ARecordingPlaysAsLongAsItWasMadeWithBlackCorners)
{
    // A window whose colour changes every 30 ms.
    AnimatedWindow window([](QPainter &painter, const QRect &area, int step) {
        // The hue moves 17 degrees a step and wraps at 360, so step 22 gives 374 % 360 = 14.
        // Saturation and value stay at 255, which the brightness check at the centre relies on.
        painter.fillRect(area, QColor::fromHsv((step * 17) % 360, 255, 255));
    }, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(100, 100, 240, 240);
    window.show();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window.isVisible(); }, 5000));
    QTemporaryDir folder;
    const QString out = folder.filePath("CAP.mov");
    // A QRect made from two points includes both of them: 339 - 100 + 1 = 240 pixels each way, the
    // same area as the window's geometry.
    grabProgram recording(QRect(QPoint(100, 100), QPoint(339, 339)), out, true);
    QElapsedTimer wall;
    wall.start();
    recording.start(QThread::InheritPriority);
    // Two seconds of recording, the event loop serving the grabs.
    TestEnvironment::processEventsUntil([&] { return wall.elapsed() >= 2000; }, 10000);
    recording.setDone(true);
    recording.wait();
    // Read after wait(), so the time the thread takes to finish counts as well. The tolerance
    // below is a tenth of this value, about 200 ms for a two-second recording.
    const qint64 recordedMs = wall.elapsed();
    ASSERT_TRUE(recording.succeeded());

    KxVideoInfo info;
    std::string error;
    ASSERT_TRUE(KxVideoDecoder::probeInfo(out.toStdString(), std::string(), &info, &error)) << error;
    EXPECT_EQ(info.width, 240);
    EXPECT_EQ(info.height, 240);
    EXPECT_NEAR(double(info.durationMs), double(recordedMs), recordedMs * 0.1)
        << info.durationMs << " ms of video for " << recordedMs << " ms of recording";
    const QImage first = frameAt(out, 500);
    ASSERT_FALSE(first.isNull());
    // The outermost pixels of a 240-pixel frame are 0 and 239. The limit is on the sum of the
    // three channels, so a corner may be slightly off pure black.
    for (QPoint corner : {QPoint(0, 0), QPoint(239, 0), QPoint(0, 239), QPoint(239, 239)}) {
        const QColor colour = first.pixelColor(corner);
        EXPECT_LT(colour.red() + colour.green() + colour.blue(), 40) << corner.x() << "," << corner.y();
    }
    // A fully saturated colour at full value has at least one channel at 255, whatever its hue.
    // Taking the largest channel makes the check independent of which step was on screen.
    const QColor centre = first.pixelColor(120, 120);
    EXPECT_GT(std::max({centre.red(), centre.green(), centre.blue()}), 150);
}

TEST(ScreenRecorder, EscapeOnTheOverlayStopsTheRecording)
{
    QTemporaryDir folder;
    grabProgram recording(QRect(0, 0, 64, 64), folder.filePath("CAP.mov"), false);
    auto *overlay = new kxtolbrinCapTool(nullptr);
    // The test never deletes the overlay itself. The QPointer turns null when the overlay is
    // destroyed, which is how the end of the test sees it go.
    QPointer<kxtolbrinCapTool> alive(overlay);
    // The overlay is the toolbar's parent, so Qt deletes the toolbar along with it.
    overlay->setToolbar(new Toolbar(overlay, &recording));
    overlay->show();
    recording.start(QThread::InheritPriority);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recording.isRunning(); }, 5000));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, and the toolbar's stop waits for the thread,
    // so the next line can check for a finished recording without running the event loop.
    QCoreApplication::sendEvent(overlay, &escape);
    EXPECT_TRUE(recording.isFinished());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return alive.isNull(); }, 5000));
}

#include "screenrecorder_test.moc"
