// Flashwright's device scan as the window runs it every 3 s on its GUI thread: 50 HID
// interfaces on the simulated bus, each admitted row checked against the control-device list
// file, merged, named and sorted.
#include "controller/supporteddevicetable.h"
#include "deviceaccess/simulateddeviceaccess.h"
#include "discovery/controldevicelist.h"
#include "discovery/devicescanner.h"
#include "kxlibrary/kxsimulatedaicbootloader.h"
#include "kxlibrary/kxsimulatedhidinterface.h"
#include "kxlibrary/kxsimulatedusbbus.h"
#include "support/benchmain.h"

#include <QCoreApplication>
#include <QFile>

namespace {

void attachInterfaces()
{
    KXSimulatedUsbBus::instance().detachAll();
    // 20 Lubrec pads with two interfaces each, 6 Mundrik without serial, two boot loaders.
    for (int i = 0; i < 20; ++i) {
        for (int interface = 0; interface < 2; ++interface) {
            KXSimulatedUsbDescription description;
            description.vendorId = 0x6603;
            description.productId = 0x1008;
            description.serialNumber = QStringLiteral("LUB%1").arg(i, 4, 10, QLatin1Char('0'));
            description.portNumbers = {1, i + 1};
            description.hidInterfaceNumber = interface;
            KXSimulatedHidInterface::attachToBus(description);
        }
    }
    for (int i = 0; i < 8; ++i) {
        KXSimulatedUsbDescription description;
        description.vendorId = 0x5548;
        description.productId = 0x6667;
        description.portNumbers = {2, i + 1};
        KXSimulatedHidInterface::attachToBus(description);
    }
    KXSimulatedAicBootloader::Options hid;
    hid.link = KXSimulatedAicBootloader::Link::Hid;
    hid.portNumbers = {3, 1};
    KXSimulatedAicBootloader::attachToBus(hid);
    KXSimulatedAicBootloader::Options usb;
    usb.portNumbers = {3, 2};
    KXSimulatedAicBootloader::attachToBus(usb);
}

void BM_ScanFiftyInterfaces(benchmark::State &state)
{
    SimulatedDeviceAccess access;
    attachInterfaces();
    // The list Flashwright ships, as the build tree holds it beside the executable.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../flashwright/ControlDevList.json");
    if (!QFile::exists(path)) {
        state.SkipWithError("ControlDevList.json not found in the build tree");
        return;
    }
    const QVector<SupportedDeviceRow> rows = SupportedDeviceTable::rows();
    const ControlDeviceList controlList(path, [](const QString &) {});
    qsizetype found = 0;
    for (auto _ : state) {
        DeviceScanner scanner(access, rows, [&](const SupportedDeviceRow &row) { return controlList.isModelOn(row.name); },
                              [](const QString &) {});
        found = scanner.scan().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["devices"] = double(found);
}
BENCHMARK(BM_ScanFiftyInterfaces)->Unit(benchmark::kMillisecond);

}

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
