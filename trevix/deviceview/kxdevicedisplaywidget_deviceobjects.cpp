// KXDeviceDisplayWidget: what the view hands to other windows (the upload windows, the keys'
// progress display), and the device-object lookups the canvas's arrival code still uses.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "devicecontrol/devicecontroller.h"

#include "keys/kxactioncanvaslabel.h"

DeviceController *KXDeviceDisplayWidget::controllerFor(const KXDevice *device) const
{
    return DeviceController::forDevice(device);
}

KXDevice *KXDeviceDisplayWidget::deviceObject(const DeviceController *controller)
{
    return controller ? controller->device() : nullptr;
}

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
