// The settings window is built apart from the device bar; this gives its Device address page
// the network address form.
#include "devicebar/kxdeviceaddress.h"
#include "settings/settingswindowservices.h"

namespace {

const bool g_deviceBarInstalled = [] {
    SettingsWindowServices::instance().createDeviceAddressForm = [](QWidget *page) -> QWidget * {
        return new KXDeviceAddress(page);
    };
    return true;
}();

} // namespace
