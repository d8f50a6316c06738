// Steps handed to the GUI thread: a worker gets the step's result from the GUI thread, the
// GUI thread itself runs it at once, a step the GUI thread has not taken up when the wait ends
// never runs, and steps run in post order.
#include "common/guithreadmailbox.h"

#include "testenvironment.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(GuiThreadMailbox, AWorkerGetsTheResultOfTheStepTheGuiThreadRan)
{
    QThread *gui = QCoreApplication::instance()->thread();
    std::optional<QThread *> ranOn;
    std::atomic<bool> answered{false};
    std::thread worker([&] {
        ranOn = GuiThreadMailbox::callOnGuiThread<QThread *>([] { return QThread::currentThread(); }, 10s);
        answered = true;
    });
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return answered.load(); }, 10000));
    worker.join();
    EXPECT_EQ(ranOn, std::optional<QThread *>(gui));

    // On the GUI thread the step runs at once, without the event loop.
    int runs = 0;
    EXPECT_EQ(GuiThreadMailbox::callOnGuiThread<int>([&] { return ++runs; }, 0ms), std::optional<int>(1));
}

TEST(GuiThreadMailbox, AStepNotTakenUpWithinTheWaitNeverRuns)
{
    GuiThreadMailbox::gui();
    std::atomic<bool> ran{false};
    std::optional<bool> result = true;
    // The GUI thread does not turn while the worker waits.
    std::thread worker([&] { result = GuiThreadMailbox::callOnGuiThread<bool>([&] { return ran = true; }, 20ms); });
    worker.join();
    EXPECT_EQ(result, std::nullopt);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran) << "the step ran after its caller was told it failed";
}

TEST(GuiThreadMailbox, StepsRunInPostOrderAndAGoneMailboxDropsThem)
{
    QStringList order;
    auto box = std::make_unique<GuiThreadMailbox>();
    std::thread worker([&] {
        for (const char *step : {"first", "second", "third"})
            box->post([&order, step] { order << QString::fromLatin1(step); });
    });
    worker.join();
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return order.size() == 3; }, 5000));
    EXPECT_EQ(order, QStringList({"first", "second", "third"}));

    box->post([&order] { order << QStringLiteral("late"); });
    box.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(order.size(), 3);
}
