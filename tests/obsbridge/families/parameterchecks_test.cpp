// Every family refuses bad parameters on the server thread, before it asks OBS anything: these
// requests run without OBS at all, so a check that came after a lookup would crash here.
#include "serverfixture.h"

#include "handlers/obsfrontend.h"
#include "handlers/obsscene.h"
#include "handlers/obssource.h"

using nlohmann::json;

namespace {

// Connects three method families to the server the base fixture builds, so each request below
// takes a client's whole path: text in, dispatch by method name, handler, reply text out.
class ParameterChecks : public server_fixture {
protected:
    void SetUp() override
    {
        // The base class goes first because the registrations after it use the server_ pointer.
        server_fixture::SetUp();
        trevix::handlers::obs_frontend::instance()->register_methods(server_.get());
        trevix::handlers::obs_source::instance()->register_methods(server_.get());
        trevix::handlers::obs_scene::instance()->register_methods(server_.get());
    }
};

// One request and the message it must be refused with. The message is compared in full, so
// rewording it in a handler means changing its row here too.
struct refusal {
    std::string method;
    json params;
    std::string message;
};

// Stands for a request without a "params" member. It can't be null, since a client may send null:
// "scene.set" without params answers "Missing parameters", with null it answers about 'name'.
const json none = json::value_t::discarded;

TEST_F(ParameterChecks, BadParametersGetInvalidParamsWithTheirMessage)
{
    const std::string missing = "Missing parameters";
    // Rows with two odd members pin the order of the checks. Scene "Nope" with visible 1 gets the
    // error about 'visible', so the flag is checked before the scene is looked up; volume 1 beside
    // db "x" is refused for 'db', so a good volume does not rescue a bad level.
    const std::vector<refusal> cases = {
        {"scene.set", none, missing},
        {"scene.set", json::array(), "Missing or invalid 'name' parameter"},
        {"scene.set", {{"name", 3}}, "Missing or invalid 'name' parameter"},
        {"scene.set", nullptr, "Missing or invalid 'name' parameter"},
        {"scenecollection.set", {{"title", "x"}}, "Missing or invalid 'name' parameter"},
        {"profile.set", none, missing},
        {"transition.set", none, missing},
        {"transition.set", {{"duration", 1e300}}, "Missing or invalid 'duration' parameter"},
        {"transition.set", {{"duration", 300.5}}, "Missing or invalid 'duration' parameter"},
        {"transition.set", {{"duration", "300"}}, "Missing or invalid 'duration' parameter"},
        {"transition.set", {{"name", 5}, {"duration", 300}}, "Missing or invalid 'name' parameter"},
        {"transition.set", json::array({"Cut", 300}), "Invalid parameters: 'params' must be an object"},
        {"source.volume.get", none, missing},
        {"source.volume.get", json::array(), "Missing or invalid 'source' parameter"},
        {"source.volume.set", {{"source", "Mic"}}, "Missing 'volume' or 'db' parameter"},
        {"source.volume.set", {{"source", "Mic"}, {"volume", "loud"}}, "Missing or invalid 'volume' parameter"},
        {"source.volume.set", {{"source", "Mic"}, {"volume", -0.5}}, "Missing or invalid 'volume' parameter"},
        {"source.volume.set", {{"source", "Mic"}, {"volume", 1e300}}, "Missing or invalid 'volume' parameter"},
        {"source.volume.set", {{"source", "Mic"}, {"volume", 1}, {"db", "x"}}, "Missing or invalid 'db' parameter"},
        {"source.volume.set", {{"source", "Mic"}, {"db", 1000}}, "Missing or invalid 'db' parameter"},
        {"source.mute.set", {{"source", "Mic"}, {"muted", 1}}, "Missing or invalid 'muted' parameter"},
        {"source.media.play", {{"source", 4}}, "Missing or invalid 'source' parameter"},
        {"source.filter.setenabled", {{"source", "Mic"}}, "Missing or invalid 'filter' parameter"},
        {"source.filter.setenabled", {{"source", "Mic"}, {"filter", "Gain"}}, "Missing or invalid 'enabled' parameter"},
        {"source.filter.getenabled", {{"source", "Mic"}, {"filter", false}}, "Missing or invalid 'filter' parameter"},
        {"scene.item.visible.get", none, missing},
        {"scene.item.visible.get", {{"scene", 7}}, "Missing or invalid 'scene' parameter"},
        {"scene.item.visible.set", {{"scene", "Nope"}, {"name", "Cam"}, {"visible", 1}}, "Missing or invalid 'visible' parameter"},
        {"scene.item.visible.set", {{"scene", "Nope"}, {"visible", "true"}}, "Missing or invalid 'visible' parameter"},
        {"scene.item.locked.set", {{"scene", "Nope"}, {"id", 1}}, "Missing or invalid 'locked' parameter"},
        {"scene.item.transform.set", {{"transform", json::object()}}, "Missing or invalid 'scene' parameter"},
    };
    auto client = connected_client();
    int id = 0;
    for (const auto &c : cases) {
        json request{{"jsonrpc", "2.0"}, {"method", c.method}, {"id", ++id}};
        // Leaves the member out altogether for none, while null and empty arrays are sent as they
        // are.
        if (!c.params.is_discarded())
            request["params"] = c.params;
        json reply = reply_of(client->call(request.dump()));
        // The whole error object is compared, so an extra member would fail too. The inner
        // parentheses keep the macro from splitting its arguments at the commas between the
        // braces.
        EXPECT_EQ(reply["error"], (json{{"code", -32602}, {"message", c.message}})) << request.dump();
    }
}

// Without params, with a name of the wrong type and with an array, the method answers a plain
// result with success false instead of -32602.
TEST_F(ParameterChecks, AChapterIsNeverAddedAndNeverAnError)
{
    auto client = connected_client();
    // Each text is spliced in after the id, so the empty one gives a request ending in "id":1}.
    // The loop variable is a std::string because two character pointers could not be joined with
    // +.
    for (const std::string params : {"", R"(,"params":{"name":5})", R"(,"params":[1])"}) {
        json reply = reply_of(client->call(R"({"jsonrpc":"2.0","method":"recording.addchapter","id":1)" + params + "}"));
        EXPECT_EQ(reply["result"], (json{{"success", false}})) << params;
    }
}

}
