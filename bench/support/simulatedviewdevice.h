#pragma once

// A simulated device of a model attached for the length of a benchmark, with no record kept
// of what it receives, and the wait for a device to send everything queued.
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace BenchSupport {

class SimulatedViewDevice
{
public:
    SimulatedViewDevice(const QString &modelKey, const QString &serialNumber)
        : model(SimulatedDeviceStartup::descriptionForModel(modelKey).value())
    {
        model.serialNumber = serialNumber;
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        simulated->setKeepRecords(false);
    }
    ~SimulatedViewDevice() { KXSimulatedDeviceHub::instance().detach(simulated); }

    // Lets the device send what is queued, outside the timing.
    static void drainUntimed(benchmark::State &state, KXDevice *device)
    {
        state.PauseTiming();
        while (device->isBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.ResumeTiming();
    }

    KXSimulatedDeviceModel model;
    std::shared_ptr<KXSimulatedDevice> simulated;
};

} // namespace BenchSupport
