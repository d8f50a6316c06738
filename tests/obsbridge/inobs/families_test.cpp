// Every method family inside a real OBS Studio, on a scene collection written beforehand.
#include "obsinstance.h"

#include "smallfilesystem.h"
#include "wstestclient.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include <sys/stat.h>

using nlohmann::json;

namespace {

// Shares one OBS process among all tests of the suite, so what a test leaves changed in OBS is
// what the next one finds. Several tests therefore end by putting back a scene, level or profile,
// and some rely on that or on running in the order written. Each test opens its own clients, and
// its request ids and kept notifications start afresh.
class InObs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // An OBS that can't run here, or that does not start, leaves a skip reason for SetUp. One
        // that starts but whose module never listens leaves none, and the tests then fail.
        if (auto reason = obs_instance::unavailable_reason()) {
            skip_reason_ = new std::string(*reason);
            return;
        }
        instance_ = new obs_instance();
        // The port is picked before OBS starts, because the instance is told which one the module
        // shall use and the tests must know it to connect.
        port_ = free_loopback_port();
        if (!instance_->start(port_)) {
            skip_reason_ = new std::string("OBS Studio did not start: " + instance_->log());
            return;
        }
        // The module serves once OBS has loaded its modules; its port answers shortly after.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Running out of time is not reported here: SetUp probes the port again and fails the test
        // with OBS's log.
        while (!port_listens(port_) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    static void TearDownTestSuite()
    {
        // Both pointers may still be null, as after an early return from the setup, and deleting
        // null does nothing.
        delete instance_;
        instance_ = nullptr;
        delete skip_reason_;
        skip_reason_ = nullptr;
    }

    void SetUp() override
    {
        // Skipping here keeps the test's body from running, so the bodies may use instance_
        // without checking it for null.
        if (skip_reason_)
            GTEST_SKIP() << *skip_reason_;
        // Probed before each test, so if OBS dies in one test, the following ones fail here with
        // its log and not later with an unclear missing reply.
        ASSERT_TRUE(port_listens(port_)) << instance_->log();
    }

    // Gives the caller a connection of its own. A failed connection is recorded as a failure but
    // still returns an object, so the test's body goes on and its requests fail as well.
    std::unique_ptr<ws_test_client> client()
    {
        auto connected = std::make_unique<ws_test_client>();
        EXPECT_TRUE(connected->connect(port_));
        return connected;
    }

    // Sends one request and returns its reply; notifications that arrive first are kept.
    json call(ws_test_client &to, const std::string &method, const json &params = json::value_t::discarded,
              std::chrono::milliseconds deadline = std::chrono::seconds(10))
    {
        // The id grows with each request of the test, whichever client sends it, so a late reply
        // to an earlier request is not taken for the current one.
        json request{{"jsonrpc", "2.0"}, {"method", method}, {"id", ++next_id_}};
        // The default argument is a discarded value and sends no "params" member; null passed on
        // purpose is sent as null.
        if (!params.is_discarded())
            request["params"] = params;
        to.send(request.dump());
        auto until = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < until) {
            // Only the time left is granted to each receive. With the full deadline each time, a
            // steady stream of notifications could keep the call waiting without end.
            auto text = to.receive(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()));
            if (!text)
                break;
            json message = json::parse(*text);
            if (message.contains("id") && message["id"] == next_id_)
                return message;
            // Kept for events_of: a notification may overtake the reply to the request that caused
            // it, and dropping it here would make a later wait run out.
            events_.push_back(message);
        }
        // Returns null after recording the failure. Indexing that null in result or error yields
        // null again, so the test goes on to its next check.
        ADD_FAILURE() << "no reply to " << method;
        return json();
    }

    json result(ws_test_client &to, const std::string &method, const json &params = json::value_t::discarded)
    {
        // Must not be const: on a mutable object a missing "result" reads as null, while indexing
        // a const one with a missing key is not allowed.
        json reply = call(to, method, params);
        EXPECT_TRUE(reply.contains("result")) << method << " " << reply.dump();
        return reply["result"];
    }

    // The counterpart of result: a request that succeeds is the failure here. The error object
    // comes back whole, to be compared with what invalid builds.
    json error(ws_test_client &to, const std::string &method, const json &params = json::value_t::discarded)
    {
        json reply = call(to, method, params);
        EXPECT_TRUE(reply.contains("error")) << method << " " << reply.dump();
        return reply["error"];
    }

    // Notifications of one type, from those kept and those arriving within the deadline.
    std::vector<json> events_of(ws_test_client &from, const std::string &type, size_t wanted,
                                std::chrono::milliseconds deadline = std::chrono::seconds(10))
    {
        auto until = std::chrono::steady_clock::now() + deadline;
        // Looks through everything kept since the test began or since events_ was last cleared,
        // and removes nothing. A second wait for the same type therefore counts the earlier
        // notifications too.
        auto matching = [&] {
            std::vector<json> found;
            for (const auto &event : events_)
                if (event["params"]["event_type"] == type)
                    found.push_back(event);
            return found;
        };
        // Stops as soon as enough have arrived, but returns all that match. A size check of
        // exactly one thus catches a duplicate already received, while proving that none follows
        // takes quiet_for.
        while (matching().size() < wanted && std::chrono::steady_clock::now() < until) {
            // Short slices let the loop look at the deadline again; a slice with no message is no
            // failure. The client named here only decides which connection is read, since events_
            // is shared by all clients of the test.
            auto text = from.receive(std::chrono::milliseconds(100));
            if (text)
                events_.push_back(json::parse(*text));
        }
        return matching();
    }

    // The complete error object for JSON-RPC's "invalid params" code. Comparing against it checks
    // the code and the exact message in one go.
    static json invalid(const std::string &message) { return {{"code", -32602}, {"message", message}}; }

    // Owned by the suite: made in SetUpTestSuite, deleted in TearDownTestSuite. It is static
    // because Google Test builds a new fixture object for each test.
    static obs_instance *instance_;
    static uint16_t port_;
    // Null means the tests run; any text, even an empty one, means they are skipped.
    static std::string *skip_reason_;
    int next_id_ = 0;
    // Messages that arrived while call or events_of was waiting for something else, in order of
    // arrival. Tests clear it when earlier notifications must not count any more.
    std::vector<json> events_;
};

obs_instance *InObs::instance_ = nullptr;
uint16_t InObs::port_ = 0;
std::string *InObs::skip_reason_ = nullptr;

// Follows one scene change from the request to the notification, then checks the answers to names
// that are no scenes.
TEST_F(InObs, SceneSetNotifiesTheSubscriberOnly)
{
    auto subscriber = client();
    auto other = client();
    EXPECT_EQ(result(*subscriber, "events.subscribe", {{"events", {"scene.changed"}}})["subscribed_count"], 1);
    EXPECT_EQ(result(*subscriber, "scene.set", {{"name", "Scene B"}}), (json{{"scene", "Scene B"}, {"success", true}}));
    auto changed = events_of(*subscriber, "scene.changed", 1);
    // Stops the test here when nothing came, since the next lines index the first element.
    ASSERT_EQ(changed.size(), 1u);
    json data = changed[0]["params"]["data"];
    EXPECT_EQ(data["name"], "Scene B");
    EXPECT_EQ(data["type"], "scene");
    ASSERT_EQ(data["sources"].size(), 1u);
    EXPECT_EQ(data["sources"][0]["name"], "Colour");
    // The bound tells the two apart because heap addresses in a 64-bit process lie far above a
    // million.
    EXPECT_LT(data["sources"][0]["id"].get<uint64_t>(), 1000000u) << "an opaque number, not an address";
    // Checked once the subscriber has its notification, so a notification sent to everybody would
    // have been on its way by now.
    EXPECT_TRUE(other->quiet_for(std::chrono::milliseconds(300)));
    // Unsubscribing from names no event has is a mistake, not a success: the subscription stays.
    EXPECT_EQ(error(*subscriber, "events.unsubscribe", {{"events", {"scene.chnaged", "Scene.Changed"}}}),
              invalid("Unknown events: scene.chnaged, Scene.Changed"));
    EXPECT_EQ(result(*subscriber, "events.get_subscriptions")["subscriptions"], json::array({"scene.changed"}));

    EXPECT_EQ(result(*subscriber, "scene.get")["name"], "Scene B");
    json scenes = result(*subscriber, "scene.list")["scenes"];
    // The ids are positions in the list, starting at 0, and the whole array is compared, so the
    // order of the scenes counts as well.
    EXPECT_EQ(scenes, (json::array({{{"id", 0}, {"name", "Scene A"}}, {{"id", 1}, {"name", "Scene B"}}})));
    // "Colour" exists, but as a plain source. It gets the same answer as a name nobody uses, so
    // finding a source is not enough: it has to be a scene.
    EXPECT_EQ(error(*subscriber, "scene.set", {{"name", "Colour"}}), invalid("Scene not found"));
    EXPECT_EQ(error(*subscriber, "scene.set", {{"name", "Nowhere"}}), invalid("Scene not found"));
    EXPECT_EQ(error(*subscriber, "scene.set", {{"name", 3}}), invalid("Missing or invalid 'name' parameter"));
    EXPECT_EQ(error(*subscriber, "scene.set"), invalid("Missing parameters"));
    // Back to the first scene: a later test lists items without naming a scene and expects those
    // of Scene A.
    EXPECT_EQ(result(*subscriber, "scene.set", {{"name", "Scene A"}})["success"], true);
}

