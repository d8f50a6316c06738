// Which view the canvas shows, the refresh wrappers, the keys' send-image switch and
// selection look, the touch settings, the virtual device's window and the shutdown of the
// views' workers before the program exits.
#include "canvas/kxactioncanvaswidget_p.h"
#include "devicecontrol/devicecontroller.h"

#include "common/utilities.h"
#include "devicemodels/drivers/familytraits.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"

#include <QDebug>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMutexLocker>

// Shows the view of one device and hides the others, making the view if none matches. Model and
// serial number must both match, so two devices of the same model keep separate views.
void KXActionCanvasWidget::updateCurrentWidgetDisplay(const QString &deviceUUID, const QString &serialNumber,
                                                      bool initPages, const QString &)
{
    // Held to the end of the method, so slots connected directly to sigInitPageWidget run while
    // the lock is taken.
    QMutexLocker lock(&d->m_viewsLock);
    bool matched = false;
    for (const QPointer<KXDeviceDisplayWidget> &view : std::as_const(d->m_views)) {
        // The list holds guarded pointers, and an entry reads as null once its view has been
        // deleted.
        if (!view)
            continue;
        if (view->getCurrentDeviceUUID() != deviceUUID || view->getCurrentDeviceSerialNumber() != serialNumber) {
            view->hide();
            continue;
        }
        // AsBuilt leaves the arrows as the view made them. Hidden hides them, and any other value
        // shows them explicitly.
        const PageArrows arrows = classifyModel(deviceUUID).arrows;
        if (arrows != PageArrows::AsBuilt)
            view->setSwitchLeftRightWidgetHidden(arrows == PageArrows::Hidden);
        view->show();
        d->m_currentView = view;
        matched = true;
    }
    if (!matched) {
        if (KXDeviceDisplayWidget *made = createDeviceWidget(deviceUUID, serialNumber)) {
            d->m_currentView = made;
            made->show();
        }
    }
    if (initPages && d->m_currentView) {
        d->m_currentView->initPageWidget();
        emit sigInitPageWidget(d->m_currentView.data());
    }
    // The view shown now applied its scene before it was the one shown: a keyboard scene takes
    // the inspector's place only now.
    if (d->m_currentView)
        d->m_currentView->updateKeyBoardWeb();
}

// Rebuilds the pages of a device's view whether or not it is the one shown. The current view stays
// as it is, and a device without a view is skipped.
void KXActionCanvasWidget::updateDisplayWidgetData(const QString &deviceUUID, const QString &serialNumber)
{
    QMutexLocker lock(&d->m_viewsLock);
    if (KXDeviceDisplayWidget *view = getDeviceWidget(deviceUUID, serialNumber)) {
        view->initPageWidget();
        emit sigInitPageWidget(view);
    }
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getCurrentDisplayActionCanvasLabel() const
{
    return d->m_currentView ? d->m_currentView->getActionCanvasLabelListRef() : QList<KXActionCanvasLabel *>();
}

void KXActionCanvasWidget::refreshAllDisplay()
{
    for (KXDeviceDisplayWidget *view : deviceWidgets())
        view->refreshDisplay();
}

void KXActionCanvasWidget::updatecurrentDisplayWidget()
{
    if (!d->m_currentView)
        return;
    d->m_currentView->updateLabelShow();
    d->m_currentView->refreshDisplay();
}

// Visits each view but redraws only those whose open controller is the selected device. The serial
// compared is the one the controller reports, not the one stored in the view.
void KXActionCanvasWidget::updateAllAndDeviceDisplayWidget()
{
    const QString selectedModel = Utilities::getCurrentDevice();
    const QString selectedSerial = Utilities::getCurrentSerialNumber();
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        DeviceController *device = view->currentController();
        if (!device || !device->isOpen())
            continue;
        if (device->modelKey() == selectedModel && device->reportedSerialNumber() == selectedSerial) {
            view->updateLabelShow();
            view->refreshDisplay();
        }
    }
}

// The number is cast to the enum without a range check, so callers must pass a SendImageState
// value, as the two methods below do.
void KXActionCanvasWidget::setSendImageStateOfAllKeys(int state)
{
    // The card strip's items and the screen's slots never write their own pictures.
    for (KXActionCanvasLabel *key : gridKeyLabels())
        key->setSendImageState(KXActionCanvasLabel::SendImageState(state));
}

void KXActionCanvasWidget::disableSendImage()
{
    setSendImageStateOfAllKeys(KXActionCanvasLabel::DoNotSendImage);
}

void KXActionCanvasWidget::enableSendImage()
{
    setSendImageStateOfAllKeys(KXActionCanvasLabel::SendImage);
}

