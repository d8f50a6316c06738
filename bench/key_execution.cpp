// The cost of a key press and release (users compare it with a hardware key: it must never
// be felt), a plug-in's through the real server to its client, and of the getters that image composition calls for every
// frame of a key.
#include "devicecontrol/devicecontroller.h"
#include "actions/desktopactions.h"
#include "common/utilities.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "support/keybenchmain.h"
#include "support/registeredpluginclient.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>

namespace {

ActionData action(const QString &uuid, const QJsonObject &settings = QJsonObject())
{
    ActionData record;
    record.UUID = uuid;
    record.ActionID = QStringLiteral("bench-key");
    record.Settings = settings;
    record.States = QJsonArray{QJsonObject{{"Title", "Bench"}}};
    return record;
}

// A key on a device object that is not opened: no requests reach a device.
struct BenchKey
{
    QSharedPointer<KXDevice> device{new KXDevice};
    DeviceController controller{device};
    KXActionCanvasLabel key{&controller};
    BenchKey() { device->setCurrentDeviceUUID(QStringLiteral("Orvo-Lorva")); }
};

// A plug-in key's press and release through the real plug-in server: from the press until a
// registered plug-in client on its own thread holds the "keyUp" frame.
void BM_PluginKeyPressAndRelease(benchmark::State &state)
{
    BenchSupport::RegisteredPlugin plugin(QStringLiteral("com.example.bench.doVideva"),
                                          {QStringLiteral("com.example.bench.action")});
    if (!plugin.registered) {
        state.SkipWithError("the plug-in did not register");
        return;
    }
    BenchKey bench;
    bench.key.setThisActionData(action(QStringLiteral("com.example.bench.action")));
    BenchSupport::PluginClientThread &client = *plugin.client;
    for (auto _ : state) {
        const int ups = client.count(QStringLiteral("keyUp"));
        bench.key.performActionKeyDown();
        bench.key.performActionKeyUp();
        if (!BenchSupport::waitFor([&] { return client.count(QStringLiteral("keyUp")) > ups; })) {
            state.SkipWithError("no keyUp arrived");
            break;
        }
    }
    state.counters["keyDown_frames"] = client.count(QStringLiteral("keyDown"));
}
BENCHMARK(BM_PluginKeyPressAndRelease)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A hotkey key's press and release up to the desktop actions, which are recorded, not
// injected into the X server.
void BM_HotkeyPressAndRelease_RecordedDesktop(benchmark::State &state)
{
    RecordingDesktopActions desktop;
    BenchKey bench;
    bench.key.setThisActionData(action(QStringLiteral("com.quenby.trevix.system.hotkey"),
                                       QJsonObject{{"Coalesce", true}, {"hotkeyRadioButtonIndex", 2},
                                                   {"Hotkeys", QJsonArray{QJsonObject{{"KeyCmd", true}, {"VKeyCode", 0}}}}}));
    for (auto _ : state) {
        bench.key.performActionKeyDown();
        bench.key.performActionKeyUp();
        desktop.calls.clear();
    }
}
BENCHMARK(BM_HotkeyPressAndRelease_RecordedDesktop)->Unit(benchmark::kMicrosecond);

void BM_TitleStyleOfAFrame(benchmark::State &state)
{
    BenchKey bench;
    bench.key.setThisActionData(action(QStringLiteral("com.example.bench.action")));
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.key.getTitle());
        benchmark::DoNotOptimize(bench.key.getTitleFontFramily());
        benchmark::DoNotOptimize(bench.key.getTitleFontSize());
        benchmark::DoNotOptimize(bench.key.getTitleColor());
        benchmark::DoNotOptimize(bench.key.getTitleAlignment());
        benchmark::DoNotOptimize(bench.key.getShowTitleState());
    }
}
BENCHMARK(BM_TitleStyleOfAFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
