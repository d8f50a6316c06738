#include "actions/multiactioncancellation.h"
#include "actions/multiactionpluginmessages.h"
#include "actions/multiactiontasks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

namespace {

void processUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(MultiActionCancellation, WaitsEndOnTimeOrCancel)
{
    MultiActionCancellation token;
    token.waitFor(0); // returns at once
    EXPECT_FALSE(token.cancelled());

    std::atomic<bool> returned{false};
    std::thread waiting([&] {
        token.waitFor(-1); // no time limit: only the cancel ends it
        returned = true;
    });
    EXPECT_FALSE(returned.load());
    token.cancel();
    waiting.join();
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(token.cancelled());
    token.waitFor(60 * 60 * 1000); // already cancelled: at once
}

TEST(MultiActionCancellation, DelaysAreHeldToTheirRange)
{
    EXPECT_EQ(MultiActionWaiter::clampedDelay(-5), 0);
    EXPECT_EQ(MultiActionWaiter::clampedDelay(0), 0);
    EXPECT_EQ(MultiActionWaiter::clampedDelay(250), 250);
    EXPECT_EQ(MultiActionWaiter::clampedDelay(std::numeric_limits<qint64>::max()), MultiActionWaiter::kLongestDelayMs);
}

TEST(MultiActionTasks, CancelAllAnswersWhetherARunWasStopped)
{
    MultiActionTasks tasks;
    std::atomic<int> stoppedAt{-1};
    std::atomic<bool> inWait{false};
    QThread *thread = tasks.start([&](const MultiActionToken &token) {
        inWait = true;
        token->waitFor(-1);
        stoppedAt = token->cancelled() ? 1 : 0;
    });
    ASSERT_TRUE(thread);
    processUntil([&] { return inWait.load(); });
    EXPECT_EQ(tasks.runCount(), 1);
    EXPECT_TRUE(tasks.cancelAll());
    EXPECT_FALSE(tasks.cancelAll()); // already cancelled
    processUntil([&] { return tasks.runCount() == 0; });
    EXPECT_EQ(stoppedAt.load(), 1);
    EXPECT_EQ(tasks.runCount(), 0); // reaped on the GUI thread after it finished

    // A finished run not reaped yet counts as nothing to stop.
    QThread *quick = tasks.start([](const MultiActionToken &) {});
    quick->wait(); // finished, and no event has run to reap it
    EXPECT_EQ(tasks.runCount(), 1);
    EXPECT_FALSE(tasks.cancelAll());
    processUntil([&] { return tasks.runCount() == 0; });
}

TEST(MultiActionTasks, ShutdownJoinsEveryWorkerAndStartsNoMore)
{
    MultiActionTasks tasks;
    std::atomic<int> ended{0};
    std::atomic<int> waiting{0};
    for (int i = 0; i < 4; ++i)
        tasks.start([&](const MultiActionToken &token) {
            ++waiting;
            token->waitFor(-1);
            ++ended;
        });
    processUntil([&] { return waiting.load() == 4; });
    tasks.shutdown();
    EXPECT_EQ(ended.load(), 4); // joined: every body has returned
    EXPECT_EQ(tasks.runCount(), 0);
    EXPECT_TRUE(tasks.isStopping());
    std::atomic<bool> ran{false};
    EXPECT_EQ(tasks.start([&](const MultiActionToken &) { ran = true; }), nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran.load());
}

TEST(MultiActionPluginMessages, SentInOrderOnTheGuiThreadAndDroppedForClosedSockets)
{
    QWebSocketServer server(QStringLiteral("plugins"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QList<QWebSocket *> accepted;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] { accepted << server.nextPendingConnection(); });
    QWebSocket first, second;
    QStringList firstReceived, secondReceived;
    QObject::connect(&first, &QWebSocket::textMessageReceived, [&](const QString &text) { firstReceived << text; });
    QObject::connect(&second, &QWebSocket::textMessageReceived, [&](const QString &text) { secondReceived << text; });
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()));
    first.open(url);
    processUntil([&] { return accepted.size() == 1; });
    second.open(url);
    processUntil([&] { return accepted.size() == 2 && first.state() == QAbstractSocket::ConnectedState
                              && second.state() == QAbstractSocket::ConnectedState; });
    ASSERT_EQ(accepted.size(), 2);

    auto queue = std::make_shared<MultiActionPluginMessages>();
    QPointer<QWebSocket> toFirst(accepted.at(0));
    QPointer<QWebSocket> toSecond(accepted.at(1));
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            queue->post(i == 2 ? toSecond : toFirst, QStringLiteral("m%1").arg(i));
    });
    worker.join();
    EXPECT_EQ(queue->pendingCount(), 5); // nothing goes out before the GUI thread runs
    processUntil([&] { return firstReceived.size() == 4 && secondReceived.size() == 1; });
    EXPECT_EQ(firstReceived, (QStringList{"m0", "m1", "m3", "m4"}));
    EXPECT_EQ(secondReceived, QStringList{"m2"});

    // A socket gone before the flush: its message is dropped, the later ones still go out.
    queue->post(toSecond, QStringLiteral("lost"));
    queue->post(toFirst, QStringLiteral("m5"));
    delete accepted.at(1);
    processUntil([&] { return firstReceived.size() == 5; });
    EXPECT_EQ(firstReceived.last(), "m5");
    EXPECT_EQ(queue->pendingCount(), 0);
    delete accepted.at(0); // the server hands its connections over to us
}
