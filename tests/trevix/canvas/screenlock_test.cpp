// The screen-lock state read from the session's screen saver service, on the private
// session bus the tests run with.
#include "canvas/screenlockstate.h"
#include "testenvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <gtest/gtest.h>

namespace {

// The desktop's screen saver service as the lock state sees it.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    bool active = false;

public slots:
    bool GetActive() { return active; }
};

} // namespace

TEST(ScreenLockStateTest, FollowsTheScreenSaverServiceAndIgnoresItsAbsence)
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-screensaver");
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";

    // Without the service the screen counts as unlocked.
    {
        ScreenLockState state(QDBusConnection::sessionBus());
        TestEnvironment::processEventsUntil([] { return false; }, 100);
        EXPECT_FALSE(state.isLocked());
    }

    FakeScreenSaver saver;
    saver.active = true;
    ASSERT_TRUE(bus.registerObject(ScreenLockState::kPath, &saver, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(ScreenLockState::kService));
    ScreenLockState state(QDBusConnection::sessionBus());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return state.isLocked(); }, 5000));

    QDBusMessage unlocked = QDBusMessage::createSignal(ScreenLockState::kPath, ScreenLockState::kInterface,
                                                       "ActiveChanged");
    unlocked << false;
    bus.send(unlocked);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !state.isLocked(); }, 5000));

    bus.unregisterService(ScreenLockState::kService);
    bus.unregisterObject(ScreenLockState::kPath);
    QDBusConnection::disconnectFromBus("fake-screensaver");
}

#include "screenlock_test.moc"
