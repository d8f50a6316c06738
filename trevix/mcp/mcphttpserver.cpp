/*
 * Answers JSON-RPC messages for registered tools over HTTP, either through a long-lived event
 * stream with a separate message endpoint or directly in the responses of one endpoint. An
 * accepted socket passes the owner check on the listening thread, waits in the gate for its head,
 * and is then served by a worker: one pool for streams, one for everything else. The route
 * handlers find or open a session, read the body within the limits and let handleMessage() produce
 * the answer. m_mutex guards tools, handlers and the session table, while each session has its own
 * lock for its queued events. stop() takes these stages down in a fixed order.
 */
#include "mcp/mcphttpserver.h"

#include "mcp/mcpworkerpool.h"
#include "os/loopbackportowner.h"

#include <httplib.h>

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>

using nlohmann::json;

namespace {

// Sent in reply to every "initialize", whatever version the client's parameters name.
constexpr const char *kProtocolVersion = "2024-11-05";
// A quiet stream gets a comment this often, so a client that went away is noticed.
constexpr auto kKeepAliveInterval = std::chrono::seconds(10);
// Worker threads for requests; event streams have threads of their own (one each).
constexpr size_t kRequestThreads = 16;
// How long a write to a client that does not read may wait.
constexpr int kWriteTimeoutMs = 5000;
// The client socket of the request a worker thread serves (its process is the client an
// event stream is counted for).
thread_local unsigned long long t_peerInode = 0;

// The id is null where the request's own id could not be read, as for a body that does not parse.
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
    // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
    // above 127 are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Four 32-bit values from the system's generator make 32 hex digits. Each value is written lowest
// digit first, so 0x1234ABCD becomes "dcba4321"; the order does not matter for an id.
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
    // The schema is put together on a copy, so the builder can be extended and built again.
    McpTool tool = m_tool;
    tool.inputSchema = {{"type", "object"}, {"properties", m_properties}, {"required", m_required}};
    return tool;
}

// ---- Connections: the listening socket is the HTTP library's; every accepted connection
// goes through the owner check and the gate, then one request is served on a worker.

namespace {

// Hands each accepted connection over on the listening thread itself: the gate takes it on.
class HandOverQueue : public httplib::TaskQueue
{
public:
    // Running the job inline is quick only because GatedServer's override passes the socket on
    // instead of serving it. Anything slow here would keep further connections from being
    // accepted.
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

// The connection as the HTTP library reads it: first the bytes the gate has read, then the
// socket. Reads end at the body's deadline, writes after a bounded wait, and both at once
// when the server stops.
class GatedStream : public httplib::Stream
{
public:
    // The deadline is a point in time, not a length, so all reads of one request share it.
    GatedStream(int socket, std::string received, int stopFd, std::chrono::steady_clock::time_point readDeadline)
        : m_socket(socket)
        , m_received(std::move(received))
        , m_stopFd(stopFd)
        , m_readDeadline(readDeadline)
    {
    }

