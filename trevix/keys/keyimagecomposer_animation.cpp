// The key's animated background and its press effect. The key owns a QMovie over the
// animation and only jumps it to frames; each step decodes a frame once per start, and the
// frame's device bytes are kept for every later cycle. Any thread reads the frame and its
// cache under the image mutex; starts, steps and stops run on the key's thread.
#include "keys/keyimagecomposer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutexLocker>

#include <atomic>

namespace {

std::atomic<int> &pacing()
{
    static std::atomic<int> level{3};
    return level;
}

} // namespace

int KeyImageComposer::pacingLevel()
{
    return pacing().load();
}

void KeyImageComposer::setPacingLevel(int level)
{
    pacing().store(level);
}

int KeyImageComposer::nextPacingLevel(int level, int packets)
{
    if (level == 4)
        return packets > 2240 ? 5 : level;
    if (level == 3)
        return packets > 2800 ? 5 : packets > 2240 ? 4 : level;
    if (packets < 1380)
        return 3;
    if (packets <= 1599)
        return 4;
    return level;
}

void KeyImageComposer::runStart(const std::function<void()> &start)
{
    QMutexLocker lock(&m_startMutex);
    start();
}

QString KeyImageComposer::writeAnimationFile(const QByteArray &bytes)
{
    QMutexLocker lock(&m_imageMutex);
    m_animationFile.reset();
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/trevix-key-XXXXXX.anim"));
    if (!file->open())
        return QString();
    file->write(bytes);
    file->flush();
    const QString name = file->fileName();
    m_animationFile = std::move(file);
    return name;
}

void KeyImageComposer::dropAnimationFile()
{
    QMutexLocker lock(&m_imageMutex);
    m_animationFile.reset();
}

void KeyImageComposer::resetFrames(const DeviceImageFrameCache &cache)
{
    m_frameCache = cache;
    ++m_frameGeneration;
}

bool KeyImageComposer::openMovie(QObject *owner, const QString &file)
{
    QMutexLocker lock(&m_imageMutex);
    if (!m_movie)
        m_movie = new QMovie(owner);
    m_movie->setFileName(file);
    m_movie->setCacheMode(QMovie::CacheNone);
    if (!m_movie->isValid()) {
        resetFrames(DeviceImageFrameCache());
        return false;
    }
    // A damaged file may not tell its frame count; it then plays the frames it has.
    resetFrames(DeviceImageFrameCache(qMax(1, m_movie->frameCount())));
    m_frameIndex = -1;
    m_singleFrameSent = false;
    return true;
}

void KeyImageComposer::stopAnimation()
{
    QMutexLocker lock(&m_imageMutex);
    // The timer and the movie stop without the lock: a frame step waiting for it would
    // otherwise hold up their stop.
    if (m_frameTimer) {
        QTimer *timer = m_frameTimer.data();
        lock.unlock();
        timer->stop();
        lock.relock();
        delete m_frameTimer.data();
        m_frameTimer.clear();
    }
    if (m_movie) {
        QMovie *movie = m_movie.data();
        lock.unlock();
        movie->stop();
        lock.relock();
        delete m_movie.data();
        m_movie.clear();
    }
    m_frameIndex = -2;
    m_frame = QImage();
    resetFrames(DeviceImageFrameCache());
    m_frameCountdown = -2;
    m_singleFrameSent = false;
    m_animationFile.reset();
}

bool KeyImageComposer::isAnimating() const
{
    QMutexLocker lock(&m_imageMutex);
    return !m_movie.isNull();
}

bool KeyImageComposer::isStill() const
{
    QMutexLocker lock(&m_imageMutex);
    return m_frameIndex < 0 && m_frame.isNull();
}

int KeyImageComposer::currentFrameIndex() const
{
    QMutexLocker lock(&m_imageMutex);
    return m_frameIndex;
}

QImage KeyImageComposer::currentFrame() const
{
    QMutexLocker lock(&m_imageMutex);
    return m_frame;
}

void KeyImageComposer::setCurrentFrame(const QImage &image)
{
    QMutexLocker lock(&m_imageMutex);
    m_frame = image;
}

int KeyImageComposer::frameCount() const
{
    QMutexLocker lock(&m_imageMutex);
    return int(m_frameCache.frameImages.size());
}

