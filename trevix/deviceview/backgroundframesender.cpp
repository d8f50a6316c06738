/*
 * Passes background frames from producers to one sender thread, which paces its writes. Producers
 * change m_frameQueue under m_mutex and wake the thread; the loop picks a frame under that lock,
 * then writes and sleeps with it released. With an empty queue the loop either repeats
 * m_lastFrame, so that key effects keep being drawn, or waits on m_wait. The mutex does not cover
 * m_thread, so starting and stopping belong to one owning thread.
 */
#include "deviceview/backgroundframesender.h"

#include <QElapsedTimer>
#include <QThread>

BackgroundFrameSender::Clock BackgroundFrameSender::Clock::system()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    Clock clock;
    clock.nowMs = [timer] { return timer->elapsed(); };
    clock.sleepMs = [](qint64 ms) { QThread::msleep(ulong(ms)); };
    return clock;
}

BackgroundFrameSender::BackgroundFrameSender(WriteFrame write, Clock clock)
    : m_write(std::move(write)), m_clock(std::move(clock))
{
}

BackgroundFrameSender::~BackgroundFrameSender()
{
    // The loop uses the queue, the mutex and m_write until it ends, so it has to be joined before
    // the members are destroyed.
    stopBackgroundThread();
}

void BackgroundFrameSender::enqueueBackgroundFrame(const sendVedio_IMAGEInfo &frame)
{
    // A replacement keeps the old frame's turn: with (0,0) and (0,240) waiting, a new (0,0) frame
    // is still sent first.
    for (sendVedio_IMAGEInfo &queued : m_frameQueue) {
        if (queued.x == frame.x && queued.y == frame.y) {
            queued = frame;
            return;
        }
    }
    while (m_frameQueue.size() >= kMaxQueuedFrames)
        m_frameQueue.removeFirst();
    m_frameQueue.append(frame);
}

void BackgroundFrameSender::addFrame(const sendVedio_IMAGEInfo &frame)
{
    {
        QMutexLocker locker(&m_mutex);
        sendVedio_IMAGEInfo queued = frame;
        queued.word = 0;
        enqueueBackgroundFrame(queued);
    }
    m_wait.wakeOne();
}

void BackgroundFrameSender::clearQueue()
{
    QMutexLocker locker(&m_mutex);
    m_frameQueue.clear();
}

QList<sendVedio_IMAGEInfo> BackgroundFrameSender::queuedFrames() const
{
    QMutexLocker locker(&m_mutex);
    return m_frameQueue;
}

void BackgroundFrameSender::setEffectEnabled(bool enabled)
{
    QMutexLocker locker(&m_mutex);
    m_effect = enabled;
}

int BackgroundFrameSender::effectSteps() const
{
    QMutexLocker locker(&m_mutex);
    return m_effectSteps;
}

void BackgroundFrameSender::setIdle(bool idle)
{
    QMutexLocker locker(&m_mutex);
    m_idle = idle;
    m_effectSteps = 0;
    // Once its idle repeats are used up the thread sleeps in m_wait, so a key press needs this
    // wake-up for its effect to be drawn.
    m_wait.wakeAll();
}

bool BackgroundFrameSender::isIdle() const
{
    QMutexLocker locker(&m_mutex);
    return m_idle;
}

void BackgroundFrameSender::setBasePicturePath(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    m_baseEnabled = true;
    m_basePath = path;
}

QImage BackgroundFrameSender::loadBasePicture(const QString &path)
{
    QImage picture = path.isEmpty() ? QImage() : QImage(path);
    if (picture.isNull()) {
        picture = QImage(854, 480, QImage::Format_RGB32);
        picture.fill(Qt::black);
    }
    return picture;
}

void BackgroundFrameSender::backgroundThreadRun()
{
    if (m_thread)
        return;
    {
        QMutexLocker locker(&m_mutex);
        // Cleared before the thread starts, so that a sender that was stopped can run again.
        m_stop = false;
    }
    m_thread = QThread::create([this] { backgroundThreadLoop(); });
    m_thread->start(QThread::InheritPriority);
}

void BackgroundFrameSender::stopBackgroundThread()
{
    if (!m_thread)
        return;
    {
        QMutexLocker locker(&m_mutex);
        // Set under the mutex so that the loop cannot test m_stop, miss the wake-up and then go to
        // sleep.
        m_stop = true;
        m_wait.wakeAll();
    }
    // The lock must be released by now, because the loop needs it to see m_stop. A write in
    // progress and its pause are finished first.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

bool BackgroundFrameSender::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void BackgroundFrameSender::backgroundThreadLoop()
{
    QString basePath;
    {
        QMutexLocker locker(&m_mutex);
        if (m_baseEnabled) {
            basePath = m_basePath;
            m_lastFrame = sendVedio_IMAGEInfo();
            m_hasLastFrame = true;
        }
    }
    if (m_hasLastFrame) {
        // Loaded without the lock, so producers are not held up while the file is read.
        const QImage base = loadBasePicture(basePath);
        QMutexLocker locker(&m_mutex);
        m_lastFrame.image = base;
        m_loadedBasePath = basePath;
    }
    for (;;) {
        sendVedio_IMAGEInfo frame;
        bool reloadBase = false;
        {
            QMutexLocker locker(&m_mutex);
            for (;;) {
                // Stopping comes ahead of waiting frames; those are not written but stay in the
                // queue for a later run.
                if (m_stop)
                    return;
                if (!m_frameQueue.isEmpty()) {
                    frame = m_frameQueue.takeFirst();
                    m_lastFrame = frame;
                    m_hasLastFrame = true;
                    m_effectSteps = 0;
                    break;
                }
                // While a key is held the repeats have no limit. When idle, 24 repeats at 31 ms or
                // more each last at least 744 ms, and a cycle that only reloads the picture counts
                // as one of them.
                if (m_effect && m_hasLastFrame && (!m_idle || m_effectSteps < kEffectStepLimit)) {
                    if (m_idle)
                        ++m_effectSteps;
                    frame = m_lastFrame;
                    reloadBase = m_baseEnabled && m_basePath != m_loadedBasePath;
                    if (reloadBase) {
                        m_loadedBasePath = m_basePath;
                        basePath = m_basePath;
                    }
                    break;
                }
                m_wait.wait(&m_mutex);
            }
        }
        const qint64 started = m_clock.nowMs();
        if (reloadBase) {
            // The scene's picture changed: this cycle only loads it.
            const QImage base = loadBasePicture(basePath);
            QMutexLocker locker(&m_mutex);
            m_lastFrame.image = base;
        } else {
            m_write(frame);
        }
        // The write's own time counts towards the pause: a 10 ms write is followed by 21 ms of
        // sleep, a 40 ms write by none.
        const qint64 spent = m_clock.nowMs() - started;
        if (spent < kMinFrameMs)
            m_clock.sleepMs(kMinFrameMs - spent);
    }
}
