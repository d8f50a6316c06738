// Animated key images: a GIF, WebP, enciphered ".mbg" or data-URI state image plays on the
// device. The key owns a QMovie over the animation and only jumps it to frames; a frame step
// on the device view's shared 10 ms timer (or, for an explicit source, on the key's own
// timer) decodes the next frame once per start, the key composes and sends it, and the
// frame's device bytes are kept for every later cycle. Starts and stops run on the key's
// thread only.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QMovie>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

#include "actions/pluginactionlookup.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "keyimages/keyanimationhost.h"
#include "keyimages/keyimagefiles.h"
#include "keyimages/keyimagemodellists.h"
#include "keyimages/keypacketcounter.h"
#include "keyimages/keystripanimationhost.h"
#include "devicecontrol/devicecontroller.h"

namespace {

const QString kWheel = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");
const QString kTrigger = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");
constexpr int kAnimatedKeyLimit = 10;

std::atomic<int> &pacing()
{
    static std::atomic<int> level{3};
    return level;
}

bool isAnimatedName(const QString &name)
{
    return name.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".gif"))
        || name.endsWith(QLatin1String(".mbg")) || name.endsWith(QLatin1String(".webp"));
}

KeyAnimationHost *animationHostOf(DeviceController *device)
{
    return device ? dynamic_cast<KeyAnimationHost *>(device->deviceOwner()) : nullptr;
}

QPointer<QDialog> &tipsDialog()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

} // namespace

int KXActionCanvasLabel::pacingLevel() { return pacing().load(); }

void KXActionCanvasLabel::setPacingLevel(int level) { pacing().store(level); }

int KXActionCanvasLabel::frameCountdown() const
{
    QMutexLocker lock(&d->model.image().imageMutex);
    return d->model.image().frameCountdown;
}

int KXActionCanvasLabel::currentFrameIndex() const
{
    QMutexLocker lock(&d->model.image().imageMutex);
    return d->model.image().motionFrameIndex;
}

int KXActionCanvasLabel::ownFrameTimerInterval() const
{
    QMutexLocker lock(&d->model.image().imageMutex);
    return d->model.image().motionFrameTimer && d->model.image().motionFrameTimer->isActive() ? d->model.image().motionFrameTimer->interval() : -1;
}

bool KXActionCanvasLabel::isMotionGraph() const
{
    QMutexLocker lock(&d->model.image().imageMutex);
    return !d->model.image().motionMovie.isNull();
}

QString KXActionCanvasLabel::writeAnimationFile(const QByteArray &bytes)
{
    d->model.image().animationFile.reset();
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/trevix-key-XXXXXX.anim"));
    if (!file->open())
        return QString();
    file->write(bytes);
    file->flush();
    const QString name = file->fileName();
    d->model.image().animationFile = std::move(file);
    return name;
}

