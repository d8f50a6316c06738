// Obsbridge's server on loopback: request round trips on one connection and one event sent
// to many subscribers.
#include "../../tests/support/obsbridge/wstestclient.h"

#include "events/eventmanager.h"
#include "handlers/system.h"
#include "server/websocketserver.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Each benchmark starts its own server on port 0 and asks it for the port it got, so runs need no
// fixed port. One sends pings over a single connection, each waiting for the reply to the one
// before; the other emits an event and then reads it from every client in turn. For the event
// path, the manager is started and attached to the server before clients connect and are
// subscribed.
std::unique_ptr<WebSocketServer> quiet_server()
{
    trevix::server::server_settings settings;
    settings.access_log = false;
    auto server = std::make_unique<WebSocketServer>(settings);
    server->set_close_grace(std::chrono::milliseconds(10));
    server->start(0);
    trevix::handlers::system::instance()->register_methods(server.get());
    return server;
}

void round_trips(benchmark::State &state)
{
    auto server = quiet_server();
    ws_test_client client;
    if (!client.connect(server->port())) {
        state.SkipWithError("no connection");
        return;
    }
    const std::string ping = R"({"jsonrpc":"2.0","method":"ping","id":1})";
    for (auto _ : state) {
        auto reply = client.call(ping);
        if (!reply) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    // One item is one ping and its reply; as they never overlap, the rate is the inverse of the
    // round-trip time.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(round_trips)->UseRealTime();

void one_event_to_subscribers(benchmark::State &state)
{
    auto server = quiet_server();
    auto manager = std::make_shared<trevix::events::EventManager>(trevix::events::EventManager::obs_wiring::detached);
    manager->start(server.get());
    server->set_event_manager(manager);
    std::vector<std::unique_ptr<ws_test_client>> clients;
    for (int i = 0; i < state.range(0); ++i) {
        clients.push_back(std::make_unique<ws_test_client>());
        clients.back()->connect(server->port());
        // Clients are subscribed as 1 to 50 in the order they connect, so this counts on the
        // server numbering its connections from 1 in that order.
        manager->subscribe(static_cast<uint64_t>(i + 1), {trevix::events::event_type::scene_changed});
    }
    const nlohmann::json data{{"name", "Scene A"}, {"type", "scene"}, {"sources", nlohmann::json::array()}};
    for (auto _ : state) {
        manager->emit_event(trevix::events::event_type::scene_changed, data);
        // Reading in turn ends the pass once the slowest client has its message; frames for later
        // clients wait in their sockets meanwhile.
        for (auto &client : clients) {
            if (!client->receive()) {
                state.SkipWithError("a subscriber got nothing");
                return;
            }
        }
    }
    // Items are deliveries, not events: 1000 passes with 50 subscribers count as 50000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    manager->stop();
}
BENCHMARK(one_event_to_subscribers)->Arg(50)->UseRealTime();

}

BENCHMARK_MAIN();
