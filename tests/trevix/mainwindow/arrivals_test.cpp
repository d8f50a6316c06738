// Devices that leave and come back as users unplug and replug them, driven by the simulator's
// unplug and replug alone: in the real program a real Node.js plug-in hears every removal and
// arrival, a key held at the unplug is let go, a big-screen pad that a plug-in's background held
// in screensaver mode shows its keys again, and a pad that stayed open through a screen lock is
// woken with its display command and redrawn at the unlock while one unplugged and replugged
// meanwhile returns; in the window, a hotkey held at the unplug goes up on the computer, the
// view says the device is gone, offers the connection help whose report no longer lists it and
// withdraws the offer once the device is back, and a pad that cannot be driven loses its view.
#include "mainwindowfixture.h"
#include "keytestsupport.h"
#include "runningtrevix.h"

#include "actions/desktopactions.h"
#include "actions/pluginactionlookup.h"
#include "canvas/deviceadmission.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/keyactionrunner.h"
#include "keys/keymodel.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "support/filedebugstream.h"
#include "support/kxconnecthelptipswidget.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

namespace {

const QString kPlugin = QStringLiteral("com.example.arrivals.doVideva");
const QString kAction = QStringLiteral("com.example.arrivals.key");
const QString kFixture = QStringLiteral("trevix/mainwindow/fixtures/com.example.arrivals.doVideva");

// The plug-in's action on the first key of every main scene of the model, as a user placed it.
void placeFollower(const QString &model)
{
    const QPoint cell = Utilities::getCoordinatesByLocation(model, Utilities::mapToDeviceLocation(model, 0));
    addToScenes(model, QJsonObject{{QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()),
                                    QJsonObject{{"UUID", kAction},
                                                {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                {"Name", "Follower"},
                                                {"Controller", "Keypad"},
                                                {"State", 0},
                                                {"States", QJsonArray{QJsonObject{{"Image", ""}, {"Title", "F"}}}},
                                                {"Settings", QJsonObject()}}}});
}

// The desktop's screen saver on the bus the program listens to: it owns its name there, as
// the desktop's does, and says when the screen locks and unlocks.
class ScreenSaver
{
public:
    ScreenSaver() : m_bus(QDBusConnection::connectToBus(PrivateSessionBus::address(), QStringLiteral("arrivals-screensaver")))
    {
        m_owns = m_bus.isConnected() && m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    ~ScreenSaver()
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("arrivals-screensaver"));
    }
    bool isThere() const { return m_owns; }
    bool sayLocked(bool locked)
    {
        QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                          QStringLiteral("org.freedesktop.ScreenSaver"),
                                                          QStringLiteral("ActiveChanged"));
        message.setArguments({locked});
        return m_bus.send(message);
    }

private:
    QDBusConnection m_bus;
    bool m_owns = false;
};

// The plug-in's frames of one event for one device, in the order it got them.
QList<QJsonObject> framesFor(const QString &event, const QString &device)
{
    QList<QJsonObject> frames;
    for (const QJsonObject &frame : acceptedFrames(lastRunLog(), kPlugin, event))
        if (frame.value(QStringLiteral("device")).toString() == device)
            frames << frame;
    return frames;
}

// The simulator's records of one device, one line per request.
QStringList requestsOf(const QString &serial)
{
    return simulateKey(QStringLiteral("records ") + serial).split(QLatin1Char('\n')).mid(1);
}

} // namespace

