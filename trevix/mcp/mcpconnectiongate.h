#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// The bounds that keep one local program from starving the MCP server's other clients.
struct McpServerLimits
{
    // Largest request body read; a larger one is answered 413 without being read.
    size_t maxBodyBytes = 1024 * 1024;
    // Deepest nesting of arrays and objects in a message; deeper ones are refused before
    // parsing (values are copied and printed recursively).
    size_t maxNesting = 64;
    // Event streams open at once, in total and per client (the process holding the other end).
    size_t maxStreams = 32;
    size_t maxStreamsPerClient = 16;
    // Streamable HTTP sessions kept (they hold no connection; the least recently used goes).
    size_t maxHttpSessions = 64;
    // Connections whose request head has not arrived yet; the oldest is dropped for a new one.
    size_t maxPendingConnections = 128;
    // Requests being served or waiting for a worker; beyond that new ones get 503.
    size_t maxQueuedRequests = 64;
    // Event-stream requests waiting for a thread (each is only a socket until then): a burst
    // of them is worked off quickly, since streams beyond the caps push out unused ones.
    size_t maxQueuedStreams = 512;
    // The request head must arrive this soon after the connection was accepted.
    std::chrono::milliseconds headerTimeout{5000};
    // The body must arrive this soon after the head.
    std::chrono::milliseconds bodyTimeout{10000};
};

// Holds accepted connections until their request head (request line and headers) has
// arrived, on one thread that polls them all, so a client that sends its head slowly holds
// no worker thread. Only then is the connection handed on with the bytes read so far.
// Connections that do not finish their head in time, or whose head is too long, are closed.
class McpConnectionGate
{
public:
    struct Connection
    {
        int socket = -1;
        std::string received; // the head and whatever followed it
        std::string method;
        std::string path; // the target without its query
        unsigned long long peerInode = 0; // the client's socket, to find its process
    };
    using Dispatch = std::function<void(Connection &&connection)>;

    McpConnectionGate(const McpServerLimits &limits, Dispatch dispatch);
    ~McpConnectionGate();
    McpConnectionGate(const McpConnectionGate &) = delete;
    McpConnectionGate &operator=(const McpConnectionGate &) = delete;

    // Takes over an accepted socket (any thread).
    void admit(int socket, unsigned long long peerInode = 0);
    // Closes every held connection and ends the thread.
    void stop();
    size_t pendingCount() const;

    // Writes a short complete response and closes the socket (best effort, never blocks long).
    static void refuse(int socket, int status, const char *reason);

private:
    struct Pending
    {
        int socket;
        unsigned long long peerInode;
        std::string received;
        std::chrono::steady_clock::time_point deadline;
    };
    void run();
    void wake();
    // True when the head is complete (the connection is handed on) or the connection is done.
    bool readFrom(Pending &pending);

    McpServerLimits m_limits;
    Dispatch m_dispatch;
    int m_wakeFd = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::deque<Pending> m_incoming; // admitted, not yet taken by the thread
    size_t m_held = 0;              // held by the thread
    bool m_stopping = false;
};