// A query set in d->m_controlHeldQuery replaces the real keyboard state; without one, Qt's current
// modifiers decide.
bool KXActionCanvasWidget::isControlHeld() const
{
    return d->m_controlHeldQuery ? d->m_controlHeldQuery()
                                 : QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

// Affects only the keys of the shown view that have the clicked look. The signal is sent for each
// of them even while Control is held; Control only keeps the look from being released.
void KXActionCanvasWidget::resetActionCanvasLabelClickState()
{
    if (!d->m_currentView)
        return;
    // A selection made with Control held survives while Control is held.
    const bool controlHeld = isControlHeld();
    for (KXActionCanvasLabel *key : d->m_currentView->getActionCanvasLabelListRef()) {
        if (!key || !key->isOnClickStyles())
            continue;
        if (!controlHeld)
            static_cast<DeviceViewSceneKey &>(*key).changeToReleaseStyles();
        emit key->sigShowSelectActionTipsWidget();
    }
}

// A press of any button on the canvas itself clears the selection and takes the focus. On other
// watched objects, a drop, a left press or a right release clears it. The event is only observed
// here and is then handed to the base class.
bool KXActionCanvasWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::MouseButtonPress) {
            resetActionCanvasLabelClickState();
            setFocus();
        }
    } else if (event->type() == QEvent::Drop) {
        resetActionCanvasLabelClickState();
    } else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The button depends on the event type: a right click leaves the selection alone on its
        // press and clears it on its release, while a left click clears it on its press.
        const Qt::MouseButton wanted =
            event->type() == QEvent::MouseButtonRelease ? Qt::RightButton : Qt::LeftButton;
        if (mouse->button() == wanted)
            resetActionCanvasLabelClickState();
    }
    return QWidget::eventFilter(watched, event);
}

// The value is kept twice, in the canvas and through Utilities. Changing it here keeps the two in
// step; the click setting below works the same way.
void KXActionCanvasWidget::setEnableTouchSlide(bool enabled)
{
    d->m_touchSlideEnabled = enabled;
    Utilities::setTouchSlide(enabled);
}

void KXActionCanvasWidget::setEnableTouchClick(bool enabled)
{
    d->m_touchClickEnabled = enabled;
    Utilities::setTouchClick(enabled);
}

// The virtual device has no serial number, so its view is found with an empty one. The view is
// made at the first toggle and found again at later ones.
void KXActionCanvasWidget::toggleVirtualTrevix()
{
    const QString model = DeviceModelRecords::virtualDeviceKey();
    KXDeviceDisplayWidget *view = getDeviceWidget(model, QString());
    if (!view) {
        view = createDeviceWidget(model, QString());
        if (!view) {
            qWarning().noquote() << QString::fromUtf8("Creating the VirtualTrevix page failed");
            return;
        }
        // The virtual device lives in its floating window, not on the canvas.
        view->hide();
    }
    if (!view->toggleVirtualTrevix())
        qWarning().noquote() << QString::fromUtf8("Switching the VirtualTrevix floating window failed");
}

void KXActionCanvasWidget::shutdownAllMultiActions(QObject *root)
{
    if (!root)
        return;
    // Collected as guarded pointers before any key is touched, so a key that is deleted while
    // another one stops is skipped in both loops.
    QList<QPointer<KXActionCanvasLabel>> keys;
    for (KXActionCanvasLabel *key : root->findChildren<KXActionCanvasLabel *>())
        keys.append(key);
    // Every key stops before the first runner is shut down.
    for (const QPointer<KXActionCanvasLabel> &key : std::as_const(keys)) {
        if (key)
            key->stopPerformMultiAction();
    }
    for (const QPointer<KXActionCanvasLabel> &key : std::as_const(keys)) {
        if (key)
            key->shutdownMultiActions();
    }
}

// Multi-actions end first, while the views they may act on still have their workers. The model
// checks form one chain, so only the first that applies is carried out for a view.
void KXActionCanvasWidget::beforeExitApps()
{
    shutdownAllMultiActions(this);
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        const QString model = view->getCurrentDeviceUUID();
        if (FamilyTraits::playsStripVideo(model)) {
            // The flag selects a decoder, so both values are passed before the full one is
            // stopped.
            view->StopVideoDecoderThreadAndDelete(true);
            view->StopVideoDecoderThreadAndDelete(false);
            view->StopVideoDecoderThreadAndDeleteFull();
        } else if (FamilyTraits::drawsBackgroundInThread(model)) {
            view->stopBackgroundThread();
        } else if (FamilyTraits::hasKeyMode(model)) {
            if (DeviceController *device = view->currentController())
                device->setDeviceMode(0x31);
        }
    }
}
