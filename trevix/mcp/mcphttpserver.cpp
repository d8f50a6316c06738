#include "mcp/mcphttpserver.h"

#include <httplib.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>

using nlohmann::json;

namespace {

constexpr const char *kProtocolVersion = "2024-11-05";
// A quiet stream gets a comment this often, so a client that went away is noticed.
constexpr auto kKeepAliveInterval = std::chrono::seconds(10);
// Worker threads: every open event stream holds one.
constexpr size_t kWorkerThreads = 16;

json rpcError(const json &id, int code, const std::string &message)
{
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json rpcResult(const json &id, const json &result)
{
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}};
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string newSessionId()
{
    static const char *hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        quint32 value = QRandomGenerator::system()->generate();
        for (int n = 0; n < 8; ++n, value >>= 4)
            id.push_back(hex[value & 0xF]);
    }
    return id;
}

} // namespace

// ---- Tools

McpToolBuilder::McpToolBuilder(std::string name)
{
    m_tool.name = std::move(name);
}

McpToolBuilder &McpToolBuilder::with_description(std::string description)
{
    m_tool.description = std::move(description);
    return *this;
}

McpToolBuilder &McpToolBuilder::with_string_param(const std::string &name, const std::string &description,
                                                  bool required)
{
    m_properties[name] = {{"type", "string"}, {"description", description}};
    if (required)
        m_required.push_back(name);
    return *this;
}

McpTool McpToolBuilder::build() const
{
    McpTool tool = m_tool;
    tool.inputSchema = {{"type", "object"}, {"properties", m_properties}, {"required", m_required}};
    return tool;
}

// ---- Sessions: one per open event stream; its answers wait here until the stream sends them.

struct McpHttpServer::Session
{
    std::string id;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> events;
    bool closed = false;

    void push(const std::string &event)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (closed)
                return;
            events.push_back(event);
        }
        wake.notify_all();
    }
    void close()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
        }
        wake.notify_all();
    }
};

McpHttpServer::McpHttpServer(std::string host, int port, std::string sseEndpoint, std::string messageEndpoint)
    : m_host(std::move(host))
    , m_requestedPort(port)
    , m_sseEndpoint(std::move(sseEndpoint))
    , m_messageEndpoint(std::move(messageEndpoint))
    , m_server(std::make_unique<httplib::Server>())
{
    m_server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // Bounds how long stop() waits for an idle kept-alive connection.
    m_server->set_keep_alive_timeout(1);
    setUpRoutes();
}

McpHttpServer::~McpHttpServer()
{
    stop();
}

void McpHttpServer::set_server_info(const std::string &name, const std::string &version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serverInfo = {{"name", name}, {"version", version}};
}

void McpHttpServer::set_capabilities(const json &capabilities)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_capabilities = capabilities;
}

void McpHttpServer::register_tool(const McpTool &tool, ToolHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto existing = std::find_if(m_tools.begin(), m_tools.end(), [&](const McpTool &t) { return t.name == tool.name; });
    if (existing != m_tools.end())
        *existing = tool;
    else
        m_tools.push_back(tool);
    m_handlers[tool.name] = std::move(handler);
}

void McpHttpServer::log(const std::string &line) const
{
    if (m_logger)
        m_logger(line);
    else
        std::cerr << line << std::endl;
}

bool McpHttpServer::start(bool blocking)
{
    if (m_listenThread.joinable() || m_boundPort.load() != 0)
        return true;
    int bound = 0;
    if (m_requestedPort == 0)
        bound = m_server->bind_to_any_port(m_host);
    else if (m_server->bind_to_port(m_host, m_requestedPort))
        bound = m_requestedPort;
    if (bound <= 0) {
        log("MCP server: cannot listen on " + m_host + ":" + std::to_string(m_requestedPort)
            + " (the port is taken or the address is not available); the MCP tools are off");
        return false;
    }
    m_boundPort = bound;
    log("MCP server: listening on " + m_host + ":" + std::to_string(bound));
    if (blocking)
        return m_server->listen_after_bind();
    m_listenThread = std::thread([this] {
        m_server->listen_after_bind();
        m_listenEnded = true;
    });
    return true;
}

void McpHttpServer::stop()
{
    std::map<std::string, std::shared_ptr<Session>> sessions;
    {
        // Under the lock that opens sessions: no stream opens after this one is taken.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        sessions = m_sessions;
    }
    for (auto &entry : sessions)
        entry.second->close();
    {
        // Each stream ends itself first (its last chunk sent), so clients see a clean end;
        // the listening socket closing first would cut them off.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_sessionsChanged.wait_for(lock, std::chrono::seconds(2), [this] { return m_sessions.empty(); });
    }
    if (m_listenThread.joinable()) {
        // A stop before the listening thread got to listening is lost by the library: ask
        // again until the thread is out.
        while (!m_listenEnded.load()) {
            m_server->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_listenThread.join();
    } else if (m_server->is_running()) {
        m_server->stop();
    }
}

bool McpHttpServer::isRunning() const
{
    return m_server->is_running();
}

size_t McpHttpServer::sessionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions.size();
}

std::shared_ptr<McpHttpServer::Session> McpHttpServer::findSession(const std::string &id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_sessions.find(id);
    return found == m_sessions.end() ? nullptr : found->second;
}

std::shared_ptr<McpHttpServer::Session> McpHttpServer::openSession()
{
    auto session = std::make_shared<Session>();
    session->id = newSessionId();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return nullptr;
    m_sessions[session->id] = session;
    return session;
}

