/*
 * Plays the parts of logind and the desktop's screen saver on a private bus and checks that the
 * session monitor turns their D-Bus signals into its own Qt signals. The fake manager answers from
 * a helper thread and hands out the write end of a pipe as the sleep inhibitor, so the read end
 * shows when the monitor has let go. One test walks through lock, unlock, sleep and wake in that
 * order; the later counts build on the earlier steps.
 */
#include "desktoptestsupport.h"
#include "probewindow.h"

#include "os/sessioneventmonitor.h"
#include "privatesessionbus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// This program's session bus is a private one: the screen saver it stands in for, and the
// lock it announces, reach no other test program.
const bool g_privateBus = PrivateSessionBus::becomeSessionBus();

// logind's manager as the monitor sees it, on a connection of its own on the private bus.
class FakeLogindManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Tells a renewed inhibitor from the first one.
    int inhibitCalls = 0;
    int readEnd = -1;   // stays readable-until-EOF while the monitor holds the write end
public slots:
    // Names the same session for any process id; the test sends Lock and Unlock from this path.
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/c1")); }
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &, const QString &, const QString &mode)
    {
        ++inhibitCalls;
        lastWhat = what + QLatin1Char(':') + mode;
        int fds[2];
        // O_CLOEXEC keeps child processes from inheriting an end, which would hold the pipe open.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return {};
        // A second grant replaces the first, so inhibitorReleased() speaks of the newest pipe
        // only.
        if (readEnd >= 0)
            ::close(readEnd);
        readEnd = fds[0];
        // The wrapper duplicates the descriptor, so the local write end must be closed, or the
        // read end would never report EOF.
        QDBusUnixFileDescriptor handed(fds[1]);
        ::close(fds[1]);
        return handed;
    }
public:
    QString lastWhat;
    // True when every copy of the inhibitor's descriptor was closed (the pipe reports EOF).
    bool inhibitorReleased() const
    {
        // An inhibitor that was never granted does not count as released.
        if (readEnd < 0)
            return false;
        char byte;
        // Without O_NONBLOCK the read would hang while a write end is open. With it, an empty open
        // pipe gives -1 and EOF gives 0.
        const int flags = ::fcntl(readEnd, F_GETFL);
        ::fcntl(readEnd, F_SETFL, flags | O_NONBLOCK);
        return ::read(readEnd, &byte, 1) == 0;
    }
};

// Returns once the signal is sent, not when it has arrived, so callers wait for its effect.
void emitSignal(QDBusConnection &bus, const QString &path, const QString &iface, const QString &name,
                const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createSignal(path, iface, name);
    message.setArguments(arguments);
    bus.send(message);
}

} // namespace

TEST(SessionEventMonitor, FollowsLockAndSleepAndDelaysTheSleep)
{
    REQUIRE_PRIVATE_SESSION_BUS();
    QDBusConnection service = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-logind"));
    ASSERT_TRUE(service.isConnected());
    FakeLogindManager manager;
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportAllSlots));

    // The manager answers on this thread's event loop, so the monitor's blocking calls need a
    // thread of their own: run the service side from a helper thread's loop.
    QThread serviceThread;
    manager.moveToThread(&serviceThread);
    serviceThread.start();

    QDBusConnection bus = QDBusConnection::sessionBus();
    SessionEventMonitor monitor(bus, bus);
    QSignalSpy locked(&monitor, &SessionEventMonitor::sigScreenLocked);
    QSignalSpy unlocked(&monitor, &SessionEventMonitor::sigScreenUnlocked);
    QSignalSpy willSleep(&monitor, &SessionEventMonitor::sigSystemWillSleep);
    QSignalSpy woke(&monitor, &SessionEventMonitor::sigSystemDidWake);
    ASSERT_TRUE(monitor.start());
    EXPECT_TRUE(monitor.holdsSleepInhibitor());
    EXPECT_EQ(manager.lastWhat, QStringLiteral("sleep:delay"));

    const QString session = QStringLiteral("/org/freedesktop/login1/session/c1");
    const QString sessionIface = QStringLiteral("org.freedesktop.login1.Session");
    emitSignal(service, QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
               QStringLiteral("ActiveChanged"), {true});
    ASSERT_TRUE(waitUntil([&] { return locked.size() == 1; }));
    emitSignal(service, session, sessionIface, QStringLiteral("Lock"));      // the same lock, told twice
    emitSignal(service, session, sessionIface, QStringLiteral("Unlock"));
    ASSERT_TRUE(waitUntil([&] { return unlocked.size() == 1; }));
    // Signals from one sender arrive in order, so the second lock was delivered before the unlock;
    // a count still at 1 shows it was not reported again.
    EXPECT_EQ(locked.size(), 1);
    EXPECT_FALSE(monitor.isScreenLocked());

    // The lambda runs while the signal is being emitted, so it catches the state before the
    // monitor gives the inhibitor up.
    bool inhibitorHeldDuringSignal = false;
    QObject::connect(&monitor, &SessionEventMonitor::sigSystemWillSleep, [&] { inhibitorHeldDuringSignal = monitor.holdsSleepInhibitor(); });
    emitSignal(service, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
               QStringLiteral("PrepareForSleep"), {true});
    ASSERT_TRUE(waitUntil([&] { return willSleep.size() == 1; }));
    EXPECT_TRUE(inhibitorHeldDuringSignal);
    EXPECT_FALSE(monitor.holdsSleepInhibitor());
    EXPECT_TRUE(manager.inhibitorReleased()) << "logind may let the sleep go on";

    emitSignal(service, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
               QStringLiteral("PrepareForSleep"), {false});
    ASSERT_TRUE(waitUntil([&] { return woke.size() == 1; }));
    EXPECT_TRUE(monitor.holdsSleepInhibitor());
    // One grant came from start() and one after the wake, because the first was given up for the
    // sleep.
    EXPECT_EQ(manager.inhibitCalls, 2);

    // The thread is joined first, so no call is being answered while the manager is taken off the
    // bus.
    serviceThread.quit();
    serviceThread.wait();
    service.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    service.unregisterService(QStringLiteral("org.freedesktop.login1"));
    service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
}

#include "sessionevents_test.moc"
