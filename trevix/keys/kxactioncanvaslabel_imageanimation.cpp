// Animated key images: a GIF, WebP, enciphered ".mbg" or data-URI state image plays on the
// device. Here the key finds the animation's source, starts it and sends its frames; the
// movie, the frame cache and the frame steps belong to the key's image composer
// (keyimagecomposer_animation.cpp). A step on the device view's shared 10 ms timer (or, for
// an explicit source, on the key's own timer) decodes the next frame once per start, the key
// composes and sends it, and the frame's device bytes are kept for every later cycle. Starts
// and stops run on the key's thread only.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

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
#include "kxlibrary/boxowner.h"
#include "devicecontrol/devicecontroller.h"

namespace {

// A start ends early for a key with either of these two UUIDs. startAnimation tests again with the
// shown item's UUID, because a knob group can resolve to one of them.
const QString kWheel = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");
const QString kTrigger = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");
// Compared with the number of animated keys before this one: with 9 before it a key still moves,
// with 10 it stays still.
constexpr int kAnimatedKeyLimit = 10;

// The data-URI prefix is matched in any case, the suffixes only in lower case: "spin.gif" passes,
// "spin.GIF" does not.
bool isAnimatedName(const QString &name)
{
    return name.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".gif"))
        || name.endsWith(QLatin1String(".mbg")) || name.endsWith(QLatin1String(".webp"));
}

// Null without a device, and also when the device's owner is not an animation host, so callers
// test the result before using it.
KeyAnimationHost *animationHostOf(DeviceController *device)
{
    return device ? dynamic_cast<KeyAnimationHost *>(device->deviceOwner()) : nullptr;
}

// Runs a step once its window has been shown, on the event loop's next turn (after the window
// manager got the window), then goes.
class ShownOnce : public QObject
{
public:
    // The window is the QObject parent, so a window destroyed without being shown takes this
    // helper and its pending step with it.
    ShownOnce(QWidget *window, std::function<void()> step) : QObject(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            // The filter goes before the step is queued; a second Show event ahead of the next
            // event loop turn would otherwise queue the step twice.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_step();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_step;
};

// One pointer shared by every key. The dialog deletes itself on close, which resets the QPointer
// to null and lets a later tip open.
QPointer<QDialog> &tipsDialog()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

} // namespace

int KXActionCanvasLabel::currentFrameIndex() const
{
    return d->model.image().currentFrameIndex();
}

bool KXActionCanvasLabel::isMotionGraph() const
{
    return d->model.image().isAnimating();
}

