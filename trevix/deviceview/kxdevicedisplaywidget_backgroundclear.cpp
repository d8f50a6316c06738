// KXDeviceDisplayWidget: the background clear command ("BGCLE") of an area of the screen.
#include "deviceview/kxdevicedisplaywidget.h"

#include "deviceview/deviceviewpackets.h"
#include "kxlibrary/kxdevice.h"

#include <QMutexLocker>

QByteArray KXDeviceDisplayWidget::backgroundClearPacket(int area)
{
    // Area 0 is the strip (2), 1 the key area (1), everything else the whole screen (3).
    const char which = area == 0 ? 2 : area == 1 ? 1 : 3;
    return QByteArray::fromHex("43525400004247434c45") + QByteArray(1, which);
}

void KXDeviceDisplayWidget::SendClear_BackGround(int area, KXDevice *device)
{
    QMutexLocker lock(&deviceWriteMutex());
    if (!device || !device->isHidDeviceOpen())
        return;
    device->submitRecord(DeviceViewPackets::commandRecord(backgroundClearPacket(area)));
}
