// Subscriptions through the events methods and notifications sent by the manager, with real
// clients on a real server and the manager detached from OBS.
#include "serverfixture.h"

#include "events/eventmanager.h"
#include "events/eventshandler.h"

using nlohmann::json;
using trevix::events::event_type;
using trevix::events::EventManager;

namespace {

// Adds a detached event manager and the events methods to the server fixture. A request goes from
// the client through the server to the method family, which changes the manager's tables;
// notifications come back through the same server. Tests that ask the manager directly use id 1,
// the first connection of the test's server.
class Subscriptions : public server_fixture {
protected:
    void SetUp() override
    {
        server_fixture::SetUp();
        manager_ = std::make_shared<EventManager>(EventManager::obs_wiring::detached);
        manager_->start(server_.get());
        server_->set_event_manager(manager_);
        family_ = std::make_shared<trevix::events::handlers::events>();
        family_->set_event_manager(manager_);
        family_->register_methods(server_.get());
    }

    void TearDown() override
    {
        // The manager was started with a plain pointer to the server, so it stops first, while the
        // server still runs.
        manager_->stop();
        server_->stop();
    }

    // Sends one request and waits for its reply. The id can be 1 every time because a client has a
    // single request open at once.
    static json call(ws_test_client &client, const std::string &method, const json &params)
    {
        json request{{"jsonrpc", "2.0"}, {"method", method}, {"id", 1}};
        // A discarded value leaves the "params" key out altogether, while a JSON null is sent as
        // "params": null. The server answers the two differently.
        if (!params.is_discarded())
            request["params"] = params;
        return reply_of(client.call(request.dump()));
    }

    std::shared_ptr<EventManager> manager_;
    std::shared_ptr<trevix::events::handlers::events> family_;
};

// Marks a call without parameters; a discarded value is no JSON value, so it cannot be confused
// with parameters a test wants to send.
const json no_params = json::value_t::discarded;

TEST_F(Subscriptions, SubscribeCountsKnownNamesOnceInValueOrder)
{
    auto client = connected_client();
    json reply = call(*client, "events.subscribe",
                      {{"events", {"source.volumechanged", "scene.changed", "scene.changed", 5, "all", "Scene.Changed"}}});
    // Of the six entries two count: the repeated "scene.changed" counts once, and 5, "all" and the
    // wrongly capitalized "Scene.Changed" are dropped. The answer follows the order of the event
    // types, not that of the request.
    EXPECT_EQ(reply["result"], (json{{"success", true},
                                     {"subscribed_count", 2},
                                     {"events", {"scene.changed", "source.volumechanged"}}}));
    EXPECT_EQ(call(*client, "events.get_subscriptions", no_params)["result"]["subscriptions"],
              json::array({"scene.changed", "source.volumechanged"}));
    // An empty list is no error, but its "events" comes back as null, not as an empty array.
    EXPECT_EQ(call(*client, "events.subscribe", {{"events", json::array()}})["result"],
              (json{{"success", true}, {"subscribed_count", 0}, {"events", nullptr}}));
}

TEST_F(Subscriptions, OnlyUnknownNamesAreRefusedAndChangeNothing)
{
    auto client = connected_client();
    // One subscription exists beforehand, so the check after each refused call can show that it
    // was neither removed nor added to.
    call(*client, "events.subscribe", {{"events", {"scene.changed"}}});
    for (const std::string method : {"events.subscribe", "events.unsubscribe"}) {
        json reply = call(*client, method, {{"events", {"scene.chnaged", "Scene.Changed", 5}}});
        // The message names the refused entries in the order sent, with the number 5 written as
        // JSON.
        EXPECT_EQ(reply["error"], (json{{"code", -32602}, {"message", "Unknown events: scene.chnaged, Scene.Changed, 5"}}))
            << method;
        EXPECT_FALSE(reply.contains("result"));
        EXPECT_EQ(call(*client, "events.get_subscriptions", no_params)["result"]["subscriptions"],
                  json::array({"scene.changed"}));
    }
}

TEST_F(Subscriptions, BadEventListsAreRefused)
{
    auto client = connected_client();
    for (const std::string method : {"events.subscribe", "events.unsubscribe"}) {
        json missing = call(*client, method, no_params);
        EXPECT_EQ(missing["error"], (json{{"code", -32602}, {"message", "Missing parameters"}})) << method;
        // In turn: null parameters, a string where the list belongs, an array in place of the
        // object, and an object without "events". Only parameters left out entirely get the
        // "Missing parameters" message above.
        for (const json &params : {json(nullptr), json{{"events", "scene.changed"}}, json::array(), json::object()}) {
            json reply = call(*client, method, params);
            EXPECT_EQ(reply["error"], (json{{"code", -32602}, {"message", "Missing or invalid 'events' parameter"}}))
                << method << " " << params.dump();
        }
    }
}

TEST_F(Subscriptions, UnsubscribeCountsNamesNeverSubscribed)
{
    auto client = connected_client();
    call(*client, "events.subscribe", {{"events", {"scene.changed", "recording.started"}}});
    // Unknown names are refused only when no known one is with them. Here "nope" is dropped, and
    // "profile.changed" counts although it was never subscribed, which makes two.
    json reply = call(*client, "events.unsubscribe", {{"events", {"scene.changed", "profile.changed", "nope"}}});
    EXPECT_EQ(reply["result"], (json{{"success", true},
                                     {"unsubscribed_count", 2},
                                     {"events", {"scene.changed", "profile.changed"}}}));
    EXPECT_EQ(call(*client, "events.get_subscriptions", no_params)["result"]["subscriptions"],
              json::array({"recording.started"}));
}

TEST_F(Subscriptions, GetAvailableListsThe47NamesOnce)
{
    auto client = connected_client();
    json names = call(*client, "events.get_available", no_params)["result"]["events"];
    // An assertion, because names[32] below needs the full list.
    ASSERT_EQ(names.size(), 47u);
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 47u);
    EXPECT_EQ(names[32], "replaybuffer.starting");
    // The two conversions are not inverse for this type: "all" becomes custom, and custom becomes
    // "custom".
    EXPECT_EQ(trevix::events::string_to_event_type("all"), event_type::custom);
    EXPECT_EQ(trevix::events::event_type_to_string(event_type::custom), "custom");
}

