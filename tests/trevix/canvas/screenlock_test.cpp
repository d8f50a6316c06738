// The screen-lock state read from the screen saver service and from logind, both served by
// fakes on a session bus of this program's own; other programs on that bus (dbus-send) say
// what a stray sender would.
#include "canvas/screenlockstate.h"
#include "privatesessionbus.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <vector>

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

// This program's session bus is a private one: its stand-in screen saver and the signals its
// tests send reach no other test program, and none of theirs reach it.
const bool g_privateBus = PrivateSessionBus::becomeSessionBus();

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

// What happens on the bus before the lock state is read.
enum class BusEvent {
    StrangerSaysActive, // a program that owns no screen saver name sends ActiveChanged(true)
    OwnerSaysActive,
    OwnerSaysInactive,
    OwnerLeaves,
    ActiveOwnerComes, // a screen saver takes the name, already active
};

struct SaverCase
{
    const char *what;
    enum { NoSaver, InactiveSaver, ActiveSaver } start;
    std::vector<BusEvent> events;
    bool locked;
};

// Runs a function when a D-Bus signal arrives.
class SignalProbe : public QObject
{
    Q_OBJECT
public:
    bool heard = false;
public slots:
    void onSignal() { heard = true; }
};

// dbus-send from a program of its own; true once this program's session connection heard it
// (the lock state's handlers on the same connection had their turn by then). The probe's
// subscription ends with it.
bool strangerSaysActive()
{
    SignalProbe probe;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(QString(), ScreenLockState::kPath, ScreenLockState::kInterface, "ActiveChanged", &probe, SLOT(onSignal()));
    const int sent = QProcess::execute("dbus-send", {"--session", "--type=signal", ScreenLockState::kPath,
                                                     QString(ScreenLockState::kInterface) + ".ActiveChanged", "boolean:true"});
    const bool heard = sent == 0 && waitFor([&] { return probe.heard; });
    return heard;
}

TEST(ScreenLockStateTest, HearsOnlyTheScreenSaversOwnerAndForgetsItWhenItLeaves)
{
    if (!QDBusConnection::sessionBus().isConnected() || QStandardPaths::findExecutable("dbus-send").isEmpty())
        GTEST_SKIP() << "no session bus or no dbus-send";
    const std::vector<SaverCase> cases = {
        {"a stranger, no screen saver on the bus", SaverCase::NoSaver, {BusEvent::StrangerSaysActive}, false},
        {"a stranger beside an inactive screen saver", SaverCase::InactiveSaver, {BusEvent::StrangerSaysActive}, false},
        {"the owner's own signal", SaverCase::InactiveSaver, {BusEvent::OwnerSaysActive}, true},
        {"the owner's signals both ways", SaverCase::ActiveSaver, {BusEvent::OwnerSaysInactive, BusEvent::OwnerSaysActive}, true},
        {"an active screen saver leaves", SaverCase::ActiveSaver, {BusEvent::OwnerLeaves}, false},
        {"the owner leaves after saying active", SaverCase::InactiveSaver, {BusEvent::OwnerSaysActive, BusEvent::OwnerLeaves}, false},
        {"an active screen saver comes later", SaverCase::NoSaver, {BusEvent::ActiveOwnerComes}, true},
        {"a stranger after the owner left", SaverCase::ActiveSaver, {BusEvent::OwnerLeaves, BusEvent::StrangerSaysActive}, false},
    };
    const QDBusConnection notConnected(QStringLiteral("not-connected"));
    int index = 0;
    for (const SaverCase &test : cases) {
        SCOPED_TRACE(test.what);
        const QString name = QStringLiteral("fake-screensaver-%1").arg(index++);
        FakeScreenSaver saver;
        saver.active = test.start == SaverCase::ActiveSaver;
        auto fakes = std::make_unique<FakeServices>(name);
        if (test.start != SaverCase::NoSaver)
            ASSERT_TRUE(fakes->serve(ScreenLockState::kService, ScreenLockState::kPath, &saver));
        ScreenLockState state(QDBusConnection::sessionBus(), notConnected);
        if (test.start == SaverCase::ActiveSaver)
            ASSERT_TRUE(waitFor([&] { return state.isLocked(); }));
        FakeScreenSaver later;
        later.active = true;
        std::unique_ptr<FakeServices> newcomer;
        for (BusEvent event : test.events) {
            switch (event) {
            case BusEvent::StrangerSaysActive:
                ASSERT_TRUE(strangerSaysActive());
                break;
            case BusEvent::OwnerSaysActive:
                fakes->signal(ScreenLockState::kPath, ScreenLockState::kInterface, "ActiveChanged", {true});
                ASSERT_TRUE(waitFor([&] { return state.isLocked(); }));
                break;
            case BusEvent::OwnerSaysInactive:
                fakes->signal(ScreenLockState::kPath, ScreenLockState::kInterface, "ActiveChanged", {false});
                ASSERT_TRUE(waitFor([&] { return !state.isLocked(); }));
                break;
            case BusEvent::OwnerLeaves:
                fakes.reset();
                waitFor([&] { return !state.isLocked(); });
                break;
            case BusEvent::ActiveOwnerComes:
                newcomer = std::make_unique<FakeServices>(name + QStringLiteral("-later"));
                ASSERT_TRUE(newcomer->serve(ScreenLockState::kService, ScreenLockState::kPath, &later));
                waitFor([&] { return state.isLocked(); });
                break;
            }
        }
        EXPECT_EQ(state.isLocked(), test.locked);
    }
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
