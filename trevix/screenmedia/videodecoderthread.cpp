/*
 * Plays one span of a video file in a loop and passes the decoded frames to the device view's
 * signal as images of their own. run() checks the placement, the file and the geometry, starts the
 * decoder and then sleeps on a wait condition, while the decoder's two handlers report through the
 * atomic flags and wake it. A pass that finishes by itself is followed by a close, a reopen and
 * the same range and geometry again. SetDone(true), a decode error or a pass without frames ends
 * the loop.
 */
#include "screenmedia/videodecoderthread.h"

#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "screenmedia/engine/backgroundvideokeys.h"
#include "screenmedia/engine/kxengineclock.h"
#include "screenmedia/engine/kxvideodecoder.h"

#include <QDebug>
#include <QImage>

#include <cmath>

namespace {

// Null stands for both cases, no controller and an owner that is not a display widget, so callers
// need one test.
KXDeviceDisplayWidget *viewOf(DeviceController *controller)
{
    return controller ? qobject_cast<KXDeviceDisplayWidget *>(controller->deviceOwner()) : nullptr;
}

int roundHalfAway(double value)
{
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(value));
}

} // namespace

VideoDecoderThread::VideoDecoderThread(const QString &videoPath, int area, DeviceController *controller,
                                       const VedioFloatPair &placement, QObject *parent)
    : FrameDecoderThread(parent), m_videoPath(videoPath), m_area(area), m_controller(controller), m_frameDevice(controller),
      m_placement(placement), m_clock(KxEngineClock::steady())
{
    // Taken here and not in run(): a background replaced between construction and start still
    // leaves this thread with the older number. Without a view it stays 0.
    if (KXDeviceDisplayWidget *view = viewOf(controller))
        m_generation = view->backgroundGeneration();
}

VideoDecoderThread::~VideoDecoderThread() = default;

void VideoDecoderThread::SetDone(bool done)
{
    // The flag changes under the mutex that run() holds from its last check to its wait, so the
    // wake-up cannot fall between the two.
    QMutexLocker locker(&m_wakeMutex);
    m_done.store(done);
    m_wake.wakeAll();
}

VedioFloatPair VideoDecoderThread::GetVedioFloatPairData() const
{
    QMutexLocker locker(&m_placementMutex);
    return m_placement;
}