    // Bytes left over from the gate count as readable without asking the socket, which may have
    // nothing more to give.
    bool is_readable() const override { return m_offset < m_received.size() || waitFor(POLLIN, readWaitMs()); }
    bool is_writable() const override
    {
        if (!waitFor(POLLOUT, kWriteTimeoutMs))
            return false;
        char byte;
        // MSG_PEEK leaves the byte for a later read. With nothing waiting the result is -1, which
        // still counts as writable.
        const ssize_t n = ::recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n != 0; // 0: the client closed its end
    }
    ssize_t read(char *ptr, size_t size) override
    {
        // Buffered bytes are returned alone, even when the caller has room for more: with 300 left
        // and 4096 asked for, this read gives 300 and the next goes to the socket.
        if (m_offset < m_received.size()) {
            const size_t n = std::min(size, m_received.size() - m_offset);
            std::memcpy(ptr, m_received.data() + m_offset, n);
            m_offset += n;
            return ssize_t(n);
        }
        // A passed deadline and a server stop both come out as -1, while a client that closed its
        // end gives 0 from recv.
        if (!waitFor(POLLIN, readWaitMs()))
            return -1;
        ssize_t n;
        do {
            n = ::recv(m_socket, ptr, size, 0);
        } while (n < 0 && errno == EINTR);
        return n;
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        if (!waitFor(POLLOUT, kWriteTimeoutMs))
            return -1;
        ssize_t n;
        do {
            // May send less than asked; the count returned tells the caller how far it got.
            // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would
            // end the program.
            n = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override { addressOf(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { addressOf(::getsockname, ip, port); }
    socket_t socket() const override { return m_socket; }

private:
    int readWaitMs() const
    {
        // With a 10 s body timeout and 7 s gone, 3000 ms are left. After the deadline the wait is
        // 0, so poll only looks at what is there already.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_readDeadline
                                                                               - std::chrono::steady_clock::now());
        return int(std::max<long long>(0, left.count()));
    }
    bool waitFor(short events, int timeoutMs) const
    {
        // The stop descriptor is written in stop() and not read back, so it stays readable and
        // ends the waits of all streams, present and later.
        pollfd fds[2] = {{m_socket, events, 0}, {m_stopFd, POLLIN, 0}};
        int ready;
        do {
            ready = ::poll(fds, 2, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        // Hang-up and error count as ready, so that the recv or send that follows reports them. A
        // stop wins even when the socket is ready as well.
        return ready > 0 && fds[1].revents == 0 && (fds[0].revents & (events | POLLHUP | POLLERR));
    }
    template <typename Lookup>
    void addressOf(Lookup lookup, std::string &ip, int &port) const
    {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        ip.clear();
        // An empty address and port -1 remain when the lookup fails or the socket is not IPv4.
        port = -1;
        if (lookup(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0 || address.sin_family != AF_INET)
            return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
        ip = text;
        port = ntohs(address.sin_port);
    }

    int m_socket;
    std::string m_received;
    // The first byte of m_received not yet handed out; once it reaches the size, reads go to the
    // socket.
    size_t m_offset = 0;
    int m_stopFd;
    std::chrono::steady_clock::time_point m_readDeadline;
};

// Closes after the response. A request that may carry a body lingers briefly, so the client
// gets its answer even when part of the body was never read (closing with unread bytes would
// reset the connection); others close at once.
void closeAfterResponse(int socket, bool mayHaveBody)
{
    ::shutdown(socket, SHUT_WR);
    if (!mayHaveBody) {
        ::close(socket);
        return;
    }
    char sink[4096];
    size_t drained = 0;
    // Draining ends after 200 ms in total or about 256 KiB, whichever comes first, so a client
    // that keeps sending cannot hold the worker.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (drained < 256 * 1024) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd fd{socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, int(left.count())) <= 0)
            break;
        const ssize_t n = ::recv(socket, sink, sizeof(sink), MSG_DONTWAIT);
        if (n <= 0)
            break;
        drained += size_t(n);
    }
    ::close(socket);
}

} // namespace

// Splits the library's handling of a connection in two. The listening side only reports the
// accepted socket through onAccepted; later serve() runs the library's request processing on a
// worker thread, over a GatedStream instead of the bare socket.
class McpHttpServer::GatedServer : public httplib::Server
{
public:
    // Called without a check, so it has to be set before the server listens.
    std::function<void(int)> onAccepted;

    // The library listens with a backlog of 5: a burst of connections would make the
    // system drop a real client's connection attempt, which it then repeats only a second
    // later. Listening again on the bound socket widens the backlog.
    void widenBacklog()
    {
        const int socket = svr_sock_.load();
        if (socket >= 0)
            ::listen(socket, SOMAXCONN);
    }

    // One request of a connection whose head the gate has read; then the connection closes.
    void serve(McpConnectionGate::Connection &connection, int stopFd, std::chrono::milliseconds bodyTimeout)
    {
        // The body's time starts when a worker takes the connection, so waiting in the pool's
        // queue does not use it up.
        GatedStream stream(connection.socket, std::move(connection.received), stopFd,
                           std::chrono::steady_clock::now() + bodyTimeout);
        bool closed = false;
        // The route handlers run inside process_request on this thread and take no extra argument,
        // so the client's socket reaches them this way. It is cleared afterwards so that the next
        // connection served here does not inherit it.
        t_peerInode = connection.peerInode;
        process_request(stream, true, closed, [](httplib::Request &) {});
        t_peerInode = 0;
        closeAfterResponse(connection.socket, connection.method != "GET" && connection.method != "HEAD");
    }

private:
    bool process_and_close_socket(socket_t socket) override
    {
        // Ownership of the socket goes with the call. This override replaces the step in which the
        // library would serve and close it.
        onAccepted(socket);
        return true;
    }
};

// ---- Sessions: one per open event stream (its answers wait here until the stream sends
// them) or per Streamable HTTP client (answers go in the responses).

struct McpHttpServer::Session
{
    std::string id;
    // Fixed before the session enters the table. findSession() compares it, so an id from one
    // transport is not accepted by the other.
    bool stream = true;
    std::string client; // the peer address of a stream
    // Rises with each session opened, so among streams the lower number is the older one.
    uint64_t serial = 0;
    // Atomic because the message handler sets it without m_mutex while openStreamSession() may be
    // reading it.
    std::atomic<bool> used{false}; // a message came for it
    // Written and compared under the server's m_mutex, not under the session's own lock.
    std::chrono::steady_clock::time_point lastUse = std::chrono::steady_clock::now();
    // Guards events and closed. It is taken only while m_mutex is not held, so a waiting stream
    // does not block the server and the two locks cannot deadlock.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> events;
    bool closed = false;

    void push(const std::string &event)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Once closed, nobody is sure to empty the queue, so later events are dropped.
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
            // Events already queued stay: the stream sends them before it ends. Closing twice does
            // no harm.
            closed = true;
        }
        wake.notify_all();
    }
};

// Only prepares the server; nothing listens before start(). The user id taken here is the one
// whose connections are admitted.
McpHttpServer::McpHttpServer(std::string host, int port, std::string sseEndpoint, std::string messageEndpoint,
                             std::string streamableEndpoint)
    : m_host(std::move(host))
    , m_requestedPort(port)
    , m_sseEndpoint(std::move(sseEndpoint))
    , m_messageEndpoint(std::move(messageEndpoint))
    , m_streamableEndpoint(std::move(streamableEndpoint))
    , m_admittedUid((long long)::getuid())
    , m_server(std::make_unique<GatedServer>())
    , m_stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    m_server->new_task_queue = [] { return new HandOverQueue(); };
    m_server->onAccepted = [this](int socket) { admitConnection(socket); };
    setUpRoutes();
}

McpHttpServer::~McpHttpServer()
{
    // Worker threads poll m_stopFd, so they must have ended before it is closed.
    stop();
    if (m_stopFd >= 0)
        ::close(m_stopFd);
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
    // A tool registered again under its name is replaced in place and keeps its position in
    // "tools/list"; its handler is replaced with it.
    auto existing = std::find_if(m_tools.begin(), m_tools.end(), [&](const McpTool &t) { return t.name == tool.name; });
    if (existing != m_tools.end())
        *existing = tool;
    else
        m_tools.push_back(tool);
    m_handlers[tool.name] = std::move(handler);
}

void McpHttpServer::log(const std::string &line) const
{
    // Reached from the listening thread and from workers, so a logger has to cope with calls from
    // several threads.
    if (m_logger)
        m_logger(line);
    else
        std::cerr << line << std::endl;
}

// Returns false when the port cannot be bound. A blocking start returns only when listening has
// ended, a non-blocking one as soon as the listening thread is started.
bool McpHttpServer::start(bool blocking)
{
    if (m_listenThread.joinable() || m_boundPort.load() != 0)
        return true;
    m_server->set_payload_max_length(m_limits.maxBodyBytes);
    // Address reuse only (a restart binds again at once), not the library's port reuse as
    // well: with it a second Trevix of the same user would bind the same port and the system
    // would share the clients out between the two.
    m_server->set_socket_options([](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // A requested port of 0 lets the system choose one; bound then holds the real number.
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
    // Stored before the first request can be served, because isAcceptedRequest() compares the Host
    // header with it.
    m_boundPort = bound;
    m_server->widenBacklog();
    // Every stream holds its thread; a few more let evicted streams finish beside new ones.
    // The threads are made as clients come.
    m_streamWorkers = std::make_unique<McpWorkerPool>(m_limits.maxStreams + 8, "mcp stream");
    // The order matters: the gate's dispatch uses both pools, and accepted connections go to the
    // gate, so all three must exist before listening starts.
    m_requestWorkers = std::make_unique<McpWorkerPool>(kRequestThreads, "mcp request");
    m_gate = std::make_unique<McpConnectionGate>(
        m_limits, [this](McpConnectionGate::Connection &&connection) { dispatch(std::move(connection)); });
    log("MCP server: listening on " + m_host + ":" + std::to_string(bound));
    if (blocking)
        return m_server->listen_after_bind();
    m_listenThread = std::thread([this] {
        m_server->listen_after_bind();
        // Set as the thread's last step; stop() repeats its request until it sees this.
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
        // A copy, since closing a stream makes its thread remove itself from m_sessions through
        // closeSession(), which needs the lock and would upset a loop over the table.
        sessions = m_sessions;
    }
    for (auto &entry : sessions)
        entry.second->close();
    {
        // Each stream ends itself first (its last chunk sent), so clients see a clean end;
        // the listening socket closing first would cut them off.
        std::unique_lock<std::mutex> lock(m_mutex);
        // closeSession() signals each removal. HTTP sessions are not waited for, as no thread sits
        // on them; after 2 s the stop goes on regardless.
        m_sessionsChanged.wait_for(lock, std::chrono::seconds(2), [this] {
            return std::none_of(m_sessions.begin(), m_sessions.end(), [](const auto &entry) { return entry.second->stream; });
        });
    }
    // Every wait on a client ends now.
    const uint64_t one = 1;
    if (m_stopFd >= 0)
        (void)::write(m_stopFd, &one, sizeof(one));
    if (m_listenThread.joinable()) {
        // A stop before the listening thread got to listening is lost by the library: ask
        // again until the thread is out.
        while (!m_listenEnded.load()) {
            m_server->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_listenThread.join();
    } else if (m_server->is_running()) {
        // The server was started blocking, so the listening thread is the one that called start()
        // and there is nothing to join here.
        m_server->stop();
    }
    // The gate goes first because its thread feeds the pools. All three objects are destroyed only
    // after each has been stopped, so no dispatch finds a pool gone.
    if (m_gate)
        m_gate->stop();
    if (m_requestWorkers)
        m_requestWorkers->shutdown();
    if (m_streamWorkers)
        m_streamWorkers->shutdown();
    m_gate.reset();
    m_requestWorkers.reset();
    m_streamWorkers.reset();
}

size_t McpHttpServer::sessionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // HTTP sessions share the table but are left out: the count is of event streams.
    return size_t(std::count_if(m_sessions.begin(), m_sessions.end(), [](const auto &entry) { return entry.second->stream; }));
}

void McpHttpServer::admitConnection(int socket)
{
    const LoopbackPortOwner::LoopbackPeer client = LoopbackPortOwner::clientOfAcceptedSocket(socket);
    // A negative value means that the owner could not be found out; such a connection is refused
    // like another user's.
    const long long owner = client.uid;
    if (owner >= 0 && owner == m_admittedUid) {
        m_gate->admit(socket, client.inode);
        return;
    }
    // A flood would fill the log: the first of each kind, then a count a minute (counted
    // before the answer, so that the count holds whatever the client does next).
    const std::string reason = owner >= 0 ? "of another user (uid " + std::to_string(owner) + ")"
                                          : std::string(": ") + LoopbackPortOwner::describe(client.miss);
    // All other users share one key, so connections under many user ids do not each earn a log
    // line. Failed lookups are throttled by their own reason.
    const LogThrottle::Verdict verdict = m_refusalLog.take(owner >= 0 ? "another user" : reason);
    if (verdict.leftOut > 0)
        log("MCP server: " + std::to_string(verdict.leftOut)
            + " more refused connections like the following in the last minute, not logged");
    if (verdict.write)
        log("MCP server: refused a connection " + reason);
    McpConnectionGate::refuse(socket, 403, "Forbidden");
}

// Runs on the gate's thread and must not block: it only picks a pool, counts and queues.
void McpHttpServer::dispatch(McpConnectionGate::Connection &&connection)
{
    // A stream keeps its thread for as long as it is open. With a pool of its own it cannot use up
    // the workers that answer messages.
    const bool stream = connection.method == "GET" && connection.path == m_sseEndpoint;
    std::atomic<size_t> &work = stream ? m_streamWork : m_requestWork;
    McpWorkerPool &workers = stream ? *m_streamWorkers : *m_requestWorkers;
    // The cap covers work being served as well as waiting. By default that is 32 + 512 = 544 for
    // streams and 64 for requests, of which 16 run and 48 wait.
    const size_t cap = stream ? m_limits.maxStreams + m_limits.maxQueuedStreams : m_limits.maxQueuedRequests;
    // fetch_add returns the count before this connection: at a cap of 64 the 64th sees 63 and
    // passes, the 65th sees 64, is taken off again and refused.
    if (work.fetch_add(1) >= cap) {
        --work;
        McpConnectionGate::refuse(connection.socket, 503, "Service Unavailable");
        return;
    }
    // Shared with the job, so the socket is still at hand below when the pool does not take it.
    auto held = std::make_shared<McpConnectionGate::Connection>(std::move(connection));
    const bool taken = workers.enqueue([this, held, &work] {
        m_server->serve(*held, m_stopFd, m_limits.bodyTimeout);
        --work;
    });
    if (!taken) { // stopping
        --work;
        McpConnectionGate::refuse(held->socket, 503, "Service Unavailable");
    }
}

std::shared_ptr<McpHttpServer::Session> McpHttpServer::findSession(const std::string &id, bool stream) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_sessions.find(id);
    // An id of the other kind is treated as unknown.
    if (found == m_sessions.end() || found->second->stream != stream)
        return nullptr;
    // Looking a session up counts as using it, which keeps an active HTTP session from being the
    // next one dropped.
    found->second->lastUse = std::chrono::steady_clock::now();
    return found->second;
}

// Makes room if it can and returns null if it cannot, or when the server is stopping. Counting,
// evicting and inserting happen under one lock, so two newcomers cannot both take the last place.
std::shared_ptr<McpHttpServer::Session> McpHttpServer::openStreamSession(const std::string &client)
{
    auto session = std::make_shared<Session>();
    session->id = newSessionId();
    session->client = client;
    std::vector<std::shared_ptr<Session>> evicted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return nullptr;
        while (true) {
            // Counted anew each turn, because the eviction before it changed the numbers.
            std::map<std::string, size_t> perClient;
            size_t total = 0;
            for (const auto &entry : m_sessions) {
                if (entry.second->stream) {
                    ++total;
                    ++perClient[entry.second->client];
                }
            }
            // Looking up a client without streams adds a zero entry, which is the right count for
            // it.
            const bool clientFull = perClient[client] >= m_limits.maxStreamsPerClient;
            if (!clientFull && total < m_limits.maxStreams)
                break;
            // Streams that never carried a message make room: the newcomer's own when it
            // holds its share, else those of the client holding the most, oldest first.
            // Streams in use are kept and the newcomer is refused.
            std::shared_ptr<Session> victim;
            for (const auto &entry : m_sessions) {
                const std::shared_ptr<Session> &open = entry.second;
                if (!open->stream || open->used.load() || (clientFull && open->client != client))
                    continue;
                // With the default limits and streams split 16, 10 and 6 among three clients, a
                // fourth client finds all 32 places taken. The oldest unused stream of the client
                // with 16 goes; if all of those are in use, the client with 10 is next.
                if (!victim || perClient[open->client] > perClient[victim->client]
                    || (perClient[open->client] == perClient[victim->client] && open->serial < victim->serial))
                    victim = open;
            }
            if (!victim)
                return nullptr;
            // Removed here at once, so the place is free. When the stream's thread ends later, its
            // closeSession() finds no entry and returns.
            m_sessions.erase(victim->id);
            evicted.push_back(victim);
        }
        session->serial = ++m_nextSessionSerial;
        m_sessions[session->id] = session;
    }
    // Closed outside m_mutex, as it takes the session's own lock and wakes its thread.
    for (const std::shared_ptr<Session> &victim : evicted)
        victim->close();
    if (!evicted.empty())
        m_sessionsChanged.notify_all();
    return session;
}

// Unlike a stream, a new HTTP session is not refused for lack of room: the one unused longest
// gives way. Null means only that the server is stopping.
std::shared_ptr<McpHttpServer::Session> McpHttpServer::openHttpSession()
{
    auto session = std::make_shared<Session>();
    session->id = newSessionId();
    session->stream = false;
    session->used = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return nullptr;
    size_t count = 0;
    auto leastRecent = m_sessions.end();
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->second->stream)
            continue;
        ++count;
        if (leastRecent == m_sessions.end() || it->second->lastUse < leastRecent->second->lastUse)
            leastRecent = it;
    }
    // At the default limit, 64 sessions become 63 and then 64 again. The dropped one needs no
    // close(), since no stream waits on it; its client gets a 404 on its next request.
    if (count >= m_limits.maxHttpSessions && leastRecent != m_sessions.end())
        m_sessions.erase(leastRecent);
    session->serial = ++m_nextSessionSerial;
    m_sessions[session->id] = session;
    return session;
}

// Reached when a stream's response ends and on a client's DELETE. An unknown id is ignored, which
// covers streams that were evicted before.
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

// Keeps out requests that a web page makes a browser send: those may carry an Origin, or a Host
// naming the site rather than this machine. The match is exact apart from case: on port 8080,
// "LocalHost:8080" passes, while "localhost" without the port does not.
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

// A discarded value means that the request was refused and the response is already filled in, so
// callers just return.
json McpHttpServer::readMessage(const httplib::Request &request, httplib::Response &response,
                                const std::function<bool(const std::function<bool(const char *, size_t)> &)> &reader)
{
    const auto refuse = [&response](int status, const json &error) {
        response.status = status;
        response.set_content(error.dump(), "application/json");
        return json(json::value_t::discarded);
    };
    const auto tooLarge = [&] { return refuse(413, rpcError(nullptr, -32600, "Request too large")); };
    if (request.has_header("Content-Length")) {
        const std::string announced = request.get_header_value("Content-Length");
        // strtoull reports overflow only through errno, which must be cleared first to tell. A
        // length that overflows or has no digits is answered like one that is too large, before
        // any of the body is read.
        errno = 0;
        char *end = nullptr;
        const unsigned long long length = std::strtoull(announced.c_str(), &end, 10);
        if (errno != 0 || end == announced.c_str() || length > m_limits.maxBodyBytes)
            return tooLarge();
    }
    std::string body;
    bool overLimit = false;
    const bool complete = reader([&](const char *data, size_t length) {
        // Counted here as well, because a chunked body announces no length. Returning false makes
        // the library stop reading.
        if (body.size() + length > m_limits.maxBodyBytes) {
            overLimit = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // Tested before completeness: the reader also fails when the limit stopped it, and the flag
    // tells that from a client that broke off.
    if (overLimit)
        return tooLarge();
    if (!complete)
        return refuse(400, rpcError(nullptr, -32700, "Parse error"));
    // The parser builds nothing below the limit, so a hostile nesting never becomes a value
    // that would be copied or printed recursively.
    bool tooDeep = false;
    const int limit = int(m_limits.maxNesting);
    json message;
    try {
        message = json::parse(
            body,
            [&tooDeep, limit](int depth, json::parse_event_t, json &) {
                // The outermost value has depth 0. Returning false only drops the value and
                // parsing may still succeed with parts missing, so the flag is what makes the
                // whole message fail.
                if (depth < limit)
                    return true;
                tooDeep = true;
                return false;
            },
            false);
    } catch (const json::exception &) {
        message = json(json::value_t::discarded);
    }
    // Has to come before the discarded test, since dropped values can leave a discarded result
    // that would be reported as a parse error.
    if (tooDeep)
        return refuse(400, rpcError(nullptr, -32600, "Invalid Request: nested too deeply"));
    if (message.is_discarded())
        return refuse(400, rpcError(nullptr, -32700, "Parse error"));
    return message;
}

// Null means nothing to send. In a batch the answers keep the order of the items, and those
// without one leave no gap: a request, a notification and a request give two answers.
json McpHttpServer::answerOf(const json &message, const std::string &sessionId)
{
    if (!message.is_array())
        return handleMessage(message, sessionId);
    json answer = json::array();
    for (const json &item : message) {
        json one = handleMessage(item, sessionId);
        if (!one.is_null())
            answer.push_back(std::move(one));
    }
    return answer.empty() ? json(nullptr) : answer;
}

void McpHttpServer::setUpRoutes()
{
    // Runs ahead of the routes, so a refused request neither opens a session nor has its body
    // parsed.
    m_server->set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (isAcceptedRequest(request.get_header_value("Host"), request.has_header("Origin")))
            return httplib::Server::HandlerResponse::Unhandled;
        log("MCP server: refused a request for Host \"" + request.get_header_value("Host") + "\""
            + (request.has_header("Origin") ? " from Origin \"" + request.get_header_value("Origin") + "\"" : ""));
        response.status = 403;
        response.set_content("Forbidden", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });

    m_server->Get(m_sseEndpoint, [this](const httplib::Request &request, httplib::Response &response) {
        // The client is the process holding the other end; its address when that is unknown.
        const long long process = t_peerInode ? LoopbackPortOwner::processHoldingSocket(t_peerInode) : -1;
        std::shared_ptr<Session> session =
            openStreamSession(process >= 0 ? "process " + std::to_string(process) : "address " + request.remote_addr);
        if (!session) {
            response.status = 503;
            response.set_content("Too many event streams", "text/plain");
            return;
        }
        // Queued before the stream starts, so it is the first event the client reads. The id in
        // the address ties the client's posts to this stream.
        session->push("event: endpoint\ndata: " + m_messageEndpoint + "?session_id=" + session->id + "\n\n");
        response.set_header("Cache-Control", "no-cache");
        const std::string id = session->id;
        // The library calls the provider again and again on the stream's thread until it returns
        // false or reports the end. The last callback then removes the session, however the stream
        // ended.
        response.set_chunked_content_provider(
            "text/event-stream",
            [session](size_t, httplib::DataSink &sink) {
                std::deque<std::string> events;
                bool closed = false;
                {
                    std::unique_lock<std::mutex> lock(session->mutex);
                    session->wake.wait_for(lock, kKeepAliveInterval,
                                           [&] { return !session->events.empty() || session->closed; });
                    // Taken out under the lock and written after it, so a client that reads slowly
                    // does not hold up push() on another thread.
                    events.swap(session->events);
                    // Read together with the events, so whatever was queued before the close is
                    // still sent ahead of the end.
                    closed = session->closed;
                }
                // A line that starts with a colon is a comment in an event stream and is ignored
                // by clients. Its failing write is what reveals a client that left.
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

    // The body is read only for a known session.
    m_server->Post(m_messageEndpoint, [this](const httplib::Request &request, httplib::Response &response,
                                             const httplib::ContentReader &reader) {
        const std::shared_ptr<Session> session = findSession(request.get_param_value("session_id"), true);
        if (!session) {
            response.status = 404;
            response.set_content("Session not found", "text/plain");
            return;
        }
        // Set before the body is read, so the stream cannot be evicted as unused while its first
        // message is being handled.
        session->used = true;
        const json message = readMessage(request, response, reader);
        if (message.is_discarded())
            return;
        // The tool runs within this request, so the 202 goes out only when it has finished, and
        // the answer may reach the stream before it.
        const json answer = answerOf(message, session->id);
        response.status = 202;
        response.set_content("Accepted", "text/plain");
        if (!answer.is_null())
            session->push("event: message\ndata: " + answer.dump() + "\n\n");
    });

    // Streamable HTTP: the answers are the responses; "initialize" opens the session.
    m_server->Post(m_streamableEndpoint, [this](const httplib::Request &request, httplib::Response &response,
                                                const httplib::ContentReader &reader) {
        std::shared_ptr<Session> session;
        // A header with an unknown id is refused at once, even for "initialize"; only a request
        // without the header can open a session.
        if (request.has_header("Mcp-Session-Id")) {
            session = findSession(request.get_header_value("Mcp-Session-Id"), false);
            if (!session) {
                response.status = 404;
                response.set_content(rpcError(nullptr, -32001, "Session not found").dump(), "application/json");
                return;
            }
        }
        const json message = readMessage(request, response, reader);
        if (message.is_discarded())
            return;
        if (!session) {
            // The object test comes first because value() throws on other types. A batch that
            // contains "initialize" therefore does not open a session.
            const bool initialize = message.is_object() && message.value("method", json()) == "initialize";
            if (!initialize) {
                response.status = 400;
                response.set_content(rpcError(nullptr, -32000, "Bad Request: no valid session").dump(),
                                     "application/json");
                return;
            }
            // Opened only after the body proved valid, so a bad request does not push out another
            // client's session.
            session = openHttpSession();
            if (!session) {
                response.status = 503;
                return;
            }
            response.set_header("Mcp-Session-Id", session->id);
        }
        const json answer = answerOf(message, session->id);
        if (answer.is_null()) {
            response.status = 202; // notifications and responses only
            return;
        }
        response.status = 200;
        response.set_content(answer.dump(), "application/json");
    });

    // No messages of the server's own: no stream to open here.
    m_server->Get(m_streamableEndpoint, [](const httplib::Request &, httplib::Response &response) {
        response.status = 405;
        response.set_header("Allow", "POST, DELETE");
    });

    m_server->Delete(m_streamableEndpoint, [this](const httplib::Request &request, httplib::Response &response) {
        const std::shared_ptr<Session> session = findSession(request.get_header_value("Mcp-Session-Id"), false);
        // The id of an event stream ends here too, as only HTTP sessions are looked up.
        if (!session) {
            response.status = 404;
            return;
        }
        closeSession(session->id);
        response.status = 200;
    });
}

// Returns null when the message calls for no answer. Failures come back as JSON-RPC errors, with a
// null id when the message itself is not valid.
json McpHttpServer::handleMessage(const json &message, const std::string &sessionId)
{
    if (!message.is_object() || message.value("jsonrpc", std::string()) != "2.0")
        return rpcError(nullptr, -32600, "Invalid Request");
    const auto method = message.find("method");
    const bool hasId = message.contains("id");
    const json id = hasId ? message.at("id") : json(nullptr);
    // {"id": 7} alone is an invalid request and gets an error; {"id": 7, "result": {}} is a
    // client's reply and gets nothing.
    if (method == message.end() || !method->is_string())
        return hasId && !message.contains("result") && !message.contains("error")
                   ? rpcError(id, -32600, "Invalid Request")
                   : json(nullptr); // a client's answer to us: nothing to say
    // This also holds for "tools/call": without an id the tool is not run.
    if (!hasId)
        return nullptr; // notifications (initialized, cancelled) need no answer

    const json params = message.value("params", json::object());
    const std::string name = method->get<std::string>();
    if (name == "initialize") {
        // The capabilities and server details can be set from another thread, so they are copied
        // into the answer under the lock.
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
        // Copied out so that it runs without m_mutex: a long call does not block other requests,
        // and the tool can be registered anew meanwhile.
        ToolHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_handlers.find(toolName);
            if (found != m_handlers.end())
                handler = found->second;
        }
        if (!handler)
            return rpcError(id, -32602, "Tool not found: " + toolName);
        // Missing arguments become an empty object. Arguments of another type are passed on as
        // they came, so checking them is the handler's part.
        const json arguments = params.contains("arguments") ? params.at("arguments") : json::object();
        try {
            return rpcResult(id, {{"content", handler(arguments, sessionId)}, {"isError", false}});
        } catch (const std::exception &error) {
            // A tool's failure is a result marked as an error, not a JSON-RPC error, so its text
            // reaches the client as the tool's output.
            return rpcResult(id, {{"content", json::array({{{"type", "text"}, {"text", error.what()}}})},
                                  {"isError", true}});
        }
    }
    return rpcError(id, -32601, "Method not found: " + name);
}