// A name reaches OBS as a C string: one holding a NUL would name what stands before the NUL.
// Every name parameter holding one is refused, and nothing in OBS changes.
TEST_F(InObs, ANameHoldingANulNamesNothingAndChangesNothing)
{
    auto c = client();
    // The NUL is added as a one-character string, because a literal such as "\0junk" would end at
    // its first character when converted. "Scene B" becomes 12 characters, of which a C string
    // function reads the first 7.
    const auto with_nul = [](const std::string &before) { return before + std::string(1, '\0') + "junk"; };
    // Read through the same methods clients use, once before and once after the refused requests.
    // A name cut at the NUL would show as a difference between the two objects.
    const json before = {
        {"scene", result(*c, "scene.get")},
        {"collection", result(*c, "scenecollection.get")},
        {"profile", result(*c, "profile.get")},
        {"transition", result(*c, "transition.get")},
        {"mute", result(*c, "source.mute.get", {{"source", "Clip"}})},
        {"volume", result(*c, "source.volume.get", {{"source", "Clip"}})},
        {"filter", result(*c, "source.filter.getenabled", {{"source", "Colour"}, {"filter", "Tint"}})},
        {"visible", result(*c, "scene.item.visible.get", {{"scene", "Scene A"}, {"name", "Colour"}})},
        {"locked", result(*c, "scene.item.locked.get", {{"scene", "Scene A"}, {"name", "Colour"}})},
    };
    // The text before each NUL names something that exists, such as the collection "Other" or the
    // filter "Tint". With an unknown name a request would fail in any case and prove nothing about
    // the NUL.
    const struct {
        std::string method;
        json params;
        std::string member;
    } cases[] = {
        {"scene.set", {{"name", with_nul("Scene B")}}, "name"},
        {"scenecollection.set", {{"name", with_nul("Other")}}, "name"},
        {"profile.set", {{"name", with_nul("Second")}}, "name"},
        {"transition.set", {{"name", with_nul("Cut")}, {"duration", 450}}, "name"},
        {"source.mute.set", {{"source", with_nul("Clip")}, {"muted", true}}, "source"},
        {"source.volume.set", {{"source", with_nul("Clip")}, {"volume", 0.25}}, "source"},
        {"source.media.pause", {{"source", with_nul("Clip")}}, "source"},
        {"source.filter.setenabled", {{"source", "Colour"}, {"filter", with_nul("Tint")}, {"enabled", false}}, "filter"},
        {"source.filter.list", {{"source", with_nul("Colour")}}, "source"},
        {"scene.item.list", {{"scene", with_nul("Scene B")}}, "scene"},
        {"scene.item.visible.set", {{"scene", with_nul("Scene A")}, {"name", "Colour"}, {"visible", false}}, "scene"},
        {"scene.item.visible.set", {{"scene", "Scene A"}, {"name", with_nul("Colour")}, {"visible", false}}, "name"},
        {"scene.item.locked.set", {{"scene", "Scene A"}, {"name", with_nul("Colour")}, {"locked", true}}, "name"},
        {"scene.item.transform.set",
         {{"scene", "Scene A"}, {"name", with_nul("Colour")}, {"transform", {{"rotation", 45}}}}, "name"},
    };
    // The message has to name the member that holds the NUL: for a scene item that is 'scene' in
    // one row and 'name' in another, with the other member valid.
    for (const auto &request : cases)
        EXPECT_EQ(error(*c, request.method, request.params), invalid("Missing or invalid '" + request.member + "' parameter"))
            << request.method << " " << request.params.dump();
    const json after = {
        {"scene", result(*c, "scene.get")},
        {"collection", result(*c, "scenecollection.get")},
        {"profile", result(*c, "profile.get")},
        {"transition", result(*c, "transition.get")},
        {"mute", result(*c, "source.mute.get", {{"source", "Clip"}})},
        {"volume", result(*c, "source.volume.get", {{"source", "Clip"}})},
        {"filter", result(*c, "source.filter.getenabled", {{"source", "Colour"}, {"filter", "Tint"}})},
        {"visible", result(*c, "scene.item.visible.get", {{"scene", "Scene A"}, {"name", "Colour"}})},
        {"locked", result(*c, "scene.item.locked.get", {{"scene", "Scene A"}, {"name", "Colour"}})},
    };
    // One comparison for all nine readings; on a mismatch the printed objects show which of them
    // moved.
    EXPECT_EQ(after, before);
}

TEST_F(InObs, OneVolumeNotificationPerChangeAndBadLevelsChangeNothing)
{
    auto c = client();
    result(*c, "events.subscribe", {{"events", {"source.volumechanged"}}});
    json half = result(*c, "source.volume.set", {{"source", "Clip"}, {"volume", 0.5}});
    EXPECT_DOUBLE_EQ(half["volume"].get<double>(), 0.5);
    // With both members given, the decibels win: -6 dB is a multiplier of about 0.501, while 0.9
    // would have come back as about -0.9 dB.
    json decibels = result(*c, "source.volume.set", {{"source", "Clip"}, {"volume", 0.9}, {"db", -6}});
    // Compared with a tolerance because OBS holds the volume as a float multiplier, so the
    // decibels are converted there and back. The 0.5 above has an exact binary form and comes back
    // unchanged.
    EXPECT_NEAR(decibels["db"].get<double>(), -6.0, 1e-4);
    auto changes = events_of(*c, "source.volumechanged", 2);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]["params"]["data"]["name"], "Clip");
    EXPECT_DOUBLE_EQ(changes[0]["params"]["data"]["volume"].get<double>(), 0.5);
    // The count above shows that two notifications came; only this silence shows that no third
    // follows.
    EXPECT_TRUE(c->quiet_for(std::chrono::milliseconds(300)));

    // A null level counts as a bad value and not as a missing one, so {"db": null} is refused as
    // well.
    for (const json &bad : {json{{"volume", "loud"}}, json{{"volume", -1}}, json{{"db", "x"}}, json{{"db", nullptr}}}) {
        json params = bad;
        params["source"] = "Clip";
        EXPECT_EQ(error(*c, "source.volume.set", params)["code"], -32602) << bad.dump();
    }
    // Still -6 dB after the four refusals, and the next line shows that no notification was sent
    // for them either.
    EXPECT_NEAR(result(*c, "source.volume.get", {{"source", "Clip"}})["db"].get<double>(), -6.0, 1e-4);
    EXPECT_TRUE(c->quiet_for(std::chrono::milliseconds(200)));
    EXPECT_EQ(error(*c, "source.volume.set", {{"source", "Clip"}}), invalid("Missing 'volume' or 'db' parameter"));
    EXPECT_EQ(error(*c, "source.volume.get", {{"source", "Nobody"}}), invalid("Source not found"));
    EXPECT_EQ(error(*c, "source.volume.get", json::array()), invalid("Missing or invalid 'source' parameter"));
    // Full level again for the tests that follow.
    result(*c, "source.volume.set", {{"source", "Clip"}, {"volume", 1}});
}

