// KXDeviceDisplayWidget: the full refresh of a device's keys.
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/utilities.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"

#include <QAbstractButton>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int kSixKeys = 6;
constexpr quint8 kKeyImageModeCommand = 0x32;

} // namespace

bool KXDeviceDisplayWidget::passModeGate(KXDevice *device)
{
    if (!DeviceViewModelGroups::isModeDriven(m_modelKey))
        return true;
    if (m_keyImageModeButton && !m_keyImageModeButton->isChecked()) {
        // The button's mode handler switches the device over and refreshes again.
        m_modeCommandFlag = true;
        m_keyImageModeButton->setChecked(true);
        return false;
    }
    if (device && m_deviceMode != kDeviceModeKeyImages) {
        device->addModeChangedCommand(kKeyImageModeCommand);
        m_deviceMode = kDeviceModeKeyImages;
    }
    m_imagesMaySend = true;
    return true;
}

void KXDeviceDisplayWidget::clearDeviceKeys(KXDevice *device)
{
    if (DeviceDatasheet::getOriginType(m_modelKey) == OriginVarnok) {
        if (device && !m_keyboardWebMode) {
            device->sendClearAllCommand();
            device->sendRefreshCommand();
        }
        return;
    }
    if (device) {
        device->sendClearAllCommand();
        // The pause is a gap in the device's own queue: the GUI thread does not wait.
        device->queuePause(kRefreshClearPauseMs);
        device->sendClearAllCommand();
    }
    clearAllDisplay();
}

void KXDeviceDisplayWidget::refreshDisplay()
{
    emit sigPrintLog(QStringLiteral("beginIN"));
    // The virtual device has no hardware: its window shows the keys instead.
    if (!m_virtualTrevix.isNull()) {
        refreshVirtualDevice();
        return;
    }
    QMutexLocker locker(&deviceWriteMutex());
    KXDevice *device = m_device.data();
    if (!passModeGate(device))
        return;
    emit sigPrintLog(QStringLiteral("refreshDisplay"));

    const bool deviceOpen = device && device->isHidDeviceOpen();
    const int origin = DeviceDatasheet::getOriginType(m_modelKey);
    if (deviceOpen || m_tcpClient) {
        KXDevice *target = deviceOpen ? device : nullptr;
        clearDeviceKeys(target);

        const qsizetype count = DeviceViewModelGroups::isSixKeyModel(m_modelKey)
                                    ? qMin<qsizetype>(kSixKeys, m_keys.size())
                                    : m_keys.size();
        bool sent = false;
        for (qsizetype i = 0; i < count; ++i) {
            DeviceViewKey *key = m_keys.at(i);
            if (!key)
                continue;
            if (key->haveAction() && key->isSentByRefresh()) {
                key->tryToStartMotionGraphMovie();
                const ImageStruct record = key->getThisImageDataStruct(nullptr);
                if (target && !record.payload.isEmpty()) {
                    target->submitRecord(record, false);
                    sent = true;
                }
            } else if (m_tolvaneShowWidget && key->haveAction()) {
                key->tryToStartMotionGraphMovie();
            }
        }
        if (origin == OriginPirrelPro) {
            for (const QPointer<QObject> &label : std::as_const(m_lightKnobLabels)) {
                if (label)
                    QMetaObject::invokeMethod(label, "sendDeviceLightChange", Q_ARG(QColor, QColor()));
            }
        }
        if (target && (sent || DeviceViewModelGroups::isAlwaysRefresh(m_modelKey)))
            target->sendRefreshCommand();
    }

    emit sigPrintLog(QStringLiteral("beginOut"));
    if (origin == OriginPirrelPro && Utilities::isTouchBarMode(m_modelKey, m_serialNumber))
        scheduleTouchStripReshow();
}

void KXDeviceDisplayWidget::scheduleTouchStripReshow()
{
    QTimer::singleShot(kStripReshowDelayMs, this, [this] {
        if (m_touchBarWidget && Utilities::isTouchBarMode(m_modelKey, m_serialNumber))
            QMetaObject::invokeMethod(m_touchBarWidget, "showTouchBarWidget");
    });
}

void KXDeviceDisplayWidget::setTcpClient(QTcpSocket *client)
{
    m_tcpClient = client;
}

void KXDeviceDisplayWidget::clearAllDisplay()
{
    if (!m_tcpClient)
        return;
    m_tcpClient->write(QByteArrayLiteral("{\"event\":\"clearAllDisplay\"}\n"));
}
