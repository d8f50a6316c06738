// A device view's device arrived or left: the chooser, the scene bar, the settings window,
// the title and the device's start-up commands; the switch of the current device.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "account/kxuserinfoanddeviceinfoupload.h"
#include "canvas/deviceadmission.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "actionlist/kxsearchwidget.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"

#include <QClipboard>
#include <QComboBox>
#include <QSignalBlocker>
#include <QGuiApplication>
#include <QTimer>

QString Trevix::deviceLabel(const QString &modelKey, const QString &serialNumber)
{
    QString label = KXCoreConfiguration::getDeviceInfoName(modelKey);
    if (!serialNumber.isEmpty())
        label += QLatin1Char('_') + serialNumber.right(4);
    return label;
}

QString Trevix::modelOfDeviceLabel(const QString &label, const QString &serialNumber) const
{
    if (canvas()) {
        for (KXDeviceDisplayWidget *view : canvas()->deviceWidgets()) {
            const QString model = view->getCurrentDeviceUUID();
            if (view->getCurrentDeviceSerialNumber() == serialNumber
                && (deviceLabel(model, serialNumber) == label || KXCoreConfiguration::getDeviceInfoName(model) == label))
                return model;
        }
    }
    return KXCoreConfiguration::getDeviceByDeviceInfoName(label.section(QLatin1Char('_'), 0, 0));
}

void Trevix::onDeviceConnected(DeviceController *device)
{
    if (!device)
        return;
    if (device->isOpen())
        device->wakeScreen();
    const QString model = device->modelKey();
    const QString serial = device->serialNumber();
    const QString firmware = device->firmwareVersion();
    const QString label = deviceLabel(model, serial);
    KXUserInfoAndDeviceInfoUpload::instance()->upLoadDeviceInfo(
        {model, device->vendorId(), device->productId(), firmware, serial});

    // A device announced again while it stayed open (after an unlock) is no newcomer.
    const bool listedBefore = deviceChooser() && deviceChooser()->getDeviceconnectlist().contains(device);
    emit sigDeviceListed(device);
    if (settingWindow())
        settingWindow()->checkForUpdaterFirmwaresInBackground(model, firmware, device->vendorId(), device->productId(),
                                                              device);
    VarnokProChangeControl(device);
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QARNDovrin")
        && DeviceModelRecords::of(model).refreshesAfterConnect())
        device->requestRedraw();
    device->sendStoredDirection();

    if (model == Utilities::getCurrentDevice() && serial == Utilities::getCurrentSerialNumber()) {
        updateWindowTiteDeviceStatus(device, true, StatusNone);
        if (settingWindow()) {
            settingWindow()->setCurrentDevice(device);
            settingWindow()->updateDisplay(model, serial);
        }
        sceneBar()->updateDisplayDeviceList(label, serial);
        // The bar marks the device shown, as it does when the user picks one.
        if (deviceChooser())
            deviceChooser()->updateCurrentDeviceStyle(label);
    } else {
        sceneBar()->updateDisplayDeviceList(label, serial);
        // The first device to arrive is shown in place of the one the user left only when
        // that one is not plugged in: it may simply connect after this one.
        if (!listedBefore && !d->firstDeviceSelectionWindow
            && !DeviceAdmission::isDevicePluggedIn(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber())) {
            d->firstDeviceSelectionWindow = true;
            sceneBar()->setCurrentDisplayDevice(label, serial);
            QTimer::singleShot(5000, Qt::CoarseTimer, this, [this] { d->firstDeviceSelectionWindow = false; });
        }
    }
    if (device->isOpen())
        sendArrivalCommands(device);
}

void Trevix::sendArrivalCommands(DeviceController *device)
{
    DeviceArrival arrival;
    arrival.context = this;
    arrival.modeCommandDelayMs = d->modeCommandDelayMs;
    arrival.infoPacketDelayMs = d->infoPacketDelayMs;
    arrival.keyboardAsked = [this] {
        if (KXDeviceDisplayWidget *shown = canvas()->currentDeviceWidget())
            shown->sendKeyBoardWakeUp();
    };
    device->sendArrival(arrival);
}

void Trevix::onDeviceDisconnected(DeviceController *device)
{
    if (!device)
        return;
    const QString model = device->modelKey();
    const QString serial = device->serialNumber();
    emit sigDeviceUnlisted(device);
    if (model == Utilities::getCurrentDevice() && serial == Utilities::getCurrentSerialNumber()) {
        if (settingWindow()) {
            settingWindow()->setCurrentDevice(device);
            settingWindow()->updateDisplay(model, serial);
        }
        updateTitleDisplay(device);
    }
}