TEST_F(InObs, MuteFiltersAndMedia)
{
    auto c = client();
    result(*c, "events.subscribe", {{"events", {"source.mutestatechanged", "source.filter.enabledchanged"}}});
    EXPECT_EQ(result(*c, "source.mute.set", {{"source", "Clip"}, {"muted", true}})["muted"], true);
    EXPECT_EQ(result(*c, "source.mute.get", {{"source", "Clip"}})["muted"], true);
    // at() throws when no notification came, which Google Test reports as a failure; plain
    // indexing would read past the end of an empty vector.
    EXPECT_EQ(events_of(*c, "source.mutestatechanged", 1).at(0)["params"]["data"]["muted"], true);
    // The number 1 is not taken for true: the flag has to be a JSON boolean.
    EXPECT_EQ(error(*c, "source.mute.set", {{"source", "Clip"}, {"muted", 1}}), invalid("Missing or invalid 'muted' parameter"));
    result(*c, "source.mute.set", {{"source", "Clip"}, {"muted", false}});

    json filters = result(*c, "source.filter.list", {{"source", "Colour"}})["filters"];
    ASSERT_EQ(filters.size(), 1u);
    // The full object is compared, so a member added to a filter's description has to be added
    // here too.
    EXPECT_EQ(filters[0], (json{{"enabled", true}, {"filterType", "video"}, {"id", "color_filter_v2"},
                                {"name", "Tint"}, {"type", "filter"}}));
    EXPECT_EQ(result(*c, "source.filter.setenabled", {{"source", "Colour"}, {"filter", "Tint"}, {"enabled", false}}),
              (json{{"enabled", false}, {"success", true}}));
    EXPECT_EQ(result(*c, "source.filter.getenabled", {{"source", "Colour"}, {"filter", "Tint"}})["enabled"], false);
    auto toggled = events_of(*c, "source.filter.enabledchanged", 1);
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0]["params"]["data"], (json{{"enabled", false}, {"filterName", "Tint"}, {"sourceName", "Colour"}}));
    EXPECT_EQ(error(*c, "source.filter.getenabled", {{"source", "Colour"}, {"filter", "None"}}), invalid("Filter not found"));
    result(*c, "source.filter.setenabled", {{"source", "Colour"}, {"filter", "Tint"}, {"enabled", true}});

    json sources = result(*c, "source.list")["sources"];
    // A set, because the order of the sources does not matter. It must match exactly, which also
    // shows that the scenes and the group are not listed as sources.
    std::set<std::string> names;
    for (const auto &s : sources)
        names.insert(s["name"].get<std::string>());
    EXPECT_EQ(names, (std::set<std::string>{"Colour", "Inner", "Clip"}));
    json audio = result(*c, "source.volume.list")["sources"];
    // Of the three sources, Clip alone is listed with a volume, and it is also the one media
    // source.
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio[0]["name"], "Clip");
    json media = result(*c, "source.media.list")["sources"];
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media[0]["typeId"], "ffmpeg_source");

    // Subscribed only now, so the first media notification kept can be checked against the pause
    // that follows.
    result(*c, "events.subscribe", {{"events", {"source.media.statechanged"}}});
    EXPECT_EQ(result(*c, "source.media.pause", {{"source", "Clip"}})["success"], true);
    auto paused = events_of(*c, "source.media.statechanged", 1);
    // At least one is enough here, and the first must report the pause; further state changes are
    // not counted.
    ASSERT_FALSE(paused.empty());
    EXPECT_EQ(paused[0]["params"]["data"], (json{{"sourceName", "Clip"}, {"state", "paused"}}));
    json state = result(*c, "source.media.getstate", {{"source", "Clip"}});
    EXPECT_EQ(state["state"], "paused");
    EXPECT_EQ(state["duration_ms"], 1000);
    // Playing again, so that the pause does not stay behind in the shared OBS.
    result(*c, "source.media.play", {{"source", "Clip"}});
}

TEST_F(InObs, SceneItemsVisibilityLockAndTransform)
{
    auto c = client();
    json items = result(*c, "scene.item.list", {{"scene", "Scene A"}})["items"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["name"], "Colour");
    // Only a group carries "nestedItems"; a plain item lacks the member instead of having an empty
    // array.
    EXPECT_FALSE(items[0].contains("nestedItems"));
    EXPECT_EQ(items[2]["isGroup"], true);
    ASSERT_EQ(items[2]["nestedItems"].size(), 1u);
    EXPECT_EQ(items[2]["nestedItems"][0]["name"], "Inner");
    // Without a scene the current one is listed. This holds because the scene test switched back
    // to Scene A at its end.
    EXPECT_EQ(result(*c, "scene.item.list")["items"], items) << "the current scene is Scene A";
    EXPECT_EQ(error(*c, "scene.item.list", {{"scene", "Colour"}}), invalid("Scene not found"));

    result(*c, "events.subscribe", {{"events", {"scene.item.visibilitychanged", "scene.item.lockedchanged"}}});
    // The id of an item inside the group. Below it is given together with the outer scene's name,
    // so the lookup has to go into groups; reading it back by the name "Inner" goes the same way.
    int64_t inner = items[2]["nestedItems"][0]["id"];
    EXPECT_EQ(result(*c, "scene.item.visible.set", {{"scene", "Scene A"}, {"id", inner}, {"visible", false}})["visible"], false);
    EXPECT_EQ(result(*c, "scene.item.visible.get", {{"scene", "Scene A"}, {"name", "Inner"}})["visible"], false);
    auto hidden = events_of(*c, "scene.item.visibilitychanged", 1);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0]["params"]["data"]["sourceName"], "Inner");
    EXPECT_EQ(hidden[0]["params"]["data"]["visible"], false);
    EXPECT_EQ(result(*c, "scene.item.locked.set", {{"scene", "Scene A"}, {"name", "Colour"}, {"locked", true}})["locked"], true);
    EXPECT_EQ(events_of(*c, "scene.item.lockedchanged", 1).size(), 1u);
    // Both the scene and the flag are wrong, and the flag is what the answer names, so the types
    // are checked before anything is looked up.
    EXPECT_EQ(error(*c, "scene.item.visible.set", {{"scene", "Nope"}, {"name", "Colour"}, {"visible", 1}}),
              invalid("Missing or invalid 'visible' parameter"));
    // A numeric id wins over the name: 99 matches no item, and the call does not fall back to
    // "Colour", though that exists.
    EXPECT_EQ(error(*c, "scene.item.visible.get", {{"scene", "Scene A"}, {"id", 99}, {"name", "Colour"}}),
              invalid("Scene item not found"));
    // An id given as text does not make the call fail when a name stands beside it.
    EXPECT_EQ(result(*c, "scene.item.visible.get", {{"scene", "Scene A"}, {"id", "1"}, {"name", "Clip"}})["visible"], true);

    // Gives only two members of the transform; the reply holds the complete one, where the
    // rotation not mentioned is still 0.
    json moved = result(*c, "scene.item.transform.set",
                        {{"scene", "Scene A"}, {"name", "Colour"},
                         {"transform", {{"pos", {0.1, 20}}, {"alignment", 5}}}})["transform"];
    // OBS stores positions as floats. The float nearest to 0.1 reads 0.10000000149011612 as a
    // double, so this value shows that the reply was read back from OBS and is no echo of the
    // request. 20 fits a float exactly.
    EXPECT_EQ(moved["pos"][0].get<double>(), 0.10000000149011612);
    EXPECT_EQ(moved["pos"][1].get<double>(), 20.0);
    EXPECT_EQ(moved["alignment"], 5);
    EXPECT_EQ(moved["rotation"], 0.0);
    EXPECT_EQ(error(*c, "scene.item.transform.set",
                    {{"scene", "Scene A"}, {"name", "Colour"}, {"transform", {{"pos", {"a", 1}}}}}),
              invalid("Missing or invalid 'pos' parameter"));
    // Equal to the transform of the accepted call, so the refused one in between left nothing
    // behind.
    EXPECT_EQ(result(*c, "scene.item.transform.get", {{"scene", "Scene A"}, {"name", "Colour"}})["transform"], moved);
}