TEST_F(Subscriptions, AnEventReachesItsSubscribersOnlyLowestIdFirst)
{
    auto first = connected_client();
    auto second = connected_client();
    auto bystander = connected_client();
    call(*first, "events.subscribe", {{"events", {"recording.started"}}});
    call(*second, "events.subscribe", {{"events", {"recording.started", "scene.changed"}}});
    call(*bystander, "events.subscribe", {{"events", {"scene.changed"}}});

    manager_->emit_event(event_type::recording_started, nullptr);
    // Compared as raw text: nlohmann::json writes object keys in alphabetical order, so "data"
    // precedes "event_type". There is no "id", since a notification expects no answer.
    const std::string expected = R"({"jsonrpc":"2.0","method":"event","params":{"data":null,"event_type":"recording.started"}})";
    EXPECT_EQ(first->receive(), expected);
    EXPECT_EQ(second->receive(), expected);
    EXPECT_TRUE(bystander->quiet_for(std::chrono::milliseconds(100)));
    // No further wait is needed: the 100 ms spent on the bystander would have let a second copy
    // arrive.
    EXPECT_TRUE(first->quiet_for(std::chrono::milliseconds(0)));
}

TEST_F(Subscriptions, ClosingAConnectionDropsItsSubscriptions)
{
    auto client = connected_client();
    call(*client, "events.subscribe", {{"events", {"scene.changed"}}});
    EXPECT_EQ(manager_->get_subscriptions(1).size(), 1u);
    client->close();
    // The close reaches the manager through the server some time later, so the table is polled for
    // up to a second.
    for (int i = 0; i < 100 && !manager_->get_subscriptions(1).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(manager_->get_subscriptions(1).empty());
    // False means there was nothing left to remove.
    EXPECT_FALSE(manager_->unsubscribe_all(1));
}

TEST_F(Subscriptions, AStoppedManagerSendsNothingAndForgetsEveryone)
{
    auto client = connected_client();
    call(*client, "events.subscribe", {{"events", {"scene.changed"}}});
    manager_->stop();
    manager_->emit_event(event_type::scene_changed, json{{"name", "A"}});
    EXPECT_TRUE(client->quiet_for(std::chrono::milliseconds(100)));
    // The client is still connected under the same id, yet after the restart it would have to
    // subscribe again.
    manager_->start(server_.get());
    EXPECT_TRUE(manager_->get_subscriptions(1).empty());
}

TEST_F(Subscriptions, WithoutAManagerTheMethodsReportIt)
{
    // Only the method family loses the manager; the server keeps its own reference.
    family_->set_event_manager(nullptr);
    auto client = connected_client();
    json reply = call(*client, "events.get_subscriptions", no_params);
    EXPECT_EQ(reply["error"], (json{{"code", -32603}, {"message", "Event manager or server not initialized"}}));
    family_->set_event_manager(manager_);
}

// Works on the tables alone: the manager is never started and no client 4 exists.
TEST(EventManager, TablesMirrorEachOtherAndKeepNoEmptyEntries)
{
    EventManager manager(EventManager::obs_wiring::detached);
    // An empty set succeeds but leaves no entry behind, which is why unsubscribe_all finds nothing
    // on the next line.
    EXPECT_TRUE(manager.subscribe(4, {}));
    EXPECT_FALSE(manager.unsubscribe_all(4));
    EXPECT_TRUE(manager.subscribe(4, {event_type::scene_changed, event_type::obs_loaded}));
    // Removing a type that client 4 never had still succeeds while it has other subscriptions.
    EXPECT_TRUE(manager.unsubscribe(4, event_type::profile_changed));
    EXPECT_TRUE(manager.unsubscribe(4, event_type::scene_changed));
    EXPECT_EQ(manager.get_subscriptions(4), std::set<event_type>{event_type::obs_loaded});
    // Taking away the last type removes the client's entry too, so the final unsubscribe_all
    // returns false.
    EXPECT_TRUE(manager.unsubscribe(4, event_type::obs_loaded));
    EXPECT_TRUE(manager.get_subscriptions(4).empty());
    EXPECT_FALSE(manager.unsubscribe_all(4));
}

}
