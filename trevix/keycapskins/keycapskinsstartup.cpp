// The device view and the settings window are built apart from the key-cap skin panels; this
// file gives the Lorva pads' views their key-style panel, the keyboard views the current
// skin's pictures and the settings window its key-cap skin page.
#include "deviceview/deviceviewservices.h"
#include "deviceview/deviceviewfamilies.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keycapskins/kxskintransferwidget.h"
#include "keycapskins/varnokprokeycapskinwidget.h"
#include "settings/kxsetting.h"
#include "settings/settingswindowservices.h"

namespace {

const bool g_keycapSkinsInstalled = [] {
    DeviceViewServices &services = DeviceViewServices::instance();
    services.createKeyStylePanel = [](KXDeviceDisplayWidget *view) -> LorvaKeyStylePanel * {
        return new KXSKinTransferWidget(view, view);
    };
    services.keycapSkinImagePaths = [] { return VarnokProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths(); };
    SettingsWindowServices::instance().createKeycapSkinPage = [](KXSetting *window, DeviceController *&device) -> QWidget * {
        DeviceController **shown = &device;
        auto *page = new VarnokProKeycapSkinWidget([shown]() -> DeviceController * { return *shown; }, window);
        QObject::connect(window, &KXSetting::sigAddKeycapSkin, page, &VarnokProKeycapSkinWidget::onAddKeycapSkin);
        QObject::connect(page, &VarnokProKeycapSkinWidget::sigComboxIdxChanged, window, &KXSetting::sigComboxIdxChanged);
        QObject::connect(window, &KXSetting::sigUpdateKeycapSkinWidget, page,
                         &VarnokProKeycapSkinWidget::updateKeycapSkinWidget);
        return page;
    };
    return true;
}();

} // namespace
