// The MCP server against hostile local programs on real loopback sockets: another user's
// connections, huge bodies, deep nesting, floods of idle streams and of slow request heads.
// A real client is served throughout.
#include "mcpserverfixture.h"
#include "mcptestclient.h"
#include "otheruser.h"
#include "testenvironment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

using nlohmann::json;

namespace {

// A plain TCP connection to the server, for what no well-behaved client sends.
class RawConnection
{
public:
    explicit RawConnection(int port)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    ~RawConnection()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_connected; }
    bool send(const std::string &text) { return ::send(m_socket, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size()); }
    // Everything until the server closes, or what came within the wait.
    std::string readUntilClosed(std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::string received;
        const auto until = std::chrono::steady_clock::now() + wait;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd fd{m_socket, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, int(left.count())) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = ::recv(m_socket, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                m_closed = true;
                break;
            }
            received.append(buffer, size_t(n));
        }
        return received;
    }
    bool closedByServer() const { return m_closed; }
    // Whether bytes arrived within the wait (the server answered, or closed).
    bool quietFor(std::chrono::milliseconds wait)
    {
        pollfd fd{m_socket, POLLIN, 0};
        return ::poll(&fd, 1, int(wait.count())) == 0;
    }

private:
    int m_socket = -1;
    bool m_connected = false;
    bool m_closed = false;
};

std::string statusLine(const std::string &response)
{
    return response.substr(0, response.find("\r\n"));
}

std::string head(const std::string &method, const std::string &target, int port, const std::string &extra = "")
{
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + extra + "\r\n";
}

std::string nestedId(size_t depth)
{
    return R"({"jsonrpc":"2.0","method":"ping","id":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// A real client's whole exchange; true when every answer came.
bool realClientIsServed(int port)
{
    McpTestClient client(port);
    if (client.endpoint().empty())
        return false;
    const auto initialize = client.request("initialize", {{"protocolVersion", "2024-11-05"}});
    const auto list = client.request("tools/list");
    const auto echo = client.callTool("echo", {{"text", "real"}});
    return initialize && initialize->contains("result") && list && list->contains("result") && echo
           && echo->rfind("real@", 0) == 0;
}

// The status a Python client on an IPv6 socket connected to ::ffff:127.0.0.1 (as dual-stack
// runtimes connect to 127.0.0.1) gets for an "initialize", run as this user or as nobody (a
// copy of its own; the system's Python: one in the user's home may be closed to nobody).
std::string dualStackStatus(int port, bool otherUser)
{
    const QString script = TestEnvironment::fixturePath("helpers/dualstackclient.py");
    std::unique_ptr<OtherUser> other;
    QStringList client{"/usr/bin/python3", script};
    if (otherUser) {
        other = std::make_unique<OtherUser>(QStringList{script});
        if (!other->isReady())
            return other->reason().toStdString();
        client = OtherUser::command({"/usr/bin/python3", other->copyOf(script)});
    }
    std::string command;
    for (const QString &word : client)
        command += "'" + word.toStdString() + "' ";
    command += "http " + std::to_string(port) + " 2>&1";
    FILE *running = ::popen(command.c_str(), "r");
    if (!running)
        return "no client";
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), running))
        output += buffer;
    ::pclose(running);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

using McpHostileTest = McpServerFixture;

} // namespace

TEST_F(McpHostileTest, ConnectionsOfAnotherUserGet403AndNothingRuns)
{
    // The server is told to serve another user: this process's sockets are foreign to it.
    startServer(McpServerLimits(), (long long)::getuid() + 1);
    McpTestClient client(server->port());
    EXPECT_EQ(client.streamStatus(), 403);
    RawConnection raw(server->port());
    ASSERT_TRUE(raw.send(head("POST", "/mcp", server->port(), "Content-Length: 2\r\n") + "{}"));
    EXPECT_EQ(statusLine(raw.readUntilClosed()), "HTTP/1.1 403 Forbidden");
    EXPECT_TRUE(raw.closedByServer());
    EXPECT_EQ(server->sessionCount(), 0u);
    EXPECT_EQ(calls.load(), 0);
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string &line) { return line.find("another user") != std::string::npos; }));
}

