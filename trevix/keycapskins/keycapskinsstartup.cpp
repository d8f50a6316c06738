// The device view is built apart from the key-cap skin panels; this file gives the Lorva
// pads' views their key-style panel and the keyboard views the current skin's pictures.
#include "deviceview/deviceviewservices.h"
#include "deviceview/deviceviewfamilies.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keycapskins/kxskintransferwidget.h"
#include "keycapskins/varnokprokeycapskinwidget.h"

namespace {

const bool g_keycapSkinsInstalled = [] {
    DeviceViewServices &services = DeviceViewServices::instance();
    services.createKeyStylePanel = [](KXDeviceDisplayWidget *view) -> LorvaKeyStylePanel * {
        return new KXSKinTransferWidget(view, view);
    };
    services.keycapSkinImagePaths = [] { return VarnokProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths(); };
    return true;
}();

} // namespace
