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
#include <memory>
#include <shared_mutex>

#include "keys/kxactioncanvaslabel.h"

// What the key's pictures are made of besides the action: the temporary display data
// plug-ins push, the animated background and its frame cache, the press effect, the
// caches of composition and encoding, and the marks. Four locks: the temporary data lock
// (read-write, not recursive), the image mutex (animation and frame cache), the effect
// mutex (the view's frame loop reads the press effect under it) and the movie start mutex.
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

    // The picture bytes a plug-in pushed for the key, and those of its items by item context
    // (any thread, under the temporary data lock).
    QByteArray displayImageData() const;
    void setDisplayImageData(const QByteArray &bytes);
    QByteArray itemImage(const QString &context) const;
    // Empty bytes remove the item's picture.
    void setItemImage(const QString &context, const QByteArray &bytes);
    // Drops the pictures of items whose context is not in the set.
    void keepItemImages(const QSet<QString> &contexts);
    void clearItemImages();

    // Temporary display data.
    QString tmpDisplayString;
    QRect tmpBackgroundImageRect;
    QByteArray tmpBackgroundImage;
    QByteArray tmpTopPictureImage;
    QByteArray tmpTransparentBackgroundImage;
    int target = 0;
    QImage tmpMotionGraphImage;
    QString tmpImageFormat = QStringLiteral("JPG");

    // Animated background and its frame cache (image mutex).
    mutable QRecursiveMutex imageMutex;
    QPointer<QTimer> motionFrameTimer;
    QPointer<QMovie> motionMovie;
    int motionFrameIndex = -2;
    DeviceImageFrameCache frameCache;
    std::unique_ptr<QTemporaryFile> animationFile;
    QRecursiveMutex movieStartMutex;
    int frameCountdown = 0;
    bool sharedTimerLinkPending = true;
    int sharedTimerInterval = 10;
    bool singleFrameSent = false;

    // The press effect (a child of the key) and the file it plays.
    QMovie *motionEffectMovie = nullptr;
    QString motionEffectFile;
    mutable QRecursiveMutex effectMutex;
    std::atomic<int> effectMode{0};

    // The press look, and the warning and OK marks.
    bool pressed = false;
    bool warningMark = false;
    bool okMark = false;
    bool markBusy = false;

    // Keys of the trigger editor that show this trigger key's items.
    QList<QPointer<KXActionCanvasLabel>> triggerItemKeys;
    // The cached variant's pictures.
    QMap<QString, QImage> imageCache;
    // The pushed bytes refused last (one warning per picture).
    QByteArray refusedPushedBytes;
    // Where the last quality search of each byte budget ended, so the next encode of this
    // key starts there.
    QHash<int, int> lastEncodeQuality;
    // The keys the device view shows greyed ("column,row").
    QStringList greyKeyList;
    QPixmap topBackgroundPreview;
    QPixmap bottomBackgroundPreview;

private:
    QByteArray tmpDisplayImageData;
    QHash<QString, QByteArray> itemTmpImages;
    // std primitives (pthread underneath), so the ThreadSanitizer build sees them. Not
    // recursive: no holder calls another taker.
    mutable std::shared_mutex tmpDataLock;
    bool m_compositionHeld = false;
    QImage m_heldComposition;
};
