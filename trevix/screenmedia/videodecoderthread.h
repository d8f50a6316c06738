#pragma once

#include "devicemodels/backgroundmediarecords.h"
#include "deviceview/framedecoderthread.h"

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class DeviceController;
class KxEngineClock;

// Plays one background video on one area of a screen device: the chosen span of the file in
// a loop, cut and scaled to the area by the video engine, each frame emitted through the
// device view's sigSendData2Dev_Vedio with the view's background generation of the time the
// thread was made (so frames of a replaced background are dropped by the view). Sources
// faster than 26 frames a second are thinned to 24. Every failure ends the thread after one
// log line; the device keeps whatever it last showed.
class VideoDecoderThread : public FrameDecoderThread
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 1920;
    static constexpr int kMaxHeight = 1080;
    static constexpr int kMinSide = 16;
    static constexpr double kThrottleAboveFps = 26.0;
    static constexpr int kThrottledFps = 24;
    static constexpr int kWakeIntervalMs = 200;

    VideoDecoderThread(const QString &videoPath, int area, DeviceController *controller, const VedioFloatPair &placement,
                       QObject *parent = nullptr);
    ~VideoDecoderThread() override;

    void SetDone(bool done) override;
    VedioFloatPair GetVedioFloatPairData() const override;
    QString videoPath() const override { return m_videoPath; }
    int area() const { return m_area; }
    quint64 generation() const { return m_generation; }

    // The clock of the pacing and of the thinning (tests give one that never waits);
    // before start.
    void setClock(std::shared_ptr<KxEngineClock> clock) { m_clock = std::move(clock); }

protected:
    void run() override;

private:
    QString m_videoPath;
    int m_area;
    QPointer<DeviceController> m_controller;
    DeviceController *m_frameDevice;
    quint64 m_generation = 0;
    VedioFloatPair m_placement;
    mutable QMutex m_placementMutex;
    QMutex m_wakeMutex;
    QWaitCondition m_wake;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_error{false};
    std::atomic<int> m_delivered{0};
    std::shared_ptr<KxEngineClock> m_clock;
};