TEST(ArrivalsProgramTest, ThePluginAndThePadsFollowEveryUnplugAndReplugOfTheSimulator)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    ScreenSaver screenSaver;
    if (!screenSaver.isThere())
        GTEST_SKIP() << "needs dbus-daemon for the desktop's screen saver";
    qputenv("NODE_PATH", "/usr/share/nodejs");
    const QString pad = QStringLiteral("Tazmer");
    const QString screen = QStringLiteral("Grelp");
    const QString padSerial = QStringLiteral("SIM-TAZMER-0001");
    const QString screenSerial = QStringLiteral("SIM-GRELP-0001");
    const QStringList simulated{QStringLiteral("--simulate-device"), pad, QStringLiteral("--simulate-device"), screen};
    {
        RunningTrevix first(simulated);
        ASSERT_TRUE(first.waitUntilRunning()) << logText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sceneManifests(pad).isEmpty() && !sceneManifests(screen).isEmpty(); },
                                    30000));
    }
    placeFollower(pad);
    placeFollower(screen);
    installFixturePlugin(kPlugin, kFixture, kFixture);
    Utilities::saveCurrentDevice(pad);
    Utilities::saveCurrentSerialNumber(padSerial);
    const QString padId = Utilities::getDeviceInfo(pad, padSerial).value(QStringLiteral("id")).toString();
    const QString screenId = Utilities::getDeviceInfo(screen, screenSerial).value(QStringLiteral("id")).toString();
    const auto messages = [] { return pluginMessages(lastRunLog(), kPlugin).join(QLatin1Char('\n')).toStdString(); };

    RunningTrevix trevix(simulated);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    // Both keys appeared and the plug-in painted the big screen, which holds its keys back now.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !framesFor(QStringLiteral("willAppear"), padId).isEmpty()
                && !pluginMessages(lastRunLog(), kPlugin, QStringLiteral("painted ") + screenId).isEmpty();
        },
        60000))
        << messages();
    const QString padContext = framesFor(QStringLiteral("willAppear"), padId).first().value("context").toString();
    const QString keyImage = QStringLiteral("key image key %1 ").arg(Utilities::mapToDeviceLocation(screen, 0));

    // A key held down when the pad is pulled out: the plug-in hears the key go up, then the
    // pad go away.
    ASSERT_EQ(simulateKey(QStringLiteral("key 0 down")), QStringLiteral("ok"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !framesFor(QStringLiteral("keyDown"), padId).isEmpty(); }, 20000)) << messages();
    ASSERT_EQ(simulateKey(QStringLiteral("unplug ") + padSerial), QStringLiteral("ok Tazmer SIM-TAZMER-0001 unplugged"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framesFor(QStringLiteral("deviceDidDisconnect"), padId).size() == 1; }, 20000))
        << messages();
    int keyUp = -1;
    int gone = -1;
    const QList<QJsonObject> padFrames = acceptedFrames(lastRunLog(), kPlugin);
    for (int i = 0; i < padFrames.size(); ++i) {
        const QString event = padFrames.at(i).value(QStringLiteral("event")).toString();
        if (keyUp < 0 && event == QLatin1String("keyUp") && padFrames.at(i).value("context").toString() == padContext)
            keyUp = i;
        if (gone < 0 && event == QLatin1String("deviceDidDisconnect"))
            gone = i;
    }
    EXPECT_GE(keyUp, 0) << "the held key is let go: " << messages();
    EXPECT_LT(keyUp, gone) << messages();
    ASSERT_EQ(simulateKey(QStringLiteral("replug")), QStringLiteral("ok Tazmer SIM-TAZMER-0001 plugged in"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framesFor(QStringLiteral("deviceDidConnect"), padId).size() == 2; }, 20000))
        << messages();

    // The big screen leaves and comes back out of its screensaver mode: its key is drawn again.
    const int screenBefore = int(requestsOf(screenSerial).size());
    ASSERT_EQ(simulateKey(QStringLiteral("unplug Grelp")), QStringLiteral("ok Grelp SIM-GRELP-0001 unplugged"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framesFor(QStringLiteral("deviceDidDisconnect"), screenId).size() == 1; }, 20000))
        << messages();
    ASSERT_EQ(simulateKey(QStringLiteral("replug Grelp")), QStringLiteral("ok Grelp SIM-GRELP-0001 plugged in"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framesFor(QStringLiteral("deviceDidConnect"), screenId).size() == 2; }, 20000))
        << messages();
    QStringList back;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(back = requestsOf(screenSerial).mid(screenBefore)).filter(keyImage).isEmpty(); },
                                20000))
        << back.join('\n').toStdString();

    // Through a screen lock the big screen stays open, the pad is unplugged and replugged; at
    // the unlock the screen is woken with its display command and redrawn, and the pad returns.
    ASSERT_TRUE(screenSaver.sayLocked(true));
    ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("Screen locked")); }, 20000));
    ASSERT_EQ(simulateKey(QStringLiteral("unplug ") + padSerial), QStringLiteral("ok Tazmer SIM-TAZMER-0001 unplugged"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framesFor(QStringLiteral("deviceDidDisconnect"), padId).size() == 2; }, 20000))
        << messages();
    ASSERT_EQ(simulateKey(QStringLiteral("replug ") + padSerial), QStringLiteral("ok Tazmer SIM-TAZMER-0001 plugged in"));
    const int lockedBefore = int(requestsOf(screenSerial).size());
    ASSERT_TRUE(screenSaver.sayLocked(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framesFor(QStringLiteral("deviceDidConnect"), padId).size() == 3; }, 20000))
        << messages();
    QStringList unlocked;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            unlocked = requestsOf(screenSerial).mid(lockedBefore);
            return !unlocked.filter(QStringLiteral(" command \"DIS\" 8 bytes flag")).isEmpty()
                && !unlocked.filter(keyImage).isEmpty();
        },
        20000))
        << unlocked.join('\n').toStdString();
    EXPECT_EQ(framesFor(QStringLiteral("deviceDidDisconnect"), screenId).size(), 1) << "the screen stayed";
    EXPECT_TRUE(trevix.isRunning());
}

