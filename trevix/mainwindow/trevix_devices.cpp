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
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/dunveldriver.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "actionlist/kxsearchwidget.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTimer>

QString Trevix::deviceLabel(const QString &modelKey, const QString &serialNumber)
{
    QString label = KXCoreConfiguration::getDeviceInfoName(modelKey);
    if (!serialNumber.isEmpty())
        label += QLatin1Char('_') + serialNumber.right(4);
    return label;
}

void Trevix::onDeviceConnected(KXDevice *device)
{
    if (!device)
        return;
    if (device->isHidDeviceOpen())
        device->wakeScreen();
    const QString model = device->getCurrentDeviceUUID();
    const QString serial = device->getSerialNumber();
    const QString firmware = device->getFirmwareVersion();
    const QString label = deviceLabel(model, serial);
    KXUserInfoAndDeviceInfoUpload::instance()->upLoadDeviceInfo(
        {model, device->getVendorId(), device->getProductId(), firmware, serial});

    emit sigDeviceListed(DeviceController::forDevice(device));
    if (settingWindow())
        settingWindow()->checkForUpdaterFirmwaresInBackground(model, firmware, device->getVendorId(), device->getProductId(),
                                                              DeviceController::forDevice(device));
    VarnokProChangeControl(device);
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QARNDovrin")
        && DeviceModelRecords::of(model).refreshesAfterConnect())
        emit device->sigRefreshDisplay();
    DunvelDriver::sendStoredDirection(device, model);

    if (model == Utilities::getCurrentDevice() && serial == Utilities::getCurrentSerialNumber()) {
        updateWindowTiteDeviceStatus(device, true, StatusNone);
        if (settingWindow()) {
            settingWindow()->setCurrentDevice(DeviceController::forDevice(device));
            settingWindow()->updateDisplay(model, serial);
        }
        sceneBar()->updateDisplayDeviceList(label, serial);
    } else {
        sceneBar()->updateDisplayDeviceList(label, serial);
        if (!d->firstDeviceSelectionWindow) {
            d->firstDeviceSelectionWindow = true;
            sceneBar()->setCurrentDisplayDevice(label, serial);
            QTimer::singleShot(5000, Qt::CoarseTimer, this, [this] { d->firstDeviceSelectionWindow = false; });
        }
    }
    if (device->isHidDeviceOpen())
        sendArrivalCommands(device, model);
}

void Trevix::sendArrivalCommands(KXDevice *device, const QString &model)
{
    DeviceArrival arrival;
    arrival.context = this;
    arrival.modeCommandDelayMs = d->modeCommandDelayMs;
    arrival.infoPacketDelayMs = d->infoPacketDelayMs;
    arrival.keyboardAsked = [this] {
        if (KXDeviceDisplayWidget *shown = canvas()->currentDeviceWidget())
            shown->sendKeyBoardWakeUp();
    };
    DeviceDrivers::sendArrival(device, model, arrival);
}

void Trevix::onDeviceDisconnected(KXDevice *device)
{
    if (!device)
        return;
    const QString model = device->getCurrentDeviceUUID();
    const QString serial = device->getSerialNumber();
    emit sigDeviceUnlisted(DeviceController::forDevice(device));
    if (model == Utilities::getCurrentDevice() && serial == Utilities::getCurrentSerialNumber()) {
        if (settingWindow()) {
            settingWindow()->setCurrentDevice(DeviceController::forDevice(device));
            settingWindow()->updateDisplay(model, serial);
        }
        updateTitleDisplay(device);
    }
}

void Trevix::VarnokProChangeControl(KXDevice *device)
{
    if (!device || !settingWindow() || DeviceDatasheet::getOriginType(device->getCurrentDeviceUUID()) != OriginVarnok)
        return;
    QComboBox *box = settingWindow()->osComboBox();
    box->setCurrentIndex(Utilities::settingsValue(QStringLiteral("varnok/osCombox"), 1).toInt());
    box->setCurrentText(QStringLiteral("Mac"));
    settingWindow()->onVarnokProOsComboChanged(1);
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

    QString model = KXCoreConfiguration::getDeviceByDeviceInfoName(deviceName.section(QLatin1Char('_'), 0, 0));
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

    KXDeviceDisplayWidget *view = canvas()->getDeviceWidget(model, serialNumber);
    if (view)
        canvas()->setCurrentDeviceWidget(view);
    inspector()->showSelectActionTipsWidget();
    searchPanel()->onCurrentDeviceChanged(model);
    showActionCanvasWidget();
    sceneBar()->initProfileWidgetDisplay(model);
    if (settingWindow())
        settingWindow()->initEditProfileWidget(model, serialNumber);
    if (storeWindow() && storeWindow()->isVisible())
        storeWindow()->reloadStore();

    KXDevice *device = d->admission ? d->admission->shownDevice() : nullptr;
    updateTitleDisplay(device);
    if (device)
        updateWindowTiteDeviceStatus(device, true, StatusNone);
    if (settingWindow()) {
        settingWindow()->setCurrentDevice(DeviceController::forDevice(device));
        settingWindow()->updateDisplay(model, serialNumber);
    }
    // The new device's hidden actions and plug-in order, also when its action panel keeps the
    // tab it showed (no controller change then reloads them).
    UpDateActionState(actionList(), searchPanel());
    updateDeviceStyle(model);
    emit sigCurrentDeviceChanged(model, serialNumber);
}
