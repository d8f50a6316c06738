// The screen-lock state read from the screen saver service and from logind, both served by
// fakes on the private session bus the tests run with.
#include "canvas/screenlockstate.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

namespace {

const char *const kSessionPath = "/org/freedesktop/login1/session/test";

// The desktop's screen saver service.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    bool active = false;

public slots:
    bool GetActive() { return active; }
};

// logind's manager: every process belongs to the test session.
class FakeLoginManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public slots:
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(kSessionPath); }
};

class FakeLoginSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)

public:
    bool lockedHint() const { return locked; }
    bool locked = false;
};

bool waitFor(const std::function<bool()> &condition)
{
    return TestEnvironment::processEventsUntil(condition, 5000);
}

// A fake service on a connection of its own, so the lock state talks to it over the bus.
class FakeServices
{
public:
    explicit FakeServices(const QString &name) : name(name), bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)) {}
    ~FakeServices()
    {
        for (const QString &service : services)
            bus.unregisterService(service);
        QDBusConnection::disconnectFromBus(name);
    }
    bool serve(const QString &service, const QString &path, QObject *object)
    {
        services << service;
        return bus.registerObject(path, object, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
            && bus.registerService(service);
    }
    void signal(const QString &path, const QString &interface, const QString &name, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createSignal(path, interface, name);
        message.setArguments(arguments);
        bus.send(message);
    }

    QString name;
    QDBusConnection bus;
    QStringList services;
};

} // namespace

TEST(ScreenLockStateTest, FollowsTheScreenSaverServiceAndIgnoresItsAbsence)
{
    FakeServices fakes("fake-screensaver");
    if (!fakes.bus.isConnected())
        GTEST_SKIP() << "no session bus";

    // Without the services the screen counts as unlocked.
    {
        ScreenLockState state(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
        TestEnvironment::processEventsUntil([] { return false; }, 100);
        EXPECT_FALSE(state.isLocked());
    }

    FakeScreenSaver saver;
    saver.active = true;
    ASSERT_TRUE(fakes.serve(ScreenLockState::kService, ScreenLockState::kPath, &saver));
    ScreenLockState state(QDBusConnection::sessionBus(), QDBusConnection(QStringLiteral("not-connected")));
    ASSERT_TRUE(waitFor([&] { return state.isLocked(); }));
    fakes.signal(ScreenLockState::kPath, ScreenLockState::kInterface, "ActiveChanged", {false});
    EXPECT_TRUE(waitFor([&] { return !state.isLocked(); }));
    fakes.signal(ScreenLockState::kPath, ScreenLockState::kInterface, "ActiveChanged", {true});
    EXPECT_TRUE(waitFor([&] { return state.isLocked(); }));
}

TEST(ScreenLockStateTest, FollowsTheLockedHintOfThisLoginSession)
{
    FakeServices fakes("fake-logind");
    if (!fakes.bus.isConnected())
        GTEST_SKIP() << "no session bus";
    FakeLoginManager manager;
    FakeLoginSession session;
    session.locked = true;
    ASSERT_TRUE(fakes.serve(ScreenLockState::kLogindService, ScreenLockState::kLogindPath, &manager));
    ASSERT_TRUE(fakes.bus.registerObject(kSessionPath, &session, QDBusConnection::ExportAllProperties));

    // logind on the "system" bus; no screen saver anywhere.
    ScreenLockState state(QDBusConnection(QStringLiteral("not-connected")), QDBusConnection::sessionBus());
    ASSERT_TRUE(waitFor([&] { return state.isLocked(); }));

    const QVariantMap unlocked{{"LockedHint", false}};
    // Another interface's change, and another session's, leave the state alone.
    fakes.signal(kSessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                 {QStringLiteral("org.example.Other"), unlocked, QStringList()});
    fakes.signal("/org/freedesktop/login1/session/other", "org.freedesktop.DBus.Properties", "PropertiesChanged",
                 {QStringLiteral("org.freedesktop.login1.Session"), unlocked, QStringList()});
    TestEnvironment::processEventsUntil([] { return false; }, 100);
    EXPECT_TRUE(state.isLocked());
    fakes.signal(kSessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                 {QStringLiteral("org.freedesktop.login1.Session"), unlocked, QStringList()});
    EXPECT_TRUE(waitFor([&] { return !state.isLocked(); }));
}

#include "screenlock_test.moc"