// Finds the picture name first (state image, then the built-in choosers, then the plug-in's
// default for the state), then turns it into a file a movie can open. Enciphered and base64
// pictures are decoded and written out by the composer; others are used where they lie. Callers
// must check ok before using movieFile.
KXActionCanvasLabel::AnimationSource KXActionCanvasLabel::resolveAnimationSource(const QString &uuid, bool virtualKey)
{
    AnimationSource source;
    int state = d->model.settings().action().State;
    // The local state was read before the reset, so it has to be set to 0 as well; the image and
    // default lookups below both index with it.
    if (d->model.settings().stateOutOfRange()) {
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
        // The plug-in may list fewer states than the key has, or none; the name then stays empty.
        if (state >= 0 && state < defaults.size())
            name = defaults.at(state).toObject().value(QStringLiteral("Image")).toString();
    }
    // A still picture is known from its name: every title of a plug-in key asks, and the
    // folder's link check below costs a walk through the file system.
    const QString joined = KeyImageFiles::joinedPath(d->pluginFilePath, name);
    // Cheap screening on the joined path alone. "photo.png" has a suffix, contains a dot and is no
    // animated name, so it returns here; "spin" goes on, since a file with an animated suffix may
    // stand behind it.
    const bool maybeSuffixless = !joined.isEmpty() && QFileInfo(joined).suffix().isEmpty() && joined != QLatin1String("/");
    // Must stay the same test as the one that appends ".gif" below. If it were narrower, a bare
    // name would be turned away before it got its suffix.
    const bool takesGifSuffix = !name.isEmpty() && !name.contains(QLatin1String(".mbg")) && !name.contains(QLatin1Char('.'));
    if (!maybeSuffixless && !takesGifSuffix && !isAnimatedName(name) && !joined.endsWith(QLatin1String(".mbg")))
        return source;
    QString pluginPath = KeyImageFiles::insideFolder(d->pluginFilePath, name);
    const bool suffixless = !pluginPath.isEmpty() && QFileInfo(pluginPath).suffix().isEmpty() && pluginPath != QLatin1String("/");
    // The virtual key takes whatever file name matches the bare path. The device key only looks
    // for an ".mbg" beside it and otherwise leaves the path without a suffix.
    if (suffixless && virtualKey)
        pluginPath = Utilities::getMatchingFileName(pluginPath);
    else if (suffixless && QFileInfo::exists(pluginPath + QStringLiteral(".mbg")))
        pluginPath += QStringLiteral(".mbg");
    // "spin" becomes "spin.gif", while "v1.2/spin" stays as it is because a dot anywhere in the
    // name counts. pluginPath was worked out from the name before this change, which is why the
    // device key asks for its folder path again in the last loop.
    if (!name.isEmpty() && !name.contains(QLatin1String(".mbg")) && !name.contains(QLatin1Char('.')))
        name += QStringLiteral(".gif");
    if (!isAnimatedName(name) && !pluginPath.endsWith(QLatin1String(".mbg")))
        return source;
    // "spin.gif.gif" becomes "spin.gif": one trailing repeat is cut, 4 characters long.
    if (name.count(QLatin1String(".gif")) >= 2)
        name.remove(name.lastIndexOf(QLatin1String(".gif")), 4);

    // pluginPath is tested too, because a bare "spin" is called "spin.gif" by now although
    // "spin.mbg" was found in the plug-in's folder.
    if (name.startsWith(QLatin1String("data:image/gif;base64,"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".mbg"))
        || pluginPath.endsWith(QLatin1String(".mbg"))) {
        QByteArray bytes;
        if (name.endsWith(QLatin1String(".mbg")) || pluginPath.endsWith(QLatin1String(".mbg"))) {
            const QString own = KeyImageFiles::inImagesFolder(customImagesFolder(), name);
            if (!own.isEmpty())
                bytes = Utilities::decryptImageGif(own);
            // The plug-in's file is a fallback, read only when the images folder gave no bytes.
            if (bytes.isEmpty() && !pluginPath.isEmpty())
                bytes = Utilities::decryptImageGif(pluginPath);
        } else {
            // 22 is the length of "data:image/gif;base64,", the one prefix that leads here.
            bytes = QByteArray::fromBase64(name.mid(22).toUtf8());
        }
        source.movieFile = d->model.image().writeAnimationFile(bytes);
        source.ok = !source.movieFile.isEmpty();
        return source;
    }
    // The images folder comes before the plug-in's folder. A path that does not load as a picture
    // is passed over, so the second one still gets its turn.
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

bool KXActionCanvasLabel::isOnCardStrip() const
{
    QWidget *widget = d->managementWidget.data();
    return widget && (dynamic_cast<KeyStripAnimationHost *>(widget) || widget->inherits("TolvaneShowWidget"));
}

void KXActionCanvasLabel::tryToStartMotionGraphMovie()
{
    // A call from another thread is queued and starts again from the top on the key's thread. With
    // the key as context object, Qt drops the queued call if the key is destroyed first.
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this] { tryToStartMotionGraphMovie(); }, Qt::QueuedConnection);
        return;
    }
    if (isOnCardStrip()) {
        // The strip's own start does not stop anything, so the running animation has to end here.
        tryToStopMotionGraphMovie();
        TolvaneTryToStartMotionGraphMovie();
        return;
    }
    if (d->model.settings().action().UUID == kWheel || d->model.settings().action().UUID == kTrigger)
        return;
    // Stop and start are handed over as one step, so the old animation ends directly before the
    // new source is looked up.
    d->model.image().runStart([this] {
        tryToStopMotionGraphMovie();
        startAnimation(false);
    });
}

void KXActionCanvasLabel::TolvaneTryToStartMotionGraphMovie()
{
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this] { TolvaneTryToStartMotionGraphMovie(); }, Qt::QueuedConnection);
        return;
    }
    // Its callers have stopped the animation, or the card is new.
    d->model.image().runStart([this] { startAnimation(true); });
}

