// What plug-ins change of a key's look: titles, images, full-screen pictures and the
// warning and OK marks, and the rule by which a changed key is redrawn and written.
#include "canvas/kxactioncanvaswidget_p.h"
#include "devicecontrol/devicecontroller.h"

#include "devicemodels/drivers/familytraits.h"
#include "devicemodels/devicemodelrecord.h"
#include "keys/keymarkscheduler.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// A name relative to a folder that cannot climb out of it by its spelling: parts joined by
// "/", none empty, "." or "..", and no "\\" (a separator elsewhere).
bool isRelativeName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) {
        return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..");
    });
}

// The file named inside the folder, resolved through links, still lies inside it.
bool existsInside(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(QDir(folder).filePath(name));
    if (root.isEmpty() || !file.isFile())
        return false;
    return Utilities::isPathStrictlyInside(root, file.canonicalFilePath());
}

} // namespace

bool KXActionCanvasWidget::isNeverRedrawnKind(const QString &actionUUID)
{
    static const QSet<QString> kinds = {
        "com.quenby.trevix.multiactions.routine",     "com.quenby.trevix.multiactions.toggle",
        "com.quenby.trevix.multiactions.ActionWheel", "com.quenby.trevix.system.KnobOperatingGroup",
        "com.quenby.trevix.multiactions.ActionTrigger", "com.quenby.trevix.multiactions.random"};
    return kinds.contains(actionUUID);
}

bool KXActionCanvasWidget::isGatedModel(const QString &modelKey)
{
    return FamilyTraits::writesKeysOnlyWhileViewSends(modelKey);
}

QString KXActionCanvasWidget::fullScreenDeviceKey(const QString &modelKey, const QString &serialNumber)
{
    return modelKey + QLatin1Char('\n') + serialNumber;
}

bool KXActionCanvasWidget::isFullScreenImageShown(const QString &modelKey, const QString &serialNumber) const
{
    return d->m_fullScreenImageModes.contains(fullScreenDeviceKey(modelKey, serialNumber));
}

QString KXActionCanvasWidget::fullScreenImageOwner(const QString &modelKey, const QString &serialNumber) const
{
    return d->m_fullScreenImageOwners.value(fullScreenDeviceKey(modelKey, serialNumber));
}

// Every key with a context has an action: withActionOnly asks for nothing more.
KXActionCanvasLabel *KXActionCanvasWidget::firstKeyWithContext(const QString &context, bool withActionOnly) const
{
    Q_UNUSED(withActionOnly);
    const KeyContextIndex::Match match = d->m_keyContexts.find(context);
    return match.item < 0 ? match.key : nullptr;
}

// The key's own device decides whether it is written, for every command: the device shown
// in the editor may be another one.
void KXActionCanvasWidget::redrawAfterPluginChange(KXActionCanvasLabel *key)
{
    if (isNeverRedrawnKind(key->getThisActionUUID()))
        return;
    const QString model = key->getCurrentDeviceUUID();
    bool send = Utilities::isSoftwareSupportDevice(model);
    if (send && isGatedModel(model)) {
        KXDeviceDisplayWidget *view = viewOfController(static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice());
        send = view && view->isDeviceOpen() && view->canSendData();
    }
    // One composition of the picture serves the editor and the device.
    if (send)
        key->updateAndSendThisPixmap();
    else
        key->updateThisPixmap();
    emit key->tryToUpdateChoosingLabelPixmap(key);
}

// A state given with a title or an image names one of the key's states (or the addressed
// item's), as setState's must: -1 leaves the state as it is; anything else outside the
// states refuses the whole command, so no state the key cannot draw is ever stored.
bool KXActionCanvasWidget::acceptsPluginState(KXActionCanvasLabel *key, int state, const char *command)
{
    const qsizetype count = key->getStates(-2).size();
    if (state == -1 || (state >= 0 && state < count))
        return true;
    const QString reason = QStringLiteral("%1: state %2 is not one of the action's %3 states; ignored")
                               .arg(QLatin1String(command))
                               .arg(state)
                               .arg(count);
    qWarning("%s", qPrintable(reason));
    emit sigPluginCommandRefused(reason);
    return false;
}

void KXActionCanvasWidget::onSetTitle(const QString &context, const QString &title, int target, int state)
{
    KXActionCanvasLabel *key = firstKeyWithContext(context, true);
    if (!key || !acceptsPluginState(key, state, "setTitle") || key->getTmpDisplayString() == title)
        return;
    static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString(title);
    key->setTarget(target);
    if (state != -1)
        key->setState(state, true); // the redraw rule below decides what is written
    redrawAfterPluginChange(key);
}

// A stored image reference is a bare file name that exists in the scene's Images folder, or
// a name relative to the plug-in's own folder ("imgs/file.png") of a file inside it;
// anything else could make a later image change delete or read a file elsewhere.
bool KXActionCanvasWidget::isAcceptedImageReference(KXActionCanvasLabel *key, const QString &name) const
{
    if ((isBareName(name) && existsInside(key->customImagesFolder(), name))
        || (isRelativeName(name) && existsInside(static_cast<const DeviceViewSceneKey &>(*key).getPluginFilePath(), name)))
        return true;
    const QString reason = QStringLiteral("setImage: image \"%1\" is neither a data URI nor a file of the "
                                          "scene's images or the plug-in's folder; ignored")
                               .arg(name);
    qWarning("%s", qPrintable(reason));
    emit const_cast<KXActionCanvasWidget *>(this)->sigPluginCommandRefused(reason);
    return false;
}

