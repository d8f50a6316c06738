// One OBS output event reaching 200 visible record keys without a device: the pane's state
// refresh, then each key taking its new state (as the canvas does: the key of the context,
// stored and redrawn); no key image goes to a device.
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/qtaeshandler.h"
#include "model/actiondata.h"
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obspropertyinspector.h"
#include "support/keybenchmain.h"

#include <QHash>
#include <QJsonArray>

#include <memory>
#include <vector>

namespace {

constexpr int kKeys = 200;

// keys owns the labels and byContext only points at them. As each label is allocated by itself,
// those pointers stay valid when the vector grows.
struct Fixture
{
    std::unique_ptr<OBSPropertyInspector> inspector;
    std::vector<std::unique_ptr<KXActionCanvasLabel>> keys;
    QHash<QString, KXActionCanvasLabel *> byContext;
};

Fixture &fixture()
{
    // Built at the first call, which must come after the application object exists, and then
    // shared by all runs of the benchmark. It is never deleted, so no destructor of its objects
    // runs after the application has gone.
    static Fixture *made = [] {
        // Comes before the inspector is made, so that the setting already holds during its
        // construction.
        QtAESHandler::setSecretServiceEnabled(false);
        auto *f = new Fixture;
        f->inspector = std::make_unique<OBSPropertyInspector>();
        const QString record = QStringLiteral("com.quenby.trevix.obsstudio.record");
        for (int i = 0; i < kKeys; ++i) {
            auto key = std::make_unique<KXActionCanvasLabel>();
            ActionData action;
            action.UUID = record;
            action.Name = QStringLiteral("Record");
            action.States = QJsonArray{QJsonObject{{"Title", "On"}}, QJsonObject{{"Title", "Off"}}};
            key->setActionData(action);
            const QString context = key->getContext();
            f->byContext.insert(context, key.get());
            f->inspector->willAppear(record, context, {});
            f->keys.push_back(std::move(key));
        }
        // Connected only after all keys have appeared, so a state signalled directly during the
        // set-up does not reach them.
        QObject::connect(f->inspector.get(), &KXObsPaneHost::sigSetState, f->inspector.get(),
                         [f](const QString &context, int state) {
                             // A context without a key gives a null pointer, and the signal is
                             // then ignored.
                             if (KXActionCanvasLabel *key = f->byContext.value(context))
                                 key->setState(state);
                         });
        return f;
    }();
    return *made;
}

void BM_RecordEventRefreshes200DevicelessKeys(benchmark::State &state)
{
    Fixture &f = fixture();
    bool recording = false;
    for (auto _ : state) {
        // Flipped in every pass, so that within a run each event reports a change and not the
        // state the keys already show.
        recording = !recording;
        // Emitted on the client directly, so no OBS connection is needed. Directly connected slots
        // finish before emit returns, which puts their work inside the measured time.
        emit f.inspector->client()->sigOBSRecordStateChanged(recording);
    }
    state.counters["keys"] = kKeys;
}
BENCHMARK(BM_RecordEventRefreshes200DevicelessKeys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
