// The server's worker threads: made as work arrives, never more than the most at once, the
// waiting jobs run in order, and a shut-down pool runs what waited before it ends. On the
// real server: a listening server holds no worker thread until clients come.
#include "mcp/mcpworkerpool.h"
#include "mcpserverfixture.h"
#include "mcptestclient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr auto kWait = std::chrono::seconds(10);

// Jobs that each hold their thread until released, counting how many run at once.
struct HeldJobs
{
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int mostAtOnce = 0;
    bool released = false;
    std::vector<int> order;

    std::function<void()> job(int id)
    {
        return [this, id] {
            std::unique_lock<std::mutex> lock(mutex);
            order.push_back(id);
            mostAtOnce = std::max(mostAtOnce, ++running);
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
            --running;
            changed.notify_all();
        };
    }
    bool waitForRunning(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kWait, [&] { return running == count; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// The threads of this process carrying the given name.
int threadsNamedNow(const QString &name)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            ++count;
    }
    return count;
}

// The same count once it is the one expected, or after the wait: a thread just joined may
// still be listed for a moment while the kernel ends it.
int threadsNamed(const QString &name, int expected)
{
    const auto until = std::chrono::steady_clock::now() + kWait;
    int count = threadsNamedNow(name);
    while (count != expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        count = threadsNamedNow(name);
    }
    return count;
}

// Waits until every thread of the pool waits for a job again.
bool poolIdle(const McpWorkerPool &pool)
{
    const auto until = std::chrono::steady_clock::now() + kWait;
    while (pool.idleThreadCount() != pool.threadCount() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    return pool.idleThreadCount() == pool.threadCount();
}

} // namespace

TEST(McpWorkerPoolTest, ThreadsComeWithTheWorkUpToTheMostAndTheRestWaitInOrder)
{
    struct Case
    {
        size_t most;
        int jobs;
    };
    for (const Case &c : {Case{4, 3}, Case{4, 4}, Case{2, 5}, Case{1, 3}}) {
        SCOPED_TRACE(testing::Message() << "most " << c.most << ", jobs " << c.jobs);
        HeldJobs held;
        McpWorkerPool pool(c.most, "pool test");
        EXPECT_EQ(pool.threadCount(), 0u);
        for (int id = 0; id < c.jobs; ++id)
            ASSERT_TRUE(pool.enqueue(held.job(id)));
        // Every job that may run does, at once: none waits behind another that holds its thread.
        const int atOnce = std::min<int>(c.jobs, int(c.most));
        EXPECT_TRUE(held.waitForRunning(atOnce));
        EXPECT_EQ(pool.threadCount(), size_t(atOnce));
        held.release();
        pool.shutdown();
        EXPECT_EQ(held.mostAtOnce, atOnce);
        // Every job ran once; on one thread the ones that waited ran in the order they came
        // (on more, the threads that take them may start them in either order).
        std::vector<int> ran = held.order;
        std::sort(ran.begin(), ran.end());
        std::vector<int> all(size_t(c.jobs));
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(ran, all);
        if (c.most == 1) {
            EXPECT_EQ(held.order, all);
        }
    }
}

TEST(McpWorkerPoolTest, AThreadMadeServesTheNextJobsAndShutDownRunsWhatWaitedThenRefuses)
{
    McpWorkerPool pool(8, "pool test");
    std::atomic<int> done{0};
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(pool.enqueue([&done] { ++done; }));
        // One job at a time: the thread made for the first serves them all. (A job that comes
        // while the thread is still leaving the last one may get a thread of its own.)
        const auto until = std::chrono::steady_clock::now() + kWait;
        while (done.load() != i + 1 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        ASSERT_TRUE(poolIdle(pool));
    }
    EXPECT_EQ(done.load(), 20);
    EXPECT_EQ(pool.threadCount(), 1u);
    EXPECT_EQ(threadsNamed(QStringLiteral("pool test"), 1), 1);

    // Jobs queued behind a busy thread still run when the pool shuts down.
    HeldJobs held;
    McpWorkerPool single(1, "pool single");
    ASSERT_TRUE(single.enqueue(held.job(0)));
    ASSERT_TRUE(held.waitForRunning(1));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(single.enqueue([&done] { ++done; }));
    std::thread releaser([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        held.release();
    });
    single.shutdown();
    releaser.join();
    EXPECT_EQ(done.load(), 23);
    EXPECT_FALSE(single.enqueue([&done] { ++done; }));
    EXPECT_EQ(done.load(), 23);
    EXPECT_EQ(threadsNamed(QStringLiteral("pool single"), 0), 0);
}

using McpServerThreadsTest = McpServerFixture;

TEST_F(McpServerThreadsTest, AListeningServerHoldsNoWorkerThreadUntilClientsCome)
{
    EXPECT_EQ(threadsNamed(QStringLiteral("mcp stream"), 0), 0);
    EXPECT_EQ(threadsNamed(QStringLiteral("mcp request"), 0), 0);
    {
        // Three event streams at once: each holds a thread of its own while the requests
        // they post are served beside them.
        std::vector<std::unique_ptr<McpTestClient>> clients;
        for (int i = 0; i < 3; ++i) {
            clients.push_back(std::make_unique<McpTestClient>(server->port()));
            ASSERT_FALSE(clients.back()->endpoint().empty());
        }
        for (auto &client : clients)
            EXPECT_EQ(client->callTool("echo", {{"text", "hi"}}).value_or("").rfind("hi@", 0), 0u);
        EXPECT_EQ(threadsNamed(QStringLiteral("mcp stream"), 3), 3);
        EXPECT_GE(threadsNamedNow(QStringLiteral("mcp request")), 1);
    }
    server->stop();
    EXPECT_EQ(threadsNamed(QStringLiteral("mcp stream"), 0), 0);
    EXPECT_EQ(threadsNamed(QStringLiteral("mcp request"), 0), 0);
}
