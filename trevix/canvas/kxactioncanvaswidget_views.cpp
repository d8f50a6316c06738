// Device views: which models the canvas shows and how, creation and wiring of a view, its
// keys and its widgets, and the lookups from a device to its view and keys.
#include "canvas/kxactioncanvaswidget_p.h"
#include "devicecontrol/devicecontroller.h"

#include "canvas/deviceviewgrid.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/drivers/familytraits.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicepanels/devicepanelsassembly.h"
#include "deviceview/deviceinterfacesmanage.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/virtualtrevix.h"
#include "keys/kxactioncanvaslabel.h"
#include "model/sceneswitchrequests.h"

#include <QJsonObject>
#include <QMutexLocker>
#include <QSet>
#include <QVBoxLayout>

KXActionCanvasWidget::ViewClassification KXActionCanvasWidget::classifyModel(const QString &modelKey)
{
    const FamilyTraits::CanvasView view = FamilyTraits::canvasViewOf(modelKey);
    ViewClassification result;
    result.group = view.group == FamilyTraits::CanvasView::GroupA ? ViewGroup::GroupA
        : view.group == FamilyTraits::CanvasView::GroupB            ? ViewGroup::GroupB
                                                                     : ViewGroup::Unsupported;
    result.direction = view.direction;
    result.arrows = view.arrows == FamilyTraits::CanvasView::Shown    ? PageArrows::Shown
        : view.arrows == FamilyTraits::CanvasView::Hidden             ? PageArrows::Hidden
                                                                       : PageArrows::AsBuilt;
    return result;
}

KXDeviceDisplayWidget *KXActionCanvasWidget::createDeviceWidget(const QString &modelKey, const QString &serialNumber)
{
    auto *view = new KXDeviceDisplayWidget(modelKey, serialNumber, this);
    // The keyboard layout and operating-system choice come before the view lays its family
    // out; the main window reaches the view through the family panels below.
    view->setKeyboardLayoutIndex(unsigned(d->m_keyboardLayoutIndex));
    view->setOperatingSystemIndex(d->m_operatingSystemIndex);
    const ViewClassification kind = classifyModel(modelKey);
    if (kind.group == ViewGroup::Unsupported) {
        view->hide();
        view->deleteLater();
        return nullptr;
    }
    // The view lays its family out; a model whose family has no layout of its own yet gets
    // the plain key grid.
    view->initWidget(modelKey, kind.direction);
    // The family panels: the dial pad's widget makes that view's keys; every view holds the
    // F-key popup.
    DevicePanelsAssembly::attach(view, d->m_mainWindow);
    QList<KXActionCanvasLabel *> keys;
    for (KXActionCanvasLabel *key : view->allKeyLabels()) {
        if (key)
            keys.append(key);
    }
    if (keys.isEmpty())
        keys = DeviceViewGrid::initWidget(view, modelKey, kind.direction);
    // The page arrows (kind.arrows) belong to the view's page bar, built with its pages.
    d->m_viewBeingMade = view;
    DeviceViewGrid::loadCurrentScene(keys, modelKey, serialNumber);
    // The page bar holds the main scene the keys now show: pages, folders and the way back
    // are found from it.
    view->initPageWidget();
    view->loadTouchStripCurrentScene();

    {
        QMutexLocker lock(&d->m_viewsLock);
        d->m_viewLayout->addWidget(view);
        d->m_views.append(view);
    }
    d->m_keyContexts.invalidate();
    d->m_viewBeingMade = nullptr;
    updateNoDeviceNotice();
    // A view deleted without leaving the list through removeView still brings the notice back.
    connect(view, &QObject::destroyed, this, &KXActionCanvasWidget::updateNoDeviceNotice, Qt::QueuedConnection);
    if (!d->m_currentView)
        d->m_currentView = view;
    wireView(view);
    wireViewSound(view);
    wireTouchStrip(view);
    // Keys made later by a grid change of the virtual device are wired the same way.
    const auto wireAll = [this](const QList<KXActionCanvasLabel *> &made) {
        for (KXActionCanvasLabel *key : made) {
            wireKey(key);
            wireKeySound(key);
            wireKeyLevels(key);
        }
    };
    // The view's hidden transfer key runs actions handed in from outside (the MCP tools):
    // its requests go where those of the grid keys go.
    QList<KXActionCanvasLabel *> wired = keys;
    if (KXActionCanvasLabel *transfer = DeviceViewKeys::labelOf(view->getTransferActionLabel()))
        wired.append(transfer);
    wireAll(wired);
    if (VirtualTrevix *grid = view->virtualTrevix()) {
        connect(grid, &VirtualTrevix::sigConnectActionCanvasLabelSignal, this,
                [this, wireAll](const QList<KXActionCanvasLabel *> &made) {
                    wireAll(made);
                    emit sigConnectActionCanvasLabelSignal(made);
                });
    }

    emit sigConnectActionCanvasLabelSignal(wired);
    emit sigConnectTouchbarWidgetSignal(view->getTouchBarWidget());
    emit sigConnectTolvaneShowWidgetWidgetSignal(view->getTolvaneShowWidget());
    emit sigConnectActionLightKnobSignal(view->getLightKnobLabels());
    return view;
}

