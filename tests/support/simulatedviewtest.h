#pragma once

#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <memory>

// A fixture with the device view of one model on a simulated device of that model, opened
// and settled. Base is the fixture it extends (a plain test, or one with a scene store).
template <typename Base = ::testing::Test>
class SimulatedViewTest : public Base
{
protected:
    void TearDown() override
    {
        view.reset();
        DeviceViewServices::instance() = DeviceViewServices();
        KXSimulatedDeviceHub::instance().detachAll();
        Base::TearDown();
    }

    // Between building the view and opening its device.
    virtual void beforeOpen() {}

    void openView(const QString &modelKey)
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(modelKey).value();
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        view = std::make_unique<KXDeviceDisplayWidget>(modelKey, model.serialNumber);
        view->initWidget(modelKey, 3);
        beforeOpen();
        view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        ASSERT_TRUE(view->isDeviceOpen()) << modelKey.toStdString();
        settle();
    }

    // Waits until the device has written everything queued.
    void settle()
    {
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [this] { return !view->currentController() || !view->currentController()->isBusy(); }, 10000));
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
};
