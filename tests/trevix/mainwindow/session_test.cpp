// The screen lock, sleep and wake as logind and the screen saver report them on a private
// D-Bus, USB arrival and removal, and the session manager's request.
#include "mainwindowfixture.h"
#include "animatedscene.h"

#include "actionlist/kxactionstatedatabasemanager.h"
#include "canvas/kxactioncanvaswidget.h"
#include "devicebar/kxdebugger.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/qtsqlite.h"
#include "os/sessioneventmonitor.h"
#include "simulatedcommandtags.h"
#include "devicemodels/utilities_devicemodels.h"
#include "common/utilities.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// logind's manager: hands out a sleep inhibitor (a pipe's write end) and tells when every
// copy of it was closed.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // Only the read end belongs to this object. The write end's local copy is already closed in
    // Inhibit, so the other side alone decides how long the pipe stays open.
    ~FakeLogind() override
    {
        if (m_readEnd >= 0)
            ::close(m_readEnd);
    }
    // Learns of the release from the pipe itself: a read meets end of file (0) once no write end
    // is open any more. While one is still open and nothing was written, the read fails with -1
    // and the answer is false.
    bool inhibitorReleased() const
    {
        // With no inhibitor handed out yet there is nothing that could have been released, so the
        // answer is false and not a premature true.
        if (m_readEnd < 0)
            return false;
        // The read end is made non-blocking first, because a plain read would hang the test for as
        // long as somebody still holds the write end.
        char byte;
        ::fcntl(m_readEnd, F_SETFL, ::fcntl(m_readEnd, F_GETFL) | O_NONBLOCK);
        return ::read(m_readEnd, &byte, 1) == 0;
    }

public slots:
    // Every process id gets the same session path, so the caller's own pid does not matter.
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/c9")); }
    // Each call makes a fresh pipe, keeps its read end in m_readEnd and replies with the write
    // end. The holder of the reply never has to write anything; closing it is the whole message.
    QDBusUnixFileDescriptor Inhibit(const QString &, const QString &, const QString &, const QString &)
    {
        int fds[2];
        // When no pipe can be made the reply is an invalid descriptor, and m_readEnd keeps
        // watching the earlier pipe, if there was one.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return {};
        // Inhibit is called again when a new inhibitor is taken, for example after a wake. From
        // then on inhibitorReleased() speaks of the newest pipe only.
        if (m_readEnd >= 0)
            ::close(m_readEnd);
        m_readEnd = fds[0];
        // QDBusUnixFileDescriptor duplicates the number it is given, so the original must be
        // closed here. Left open, it would count as a writer in this very process and the read end
        // would never see end of file.
        QDBusUnixFileDescriptor handed(fds[1]);
        ::close(fds[1]);
        return handed;
    }

private:
    // Stays -1 until the first successful Inhibit; both the destructor and inhibitorReleased()
    // test for that.
    int m_readEnd = -1;
};

} // namespace

