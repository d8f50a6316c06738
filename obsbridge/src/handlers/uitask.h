#pragma once

// Runs a handler's OBS work on OBS's UI thread and copies its outcome into the reply.
#include "jsonrpc/jsonrpc.h"

#include <functional>
#include <memory>

class WebSocketServer;

namespace trevix::handlers {

// work fills its own response on the UI thread; once it has run, its result or error goes
// into reply. An error it throws is answered like one thrown on the server thread. When the
// server stops before OBS ran the work, reply gets -32603.
void run_ui_task(WebSocketServer *server, const std::shared_ptr<jsonrpc::response> &reply,
                 std::function<void(jsonrpc::response &)> work);

}
