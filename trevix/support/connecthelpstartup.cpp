// The device view is built apart from the support strip; this file gives its help button the
// connection help wizard when a program starts.
#include "deviceview/deviceviewservices.h"
#include "support/kxconnecthelptipswidget.h"

namespace {

const bool g_connectionHelpInstalled = [] {
    DeviceViewServices::instance().showConnectionHelp = [](KXDeviceDisplayWidget *) {
        KXConnectHelpTipsWidget::instance()->showWidget();
    };
    return true;
}();

} // namespace