// Adds a private bus and a ready-made pad to the main window fixture. A test that needs the
// desktop's services calls startPrivateBus() first and skips itself on an empty address; the
// others call the window's handlers directly and need no bus.
class SessionTest : public MainWindowTest
{
protected:
    // The base fixture is taken down first and the daemon killed afterwards, so the bus still runs
    // during the base teardown. The wait lets the child end before the QProcess is destroyed.
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // A test that skipped or never asked for a bus has no process to end.
        if (busDaemon.state() != QProcess::NotRunning) {
            busDaemon.kill();
            busDaemon.waitForFinished(10000);
        }
    }

    // A bus of this test's own: the names logind and the screen saver take are the test's
    // alone, whatever else runs at the same time. Its address, empty without dbus-daemon.
    QString startPrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return QString();
        // --nofork keeps the daemon the direct child of busDaemon, so the kill in TearDown reaches
        // it. --print-address=1 writes the address to standard output, where readLine() picks it
        // up.
        busDaemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // Started is not enough: the address is there only once a whole line can be read. A
        // timeout of either wait gives the same empty string as a missing daemon.
        if (!busDaemon.waitForStarted(10000)
            || !TestEnvironment::processEventsUntil([&] { return busDaemon.canReadLine(); }, kWaitMs))
            return QString();
        // The line ends with a newline, which must not become part of the address given to
        // connectToBus().
        return QString::fromUtf8(busDaemon.readLine()).trimmed();
    }

    // The window with a simulated Tazmer shown and drawn once.
    std::shared_ptr<KXSimulatedDevice> showPad(const QString &serial)
    {
        // The pad is attached and stored as the current device before the window is made, so that
        // connectToDevices() finds both in place.
        auto pad = attach(QStringLiteral("Tazmer"), serial);
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::saveCurrentSerialNumber(serial);
        makeWindow();
        // The three times are, in order, the unlock, wake and USB arrival delays in milliseconds:
        // here 50, 200 and 150 instead of the default 1500, 5000 and 1000.
        window->setSessionTimings({50, 200, 150});
        // The spy is set up before the connect, so a ready signal sent early is counted too.
        QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
        window->connectToDevices();
        // Only an EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. The pad is returned even after a timeout, so callers check the view themselves.
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= 1; }, kWaitMs));
        return pad;
    }

    // The desktop's screen saver tells that the screen locked (true) or unlocked.
    static void sendActiveChanged(QDBusConnection &desktop, bool active)
    {
        // A signal needs no reply, so a test that uses only this needs no service object and no
        // second thread.
        QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                          QStringLiteral("org.freedesktop.ScreenSaver"),
                                                          QStringLiteral("ActiveChanged"));
        message.setArguments({active});
        desktop.send(message);
    }

    // Looks the view up anew at each call and only among the Tazmer pads. Null means that the
    // canvas has no view for that serial, which the attach and detach test relies on.
    KXDeviceDisplayWidget *view(const QString &serial) const
    {
        return window->canvas()->getDeviceWidget(QStringLiteral("Tazmer"), serial);
    }

    QProcess busDaemon;
};

