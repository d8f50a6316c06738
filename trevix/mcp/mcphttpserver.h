#pragma once

#include "kxlibrary/logthrottle.h"
#include "mcp/mcpconnectiongate.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Request;
class Response;
}

class McpWorkerPool;

// One tool a client may call: its name, its description and its input schema (an object
// schema of the declared parameters).
struct McpTool
{
    std::string name;
    std::string description;
    nlohmann::json inputSchema;
};

// Builds a tool the way the registration reads: name, description, parameters.
class McpToolBuilder
{
public:
    explicit McpToolBuilder(std::string name);
    McpToolBuilder &with_description(std::string description);
    McpToolBuilder &with_string_param(const std::string &name, const std::string &description, bool required = true);
    McpTool build() const;

private:
    McpTool m_tool;
    nlohmann::json m_properties = nlohmann::json::object();
    nlohmann::json m_required = nlohmann::json::array();
};

// A Model Context Protocol server on two HTTP transports:
// - server-sent events: a client opens the stream ("/sse"), is told its message address
//   ("/message?session_id=..." as the "endpoint" event), posts JSON-RPC 2.0 requests there
//   (answered 202) and receives every answer as a "message" event on its stream;
// - Streamable HTTP ("/mcp"): a client posts its requests and gets the answers as the
//   response (application/json); "initialize" opens a session named by "Mcp-Session-Id".
// It serves initialize, ping, tools/list and tools/call; tools run on worker threads.
//
// Only this computer's programs of this user are served: it listens on the loopback address
// only; a connection whose client socket belongs to another user is answered 403 and closed
// at once; a request whose Host is not a loopback name with the server's port (DNS
// rebinding) or that carries an Origin (a web page) is refused with 403; no CORS header is
// ever sent. McpServerLimits bounds what one client can hold (see McpConnectionGate).
class McpHttpServer
{
public:
    using ToolHandler = std::function<nlohmann::json(const nlohmann::json &arguments, const std::string &sessionId)>;
    using Logger = std::function<void(const std::string &line)>;

    // port 0: any free port (see port() once started).
    McpHttpServer(std::string host, int port, std::string sseEndpoint = "/sse", std::string messageEndpoint = "/message",
                  std::string streamableEndpoint = "/mcp");
    ~McpHttpServer();
    McpHttpServer(const McpHttpServer &) = delete;
    McpHttpServer &operator=(const McpHttpServer &) = delete;

    void set_server_info(const std::string &name, const std::string &version);
    void set_capabilities(const nlohmann::json &capabilities);
    void register_tool(const McpTool &tool, ToolHandler handler);
    void setLogger(Logger logger) { m_logger = std::move(logger); }
    // Before start().
    void setLimits(const McpServerLimits &limits) { m_limits = limits; }
    // The user whose programs are served (this process's user unless set; before start()).
    void setAdmittedUser(long long uid) { m_admittedUid = uid; }
    // Refused connections are logged by kind (another user, no client end found, with the
    // reason): the first of each kind, then a count a minute. Tests set its clock.
    LogThrottle &refusalLog() { return m_refusalLog; }

    // Binds and serves; with blocking false on a thread of its own and returns at once.
    // False when the address cannot be bound (the reason is logged).
    bool start(bool blocking = false);
    void stop();
    int port() const { return m_boundPort.load(); }
    // Open event streams (server-sent-event sessions).
    size_t sessionCount() const;

    // The answer to one JSON-RPC message (null when none is due: notifications, responses).
    nlohmann::json handleMessage(const nlohmann::json &message, const std::string &sessionId);
    // Whether a request with these headers may be served (Host of a loopback name and the
    // bound port, no Origin).
    bool isAcceptedRequest(const std::string &hostHeader, bool hasOrigin) const;

private:
    struct Session;
    class GatedServer;
    std::shared_ptr<Session> findSession(const std::string &id, bool stream) const;
    std::shared_ptr<Session> openStreamSession(const std::string &client);
    std::shared_ptr<Session> openHttpSession();
    void closeSession(const std::string &id);
    void log(const std::string &line) const;
    void setUpRoutes();
    void admitConnection(int socket);
    void dispatch(McpConnectionGate::Connection &&connection);
    // The body read under the size limit and parsed under the nesting limit; on failure the
    // response is filled and the value is discarded.
    nlohmann::json readMessage(const httplib::Request &request, httplib::Response &response,
                               const std::function<bool(const std::function<bool(const char *, size_t)> &)> &reader);
    nlohmann::json answerOf(const nlohmann::json &message, const std::string &sessionId);

    std::string m_host;
    int m_requestedPort;
    std::string m_sseEndpoint;
    std::string m_messageEndpoint;
    std::string m_streamableEndpoint;
    McpServerLimits m_limits;
    long long m_admittedUid;
    std::unique_ptr<GatedServer> m_server;
    std::unique_ptr<McpConnectionGate> m_gate;
    std::unique_ptr<McpWorkerPool> m_streamWorkers;
    std::unique_ptr<McpWorkerPool> m_requestWorkers;
    std::atomic<size_t> m_streamWork{0};
    std::atomic<size_t> m_requestWork{0};
    int m_stopFd = -1; // readable once stopping: ends every wait on a client
    std::thread m_listenThread;
    std::atomic<int> m_boundPort{0};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_listenEnded{false};
    Logger m_logger;

    LogThrottle m_refusalLog;

    mutable std::mutex m_mutex; // the fields below
    std::condition_variable m_sessionsChanged;
    nlohmann::json m_serverInfo = {{"name", "mcp-server"}, {"version", "0.0.0"}};
    nlohmann::json m_capabilities = nlohmann::json::object();
    std::vector<McpTool> m_tools;
    std::map<std::string, ToolHandler> m_handlers;
    std::map<std::string, std::shared_ptr<Session>> m_sessions;
    uint64_t m_nextSessionSerial = 0;
};
