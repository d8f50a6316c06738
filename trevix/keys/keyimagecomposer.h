#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "keys/kxactioncanvaslabel.h"

// What the key's pictures are made of besides the action: the temporary display data
// plug-ins push, the animated background and its frame cache, the press effect, the
// caches of composition and encoding, and the marks. Every operation takes the lock it
// needs itself; no caller holds one of the part's locks.
class KeyImageComposer
{
public:
    // Compositions of key pictures in this process (any key, any thread): how often a key's
    // picture was actually composed, for checking that one change composes once.
    static quint64 compositions();
    static void noteComposition();

    // The picture composed once for both the editor and the device while one change is shown
    // and sent (GUI thread only); held only for that call.
    void holdComposition(const QImage &image);
    void releaseComposition();
    bool holdsComposition() const { return m_compositionHeld; }
    QImage heldComposition() const { return m_heldComposition; }

    // ---- Temporary display data (any thread): what a plug-in or a built-in display pushes
    // onto the key at run time. None of it is stored in the scene.
    struct TemporaryDisplay
    {
        // The title a plug-in sets, shown when the user gave none; where it shows (0 both,
        // 1 the device, 2 the editor).
        QString text;
        int target = 0;
        // The picture bytes a plug-in pushed.
        QByteArray imageData;
        // Built-in pictures (PNG bytes) and the rectangle of a secondary screen's image.
        QRect backgroundRect;
        QByteArray background;
        QByteArray topPicture;
        QByteArray transparentBackground;
        QString imageFormat = QStringLiteral("JPG");
    };
    TemporaryDisplay temporaryDisplay() const;
    void setTemporaryDisplay(const TemporaryDisplay &shown);
    // One change of the data under its lock; the change must not call back into the part.
    void changeTemporaryDisplay(const std::function<void(TemporaryDisplay &)> &change);
    // Forgets what a plug-in pushed (title, picture, target); built-in pictures stay.
    void clearTemporaryDisplay();

    // Swaps what a plug-in pushed (title, picture, target) with another key's; built-in
    // pictures stay.
    void exchangeTemporaryDisplay(KeyImageComposer &other);

    // The picture bytes a plug-in pushed for the key's items by item context.
    QByteArray itemImage(const QString &context) const;
    // Empty bytes remove the item's picture.
    void setItemImage(const QString &context, const QByteArray &bytes);
    // Drops the pictures of items whose context is not in the set.
    void keepItemImages(const QSet<QString> &contexts);
    void clearItemImages();

    // ---- The animated background (any thread reads; starts, steps and stops run on the
    // key's thread). The movie and the frame timer are children of the key (owner).

    // Runs one start of the animation; starts never overlap.
    void runStart(const std::function<void()> &start);
    // Writes the bytes of a decoded or enciphered animation to a file the key keeps while it
    // plays; the file's name, empty when it cannot be written.
    QString writeAnimationFile(const QByteArray &bytes);
    void dropAnimationFile();
    // Opens the file in the key's movie and sizes the frame cache to its frames; false when
    // the file is no animation (the frame cache is then emptied).
    bool openMovie(QObject *owner, const QString &file);
    // Stops the frame timer and the movie, and frees the frames.
    void stopAnimation();
    bool isAnimating() const;
    // No animation frame is shown: the key shows its still picture.
    bool isStill() const;
    int currentFrameIndex() const;
    QImage currentFrame() const;
    void setCurrentFrame(const QImage &image);
    int frameCount() const;
    DeviceImageFrameCache frameCache() const;
    void setFrameCache(const DeviceImageFrameCache &cache);
    // Drops every frame's encoded device bytes; the delays stay.
    void clearFrameBytes();

