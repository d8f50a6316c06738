// The window on a simulated bus: the selector lists the connected devices and shows the
// chosen one's status.
#include <gtest/gtest.h>

#include "windowfixture.h"

#include "deviceaccess/simulateddeviceaccess.h"
#include "discovery/flashwrightdiscovery.h"
#include "kxlibrary/kxsimulatedaicbootloader.h"
#include "kxlibrary/kxsimulatedhidinterface.h"
#include "kxlibrary/kxsimulatedusbbus.h"
#include "widgets/customcombobox.h"

#include <QLabel>
#include <QListView>

TEST(DeviceList, TheSelectorListsTheSimulatedDevices)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("DeviceList"));
    SimulatedDeviceAccess access;
    KXSimulatedUsbBus::instance().detachAll();
    for (int i = 1; i <= 3; ++i) {
        KXSimulatedUsbDescription description;
        description.vendorId = 0x6603;
        description.productId = 0x1008;
        description.serialNumber = QStringLiteral("LUB000%1").arg(i);
        description.portNumbers = {i + 1};
        KXSimulatedHidInterface::attachToBus(description);
    }
    KXSimulatedAicBootloader::Options usb;
    usb.portNumbers = {9};
    KXSimulatedAicBootloader::attachToBus(usb);

    WindowFixture::Options options;
    options.controlDeviceList = R"({"devices":[{"id":"Lubrec","is_on":true}],"WriteType":[{"id":"USB","is_on":true}]})";
    options.deviceAccess = &access;
    WindowFixture window(options);
    FlashwrightDiscovery discovery;
    window.controller->setDeviceDiscovery(&discovery);
    window.controller->refreshConnectedDevices();

    CustomComboBox *selector = window->deviceSelector;
    ASSERT_EQ(selector->count(), 4);
    EXPECT_EQ(selector->itemText(0), QStringLiteral("Lubrec_0001"));
    EXPECT_EQ(selector->itemText(3), QStringLiteral("USB2_") + selector->itemText(3).right(4));
    EXPECT_TRUE(selector->isEnabled());
    EXPECT_EQ(window.controller->selection().selectedSerial, QStringLiteral("LUB0001"));
    window.screenshot(QStringLiteral("device-list"));

    selector->showPopup();
    QApplication::processEvents();
    const QImage popup = selector->view()->window()->grab().toImage();
    popup.save(TestEnvironment::binaryDir() + QStringLiteral("/tests/flashwright-screenshots/device-list-open.png"));
    selector->hidePopup();
    selector->setCurrentIndex(3);
    EXPECT_EQ(window.controller->selection().selectedBootloaderState, 1);
    window.screenshot(QStringLiteral("device-list-bootloader"));

    window.controller->setDeviceDiscovery(nullptr);
    KXSimulatedUsbBus::instance().detachAll();
}