// Common part of the view's and the strip's start. The checks come before the source lookup, which
// may write a file, and cardStrip decides which host's timer is joined and which tick slot is
// connected.
void KXActionCanvasLabel::startAnimation(bool cardStrip)
{
    QString uuid = getActionUUID();
    // A knob group animates the picture of the item it shows; an item without a UUID leaves the
    // group's own in place.
    if (d->model.settings().action().UUID == kKnobGroup) {
        const QString item = getMultiActionItemData(d->model.settings().shownItemIndex())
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
    // Stays null for a card strip, so the ten-key limit below never applies there.
    KeyAnimationHost *host = cardStrip ? nullptr : animationHostOf(d->model.output().controller());
    auto *strip = cardStrip ? dynamic_cast<KeyStripAnimationHost *>(d->managementWidget.data()) : nullptr;
    QTimer *shared = host ? host->sharedFrameTimer() : strip ? strip->stripFrameTimer() : nullptr;
    // Qt calls a slot once per connection, so a repeated connect would step the key twice per
    // tick. joinSharedTimer's answer therefore decides whether to connect.
    if (shared && d->model.image().joinSharedTimer(shared->interval()))
        connect(shared, &QTimer::timeout, this,
                cardStrip ? &KXActionCanvasLabel::onStripFrameTick : &KXActionCanvasLabel::onViewFrameTick);
    // Over a background video only the first ten animated keys in the view's order move,
    // whichever started first: a key with ten before it stays still, a key that comes before
    // ten others moves and the last of them keeps its frame. The tips say so.
    const bool limited = host && KeyImageModelLists::isTazmerList(model) && host->playsFullScreenVideo();
    if (limited && host->animatedKeysBefore(this) >= kAnimatedKeyLimit) {
        // The source lookup may have written a file, and no movie will be opened on it.
        d->model.image().dropAnimationFile();
        if (Utilities::getShowQueryMotionGraphTipsDialogFlag())
            showQueryMotionGraphTipsDialog(this->window() != this ? this->window() : nullptr);
        return;
    }
    d->model.image().openMovie(this, source.movieFile);
    // This key moves, but with more than ten animated keys another one is now held still, by the
    // check in onViewFrameTick. With 11 keys the tip appears here although this key is among the
    // first ten.
    if (limited && host->animatedKeyCount() > kAnimatedKeyLimit && Utilities::getShowQueryMotionGraphTipsDialogFlag())
        showQueryMotionGraphTipsDialog(this->window() != this ? this->window() : nullptr);
}

void KXActionCanvasLabel::tryToStartMotionGraphMovieFrom(const QString &source)
{
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this, source] { tryToStartMotionGraphMovieFrom(source); }, Qt::QueuedConnection);
        return;
    }
    // Comes before the checks, so a source that is turned away below still ends the previous
    // animation.
    tryToStopMotionGraphMovie();
    if (!d->model.output().hasOpenDevice() || d->model.settings().action().UUID == kWheel || d->model.settings().action().UUID == kTrigger
        || !Utilities::isSupportMotionGraphDevices(getCurrentDeviceUUID(), deviceFirmwareText(), getSerialNumber()))
        return;
    const bool dataUri = source.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive);
    if (!dataUri && !source.endsWith(QLatin1String(".gif")) && !source.endsWith(QLatin1String(".webp")))
        return;
    QString file;
    if (dataUri) {
        static const QStringList prefixes = {QStringLiteral("data:image/gif;base64,"), QStringLiteral("data:image/webp;base64,")};
        // A source can match only one of the prefixes, so at most one file is written. Any other
        // data:image type leaves the name empty and nothing starts.
        for (const QString &prefix : prefixes)
            if (source.startsWith(prefix, Qt::CaseInsensitive))
                file = d->model.image().writeAnimationFile(QByteArray::fromBase64(source.mid(prefix.size()).toUtf8()));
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
    d->model.image().prepareOwnFrameTimer(this, [this] { onOwnFrameTimer(); });
    // The timer starts only once the movie has opened; 1 ms brings the first frame up almost at
    // once, and onOwnFrameTimer schedules each later one.
    if (d->model.image().openMovie(this, file))
        d->model.image().startOwnFrameTimer(1);
}

// Advances the movie and sends the frame if it is due for sending. Returns the frame's index, or
// -1 for both of advanceFrame's negative results, so callers need only one test.
int KXActionCanvasLabel::stepFrame()
{
    const int index = d->model.image().advanceFrame();
    if (index < 0) {
        // No good frame at all: the key shows its static image again.
        if (index == -2)
            sendThisPixmap();
        return -1;
    }
    // A frame that is not sent still returns its index, so the caller's timing goes on.
    if (d->model.image().takeFrameSend(d->model.output().hasOpenDevice()))
        sendThisPixmap();
    return index;
}