TEST_F(McpHostileTest, AProcessOfAnotherRealUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to start a process of another user";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int port = server->port();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls from here: the parent has threads.
        ::close(pipeFds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            ::_exit(3);
        char request[128];
        const int length = std::snprintf(request, sizeof(request), "GET /sse HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n", port);
        (void)::send(s, request, size_t(length), MSG_NOSIGNAL);
        char answer[64] = {};
        const ssize_t n = ::recv(s, answer, sizeof(answer) - 1, MSG_WAITALL);
        (void)::write(pipeFds[1], answer, n > 0 ? size_t(n) : 0);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[64];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        answer.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(answer.rfind("HTTP/1.1 403", 0), 0u) << answer;
    EXPECT_EQ(server->sessionCount(), 0u);
    EXPECT_TRUE(realClientIsServed(server->port()));
}

TEST_F(McpHostileTest, ADualStackClientOfTheUserIsServedAndAnotherUsersIsRefused)
{
    if (::access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(dualStackStatus(server->port(), false), "200");
    if (!OtherUser::possible())
        GTEST_SKIP() << OtherUser::kWhyNot;
    EXPECT_EQ(dualStackStatus(server->port(), true), "403");
    const auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MCP server: refused a connection of another user (uid 65534)"), 1);
}

// A flood of refusals: the first of each kind with its reason, then a count a minute.
TEST_F(McpHostileTest, RefusalsAreLoggedOncePerKindThenCountedEachMinute)
{
    std::atomic<long long> now{0};
    startServer(McpServerLimits(), (long long)::getuid() + 1);
    server->refusalLog().setClock([&] { return now.load(); });
    const auto refuseOnce = [&] {
        RawConnection raw(server->port());
        raw.send(head("POST", "/mcp", server->port(), "Content-Length: 2\r\n") + "{}");
        EXPECT_EQ(statusLine(raw.readUntilClosed()), "HTTP/1.1 403 Forbidden");
    };
    for (int i = 0; i < 3; ++i)
        refuseOnce();
    now = 60000;
    refuseOnce();
    const std::string refusal = "MCP server: refused a connection of another user (uid " + std::to_string(::getuid()) + ")";
    std::vector<std::string> refusals;
    for (const std::string &line : logLines())
        if (line.find("refused") != std::string::npos)
            refusals.push_back(line);
    EXPECT_EQ(refusals, (std::vector<std::string>{
                              refusal, "MCP server: 2 more refused connections like the following in the last minute, not logged",
                              refusal}));
}

TEST_F(McpHostileTest, HugeBodiesAreAnsweredWithoutBeingRead)
{
    McpTestClient client(server->port());
    const std::string endpoint = client.endpoint();
    ASSERT_FALSE(endpoint.empty());
    struct Case
    {
        std::string target;
        std::string headers;
        std::string status;
    };
    const std::string half = "Content-Length: 536870912\r\n";
    const std::vector<Case> cases = {
        {"/message?session_id=0123", half, "HTTP/1.1 404 Not Found"},          // unknown session: never read
        {endpoint, half, "HTTP/1.1 413 Payload Too Large"},                    // known session, over the limit
        {"/mcp", half, "HTTP/1.1 413 Payload Too Large"},                      // no session yet
        {"/mcp", "Mcp-Session-Id: 0123\r\n" + half, "HTTP/1.1 404 Not Found"}, // unknown session
    };
    for (const Case &c : cases) {
        RawConnection raw(server->port());
        // Only the head and a little of the body: the answer must come without the rest.
        ASSERT_TRUE(raw.send(head("POST", c.target, server->port(), c.headers) + std::string(1000, '[')));
        EXPECT_EQ(statusLine(raw.readUntilClosed()), c.status) << c.target;
        EXPECT_TRUE(raw.closedByServer()) << c.target;
    }
    // A body over the limit sent without a length (chunked) is cut off at the limit.
    httplib::Client chunked("127.0.0.1", server->port());
    const std::string big(2 * 1024 * 1024, ' ');
    auto result = chunked.Post(
        endpoint.c_str(),
        [&big](size_t offset, httplib::DataSink &sink) {
            if (offset < big.size())
                sink.write(big.data() + offset, std::min<size_t>(65536, big.size() - offset));
            else
                sink.done();
            return true;
        },
        "application/json");
    if (result) // the server may close before the client has sent everything
        EXPECT_EQ(result->status, 413);
    EXPECT_EQ(client.request("ping").value_or(json()).value("result", json()), json::object());
}

TEST_F(McpHostileTest, DeepNestingIsRefusedBeforeParsingAndTheServerServesOn)
{
    McpTestClient client(server->port());
    ASSERT_FALSE(client.endpoint().empty());
    httplib::Client raw("127.0.0.1", server->port());
    for (const std::string &body : {nestedId(100000), std::string(100000, '['), nestedId(70)}) {
        auto sse = raw.Post(client.endpoint().c_str(), body, "application/json");
        ASSERT_TRUE(sse);
        EXPECT_EQ(sse->status, 400);
        EXPECT_EQ(json::parse(sse->body).at("error").at("code"), -32600);
        auto streamable = raw.Post("/mcp", body, "application/json");
        ASSERT_TRUE(streamable);
        EXPECT_EQ(streamable->status, 400);
        EXPECT_EQ(json::parse(streamable->body).at("error").at("code"), -32600);
    }
    // Nesting within the limit is an ordinary request id.
    EXPECT_EQ(client.post(nestedId(30)), 202);
    EXPECT_EQ(client.request("ping").value_or(json()).value("result", json()), json::object());
}

// Other processes of this user that open idle event streams as fast as they can and hold
// them until the parent closes their pipe.
class StreamFlooders
{
public:
    StreamFlooders(int port, int processes, int streamsEach)
    {
        for (int p = 0; p < processes; ++p) {
            int fds[2];
            if (::pipe(fds) != 0)
                return;
            const pid_t child = ::fork();
            if (child == 0) {
                // Only system calls from here: the parent has threads.
                ::close(fds[1]);
                for (const auto &earlier : m_children)
                    ::close(earlier.second);
                char request[128];
                const int length =
                    std::snprintf(request, sizeof(request), "GET /sse HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n", port);
                for (int i = 0; i < streamsEach; ++i) {
                    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
                    sockaddr_in address{};
                    address.sin_family = AF_INET;
                    address.sin_port = htons(uint16_t(port));
                    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    if (::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0)
                        (void)::send(s, request, size_t(length), MSG_NOSIGNAL);
                }
                char byte;
                (void)::read(fds[0], &byte, 1);
                ::_exit(0);
            }
            ::close(fds[0]);
            m_children.emplace_back(child, fds[1]);
        }
    }
    ~StreamFlooders()
    {
        for (const auto &[child, pipe] : m_children) {
            ::close(pipe);
            int status;
            ::waitpid(child, &status, 0);
        }
    }

private:
    std::vector<std::pair<pid_t, int>> m_children;
};

TEST_F(McpHostileTest, AFloodOfIdleStreamsLeavesARealClientServed)
{
    McpServerLimits limits;
    limits.maxStreams = 16;
    limits.maxStreamsPerClient = 6;
    startServer(limits);
    StreamFlooders flood(server->port(), 3, 150);
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(realClientIsServed(server->port())) << round;
    EXPECT_LE(server->sessionCount(), limits.maxStreams);
}

TEST_F(McpHostileTest, StreamsInUseAreKeptAndNewcomersRefusedAtTheCap)
{
    McpServerLimits limits;
    limits.maxStreams = 3;
    limits.maxStreamsPerClient = 3;
    startServer(limits);
    std::vector<std::unique_ptr<McpTestClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<McpTestClient>(server->port()));
        ASSERT_TRUE(clients.back()->request("ping"));
    }
    McpTestClient late(server->port());
    EXPECT_EQ(late.streamStatus(), 503);
    for (auto &client : clients)
        EXPECT_TRUE(client->request("ping")) << "a stream in use was dropped";
}

TEST_F(McpHostileTest, SlowRequestHeadsHoldNoWorkerAndTimeOut)
{
    McpServerLimits limits;
    limits.headerTimeout = std::chrono::milliseconds(60000);
    limits.maxPendingConnections = 48;
    startServer(limits);
    // More slow clients than worker threads, and more than may wait in the gate: the
    // oldest are pushed out, the real client is served.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(slow.back()->send("GET /sse HTTP/1.1\r\nHo"));
    }
    EXPECT_TRUE(realClientIsServed(server->port()));
    EXPECT_EQ(statusLine(slow.front()->readUntilClosed()), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(slow.back()->quietFor(std::chrono::milliseconds(50)));

    // A head that does not finish in time is answered 408 and closed.
    limits.headerTimeout = std::chrono::milliseconds(200);
    startServer(limits);
    RawConnection late(server->port());
    ASSERT_TRUE(late.send("POST /mcp HTTP/1.1\r\n"));
    EXPECT_EQ(statusLine(late.readUntilClosed()), "HTTP/1.1 408 Request Timeout");
    EXPECT_TRUE(late.closedByServer());
}
