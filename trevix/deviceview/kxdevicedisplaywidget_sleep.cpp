// KXDeviceDisplayWidget: the sleep and wake packets of the models that take them.
#include "deviceview/kxdevicedisplaywidget.h"

#include "deviceview/deviceviewmodelgroups.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "kxlibrary/kxdevice.h"

bool KXDeviceDisplayWidget::isCurrentSendWakeSleep() const
{
    return m_device && DeviceViewModelGroups::isSleepWakeModel(m_device->getCurrentDeviceUUID());
}

void KXDeviceDisplayWidget::submitDirectPacket(const QByteArray &packet)
{
    if (!m_device || !m_device->isHidDeviceOpen() || !isCurrentSendWakeSleep())
        return;
    const ImageStruct record = DeviceProtocol::commandRecord(packet);
    QMutexLocker locker(&deviceWriteMutex());
    m_device->submitRecordDirect(record, false);
}

void KXDeviceDisplayWidget::sendKeyBoardSleep() { submitDirectPacket(DeviceProtocol::keyboardSleep()); }
void KXDeviceDisplayWidget::sendKeyBoardWakeUp() { submitDirectPacket(DeviceProtocol::keyboardWake()); }

void KXDeviceDisplayWidget::onTurnOffTheScreen()
{
    if (isCurrentSendWakeSleep()) {
        sendKeyBoardSleep();
        return;
    }
    if (m_device)
        m_device->sendScreenOffCommand();
}
