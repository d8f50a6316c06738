#include "screendevices/devicecommand.h"

#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceviewservices.h"

void DeviceCommand::installDeviceViewServices()
{
    DeviceViewServices &services = DeviceViewServices::instance();
    services.afterDeviceOpened = [](DeviceController *controller) {
        if (controller)
            controller->sendOpenDefaults();
    };
    services.sendTolvaneChangePage = [](DeviceController *controller, int page) {
        if (controller)
            controller->selectTolvanePage(page);
    };
    services.sendTolvaneConnect = [](DeviceController *controller) {
        if (controller)
            controller->connectTolvane();
    };
    services.sendTolvaneTimeUpdate = [](DeviceController *controller) {
        if (controller)
            controller->sendTolvaneClock();
    };
}