// One pad is led through lock, unlock, sleep and wake in that order, each step starting from the
// state the step before left. The ASSERTs therefore wait for a state to be reached before the next
// signal is sent.
TEST_F(SessionTest, LockUnlockSleepAndWakeFromTheDesktopsServices)
{
    const QString address = startPrivateBus();
    if (address.isEmpty())
        GTEST_SKIP() << "needs dbus-daemon";

    auto pad = showPad(QStringLiteral("LCK1"));
    ASSERT_TRUE(view(QStringLiteral("LCK1")));

    // logind and the screen saver on a connection of their own, answering from another
    // thread (the monitor's calls block).
    QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-logind-mw"));
    ASSERT_TRUE(service.isConnected());
    FakeLogind logind;
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    // ExportAllSlots publishes the public slots under the interface named in Q_CLASSINFO, so
    // GetSessionByPID and Inhibit can be called at logind's own path.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind, QDBusConnection::ExportAllSlots));
    QThread serviceThread;
    // Slots called over D-Bus run in the thread their object lives in. Left in the test's thread,
    // Inhibit could not answer while monitor.start() waits there for the reply.
    logind.moveToThread(&serviceThread);
    serviceThread.start();
    // The monitor gets a connection of its own, apart from the one that owns the service names, so
    // calls and signals pass through the daemon as between two programs.
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("trevix-mw"));
    ASSERT_TRUE(bus.isConnected());
    // Declared after logind and serviceThread and before the monitor, so on leaving the test the
    // monitor goes first, then this runs, then the thread and the object are destroyed.
    const auto cleanup = qScopeGuard([&] {
        // A QThread must not be destroyed while it runs, so its event loop is ended and waited for
        // before anything else is undone.
        serviceThread.quit();
        serviceThread.wait();
        service.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind-mw"));
        QDBusConnection::disconnectFromBus(QStringLiteral("trevix-mw"));
    });

    // The same private connection is passed for both buses, so logind's and the screen saver's
    // signals arrive over it alike.
    SessionEventMonitor monitor(bus, bus);
    // The window is attached before start(), so it is already listening when the monitor begins to
    // report.
    window->attachSessionEvents(&monitor);
    ASSERT_TRUE(monitor.start());
    // Proves the round trip: the monitor called FakeLogind::Inhibit in the other thread and keeps
    // the descriptor it got back.
    ASSERT_TRUE(monitor.holdsSleepInhibitor());
    auto send = [&](const QString &path, const QString &iface, const QString &name, const QVariantList &arguments) {
        QDBusMessage message = QDBusMessage::createSignal(path, iface, name);
        message.setArguments(arguments);
        service.send(message);
    };
    auto screenSaver = [&](bool active) {
        send(QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
             QStringLiteral("ActiveChanged"), {active});
    };
    auto prepareForSleep = [&](bool sleeping) {
        send(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
             QStringLiteral("PrepareForSleep"), {sleeping});
    };

    // Lock: the pad is darkened, its connection kept.
    pad->clearRequests();
    // The requests were cleared just before, so a HAN seen now can only come from this lock and
    // not from the connecting.
    screenSaver(true);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return commandTags(*pad).contains("HAN"); }, kWaitMs));
    EXPECT_TRUE(window->isScreenLock());
    EXPECT_TRUE(view(QStringLiteral("LCK1"))->isDeviceOpen());

    // Unlock: after the unlock delay the pad is lit and redrawn.
    pad->clearRequests();
    screenSaver(false);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return commandTags(*pad).contains("DIS"); }, kWaitMs));
    EXPECT_EQ(window->eventCount(QStringLiteral("unlockReconnect")), 1);
    EXPECT_FALSE(window->isScreenLock());

    // Sleep: the devices are closed while the inhibitor is still held, then it is handed back.
    bool closedWhileInhibited = false;
    // The state is sampled inside the signal, because after the wait below the inhibitor is
    // already released and the order could no longer be seen. A view that is gone counts as
    // closed.
    QObject::connect(&monitor, &SessionEventMonitor::sigSystemWillSleep, [&] {
        KXDeviceDisplayWidget *shown = view(QStringLiteral("LCK1"));
        closedWhileInhibited = monitor.holdsSleepInhibitor() && (!shown || !shown->isDeviceOpen());
    });
    prepareForSleep(true);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window->isComputerSleep(); }, kWaitMs));
    EXPECT_TRUE(closedWhileInhibited);
    // End of file on the pipe shows that the monitor really closed its descriptor, and did not
    // merely clear its own flag.
    EXPECT_TRUE(logind.inhibitorReleased()) << "the sleep may go on";

    // Wake: the wake timer brings the pad back.
    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    // The ready spy is new, so the readiness from the first connect is not counted and only the
    // wake can raise it.
    prepareForSleep(false);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !window->isComputerSleep(); }, kWaitMs));
    // The sleep flag falls at once, but the devices wait for this timer, 200 ms here;
    // wakeReconnect is counted only after it has fired.
    EXPECT_TRUE(window->wakeUpTimer());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window->eventCount(QStringLiteral("wakeReconnect")) == 1; }, kWaitMs));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= 1; }, kWaitMs));
    EXPECT_TRUE(view(QStringLiteral("LCK1")) && view(QStringLiteral("LCK1"))->isDeviceOpen());
    // The inhibitor given up for the sleep must be taken anew, or the next sleep would not wait
    // for the devices to be closed. This is the second call of Inhibit.
    EXPECT_TRUE(monitor.holdsSleepInhibitor());
}

