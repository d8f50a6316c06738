/*
 * Keeps accepted sockets on one thread until their request head is complete, then passes each on
 * with its method, path and the bytes read so far. Other threads hand sockets in through admit(),
 * which queues them under the mutex and wakes the thread by an eventfd. The thread's loop takes
 * the queue over, trims it to the limit, refuses what is overdue, polls the rest and lets
 * readFrom() collect bytes. The dispatch callback runs on this same thread, so a slow one delays
 * every other held connection. A socket has one owner at a time: the gate, until it is dispatched,
 * refused or closed.
 */
#include "mcp/mcpconnectiongate.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A request head longer than this is refused (the HTTP library allows 8 KiB a line).
constexpr size_t kMaxHeadBytes = 16 * 1024;

// Changes O_NONBLOCK alone and keeps the other status flags; when the flags cannot be read, the
// socket stays as it is.
void setBlocking(int socket, bool blocking)
{
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags >= 0)
        ::fcntl(socket, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

// The end of the head: the first empty line.
size_t headEnd(const std::string &received)
{
    // The result is the offset just past the empty line: with "\r\n\r\n" found at 40 it is 44.
    const size_t crlf = received.find("\r\n\r\n");
    if (crlf != std::string::npos)
        return crlf + 4;
    // Heads whose lines end in a bare line feed are accepted too.
    const size_t lf = received.find("\n\n");
    return lf == std::string::npos ? std::string::npos : lf + 2;
}

} // namespace

McpConnectionGate::McpConnectionGate(const McpServerLimits &limits, Dispatch dispatch)
    : m_limits(limits)
    , m_dispatch(std::move(dispatch))
    , m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Started in the body, when every member is initialized, including those declared after the
    // thread.
    m_thread = std::thread([this] { run(); });
}

McpConnectionGate::~McpConnectionGate()
{
    // The thread polls the eventfd, so it has to be joined before that descriptor is closed.
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void McpConnectionGate::refuse(int socket, int status, const char *reason)
{
    char response[256];
    const int length = std::snprintf(response, sizeof(response),
                                     "HTTP/1.1 %d %s\r\nContent-Type: text/plain\r\nContent-Length: %zu\r\n"
                                     "Connection: close\r\n\r\n%s",
                                     status, reason, std::strlen(reason), reason);
    // A client that does not read must not hold up the calling thread; what does not fit the
    // socket's buffer is dropped.
    setBlocking(socket, false);
    if (length > 0)
        (void)::send(socket, response, size_t(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void McpConnectionGate::admit(int socket, unsigned long long peerInode)
{
    // readFrom() reads until the socket would block; a blocking socket would stall the thread
    // there.
    setBlocking(socket, false);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stopping) {
            // The deadline is fixed on admission, so bytes trickling in do not extend it.
            m_incoming.push_back({socket, peerInode, std::string(), std::chrono::steady_clock::now() + m_limits.headerTimeout});
            // Marks the socket as taken; one that arrives while stopping keeps its number and is
            // closed below, outside the lock.
            socket = -1;
        }
    }
    if (socket >= 0) {
        ::close(socket);
        return;
    }
    wake();
}

void McpConnectionGate::wake()
{
    const uint64_t one = 1;
    if (m_wakeFd >= 0)
        (void)::write(m_wakeFd, &one, sizeof(one));
}

// May be called again once the thread is joined. It must not be called from the dispatch callback,
// which runs on the thread being joined.
void McpConnectionGate::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping && !m_thread.joinable())
            return;
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
}

size_t McpConnectionGate::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The held list is local to run(), so its size is mirrored in m_held under the mutex.
    return m_incoming.size() + m_held;
}

bool McpConnectionGate::readFrom(Pending &pending)
{
    char buffer[4096];
    while (true) {
        const ssize_t n = ::recv(pending.socket, buffer, sizeof(buffer), 0);
        if (n > 0) {
            pending.received.append(buffer, size_t(n));
            const size_t end = headEnd(pending.received);
            if (end != std::string::npos) {
                Connection connection;
                connection.socket = pending.socket;
                connection.peerInode = pending.peerInode;
                connection.received = std::move(pending.received);
                // "GET /sse?x=1 HTTP/1.1" gives the method "GET", the target "/sse?x=1" and the
                // path "/sse".
                const std::string line = connection.received.substr(0, connection.received.find('\n'));
                const size_t space = line.find(' ');
                connection.method = line.substr(0, space);
                if (space != std::string::npos) {
                    const std::string target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
                    connection.path = target.substr(0, target.find('?'));
                }
                setBlocking(connection.socket, true);
                m_dispatch(std::move(connection));
                return true;
            }
            // Tested only while the end is missing, so a head completed by the latest read passes
            // even slightly above the limit.
            if (pending.received.size() > kMaxHeadBytes) {
                refuse(pending.socket, 431, "Request Header Fields Too Large");
                return true;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        if (n < 0 && errno == EINTR)
            continue;
        ::close(pending.socket); // the client went away
        return true;
    }
}

void McpConnectionGate::run()
{
    std::deque<Pending> held;
    std::vector<pollfd> fds;
    while (true) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                break;
            while (!m_incoming.empty()) {
                held.push_back(std::move(m_incoming.front()));
                m_incoming.pop_front();
            }
            // Set under the same lock as the move out of m_incoming, so pendingCount() neither
            // misses a connection nor counts it twice.
            m_held = held.size();
        }
        // A flood of idle connections pushes out the oldest, never a newcomer: a real
        // client's head arrives at once and leaves the gate long before it is the oldest.
        // A burst admitted at once can hold more than the limit before any head was read:
        // the oldest leaves with its head when that has arrived, and only an idle one is
        // refused.
        while (held.size() > m_limits.maxPendingConnections) {
            if (!readFrom(held.front()))
                refuse(held.front().socket, 503, "Service Unavailable");
            held.pop_front();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = held.size();
        }

        const auto now = std::chrono::steady_clock::now();
        for (auto it = held.begin(); it != held.end();) {
            if (it->deadline <= now) {
                refuse(it->socket, 408, "Request Timeout");
                it = held.erase(it);
            } else {
                ++it;
            }
        }
        auto nearest = now + std::chrono::seconds(60);
        for (const Pending &pending : held)
            nearest = std::min(nearest, pending.deadline);

        fds.clear();
        fds.push_back({m_wakeFd, POLLIN, 0});
        for (const Pending &pending : held)
            fds.push_back({pending.socket, POLLIN, 0});
        // The cast rounds down: 4.7 ms left becomes 4, and the added one makes 5, so the poll does
        // not end just before the deadline and spin.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nearest - now).count() + 1;
        const int ready = ::poll(fds.data(), nfds_t(fds.size()), int(std::clamp<long long>(wait, 1, 60000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            // Reading resets the counter; otherwise the next poll would return at once. Several
            // wakes may merge into one, since each turn takes the whole queue.
            uint64_t count;
            (void)::read(m_wakeFd, &count, sizeof(count));
        }
        // Walk back to front so erasing keeps the indices of the entries not yet visited.
        for (size_t i = fds.size() - 1; i >= 1; --i) {
            // Entry 0 is the eventfd, so fds[3] belongs to held[2].
            if (fds[i].revents == 0)
                continue;
            if (readFrom(held[i - 1]))
                held.erase(held.begin() + std::ptrdiff_t(i - 1));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = held.size();
    }
    for (const Pending &pending : held)
        ::close(pending.socket);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Pending &pending : m_incoming)
        ::close(pending.socket);
    m_incoming.clear();
    m_held = 0;
}
