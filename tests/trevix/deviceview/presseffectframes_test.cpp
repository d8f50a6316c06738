// A Grelp pad on its simulated device: the sender draws a pressed key's effect into the
// whole-screen frame that reaches the device.
#include "deviceviewfixture.h"

#include "presseffectfixture.h"

TEST_F(DeviceViewTest, APressedKeysEffectReachesTheDeviceInTheFrame)
{
    openView(QStringLiteral("Grelp"));
    ASSERT_NE(view->backgroundFrameSender(), nullptr);
    view->setBackgroundFrameClock({[] { return qint64(0); }, [](qint64) {}});
    view->backgroundFrameSender()->setEffectEnabled(false);
    FakeEffectKey key(grelpLocationOf(3), 1, effectGif());
    view->setPressEffectKeys({&key});

    auto sendFrame = [this] {
        simulated->clearRequests();
        emit view->sigSendData2Dev_Vedio(blackFrame(), 0, 0, controller(), view->backgroundGeneration());
        EXPECT_TRUE(simulated->waitForRequests(2, kWaitMs));
        settle();
        const QList<KXSimulatedRequest> requests = simulated->requests();
        return requests.size() >= 2 ? requests.at(1).record.payload : QByteArray();
    };
    EXPECT_EQ(redPixels(sendFrame()), 0);
    {
        QMutexLocker lock(&key.mutex);
        key.down = true;
    }
    // The first animation frame is red, 32 x 32.
    EXPECT_GT(redPixels(sendFrame()), 32 * 32 / 2);
    view->stopBackgroundThread();
    view->forgetPressEffectKey(&key);
}
