#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>

class QThread;

// One background frame waiting for the device: the picture, its position on the device
// screen and one 64-bit word, 0 when queued.
struct sendVedio_IMAGEInfo
{
    QImage image;
    float x = 0;
    float y = 0;
    quint64 word = 0;
};

// The frame queue and sender thread of a device view whose device takes its background as
// a stream of frames. Decoder threads add frames; the sender takes the oldest one, writes it
// and spends at least 31 ms on each, so a slow device never builds a backlog: at most three
// frames wait, and a frame for a position that is already queued replaces that one.
class BackgroundFrameSender
{
public:
    static constexpr int kMaxQueuedFrames = 3;
    static constexpr qint64 kMinFrameMs = 31;
    static constexpr int kEffectStepLimit = 24;

    // The time source of the pacing; tests replace it so they never wait.
    struct Clock
    {
        std::function<qint64()> nowMs;
        std::function<void(qint64 ms)> sleepMs;
        static Clock system();
    };
    // Composes and writes one frame (on the sender thread).
    using WriteFrame = std::function<void(const sendVedio_IMAGEInfo &frame)>;

    explicit BackgroundFrameSender(WriteFrame write, Clock clock = Clock::system());
    ~BackgroundFrameSender();
    BackgroundFrameSender(const BackgroundFrameSender &) = delete;
    BackgroundFrameSender &operator=(const BackgroundFrameSender &) = delete;

    // With the queue's lock held by the caller (addFrame): replaces the queued frame at the same position
    // (exact equality of x and y), else drops the oldest frames down to two and appends.
    void enqueueBackgroundFrame(const sendVedio_IMAGEInfo &frame);
    // What a producer does: enqueue under the lock, then wake one waiter.
    void addFrame(const sendVedio_IMAGEInfo &frame);
    void clearQueue();
    QList<sendVedio_IMAGEInfo> queuedFrames() const;

    // While set, an empty queue repeats the last frame, up to kEffectStepLimit times.
    void setEffectEnabled(bool enabled);
    int effectSteps() const;
    // Key press effects: while a key is held the loop is not idle and an empty queue repeats
    // the last frame (with the effects drawn in) for as long as it stays so; once idle
    // again it repeats it at most kEffectStepLimit more times, so released effects finish.
    // Idle from the start. Either change restarts the count and wakes the loop.
    void setIdle(bool idle);
    bool isIdle() const;

    // The scene's device picture the sender shows while no video plays (what a key press
    // effect is drawn on): loaded when the sender starts and again, in a cycle without a new
    // frame that then writes nothing, whenever the path changes. A picture that does not
    // load is a black 854 x 480 one. Off until a path is first set.
    void setBasePicturePath(const QString &path);
    static QImage loadBasePicture(const QString &path);

    void backgroundThreadRun();
    // Idempotent; joins the thread.
    void stopBackgroundThread();
    bool isRunning() const;

private:
    void backgroundThreadLoop();

    WriteFrame m_write;
    Clock m_clock;
    mutable QMutex m_mutex;
    QWaitCondition m_wait;
    QList<sendVedio_IMAGEInfo> m_frameQueue;
    sendVedio_IMAGEInfo m_lastFrame;
    bool m_hasLastFrame = false;
    bool m_effect = true;
    bool m_idle = true;
    bool m_stop = false;
    int m_effectSteps = 0;
    QThread *m_thread = nullptr;
    bool m_baseEnabled = false;
    QString m_basePath;       // wanted, under m_mutex
    QString m_loadedBasePath; // the sender thread's own
};
