// KXDeviceDisplayWidget: the sleep and wake packets of the models that take them.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "deviceview/deviceviewmodelgroups.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "kxlibrary/kxdevice.h"

bool KXDeviceDisplayWidget::isCurrentSendWakeSleep() const
{
    return d->m_device && DeviceViewModelGroups::isSleepWakeModel(d->m_device->getCurrentDeviceUUID());
}

void KXDeviceDisplayWidget::submitDirectPacket(const QByteArray &packet)
{
    if (!d->m_device || !d->m_device->isHidDeviceOpen() || !isCurrentSendWakeSleep())
        return;
    const ImageStruct record = DeviceProtocol::commandRecord(packet);
    QMutexLocker locker(&deviceWriteMutex());
    d->m_device->submitRecordDirect(record, false);
}

void KXDeviceDisplayWidget::sendKeyBoardSleep() { submitDirectPacket(DeviceProtocol::keyboardSleep()); }
void KXDeviceDisplayWidget::sendKeyBoardWakeUp() { submitDirectPacket(DeviceProtocol::keyboardWake()); }

void KXDeviceDisplayWidget::onTurnOffTheScreen()
{
    if (isCurrentSendWakeSleep()) {
        sendKeyBoardSleep();
        return;
    }
    if (d->m_device)
        d->m_device->sendScreenOffCommand();
}