void Trevix::VarnokProChangeControl(DeviceController *device)
{
    if (!device || !settingWindow() || DeviceDatasheet::getOriginType(device->modelKey()) != OriginVarnok)
        return;
    // The keyboard takes the user's stored choice (Mac until one is made); its own report of
    // its layout follows the information request.
    QComboBox *box = settingWindow()->osComboBox();
    const int stored = KXSetting::storedOsComboIndex() == 0 ? 0 : 1;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(stored);
    settingWindow()->onVarnokProOsComboChanged(stored);
}

void Trevix::clearOwnedClipboard()
{
    // Another program's clipboard content is the user's: only what Trevix put there goes.
    const bool owned = d->clipboardOwned ? d->clipboardOwned() : QGuiApplication::clipboard()->ownsClipboard();
    if (owned)
        QGuiApplication::clipboard()->clear();
}

void Trevix::onUsbDeviceChanged(const QString &deviceName, const QString &serialNumber)
{
    d->eventCounters[QStringLiteral("onUsbDeviceChanged")] += 1;
    KXProfileManager::instance()->flushPendingProfileSaves();
    clearOwnedClipboard();
    if (deviceChooser())
        deviceChooser()->updateCurrentDeviceStyle(deviceName);
    inspector()->show();

    QString model = modelOfDeviceLabel(deviceName, serialNumber);
    if (model.isEmpty() || model == QLatin1String("UnknownDevice"))
        model = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serialNumber);
    if (toolbar())
        toolbar()->refreshAutoVisibleButtons();

    QString name;
    QString path;
    Utilities::getDeviceConfig(model, name, path, serialNumber);
    if (name.isEmpty() || path.isEmpty()) {
        QList<ProfileInformation> scenes =
            KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(model, serialNumber);
        if (scenes.isEmpty()) {
            // A device without scenes of its own gets its model's default scenes first.
            KXProfileManager::instance()->importCurrentDefaultProfile(model, serialNumber, true);
            scenes = KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(model, serialNumber);
        }
        if (!scenes.isEmpty() && scenes.first().DeviceSerialNumber == serialNumber) {
            name = scenes.first().folderName;
            path = scenes.first().folderPath;
        }
    }
    if (!name.isEmpty() && !path.isEmpty()) {
        Utilities::saveDeviceConfig(model, name, path, serialNumber, QString());
        KXProfileManager::instance()->switchProfile(model, name, path, serialNumber);
    }

    // Only the chosen device's view is shown (made when it has none yet); its page bar is
    // left as it is, so the page the device shows stays.
    canvas()->updateCurrentWidgetDisplay(model, serialNumber, false, QString());
    // The editor asks for a key again: no key of any view stays marked as the one edited.
    canvas()->clearActionCanvasLabelClickState_coercive();
    inspector()->showSelectActionTipsWidget();
    searchPanel()->onCurrentDeviceChanged(model);
    showActionCanvasWidget();
    sceneBar()->initProfileWidgetDisplay(model);
    if (settingWindow())
        settingWindow()->initEditProfileWidget(model, serialNumber);
    if (storeWindow() && storeWindow()->isVisible())
        storeWindow()->reloadStore();

    DeviceController *device = d->admission ? d->admission->shownDevice() : nullptr;
    updateTitleDisplay(device);
    if (device)
        updateWindowTiteDeviceStatus(device, true, StatusNone);
    if (settingWindow()) {
        settingWindow()->setCurrentDevice(device);
        settingWindow()->updateDisplay(model, serialNumber);
    }
    // The new device's hidden actions and plug-in order, also when its action panel keeps the
    // tab it showed (no controller change then reloads them).
    UpDateActionState(actionList(), searchPanel());
    updateDeviceStyle(model);
    emit sigCurrentDeviceChanged(model, serialNumber);
}

void Trevix::pressedWindow()
{
    KXActionCanvasWidget *shown = canvas();
    KXDeviceDisplayWidget *view = shown ? shown->currentDeviceWidget() : nullptr;
    DeviceController *device = view ? view->currentController() : nullptr;
    if (!device)
        return;
    const QString model = device->modelKey();
    if (Utilities::getScreenOffTime(model, device->serialNumber()) != DeviceController::kScreenOffFollowSystem
        && DeviceDatasheet::getOriginType(model) != OriginVarnok) {
        device->restartSleepTimer();
        device->wakeScreen();
    }
    view->sendKeyBoardWakeUp();
}
