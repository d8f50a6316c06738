// A WebSocket client of the plug-in server for tests that run it as another user: each
// connection is made from a local address and port of the test's choice (the port of a live
// socket of Trevix's user, or one waiting in TIME_WAIT), so the test shows what such a client
// gets. Plain system calls, no Qt.
//
//   trevix_loopbackclient_helper <server port> register <id> <marker> <address>:<port>
//       registers as the plug-in <id>, then sends the log line <marker>; prints "sent"
//   trevix_loopbackclient_helper <server port> handshake <address>:<port> ...
//       completes a handshake on each connection; prints "<n> answered" (101 answers)
//
// Then it holds its connections until its standard input ends, and exits 0; "failed <why>"
// and exit 1 when a connection cannot be made.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int fail(const std::string &why)
{
    std::printf("failed %s\n", why.c_str());
    std::fflush(stdout);
    return 1;
}

// A connection from address:port (port 0: any) to 127.0.0.1:serverPort; -1 when it fails.
int connectFrom(const std::string &from, unsigned short serverPort)
{
    const size_t colon = from.rfind(':');
    if (colon == std::string::npos)
        return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<unsigned short>(std::atoi(from.c_str() + colon + 1)));
    if (::inet_pton(AF_INET, from.substr(0, colon).c_str(), &local.sin_addr) != 1)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(serverPort);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0
        || ::connect(fd, reinterpret_cast<sockaddr *>(&server), sizeof(server)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string &bytes)
{
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

bool sendHandshake(int fd)
{
    return sendAll(fd, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
}

// The answer's head, until the blank line, the end of the connection or the deadline.
std::string readHead(int fd, std::chrono::steady_clock::time_point deadline)
{
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0)
            break;
        char buffer[1024];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        head.append(buffer, size_t(n));
    }
    return head;
}

bool answered(const std::string &head) { return head.rfind("HTTP/1.1 101", 0) == 0; }

// One masked text frame; a zero mask leaves the payload as it is.
bool sendText(int fd, const std::string &payload)
{
    std::string frame("\x81", 1);
    if (payload.size() < 126) {
        frame += char(0x80 | payload.size());
    } else {
        frame += char(0x80 | 126);
        frame += char((payload.size() >> 8) & 0xff);
        frame += char(payload.size() & 0xff);
    }
    frame.append(4, '\0');
    frame += payload;
    return sendAll(fd, frame);
}

void holdUntilInputEnds()
{
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof(buffer)) > 0) {
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return fail("usage");
    const auto serverPort = static_cast<unsigned short>(std::atoi(argv[1]));
    const std::string command = argv[2];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<int> connections;
    if (command == "register" && argc == 6) {
        const int fd = connectFrom(argv[5], serverPort);
        if (fd < 0)
            return fail(std::string("connect from ") + argv[5]);
        connections.push_back(fd);
        if (!sendHandshake(fd) || !answered(readHead(fd, deadline)))
            return fail("handshake");
        if (!sendText(fd, std::string(R"({"event":"registerPlugin","uuid":")") + argv[3] + "\"}")
            || !sendText(fd, std::string(R"({"event":"logMessage","payload":{"message":")") + argv[4] + "\"}}"))
            return fail("send");
        std::printf("sent\n");
    } else if (command == "handshake") {
        for (int i = 3; i < argc; ++i) {
            const int fd = connectFrom(argv[i], serverPort);
            if (fd < 0)
                return fail(std::string("connect from ") + argv[i]);
            connections.push_back(fd);
            sendHandshake(fd);
        }
        int count = 0;
        for (int fd : connections)
            count += answered(readHead(fd, deadline)) ? 1 : 0;
        std::printf("%d answered\n", count);
    } else {
        return fail("usage");
    }
    std::fflush(stdout);
    holdUntilInputEnds();
    for (int fd : connections)
        ::close(fd);
    return 0;
}
