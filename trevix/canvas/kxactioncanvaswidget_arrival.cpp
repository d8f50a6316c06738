// A device found or removed: the view of its model and serial number is reused (or made and
// the device opened), the per-model steps after a connection, the dual-interface hand-over,
// and the lookups by which other parts find a device on the canvas. The window's admission
// hands every arrival here (onDeviceConnected) and every removal (onDeviceDisconnected).
#include "canvas/kxactioncanvaswidget_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/modelkeys.h"
#include "deviceview/deviceinterfacesmanage.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/custommessagebox.h"
#include "kxlibrary/imagestruct.h"
#include "model/profiledata.h"
#include "scenes/kxprofilemanager.h"

#include <QDebug>
#include <QMutexLocker>
#include <QSet>
#include <QTimer>

bool KXActionCanvasWidget::isScreenDisplayModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isGrelpScreen();
}

bool KXActionCanvasWidget::isDeferredRefreshModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isLorvaScreen();
}

// Every arrival takes this one road: the first connection, a return after an unplug, a return
// after sleep or unlock (the device may still be open), and each interface of a two-interface
// device.
QPointer<DeviceController> KXActionCanvasWidget::onDeviceConnected(int vid, int pid, const QString &serialNumber,
                                                                   int usagePage, int usage, quint8 reportId)
{
    const QString model = KXCoreConfiguration::getDeviceByVidPid(vid, pid);
    // A device without scenes of its own gets its model's default scenes before a view is
    // found or made for it, whether the view is new, adopted or was made at start.
    installDefaultScenesIfNone(model, serialNumber);
    QPointer<KXDeviceDisplayWidget> view = adoptOrFindView(model, serialNumber);

    if (!view) {
        view = createArrivedDeviceWidget(model, serialNumber);
        if (!view) {
            // A model the canvas has no view for is said so by the admission (its notice),
            // not as a failure.
            if (classifyModel(model).group == ViewGroup::Unsupported)
                return nullptr;
            qInfo().noquote() << QStringLiteral("onDeviceConnected") + QLatin1Char(' ')
                                     + QString::fromUtf8(": creating the view failed again.");
            if (d->m_showArrivalErrors)
                CustomMessageBox::showError(LanguageUtilities::instance(), this, QStringLiteral("Error"),
                                            QStringLiteral("Display widget failed to create again."));
            return nullptr;
        }
    }

    QPointer<DeviceController> controller = view->currentController();
    // Each interface of a two-interface device goes to the registry, which pairs them by
    // serial number and opens the one that drives the view (the title asks it which).
    if (controller && d->m_interfaces && d->m_interfaces->isSupportDevices(controller->modelKey())) {
        d->m_interfaces->InsertDeviceInterfaces(pid, vid, serialNumber, controller->modelKey(), view);
        if (d->m_sceneImports.installTestScene)
            d->m_sceneImports.installTestScene(model);
        return controller;
    }

    // A big screen that a plug-in's background held in screensaver mode shows its keys again.
    if (isScreenDisplayModel(model))
        closeScreenSaverMode(model, serialNumber);

    if (controller && controller->isOpen()) {
        // Still open (after an unlock or a wake): woken, announced and redrawn, not reopened.
        controller->sendReturnPackets();
        announceReturnedDevice(view, controller, model);
        controller->recordFirmwareGeneration();
    } else {
        controller = view->openDevice(vid, pid, serialNumber, usagePage, usage, reportId);
        if (!controller)
            return nullptr;
        // Its firmware generation decides how its key reports read: recorded before the first
        // one is handled, not when the connection is announced.
        controller->recordFirmwareGeneration();
        if (controller->isUnsupported()) {
            if (view != d->m_currentView) {
                removeView(view);
                view->deleteLater();
            }
            controller = nullptr;
        } else if (!checkVariant(view, controller, model, vid, pid, serialNumber, usagePage, usage, reportId)) {
            return nullptr;
        }
        // Every connection brings the model's test scenes beside the program, if there are any.
        if (d->m_sceneImports.installTestScene)
            d->m_sceneImports.installTestScene(model);
        // The announcement, web mode, background and key refresh follow once the device's
        // first write starts (onUsbDeviceConnected).
    }

    if (view) {
        view->sendKeyBoardWakeUp();
        if (DeviceModelRecords::of(model).appliesBackgroundAfterArrival())
            view->UpdateBackground();
        // A key held when the device went is up again.
        view->restoreActionCanvasLabelKeydownState();
    }
    return controller;
}