DeviceImageFrameCache KeyImageComposer::frameCache() const
{
    QMutexLocker lock(&m_imageMutex);
    return m_frameCache;
}

void KeyImageComposer::setFrameCache(const DeviceImageFrameCache &cache)
{
    QMutexLocker lock(&m_imageMutex);
    resetFrames(cache);
}

void KeyImageComposer::clearFrameBytes()
{
    QMutexLocker lock(&m_imageMutex);
    for (QByteArray &image : m_frameCache.frameImages)
        image.clear();
}

// ---- Frame steps

bool KeyImageComposer::joinSharedTimer(int interval)
{
    QMutexLocker lock(&m_imageMutex);
    m_frameCountdown = 0;
    if (!m_sharedTimerLinkPending)
        return false;
    m_sharedTimerLinkPending = false;
    m_sharedTimerInterval = qMax(1, interval);
    return true;
}

bool KeyImageComposer::countTick()
{
    QMutexLocker lock(&m_imageMutex);
    if (m_frameCountdown > 0) {
        --m_frameCountdown;
        return false;
    }
    return m_frameCountdown != -2 && m_movie;
}

int KeyImageComposer::frameCountdown() const
{
    QMutexLocker lock(&m_imageMutex);
    return m_frameCountdown;
}

int KeyImageComposer::frameTicks(int index) const
{
    if (index < 0 || index >= m_frameCache.frameValues.size())
        return 0;
    const int interval = m_sharedTimerInterval;
    return (interval + 2 * m_frameCache.frameValues.at(index)) / (2 * interval);
}

void KeyImageComposer::holdFrame(int index, int minimumTicks)
{
    QMutexLocker lock(&m_imageMutex);
    if (index >= 0 && index < m_frameCache.frameValues.size())
        m_frameCountdown = frameTicks(index);
    m_frameCountdown = qMax(m_frameCountdown, minimumTicks);
}

bool KeyImageComposer::decodeFrame(int index)
{
    // Only frames whose device bytes are not cached yet are decoded; a frame the file does
    // not give (damaged or cut short) keeps the last good one on the key.
    if (index < 0 || index >= m_frameCache.frameImages.size() || !m_frameCache.frameImages.at(index).isEmpty())
        return true;
    // Frames are reached in order, so the movie steps on by one frame (a jump would decode
    // from the first frame again, and the movie counts that time off the frame's delay).
    QElapsedTimer decoding;
    decoding.start();
    const bool reached = index == m_movie->currentFrameNumber() + 1 ? m_movie->jumpToNextFrame() : m_movie->jumpToFrame(index);
    if (!reached)
        return !(index == 0 && m_frame.isNull());
    const QImage frame = m_movie->currentImage();
    if (frame.isNull())
        return !m_frame.isNull();
    m_frame = frame;
    // The movie counts the time it spent decoding off the frame's delay. The delay is kept for
    // every later cycle, which sends from the cache without decoding, so that time is added
    // back: otherwise later cycles would run faster, the more so the busier the machine.
    const int delay = m_movie->nextFrameDelay();
    m_frameCache.frameValues[index] = delay > 0 ? delay + int(decoding.elapsed()) : delay;
    return true;
}

int KeyImageComposer::advanceFrame()
{
    {
        QMutexLocker lock(&m_imageMutex);
        const int count = int(m_frameCache.frameImages.size());
        if (count == 0 || !m_movie)
            return -1;
        const int index = m_frameIndex < 0 || m_frameIndex + 1 >= count ? 0 : m_frameIndex + 1;
        m_frameIndex = index;
        if (decodeFrame(index))
            return index;
    }
    // Not one good frame: the animation ends and the key keeps its static image.
    stopAnimation();
    return -2;
}

bool KeyImageComposer::takeFrameSend(bool deviceOpen)
{
    QMutexLocker lock(&m_imageMutex);
    if (!deviceOpen || (m_frameCache.frameImages.size() <= 1 && m_singleFrameSent))
        return false;
    m_singleFrameSent = true;
    return true;
}

// ---- The own frame timer

void KeyImageComposer::prepareOwnFrameTimer(QObject *owner, const std::function<void()> &onTimeout)
{
    QMutexLocker lock(&m_imageMutex);
    if (m_frameTimer)
        return;
    m_frameTimer = new QTimer(owner);
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    m_frameTimer->setSingleShot(true);
    QObject::connect(m_frameTimer, &QTimer::timeout, owner, onTimeout);
    m_ownFrameTick = onTimeout;
}

