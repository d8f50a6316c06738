/*
 * Adds the animated effects of pressed keys to a view's frame, one movie frame per composed frame.
 * compose() walks the key list, maps each key to a position and lets drawFrame() paint there; a
 * released key goes on for a limited number of frames. Key list and frame indexes run in parallel,
 * which is why a removed key leaves an empty slot. The composer's lock is taken before a key's
 * image lock, and code that needs both must keep that order.
 */
#include "deviceview/presseffectcomposer.h"

#include "keys/presseffectkey.h"

#include <QMovie>
#include <QMutexLocker>
#include <QPainter>
#include <QRecursiveMutex>

PressEffectComposer::PressEffectComposer(PositionOf positionOf, KeySizeOf keySizeOf)
    : m_positionOf(std::move(positionOf)), m_keySizeOf(std::move(keySizeOf))
{
}

void PressEffectComposer::setKeys(const QList<PressEffectKey *> &keys)
{
    QMutexLocker lock(&m_lock);
    m_keys = keys;
    m_frameIndex = QList<int>(keys.size(), 0);
    m_active.fill(false);
    m_holdCount.fill(0);
    m_wholeScreenKey = -1;
}

void PressEffectComposer::removeKey(PressEffectKey *key)
{
    QMutexLocker lock(&m_lock);
    const int index = m_keys.indexOf(key);
    if (index < 0)
        return;
    // The slot stays (list positions keep their meaning) but holds no key any more.
    m_keys[index] = nullptr;
    if (m_wholeScreenKey == index)
        m_wholeScreenKey = -1;
}

bool PressEffectComposer::isActive(int position) const
{
    QMutexLocker lock(&m_lock);
    return position >= 0 && position < kPositions && m_active[position];
}

int PressEffectComposer::wholeScreenKey() const
{
    QMutexLocker lock(&m_lock);
    return m_wholeScreenKey;
}

// Five columns with a pitch of 163 pixels: position 7 is column 2, row 1, so its centre is (429,
// 240).
QPoint PressEffectComposer::centreOf(int position)
{
    return QPoint(103 + 163 * (position % 5), 77 + 163 * (position / 5));
}

QImage PressEffectComposer::compose(QImage frame)
{
    QMutexLocker lock(&m_lock);
    for (int i = 0; i < m_keys.size(); ++i) {
        PressEffectKey *key = m_keys[i];
        if (!key)
            continue;
        QMutexLocker keyLock(&key->imageMutex());
        if (!key->haveAction())
            continue;
        const int software = m_positionOf(key->getLocation());
        if (software < 1 || software > kPositions)
            continue;
        const int position = software - 1;
        const int mode = key->motionGraphModeAllorKey();
        // The latest pressed key with a nonzero mode becomes the whole-screen key; after release,
        // only that one of them plays on.
        if (key->GetIsOnKeyDown()) {
            if (mode != 0 && m_wholeScreenKey != i)
                m_wholeScreenKey = i;
            drawFrame(frame, key, i, position, mode);
            m_active[position] = true;
            m_holdCount[position] = 0;
            continue;
        }
        if (!m_active[position])
            continue;
        if (mode != 0 && m_wholeScreenKey != i)
            continue;
        if (!key->getBackgroundMotionGraphMovie())
            continue;
        drawFrame(frame, key, i, position, mode);
        // With the default limit of 24, a released key is drawn 24 more times; pressing it again
        // restarts the count.
        if (++m_holdCount[position] >= m_holdLimit) {
            m_active[position] = false;
            m_holdCount[position] = 0;
        }
    }
    ++m_composedFrames;
    return frame;
}

void PressEffectComposer::drawFrame(QImage &frame, PressEffectKey *key, int listIndex, int position, int mode)
{
    QMovie *movie = key->getBackgroundMotionGraphMovie();
    // A key without an effect has a movie without a file: nothing to draw, and nothing to
    // ask of it (a movie without a file name warns at every look into it).
    if (!movie || movie->fileName().isEmpty())
        return;
    // Wraps after the last frame; the index isn't reset by a press, so an effect resumes where it
    // stopped. A movie reporting no frames is left by the next check.
    int &index = m_frameIndex[listIndex];
    if (index >= movie->frameCount())
        index = 0;
    if (!movie || index < 0 || index >= movie->frameCount())
        return;
    movie->jumpToFrame(index);
    QImage image = movie->currentImage();
    // Mode 1 keeps the movie's own size; other modes are stretched to the key's size.
    const QSize target = mode == 1 ? image.size() : m_keySizeOf(key->getController(), image.size());
    if (target.isValid() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ++index;
    const QPoint centre = centreOf(position);
    QPainter painter(&frame);
    painter.drawImage(centre.x() - image.width() / 2, centre.y() - image.height() / 2, image);
}