    // The process-wide pacing level of device keys: at least that many shared-timer ticks (3
    // to 5) between frames. The level after a second with that many device packets, from the
    // level before.
    static int pacingLevel();
    static void setPacingLevel(int level);
    static int nextPacingLevel(int level, int packetsPerSecond);
    // The shared frame timer of a device view or a card strip: the countdown starts; true
    // the first time, when the caller connects the timer's ticks to the key.
    bool joinSharedTimer(int interval);
    // Counts one shared-timer tick off the countdown: true when a frame step is due.
    bool countTick();
    int frameCountdown() const;
    // After the step to the frame at index: the ticks until the next step, at least minimum.
    void holdFrame(int index, int minimumTicks);
    // Advances to the next frame and decodes it when needed: its index; -1 when there is no
    // frame; -2 when the file gives no good frame at all (the animation is then stopped).
    int advanceFrame();
    // Whether the frame just stepped to goes to the device: a one-frame animation is sent
    // once, not at every step.
    bool takeFrameSend(bool deviceOpen);

    // The key's own frame timer (an explicit source, the virtual device's key).
    void prepareOwnFrameTimer(QObject *owner, const std::function<void()> &onTimeout);
    void startOwnFrameTimer(int ms);
    // Runs the own timer's tick now, as its timeout does (nothing before a prepare).
    void tickOwnFrameTimer();
    // Stops the own timer at its tick: true when a movie plays on it.
    bool pauseOwnFrameTimer();
    // Starts the own timer for the frame at index's delay (at least minimumMs) while the
    // animation has more than one frame.
    void scheduleNextFrame(int index, int minimumMs);
    // The interval the own timer runs with; -1 while it does not run.
    int ownFrameTimerInterval() const;

    // The frame the device is to show and its cached device bytes.
    struct FrameSlot
    {
        int index = -1;
        bool animated = false;
        bool inCache = false;
        QByteArray bytes;
        quint64 generation = 0;
    };
    FrameSlot frameSlot() const;
    // Keeps the encoded bytes of the slot's frame, unless the animation moved on meanwhile.
    void storeFrameBytes(const FrameSlot &slot, const QByteArray &bytes);

    // ---- Image references of states and plug-ins: a data URI (any letter case of its
    // scheme), an enciphered ".mbg" file of the scene's Images folder, or a file found only
    // inside that folder, the resources or the plug-in's folder (also with "@2x" appended).
    // Null when the reference names no image there.
    static QImage loadReference(const QString &reference, const QString &imagesFolder, const QString &pluginFolder);
    // Writes the grey copy of a plug-in's image next to it inside the plug-in's folder:
    // "name_grey.ext" ("name.ext_grey.png" for a name of several dots; an animation's copy is
    // its first frame as PNG). Nothing for a name outside the folder or no image.
    static void writeGreyCopy(const QString &pluginFolder, const QString &imageName);

    // ---- The press effect (a child of the key), read by the view's frame loop.
    // The effect libraries searched, in order: the data location's and the resources'.
    static QStringList effectLibraries();
    void createEffectMovie(QObject *owner);
    QMovie *effectMovie() const;
    // Loads the effect a press plays (cached whole for the frame loop) and its mode.
    void loadPressEffect(QObject *owner, int mode, const QString &file);
    void pointEffectAt(QObject *owner, const QString &file);
    void resetPressEffect();
    void stopPressEffect();
    QString effectFile() const;
    int effectMode() const;
    // The effect lock (recursive): the view's frame loop holds it while it reads the movie.
    QRecursiveMutex &effectMutex() const { return m_effectMutex; }

    // ---- The press look, and the warning and OK marks (any thread reads).
    void setPressed(bool pressed);
    bool isPressed() const;
    // Shows a mark unless one is shown already (then false); endMark hides it.
    bool beginMark(bool warning);
    void endMark(bool warning);
    void setMark(bool warning, bool on);
    bool showsMark(bool warning) const;
    void setMarkBusy(bool busy);
    bool isMarkBusy() const;
    void clearMarks();

    // The side of the canvas a mark is drawn on when it is scaled by `scale` around a picture
    // side of `length`: the side grown by half the scale.
    static double scaleDistance(double scale, double length);