// The desktop's lock and unlock for each family of device the window shows: a key pad goes
// dark with the screen-off packet and stays open, a screen-display pad stays open without it
// and its plug-ins are told, a keyboard closes; the unlock wakes and redraws the open ones and
// opens the keyboard again.
TEST_F(SessionTest, ALockDarkensEachFamilyAndTheUnlockBringsEveryOneBack)
{
    const QString address = startPrivateBus();
    if (address.isEmpty())
        GTEST_SKIP() << "needs dbus-daemon";
    // Model and serial are given at the start; the simulated device and its view are filled in by
    // the loops below.
    struct Shown
    {
        QString model;
        QString serial;
        std::shared_ptr<KXSimulatedDevice> simulated;
        KXDeviceDisplayWidget *view = nullptr;
    };
    Shown pad{QStringLiteral("Tazmer"), QStringLiteral("PAD1")};
    Shown screen{QStringLiteral("Grelp"), QStringLiteral("SCR1")};
    Shown keyboard{QStringLiteral("VarnokPro"), QStringLiteral("KBD1")};
    // The loops go over pointers, so they fill the three objects themselves and not copies of
    // them.
    for (Shown *shown : {&pad, &screen, &keyboard})
        shown->simulated = attach(shown->model, shown->serial);
    Utilities::saveCurrentDevice(pad.model);
    Utilities::saveCurrentSerialNumber(pad.serial);
    makeWindow();
    window->setSessionTimings({50, 200, 150});
    QSignalSpy connected(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    window->connectToDevices();
    // One ready signal is expected for each of the three devices, and the views are looked up only
    // after the third.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return connected.count() >= 3; }, kWaitMs));
    for (Shown *shown : {&pad, &screen, &keyboard}) {
        shown->view = window->canvas()->getDeviceWidget(shown->model, shown->serial);
        ASSERT_TRUE(shown->view && shown->view->isDeviceOpen()) << shown->model.toStdString();
    }

    // The desktop's screen saver, on a connection of its own.
    QDBusConnection desktop = QDBusConnection::connectToBus(address, QStringLiteral("fake-screensaver-families"));
    ASSERT_TRUE(desktop.isConnected());
    // Only the screen saver's name is taken on this bus. There is no logind here, and start() is
    // still expected to succeed.
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("trevix-families"));
    ASSERT_TRUE(bus.isConnected());
    const auto cleanup = qScopeGuard([] {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver-families"));
        QDBusConnection::disconnectFromBus(QStringLiteral("trevix-families"));
    });
    SessionEventMonitor monitor(bus, bus);
    // Counts the monitor's own report, so a failure can be told apart: either the lock never
    // arrived, or it arrived and the window did not act on it.
    QSignalSpy monitorLocked(&monitor, &SessionEventMonitor::sigScreenLocked);
    window->attachSessionEvents(&monitor);
    ASSERT_TRUE(monitor.start());
    // Forgets what was sent while connecting, so the tags counted from here on belong to the lock.
    for (Shown *shown : {&pad, &screen, &keyboard})
        shown->simulated->clearRequests();
    const auto activeChanged = [&](bool active) { sendActiveChanged(desktop, active); };
    const auto waitForTag = [](const KXSimulatedDevice &device, const char *tag) {
        return TestEnvironment::processEventsUntil([&] { return commandTags(device).contains(QLatin1String(tag)); }, kWaitMs);
    };

    activeChanged(true);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return monitorLocked.count() == 1; }, kWaitMs));
    EXPECT_TRUE(waitForTag(*pad.simulated, "HAN"));
    // The screen device's background is cleared once, and it stays on.
    EXPECT_TRUE(waitForTag(*screen.simulated, "BGC"));
    // Counted, not just looked for, since a second clearing would satisfy waitForTag as well.
    EXPECT_EQ(commandTags(*screen.simulated).count(QStringLiteral("BGC")), 1);
    EXPECT_FALSE(commandTags(*pad.simulated).contains(QStringLiteral("BGC")));
    EXPECT_TRUE(pad.view->isDeviceOpen());
    EXPECT_TRUE(screen.view->isDeviceOpen());
    EXPECT_FALSE(commandTags(*screen.simulated).contains(QStringLiteral("HAN")));
    EXPECT_FALSE(keyboard.view->isDeviceOpen());

    // Made while the screen is still locked, so it holds only ready signals sent from the unlock
    // on.
    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    pad.simulated->clearRequests();
    screen.simulated->clearRequests();
    activeChanged(false);
    EXPECT_TRUE(waitForTag(*pad.simulated, "DIS"));
    EXPECT_TRUE(waitForTag(*screen.simulated, "DIS"));
    // The keyboard is opened again and redraws as on any connection, instead of staying dark.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return keyboard.view->isDeviceOpen() && ready.count() >= 1; }, kWaitMs));
    // The pads may report ready as well, so one signal is not proof enough. The controller in each
    // signal is compared with the one the keyboard's view holds after it was reopened.
    bool keyboardReady = false;
    for (const QList<QVariant> &arguments : ready)
        keyboardReady = keyboardReady || arguments.at(0).value<DeviceController *>() == keyboard.view->currentController();
    EXPECT_TRUE(keyboardReady);
    desktop.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

