// The items of a multi-action key (ActionData::Actions) and the images plug-ins push for
// single items while they are shown. Every change of the list is stored at once.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QMetaObject>
#include <QPointer>

#include "devicemodels/utilities_devicemodels.h"
#include "devicecontrol/devicecontroller.h"
#include <QSet>

namespace {

QString itemContext(const QString &id)
{
    QString context = id;
    return context.remove(QLatin1Char('-'));
}

} // namespace

void KXActionCanvasLabel::setMultiActionData(const QJsonArray &items)
{
    // A multi-action run stores the ids it assigns from its worker thread: posted here.
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this, items] { setMultiActionData(items); }, Qt::QueuedConnection);
        return;
    }
    pruneMultiActionTmpDisplayImages(items);
    changeAction([&](ActionData &action) { action.Actions = items; });
    storeAction();
}

QJsonObject KXActionCanvasLabel::getMultiActionItemData(int index) const
{
    return d->model.settings().item(index);
}

void KXActionCanvasLabel::setMultiActionItemData(const QJsonObject &item, int index)
{
    if (!onOwnThread()) {
        QMetaObject::invokeMethod(this, [this, item, index] { setMultiActionItemData(item, index); },
                                  Qt::QueuedConnection);
        return;
    }
    if (!d->model.settings().putItem(index, item))
        return; // no position to put it at
    storeAction();
}

QJsonObject KXActionCanvasLabel::getMultiActionItemSettingsData(int index) const
{
    return d->model.settings().itemSettings(index);
}

void KXActionCanvasLabel::setMultiActionItemSettingsData(const QJsonObject &settings, int index)
{
    setMultiActionItemData(d->model.settings().itemWith(index, QStringLiteral("Settings"), settings), index);
}

QJsonObject KXActionCanvasLabel::getMultiActionItemDelaysData(int index) const
{
    return d->model.settings().itemDelays(index);
}

void KXActionCanvasLabel::setMultiActionItemDelaysData(const QJsonObject &delays, int index)
{
    setMultiActionItemData(d->model.settings().itemWith(index, QStringLiteral("MultiActionDelays"), delays), index);
}

void KXActionCanvasLabel::pruneMultiActionTmpDisplayImages(const QJsonArray &items)
{
    QSet<QString> contexts;
    for (const QJsonValue &value : items) {
        const QString context = itemContext(value.toObject().value(QStringLiteral("ActionID")).toString());
        if (!context.isEmpty())
            contexts.insert(context);
    }
    d->model.image().keepItemImages(contexts);
}

void KXActionCanvasLabel::setMultiActionTmpDisplayImageData(const QString &context, const QByteArray &bytes)
{
    const QString key = itemContext(context);
    if (key.isEmpty())
        return;
    d->model.image().setItemImage(key, bytes);
}

QByteArray KXActionCanvasLabel::getMultiActionTmpDisplayImageData(const QString &context) const
{
    return d->model.image().itemImage(itemContext(context));
}

// ---- The task runner of the key: starting and stopping runs, the loop settings, the
// carousel timer. What a run does is in _multiactionrun.cpp.

void KXActionCanvasLabel::startPerformMultiAction(int index)
{
    if (!onOwnThread()) {
        QPointer<KXActionCanvasLabel> self(this);
        QMetaObject::invokeMethod(this, [self, index] {
            if (self)
                self->startPerformMultiAction(index);
        }, Qt::QueuedConnection);
        return;
    }
    d->model.runner().attachRunEffects(this);
    MultiActionRunIdentity identity;
    identity.modelKey = getCurrentDeviceUUID();
    identity.serialNumber = getSerialNumber();
    identity.location = d->location;
    identity.mainSceneName = d->mainProfileName;
    identity.mainScenePath = d->mainProfilePath;
    identity.deviceOpen = d->model.output().hasOpenDevice();
    QPointer<KXActionCanvasLabel> self(this);
    d->model.runner().startRun([self, index, identity](const MultiActionToken &token) {
        // The key joins its runs before it goes away, so a key seen here stays for the run.
        if (!self || token->cancelled())
            return;
        self->runMultiAction(index, token, identity);
    });
}

bool KXActionCanvasLabel::stopMultiThreadControlList()
{
    if (!onOwnThread()) {
        QPointer<KXActionCanvasLabel> self(this);
        QMetaObject::invokeMethod(this, [self] {
            if (self)
                self->stopMultiThreadControlList();
        }, Qt::QueuedConnection);
        return true;
    }
    return d->model.runner().cancelRuns();
}

void KXActionCanvasLabel::shutdownMultiActions()
{
    d->model.runner().shutdownRuns();
}

int KXActionCanvasLabel::getmultiactionCycleIndex() const
{
    return d->model.settings().snapshot().Settings.value(QStringLiteral("enablingCycle")).toInt(0);
}

int KXActionCanvasLabel::getmultiactionCycleModeIndex() const
{
    return d->model.settings().snapshot().Settings.value(QStringLiteral("cycleMode")).toInt(0);
}

int KXActionCanvasLabel::getmultiactionCycleNumberIndex() const
{
    return d->model.settings().snapshot().Settings.value(QStringLiteral("cycleNumber")).toInt(0);
}

int KXActionCanvasLabel::getmultiactionCycleDelayIndex() const
{
    return d->model.settings().snapshot().Settings.value(QStringLiteral("cycleDelay")).toInt(0);
}

void KXActionCanvasLabel::updateMultiActionThisSendImage()
{
    tryToStartMotionGraphMovie();
}

void KXActionCanvasLabel::connectItemImageRefresh()
{
    disconnect(this, &KXActionCanvasLabel::sigUpdateMultiActionThisSendImage, this,
               &KXActionCanvasLabel::updateMultiActionThisSendImage);
    connect(this, &KXActionCanvasLabel::sigUpdateMultiActionThisSendImage, this,
            &KXActionCanvasLabel::updateMultiActionThisSendImage);
}

void KXActionCanvasLabel::PlayPerformMultiActionLunBo()
{
    const QJsonValue step = d->model.settings().action().Settings.value(QStringLiteral("StepTime"));
    // A stored interval below 1 ms would spin the carousel: it reads as the default.
    d->model.runner().prepareCarousel(this, step.isDouble() && step.toInt() >= 1 ? step.toInt() : 1500, [this] { carouselStep(); });
}

void KXActionCanvasLabel::carouselStep()
{
    const int count = d->model.settings().itemCount();
    if (count < 1)
        return;
    // The item replaces whatever the key animated.
    tryToStopMotionGraphMovie();
    QImage image = getMultiActionItemImage_DontSet(d->model.runner().carouselPosition() % count);
    const bool variant = d->controller == QLatin1String("Knob") ? d->isTouchbarItem
                                                                : isExtendedKnobImageDevice(d->model.output().controller());
    const QSize deviceSize =
        Utilities::getDeviceSize(getCurrentDeviceUUID(), d->controller, size(), variant ? 1 : 0, getSerialNumber());
    if (!image.isNull() && image.size() != deviceSize)
        getFixedProportionImage(image, deviceSize, QImage());
    sendThisPixmap(image);
    // The position the release runs (the item shown is the one before it), kept small.
    d->model.runner().advanceCarousel();
}

void KXActionCanvasLabel::tryToStopDisplayLunbo()
{
    d->model.runner().pauseCarousel();
}

// ---- Accessors of the key's parts

QTimer *KXActionCanvasLabel::carouselTimer() const
{
    return d->model.runner().carouselTimer();
}

