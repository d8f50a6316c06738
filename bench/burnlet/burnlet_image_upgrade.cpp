// Host cost of Burnlet's image upgrade: a 64 MiB image written to the simulated device over
// the USB seam (boot-loader stage, 64 KiB packets, 1 MiB chunks). Besides the time, the
// counters report the peak of heap memory the upgrade itself takes, which must stay near one
// chunk plus the meta records whatever the image size.
#include "../support/benchmain.h"

#include "aicimagebuilder.h"
#include "simusbbackend.h"

#include <image/imageupgrade.h>
#include <usb/upgdevice.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Bytes now allocated through operator new, and their highest value since the last reset. Both are
// initialised at compile time, so allocations made by static constructors before main() are
// counted correctly.
std::atomic<long long> g_current{0};
std::atomic<long long> g_peak{0};

void track(long long delta)
{
    const long long now = g_current += delta;
    long long peak = g_peak.load();
    // A failed exchange reloads peak, and the loop tries again only while this value is still
    // higher. With now = 300 and peak = 200, another thread storing 350 makes the exchange fail
    // and the loop stop, so the higher figure is kept.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

// Replaces the allocator for the whole program, and the default array form comes through here too.
// Each block begins with a header that holds its size; the header is as large as max_align_t, so
// the pointer handed out keeps malloc's alignment. Only the requested size is counted, not the
// header. Direct malloc calls are not seen.
void *operator new(std::size_t size)
{
    auto *block = static_cast<std::size_t *>(std::malloc(size + sizeof(std::max_align_t)));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    track(static_cast<long long>(size));
    return reinterpret_cast<char *>(block) + sizeof(std::max_align_t);
}

void operator delete(void *pointer) noexcept
{
    if (!pointer)
        return;
    // Steps back over the header to the address malloc returned. This fits only blocks from the
    // operator new above, so the two must change together.
    auto *block = reinterpret_cast<std::size_t *>(static_cast<char *>(pointer) - sizeof(std::max_align_t));
    // The size must be read before the block that holds it is freed.
    track(-static_cast<long long>(*block));
    std::free(block);
}

// The size argument is not needed, as the header already has it.
void operator delete(void *pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace {

void BM_ImageUpgrade64MiB(benchmark::State &state)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("fw.img").toStdString();
    std::vector<AicImageComponent> components;
    // Four components of 16 << 20 bytes make 64 MiB of payload, the figure the throughput below
    // uses.
    for (int i = 0; i < 4; ++i)
        components.emplace_back("image.target.part" + std::to_string(i), AicImageBuilder::pattern(16 << 20, i));
    AicImageBuilder::write(path, AicImageBuilder::build(components));
    components.clear();

    SimAicDevice aic;
    aic.stage = 1;
    aic.blockSize = 2048;
    // The counters see the simulator's allocations as well as the upgrade's, so data it kept would
    // raise the reported peak.
    aic.keepComponentData = false;
    SimUsbBackend usb;
    usb.recordOutTransfers = false;
    SimUsbBackend::Device d;
    d.ports = {1};
    d.aic = &aic;
    usb.add(d);
    burnlet::usb_set_backend(&usb);
    // The other six entries are zero. The 1 matches the port given to the simulated device above.
    const std::uint8_t position[7] = {1};

    long long peak = 0;
    for (auto _ : state) {
        aic.components.clear();
        burnlet::upg_device *dev = burnlet::upg_usb_dev_open(1, position);
        std::uint8_t buffer[7] = {1};
        const long long before = g_current.load();
        // Restarts the peak from the present level. Otherwise the higher level reached while
        // building the image would hide the upgrade's own.
        g_peak = before;
        const int rc = burnlet::image_do_upgrade(dev, path.c_str(), nullptr, buffer);
        peak = std::max(peak, g_peak.load() - before);
        // Closed before the result is checked, so a failed upgrade also gives its device back.
        burnlet::upg_usb_dev_close(dev);
        if (rc != 0)
            state.SkipWithError("upgrade failed");
    }
    burnlet::libaicupg_exit();
    // The backend is a local of this function, so the library must drop its pointer before the
    // function returns.
    burnlet::usb_set_backend(nullptr);
    state.SetBytesProcessed(state.iterations() * (64LL << 20));
    state.counters["peak_heap_bytes"] = double(peak);
}
BENCHMARK(BM_ImageUpgrade64MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