// Numbers OBS would store as infinities or enumerations it does not know are refused with
// the method's error, and nothing of the refused call reaches OBS.
TEST_F(InObs, OutOfRangeNumbersAreRefusedAndChangeNothing)
{
    auto c = client();
    const json item{{"scene", "Scene B"}, {"name", "Colour"}};
    // Starts from values that differ from the usual ones, so that a refused call which resets or
    // partly applies a transform shows in the comparison further down.
    json placed = item;
    placed["transform"] = {{"pos", {10, 20}}, {"scale", {1.5, 2}}, {"bounds_type", 2}, {"bounds", {64, 48}}};
    const json before = result(*c, "scene.item.transform.set", placed)["transform"];
    ASSERT_EQ(before["bounds_type"], 2);

    // The largest float is about 3.4e38, so 1e39 is a fine double that turns into infinity when
    // narrowed. Alignments are sums of the bits 1, 2, 4 and 8, which makes 16 the first value out
    // of range. Rows with two members join a good one to a bad one: if the good one were applied
    // before all were checked, the comparison after the loop would fail.
    const struct {
        json transform;
        const char *member;
    } refused[] = {
        {{{"scale", {1e300, 2}}}, "scale"},
        {{{"pos", {5, 5}}, {"scale", {3e38 * 10, 1}}}, "scale"},
        {{{"pos", {-1e39, 0}}}, "pos"},
        {{{"bounds", {64, 1e300}}}, "bounds"},
        {{{"rotation", 1e39}}, "rotation"},
        {{{"bounds_type", 99999}}, "bounds_type"},
        {{{"bounds_type", -1}}, "bounds_type"},
        {{{"pos", {1, 1}}, {"bounds_type", 7}}, "bounds_type"},
        {{{"alignment", 16}}, "alignment"},
        {{{"alignment", 1e300}}, "alignment"},
        {{{"bounds_alignment", -3}}, "bounds_alignment"},
        {{{"bounds_alignment", 18446744073709551615u}}, "bounds_alignment"},
        // Members of another type are refused too: ignored, the reply would claim a change.
        {{{"rotation", "90"}}, "rotation"},
        {{{"rotation", true}}, "rotation"},
        {{{"pos", {5}}}, "pos"},
        {{{"scale", "2"}}, "scale"},
        {{{"bounds", {{"x", 1}, {"y", 2}}}}, "bounds"},
        {{{"alignment", "5"}}, "alignment"},
        {{{"bounds_type", nullptr}}, "bounds_type"},
        {{{"pos", {1, 1}}, {"bounds_alignment", false}}, "bounds_alignment"},
        // OBS keeps whole numbers and pairs: a fraction would be cut, a third element dropped.
        {{{"bounds_type", 2.5}}, "bounds_type"},
        {{{"pos", {33, 44}}, {"alignment", 1.5}}, "alignment"},
        {{{"alignment", 5.5}}, "alignment"},
        {{{"bounds_alignment", 0.25}}, "bounds_alignment"},
        {{{"pos", {1, 2, 3}}}, "pos"},
        {{{"scale", json::array()}}, "scale"},
        {{{"bounds", {1, 2, 3, 4}}}, "bounds"},
        {{{"pos", {"1", 2}}}, "pos"},
        {{{"pos", {nullptr, 2}}}, "pos"},
        {{{"scale", {1, true}}}, "scale"},
        {"90", "transform"},
        {json::array({1, 2}), "transform"},
    };
    for (const auto &bad : refused) {
        // A fresh copy of a valid target each time, so that the transform is the one thing to
        // refuse.
        json params = item;
        params["transform"] = bad.transform;
        EXPECT_EQ(error(*c, "scene.item.transform.set", params),
                  invalid(std::string("Missing or invalid '") + bad.member + "' parameter"))
            << bad.transform.dump();
    }
    // One reading after all the rows is enough, since each change would still show: the refused
    // calls never put anything back.
    EXPECT_EQ(result(*c, "scene.item.transform.get", item)["transform"], before);
    json edge = item;
    // The last values allowed: bounds type 6, where 7 was refused, and alignment 15, where 16 was.
    // A negative scale, which mirrors the item, and a large one are accepted too.
    edge["transform"] = {{"bounds_type", 6}, {"alignment", 15}, {"scale", {-2, 1000}}};
    json accepted = result(*c, "scene.item.transform.set", edge)["transform"];
    EXPECT_EQ(accepted["bounds_type"], 6);
    EXPECT_EQ(accepted["alignment"], 15);
    EXPECT_EQ(accepted["scale"][0], -2.0);

    const json level = result(*c, "source.volume.set", {{"source", "Clip"}, {"db", -3}});
    // The limit lies at 26 dB, a multiplier of about 19.95, so 26.5 dB and a volume of 21 are just
    // beyond it. In the last row the good volume must not be used in place of the bad decibels.
    for (const json &bad : {json{{"db", 500}}, json{{"db", 26.5}}, json{{"volume", 21}}, json{{"volume", 1e300}},
                            json{{"volume", 0.5}, {"db", 1e6}}}) {
        json params = bad;
        params["source"] = "Clip";
        EXPECT_EQ(error(*c, "source.volume.set", params)["code"], -32602) << bad.dump();
    }
    EXPECT_EQ(result(*c, "source.volume.get", {{"source", "Clip"}}), level);
    // Exactly the limit is accepted, so the check lets 26 itself through.
    EXPECT_NEAR(result(*c, "source.volume.set", {{"source", "Clip"}, {"db", 26}})["db"].get<double>(), 26.0, 1e-3);
    // There is no lower limit: an extremely low level is silence, a multiplier of 0, and no error.
    EXPECT_EQ(result(*c, "source.volume.set", {{"source", "Clip"}, {"db", -1e300}})["volume"], 0.0);
    result(*c, "source.volume.set", {{"source", "Clip"}, {"volume", 1}});

    const json transition = result(*c, "transition.get");
    // Most rows pair the valid name "Cut" with a bad duration, or a good duration with a bad name.
    // Neither half may be applied, which the comparison at the end checks. 20001 is refused just
    // as 0 is, and 5000000300 does not fit into 32 bits, so it must be compared before it is
    // narrowed.
    const struct {
        json params;
        const char *member;
    } transitions[] = {
        {{{"name", "Cut"}, {"duration", 0}}, "duration"},
        {{{"name", "Cut"}, {"duration", -5}}, "duration"},
        {{{"name", "Cut"}, {"duration", 20001}}, "duration"},
        {{{"name", "Cut"}, {"duration", 5000000300LL}}, "duration"},
        {{{"name", "Cut"}, {"duration", 18446744073709551615u}}, "duration"},
        {{{"name", "Cut"}, {"duration", 1e300}}, "duration"},
        {{{"name", "Cut"}, {"duration", -1e300}}, "duration"},
        {{{"name", "Cut"}, {"duration", 300.5}}, "duration"},
        {{{"name", "Cut"}, {"duration", "300"}}, "duration"},
        {{{"duration", nullptr}}, "duration"},
        {{{"name", 5}}, "name"},
        {{{"name", 5}, {"duration", 300}}, "name"},
        {{{"name", nullptr}}, "name"},
    };
    for (const auto &bad : transitions)
        EXPECT_EQ(error(*c, "transition.set", bad.params),
                  invalid(std::string("Missing or invalid '") + bad.member + "' parameter"))
            << bad.params.dump();
    // Params that are no object have no member to blame, so they get a message of their own.
    for (const json &bad : {json::array({"Cut", 300}), json("Cut"), json(300)})
        EXPECT_EQ(error(*c, "transition.set", bad), invalid("Invalid parameters: 'params' must be an object"))
            << bad.dump();
    EXPECT_EQ(result(*c, "transition.get"), transition);
}

