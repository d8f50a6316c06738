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
#include "widgets/textwindow.h"

#include <QLabel>
#include <QTextEdit>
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

// A device that stays connected is named in the log once, not at every device check; after
// it was gone, it is named again when it comes back.
TEST(DeviceList, TheLogNamesAConnectedDeviceOnce)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("DeviceListLog"));
    SimulatedDeviceAccess access;
    KXSimulatedUsbBus::instance().detachAll();
    KXSimulatedUsbDescription description;
    description.vendorId = 0x6603;
    description.productId = 0x1008;
    description.serialNumber = QStringLiteral("LUB0001");
    description.portNumbers = {2};
    KXSimulatedHidInterface::attachToBus(description);

    WindowFixture::Options options;
    options.controlDeviceList = R"({"devices":[{"id":"Lubrec","is_on":true}],"WriteType":[{"id":"USB","is_on":true}]})";
    options.deviceAccess = &access;
    WindowFixture window(options);
    FlashwrightDiscovery discovery;
    window.controller->setDeviceDiscovery(&discovery);
    const auto named = [&window] {
        QCoreApplication::processEvents();
        return window->logWindow->textArea()->toPlainText().count(QStringLiteral("Find dev for json dev: Lubrec"));
    };
    for (int check = 0; check < 4; ++check)
        window.controller->refreshConnectedDevices();
    EXPECT_EQ(named(), 1);

    KXSimulatedUsbBus::instance().detachAll();
    window.controller->refreshConnectedDevices();
    KXSimulatedHidInterface::attachToBus(description);
    window.controller->refreshConnectedDevices();
    window.controller->refreshConnectedDevices();
    EXPECT_EQ(named(), 2);

    window.controller->setDeviceDiscovery(nullptr);
    KXSimulatedUsbBus::instance().detachAll();
}
