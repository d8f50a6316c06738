// Installs the screen-device widgets' answers into the device view at program start: the
// device command packets, the Tolvane keyboard's card strip and the Jorsk screen.
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "screendevices/devicecommand.h"
#include "screendevices/jorsk/jorskshowwidget.h"
#include "screendevices/tolvaneshowwidget.h"

namespace {

const bool g_screenDevicesInstalled = [] {
    DeviceCommand::installDeviceViewServices();
    DeviceViewServices::instance().createTolvaneShowWidget = [](KXDeviceDisplayWidget *view,
                                                                KXDevice *device) -> QWidget * {
        auto *strip = new TolvaneShowWidget(device, view);
        const QPointer<TolvaneShowWidget> guarded(strip);
        view->addKeyLabelSource([guarded] {
            return guarded ? guarded->getListLable() : QList<KXActionCanvasLabel *>();
        });
        return strip;
    };
    DeviceViewServices::instance().createJorskShowWidget = &JorskShowWidget::createForView;
    return true;
}();

} // namespace