TEST_F(InObs, TransitionsProfilesAndCollections)
{
    auto c = client();
    json transitions = result(*c, "transition.list")["transitions"];
    // Asserted because the rest of the test switches to "Cut" and would fail for the wrong reason
    // without it.
    ASSERT_NE(std::find(transitions.begin(), transitions.end(), "Cut"), transitions.end()) << transitions.dump();
    result(*c, "events.subscribe", {{"events", {"scene.transitionstarted", "transition.changed", "studiomode.enabled"}}});
    EXPECT_EQ(result(*c, "transition.set", {{"name", "Cut"}})["name"], "Cut");
    auto changed = events_of(*c, "transition.changed", 1);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0]["params"]["data"]["transitionName"], "Cut");
    // An exact count: the subscription also covers studio mode, and nothing may have come from
    // there yet. The order in events_ is the order of arrival, which the next check relies on.
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0]["params"]["event_type"], "scene.transitionstarted") << "sent just before transition.changed";
    EXPECT_TRUE(events_[0]["params"]["data"].is_null());
    // The notifications looked at so far are done with; from here on only the one for studio mode
    // is counted.
    events_.clear();
    const json before = result(*c, "transition.get");
    // A good duration beside an unknown name. The name must be looked up before the duration is
    // stored, or the 450 would remain although the call failed.
    EXPECT_EQ(error(*c, "transition.set", {{"name", "No such transition"}, {"duration", 450}}),
              invalid("Transition not found"));
    EXPECT_EQ(result(*c, "transition.get"), before) << "neither the transition nor its duration changed";
    // Without a name only the duration changes. The reply has the same form as that of
    // "transition.get", which the comparison two checks further down uses.
    json set = result(*c, "transition.set", {{"duration", 450}});
    EXPECT_EQ(set["duration"], 450);
    EXPECT_EQ(error(*c, "transition.set", {{"duration", 1.5}}), invalid("Missing or invalid 'duration' parameter"));
    EXPECT_EQ(result(*c, "transition.get"), set);
    EXPECT_EQ(error(*c, "transition.set"), invalid("Missing parameters"));

    json profiles = result(*c, "profile.list")["profiles"];
    EXPECT_NE(std::find(profiles.begin(), profiles.end(), "Second"), profiles.end()) << profiles.dump();
    // Depends on the order of the tests: the one that switches to "Second" and "Other" comes later
    // and does not switch back.
    EXPECT_EQ(result(*c, "profile.get")["name"], "Untitled");
    EXPECT_EQ(error(*c, "profile.set", {{"name", "Missing"}}), invalid("Profile not found"));
    json collections = result(*c, "scenecollection.list")["collections"];
    EXPECT_NE(std::find(collections.begin(), collections.end(), "Other"), collections.end()) << collections.dump();
    EXPECT_EQ(result(*c, "scenecollection.get")["name"], "Untitled");
    EXPECT_EQ(error(*c, "scenecollection.set", {{"name", "Missing"}}), invalid("Scene collection not found"));

    EXPECT_EQ(result(*c, "studiomode.active")["active"], false);
    // Succeeds although studio mode is off, as the line before has just shown.
    EXPECT_EQ(result(*c, "transition.studio")["success"], true);
    EXPECT_EQ(result(*c, "studiomode.enable")["active"], true);
    EXPECT_EQ(events_of(*c, "studiomode.enabled", 1).size(), 1u);
    // Enabling what is enabled already is no error, and the answer tells the state OBS is in.
    EXPECT_EQ(result(*c, "studiomode.enable")["active"], true);
    EXPECT_EQ(result(*c, "studiomode.disable")["active"], false);
}

TEST_F(InObs, RecordingStartsWithItsNotification)
{
    if (!instance_->can_drive_windows())
        GTEST_SKIP() << "OBS's first-start wizard cannot be dismissed without xdotool";
    auto c = client();
    result(*c, "events.subscribe", {{"events", {"recording.started", "recording.stopped"}}});
    // A second start sent while the first waits for OBS is answered at once and never reaches
    // OBS, which could be showing a box of its own for the first.
    for (const char *id : {"first", "second"})
        c->send(json{{"jsonrpc", "2.0"}, {"method", "recording.start"}, {"id", id}}.dump());
    // Sorted by hand, because call waits for one numeric id at a time, while here two text ids are
    // under way and the order of their replies is the point.
    std::vector<json> replies;
    while (replies.size() < 2) {
        // A longer wait than usual: the first reply is held back until OBS has confirmed the
        // start.
        auto text = c->receive(std::chrono::seconds(20));
        ASSERT_TRUE(text) << instance_->log();
        json message = json::parse(*text);
        (message.contains("id") ? replies : events_).push_back(message);
    }
    // The second request overtakes the first, so its refusal stands at index 0. The texts sent as
    // ids come back unchanged.
    EXPECT_EQ(replies[0], (json{{"id", "second"},
                                {"jsonrpc", "2.0"},
                                {"result", {{"message", "Recording is being started already: an earlier request waits for OBS"},
                                            {"success", false}}}}));
    EXPECT_EQ(replies[1], (json{{"id", "first"}, {"jsonrpc", "2.0"}, {"result", {{"success", true}}}}));
    // The notification may have come before the replies; then it lies in events_ already and is
    // found without reading again.
    auto started = events_of(*c, "recording.started", 1, std::chrono::seconds(20));
    ASSERT_EQ(started.size(), 1u) << instance_->log();
    EXPECT_TRUE(started[0]["params"]["data"].is_null());
    EXPECT_EQ(result(*c, "recording.active"), (json{{"active", true}, {"paused", false}}));
    // Even during a recording the answer is a result with success false, not an error.
    EXPECT_EQ(result(*c, "recording.addchapter", {{"name", "Intro"}})["success"], false);
    EXPECT_EQ(result(*c, "recording.stop")["success"], true);
    // Waiting for the stop also matters to later tests, which start recordings in the same OBS.
    EXPECT_EQ(events_of(*c, "recording.stopped", 1, std::chrono::seconds(20)).size(), 1u);
}

TEST_F(InObs, VirtualCameraWithoutADeviceAnswersInactiveAfterTheWait)
{
    auto c = client();
    auto before = std::chrono::steady_clock::now();
    // Uses call directly to give it 20 seconds, as the reply comes only once the wait for the
    // device is over.
    json reply = call(*c, "virtualcam.start", json::value_t::discarded, std::chrono::seconds(20));
    auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(reply["result"]["active"], false);
    // An answer in less than two seconds would mean that the handler gave up without waiting for
    // OBS.
    EXPECT_GE(waited, std::chrono::seconds(2));
    EXPECT_EQ(result(*c, "virtualcam.active")["active"], false);
    // Saving a replay buffer that was not started answers success false and no error.
    EXPECT_EQ(result(*c, "replaybuffer.save")["success"], false);
}

