// KXDeviceDisplayWidget: what the view hands to other windows (the upload windows).
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "devicecontrol/devicecontroller.h"

void KXDeviceDisplayWidget::handOverCurrentDevice(QWidget *window) const
{
    // The upload windows take the controller (slot setCurrentDevice(DeviceController*)).
    if (window && window->metaObject()->indexOfMethod("setCurrentDevice(DeviceController*)") >= 0)
        QMetaObject::invokeMethod(window, "setCurrentDevice", Q_ARG(DeviceController *, currentController()));
}