// Animated keys stop with the lock: the darkened pad gets no frame until the unlock's redraw
// starts them again.
TEST_F(SessionTest, AnimatedKeysSendNoFrameWhileTheScreenIsLocked)
{
    const QString address = startPrivateBus();
    if (address.isEmpty())
        GTEST_SKIP() << "needs dbus-daemon";
    // The scene with two animated keys and no background video is made current before showPad(),
    // so the window finds it when it starts.
    ASSERT_TRUE(AnimatedScene::makeCurrent(QStringLiteral("ANI1"), 2, false)) << "ffmpeg makes the pictures";
    auto pad = showPad(QStringLiteral("ANI1"));
    const QList<int> animated = AnimatedScene::firstKeyLocations(2);
    // Three frames per key are asked for after a clear, because a single redraw would give each
    // key a picture without any animation running.
    const auto moving = [&] {
        pad->clearRequests();
        return TestEnvironment::processEventsUntil([&] {
            return AnimatedScene::framesFor(*pad, animated[0]) >= 3 && AnimatedScene::framesFor(*pad, animated[1]) >= 3;
        }, kWaitMs);
    };
    // Shows that frames do flow before the lock; without this the zero counted later would prove
    // nothing.
    ASSERT_TRUE(moving());

    QDBusConnection desktop = QDBusConnection::connectToBus(address, QStringLiteral("fake-screensaver-animated"));
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("trevix-animated"));
    const auto cleanup = qScopeGuard([] {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver-animated"));
        QDBusConnection::disconnectFromBus(QStringLiteral("trevix-animated"));
    });
    SessionEventMonitor monitor(bus, bus);
    window->attachSessionEvents(&monitor);
    ASSERT_TRUE(monitor.start());
    const auto activeChanged = [&](bool active) { sendActiveChanged(desktop, active); };

    pad->clearRequests();
    activeChanged(true);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return commandTags(*pad).contains("HAN"); }, kWaitMs));
    // A frame handed over before the lock may still be on its way. Only when the controller is
    // idle are the requests cleared, so such a late frame is not taken for one sent while locked.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !view(QStringLiteral("ANI1"))->currentController()->isBusy(); }, kWaitMs));
    pad->clearRequests();
    QElapsedTimer locked;
    locked.start();
    // Events are processed during the 800 ms, so an animation timer that was still running would
    // get its turn and be noticed. A plain sleep would hold it back and hide it.
    while (locked.elapsed() < 800)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(AnimatedScene::framesFor(*pad, animated[0]) + AnimatedScene::framesFor(*pad, animated[1]), 0)
        << "no frame reaches the locked pad";

    activeChanged(false);
    EXPECT_TRUE(moving()) << "the unlock starts them again";
}