void McpHttpServer::closeSession(const std::string &id)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_sessions.find(id);
        if (found == m_sessions.end())
            return;
        session = found->second;
        m_sessions.erase(found);
    }
    m_sessionsChanged.notify_all();
    session->close();
}

bool McpHttpServer::isAcceptedRequest(const std::string &hostHeader, bool hasOrigin) const
{
    if (hasOrigin)
        return false;
    const std::string host = lowerCase(hostHeader);
    const std::string port = ":" + std::to_string(m_boundPort.load());
    for (const char *name : {"127.0.0.1", "localhost", "[::1]"}) {
        if (host == std::string(name) + port)
            return true;
    }
    return false;
}

void McpHttpServer::setUpRoutes()
{
    m_server->set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (isAcceptedRequest(request.get_header_value("Host"), request.has_header("Origin")))
            return httplib::Server::HandlerResponse::Unhandled;
        log("MCP server: refused a request for Host \"" + request.get_header_value("Host") + "\""
            + (request.has_header("Origin") ? " from Origin \"" + request.get_header_value("Origin") + "\"" : ""));
        response.status = 403;
        response.set_content("Forbidden", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });

    m_server->Get(m_sseEndpoint, [this](const httplib::Request &, httplib::Response &response) {
        std::shared_ptr<Session> session = openSession();
        if (!session) {
            response.status = 503;
            return;
        }
        session->push("event: endpoint\ndata: " + m_messageEndpoint + "?session_id=" + session->id + "\n\n");
        response.set_header("Cache-Control", "no-cache");
        const std::string id = session->id;
        response.set_chunked_content_provider(
            "text/event-stream",
            [session](size_t, httplib::DataSink &sink) {
                std::deque<std::string> events;
                bool closed = false;
                {
                    std::unique_lock<std::mutex> lock(session->mutex);
                    session->wake.wait_for(lock, kKeepAliveInterval,
                                           [&] { return !session->events.empty() || session->closed; });
                    events.swap(session->events);
                    closed = session->closed;
                }
                if (events.empty() && !closed)
                    events.push_back(": keep-alive\n\n");
                for (const std::string &event : events) {
                    if (!sink.write(event.data(), event.size()))
                        return false;
                }
                if (closed)
                    sink.done();
                return true;
            },
            [this, id](bool) { closeSession(id); });
    });

    m_server->Post(m_messageEndpoint, [this](const httplib::Request &request, httplib::Response &response) {
        const std::shared_ptr<Session> session = findSession(request.get_param_value("session_id"));
        if (!session) {
            response.status = 404;
            response.set_content("Session not found", "text/plain");
            return;
        }
        const json message = json::parse(request.body, nullptr, false);
        if (message.is_discarded()) {
            response.status = 400;
            response.set_content(rpcError(nullptr, -32700, "Parse error").dump(), "application/json");
            return;
        }
        json answer;
        if (message.is_array()) {
            answer = json::array();
            for (const json &item : message) {
                json one = handleMessage(item, session->id);
                if (!one.is_null())
                    answer.push_back(std::move(one));
            }
            if (answer.empty())
                answer = nullptr;
        } else {
            answer = handleMessage(message, session->id);
        }
        response.status = 202;
        response.set_content("Accepted", "text/plain");
        if (!answer.is_null())
            session->push("event: message\ndata: " + answer.dump() + "\n\n");
    });
}

json McpHttpServer::handleMessage(const json &message, const std::string &sessionId)
{
    if (!message.is_object() || message.value("jsonrpc", std::string()) != "2.0")
        return rpcError(nullptr, -32600, "Invalid Request");
    const auto method = message.find("method");
    const bool hasId = message.contains("id");
    const json id = hasId ? message.at("id") : json(nullptr);
    if (method == message.end() || !method->is_string())
        return hasId && !message.contains("result") && !message.contains("error")
                   ? rpcError(id, -32600, "Invalid Request")
                   : json(nullptr); // a client's answer to us: nothing to say
    if (!hasId)
        return nullptr; // notifications (initialized, cancelled) need no answer

    const json params = message.value("params", json::object());
    const std::string name = method->get<std::string>();
    if (name == "initialize") {
        std::lock_guard<std::mutex> lock(m_mutex);
        return rpcResult(id, {{"protocolVersion", kProtocolVersion},
                              {"capabilities", m_capabilities},
                              {"serverInfo", m_serverInfo}});
    }
    if (name == "ping")
        return rpcResult(id, json::object());
    if (name == "tools/list") {
        json tools = json::array();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const McpTool &tool : m_tools)
            tools.push_back({{"name", tool.name}, {"description", tool.description}, {"inputSchema", tool.inputSchema}});
        return rpcResult(id, {{"tools", tools}});
    }
    if (name == "tools/call") {
        if (!params.is_object() || !params.contains("name") || !params.at("name").is_string())
            return rpcError(id, -32602, "Invalid params: no tool name");
        const std::string toolName = params.at("name").get<std::string>();
        ToolHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_handlers.find(toolName);
            if (found != m_handlers.end())
                handler = found->second;
        }
        if (!handler)
            return rpcError(id, -32602, "Tool not found: " + toolName);
        const json arguments = params.contains("arguments") ? params.at("arguments") : json::object();
        try {
            return rpcResult(id, {{"content", handler(arguments, sessionId)}, {"isError", false}});
        } catch (const std::exception &error) {
            return rpcResult(id, {{"content", json::array({{{"type", "text"}, {"text", error.what()}}})},
                                  {"isError", true}});
        }
    }
    return rpcError(id, -32601, "Method not found: " + name);
}
