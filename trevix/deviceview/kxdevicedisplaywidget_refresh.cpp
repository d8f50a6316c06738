// KXDeviceDisplayWidget: the full refresh of a device's keys.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/deviceviewparts.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "devicemodels/devicedatasheet.h"

#include <QAbstractButton>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {

constexpr int kSixKeys = 6;
constexpr quint8 kKeyImageModeCommand = 0x32;

} // namespace

bool KXDeviceDisplayWidget::passModeGate(DeviceController *controller)
{
    if (!DeviceViewModelGroups::isModeDriven(d->m_modelKey))
        return true;
    if (d->m_keyImageModeButton && !d->m_keyImageModeButton->isChecked()) {
        // The button's mode handler switches the device over and refreshes again.
        d->m_modeCommandFlag = true;
        d->m_keyImageModeButton->setChecked(true);
        return false;
    }
    if (controller && d->m_deviceMode != kDeviceModeKeyImages) {
        controller->setDeviceMode(kKeyImageModeCommand);
        setDeviceMode(kDeviceModeKeyImages);
    }
    d->m_imagesMaySend = true;
    return true;
}

void KXDeviceDisplayWidget::clearDeviceKeys(DeviceController *controller)
{
    if (DeviceDatasheet::getOriginType(d->m_modelKey) == OriginVarnok) {
        if (controller && !d->m_keyboardWebMode) {
            controller->clearAllKeys();
            controller->showWrittenKeys();
        }
        return;
    }
    if (controller) {
        controller->clearAllKeys();
        // The pause is a gap in the device's own queue: the GUI thread does not wait.
        controller->pauseWrites(kRefreshClearPauseMs);
        controller->clearAllKeys();
    }
    clearAllDisplay();
}

void KXDeviceDisplayWidget::refreshDisplay()
{
    emit sigPrintLog(QStringLiteral("beginIN"));
    // The virtual device has no hardware: its window shows the keys instead.
    if (!d->m_virtualTrevix.isNull()) {
        refreshVirtualDevice();
        return;
    }
    // No lock: this runs on the GUI thread, and the device's writer thread keeps the order of
    // what is queued here.
    DeviceController *controller = d->m_controller.data();
    if (!passModeGate(controller))
        return;
    emit sigPrintLog(QStringLiteral("refreshDisplay"));

    const bool deviceOpen = controller && controller->isOpen();
    const int origin = DeviceDatasheet::getOriginType(d->m_modelKey);
    if (deviceOpen || d->m_tcpClient) {
        DeviceController *target = deviceOpen ? controller : nullptr;
        clearDeviceKeys(target);

        const qsizetype count = DeviceViewModelGroups::isSixKeyModel(d->m_modelKey)
                                    ? qMin<qsizetype>(kSixKeys, d->m_keys.size())
                                    : d->m_keys.size();
        bool sent = false;
        for (qsizetype i = 0; i < count; ++i) {
            DeviceViewKey *key = d->m_keys.at(i);
            if (!key)
                continue;
            if (key->haveAction() && key->isSentByRefresh()) {
                key->tryToStartMotionGraphMovie();
                const ImageStruct record = key->getThisImageDataStruct(nullptr);
                if (target && !record.payload.isEmpty()) {
                    target->writeKeyImage(record);
                    sent = true;
                }
            } else if (d->m_tolvaneShowWidget && key->haveAction()) {
                key->tryToStartMotionGraphMovie();
            }
        }
        if (origin == OriginPirrelPro) {
            for (const QPointer<QObject> &label : std::as_const(d->m_lightKnobLabels)) {
                if (auto *swatch = dynamic_cast<DeviceLightSwatch *>(label.data()))
                    swatch->sendDeviceLightChange(QColor());
            }
        }
        if (target && (sent || DeviceViewModelGroups::isAlwaysRefresh(d->m_modelKey)))
            target->showWrittenKeys();
    }

    emit sigPrintLog(QStringLiteral("beginOut"));
    if (origin == OriginPirrelPro && Utilities::isTouchBarMode(d->m_modelKey, d->m_serialNumber))
        scheduleTouchStripReshow();
}