KXActionCanvasLabel::AnimationSource KXActionCanvasLabel::resolveAnimationSource(const QString &uuid, bool virtualKey)
{
    AnimationSource source;
    int state = d->model.settings().action.State;
    if (state != 0 && state >= d->model.settings().action.States.size()) {
        setState(0, true);
        state = 0;
    }
    QString name = getImage(state, true, -2);
    changeDeviceImage(name, uuid);
    if (!virtualKey) {
        getProcessImage(name, uuid, -2);
    } else if (name.isEmpty()) {
        // The virtual key asks only three of the built-in choosers.
        if (uuid == QLatin1String("com.quenby.trevix.system.multimedia"))
            name = getMultimediaActionImage(choiceIndex(-2));
        else if (uuid == QLatin1String("com.quenby.trevix.device.brightness"))
            name = getDeviceBrightnessActionImage(choiceIndex(-2));
        else if (uuid == QLatin1String("com.quenby.trevix.profile.rotate"))
            name = getSwitchProfileActionImage(-2);
    }
    if (name.isEmpty()) {
        const QJsonArray defaults =
            PluginActionLookup::instance()->findActionDataFromPluginByUUID(uuid).value(QStringLiteral("States")).toArray();
        if (state >= 0 && state < defaults.size())
            name = defaults.at(state).toObject().value(QStringLiteral("Image")).toString();
    }
    QString pluginPath = KeyImageFiles::insideFolder(d->pluginFilePath, name);
    const bool suffixless = !pluginPath.isEmpty() && QFileInfo(pluginPath).suffix().isEmpty() && pluginPath != QLatin1String("/");
    if (suffixless && virtualKey)
        pluginPath = Utilities::getMatchingFileName(pluginPath);
    else if (suffixless && QFileInfo::exists(pluginPath + QStringLiteral(".mbg")))
        pluginPath += QStringLiteral(".mbg");
    if (!name.isEmpty() && !name.contains(QLatin1String(".mbg")) && !name.contains(QLatin1Char('.')))
        name += QStringLiteral(".gif");
    if (!isAnimatedName(name) && !pluginPath.endsWith(QLatin1String(".mbg")))
        return source;
    if (name.count(QLatin1String(".gif")) >= 2)
        name.remove(name.lastIndexOf(QLatin1String(".gif")), 4);

    if (name.startsWith(QLatin1String("data:image/gif;base64,"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".mbg"))
        || pluginPath.endsWith(QLatin1String(".mbg"))) {
        QByteArray bytes;
        if (name.endsWith(QLatin1String(".mbg")) || pluginPath.endsWith(QLatin1String(".mbg"))) {
            const QString own = KeyImageFiles::inImagesFolder(customImagesFolder(), name);
            if (!own.isEmpty())
                bytes = Utilities::decryptImageGif(own);
            if (bytes.isEmpty() && !pluginPath.isEmpty())
                bytes = Utilities::decryptImageGif(pluginPath);
        } else {
            bytes = QByteArray::fromBase64(name.mid(22).toUtf8());
        }
        source.movieFile = writeAnimationFile(bytes);
        source.ok = !source.movieFile.isEmpty();
        return source;
    }
    for (const QString &path : {KeyImageFiles::inImagesFolder(customImagesFolder(), name),
                                virtualKey ? pluginPath : KeyImageFiles::insideFolder(d->pluginFilePath, name)}) {
        if (!path.isEmpty() && !KeyImageFiles::load(path).isNull()) {
            source.movieFile = path;
            source.ok = true;
            return source;
        }
    }
    return source;
}

bool KXActionCanvasLabel::openMovie(const QString &file)
{
    if (!d->model.image().motionMovie)
        d->model.image().motionMovie = new QMovie(this);
    d->model.image().motionMovie->setFileName(file);
    d->model.image().motionMovie->setCacheMode(QMovie::CacheNone);
    if (!d->model.image().motionMovie->isValid())
        return false;
    // A damaged file may not tell its frame count; it then plays the frames it has.
    d->model.image().frameCache = DeviceImageFrameCache(qMax(1, d->model.image().motionMovie->frameCount()));
    d->model.image().motionFrameIndex = -1;
    d->model.image().singleFrameSent = false;
    return true;
}

bool KXActionCanvasLabel::isOnCardStrip() const
{
    QWidget *widget = d->managementWidget.data();
    return widget && (dynamic_cast<KeyStripAnimationHost *>(widget) || widget->inherits("TolvaneShowWidget"));
}

void KXActionCanvasLabel::tryToStartMotionGraphMovie()
{
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this] { tryToStartMotionGraphMovie(); }, Qt::QueuedConnection);
        return;
    }
    if (isOnCardStrip()) {
        tryToStopMotionGraphMovie();
        TolvaneTryToStartMotionGraphMovie();
        return;
    }
    if (d->model.settings().action.UUID == kWheel || d->model.settings().action.UUID == kTrigger)
        return;
    QMutexLocker start(&d->model.image().movieStartMutex);
    tryToStopMotionGraphMovie();
    startAnimation(false);
}

void KXActionCanvasLabel::TolvaneTryToStartMotionGraphMovie()
{
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this] { TolvaneTryToStartMotionGraphMovie(); }, Qt::QueuedConnection);
        return;
    }
    // Its callers have stopped the animation, or the card is new.
    QMutexLocker start(&d->model.image().movieStartMutex);
    startAnimation(true);
}

