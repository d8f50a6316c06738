// Multi-action runs and knob turns. A run must start at once when the key is pressed, and a
// stop must reach the worker well under a millisecond (target: the cancel is observed by the
// waiting worker in under 1 ms). A knob turned fast sends about 100 detents per second; the
// gathering into turns must cost next to nothing on the GUI thread.
#include "actions/actionclock.h"
#include "../tests/support/devicecontrollertestsupport.h"
#include "actions/knobcoalescer.h"
#include "actions/multiactiontasks.h"
#include "common/utilities.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "support/keybenchmain.h"
#include "support/registeredpluginclient.h"

#include <QApplication>
#include <QDir>
#include <QThread>

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// From MultiActionTasks::start on the GUI thread to the run's body on its worker.
void BM_MultiActionStart(benchmark::State &state)
{
    MultiActionTasks tasks;
    for (auto _ : state) {
        std::atomic<Clock::rep> entered{0};
        const Clock::time_point start = Clock::now();
        QThread *thread = tasks.start([&](const MultiActionToken &) { entered = Clock::now().time_since_epoch().count(); });
        thread->wait();
        state.SetIterationTime(secondsBetween(start, Clock::time_point(Clock::duration(entered.load()))));
        tasks.reapFinished();
    }
}
BENCHMARK(BM_MultiActionStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From cancelAll on the GUI thread to the worker's return from its wait (a delay of an hour).
void BM_MultiActionCancel(benchmark::State &state)
{
    MultiActionTasks tasks;
    for (auto _ : state) {
        std::atomic<bool> waiting{false};
        std::atomic<Clock::rep> observed{0};
        QThread *thread = tasks.start([&](const MultiActionToken &token) {
            waiting = true;
            token->waitFor(60 * 60 * 1000);
            observed = Clock::now().time_since_epoch().count();
        });
        while (!waiting.load())
            QThread::yieldCurrentThread();
        QThread::usleep(200); // let the worker block in its wait
        const Clock::time_point cancel = Clock::now();
        tasks.cancelAll();
        thread->wait();
        state.SetIterationTime(secondsBetween(cancel, Clock::time_point(Clock::duration(observed.load()))));
        tasks.reapFinished();
    }
}
BENCHMARK(BM_MultiActionCancel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One second of a knob turned at 100 detents per second through a key (plug-in action, so
// each gathered turn becomes one dial event) on the manual clock, through the real plug-in
// server: the time is the GUI thread's work for that second until the registered client on
// its own thread holds every "dialRotate" frame of it.
void BM_KnobAt100DetentsPerSecond(benchmark::State &state)
{
    BenchSupport::RegisteredPlugin plugin(QStringLiteral("com.example.benchdial.doVideva"),
                                          {QStringLiteral("com.example.bench.dial")});
    if (!plugin.registered) {
        state.SkipWithError("the plug-in did not register");
        return;
    }
    ActionClock::setManual(true);
    KXDevice device;
    device.setCurrentDeviceUUID(QStringLiteral("Orvo-Lorva"));
    KXActionCanvasLabel key(ControllerTest::controllerOf(&device));
    key.setController(QStringLiteral("Knob"));
    ActionData action;
    action.UUID = QStringLiteral("com.example.bench.dial");
    action.ActionID = QStringLiteral("bench-dial");
    action.States = QJsonArray{QJsonObject{}};
    key.setThisActionData(action);
    BenchSupport::PluginClientThread &client = *plugin.client;
    // How many frames one second gives, counted once before the measurement.
    auto oneSecond = [&] {
        for (int detent = 0; detent < 100; ++detent) {
            key.performActionKnob(detent % 10 == 9 ? KnobRotateLeft : KnobRotateRight);
            ActionClock::advance(10);
        }
        ActionClock::advance(1000);
    };
    const int start = client.count(QStringLiteral("dialRotate"));
    oneSecond();
    BenchSupport::waitFor([&] { return client.count(QStringLiteral("dialRotate")) > start; }, 5000);
    QThread::msleep(200);
    QCoreApplication::processEvents();
    const int perSecond = client.count(QStringLiteral("dialRotate")) - start;
    if (perSecond <= 0) {
        state.SkipWithError("no dialRotate arrived");
        ActionClock::setManual(false);
        return;
    }
    for (auto _ : state) {
        const int before = client.count(QStringLiteral("dialRotate"));
        oneSecond();
        if (!BenchSupport::waitFor([&] { return client.count(QStringLiteral("dialRotate")) >= before + perSecond; })) {
            state.SkipWithError("the dial frames did not arrive");
            break;
        }
    }
    state.counters["detents/s"] = 100;
    state.counters["frames/s"] = perSecond;
    ActionClock::setManual(false);
}
BENCHMARK(BM_KnobAt100DetentsPerSecond)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The gathering alone, per detent.
void BM_KnobCoalescerDetent(benchmark::State &state)
{
    ActionClock::setManual(true);
    QObject owner;
    int turns = 0;
    KnobCoalescer coalescer(&owner, [&turns](bool, bool, const QString &) { ++turns; });
    for (auto _ : state) {
        coalescer.addDetent(1, false, QString());
        ActionClock::advance(10);
    }
    state.counters["turns"] = turns;
    ActionClock::setManual(false);
}
BENCHMARK(BM_KnobCoalescerDetent)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
