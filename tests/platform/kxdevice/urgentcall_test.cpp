// Urgent calls (a device's input on its way to the GUI thread) go ahead of the calls already
// queued there, keep their own order, and skip a receiver that is gone.
#include "kxlibrary/urgentcall.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST(UrgentCallTest, RunsAheadOfQueuedCallsInItsOwnOrderAndSkipsAGoneReceiver)
{
    QObject receiver;
    QStringList order;
    QMetaObject::invokeMethod(&receiver, [&] { order << "queued 1"; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&receiver, [&] { order << "queued 2"; }, Qt::QueuedConnection);
    auto gone = std::make_unique<QObject>();
    std::thread reader([&] {
        UrgentCall::post(&receiver, [&] { order << "urgent 1"; });
        UrgentCall::post(gone.get(), [&] { order << "gone"; });
        UrgentCall::post(&receiver, [&] { order << "urgent 2"; });
    });
    reader.join();
    gone.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(order, (QStringList{"urgent 1", "urgent 2", "queued 1", "queued 2"}));
}