// An output that cannot start says why once its wait is over, and the wait holds no other
// client back.
TEST_F(InObs, AnOutputThatCannotStartSaysWhyWhileOthersAreAnswered)
{
    auto waiting = client();
    auto other = client();
    // Sends a slow request on one connection and, while it waits, asks two quick things on the
    // other, then returns the slow one's result. Failures are recorded with ADD_FAILURE, since the
    // ASSERT macros return nothing and can't be used in a function that returns a value.
    const auto answered_during_the_wait = [&](const std::string &method) {
        waiting->send(json{{"jsonrpc", "2.0"}, {"method", method}, {"id", "slow"}}.dump());
        // Time for the slow request to reach its handler; asked at once, the other client might be
        // served before the wait has begun.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(result(*other, "ping"), "pong");
        EXPECT_EQ(result(*other, "streaming.active")["active"], false);
        // Two answers within one second, while the virtual camera's wait lasts two seconds or
        // more. If the wait blocked the server thread or OBS's UI thread, they would come too
        // late.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000)) << method;
        // Nothing was subscribed on this connection, so the first message on it is the reply.
        auto text = waiting->receive(std::chrono::seconds(20));
        if (!text) {
            ADD_FAILURE() << "no reply to " << method;
            return json();
        }
        json reply = json::parse(*text);
        EXPECT_EQ(reply["id"], "slow");
        EXPECT_TRUE(reply.contains("result")) << reply.dump();
        return reply["result"];
    };

    // No v4l2loopback device here.
    json camera = answered_during_the_wait("virtualcam.start");
    EXPECT_EQ(camera["active"], false);
    EXPECT_EQ(camera["message"],
              "The virtual camera did not start: OBS has none (on Linux it needs the v4l2loopback kernel module)")
        << camera.dump();

    json streaming = result(*other, "streaming.start");
    EXPECT_EQ(streaming["success"], false) << streaming.dump();
    EXPECT_EQ(streaming["message"], "Streaming did not start: no stream server is set in OBS's Settings > Stream");
    // A wizard would open after the reply, so looking for its window at once could miss it.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(instance_->window_shown("Auto-Configuration")) << "no wizard nobody at the remote can answer";
    EXPECT_EQ(result(*other, "streaming.active")["active"], false);
}

// Starts OBS would refuse with a box of its own, which holds the request until someone at OBS
// clicks it away, are answered at once with the reason, and a later start records.
TEST_F(InObs, AStartOBSWouldRefuseIsAnsweredAtOnceWithItsReason)
{
    if (!instance_->can_drive_windows())
        GTEST_SKIP() << "OBS's first-start wizard cannot be dismissed without xdotool";
    auto c = client();
    const std::string home = instance_->home();
    // 16 KiB with 12 KiB used.
    const SmallFileSystem full(home + "/nearly-full", 16, 12);
    const std::string folder = "Recording did not start: the recording folder ";
    // Each row names a profile prepared with one fault in its recording folder. The messages
    // contain the path built from this instance's home, so they can be compared in full.
    const struct {
        const char *profile;
        const char *method;
        std::string message;
    } refused[] = {
        {"NoFolder", "recording.start", "Recording did not start: no recording folder is set in OBS's Settings > Output"},
        {"AdvancedNoFolder", "recording.start",
         "Recording did not start: no recording folder is set in OBS's Settings > Output"},
        {"Unwritable", "recording.start", folder + home + "/no-such-folder does not exist"},
        {"Unwritable", "replaybuffer.start",
         "The replay buffer did not start: the recording folder " + home + "/no-such-folder does not exist"},
        {"NotAFolder", "recording.start", folder + home + "/clip.wav is not a folder"},
        {"ReadOnly", "recording.start", folder + "/proc cannot be written (its file system takes no new files)"},
        {"NearlyFull", "recording.start",
         folder + home + "/nearly-full has 4 KiB free, and OBS starts nothing with less than 50 MiB"},
    };
    for (const auto &start : refused) {
        // If the small file system could not be set up, this row alone is left out, and the end of
        // the test says so.
        if (std::string(start.profile) == "NearlyFull" && !full.failure().empty())
            continue;
        // Asserted, because without the right profile the start would run into a different folder
        // and could really record.
        ASSERT_EQ(result(*c, "profile.set", {{"name", start.profile}})["success"], true);
        const auto before = std::chrono::steady_clock::now();
        json reply = result(*c, start.method);
        // Sooner than a wait for OBS's confirmation would end.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << start.profile;
        // A recording answers with "success", a replay buffer with "active". The inner default is
        // true, so a reply with neither member fails the check instead of passing as a refusal.
        EXPECT_EQ(reply.value("success", reply.value("active", true)), false) << reply.dump();
        EXPECT_EQ(reply["message"], start.message) << start.profile;
        // A refusal must leave no recording running, or the next profile switch and start would
        // meet a busy OBS.
        EXPECT_EQ(result(*c, "recording.active")["active"], false);
    }
    EXPECT_FALSE(instance_->window_shown("Bad File Path|Insufficient disk space")) << "OBS showed a box of its own";

    // While OBS's wizard holds the outputs back, OBS returns from the start at once without
    // starting: the answer says so at once instead of waiting for an event that cannot come.
    result(*c, "profile.set", {{"name", "Untitled"}});
    // Asserted, since without the wizard the start below would succeed and leave a recording
    // running.
    ASSERT_TRUE(instance_->open_auto_configuration_wizard());
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(result(*c, "recording.start"),
              (json{{"success", false}, {"message", "Recording did not start: OBS refused it; OBS's window or log tells why"}}));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    // The wizard has to be gone before the next start, which is expected to record.
    ASSERT_TRUE(instance_->close_auto_configuration_wizard());

    result(*c, "events.subscribe", {{"events", {"recording.started", "recording.stopped"}}});
    // A real start after all the refusals: none of them may leave a mark that a start is still
    // under way, as that would turn this one away.
    EXPECT_EQ(result(*c, "recording.start"), (json{{"success", true}})) << instance_->log();
    EXPECT_EQ(result(*c, "recording.active")["active"], true);
    EXPECT_EQ(result(*c, "recording.stop")["success"], true);
    EXPECT_EQ(events_of(*c, "recording.stopped", 1, std::chrono::seconds(20)).size(), 1u);
    // Reported last, so that a machine that can't mount the small file system still runs every
    // other check.
    if (!full.failure().empty())
        GTEST_SKIP() << "the nearly full folder was not tried: " << full.failure();
}

// A pause or resume answers what OBS did, read back from OBS: it pauses no recording that
// shares the streaming encoder and tells nobody.
TEST_F(InObs, PauseAndResumeAnswerWhatOBSDid)
{
    if (!instance_->can_drive_windows())
        GTEST_SKIP() << "OBS's first-start wizard cannot be dismissed without xdotool";
    auto c = client();
    // Asked before anything records, so the answer has to come from OBS's state and not from a
    // request made earlier.
    EXPECT_EQ(result(*c, "recording.pause"),
              (json{{"success", false}, {"message", "Recording was not paused: no recording is running"}}));
    result(*c, "events.subscribe", {{"events", {"recording.started", "recording.stopped"}}});
    // The two profiles differ in the encoder: "Untitled" records with the streaming encoder and
    // can't pause, "Separate" can. The expected reply decides the expected state as well.
    const struct {
        const char *profile;
        json paused;
    } recordings[] = {
        {"Untitled",
         {{"success", false},
          {"message", "Recording was not paused: OBS cannot pause a recording that uses the streaming encoder "
                      "(Settings > Output, recording quality or encoder)"}}},
        {"Separate", {{"success", true}}},
    };
    for (const auto &recording : recordings) {
        ASSERT_EQ(result(*c, "profile.set", {{"name", recording.profile}})["success"], true);
        // Without this the "recording.stopped" of the first round would satisfy the wait of the
        // second, and the count of one would no longer hold.
        events_.clear();
        ASSERT_EQ(result(*c, "recording.start"), (json{{"success", true}})) << recording.profile << instance_->log();
        EXPECT_EQ(result(*c, "recording.pause"), recording.paused) << recording.profile;
        // The state read back has to agree with the answer: a refused pause leaves the recording
        // unpaused, an accepted one shows it paused.
        const bool paused = recording.paused["success"];
        EXPECT_EQ(result(*c, "recording.active"), (json{{"active", true}, {"paused", paused}})) << recording.profile;
        // OBS pauses at its next video frame (30 a second here): a resume before that frame
        // leaves the recording with no frames to end on, and OBS's stop never completes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Succeeds in both rounds, also where the pause was refused: the answer says that the
        // recording is not paused now, which was true before.
        EXPECT_EQ(result(*c, "recording.unpause"), (json{{"success", true}})) << recording.profile;
        EXPECT_EQ(result(*c, "recording.paused")["paused"], false) << recording.profile;
        EXPECT_EQ(result(*c, "recording.stop")["success"], true);
        // The next round changes the profile, so the recording has to be over and not just asked
        // to stop.
        ASSERT_EQ(events_of(*c, "recording.stopped", 1, std::chrono::seconds(20)).size(), 1u)
            << recording.profile << instance_->log();
    }
    // The checks before a start let a replay buffer into a good folder start.
    EXPECT_EQ(result(*c, "replaybuffer.start")["active"], true) << instance_->log();
    EXPECT_EQ(result(*c, "replaybuffer.stop")["active"], false);
    // Back to the profile the suite began with.
    result(*c, "profile.set", {{"name", "Untitled"}});
}

