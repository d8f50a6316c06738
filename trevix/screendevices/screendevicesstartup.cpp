// Installs the screen-device widgets' answers into the device view at program start: the
// device command packets, the Tolvane keyboard's card strip, the Jorsk screen and the Varnok keyboard's web page.
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "screendevices/devicecommand.h"
#include "screendevices/jorsk/jorskshowwidget.h"
#include "screendevices/tolvaneshowwidget.h"
#include "screendevices/varnokpro/varnokprowebwidget.h"

namespace {

const bool g_screenDevicesInstalled = [] {
    DeviceCommand::installDeviceViewServices();
    DeviceViewServices::instance().createTolvaneShowWidget = [](KXDeviceDisplayWidget *view,
                                                                DeviceController *controller) -> QWidget * {
        auto *strip = new TolvaneShowWidget(controller, view);
        strip->setSerialNumber(view->viewSerialNumber());
        const QPointer<TolvaneShowWidget> guarded(strip);
        view->addKeyLabelSource([guarded] {
            return guarded ? guarded->getListLable() : QList<KXActionCanvasLabel *>();
        });
        return strip;
    };
    DeviceViewServices::instance().createJorskShowWidget = &JorskShowWidget::createForView;
    DeviceViewServices::instance().createKeyboardWebWidget = &VarnokproWebWidget::createForView;
    return true;
}();

} // namespace
