// The screen locks, the system sleeps or the screen unlocks: the devices turn dark, their
// animated keys and carousels stop, and they come back with their keys redrawn; the
// screensaver mode of the screen-display pads.
#include "canvas/kxactioncanvaswidget_p.h"
#include "devicecontrol/devicecontroller.h"

#include "common/utilities.h"
#include "devicemodels/drivers/familytraits.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginserver/kxpluginserver.h"


namespace {

const QString kCarouselAction = QStringLiteral("com.quenby.trevix.multiactions.LunBo");

} // namespace

QList<QPair<KXDeviceDisplayWidget *, DeviceController *>> KXActionCanvasWidget::openViews() const
{
    QList<QPair<KXDeviceDisplayWidget *, DeviceController *>> open;
    for (const QPointer<KXDeviceDisplayWidget> &view : getDeviceWidgetList()) {
        if (!view)
            continue;
        DeviceController *device = view->currentController();
        if (device && device->isOpen())
            open.append({view.data(), device});
    }
    return open;
}

void KXActionCanvasWidget::onLockScreen_noSendScreenOffPack()
{
    for (const auto &[view, device] : openViews())
        device->stopScreenOffTimer();
}

void KXActionCanvasWidget::onLockScreen_SendScreenOffPack()
{
    for (const auto &[view, device] : openViews()) {
        device->stopScreenOffTimer();
        device->turnScreenOff();
    }
}

void KXActionCanvasWidget::setInputHeld(bool held)
{
    d->m_inputHeld = held;
}

void KXActionCanvasWidget::onLockScreen()
{
    for (const auto &[view, device] : openViews()) {
        const QString model = device->modelKey();
        // Animated keys stop with the carousels: no frame goes to a dark device. The unlock's
        // refresh starts them again.
        view->StopActionCanvasLabelDT();
        // So do the background videos; the unlock starts them again.
        if (view->fullScreenDecoder() || view->areaDecoder(true) || view->areaDecoder(false)) {
            view->stopBackgroundVideo();
            if (!d->m_videosStoppedByLock.contains(view))
                d->m_videosStoppedByLock.append(view);
        }
        if (FamilyTraits::isWebPageKeyboard(model)) {
            // Closed so that its web page lets go of it; the unlock opens it again.
            KXActionCanvasWidgetPrivate::ClosedKeyboard closed;
            closed.view = view;
            closed.vendorId = device->vendorId();
            closed.productId = device->productId();
            closed.serialNumber = view->getCurrentDeviceSerialNumber();
            int usagePage = -1, usage = -1, reportId = 0;
            if (Utilities::get_usagePage_usage_reportId(usagePage, usage, reportId, model)) {
                closed.usagePage = usagePage;
                closed.usage = usage;
                closed.reportId = reportId;
            }
            view->closeDevice();
            view->onTcpClientDisconnected();
            d->m_keyboardsClosedByLock.append(closed);
        } else if (isScreenDisplayModel(model)) {
            for (KXActionCanvasLabel *label : view->getActionCanvasLabelListRef()) {
                if (label && label->getActionUUID() == kCarouselAction)
                    static_cast<DeviceViewSceneKey &>(*label).tryToStopDisplayLunbo();
            }
            view->SendClear_BackGround(2, device);
            device->stopScreenOffTimer();
            // The plug-ins that paint its background hear that it is locked.
            if (KXPluginServer::hasInstance())
                KXPluginServer::instance()->lockScreen(model, device->reportedSerialNumber());
        } else {
            device->dropPendingWrites();
            // An Obrech pad in key mode leaves it, so it does not light up with stale keys.
            if (FamilyTraits::hasKeyMode(model) && view->isKeldrunKeyMode())
                device->setDeviceMode(0x31);
            device->stopScreenOffTimer();
            device->turnScreenOff();
        }
    }
}

void KXActionCanvasWidget::onUnlockScreen()
{
    for (const auto &[view, device] : openViews()) {
        const QString model = device->modelKey();
        if (isScreenDisplayModel(model)) {
            if (KXPluginServer::hasInstance())
                KXPluginServer::instance()->unLockScreen(model, device->serialNumber());
            closeScreenSaverMode(model, device->serialNumber());
        }
        device->wakeScreen();
        view->refreshDisplay();
    }
    // The background videos the lock stopped, on the devices that are open again.
    const QList<QPointer<KXDeviceDisplayWidget>> stopped = std::exchange(d->m_videosStoppedByLock, {});
    for (const QPointer<KXDeviceDisplayWidget> &view : stopped) {
        if (view && view->isDeviceOpen())
            view->UpDateBackGroundVedio_Send2Dev();
    }
    // The keyboards the lock closed would otherwise stay dark: opened again, they redraw
    // when their first write starts, as on any connection.
    const QList<KXActionCanvasWidgetPrivate::ClosedKeyboard> closed = std::exchange(d->m_keyboardsClosedByLock, {});
    for (const KXActionCanvasWidgetPrivate::ClosedKeyboard &keyboard : closed) {
        if (keyboard.view && !keyboard.view->isDeviceOpen())
            keyboard.view->openDevice(keyboard.vendorId, keyboard.productId, keyboard.serialNumber,
                                      keyboard.usagePage, keyboard.usage, keyboard.reportId);
    }
}

void KXActionCanvasWidget::enterScreenSaverMode(const QString &modelKey, const QString &serialNumber)
{
    KXDeviceDisplayWidget *view = getDeviceWidget(modelKey, serialNumber);
    if (!view || view->getCurrentDeviceUUID() != modelKey || view->screenSaverMode)
        return;
    DeviceController *device = view->currentController();
    if (!device || !device->isOpen())
        return;
    for (KXActionCanvasLabel *label : view->getActionCanvasLabelListRef()) {
        if (label)
            label->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    }
    view->StopVideoDecoderThreadAndDeleteFull();
    // Both go from this thread, one after the other: the device's writer keeps their order.
    device->clearAllKeys();
    device->showWrittenKeys();
    view->screenSaverMode = true;
}
