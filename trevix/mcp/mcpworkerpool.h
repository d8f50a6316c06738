#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Threads for the server's requests that are made as work arrives, up to a most: a server
// nobody calls holds no thread, and one under load runs as many jobs at once as the most
// allows. A thread made stays for later jobs; the rest wait in order.
class McpWorkerPool
{
public:
    // name: what the threads are called (at most 15 characters show).
    McpWorkerPool(size_t mostThreads, std::string name);
    ~McpWorkerPool();

    McpWorkerPool(const McpWorkerPool &) = delete;
    McpWorkerPool &operator=(const McpWorkerPool &) = delete;

    // False once shut down: the job is not run.
    bool enqueue(std::function<void()> job);
    // Runs the jobs still waiting, then ends and joins every thread.
    void shutdown();

    size_t threadCount() const;
    // Threads waiting for a job (one that has just finished a job counts once it waits again).
    size_t idleThreadCount() const;

private:
    void work();

    const size_t m_mostThreads;
    const std::string m_name;
    mutable std::mutex m_mutex; // the fields below
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0; // threads not running a job (a new thread counts from its making)
    bool m_shutDown = false;
};
