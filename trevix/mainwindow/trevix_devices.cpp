// A device view's device arrived or left: the chooser, the scene bar, the settings window,
// the title and the device's start-up commands; the switch of the current device; the
// simulated key presses of the key-press socket.
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"
#include "mainwindow/trevix.h"

#include "actions/commandpackets.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "actionlist/kxsearchwidget.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "store/kxstore.h"
#include "support/kxsupportwidget.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QSet>
#include <QSettings>
#include <QTimer>

namespace {

const QSet<QString> &directionModels()
{
    static const QSet<QString> models = DeviceModelRecords::keySet(ModelList::DunvelV3Line);
    return models;
}

const QSet<QString> &dunvelGenerationModels()
{
    static const QSet<QString> models = DeviceModelRecords::keySet(ModelList::FirmwareGenerationScreens);
    return models;
}

QSettings settingsStore() { return QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat); }

// The dial pad's "CRT\0\0KEY\0\0ST" packet in 64 bytes.
QByteArray dialPadStartPacket()
{
    QByteArray packet("CRT\0\0KEY\0\0ST", 12);
    packet.resize(64, '\0');
    return packet;
}

} // namespace

QString Trevix::deviceLabel(const QString &modelKey, const QString &serialNumber)
{
    QString label = KXCoreConfiguration::getDeviceInfoName(modelKey);
    if (!serialNumber.isEmpty())
        label += QLatin1Char('_') + serialNumber.right(4);
    return label;
}

void Trevix::sendCommandPacket(KXDevice *device, const QByteArray &payload)
{
    device->submitRecord(CommandPackets::record(payload), false);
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

    if (m_deviceChooser)
        m_deviceChooser->appendDevice(label, serial);
    if (m_setting)
        m_setting->checkForUpdaterFirmwaresInBackground(model, firmware, device->getVendorId(), device->getProductId());
    VarnokProChangeControl(device);
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QARNDovrin")
        && model == QLatin1String(ModelKeys::QARNTebbin))
        emit device->sigRefreshDisplay();
    if (directionModels().contains(model)) {
        const uint direction = settingsStore().value(QStringLiteral("Direction"), 0).toUInt();
        device->sendChangeDirectionCommand(0, quint8(1 - direction));
    }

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
    if (dunvelGenerationModels().contains(model)) {
        const QString generation = device->getHardwareFirmwareVersion();
        const bool current = generation.contains(QLatin1String("V25"), Qt::CaseInsensitive)
                             || generation.contains(QLatin1String("V3"), Qt::CaseInsensitive);
        // The device's own entry, and the line entry callers without a device read.
        Utilities::Dev_firmware_Ver.recordDevice(model, device->getSerialNumber(), current);
        if (!current)
            device->setSupportGetDeviceVersion(false);
        QPointer<KXDevice> guarded = device;
        QTimer::singleShot(m_modeCommandDelayMs, this, [guarded] {
            if (guarded)
                guarded->addModeChangedCommand(50);
        });
        if (model == QLatin1String(ModelKeys::TrevixMundrik)
            || model == QLatin1String(ModelKeys::TrevixMundrikCHDevice)) {
            QSettings settings = settingsStore();
            if (!settings.contains(QStringLiteral("Direction"))) {
                device->sendChangeDirectionCommand(0, 1);
                settings.setValue(QStringLiteral("Direction"), 0);
            } else if (settings.value(QStringLiteral("Direction")).toInt() == 0) {
                device->sendChangeDirectionCommand(0, 1);
            } else if (settings.value(QStringLiteral("Direction")).toInt() == 1) {
                device->sendChangeDirectionCommand(0, 1);
                device->sendChangeDirectionCommand(0, 0);
            }
        }
    } else if (model == QLatin1String(ModelKeys::OrvoHadrixDialpod)) {
        sendCommandPacket(device, dialPadStartPacket());
    }

    if (DeviceDatasheet::getOriginType(model) == OriginVarnok) {
        // The keyboard needs a moment before "INFO"; a timer keeps the window responsive
        // and the order of the steps.
        QPointer<KXDevice> guarded = device;
        QTimer::singleShot(m_infoPacketDelayMs, this, [this, guarded] {
            if (!guarded || !guarded->isHidDeviceOpen())
                return;
            sendCommandPacket(guarded, CommandPackets::keyboardInformation());
            if (KXDeviceDisplayWidget *shown = m_canvas->currentDeviceWidget())
                shown->sendKeyBoardWakeUp();
        });
    }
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
    // location is that key's location.
    const int location = Utilities::mapToDeviceLocation(model, key);
    for (int code = 1; code <= 255; ++code) {
        if (Utilities::mapToSoftwareLocation(model, code) == location) {
            simulated->injectKeyEvent(code, 1);
            simulated->injectKeyEvent(code, 0);
            return QString();
        }
    }
    return QStringLiteral("error: %1 has no key %2").arg(model).arg(key);
}