namespace {

class ArrivalsWindowTest : public MainWindowTest
{
protected:
    // The window showing simulated devices (the first current), following the hub's plugs
    // as the program does.
    void show(const QString &model, const QStringList &serials)
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        for (const QString &serial : serials)
            devices << attach(model, serial);
        m_model = model;
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serials.first());
        makeWindow();
        window->setSessionTimings({50, 100, 50});
        window->canvas()->setScreenLockQuery([] { return false; });
        followPlugs();
        QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
        window->connectToDevices();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= serials.size(); }, kWaitMs));
        // After the window: the plug-in manager it starts installs its own lookup. The built-in
        // actions' plug-in folder does not ship with the tests; this one knows them.
        m_managerLookup = PluginActionLookup::instance();
        m_builtins = std::make_unique<KeyTest::FakePluginLookup>();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        m_builtins.reset();
        if (m_managerLookup)
            PluginActionLookup::setInstance(m_managerLookup);
    }

    QString simulate(const QString &request) { return window->deviceAdmission()->simulateInput(request); }
    KXDeviceDisplayWidget *view(const QString &serial) const { return window->canvas()->getDeviceWidget(m_model, serial); }
    bool titleSays(const char *key, const char *builtIn)
    {
        const QString state = LanguageUtilities::text(key, QString::fromUtf8(builtIn));
        return TestEnvironment::processEventsUntil([&] { return window->windowTitle().endsWith(state); }, kWaitMs);
    }

    QList<std::shared_ptr<KXSimulatedDevice>> devices;

private:
    QString m_model;
    std::unique_ptr<KeyTest::FakePluginLookup> m_builtins;
    PluginActionLookup *m_managerLookup = nullptr;
};

} // namespace

// A hotkey held down (long press) when its pad is pulled out goes up on the computer at once,
// and the key is not shown held when the pad comes back.
TEST_F(ArrivalsWindowTest, AHotkeyHeldWhenItsPadIsUnpluggedGoesUpOnTheComputer)
{
    RecordingDesktopActions desktop;
    const QString serial = QStringLiteral("HELD-0001");
    show(QStringLiteral("Tazmer"), {serial});
    KXActionCanvasLabel *key = nullptr;
    for (KXActionCanvasLabel *label : view(serial)->getActionCanvasLabelListRef())
        if (label->getLocation() == Utilities::mapToDeviceLocation(QStringLiteral("Tazmer"), 0))
            key = label;
    ASSERT_TRUE(key);
    // Command and A, held while the key is.
    key->setActionData(ActionData(QJsonObject{
        {"UUID", "com.quenby.trevix.system.hotkey"},
        {"Name", "Hotkey"},
        {"Settings", QJsonObject{{"Coalesce", true},
                                 {"hotkeyRadioButtonIndex", 1},
                                 {"Hotkeys", QJsonArray{QJsonObject{{"KeyCmd", true}, {"VKeyCode", 4}}}}}}}));

    ASSERT_EQ(simulate(QStringLiteral("key 0 down")), QString());
    QStringList pressed;
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !(pressed = desktop.calls.filter(QStringLiteral("keyDown "))).isEmpty(); },
                                                    kWaitMs));
    ASSERT_TRUE(key->GetIsOnKeyDown());

    ASSERT_EQ(simulate(QStringLiteral("unplug")), QStringLiteral("ok Tazmer HELD-0001 unplugged"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !view(serial)->isDeviceOpen(); }, kWaitMs));
    QCoreApplication::processEvents();
    for (const QString &down : QSet<QString>(pressed.cbegin(), pressed.cend())) {
        const QString up = QStringLiteral("keyUp ") + down.section(QLatin1Char(' '), 1);
        EXPECT_GT(desktop.calls.lastIndexOf(up), desktop.calls.lastIndexOf(down)) << desktop.calls.join(", ").toStdString();
    }
    EXPECT_FALSE(key->GetIsOnKeyDown());
    EXPECT_FALSE(key->model().runner().isHotkeyRepeatActive());

    ASSERT_EQ(simulate(QStringLiteral("replug")), QStringLiteral("ok Tazmer HELD-0001 plugged in"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view(serial)->isDeviceOpen(); }, kWaitMs));
    EXPECT_FALSE(key->GetIsOnKeyDown());
}