// Scenes made, renamed and removed by another client of OBS (its own obs-websocket, on
// OBS's behalf) show in the next "scene.list" at once, though that list is answered from a
// copy on the server thread.
TEST_F(InObs, TheSceneListFollowsChangesMadeElsewhere)
{
    // Connected to OBS's own server and not to the module, so the changes below reach the module
    // only through OBS.
    ws_test_client obsws;
    ASSERT_TRUE(obsws.connect(instance_->obs_port()));
    // Returns the next message with the wanted op and drops the others. It gives up after 50
    // messages or five seconds of silence, so a missing answer ends in a failure and not in a
    // hang.
    auto receive_op = [&](int op) {
        for (int i = 0; i < 50; ++i) {
            auto text = obsws.receive(std::chrono::seconds(5));
            if (!text)
                break;
            json message = json::parse(*text);
            if (message["op"] == op)
                return message;
        }
        ADD_FAILURE() << "no message with op " << op;
        return json();
    };
    auto base64_sha256 = [](const std::string &text) {
        return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toBase64().toStdString();
    };
    json hello = receive_op(0);
    const json &auth = hello["d"]["authentication"];
    // The login takes two hashes: password and salt give a secret, secret and challenge give the
    // answer sent. Base64 text, not the raw digest, goes into the second one.
    const std::string secret = base64_sha256("inobs-test-password" + auth["salt"].get<std::string>());
    // Subscribes to no events, which leaves little for receive_op to skip while it waits for
    // replies.
    obsws.send(json{{"op", 1}, {"d", {{"rpcVersion", 1}, {"authentication", base64_sha256(secret + auth["challenge"].get<std::string>())},
                                      {"eventSubscriptions", 0}}}}
                   .dump());
    ASSERT_FALSE(receive_op(2).is_null());
    int request = 0;
    // Returns only after the response to the request, so by then OBS has made the change and the
    // next list may be held to it. Requests go out one at a time, so the id in the response needs
    // no check.
    auto obs_request = [&](const std::string &type, const json &data) {
        obsws.send(json{{"op", 6}, {"d", {{"requestType", type}, {"requestId", std::to_string(++request)}, {"requestData", data}}}}.dump());
        json reply = receive_op(7);
        EXPECT_EQ(reply["d"]["requestStatus"]["result"], true) << reply.dump();
    };

    auto c = client();
    auto names = [&] {
        std::vector<std::string> found;
        // Kept in a variable because the loop walks through a part of it; looping over a member of
        // the temporary result would leave the loop with a destroyed object.
        const json list = result(*c, "scene.list");
        for (const auto &scene : list["scenes"])
            found.push_back(scene["name"]);
        return found;
    };
    auto has = [](const std::vector<std::string> &list, const std::string &name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    ASSERT_TRUE(has(names(), "Scene B")); // fills the copy
    ASSERT_TRUE(has(names(), "Scene B")); // answered from it
    obs_request("CreateScene", {{"sceneName", "Scene Made Elsewhere"}});
    EXPECT_TRUE(has(names(), "Scene Made Elsewhere"));
    obs_request("SetSceneName", {{"sceneName", "Scene Made Elsewhere"}, {"newSceneName", "Scene Renamed Elsewhere"}});
    // One list for both checks: the new name present and the old one gone in the same answer, so a
    // rename does not show up as an added scene.
    auto renamed = names();
    EXPECT_TRUE(has(renamed, "Scene Renamed Elsewhere"));
    EXPECT_FALSE(has(renamed, "Scene Made Elsewhere"));
    // Checks the removal and also leaves the collection with the scenes it had before.
    obs_request("RemoveScene", {{"sceneName", "Scene Renamed Elsewhere"}});
    EXPECT_FALSE(has(names(), "Scene Renamed Elsewhere"));
}

TEST_F(InObs, SystemMethods)
{
    auto c = client();
    EXPECT_EQ(result(*c, "ping"), "pong");
    json version = result(*c, "version", {{"version", "test"}});
    EXPECT_EQ(version["version"], "1.0.0");
    // OBS packs its version into one number with the major version from bit 24 up: 29.0.0 is
    // 486539264, and shifted right by 24 that is 29.
    EXPECT_EQ(version["obsver"].get<uint64_t>() >> 24, 29u);
}

// Leaves OBS on the profile "Second" and the collection "Other", so tests added after it find
// those and not "Untitled".
TEST_F(InObs, SwitchingProfileAndCollectionKeepsTheEventsFlowing)
{
    auto c = client();
    // Subscribed once, before both switches: the subscription belongs to the client and has to
    // outlive the change of collection.
    result(*c, "events.subscribe",
           {{"events", {"profile.changed", "scenecollection.changed", "source.created", "source.volumechanged"}}});
    EXPECT_EQ(result(*c, "profile.set", {{"name", "Second"}}), (json{{"name", "Second"}, {"success", true}}));
    auto profile = events_of(*c, "profile.changed", 1);
    ASSERT_EQ(profile.size(), 1u);
    EXPECT_EQ(profile[0]["params"]["data"], (json{{"profileName", "Second"}}));
    EXPECT_EQ(result(*c, "profile.get")["name"], "Second");

    // A new collection destroys every source and creates new ones: their signals must be
    // connected again for the new sources to report changes.
    EXPECT_EQ(result(*c, "scenecollection.set", {{"name", "Other"}})["success"], true);
    auto collection = events_of(*c, "scenecollection.changed", 1);
    ASSERT_EQ(collection.size(), 1u);
    EXPECT_EQ(collection[0]["params"]["data"], (json{{"sceneCollectionName", "Other"}}));
    EXPECT_FALSE(events_of(*c, "source.created", 1).empty());
    EXPECT_EQ(result(*c, "scenecollection.get")["name"], "Other");
    // Loading the collection may have brought volume notifications of its own; cleared, the count
    // below covers only the change made next.
    events_.clear();
    // "Clip" here is the source of the new collection. It bears the old one's name but is a new
    // object, so the notification proves that its signals were connected.
    result(*c, "source.volume.set", {{"source", "Clip"}, {"volume", 0.25}});
    auto volume = events_of(*c, "source.volumechanged", 1);
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_EQ(volume[0]["params"]["data"]["name"], "Clip");
}

TEST_F(InObs, TheToolsMenuOpensTheAboutDialog)
{
    auto c = client();
    if (!instance_->open_about_dialog())
        GTEST_SKIP() << "the Tools menu could not be driven (xdotool missing or no main window)";
    // The dialog is modal, yet OBS's UI thread keeps serving the module's UI tasks.
    EXPECT_EQ(result(*c, "scene.get")["name"], "Scene A");
    // The picture goes into the build's folder where the variable is set, otherwise into the
    // current one.
    const char *binary = std::getenv("TREVIX_TEST_BINARY_DIR");
    instance_->screenshot(std::string(binary ? binary : ".") + "/obsbridge-about-in-obs.png");
    // Closed again, so that the modal dialog does not stand in the way when the next test asks OBS
    // to quit.
    EXPECT_TRUE(instance_->close_about_dialog());
}

// Last in the suite: OBS exits with a client connected.
TEST_F(InObs, QuittingObsClosesClientsWithGoingAwayAndExitsCleanly)
{
    auto c = client();
    // The reply shows that the connection is in full use before OBS is asked to quit.
    EXPECT_EQ(result(*c, "ping"), "pong");
    if (!instance_->quit_cleanly())
        GTEST_SKIP() << "OBS could not be asked to quit (xdotool missing or no main window)";
    ASSERT_TRUE(c->wait_closed());
    // 1001 is the WebSocket code for "going away". A process that just ended would drop the
    // connection without sending a code.
    EXPECT_EQ(c->close_code(), 1001);
    std::string log = instance_->log();
    // OBS writes this line at the very end of its shutdown, so finding it means that the exit ran
    // through and did not crash on the way. The number in it is not checked.
    EXPECT_NE(log.find("Number of memory leaks"), std::string::npos) << log;
}

// Stands outside the InObs suite because it needs an OBS of its own, started while the port is
// already taken.
TEST(InObsPortTaken, TheModuleLogsTheFailureAndObsKeepsRunning)
{
    if (auto reason = obs_instance::unavailable_reason())
        GTEST_SKIP() << *reason;
    // Hold the module's port with another server before OBS starts.
    uint16_t port = free_loopback_port();
    // A plain listening socket is enough to occupy the port; it never accepts a connection.
    int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(holder, 4), 0);
    obs_instance instance;
    // Starting has to succeed although the module can't listen: a module without its port must not
    // keep OBS from coming up.
    ASSERT_TRUE(instance.start(port)) << instance.log();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for the log and not for the port, since the holder listens there and a probe would
    // find an open port right away.
    while (instance.log().find("Failed to start WebSocket server") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string log = instance.log();
    EXPECT_NE(log.find("[Obsbridge] WebSocket server exception:"), std::string::npos) << log;
    EXPECT_NE(log.find("[Obsbridge] Failed to start WebSocket server"), std::string::npos) << log;
    // OBS's own server still answers, so the failure stayed within the module.
    EXPECT_TRUE(port_listens(instance.obs_port())) << "OBS keeps running";
    // Held until here, so the port stayed taken during all the checks.
    close(holder);
}

// OBS killed with a client connected leaves the module's port to the old connections for
// about a minute (TIME-WAIT); OBS started again at once listens there all the same, and the
// client connects again.
TEST(InObsRestart, AClientConnectsAgainWhenOBSIsKilledAndStartedAtOnce)
{
    if (auto reason = obs_instance::unavailable_reason())
        GTEST_SKIP() << *reason;
    // Chosen once and used for both starts: with a new port the second start would not meet the
    // old connections.
    const uint16_t port = free_loopback_port();
    obs_instance instance;
    // Stops early once the module logs that it failed, so a failure takes no 30 seconds. The last
    // probe decides the result, whatever ended the loop.
    const auto serving = [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!port_listens(port) && std::chrono::steady_clock::now() < until &&
               instance.log().find("Failed to start WebSocket server") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return port_listens(port);
    };
    // Opens a new connection for the question, so it shows that the server accepts clients and
    // answers them, not just that the port is open.
    const auto pong = [&] {
        ws_test_client client;
        if (!client.connect(port))
            return false;
        client.send(R"({"jsonrpc":"2.0","method":"ping","id":1})");
        const auto reply = client.receive(std::chrono::seconds(10));
        return reply && json::parse(*reply)["result"] == "pong";
    };
    ASSERT_TRUE(instance.start(port)) << instance.log();
    ASSERT_TRUE(serving()) << instance.log();
    {
        ws_test_client connected;
        ASSERT_TRUE(connected.connect(port));
        // Question and reply before the kill, so the server has accepted this connection and holds
        // its end of it when it dies.
        connected.send(R"({"jsonrpc":"2.0","method":"ping","id":1})");
        ASSERT_TRUE(connected.receive(std::chrono::seconds(10)));
        // Killed while the client is still connected, which makes the server's side close first
        // and leaves the port in the state this test is about.
        instance.kill_all();
        EXPECT_TRUE(connected.wait_closed(std::chrono::seconds(10)));
    }
    ASSERT_TRUE(instance.start(port)) << instance.log();
    EXPECT_TRUE(serving()) << instance.log();
    // The port alone would not tell whether the module first failed and got through later; the log
    // has to be free of a failure too.
    EXPECT_EQ(instance.log().find("Failed to start WebSocket server"), std::string::npos) << instance.log();
    EXPECT_TRUE(pong());
}

// A settings file that is no plain file is never read: OBS starts, and the module says why it
// ignored it. A FIFO would hold OBS's main thread in the module's load until someone wrote
// into it.
TEST(InObsSettingsFile, ASettingsPathThatIsNoPlainFileIsIgnoredAndOBSStarts)
{
    if (auto reason = obs_instance::unavailable_reason())
        GTEST_SKIP() << *reason;
    // What stands at the settings path, in the words the log uses for it, and how to put it there.
    const struct {
        const char *kind;
        std::function<void(const std::string &)> make;
    } cases[] = {
        {"a FIFO", [](const std::string &path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string &path) { std::filesystem::create_directories(path); }},
        {"a device", [](const std::string &path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    for (const auto &c : cases) {
        // A new instance for each kind, so each settings path starts out empty.
        obs_instance instance;
        // Only the folder above is made; the path itself is left for the case to fill, before OBS
        // starts and looks at it.
        std::filesystem::create_directories(std::filesystem::path(instance.settings_path()).parent_path());
        c.make(instance.settings_path());
        // The time limit is part of the check: opening a FIFO for reading blocks until a writer
        // comes, and /dev/zero never ends, so a module that read either would not let OBS come up.
        ASSERT_TRUE(instance.launch(std::chrono::seconds(40))) << c.kind << "\n" << instance.log();
        EXPECT_TRUE(instance.log_shows("[Obsbridge] Ignoring the settings file " + instance.settings_path() + ": it is " +
                                       c.kind + ", not a plain file"))
            << c.kind << "\n" << instance.log();
    }
}

// A port in the settings file that no server can listen on is neither cut to 16 bits (70000
// would listen on 4464) nor taken as "any free port": the module says why, listens nowhere,
// and OBS keeps running.
TEST(InObsSettingsPort, APortOutsideTheRangeIsRefusedAndNothingListens)
{
    if (auto reason = obs_instance::unavailable_reason())
        GTEST_SKIP() << *reason;
    // The port is kept as JSON, so a row can hold the text "8765", which has the right digits but
    // the wrong type.
    const struct {
        json port;
        std::string reason;
    } refused[] = {
        {70000, "the port must be 1 to 65535"},
        {0, "the port must be 1 to 65535"},
        {"8765", "the port must be a number, not text"},
    };
    for (const auto &[port, reason] : refused) {
        obs_instance instance;
        ASSERT_TRUE(instance.start_with_settings({{"address", "127.0.0.1"}, {"port", port}, {"access_log", false}}))
            << instance.log();
        EXPECT_TRUE(instance.log_shows("[Obsbridge] Failed to start WebSocket server")) << instance.log();
        // The port appears as it is written in JSON, so the text one is looked for with its
        // quotation marks.
        EXPECT_NE(instance.log().find("[Obsbridge] The port " + port.dump() + " in the settings file "), std::string::npos)
            << instance.log();
        EXPECT_NE(instance.log().find("is refused: " + reason), std::string::npos) << instance.log();
        const std::vector<uint16_t> ports = instance.listening_ports();
        // Compared as sets, since one port can be listed twice, for instance for IPv4 and IPv6.
        // Any further port would be the module listening somewhere after all.
        EXPECT_EQ(std::set<uint16_t>(ports.begin(), ports.end()), std::set<uint16_t>{instance.obs_port()})
            << "only OBS's own server listens, for port " << port.dump();
        // The About dialog says it where the user looks (saved for a look at it).
        if (instance.open_about_dialog()) {
            const char *binary = std::getenv("TREVIX_TEST_BINARY_DIR");
            instance.screenshot(std::string(binary ? binary : ".") + "/obsbridge-about-port-" + port.dump() + ".png");
            // Without a way to drive the menu this part is left out without a skip, as the checks
            // above have already covered the refusal.
            EXPECT_TRUE(instance.close_about_dialog());
        }
    }
}

}
