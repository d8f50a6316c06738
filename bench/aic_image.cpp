// The built-in ArtInChip burn's hot paths: reading and checking a large AIC.FW image (CRC-32
// and SHA-256 over every byte) and a USB burn into the simulated boot loader.
#include "builtinaic/firmwareimage.h"
#include "builtinaic/usbupgrader.h"
#include "deviceaccess/simulateddeviceaccess.h"
#include "kxlibrary/kxaicimagebuilder.h"
#include "kxlibrary/kxsimulatedaicbootloader.h"
#include "kxlibrary/kxsimulatedusbbus.h"
#include "support/benchmain.h"

#include "aiccrc32.h"

#include <QCoreApplication>


namespace {

constexpr int kMiB = 1024 * 1024;

const QByteArray &imageOf(int targetMiB)
{
    static QMap<int, QByteArray> images;
    if (!images.contains(targetMiB)) {
        KXAicImageBuilder builder;
        builder.add(QStringLiteral("image.updater.spl"), QStringLiteral("ram"), KXAicImageBuilder::pattern(64 * 1024, 1), QStringLiteral("run"))
            .add(QStringLiteral("image.target.os"), QStringLiteral("os"), KXAicImageBuilder::pattern(targetMiB * kMiB, 2));
        images.insert(targetMiB, builder.build());
    }
    return images[targetMiB];
}

// The peak resident size since the last resetPeakResident(), from the kernel's VmHWM.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// First, while the process is still small, so its peak size tells the burn's own use.
class InstantBackend : public BuiltinAic::UsbUpgrader::NativeBackend
{
public:
    using NativeBackend::NativeBackend;
    void pause(int) override {}
};

// A whole two-stage USB burn into the simulated boot loader, which only checks the CRC of
// what arrives, without the pauses a real device's USB needs (the backend's pause returns at
// once): the burn's own work. peakGrowthMiB: how far the process grew beyond the image buffer.
void BM_UsbBurnToSimulatedBootloader_NoUsbPauses(benchmark::State &state)
{
    SimulatedDeviceAccess access;
    BenchSupport::PrivateHome home;
    const QByteArray &bytes = imageOf(int(state.range(0)));
    const QString path = home.path() + QStringLiteral("/AIC.FW");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    BuiltinAic::UsbUpgrader::Request request;
    request.firmwarePath = path;
    request.target = {QStringLiteral("1:2"), true};
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KXSimulatedUsbBus::instance().detachAll();
        KXSimulatedAicBootloader::Options options;
        options.commands.keepFlash = false;
        options.commands.blockSize = 0x1000;
        KXSimulatedAicBootloader::attachToBus(options);
        InstantBackend backend(access);
        resetPeakResident();
        const long before = residentKiB();
        state.ResumeTiming();
        const auto result = BuiltinAic::UsbUpgrader::upgrade(access, request, {}, &backend);
        if (!result.success)
            state.SkipWithError(result.message.toUtf8().constData());
        // The burn reads the file into one buffer of its size; the rest is its working set
        // (the last, warm run: the first also pages in code and library data).
        growth = double(peakResidentKiB() - before) / 1024.0 - double(bytes.size()) / kMiB;
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["peakGrowthMiB"] = growth;
}
BENCHMARK(BM_UsbBurnToSimulatedBootloader_NoUsbPauses)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Crc32(benchmark::State &state)
{
    const QByteArray data = KXAicImageBuilder::pattern(64 * kMiB, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(AicCrc32::compute(data.constData(), std::size_t(data.size())));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

// Parse checks the header, the META table, SHA-256 and every component's CRC-32.
void BM_ParseImage256MiB(benchmark::State &state)
{
    const QByteArray &bytes = imageOf(256);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuiltinAic::detail::FirmwareImage::parse(bytes).totalSize);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseImage256MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0);


}

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
