#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <functional>

class PressEffectKey;

// Draws the press effects of a Grelp-family view's keys into its whole-screen frames. The
// state (active positions, hold counts, frame indexes, the whole-screen key) belongs to one
// view, so two screen pads never draw each other's effects. Runs on the view's frame thread;
// the key list is swapped under the composer's lock, and each key is read only under its
// own image lock.
class PressEffectComposer
{
public:
    static constexpr int kPositions = 16;
    static constexpr int kDefaultHoldLimit = 24;

    // Software position (1 to 16) of a key location; the view's model key mapping.
    using PositionOf = std::function<int(int location)>;
    // The key image size for the model and controller.
    using KeySizeOf = std::function<QSize(const QString &controller, const QSize &imageSize)>;

    PressEffectComposer(PositionOf positionOf, KeySizeOf keySizeOf);

    void setKeys(const QList<PressEffectKey *> &keys);
    // Forgets a key (before it is deleted); its state goes with it.
    void removeKey(PressEffectKey *key);
    QImage compose(QImage frame);

    void setHoldLimit(int frames) { m_holdLimit = frames; }
    bool isActive(int position) const;
    int wholeScreenKey() const;
    // Frames composed so far (diagnostics, tests).
    quint64 composedFrames() const { return m_composedFrames.load(); }
    static QPoint centreOf(int position);

private:
    void drawFrame(QImage &frame, PressEffectKey *key, int listIndex, int position, int mode);

    PositionOf m_positionOf;
    KeySizeOf m_keySizeOf;
    mutable QMutex m_lock;
    QList<PressEffectKey *> m_keys;
    QList<int> m_frameIndex;
    std::array<bool, kPositions> m_active{};
    std::array<int, kPositions> m_holdCount{};
    int m_wholeScreenKey = -1;
    int m_holdLimit = kDefaultHoldLimit;
    std::atomic<quint64> m_composedFrames{0};
};