void KXActionCanvasWidget::installDefaultScenesIfNone(const QString &model, const QString &serialNumber)
{
    KXProfileManager *scenes = KXProfileManager::instance();
    // Once installed the device has scenes, so a later arrival installs nothing again.
    if (!d->m_sceneImports.installDefaultScene || !scenes
        || !scenes->getDeviceSerialNumberProfileNameList(model, serialNumber).isEmpty())
        return;
    d->m_sceneImports.installDefaultScene(model, serialNumber);
    // The view shows the first installed scene; without a stored choice it would make an
    // empty scene of its own.
    QString name;
    QString path;
    Utilities::getDeviceConfig(model, name, path, serialNumber);
    const QList<ProfileInformation> installed = scenes->getDeviceSerialNumberProfileNameList(model, serialNumber);
    if ((name.isEmpty() || path.isEmpty()) && !installed.isEmpty())
        Utilities::saveDeviceConfig(model, installed.first().folderName, installed.first().folderPath, serialNumber,
                                    QString());
}

KXDeviceDisplayWidget *KXActionCanvasWidget::createArrivedDeviceWidget(const QString &model,
                                                                       const QString &serialNumber)
{
    KXDeviceDisplayWidget *view = createDeviceWidget(model, serialNumber);
    if (!view)
        return nullptr;
    if (Utilities::getCurrentDevice() == model && Utilities::getCurrentSerialNumber() == serialNumber) {
        d->m_currentView = view;
        // Its scene was applied before it was the one shown (see updateCurrentWidgetDisplay).
        view->updateKeyBoardWeb();
    } else {
        view->hide();
    }
    return view;
}

KXDeviceDisplayWidget *KXActionCanvasWidget::adoptOrFindView(const QString &model, const QString &serialNumber)
{
    for (const QPointer<KXDeviceDisplayWidget> &view : getDeviceWidgetList()) {
        if (!view || view->getCurrentDeviceUUID() != model)
            continue;
        if (view->getCurrentDeviceSerialNumber().isEmpty()) {
            view->setCurrentDeviceSerialNumber(serialNumber);
            if (!serialNumber.isEmpty()) {
                const QString name = KXCoreConfiguration::getDeviceInfoName(model);
                emit sigChangeDisplayDevice(name, QString(), name + QLatin1Char('_') + serialNumber.right(4),
                                            serialNumber);
            }
        }
        if (view->getCurrentDeviceSerialNumber() == serialNumber)
            return view;
    }
    return nullptr;
}

bool KXActionCanvasWidget::checkVariant(QPointer<KXDeviceDisplayWidget> &view,
                                        QPointer<DeviceController> &controller, const QString &model, int vid,
                                        int pid, const QString &serialNumber, int usagePage, int usage,
                                        quint8 reportId)
{
    const DeviceModelRecord &record = DeviceModelRecords::of(model);
    if (!record.hasFirmwareVariant())
        return true;
    const bool isOlder = record.isOlderFirmwareVariant();
    const bool olderFirmware = controller->firmwareVersion().contains(QLatin1String("V2."));
    Utilities::setSettingsValue(QStringLiteral("greaterThanV2"), !olderFirmware);
    if (isOlder != olderFirmware) {
        // The model catalogue now resolves the other variant. One retry per arrival: should
        // the edition lack that variant, the next attempt finds the same model and stops.
        const QString retryKey = QStringLiteral("%1:%2:%3").arg(vid).arg(pid).arg(serialNumber);
        removeView(view);
        delete view.data();
        view = nullptr;
        controller = nullptr;
        if (d->m_variantRetries.contains(retryKey)) {
            d->m_variantRetries.remove(retryKey);
            return false;
        }
        d->m_variantRetries.insert(retryKey);
        QTimer::singleShot(d->m_variantRetryDelayMs, this, [=] {
            onDeviceConnected(vid, pid, serialNumber, usagePage, usage, reportId);
            d->m_variantRetries.remove(retryKey);
        });
        return false;
    }
    return true;
}

void KXActionCanvasWidget::announceReturnedDevice(KXDeviceDisplayWidget *view, DeviceController *controller,
                                                  const QString &model)
{
    if (view)
        view->updateVarnokproWebMode(ProfileInformation());
    emit sigDeviceConnected(controller);
    // The scene's background, and a plug-in's interactive one, come back with the device.
    if (KXDeviceDisplayWidget *shown = viewOfController(controller);
        shown && DeviceModelRecords::of(model).restoresBackgroundOnReturn()) {
        shown->UpdateBackground();
        shown->performActionInteractiveBackgroundLabel();
    }
    if (isDeferredRefreshModel(model)) {
        if (!view)
            return;
        view->instructModeAfterConnected(-1); // the key pad's stored display mode
        QPointer<KXDeviceDisplayWidget> guarded = view;
        QTimer::singleShot(kListNRefreshDelayMs, view, [guarded] {
            if (guarded)
                guarded->refreshDisplay();
        });
    } else {
        refreshDisplay(controller);
    }
}