void KXActionCanvasLabel::startAnimation(bool cardStrip)
{
    QMutexLocker lock(&d->model.image().imageMutex);
    QString uuid = getActionUUID();
    if (d->model.settings().action.UUID == kKnobGroup) {
        const QString item = getMultiActionItemData(d->model.settings().action.Settings.value(QStringLiteral("Index")).toInt(0))
                                 .value(QStringLiteral("UUID"))
                                 .toString();
        if (!item.isEmpty())
            uuid = item;
    }
    const QString model = getCurrentDeviceUUID();
    if (!d->model.output().hasOpenDevice() || uuid == kWheel || uuid == kTrigger
        || !Utilities::isSupportMotionGraphDevices(model, deviceFirmwareText(), getSerialNumber()))
        return;
    const AnimationSource source = resolveAnimationSource(uuid, false);
    if (!source.ok)
        return;
    KeyAnimationHost *host = cardStrip ? nullptr : animationHostOf(d->model.output().controller());
    auto *strip = cardStrip ? dynamic_cast<KeyStripAnimationHost *>(d->managementWidget.data()) : nullptr;
    QTimer *shared = host ? host->sharedFrameTimer() : strip ? strip->stripFrameTimer() : nullptr;
    if (shared) {
        d->model.image().frameCountdown = 0;
        if (d->model.image().sharedTimerLinkPending) {
            d->model.image().sharedTimerLinkPending = false;
            d->model.image().sharedTimerInterval = qMax(1, shared->interval());
            connect(shared, &QTimer::timeout, this,
                    cardStrip ? &KXActionCanvasLabel::onStripFrameTick : &KXActionCanvasLabel::onViewFrameTick);
        }
    }
    if (host && KeyImageModelLists::isTazmerList(model) && host->playsFullScreenVideo()
        && host->animatedKeyCount() >= kAnimatedKeyLimit) {
        d->model.image().animationFile.reset();
        if (Utilities::getShowQueryMotionGraphTipsDialogFlag())
            showQueryMotionGraphTipsDialog();
        return;
    }
    if (!openMovie(source.movieFile))
        d->model.image().frameCache = DeviceImageFrameCache();
}

void KXActionCanvasLabel::tryToStartMotionGraphMovieFrom(const QString &source)
{
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this, source] { tryToStartMotionGraphMovieFrom(source); }, Qt::QueuedConnection);
        return;
    }
    tryToStopMotionGraphMovie();
    QMutexLocker lock(&d->model.image().imageMutex);
    if (!d->model.output().hasOpenDevice() || d->model.settings().action.UUID == kWheel || d->model.settings().action.UUID == kTrigger
        || !Utilities::isSupportMotionGraphDevices(getCurrentDeviceUUID(), deviceFirmwareText(), getSerialNumber()))
        return;
    const bool dataUri = source.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive);
    if (!dataUri && !source.endsWith(QLatin1String(".gif")) && !source.endsWith(QLatin1String(".webp")))
        return;
    QString file;
    if (dataUri) {
        static const QStringList prefixes = {QStringLiteral("data:image/gif;base64,"), QStringLiteral("data:image/webp;base64,")};
        for (const QString &prefix : prefixes)
            if (source.startsWith(prefix, Qt::CaseInsensitive))
                file = writeAnimationFile(QByteArray::fromBase64(source.mid(prefix.size()).toUtf8()));
        if (file.isEmpty())
            return;
    } else {
        for (const QString &path : {KeyImageFiles::inImagesFolder(customImagesFolder(), source),
                                    KeyImageFiles::insideFolder(d->pluginFilePath, source)})
            if (file.isEmpty() && !path.isEmpty() && !KeyImageFiles::load(path).isNull())
                file = path;
        if (file.isEmpty())
            return;
    }
    if (!d->model.image().motionFrameTimer) {
        d->model.image().motionFrameTimer = new QTimer(this);
        d->model.image().motionFrameTimer->setTimerType(Qt::PreciseTimer);
        d->model.image().motionFrameTimer->setSingleShot(true);
        connect(d->model.image().motionFrameTimer, &QTimer::timeout, this, &KXActionCanvasLabel::onOwnFrameTimer);
    }
    if (openMovie(file))
        d->model.image().motionFrameTimer->start(1);
    else
        d->model.image().frameCache = DeviceImageFrameCache();
}

