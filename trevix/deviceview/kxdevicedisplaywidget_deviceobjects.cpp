// KXDeviceDisplayWidget: the device object itself, for the areas that still hold it instead of
// its controller (the keys, and windows that take a device). The view's own code speaks to
// its controllers only; this file is the one place that hands the object out.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "devicecontrol/devicecontroller.h"

#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

QPointer<KXDevice> KXDeviceDisplayWidget::getCurrentDevice() const
{
    return QPointer<KXDevice>(d->m_controller ? d->m_controller->device() : nullptr);
}

QSharedPointer<KXDevice> KXDeviceDisplayWidget::currentDeviceShared() const
{
    const QSharedPointer<DeviceController> controller = currentControllerShared();
    return controller ? controller->sharedDevice() : QSharedPointer<KXDevice>();
}

bool KXDeviceDisplayWidget::setCurrentDevice(const QPointer<KXDevice> &device)
{
    return setCurrentController(controllerFor(device.data()));
}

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
