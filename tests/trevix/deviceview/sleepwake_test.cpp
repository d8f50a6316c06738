// Sleep and wake packets of the keyboards and screen devices that take them.
#include "deviceviewfixture.h"

namespace {

const QByteArray kSleep = QByteArray("CRT\0\0sleep\0", 11);
const QByteArray kWake = QByteArray("CRT\0\0wake\0", 10);

} // namespace

TEST_F(DeviceViewTest, TurningTheScreenOffSendsWhatTheModelNeeds)
{
    struct Case
    {
        QString modelKey;
        bool open;
        QList<QByteArray> onScreenOff;
        QList<QByteArray> onWake;
    };
    const QList<Case> cases{
        {QStringLiteral("DunvelV3"), true, {kSleep}, {kWake}},
        {QStringLiteral("VarnokPro"), true, {kSleep}, {kWake}},
        {QStringLiteral("VarnokPro"), false, {}, {}},
        {QStringLiteral("Tazmer"), true, {crt("HAN")}, {}},
        {QStringLiteral("dunvelv3"), true, {crt("HAN")}, {}}, // letter case counts
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modelKey.toStdString() + (c.open ? " open" : " closed"));
        KXSimulatedDeviceModel model = modelFor(c.modelKey);
        openView(c.modelKey, model);
        ASSERT_FALSE(HasFatalFailure());
        if (!c.open) {
            view->closeDevice();
            settle();
            simulated->clearRequests();
        }
        EXPECT_EQ(view->isCurrentSendWakeSleep(), !c.onWake.isEmpty() || (!c.open && c.modelKey == "VarnokPro"));
        emit device()->sigTurnOffTheScreen();
        settle();
        EXPECT_EQ(received(), c.onScreenOff);
        simulated->clearRequests();
        view->sendKeyBoardWakeUp();
        settle();
        EXPECT_EQ(received(), c.onWake);
        TearDown();
    }
}

// Sleep and wake go ahead of the images still waiting in the device's queue.
TEST_F(DeviceViewTest, SleepOvertakesQueuedImages)
{
    openView(QStringLiteral("DunvelV3"));
    setKeys(imageKeys(5));
    simulated->holdWrites(true);
    view->refreshDisplay();
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    view->sendKeyBoardSleep();
    simulated->holdWrites(false);
    settle();
    const QList<QByteArray> got = received();
    ASSERT_GE(got.size(), 3);
    EXPECT_EQ(got.at(1), kSleep); // right after the record that was in flight
    EXPECT_EQ(got.count(kSleep), 1);
}