void KXActionCanvasWidget::removeView(KXDeviceDisplayWidget *view)
{
    {
        QMutexLocker lock(&d->m_viewsLock);
        d->m_views.removeAll(QPointer<KXDeviceDisplayWidget>(view));
        d->m_views.removeAll(QPointer<KXDeviceDisplayWidget>());
        d->m_keyContexts.invalidate();
    }
    updateNoDeviceNotice();
}

QLabel *KXActionCanvasWidget::noDeviceNotice() const { return d->m_noDeviceNotice; }

void KXActionCanvasWidget::updateNoDeviceNotice()
{
    bool anyView = false;
    {
        QMutexLocker lock(&d->m_viewsLock);
        for (const QPointer<KXDeviceDisplayWidget> &view : std::as_const(d->m_views))
            anyView = anyView || view;
    }
    d->m_noDeviceNotice->setVisible(!anyView);
    followSystemVolume(anyView);
}

// Volume keys and the Jorsk panel follow a volume changed outside the program. The monitor
// waits on the sound server's own change reports (no polling), and only while a view exists.
void KXActionCanvasWidget::followSystemVolume(bool anyView)
{
    if (!anyView) {
        d->m_volumeMonitor.reset();
        return;
    }
    if (d->m_volumeMonitor)
        return;
    d->m_volumeMonitor = std::make_unique<VolumeMonitor>();
    connect(d->m_volumeMonitor.get(), &VolumeMonitor::sigVolumeChanged, this,
            [this](int volume, bool) { updateVolumeProgressbar(volume); });
}

bool KXActionCanvasWidget::onDeviceDisconnected(int vid, int pid, const QString &serialNumber)
{
    const QString model = KXCoreConfiguration::getDeviceByVidPid(vid, pid);
    KXDeviceDisplayWidget *view = getDeviceWidget(model, serialNumber);
    if (!view)
        return false;
    if (d->m_interfaces && d->m_interfaces->isSupportDevices(pid, vid))
        return d->m_interfaces->DeleteDeviceInterfaces(pid, vid, serialNumber, view->getCurrentDeviceUUID(), view);
    view->StopVideoDecoderThreadAndDelete(true);
    view->StopVideoDecoderThreadAndDelete(false);
    view->StopVideoDecoderThreadAndDeleteFull();
    return view->closeDevice();
}

QList<QPointer<KXDeviceDisplayWidget>> KXActionCanvasWidget::getDeviceWidgetList() const
{
    QMutexLocker lock(&d->m_viewsLock);
    return d->m_views;
}

QPointer<DeviceController> KXActionCanvasWidget::getDevice(const QString &modelKey, const QString &serialNumber) const
{
    KXDeviceDisplayWidget *view = getDeviceWidget(modelKey, serialNumber);
    return view ? view->currentController() : nullptr;
}

DeviceController *KXActionCanvasWidget::getController(const QString &modelKey, const QString &serialNumber) const
{
    return getDevice(modelKey, serialNumber).data();
}

bool KXActionCanvasWidget::isDeviceConnected(const QString &modelKey, const QString &serialNumber) const
{
    const QPointer<DeviceController> controller = getDevice(modelKey, serialNumber);
    return controller && controller->isOpen();
}

bool KXActionCanvasWidget::isDeviceConnected(int vid, int pid, const QString &serialNumber) const
{
    return isDeviceConnected(KXCoreConfiguration::getDeviceByVidPid(vid, pid), serialNumber);
}

void KXActionCanvasWidget::closeScreenSaverMode(const QString &modelKey, const QString &serialNumber)
{
    KXDeviceDisplayWidget *view = getDeviceWidget(modelKey, serialNumber);
    if (!view || !view->screenSaverMode || view->getCurrentDeviceUUID() != modelKey)
        return;
    for (DeviceViewKey *key : view->deviceViewKeys()) {
        auto *label = dynamic_cast<KXActionCanvasLabel *>(key);
        if (label && !label->isHidden())
            label->setSendImageState(KXActionCanvasLabel::SendImage);
    }
    view->screenSaverMode = false;
    if (view->isDeviceOpen())
        view->refreshDisplay();
}