void KXActionCanvasWidget::wireView(KXDeviceDisplayWidget *view)
{
    // A mode the device reports (a Lorva pad's display mode comes with the value 255).
    connect(this, &KXActionCanvasWidget::sigDeviceModeReport, view,
            [view](KXDeviceDisplayWidget *target, int code, int value) {
                if (target != view)
                    return;
                if (value == 255)
                    view->changeDisplayMode(code, 0xFF);
                else
                    view->changeMode(code);
            });
    connect(this, &KXActionCanvasWidget::sigTouchStripEvent, view,
            [view](KXDeviceDisplayWidget *target, const DeviceKeyEvent &event) {
                if (target == view)
                    view->onTouchStripReport(event);
            });
    connect(view, &KXDeviceDisplayWidget::sigPrintLog, this, &KXActionCanvasWidget::sigPrintLog);
    // Leaving key-image mode silences every sound player; the card screen switches scenes.
    connect(view, &KXDeviceDisplayWidget::sigStopAudioPlay, this, [this] { stopAudioPlay(QString()); });
    connectTolvaneStrip(view);
    using Controller = QPointer<DeviceController>;
    connect(view, &KXDeviceDisplayWidget::sigSoftwareNotification, this,
            [this](const Controller &controller, const QString &text) {
                if (d->m_currentView && d->m_currentView->currentController() == controller.data())
                    emit sigDeviceDisconnectNotification(controller, text);
            });
    connect(view, &KXDeviceDisplayWidget::sigDeviceDisconnectNotification, this,
            &KXActionCanvasWidget::sigDeviceDisconnectNotification);
    connect(view, &KXDeviceDisplayWidget::sigWriteThreadHasStarted, this,
            &KXActionCanvasWidget::onUsbDeviceConnected);
    connect(view, &KXDeviceDisplayWidget::sigClosedHidDeviceConnection, this,
            [this](const Controller &c) { onUsbDeviceDisconnected(c); });
    // Each controller of the view delivers its device's input, decoded, straight to the canvas,
    // also before the device's connection is announced.
    keepInputKeys(view);
    connect(view, &KXDeviceDisplayWidget::sigControllerAdded, this,
            [this, view](const Controller &c) { listenToController(c.data(), view); });
    listenToController(view->currentController(), view);
    connect(view, &KXDeviceDisplayWidget::sigUpdateKeycapSkinWidget, this,
            &KXActionCanvasWidget::sigUpdateKeycapSkinWidget);
    connect(view, &KXDeviceDisplayWidget::sigVarnokProChangeControl, this,
            &KXActionCanvasWidget::sigVarnokProChangeControl);
    // The keyboard operating-system choice of the settings window reaches every view, which
    // sends the layout to its keyboard.
    connect(this, &KXActionCanvasWidget::sigOSComboxIndexChanged, view, &KXDeviceDisplayWidget::onOSComboxIndexChanged);
    // So does the device bar's transfer mode (on 1, off 0); switching it on leaves the packet
    // out while a keyboard has been announced to its web page.
    connect(this, &KXActionCanvasWidget::sigShowTransferMode, view, &KXDeviceDisplayWidget::onShowTransferMode);
    // And the key-cap skin chosen there: a keyboard's view redraws its skin keys.
    connect(this, &KXActionCanvasWidget::sigComboxIdxChanged, view, &KXDeviceDisplayWidget::onComboxIdxChanged);
    view->setUsbConnectedQuery([] { return usbConnected; });
    // A click with Control held adds the key to the selection, in the view as on the canvas.
    view->setControlHeldQuery([this] { return isControlHeld(); });
    connect(view, &KXDeviceDisplayWidget::sigClearClickStateOfAllKeys, this, [this] {
        for (KXActionCanvasLabel *key : getAllActionCanvasLabel())
            static_cast<DeviceViewSceneKey &>(*key).changeToReleaseStyles();
    });
    // A key given a new action leaves the full-screen mode of its own device only.
    const QPointer<KXDeviceDisplayWidget> guarded(view);
    connect(view, &KXDeviceDisplayWidget::sigExitFullScreenImageMode, this, [this, guarded] {
        if (guarded)
            exitAcTop(guarded);
    });
}

