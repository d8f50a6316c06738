// KXDeviceDisplayWidget: the sleep and wake packets of the models that take them.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "deviceview/deviceviewmodelgroups.h"

// Puts the device to sleep and wakes it, with packets sent only to models in the sleep/wake group.
// Other models have their screen turned off instead. isCurrentSendWakeSleep also proves that a
// controller exists, so its callers use the pointer untested.
bool KXDeviceDisplayWidget::isCurrentSendWakeSleep() const
{
    return d->m_controller && DeviceViewModelGroups::isSleepWakeModel(d->m_controller->modelKey());
}

void KXDeviceDisplayWidget::sendKeyBoardSleep()
{
    if (isCurrentSendWakeSleep())
        d->m_controller->sleepKeyboard();
}

void KXDeviceDisplayWidget::sendKeyBoardWakeUp()
{
    if (isCurrentSendWakeSleep())
        d->m_controller->wakeKeyboard();
}

void KXDeviceDisplayWidget::onTurnOffTheScreen()
{
    if (isCurrentSendWakeSleep()) {
        sendKeyBoardSleep();
        return;
    }
    if (d->m_controller)
        d->m_controller->turnScreenOff();
}