// A locked or sleeping computer's pad: its background video stops, so no frame reaches the
// dark pad, and a press on it runs nothing and draws nothing (a brightness key does not dim
// it); the unlock and the wake bring the frames back, and the same press runs again.
TEST_F(SessionTest, ALockedOrSleepingComputersPadGetsNoVideoFrameAndItsPressesRunNothing)
{
    const QString address = startPrivateBus();
    if (address.isEmpty())
        GTEST_SKIP() << "needs dbus-daemon";
    const QString serial = QStringLiteral("BGV1");
    const int code = 3;
    // A scene names its keys by column and row, while the pad reports a hardware code. Code 3 is
    // mapped to the software location and then to the cell, so the press injected later hits the
    // dimmer.
    const QPoint cell = Utilities::getCoordinatesByLocation(AnimatedScene::kModel,
                                                            Utilities::mapToSoftwareLocation(AnimatedScene::kModel, code));
    // A brightness action gives a press a result that can be seen from outside: when it runs, the
    // pad is sent a LIG command.
    const QJsonObject dimmer{{"UUID", "com.quenby.trevix.device.brightness"},
                             {"Name", "Brightness"},
                             {"ActionID", "dim-1"},
                             {"State", 0},
                             {"Settings", QJsonObject{{"actionIdx", 1}}},
                             {"States", QJsonArray{QJsonObject{}}}};
    ASSERT_TRUE(AnimatedScene::makeCurrent(serial, 0, true, {{QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()), dimmer}}))
        << "ffmpeg makes the video";
    auto pad = showPad(serial);
    KXDeviceDisplayWidget *shown = view(serial);
    ASSERT_TRUE(shown);
    // The video may start some time after the pad is ready, so its start is waited for before
    // anything is measured.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shown->playsFullScreenVideo(); }, kWaitMs));

    QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("fake-desktop-video"));
    ASSERT_TRUE(service.isConnected());
    FakeLogind logind;
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind, QDBusConnection::ExportAllSlots));
    QThread serviceThread;
    logind.moveToThread(&serviceThread);
    serviceThread.start();
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("trevix-video"));
    ASSERT_TRUE(bus.isConnected());
    // The thread is stopped before the object is unregistered and the connections are dropped; the
    // monitor, declared below, is already gone by then.
    const auto cleanup = qScopeGuard([&] {
        serviceThread.quit();
        serviceThread.wait();
        service.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-desktop-video"));
        QDBusConnection::disconnectFromBus(QStringLiteral("trevix-video"));
    });
    SessionEventMonitor monitor(bus, bus);
    window->attachSessionEvents(&monitor);
    ASSERT_TRUE(monitor.start());
    const auto send = [&](const QString &path, const QString &iface, const QString &name, bool value) {
        QDBusMessage message = QDBusMessage::createSignal(path, iface, name);
        message.setArguments({value});
        service.send(message);
    };

    const auto tags = [&](const char *tag) { return commandTags(*pad).count(QLatin1String(tag)); };
    // Waits for five BGP frames counted from a clear, so frames sent earlier cannot make up the
    // number.
    const auto framesFlow = [&] {
        pad->clearRequests();
        return TestEnvironment::processEventsUntil([&] { return tags("BGP") >= 5; }, kWaitMs);
    };
    // A press followed by its release, as from a real key.
    const auto pressOnThePad = [&] {
        pad->injectKeyEvent(code, 1);
        pad->injectKeyEvent(code, 0);
    };
    // Clears first, so the LIG it waits for comes from this press and not from an earlier one.
    const auto pressRuns = [&] {
        pad->clearRequests();
        pressOnThePad();
        return TestEnvironment::processEventsUntil([&] { return tags("LIG") >= 1; }, kWaitMs);
    };
    // Both checks must pass while the computer is awake, or their silence in the loop below would
    // say nothing.
    ASSERT_TRUE(framesFlow());
    ASSERT_TRUE(pressRuns());

    // One way of being away: the signal that starts it with true and ends it with false, and the
    // window's own flag that confirms it.
    struct Away
    {
        const char *name;
        QString path, interface, signal;
        std::function<bool()> isAway;
        // A locked screen keeps the pad open (it is only dark); sleep closes it.
        bool padStaysOpen;
    };
    // The lock comes first and the sleep second; each round ends with video and presses working
    // again, which is where the next one starts.
    const QList<Away> aways = {
        {"the screen locks", QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
         QStringLiteral("ActiveChanged"), [&] { return window->isScreenLock(); }, true},
        {"the computer sleeps", QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
         QStringLiteral("PrepareForSleep"), [&] { return window->isComputerSleep(); }, false},
    };
    for (const Away &away : aways) {
        SCOPED_TRACE(away.name);
        send(away.path, away.interface, away.signal, true);
        ASSERT_TRUE(TestEnvironment::processEventsUntil(away.isAway, kWaitMs));
        // The window's flag alone does not show that the playing has ended, so the stop of the
        // video is waited for separately.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !shown->playsFullScreenVideo(); }, kWaitMs))
            << "the background video stops";
        if (away.padStaysOpen) {
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return tags("HAN") >= 1; }, kWaitMs));
            ASSERT_TRUE(shown->isDeviceOpen());
            // Waits out the commands still being sent, then clears, so that only what follows the
            // darkening is counted.
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !shown->currentController()->isBusy(); }, kWaitMs));
            pad->clearRequests();
            pressOnThePad();
            // The press must have been read from the pad before the quiet time starts. Otherwise a
            // missing LIG could just mean that nobody had looked at it yet.
            ASSERT_TRUE(pad->waitUntilInputTaken(kWaitMs));
        } else {
            // Sleep closes the device, so no press is injected in this case; only the sent frames
            // and pictures are counted.
            pad->clearRequests();
        }
        QElapsedTimer dark;
        dark.start();
        // Keeps the event loop turning for 800 ms, so a frame or an action still pending would
        // come out and be counted.
        while (dark.elapsed() < 800)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(tags("BGP"), 0) << "a video frame reached the dark pad";
        EXPECT_EQ(tags("LIG"), 0) << "the press ran its action";
        EXPECT_EQ(pad->keyImageCount(), 0) << "something was drawn on the dark pad";

        send(away.path, away.interface, away.signal, false);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !away.isAway(); }, kWaitMs));
        // The same view pointer is used before and after, so the view is expected to outlive the
        // closing and reopening of its device.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shown->playsFullScreenVideo(); }, kWaitMs))
            << "the background video starts again";
        EXPECT_TRUE(framesFlow());
        EXPECT_TRUE(pressRuns());
    }
}