// What the touch strip passes on from its items (their sounds are wired with the view's): scene
// requests and the brightness level reach the canvas, page keys turn the strip's own view.
void KXActionCanvasWidget::wireTouchStrip(KXDeviceDisplayWidget *view)
{
    auto *strip = view->touchStrip();
    if (!strip)
        return;
    using Strip = KXActionTouchBarWidget;
    using Requests = SceneSwitchRequests;
    connect(strip, &Strip::sigControllerChanged, this, &KXActionCanvasWidget::sigControllerChanged);
    connect(strip, &Strip::sigSwitchToDefaultProfile, this, &KXActionCanvasWidget::sigSwitchToDefaultProfile);
    connect(strip, &Strip::sigSwitchToPreviousProfile, this, &KXActionCanvasWidget::sigSwitchToPreviousProfile);
    connect(strip, &Strip::sigSwitchToNextProfile, this, &KXActionCanvasWidget::sigSwitchToNextProfile);
    connect(strip, &Strip::sigPreviousPage, view, &KXDeviceDisplayWidget::gotoPreviousPage);
    connect(strip, &Strip::sigNextPage, view, &KXDeviceDisplayWidget::gotoNextPage);
    connect(strip, &Strip::sigGotoPage, view, &KXDeviceDisplayWidget::gotoPage);
    connect(strip, &Strip::sigUpdateActionProgressDisplay, this, &KXActionCanvasWidget::onBrightnessProgress);
    connect(strip, qOverload<const QString &, const QString &, QString>(&Strip::sigSwitchProfile), Requests::instance(),
            [](const QString &device, const QString &scene, const QString &serial) {
                emit Requests::instance()->sigSwitchProfile(device, scene, serial);
            });
    connect(strip, qOverload<const QString &, const QString &, int, QString>(&Strip::sigSwitchProfile),
            Requests::instance(), [](const QString &device, const QString &scene, int page, const QString &serial) {
                emit Requests::instance()->sigSwitchProfile(device, scene, page, serial);
            });
}

void KXActionCanvasWidget::wireKey(KXActionCanvasLabel *key)
{
    using Three = void (KXActionCanvasLabel::*)(const QString &, const QString &, const QString &);
    using Four = void (KXActionCanvasLabel::*)(const QString &, const QString &, int, const QString &);
    using Requests = SceneSwitchRequests;
    connect(key, static_cast<Three>(&KXActionCanvasLabel::sigSwitchProfile), Requests::instance(),
            qOverload<const QString &, const QString &, const QString &>(&Requests::sigSwitchProfile));
    connect(key, static_cast<Four>(&KXActionCanvasLabel::sigSwitchProfile), Requests::instance(),
            qOverload<const QString &, const QString &, int, const QString &>(&Requests::sigSwitchProfile));
    connect(key, &KXActionCanvasLabel::sigSwitchToDefaultProfile, this, &KXActionCanvasWidget::sigSwitchToDefaultProfile);
    connect(key, &KXActionCanvasLabel::sigSwitchToPreviousProfile, this,
            &KXActionCanvasWidget::sigSwitchToPreviousProfile);
    connect(key, &KXActionCanvasLabel::sigSwitchToNextProfile, this, &KXActionCanvasWidget::sigSwitchToNextProfile);
    connect(key, &KXActionCanvasLabel::sigUpdateActionProgressDisplay, this,
            &KXActionCanvasWidget::onBrightnessProgress);
    connect(key, &KXActionCanvasLabel::sigControllerChanged, this, &KXActionCanvasWidget::sigControllerChanged);
    connect(key, &KXActionCanvasLabel::sigPrintLog, this, &KXActionCanvasWidget::sigPrintLog);
    connect(key, &KXActionCanvasLabel::sigShowAlert, this, [this, key] { sendwarnning(key); });
    // The page keys of a view act on the view's own device. The view turns its own page (its
    // keys are wired to it as it makes them): here the request is only announced, or one
    // press would turn the page twice.
    connect(key, &KXActionCanvasLabel::sigPreviousPage, this,
            [this, key] { emit sigPageRequested(static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice(), -1, 0); });
    connect(key, &KXActionCanvasLabel::sigNextPage, this,
            [this, key] { emit sigPageRequested(static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice(), 1, 0); });
    connect(key, &KXActionCanvasLabel::sigGotoPage, this,
            [this, key](int page) { emit sigPageRequested(static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice(), 0, page); });
}