    // ---- Keys of the trigger editor that show this trigger key's items (GUI thread).
    void addTriggerItemKey(KXActionCanvasLabel *itemKey);
    void removeTriggerItemKey(KXActionCanvasLabel *itemKey);
    void clearTriggerItemKeys();
    QList<QPointer<KXActionCanvasLabel>> triggerItemKeys() const;
    // The item keys still alive.
    int triggerItemKeyCount() const;

    // ---- Caches.
    // The cache entry of a composition of action `uuid` in `state`, for the device or for
    // the editor: "<uuid>_<state>_device" or "_normal".
    static QString cacheKey(const QString &uuid, int state, bool forDevice);
    QImage cachedImage(const QString &key) const;
    void cacheImage(const QString &key, const QImage &image);
    // True the first time these pushed bytes are refused (one warning per picture).
    bool noteRefusedBytes(const QByteArray &bytes);
    // Where the last quality search of the byte budget ended (-1: none), so the next encode
    // of this key starts there.
    int encodeQualityHint(int budget) const;
    void noteEncodeQuality(int budget, int quality);
    // The same memo, shared with encodings that run on the device's writer thread and may
    // outlive the key; locked, so any thread reads and notes it.
    class EncodeHints
    {
    public:
        int hint(int budget) const;
        void note(int budget, int quality);

    private:
        mutable std::mutex m_lock;
        QHash<int, int> m_lastQuality;
    };
    std::shared_ptr<EncodeHints> encodeHints() const { return m_encodeHints; }
    // The keys the device view shows greyed ("column,row").
    void setGreyKeys(const QStringList &keys);
    bool isGreyKey(const QString &coordinates) const;
    void setBackgroundPreviews(const QPixmap &top, const QPixmap &bottom);
    void clearBackgroundPreviews();
    QPixmap topBackgroundPreview() const;
    QPixmap bottomBackgroundPreview() const;

private:
    bool decodeFrame(int index);
    int frameTicks(int index) const;
    void resetFrames(const DeviceImageFrameCache &cache);

    // Temporary display data. std primitives (pthread underneath), so the ThreadSanitizer
    // build sees them. Not recursive: no holder calls another taker.
    mutable std::shared_mutex m_tmpDataLock;
    TemporaryDisplay m_shown;
    QHash<QString, QByteArray> m_itemImages;

    bool m_compositionHeld = false;
    QImage m_heldComposition;

    // Animated background and its frame cache (image mutex); starts (start mutex).
    mutable QRecursiveMutex m_imageMutex;
    QRecursiveMutex m_startMutex;
    QPointer<QTimer> m_frameTimer;
    std::function<void()> m_ownFrameTick;
    QPointer<QMovie> m_movie;
    int m_frameIndex = -2;
    QImage m_frame;
    DeviceImageFrameCache m_frameCache;
    // Counts every new frame cache, so bytes encoded for an earlier one are not kept.
    quint64 m_frameGeneration = 0;
    std::unique_ptr<QTemporaryFile> m_animationFile;
    int m_frameCountdown = 0;
    bool m_sharedTimerLinkPending = true;
    int m_sharedTimerInterval = 10;
    bool m_singleFrameSent = false;

    // The press effect and the file it plays (effect mutex).
    mutable QRecursiveMutex m_effectMutex;
    QMovie *m_effectMovie = nullptr;
    QString m_effectFile;
    std::atomic<int> m_effectMode{0};

    std::atomic<bool> m_pressed{false};
    std::atomic<bool> m_warningMark{false};
    std::atomic<bool> m_okMark{false};
    std::atomic<bool> m_markBusy{false};

    QList<QPointer<KXActionCanvasLabel>> m_triggerItemKeys;

    // Caches (cache lock).
    mutable std::mutex m_cacheLock;
    QMap<QString, QImage> m_imageCache;
    QByteArray m_refusedPushedBytes;
    const std::shared_ptr<EncodeHints> m_encodeHints = std::make_shared<EncodeHints>();
    QStringList m_greyKeys;
    QPixmap m_topBackgroundPreview;
    QPixmap m_bottomBackgroundPreview;
};