void KeyImageComposer::tickOwnFrameTimer()
{
    std::function<void()> tick;
    {
        QMutexLocker lock(&m_imageMutex);
        if (m_frameTimer)
            tick = m_ownFrameTick;
    }
    if (tick)
        tick();
}

void KeyImageComposer::startOwnFrameTimer(int ms)
{
    QMutexLocker lock(&m_imageMutex);
    if (m_frameTimer)
        m_frameTimer->start(ms);
}

bool KeyImageComposer::pauseOwnFrameTimer()
{
    QMutexLocker lock(&m_imageMutex);
    if (!m_frameTimer)
        return false;
    m_frameTimer->stop();
    return !m_movie.isNull();
}

void KeyImageComposer::scheduleNextFrame(int index, int minimumMs)
{
    QMutexLocker lock(&m_imageMutex);
    if (index >= 0 && m_frameCache.frameImages.size() > 1 && m_frameTimer && index < m_frameCache.frameValues.size())
        m_frameTimer->start(qMax(minimumMs, m_frameCache.frameValues.at(index)));
}

int KeyImageComposer::ownFrameTimerInterval() const
{
    QMutexLocker lock(&m_imageMutex);
    return m_frameTimer && m_frameTimer->isActive() ? m_frameTimer->interval() : -1;
}

// ---- The device's frame and its cached bytes

KeyImageComposer::FrameSlot KeyImageComposer::frameSlot() const
{
    QMutexLocker lock(&m_imageMutex);
    FrameSlot slot;
    slot.index = m_frameIndex;
    slot.animated = m_frameIndex >= 0 || !m_frame.isNull();
    slot.inCache = m_frameIndex >= 0 && m_frameIndex < m_frameCache.frameImages.size();
    if (slot.inCache)
        slot.bytes = m_frameCache.frameImages.at(m_frameIndex);
    slot.generation = m_frameGeneration;
    return slot;
}

void KeyImageComposer::storeFrameBytes(const FrameSlot &slot, const QByteArray &bytes)
{
    QMutexLocker lock(&m_imageMutex);
    // The frame composed is the one shown when the slot was read only while the animation
    // stayed on it; a step meanwhile may have composed the next frame.
    if (slot.generation == m_frameGeneration && slot.index == m_frameIndex && slot.index >= 0
        && slot.index < m_frameCache.frameImages.size())
        m_frameCache.frameImages[slot.index] = bytes;
}

// ---- The press effect

void KeyImageComposer::createEffectMovie(QObject *owner)
{
    QMutexLocker lock(&m_effectMutex);
    if (!m_effectMovie)
        m_effectMovie = new QMovie(owner);
}

QMovie *KeyImageComposer::effectMovie() const
{
    QMutexLocker lock(&m_effectMutex);
    return m_effectMovie;
}

void KeyImageComposer::loadPressEffect(QObject *owner, int mode, const QString &file)
{
    QMutexLocker lock(&m_effectMutex);
    m_effectMode.store(mode);
    createEffectMovie(owner);
    m_effectFile = file;
    m_effectMovie->stop();
    m_effectMovie->setFileName(file);
    if (file.isEmpty())
        return; // no effect: a movie without a file is not started
    m_effectMovie->start();
    m_effectMovie->setCacheMode(QMovie::CacheAll);
    m_effectMovie->stop();
}

void KeyImageComposer::pointEffectAt(QObject *owner, const QString &file)
{
    QMutexLocker lock(&m_effectMutex);
    createEffectMovie(owner);
    m_effectMovie->setFileName(file);
}

void KeyImageComposer::resetPressEffect()
{
    QMutexLocker lock(&m_effectMutex);
    if (m_effectMovie) {
        m_effectMovie->stop();
        m_effectMovie->setFileName(QString());
    }
    m_effectFile.clear();
}

void KeyImageComposer::stopPressEffect()
{
    QMutexLocker lock(&m_effectMutex);
    if (m_effectMovie)
        m_effectMovie->stop();
}

QString KeyImageComposer::effectFile() const
{
    QMutexLocker lock(&m_effectMutex);
    return m_effectFile;
}

int KeyImageComposer::effectMode() const
{
    return m_effectMode.load();
}