void KXActionCanvasWidget::onSetImage(const QString &context, const QString &image, int target, int state)
{
    const KeyContextIndex::Match match = d->m_keyContexts.find(context);
    KXActionCanvasLabel *key = match.key;
    if (!key)
        return;
    // A full-screen picture on the key's device drops the command.
    if (isFullScreenImageShown(key->getCurrentDeviceUUID(), key->getSerialNumber()))
        return;
    if (match.item < 0) {
        if (!acceptsPluginState(key, state, "setImage"))
            return;
        const bool isReference = !image.isEmpty() && !image.startsWith(QLatin1String("data:image"));
        if (isReference) {
            if (!isAcceptedImageReference(key, image))
                return;
            key->setImage(image);
        } else {
            // A GIF data URI plays itself, on the key's own frame timer.
            if (image.startsWith(QLatin1String("data:image/gif;base64,"), Qt::CaseInsensitive))
                key->tryToStartMotionGraphMovieFrom(image);
            else
                static_cast<DeviceViewSceneKey &>(*key).tryToStopMotionGraphMovie();
            key->setTmpDisplayImageData(Utilities::getImageFromDataURIScheme(image));
        }
        key->setTarget(target);
        if (state != -1)
            key->setState(state, true);
        redrawAfterPluginChange(key);
        return;
    }
    // One item of the key's multi-action.
    const bool itemReference = !image.isEmpty() && !image.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive);
    if (itemReference && !isAcceptedImageReference(key, image))
        return;
    const int selected = key->model().settings().selectedItem();
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(match.item);
    if (!acceptsPluginState(key, state, "setImage")) {
        static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(selected);
        return;
    }
    if (state != -1)
        key->setState(state);
    key->setTarget(target);
    if (itemReference) {
        key->setMultiActionTmpDisplayImageData(context, QByteArray());
        key->setImage(image);
    } else {
        key->setMultiActionTmpDisplayImageData(context, Utilities::getImageFromDataURIScheme(image));
    }
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(selected);
    key->updateThisPixmap();
    key->sendThisPixmap();
    emit key->tryToUpdateChoosingLabelPixmap(key);
}

void KXActionCanvasWidget::onShowAcTop(const QString &context, const QString &image)
{
    KXActionCanvasLabel *key = firstKeyWithContext(context, false);
    if (!key)
        return;
    const QString model = key->getCurrentDeviceUUID();
    const QString serial = key->getSerialNumber();
    if (!isFullScreenImageShown(model, serial)) {
        for (HardwareEventKey *deviceKey : getDeviceActionCanvasLabel(model, serial)) {
            if (auto *label = dynamic_cast<KXActionCanvasLabel *>(deviceKey))
                label->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
        }
        d->m_fullScreenImageModes.insert(fullScreenDeviceKey(model, serial));
        d->m_fullScreenImageOwners.insert(fullScreenDeviceKey(model, serial), context);
    }
    if (d->m_fullScreenImageWriter)
        d->m_fullScreenImageWriter(key, image);
}

void KXActionCanvasWidget::onExitAcTop(const QString &context)
{
    KXActionCanvasLabel *key = firstKeyWithContext(context, false);
    if (!key)
        return;
    key->clearAllPixmap();
    const QString model = key->getCurrentDeviceUUID();
    const QString serial = key->getSerialNumber();
    d->m_fullScreenImageModes.remove(fullScreenDeviceKey(model, serial));
    d->m_fullScreenImageOwners.remove(fullScreenDeviceKey(model, serial));
    for (HardwareEventKey *deviceKey : getDeviceActionCanvasLabel(model, serial)) {
        auto *label = dynamic_cast<KXActionCanvasLabel *>(deviceKey);
        if (!label)
            continue;
        label->setSendImageState(KXActionCanvasLabel::SendImage);
        label->sendThisPixmap();
        static_cast<DeviceViewSceneKey &>(*label).tryToStartMotionGraphMovie();
    }
}

void KXActionCanvasWidget::sendwarnning(KXActionCanvasLabel *key)
{
    d->m_keyMarks->sendWarning(key);
}

void KXActionCanvasWidget::sendOk(KXActionCanvasLabel *key)
{
    d->m_keyMarks->sendOk(key);
}

void KXActionCanvasWidget::onShowAlert(const QString &context)
{
    if (KXActionCanvasLabel *key = firstKeyWithContext(context, true))
        sendwarnning(key);
}

void KXActionCanvasWidget::onShowOk(const QString &context)
{
    if (KXActionCanvasLabel *key = firstKeyWithContext(context, true))
        sendOk(key);
}

void KXActionCanvasWidget::clearActionCanvasLabelClickState_coercive()
{
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (!key->isOnClickStyles())
            continue;
        static_cast<DeviceViewSceneKey &>(*key).changeToReleaseStyles();
        emit key->sigShowSelectActionTipsWidget();
    }
}