// Calls the window's session handlers directly, with neither bus nor device, and reads the result
// from its timer and its event counters.
TEST_F(SessionTest, TwoWakesActOnceAndAWakeIntoALockedScreenWaitsForTheUnlock)
{
    makeWindow();
    // The defaults are checked before they are shortened for the rest of the test.
    EXPECT_EQ(window->sessionTimings().unlockReconnectMs, 1500);
    EXPECT_EQ(window->sessionTimings().wakeReconnectMs, 5000);
    EXPECT_EQ(window->sessionTimings().usbArrivalMs, 1000);
    window->setSessionTimings({50, 100, 150});

    window->onSystemDidWake();
    // A QPointer turns null when its object is deleted, which is how the test sees that a timer
    // was really removed and not just stopped.
    const QPointer<QTimer> first = window->wakeUpTimer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->interval(), 100);
    EXPECT_TRUE(first->isSingleShot());
    window->onSystemDidWake();
    // Checked without processing events in between, so the first timer must be deleted inside the
    // second call itself.
    EXPECT_FALSE(first) << "the second wake replaces the first timer";
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !window->wakeUpTimer(); }, kWaitMs));
    // Two wakes but one firing and one reconnect. Had the first timer survived, both counters
    // would stand at 2.
    EXPECT_EQ(window->eventCount(QStringLiteral("wakeTimerFired")), 1);
    EXPECT_EQ(window->eventCount(QStringLiteral("wakeReconnect")), 1);

    // Woken with the screen locked: the timer fires and leaves the work to the unlock.
    window->onScreenLocked();
    window->onSystemDidWake();
    // The count of fired timers rises to 2 while wakeReconnect stays at 1: the timer ran, saw the
    // lock and did nothing more.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window->eventCount(QStringLiteral("wakeTimerFired")) == 2; }, kWaitMs));
    EXPECT_EQ(window->eventCount(QStringLiteral("wakeReconnect")), 1);
    window->onScreenUnlocked();
    // The skipped work is done here, counted as an unlock and not as a wake.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window->eventCount(QStringLiteral("unlockReconnect")) == 1; }, kWaitMs));

    // A lock or a new sleep stops a pending wake.
    window->onSystemDidWake();
    const QPointer<QTimer> pending = window->wakeUpTimer();
    window->onSystemWillSleep();
    // Again no event is processed, so the pending timer has to go at once and cannot fire into the
    // sleep.
    EXPECT_FALSE(pending);
    EXPECT_TRUE(window->isComputerSleep());
}

