#include "uitask.h"

#include "server/websocketserver.h"

namespace trevix::handlers {

void run_ui_task(WebSocketServer *server, const std::shared_ptr<jsonrpc::response> &reply,
                 std::function<void(jsonrpc::response &)> work)
{
    // The work writes into a response of its own: if the wait is abandoned, OBS may still run
    // it later, and it must not touch the reply the server thread is sending.
    auto outcome = std::make_shared<jsonrpc::response>(jsonrpc::json::object(), nullptr);
    auto task = [outcome, work = std::move(work)] {
        try {
            work(*outcome);
        } catch (const jsonrpc::error &e) {
            outcome->set_error(e.code(), e.what());
        } catch (const std::exception &e) {
            outcome->set_error(jsonrpc::codes::internal_error, e.what());
        }
    };
    if (!server || !server->ui_tasks().run(task)) {
        reply->set_error(jsonrpc::codes::internal_error, "OBS did not run the request before the server stopped");
        return;
    }
    jsonrpc::json result = outcome->to_json();
    if (result.contains("error"))
        reply->set_error(result["error"]["code"].get<int64_t>(), result["error"]["message"].get<std::string>());
    else if (result.contains("result"))
        reply->set_result(result["result"]);
}

}
