#include "mcp/mcpworkerpool.h"

#include <pthread.h>

McpWorkerPool::McpWorkerPool(size_t mostThreads, std::string name)
    : m_mostThreads(mostThreads > 0 ? mostThreads : 1)
    , m_name(std::move(name))
{
}

McpWorkerPool::~McpWorkerPool()
{
    shutdown();
}

bool McpWorkerPool::enqueue(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_shutDown)
        return false;
    m_jobs.push_back(std::move(job));
    // Every waiting job has a thread of its own to come, while the most allows: a job that
    // holds its thread long (an event stream) never keeps the next one waiting.
    if (m_jobs.size() > m_idle && m_threads.size() < m_mostThreads) {
        ++m_idle;
        m_threads.emplace_back([this] { work(); });
    }
    m_wake.notify_one();
    return true;
}

void McpWorkerPool::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shutDown = true;
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    for (std::thread &thread : threads) {
        if (thread.joinable())
            thread.join();
    }
}

size_t McpWorkerPool::threadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads.size();
}

size_t McpWorkerPool::idleThreadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_idle;
}

void McpWorkerPool::work()
{
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return !m_jobs.empty() || m_shutDown; });
        if (m_jobs.empty())
            return; // shut down, nothing left
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        --m_idle;
        lock.unlock();
        job();
        job = nullptr; // what it holds goes before the thread waits again
        lock.lock();
        ++m_idle;
    }
}