void KXDeviceDisplayWidget::refreshSceneKeys()
{
    // The keys of a new scene or page go out as one submission of what changed, when the
    // device's keys are known (a full refresh cleared them since it opened, and nothing of
    // unknown effect was queued after). Otherwise, and on the devices whose refresh does more
    // than write key images, it is the full refresh.
    // Keys whose page was installed for this refresh get their window picture from the same
    // composition as their device image; any left (not sent here) get theirs on the way out.
    QList<QPointer<QWidget>> awaiting = std::exchange(d->m_keysAwaitingPicture, {});
    const auto showAwaiting = qScopeGuard([&awaiting] {
        for (const QPointer<QWidget> &widget : std::as_const(awaiting)) {
            if (DeviceViewSceneKey *key = DeviceViewKeys::of(widget.data()))
                key->updateThisPixmap();
        }
    });
    DeviceController *controller = d->m_controller.data();
    const int origin = DeviceDatasheet::getOriginType(d->m_modelKey);
    if (!d->m_virtualTrevix.isNull() || d->m_tcpClient || d->m_tolvaneShowWidget || origin == OriginVarnok
        || origin == OriginPirrelPro || !controller || !controller->knowsShownKeys()) {
        refreshDisplay();
        return;
    }
    emit sigPrintLog(QStringLiteral("beginIN"));
    if (!passModeGate(controller))
        return;
    emit sigPrintLog(QStringLiteral("refreshDisplay"));
    const qsizetype count = DeviceViewModelGroups::isSixKeyModel(d->m_modelKey)
                                ? qMin<qsizetype>(kSixKeys, d->m_keys.size())
                                : d->m_keys.size();
    QList<ImageStruct> images;
    QList<int> blank;
    for (qsizetype i = 0; i < count; ++i) {
        DeviceViewKey *key = d->m_keys.at(i);
        if (!key)
            continue;
        if (key->haveAction() && key->isSentByRefresh()) {
            key->tryToStartMotionGraphMovie();
            QWidget *widget = DeviceViewKeys::widgetOf(DeviceViewKeys::labelOf(key));
            const qsizetype waiting = widget ? awaiting.indexOf(widget) : -1;
            const ImageStruct record = waiting >= 0
                                           ? DeviceViewKeys::of(awaiting.takeAt(waiting).data())->updateAndComposeDeviceRecord()
                                           : key->getThisImageDataStruct(nullptr);
            if (record.payload.isEmpty()) {
                blank << key->getLocation();
            } else if (record.command != ImageStructCommand::KeyImage) {
                refreshDisplay(); // a secondary screen's picture: placed, not per key
                return;
            } else {
                images << record;
            }
        } else {
            // As after the full refresh's clear: a key without an image of its own is blank.
            blank << key->getLocation();
        }
    }
    const int written = controller->submitChangedKeyImages(images, blank);
    if (written > 0 || DeviceViewModelGroups::isAlwaysRefresh(d->m_modelKey))
        controller->showWrittenKeys();
    emit sigPrintLog(QStringLiteral("beginOut"));
}

void KXDeviceDisplayWidget::scheduleTouchStripReshow()
{
    QTimer::singleShot(kStripReshowDelayMs, this, [this] {
        if (d->m_touchBarWidget && Utilities::isTouchBarMode(d->m_modelKey, d->m_serialNumber))
            if (auto *strip = dynamic_cast<DeviceViewStrip *>(d->m_touchBarWidget.data()))
                strip->showTouchBarWidget();
    });
}

void KXDeviceDisplayWidget::setTcpClient(QTcpSocket *client)
{
    d->m_tcpClient = client;
}

void KXDeviceDisplayWidget::clearAllDisplay()
{
    if (!d->m_tcpClient)
        return;
    d->m_tcpClient->write(QByteArrayLiteral("{\"event\":\"clearAllDisplay\"}\n"));
}
