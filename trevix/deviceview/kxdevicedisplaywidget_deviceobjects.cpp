// KXDeviceDisplayWidget: what the view hands to other windows (the upload windows, the keys'
// progress display).
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "devicecontrol/devicecontroller.h"

#include "keys/kxactioncanvaslabel.h"

void KXDeviceDisplayWidget::handOverCurrentDevice(QWidget *window) const
{
    // The upload windows take the controller (slot setCurrentDevice(DeviceController*)).
    if (window && window->metaObject()->indexOfMethod("setCurrentDevice(DeviceController*)") >= 0)
        QMetaObject::invokeMethod(window, "setCurrentDevice", Q_ARG(DeviceController *, currentController()));
}

void DeviceViewKeys::connectProgressDisplay(KXActionCanvasLabel *label, QObject *context,
                                            std::function<void(DeviceController *)> run)
{
    if (!label)
        return;
    QObject::connect(label, &KXActionCanvasLabel::sigUpdateActionProgressDisplay, context,
                     [run = std::move(run)](DeviceController *controller) { run(controller); });
}
