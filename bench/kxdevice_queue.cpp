// The device send queue: requests per second through the writer thread to a simulated
// device, and the time one submit call takes.
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "support/benchmain.h"

#include <QCoreApplication>

#include <limits>
#include <memory>

namespace {

struct OpenDevice
{
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDevice> device;

    explicit OpenDevice(int reportSize)
    {
        KXSimulatedDeviceModel model;
        // The serial number carries the report size, so 512 gives BENCH512; two of these alive at
        // once with the same size would share it.
        model.serialNumber = QStringLiteral("BENCH%1").arg(reportSize);
        model.reportSize = reportSize;
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        simulated->setKeepRecords(false);
        device = std::make_unique<KXDevice>();
        device->setOpenFlag(false);
        // Lifts the byte limit out of reach, because a batch of 1000 records of 64 KiB may leave
        // up to 65,536,000 payload bytes waiting at once.
        device->setQueueLimitBytes(std::numeric_limits<qint64>::max());
        device->openHidDeviceBySerialNumber(model.vendorId, model.productId, model.serialNumber);
    }
    ~OpenDevice()
    {
        // Reset by hand because members are destroyed only after this body has run, which would
        // close the device after its simulated counterpart was detached.
        device.reset();
        KXSimulatedDeviceHub::instance().detach(simulated);
    }
};

ImageStruct keyImage(int bytes)
{
    ImageStruct record;
    record.command = ImageStructCommand::KeyImage;
    record.keyIndex = 1;
    record.payload = QByteArray(bytes, 'J');
    return record;
}

// Whole batches of key images, from the first submit until the device has taken the last.
void BM_RequestsPerSecond(benchmark::State &state)
{
    OpenDevice open(512);
    const int batch = 1000;
    const ImageStruct record = keyImage(int(state.range(0)));
    qint64 target = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            open.device->submitRecord(record);
        // The target is a running total since the device was attached, not a count per batch:
        // 1000, then 2000, then 3000. Each record counts as one request whatever its payload size.
        target += batch;
        if (!open.simulated->waitForRequests(target, 60000)) {
            state.SkipWithError("the simulated device stopped taking requests");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.SetBytesProcessed(state.iterations() * batch * state.range(0));
}
// Real time is needed because the sending happens on the writer thread, and the CPU time of the
// submitting thread would leave that work out.
BENCHMARK(BM_RequestsPerSecond)->Arg(64)->Arg(8 * 1024)->Arg(64 * 1024)->UseRealTime()->Unit(benchmark::kMillisecond);

// One submit call while the writer thread drains the queue behind it.
void BM_EnqueueLatency(benchmark::State &state)
{
    OpenDevice open(512);
    const ImageStruct record = keyImage(int(state.range(0)));
    qint64 submitted = 0;
    for (auto _ : state) {
        open.device->submitRecord(record);
        // Every 4096 submits the clock stops until the device has caught up, which bounds the
        // backlog: at 8 KiB a record, about 32 MiB of payload.
        if (++submitted % 4096 == 0) {
            state.PauseTiming();
            open.simulated->waitForRequests(submitted, 60000);
            state.ResumeTiming();
        }
    }
    // Waits, untimed, for the records since the last multiple of 4096, for example 1808 after
    // 10,000 submits, before the device is torn down.
    open.simulated->waitForRequests(submitted, 60000);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnqueueLatency)->Arg(64)->Arg(8 * 1024)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