void KXActionCanvasLabel::onViewFrameTick()
{
    // The shared timer ticks for all its keys; a key whose frame is not due yet leaves here before
    // any costlier work.
    if (!d->model.image().countTick())
        return;
    const QString model = getCurrentDeviceUUID();
    const bool tazmer = KeyImageModelLists::isTazmerList(model);
    KeyAnimationHost *host = animationHostOf(d->model.output().controller());
    // Asked again on each due tick, so a held key moves once it comes among the first ten or the
    // video ends.
    if (tazmer && host && host->playsFullScreenVideo() && !host->isAmongFirstAnimatedKeys(this))
        return;
    const int index = stepFrame();
    if (index < 0)
        return;
    // The level is static and so shared by all keys. Only these models adjust it, from the current
    // packet rate, but holdFrame below uses it for every model.
    if (tazmer)
        KeyImageComposer::setPacingLevel(
            KeyImageComposer::nextPacingLevel(KeyImageComposer::pacingLevel(), KeyPacketCounter::perSecond()));
    d->model.image().holdFrame(index, KeyImageComposer::pacingLevel());
}

void KXActionCanvasLabel::onStripFrameTick()
{
    if (!d->model.image().countTick())
        return;
    const int index = d->model.image().advanceFrame();
    if (index < 0)
        return;
    // The strip's send loop takes the card's record; encoding it here fills the frame's
    // cached bytes, so the loop finds them ready.
    getThisImageDataStruct(nullptr);
    // The strip holds its frames with a fixed 3 in place of the shared pacing level.
    d->model.image().holdFrame(index, 3);
}

void KXActionCanvasLabel::onOwnFrameTimer()
{
    // The timer is paused while the frame is decoded and sent, and the next one is scheduled only
    // afterwards, so a slow frame delays the next instead of overlapping it.
    if (!d->model.image().pauseOwnFrameTimer())
        return;
    d->model.image().scheduleNextFrame(stepFrame(), 0);
}

void KXActionCanvasLabel::showQueryMotionGraphTipsDialog(QWidget *window)
{
    // One tip at a time for all keys: several keys can hit the limit during the same scene load.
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
        // The box is read only on this button; closing the tip from its title bar leaves the
        // setting unchanged.
        if (askNoMore->isChecked())
            Utilities::setShowQueryMotionGraphTipsDialogFlag(false);
        dialog->close();
    });
    // The tip stands above the window the key is in (transient for it, so the window manager
    // keeps it there). One asked for before that window is shown, by the scene a start loads,
    // waits for the window, which would otherwise come up over it.
    QWidget *owner = window && window->isWindow() ? window : nullptr;
    // The step may run long after this method returns, so dialog and window are held by guarded
    // pointers and tested again there.
    const QPointer<QDialog> guarded(dialog);
    const QPointer<QWidget> guardedOwner(owner);
    const auto present = [guarded, guardedOwner] {
        if (!guarded)
            return;
        if (guardedOwner)
            BoxOwner::standAbove(guarded, guardedOwner);
        guarded->show();
        guarded->raise();
        guarded->activateWindow();
    };
    // ShownOnce belongs to the window and deletes itself after the step, so no pointer to it is
    // kept.
    if (owner && !owner->isVisible())
        new ShownOnce(owner, present);
    else
        present();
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
    d->model.image().runStart([this] {
        tryToStopMotionGraphMovie();
        // The virtual key asks with the action's own UUID, so a knob group is not replaced by its
        // shown item here.
        const AnimationSource source = resolveAnimationSource(d->model.settings().action().UUID, true);
        if (!source.ok)
            return;
        d->model.image().prepareOwnFrameTimer(this, [this] { onVirtualFrameTimer(); });
        // A picture with a single frame opens but never starts the timer, as there is nothing to
        // step to.
        if (d->model.image().openMovie(this, source.movieFile) && d->model.image().frameCount() >= 2)
            d->model.image().startOwnFrameTimer(1);
    });
}

void KXActionCanvasLabel::onVirtualFrameTimer()
{
    if (!d->model.image().pauseOwnFrameTimer())
        return;
    const int index = d->model.image().advanceFrame();
    // Returning without scheduling ends the chain of frames until the next start.
    if (index < 0)
        return;
    sendThisPixmap();
    d->model.image().scheduleNextFrame(index, 16);
}
