// KXDeviceDisplayWidget: what the view hands to other windows (the upload windows).
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceuploadwindow.h"

void KXDeviceDisplayWidget::handOverCurrentDevice(QWidget *window) const
{
    if (auto *upload = dynamic_cast<DeviceUploadWindow *>(window))
        upload->setCurrentDevice(currentController());
}