TEST_F(SessionTest, SimulatedAttachConnectsAfterTheArrivalDelayAndDetachReleasesNextTurn)
{
    makeWindow();
    window->setSessionTimings({50, 100, 150});
    // connectToDevices() is not called in this test, so only the reported arrival can bring the
    // device in.
    followPlugs();
    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    QElapsedTimer clock;
    // Started before the attach, so the measured time is never shorter than the delay itself. If
    // attach starts the 150 ms timer at 2 ms, the device is due at about 152 ms and the check for
    // at least 150 holds.
    clock.start();
    auto pad = attach(QStringLiteral("Tazmer"), QStringLiteral("HOT1"));
    EXPECT_FALSE(view(QStringLiteral("HOT1"))) << "not inside the arrival report";
    QCoreApplication::processEvents();
    // The arrival delay runs from inside attach, after the clock started: a turn that ended
    // before the delay was up must not have shown the device. (A busy machine may end it later.)
    if (clock.elapsed() < 150) {
        EXPECT_FALSE(view(QStringLiteral("HOT1"))) << "not before the arrival delay";
    }
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= 1; }, kWaitMs));
    EXPECT_GE(clock.elapsed(), 150);
    ASSERT_TRUE(view(QStringLiteral("HOT1")));
    EXPECT_TRUE(view(QStringLiteral("HOT1"))->isDeviceOpen());

    KXSimulatedDeviceHub::instance().detach(pad);
    // No event has run since the detach, so the view must still be there and open.
    EXPECT_TRUE(view(QStringLiteral("HOT1"))->isDeviceOpen()) << "released in the next turn, not inside the report";
    // Either outcome is accepted: the view has left the canvas, or it remains with its device
    // closed.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        return !view(QStringLiteral("HOT1")) || !view(QStringLiteral("HOT1"))->isDeviceOpen();
    }, kWaitMs));

    // A device the edition does not know starts nothing.
    window->setSessionTimings({0, 0, 0});
    // With all delays at 0, work wrongly started for the unknown ids would come due in the turns
    // processed just below.
    window->onUsbDeviceAdded(0x1234, 0x5678, QStringLiteral("UNKNOWN-X"));
    window->onUsbDeviceRemoved(0x1234, 0x5678, QStringLiteral("UNKNOWN-X"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The debugger's lines serve as the trace: any handling of the unknown device that was logged
    // with its serial would show up here.
    for (const QString &line : window->debugger()->lines())
        EXPECT_FALSE(line.contains(QStringLiteral("UNKNOWN-X"))) << line.toStdString();
}

TEST_F(SessionTest, TheSessionsCommitRequestSavesEverythingAndDarkensTheDevicesWithoutEndingTheProcess)
{
    KXActionStateDatabaseManager::releaseInstance(); // a fresh one for this test's data folder
    auto pad = showPad(QStringLiteral("CMT1"));
    KXActionStateDatabaseManager *states = KXActionStateDatabaseManager::instance();
    // One hidden flag for one action of one plug-in, held in memory until the flush timer or the
    // commit request writes it.
    states->cacheActionStates(QStringLiteral("edition"), QStringLiteral("Tazmer"), {{"plugin", {{"action", 1}}}});
    // An active timer proves that the batch is still unwritten, so the row found later must come
    // from the commit request.
    ASSERT_TRUE(states->flushTimer()->isActive()) << "the batch waits for its timer";

    pad->clearRequests();
    window->onCommitDataRequest();
    // Read back from the database file itself, before anything else writes the batch.
    QtSQLite sql;
    // The row is read with plain SQL and not through the manager, which could answer from its own
    // memory.
    QStringList columns, cells;
    ASSERT_TRUE(sql.selectByGetTable(KXActionStateDatabaseManager::databasePath().toUtf8().constData(),
                                     "SELECT hidden FROM action_visibility WHERE software_uuid='edition' AND "
                                     "device_uuid='Tazmer' AND plugin_key='plugin' AND action_key='action';",
                                     columns, cells));
    // Comparing the whole list demands exactly one row with the value 1; an empty result or a
    // second row fails.
    EXPECT_EQ(cells, QStringList{QStringLiteral("1")}) << "the action-state batch is written at the commit request";
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return commandTags(*pad).contains("HAN"); }, kWaitMs));
}

#include "session_test.moc"
