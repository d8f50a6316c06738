// Backgrounds a plug-in paints over the whole screen of a big-screen pad, and the way back
// to the scene's own background.
#include "canvas/kxactioncanvaswidget_p.h"
#include "devicecontrol/devicecontroller.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"

#include <QImage>
#include <QTimer>

namespace {

// Finds a plug-in's target device by walking the keys on the canvas: pluginDeviceId gives the id
// of the device a key sits on, and the first suitable key stands for the whole device.
// onSetBackGround stops the view's videos and sends the picture, optionally clearing the keys
// first through the screensaver mode; onStopBackGround undoes this after a delay. A device without
// keys on the canvas is therefore not found. The view's screenSaverMode is the state both
// directions share.
bool isPluginBackgroundModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isGrelpScreen();
}


} // namespace

QString KXActionCanvasWidget::pluginDeviceId(KXActionCanvasLabel *key)
{
    return Utilities::getDeviceInfo(key->getCurrentDeviceUUID(), static_cast<const PluginEventKey &>(*key).getThisSerialNumber())
        .value(QStringLiteral("id"))
        .toString();
}

// The action and the device must match on the same key; an empty device id is refused at once, so
// it cannot match keys whose own id is empty.
bool KXActionCanvasWidget::deviceHoldsAnyAction(const QString &device, const QStringList &actionUUIDs) const
{
    if (device.isEmpty())
        return false;
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (key->haveAction() && actionUUIDs.contains(key->getActionUUID()) && pluginDeviceId(key) == device)
            return true;
    }
    return false;
}

void KXActionCanvasWidget::onSetBackGround(const QString &device, const QString &image, bool clearIcon)
{
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        // Keys without a view are passed over, so a later key of the same device can still serve.
        KXDeviceDisplayWidget *view = viewOfController(static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice());
        if (!view)
            continue;
        const QString model = key->getCurrentDeviceUUID();
        if (!isPluginBackgroundModel(model) || pluginDeviceId(key) != device)
            continue;
        const QString serial = static_cast<const PluginEventKey &>(*key).getThisSerialNumber();
        // Comes before the test below, which reads the screenSaverMode this call sets.
        if (clearIcon)
            enterScreenSaverMode(model, serial);
        const bool dataUri = image.isEmpty() || image.startsWith(QLatin1String("data:image"));
        // The request must agree with the mode the view is in. With clearIcon true, a pad that
        // could not enter the mode gets no picture; with clearIcon false, a pad still in the mode
        // gets none either.
        if (!dataUri || clearIcon != view->screenSaverMode)
            return;
        QImage picture;
        // Decoded before the videos are stopped, so a picture that cannot be read leaves the
        // running background alone.
        if (!picture.loadFromData(Utilities::getImageFromDataURIScheme(image)))
            return;
        // Both area decoders and the full-screen one stop before the picture goes out; a frame
        // sent afterwards could paint over it.
        view->StopVideoDecoderThreadAndDelete(true);
        view->StopVideoDecoderThreadAndDelete(false);
        view->StopVideoDecoderThreadAndDeleteFull();
        // copy() gives the receiver pixels of its own, apart from the picture handed to the view
        // on the next line.
        emit view->sigSendData2Dev_Vedio(picture.copy(), 0, 0, view->currentController(), 0);
        view->setPluginBackGroundDisplayWidget(picture);
        return;
    }
}

void KXActionCanvasWidget::onStopBackGround(const QString &device, bool clearIcon,
                                            bool needActivatedInteractiveBackground)
{
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (pluginDeviceId(key) != device)
            continue;
        KXDeviceDisplayWidget *view = viewOfController(static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice());
        if (!view)
            return;
        // Model and serial number are copied now because the key may be gone when the timer fires.
        const QString model = key->getCurrentDeviceUUID();
        const QString serial = static_cast<const PluginEventKey &>(*key).getThisSerialNumber();
        const QPointer<KXDeviceDisplayWidget> guarded(view);
        // Bound to the view: a view destroyed within the delay takes the step with it.
        QTimer::singleShot(d->m_backgroundRestoreDelayMs, view,
                           [this, guarded, model, serial, clearIcon, needActivatedInteractiveBackground] {
                               if (!guarded)
                                   return;
                               // The scene's own background comes back.
                               guarded->UpdateBackground();
                               guarded->cleanPluginBackGroundDisplayWidget();
                               // Leaves the screensaver mode after the background is back, so the
                               // keys return over the scene's picture and not the plug-in's.
                               if (clearIcon) {
                                   closeScreenSaverMode(model, serial);
                                   guarded->setDisabledFunction(false);
                               }
                               // Looked up when the timer fires, not when it was set, so it is the
                               // label the view has by then; it runs just if asked for and holding
                               // an action.
                               KXActionCanvasLabel *interactive = guarded->getInteractiveBackgroundLabel();
                               if (needActivatedInteractiveBackground && interactive && interactive->haveAction())
                                   guarded->performActionInteractiveBackgroundLabel();
                           });
        return;
    }
}