bool KXActionCanvasLabel::decodeFrame(int index)
{
    // Only frames whose device bytes are not cached yet are decoded; a frame the file does
    // not give (damaged or cut short) keeps the last good one on the key.
    if (index < 0 || index >= d->model.image().frameCache.frameImages.size() || !d->model.image().frameCache.frameImages.at(index).isEmpty())
        return true;
    // Frames are reached in order, so the movie steps on by one frame (a jump would decode
    // from the first frame again, and the movie counts that time off the frame's delay).
    QElapsedTimer decoding;
    decoding.start();
    const bool reached = index == d->model.image().motionMovie->currentFrameNumber() + 1 ? d->model.image().motionMovie->jumpToNextFrame()
                                                                          : d->model.image().motionMovie->jumpToFrame(index);
    if (!reached) {
        if (index == 0 && d->model.image().tmpMotionGraphImage.isNull())
            return false;
        return true;
    }
    const QImage frame = d->model.image().motionMovie->currentImage();
    if (frame.isNull())
        return !d->model.image().tmpMotionGraphImage.isNull();
    d->model.image().tmpMotionGraphImage = frame;
    // The movie counts the time it spent decoding off the frame's delay. The delay is kept for
    // every later cycle, which sends from the cache without decoding, so that time is added
    // back: otherwise later cycles would run faster, the more so the busier the machine.
    const int delay = d->model.image().motionMovie->nextFrameDelay();
    d->model.image().frameCache.frameValues[index] = delay > 0 ? delay + int(decoding.elapsed()) : delay;
    return true;
}

int KXActionCanvasLabel::nextPacingLevel(int level, int packets)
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

int KXActionCanvasLabel::advanceFrame(QMutexLocker<QRecursiveMutex> &lock)
{
    const int count = int(d->model.image().frameCache.frameImages.size());
    if (count == 0)
        return -1;
    const int index = d->model.image().motionFrameIndex < 0 || d->model.image().motionFrameIndex + 1 >= count ? 0 : d->model.image().motionFrameIndex + 1;
    d->model.image().motionFrameIndex = index;
    if (!decodeFrame(index)) {
        // Not one good frame: the animation ends and the key keeps its static image.
        lock.unlock();
        tryToStopMotionGraphMovie();
        lock.relock();
        return -2;
    }
    return index;
}

int KXActionCanvasLabel::stepFrame(QMutexLocker<QRecursiveMutex> &lock)
{
    const int index = advanceFrame(lock);
    if (index < 0) {
        if (index == -2) {
            lock.unlock();
            sendThisPixmap();
            lock.relock();
        }
        return -1;
    }
    // A one-frame animation is sent once, not at every step.
    const int count = int(d->model.image().frameCache.frameImages.size());
    const bool send = count > 1 || !d->model.image().singleFrameSent;
    if (send && d->model.output().hasOpenDevice()) {
        d->model.image().singleFrameSent = true;
        lock.unlock();
        sendThisPixmap();
        lock.relock();
    }
    return index;
}

int KXActionCanvasLabel::frameTicks(int index) const
{
    if (index < 0 || index >= d->model.image().frameCache.frameValues.size())
        return 0;
    const int interval = d->model.image().sharedTimerInterval;
    return (interval + 2 * d->model.image().frameCache.frameValues.at(index)) / (2 * interval);
}

bool KXActionCanvasLabel::countTick()
{
    if (d->model.image().frameCountdown > 0) {
        --d->model.image().frameCountdown;
        return false;
    }
    return d->model.image().frameCountdown != -2 && d->model.image().motionMovie;
}

void KXActionCanvasLabel::onViewFrameTick()
{
    QMutexLocker lock(&d->model.image().imageMutex);
    if (!countTick())
        return;
    const QString model = getCurrentDeviceUUID();
    const bool tazmer = KeyImageModelLists::isTazmerList(model);
    KeyAnimationHost *host = animationHostOf(d->model.output().controller());
    if (tazmer && host && host->playsFullScreenVideo() && !host->isAmongFirstAnimatedKeys(this))
        return;
    const int index = stepFrame(lock);
    if (index < 0)
        return;
    if (index < d->model.image().frameCache.frameValues.size())
        d->model.image().frameCountdown = frameTicks(index);
    if (tazmer)
        pacing().store(nextPacingLevel(pacing().load(), KeyPacketCounter::perSecond()));
    d->model.image().frameCountdown = qMax(d->model.image().frameCountdown, pacing().load());
}

void KXActionCanvasLabel::onStripFrameTick()
{
    QMutexLocker lock(&d->model.image().imageMutex);
    if (!countTick())
        return;
    const int index = advanceFrame(lock);
    if (index < 0)
        return;
    // The strip's send loop takes the card's record; encoding it here fills the frame's
    // cached bytes, so the loop finds them ready.
    lock.unlock();
    getThisImageDataStruct(nullptr);
    lock.relock();
    if (index < d->model.image().frameCache.frameValues.size())
        d->model.image().frameCountdown = frameTicks(index);
    if (d->model.image().frameCountdown < 4)
        d->model.image().frameCountdown = 3;
}