// Unplugged, the shown pad is "not detected" in the title and its view offers help; the
// connection help's report lists the other pad but no longer this one; once the pad is back the
// title says it is connected and the offer is withdrawn.
TEST_F(ArrivalsWindowTest, AnUnpluggedPadIsNotDetectedItsViewOffersHelpAndWithdrawsItWhenThePadIsBack)
{
    const QString gone = QStringLiteral("HELP-0001");
    const QString other = QStringLiteral("HELP-0002");
    show(QStringLiteral("Tazmer"), {gone, other});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(titleSays("DeviceConnected", "设备已连接")) << window->windowTitle().toStdString();
    ASSERT_EQ(window->canvas()->currentDeviceWidget(), view(gone));
    ASSERT_TRUE(view(gone)->isVisible());

    ASSERT_EQ(simulate(QStringLiteral("unplug")), QStringLiteral("ok Tazmer HELP-0001 unplugged"));
    EXPECT_TRUE(titleSays("DeviceNotDetected", "未检测到设备！")) << window->windowTitle().toStdString();
    QPushButton *help = view(gone)->helpButton();
    ASSERT_TRUE(help);
    // The view checks its device every 5 s.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return help->isVisible(); }, 3 * kWaitMs))
        << "shown view " << (window->canvas()->currentDeviceWidget() == view(gone)) << " visible " << view(gone)->isVisible()
        << " changes " << window->eventCount(QStringLiteral("onUsbDeviceChanged")) << " current " << Utilities::getCurrentSerialNumber().toStdString()
        << " shown " << (window->canvas()->currentDeviceWidget() ? window->canvas()->currentDeviceWidget()->getCurrentDeviceSerialNumber().toStdString() : std::string("none"))
        << " timer " << view(gone)->deviceCheckTimer()->isActive();
    QTest::mouseClick(help, Qt::LeftButton);
    KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return wizard->isVisible(); }, kWaitMs));
    QTest::mouseClick(wizard->button(QStringLiteral("Enter")), Qt::LeftButton);
    for (int step = 0; step < 6 && !wizard->button(QStringLiteral("DetectionDevice"))->isVisible(); ++step)
        QTest::mouseClick(wizard->button(QStringLiteral("ProblemUnresolved")), Qt::LeftButton);
    ASSERT_TRUE(wizard->button(QStringLiteral("DetectionDevice"))->isVisible());
    QTest::mouseClick(wizard->button(QStringLiteral("DetectionDevice")), Qt::LeftButton);
    QString report;
    for (const QFileInfo &file : QDir(FileDebugStream::reportFolder()).entryInfoList({QStringLiteral("InspectionReport-*.txt")}))
        report += QString::fromUtf8(TestEnvironment::readFile(file.absoluteFilePath()));
    EXPECT_TRUE(report.contains(other)) << report.toStdString();
    EXPECT_FALSE(report.contains(gone)) << report.toStdString();
    QTest::mouseClick(wizard->button(QStringLiteral("Finish")), Qt::LeftButton);
    EXPECT_FALSE(wizard->isVisible());

    ASSERT_EQ(simulate(QStringLiteral("replug")), QStringLiteral("ok Tazmer HELP-0001 plugged in"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view(gone)->isDeviceOpen(); }, kWaitMs));
    EXPECT_TRUE(titleSays("DeviceConnected", "设备已连接")) << window->windowTitle().toStdString();
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !help->isVisible(); }, kWaitMs)) << "the offer stays";
}

// A pad that cannot be driven (it has no output report) is plugged in and back in: its view
// goes each time, and the pad shown keeps its own.
TEST_F(ArrivalsWindowTest, APadThatCannotBeDrivenLosesItsView)
{
    show(QStringLiteral("Tazmer"), {QStringLiteral("SHOWN-0001")});
    KXSimulatedDeviceModel model = modelFor(QStringLiteral("Grelp"), QStringLiteral("UNDRIVEN-0001"));
    model.writable = false;
    // Each view the canvas makes announces its keys.
    QSignalSpy made(window->canvas(), &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal);
    devices << KXSimulatedDeviceHub::instance().attach(model);
    const auto madeAndGone = [&](int views) {
        return TestEnvironment::processEventsUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return made.count() >= views
                    && !window->canvas()->getDeviceWidget(QStringLiteral("Grelp"), QStringLiteral("UNDRIVEN-0001"));
            },
            kWaitMs);
    };
    EXPECT_TRUE(madeAndGone(1));
    ASSERT_EQ(simulate(QStringLiteral("unplug UNDRIVEN-0001")), QStringLiteral("ok Grelp UNDRIVEN-0001 unplugged"));
    ASSERT_EQ(simulate(QStringLiteral("replug UNDRIVEN-0001")), QStringLiteral("ok Grelp UNDRIVEN-0001 plugged in"));
    EXPECT_TRUE(madeAndGone(2));
    ASSERT_EQ(window->canvas()->deviceWidgets().size(), 1);
    EXPECT_EQ(window->canvas()->currentDeviceWidget(), view(QStringLiteral("SHOWN-0001")));
    EXPECT_TRUE(view(QStringLiteral("SHOWN-0001"))->isDeviceOpen());
}
