#pragma once

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

#include <functional>
#include <memory>

// A simulated device attached for one test and a KXDevice opened on it.
class SimulatedDeviceTest : public ::testing::Test
{
protected:
    // Generous bound for waits on other threads; tests never depend on it being reached.
    static constexpr int kWaitMs = 10000;

    void SetUp() override { attach(KXSimulatedDeviceModel()); }

    void TearDown() override
    {
        device.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    void attach(const KXSimulatedDeviceModel &model)
    {
        KXSimulatedDeviceHub::instance().detachAll();
        simulated = KXSimulatedDeviceHub::instance().attach(model);
    }

    // A configured, open device; the open-time requests are cleared from the record.
    void openDevice(bool wakeOnOpen = false)
    {
        device = std::make_unique<KXDevice>();
        device->setSoftwareUUID(QStringLiteral("Quenby"));
        device->setCurrentDeviceUUID(QStringLiteral("Tazmer"));
        device->setSupportGetDeviceVersion(true);
        device->setOpenFlag(wakeOnOpen);
        const KXSimulatedDeviceModel &model = simulated->model();
        ASSERT_TRUE(device->openHidDevice(model.vendorId, model.productId, model.serialNumber,
                                          model.usagePage, model.usage, 0, 1))
            << device->getLastError().toStdString();
    }

    static ImageStruct packet(const QByteArray &bytes)
    {
        ImageStruct record;
        record.command = ImageStructCommand::CommandPacket;
        record.payload = bytes;
        return record;
    }

    // Runs the event loop until the condition holds.
    static bool processUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
    {
        return TestEnvironment::processEventsUntil(condition, timeoutMs);
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDevice> device;
};