void KXActionCanvasLabel::onOwnFrameTimer()
{
    QMutexLocker lock(&d->model.image().imageMutex);
    if (!d->model.image().motionFrameTimer)
        return;
    d->model.image().motionFrameTimer->stop();
    if (!d->model.image().motionMovie)
        return;
    const int index = stepFrame(lock);
    if (index >= 0 && d->model.image().frameCache.frameImages.size() > 1 && d->model.image().motionFrameTimer && index < d->model.image().frameCache.frameValues.size())
        d->model.image().motionFrameTimer->start(qMax(0, d->model.image().frameCache.frameValues.at(index)));
}

void KXActionCanvasLabel::showQueryMotionGraphTipsDialog()
{
    if (tipsDialog())
        return;
    auto *dialog = new QDialog(nullptr);
    tipsDialog() = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(KXCoreConfiguration::getSoftwareName());
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setMinimumSize(200, 120);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(10, 5, 10, 5);
    LanguageUtilities *texts = LanguageUtilities::instance();
    auto *label = new QLabel(texts->getTranslation(
        QStringLiteral("TazmerTips"),
        QStringLiteral("为了保障您的流畅使用体验，在您设置了动态背景情况下，设置超过十个以上的动态图标，后续设置的图标将以静态展示。"),
        QString()));
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    auto *askNoMore = new QCheckBox(texts->getTranslation(QStringLiteral("AskNoMore"), QStringLiteral("不再询问"), QString()));
    askNoMore->setStyleSheet(QStringLiteral("QCheckBox:focus { outline: none; }"));
    layout->addWidget(askNoMore);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto *ok = new QPushButton(texts->getTranslation(QStringLiteral("ok"), QStringLiteral("ok"), QString()));
    ok->setObjectName(QStringLiteral("ok"));
    row->addWidget(ok);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, askNoMore] {
        if (askNoMore->isChecked())
            Utilities::setShowQueryMotionGraphTipsDialogFlag(false);
        dialog->close();
    });
    dialog->show();
}

void KXActionCanvasLabel::tryToStartDisplayLunbo()
{
    d->model.runner().resumeCarousel();
}

// ---- The virtual device key's animation

void KXActionCanvasLabel::startOwnTimerAnimation()
{
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this] { startOwnTimerAnimation(); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker start(&d->model.image().movieStartMutex);
    tryToStopMotionGraphMovie();
    QMutexLocker lock(&d->model.image().imageMutex);
    const AnimationSource source = resolveAnimationSource(d->model.settings().action.UUID, true);
    if (!source.ok)
        return;
    if (!d->model.image().motionFrameTimer) {
        d->model.image().motionFrameTimer = new QTimer(this);
        d->model.image().motionFrameTimer->setTimerType(Qt::PreciseTimer);
        d->model.image().motionFrameTimer->setSingleShot(true);
        connect(d->model.image().motionFrameTimer, &QTimer::timeout, this, &KXActionCanvasLabel::onVirtualFrameTimer);
    }
    if (!openMovie(source.movieFile)) {
        d->model.image().frameCache = DeviceImageFrameCache();
        return;
    }
    if (d->model.image().frameCache.frameImages.size() >= 2)
        d->model.image().motionFrameTimer->start(1);
}

void KXActionCanvasLabel::onVirtualFrameTimer()
{
    QMutexLocker lock(&d->model.image().imageMutex);
    if (!d->model.image().motionFrameTimer || !d->model.image().motionMovie)
        return;
    d->model.image().motionFrameTimer->stop();
    const int count = int(d->model.image().frameCache.frameImages.size());
    if (count == 0)
        return;
    const int index = d->model.image().motionFrameIndex < 0 || d->model.image().motionFrameIndex + 1 >= count ? 0 : d->model.image().motionFrameIndex + 1;
    d->model.image().motionFrameIndex = index;
    if (!decodeFrame(index))
        return;
    lock.unlock();
    sendThisPixmap();
    lock.relock();
    if (d->model.image().motionFrameTimer && index < d->model.image().frameCache.frameValues.size())
        d->model.image().motionFrameTimer->start(qMax(16, d->model.image().frameCache.frameValues.at(index)));
}