void KXActionCanvasWidget::onBrightnessProgress(DeviceController *device)
{
    if (!device)
        return;
    const QString model = device->modelKey();
    Utilities::saveDeviceBrightness(model, device->brightness(), device->serialNumber());
    emit sigUpdateSettingBrightDisply(model, device->serialNumber());
    onUpdateActionProgressDisplay(device);
}

KXDeviceDisplayWidget *KXActionCanvasWidget::viewOfController(const DeviceController *controller) const
{
    if (!controller)
        return nullptr;
    QMutexLocker lock(&d->m_viewsLock);
    for (const QPointer<KXDeviceDisplayWidget> &view : d->m_views) {
        if (view && view->currentController() == controller)
            return view;
    }
    return nullptr;
}

KXDeviceDisplayWidget *KXActionCanvasWidget::getDeviceWidget(const QString &modelKey, const QString &serialNumber) const
{
    QMutexLocker lock(&d->m_viewsLock);
    for (const QPointer<KXDeviceDisplayWidget> &view : d->m_views) {
        if (view && view->getCurrentDeviceUUID() == modelKey && view->getCurrentDeviceSerialNumber() == serialNumber)
            return view;
    }
    return nullptr;
}

QList<KXDeviceDisplayWidget *> KXActionCanvasWidget::deviceWidgets() const
{
    QMutexLocker lock(&d->m_viewsLock);
    QList<KXDeviceDisplayWidget *> views;
    for (const QPointer<KXDeviceDisplayWidget> &view : d->m_views) {
        if (view)
            views.append(view);
    }
    return views;
}

void KXActionCanvasWidget::setCurrentDeviceWidget(KXDeviceDisplayWidget *view)
{
    d->m_currentView = view;
}

QList<HardwareEventKey *> KXActionCanvasWidget::getDeviceActionCanvasLabel(const QString &modelKey,
                                                                          const QString &serialNumber) const
{
    QList<HardwareEventKey *> keys;
    if (KXDeviceDisplayWidget *view = getDeviceWidget(modelKey, serialNumber)) {
        for (DeviceViewKey *key : view->deviceViewKeys()) {
            if (auto *eventKey = dynamic_cast<HardwareEventKey *>(key))
                keys.append(eventKey);
        }
    }
    return keys;
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::keyLabels(bool withScreenWidgets) const
{
    QList<KXActionCanvasLabel *> keys;
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        for (DeviceViewKey *key : view->deviceViewKeys()) {
            if (auto *label = dynamic_cast<KXActionCanvasLabel *>(key))
                keys.append(label);
        }
        // The card strip's items and the screen's slots follow their view's keys.
        if (withScreenWidgets)
            keys += view->screenWidgetKeyLabels();
    }
    return keys;
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::getAllActionCanvasLabel() const
{
    return keyLabels(true);
}

QList<KXActionCanvasLabel *> KXActionCanvasWidget::gridKeyLabels() const
{
    return keyLabels(false);
}


KXDeviceDisplayWidget *KXActionCanvasWidget::currentDeviceWidget() const
{
    return d->m_currentView.data();
}