void VideoDecoderThread::run()
{
    // The device and its view are looked at here, on start; the owner joins this thread
    // before either goes away, so the plain pointers stay valid while it runs.
    KXDeviceDisplayWidget *view = m_controller ? viewOf(m_controller.data()) : nullptr;
    if (!view) {
        qWarning() << "run: VideoDecoderThread: KXDeviceDisplayWidgetHandle null";
        return;
    }
    const VedioFloatPair placement = GetVedioFloatPairData();
    if (!(placement.rightValue > 0 && placement.leftValue >= 0 && placement.leftValue < placement.rightValue)) {
        qWarning() << "run: slider module CustomProgressBarHandle value error";
        return;
    }

    KxVideoDecoder decoder;
    decoder.setClock(m_clock);
    const std::string path = m_videoPath.toStdString();
    std::string error;
    decoder.setDecryptionKey(BackgroundVideoKeys::contentKey());
    if (!decoder.open(path, KxVideoOutputFormat::Rgb24, &error)) {
        qCritical() << "run: VideoDecoderThread: open failed:" << QString::fromStdString(error);
        return;
    }
    const KxVideoInfo info = decoder.info();
    if (info.width < kMinSide || info.height < kMinSide) {
        qWarning() << "run: VideoDecoderThread: resolution too small" << info.width << info.height;
        return;
    }
    // Each side has its own limit, so an upright 1080 x 1920 video is refused for its height.
    if (info.width > kMaxWidth || info.height > kMaxHeight) {
        qWarning().nospace() << "run: VideoDecoderThread: background video resolution exceeds 1080p, reject loading "
                             << info.width << "x" << info.height;
        return;
    }
    if (info.durationMs <= 0) {
        qWarning() << "run: VideoDecoderThread: unknown duration, cannot derive playback range";
        return;
    }
    // The two slider values are percents of the duration: 25 and 75 of a 60000 ms file give 15000
    // to 45000.
    const int64_t startMs = int64_t(placement.leftValue) * info.durationMs / 100;
    const int64_t endMs = int64_t(placement.rightValue) * info.durationMs / 100;
    if (!decoder.setPlaybackRange(startMs, endMs, KxPlaybackEndMode::Loop)) {
        qCritical() << "run: VideoDecoderThread: setPlaybackRange failed";
        return;
    }
    // The clipping sides are divisors just below, so a zero must not get past this test.
    if (placement.clippingW < 2 || placement.clippingH < 2 || placement.scaleW < 1 || placement.scaleH < 1
        || !decoder.setViewfinder(placement.scaleW, placement.scaleH, 0, 0, 0)) {
        qWarning() << "run: VideoDecoderThread: initial geometry invalid, frames will not be delivered";
        return;
    }
    // The clipped part of the source is to fill the scaled area, so the whole picture is scaled
    // and moved left and up by the clip's offset. A 1920 x 1080 video clipped to 960 x 540 at
    // 480,270 for a 480 x 270 area has factors of 0.5 and is placed at -240,-135 with 960 x 540.
    // The two factors are independent, so a clip of other proportions is stretched.
    const double sx = double(placement.scaleW) / placement.clippingW;
    const double sy = double(placement.scaleH) / placement.clippingH;
    const int rectX = roundHalfAway(-placement.clippingX * sx);
    const int rectY = roundHalfAway(-placement.clippingY * sy);
    const int rectW = roundHalfAway(info.width * sx);
    const int rectH = roundHalfAway(info.height * sy);
    if (!decoder.setVideoRect(rectX, rectY, rectW, rectH)) {
        qWarning() << "run: VideoDecoderThread: initial geometry invalid, frames will not be delivered";
        return;
    }

    const bool throttle = info.fps > kThrottleAboveFps;
    const int64_t startedMs = m_clock->nowMs();
    // Shared, so that copies of the handler count on with the same tick; -1 lets the first frame
    // through at tick 0. The handler is set once, so tick and start time run on across reopened
    // passes.
    auto lastTick = std::make_shared<int64_t>(-1);
    const float x = float(placement.devPosX);
    const float y = float(placement.devPosY);
    DeviceController *device = m_frameDevice;
    const quint64 generation = m_generation;
    decoder.setFrameHandler([this, view, throttle, startedMs, lastTick, x, y, device, generation](KxFramePtr frame) {
        if (m_done.load() || !frame || frame->isEmpty())
            return;
        // Counted ahead of the thinning: the loop below asks whether the decoder gave frames at
        // all, not how many were sent.
        m_delivered.fetch_add(1);
        if (throttle) {
            // The first frame of each tick passes and the rest are dropped. At 60 frames a second
            // those at 0, 16 and 33 ms all fall in tick 0, and the one at 50 ms opens tick 1.
            const int64_t tick = (m_clock->nowMs() - startedMs) * kThrottledFps / 1000;
            if (tick == *lastTick)
                return;
            *lastTick = tick;
        }
        const QImage wrapped(frame->data(), frame->width(), frame->height(), frame->stride(), QImage::Format_RGB888);
        if (wrapped.isNull())
            return;
        // The wrapped image merely points into the frame's buffer; the deep copy lets it outlive
        // the frame.
        emit view->sigSendData2Dev_Vedio(wrapped.copy(), x, y, device, generation);
    });
    decoder.setEventHandler([this](KxVideoEvent event, const std::string &text) {
        if (event == KxVideoEvent::Finished) {
            m_ended.store(true);
        } else {
            qCritical() << "run: VideoDecoderThread: decode error:" << QString::fromStdString(text);
            m_error.store(true);
        }
        // The flag is stored before the mutex is taken, so run() either sees it in its check or is
        // already waiting when the wake-up comes.
        QMutexLocker locker(&m_wakeMutex);
        m_wake.wakeAll();
    });

    while (!m_done.load()) {
        // Cleared before every start, or the end of the last pass would end the new one at once.
        m_ended.store(false);
        m_error.store(false);
        m_delivered.store(0);
        if (!decoder.start(&error)) {
            qCritical() << "run: VideoDecoderThread: start failed:" << QString::fromStdString(error);
            return;
        }
        while (!m_done.load() && !m_ended.load() && !m_error.load()) {
            QMutexLocker locker(&m_wakeMutex);
            if (m_done.load() || m_ended.load() || m_error.load())
                break;
            m_wake.wait(&m_wakeMutex, kWakeIntervalMs);
        }
        if (m_done.load() || m_error.load())
            break;
        // A file that finishes without a frame would otherwise be reopened again and again with no
        // pause.
        if (m_delivered.load() == 0) {
            qWarning() << "run: VideoDecoderThread: no deliverable frames, stopping loop";
            break;
        }
        // Key, range and geometry are set anew for the reopened file; the clock and both handlers
        // stay from the first set-up.
        decoder.stop();
        decoder.close();
        decoder.setDecryptionKey(BackgroundVideoKeys::contentKey());
        if (!decoder.open(path, KxVideoOutputFormat::Rgb24, &error)) {
            qCritical() << "run: VideoDecoderThread: reopen failed:" << QString::fromStdString(error);
            return;
        }
        if (!decoder.setPlaybackRange(startMs, endMs, KxPlaybackEndMode::Loop)) {
            qCritical() << "run: VideoDecoderThread: setPlaybackRange failed";
            return;
        }
        if (!decoder.setViewfinder(placement.scaleW, placement.scaleH, 0, 0, 0)
            || !decoder.setVideoRect(rectX, rectY, rectW, rectH)) {
            qWarning() << "run: VideoDecoderThread: geometry apply failed after reopen";
            return;
        }
    }
    decoder.stop();
    decoder.close();
}
