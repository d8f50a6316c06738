// A device view's device arrived or left: the chooser, the scene bar, the settings window,
// the title and the device's start-up commands; the switch of the current device; the
// simulated key presses of the key-press socket.
#include "mainwindow/trevix.h"

#include "account/kxuserinfoanddeviceinfoupload.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/dunveldriver.h"
#include "devicemodels/modelkeys.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "actionlist/kxsearchwidget.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"
#include "support/kxsupportwidget.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QSettings>
#include <QTimer>

namespace {

QSettings settingsStore() { return QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat); }

} // namespace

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

    if (m_deviceChooser)
        m_deviceChooser->appendDevice(label, serial);
    if (m_setting)
        m_setting->checkForUpdaterFirmwaresInBackground(model, firmware, device->getVendorId(), device->getProductId(),
                                                        device);
    VarnokProChangeControl(device);
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QARNDovrin")
        && model == QLatin1String(ModelKeys::QARNTebbin))
        emit device->sigRefreshDisplay();
    DunvelDriver::sendStoredDirection(device, model);

    if (model == Utilities::getCurrentDevice() && serial == Utilities::getCurrentSerialNumber()) {
        updateWindowTiteDeviceStatus(device, true, StatusNone);
        if (m_setting) {
            m_setting->setCurrentDevice(device);
            m_setting->updateDisplay(model, serial);
        }
        m_sceneBar->updateDisplayDeviceList(label, serial);
    } else {
        m_sceneBar->updateDisplayDeviceList(label, serial);
        if (!m_firstDeviceSelectionWindow) {
            m_firstDeviceSelectionWindow = true;
            m_sceneBar->setCurrentDisplayDevice(label, serial);
            QTimer::singleShot(5000, Qt::CoarseTimer, this, [this] { m_firstDeviceSelectionWindow = false; });
        }
    }
    if (device->isHidDeviceOpen())
        sendArrivalCommands(device, model);
}

void Trevix::sendArrivalCommands(KXDevice *device, const QString &model)
{
    DeviceArrival arrival;
    arrival.context = this;
    arrival.modeCommandDelayMs = m_modeCommandDelayMs;
    arrival.infoPacketDelayMs = m_infoPacketDelayMs;
    arrival.keyboardAsked = [this] {
        if (KXDeviceDisplayWidget *shown = m_canvas->currentDeviceWidget())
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
    if (m_deviceChooser)
        m_deviceChooser->removeDevice(deviceLabel(model, serial), serial);
    if (model == Utilities::getCurrentDevice() && serial == Utilities::getCurrentSerialNumber()) {
        if (m_setting) {
            m_setting->setCurrentDevice(device);
            m_setting->updateDisplay(model, serial);
        }
        updateTitleDisplay(device);
    }
}

void Trevix::VarnokProChangeControl(KXDevice *device)
{
    if (!device || !m_setting || DeviceDatasheet::getOriginType(device->getCurrentDeviceUUID()) != OriginVarnok)
        return;
    QComboBox *box = m_setting->osComboBox();
    box->setCurrentIndex(settingsStore().value(QStringLiteral("varnok/osCombox"), 1).toInt());
    box->setCurrentText(QStringLiteral("Mac"));
    m_setting->onVarnokProOsComboChanged(1);
}

KXDevice *Trevix::currentViewDevice() const
{
    KXDeviceDisplayWidget *view = m_canvas ? m_canvas->currentDeviceWidget() : nullptr;
    return view ? view->getCurrentDevice().data() : nullptr;
}

void Trevix::clearOwnedClipboard()
{
    // Another program's clipboard content is the user's: only what Trevix put there goes.
    const bool owned = m_clipboardOwned ? m_clipboardOwned() : QGuiApplication::clipboard()->ownsClipboard();
    if (owned)
        QGuiApplication::clipboard()->clear();
}

void Trevix::onUsbDeviceChanged(const QString &deviceName, const QString &serialNumber)
{
    m_eventCounters[QStringLiteral("onUsbDeviceChanged")] += 1;
    KXProfileManager::instance()->flushPendingProfileSaves();
    clearOwnedClipboard();
    if (m_deviceChooser)
        m_deviceChooser->updateCurrentDeviceStyle(deviceName);
    m_inspector->show();

    QString model = KXCoreConfiguration::getDeviceByDeviceInfoName(deviceName.section(QLatin1Char('_'), 0, 0));
    if (model.isEmpty() || model == QLatin1String("UnknownDevice"))
        model = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serialNumber);
    if (m_toolbar)
        m_toolbar->refreshAutoVisibleButtons();

    QString name;
    QString path;
    Utilities::getDeviceConfig(model, name, path, serialNumber);
    if (name.isEmpty() || path.isEmpty()) {
        const QList<ProfileInformation> scenes =
            KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(model, serialNumber);
        if (!scenes.isEmpty() && scenes.first().DeviceSerialNumber == serialNumber) {
            name = scenes.first().folderName;
            path = scenes.first().folderPath;
        }
    }
    if (!name.isEmpty() && !path.isEmpty()) {
        Utilities::saveDeviceConfig(model, name, path, serialNumber, QString());
        KXProfileManager::instance()->switchProfile(model, name, path, serialNumber);
    }

    KXDeviceDisplayWidget *view = m_canvas->getDeviceWidget(model, serialNumber);
    if (view)
        m_canvas->setCurrentDeviceWidget(view);
    m_inspector->showSelectActionTipsWidget();
    m_searchPanel->onCurrentDeviceChanged(model);
    showActionCanvasWidget();
    m_sceneBar->initProfileWidgetDisplay(model);
    if (m_setting)
        m_setting->initEditProfileWidget(model, serialNumber);
    if (m_store && m_store->isVisible())
        m_store->reloadStore();

    KXDevice *device = currentViewDevice();
    updateTitleDisplay(device);
    if (device)
        updateWindowTiteDeviceStatus(device, true, StatusNone);
    if (m_setting) {
        m_setting->setCurrentDevice(device);
        m_setting->updateDisplay(model, serialNumber);
    }
    updateDeviceStyle(model);
    if (m_support)
        m_support->updateSupportWidget(model);
}

QString Trevix::pressSimulatedKey(int key)
{
    KXDevice *device = currentViewDevice();
    if (!device || !device->isHidDeviceOpen())
        return QStringLiteral("error: no device is shown");
    const auto simulated =
        KXSimulatedDeviceHub::instance().find(device->getVendorId(), device->getProductId(), device->getSerialNumber());
    if (!simulated)
        return QStringLiteral("error: the device shown is not a simulated one");
    const QString model = device->getCurrentDeviceUUID();
    // The view numbers its keys in layout order; the device reports the code whose software
    // location is that key's location. An index past the view's keys presses nothing, and
    // says so (the canvas would drop the report).
    const int location = Utilities::mapToDeviceLocation(model, key);
    int keyCount = 0;
    bool hasKey = false;
    for (KXActionCanvasLabel *label : m_canvas->getAllActionCanvasLabel()) {
        if (label->getThisSerialNumber() != device->getSerialNumber())
            continue;
        ++keyCount;
        hasKey = hasKey || label->getLocation() == location;
    }
    if (key >= keyCount || !hasKey)
        return QStringLiteral("error: %1 has no key %2 (it has %3)").arg(model).arg(key).arg(keyCount);
    for (int code = 1; code <= 255; ++code) {
        if (Utilities::mapToSoftwareLocation(model, code) == location) {
            simulated->injectKeyEvent(code, 1);
            simulated->injectKeyEvent(code, 0);
            return QString();
        }
    }
    return QStringLiteral("error: %1 has no key %2").arg(model).arg(key);
}
