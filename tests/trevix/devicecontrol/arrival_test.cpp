// What the controller tells of a device that arrives: whether the opened interface can be
// driven at all.
#include "devicecontrol/devicecontroller.h"

#include "kxlibrary/kxsimulateddevice.h"

#include <gtest/gtest.h>

namespace {

// Checks that a controller reports a device as unsupported only while it is open and its interface
// cannot be written to. Each row attaches one simulated device, then asks before opening, while
// open and after closing. The controller is released before the hub detaches its devices.
class ArrivalTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        controller.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    QSharedPointer<DeviceController> controller;
};

} // namespace

TEST_F(ArrivalTest, AnInterfaceWithoutOutputReportsIsUnsupportedOnlyWhileOpen)
{
    struct Row
    {
        const char *model;
        bool writable;
    };
    const QList<Row> rows{{"Tazmer", true}, {"Tazmer", false}, {"Grelp", true}, {"Grelp", false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.model) + (row.writable ? " writable" : " read-only"));
        KXSimulatedDeviceModel model;
        model.modelKey = QString::fromLatin1(row.model);
        // The only property that decides the result: both model names appear with either value,
        // and the expectation ignores the name.
        model.writable = row.writable;
        KXSimulatedDeviceHub::instance().attach(model);
        DeviceController::Setup setup;
        setup.modelKey = model.modelKey;
        controller = DeviceController::create(setup, nullptr);
        EXPECT_FALSE(controller->isUnsupported()) << "not opened yet";
        controller->prepareOpen(false, 0, false, 50);
        ASSERT_TRUE(controller->open(model.vendorId, model.productId, model.serialNumber, model.usagePage,
                                     model.usage, 0, false));
        EXPECT_EQ(controller->isUnsupported(), !row.writable);
        controller->close();
        EXPECT_FALSE(controller->isUnsupported()) << "closed";
        // Empties the hub so the next row finds only its own device. The framework calls this
        // again at the end, when the controller is already null.
        TearDown();
    }
    // No device object at all.
    DeviceController empty{QSharedPointer<KXDevice>()};
    EXPECT_FALSE(empty.isUnsupported());
}
