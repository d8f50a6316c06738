// Keys of simulated devices shown by a real canvas, pressed and turned by the device's own
// reports, acting on the private X server and on this computer: the media stop key, the open
// action on a program file and on a path that is not there, and the knob hotkeys.
#include "desktoptestsupport.h"
#include "logcapture.h"
#include "probewindow.h"
#include "testenvironment.h"

#include "actions/actionclock.h"
#include "canvas/kxactioncanvaswidget.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/pluginkeyview.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include <memory>

namespace {

using P = PirrelStripDriver;

// Hotkey key values (the key table's codes): A, B and C.
constexpr int kKeyA = 0;
constexpr int kKeyB = 11;
constexpr int kKeyC = 8;

class KeyOnDeviceDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        canvas = std::make_unique<KXActionCanvasWidget>(&mainWindow);
        canvas->setKeyboardConnectDelay(0);
    }

    void TearDown() override
    {
        canvas.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        ActionClock::setManual(false);
        KXPluginManager::release();
        KXPluginManager::allowNewInstance();
    }

    // A simulated device of the model, shown and opened by the canvas.
    std::shared_ptr<KXSimulatedDevice> show(const QString &model)
    {
        KXSimulatedDeviceModel description = SimulatedDeviceStartup::descriptionForModel(model).value_or(KXSimulatedDeviceModel());
        description.modelKey = model;
        description.serialNumber = QStringLiteral("SN-") + model;
        auto simulated = KXSimulatedDeviceHub::instance().attach(description);
        QSignalSpy ready(canvas.get(), &KXActionCanvasWidget::sigDeviceReady);
        canvas->onDeviceConnected(description.vendorId, description.productId, description.serialNumber, description.usagePage, description.usage, 0);
        view = canvas->getDeviceWidget(model, description.serialNumber);
        EXPECT_TRUE(view && view->isDeviceOpen()) << model.toStdString();
        // The device takes key presses once its first full refresh is out.
        EXPECT_TRUE(waitUntil([&] { return !ready.isEmpty(); }, 10000)) << model.toStdString();
        return simulated;
    }

    // The key the device reports with this code.
    KXActionCanvasLabel *keyOfCode(const QString &model, int code) const
    {
        const int location = Utilities::mapToSoftwareLocation(model, code);
        for (KXActionCanvasLabel *key : canvas->getAllActionCanvasLabel())
            if (key->getLocation() == location && key->getController() != QLatin1String("Knob"))
                return key;
        return nullptr;
    }

    // The knob (1 to 4, left to right) of the shown view.
    KXActionCanvasLabel *knob(int number) const
    {
        for (KXActionCanvasLabel *key : canvas->getAllActionCanvasLabel())
            if (key->getController() == QLatin1String("Knob")
                && static_cast<const PluginEventKey &>(*key).getColumn() == number - 1)
                return key;
        return nullptr;
    }

    static void place(KXActionCanvasLabel *key, const QString &uuid, const QJsonObject &settings)
    {
        ActionData action;
        action.UUID = uuid;
        action.ActionID = uuid + QStringLiteral("-id");
        action.Settings = settings;
        action.States = QJsonArray{QJsonObject{}};
        key->setActionData(action);
    }

    // Left, right and press of a knob hotkey, one key each.
    static QJsonObject knobHotkeys(int left, int right, int press)
    {
        QJsonArray entries;
        for (int value : {left, right, press})
            entries.append(QJsonObject{{"VKeyCode", value}, {"VKeyCode_Mac", value}});
        return QJsonObject{{"Coalesce", true}, {"Hotkeys", entries}};
    }

    static void press(const std::shared_ptr<KXSimulatedDevice> &device, int code)
    {
        device->injectKeyEvent(code, 1);
        device->injectKeyEvent(code, 0);
    }

    // The consumer-key codes the device was sent, in order.
    static QList<int> consumerCodes(const std::shared_ptr<KXSimulatedDevice> &device)
    {
        QList<int> codes;
        for (const KXSimulatedRequest &request : device->requests()) {
            if (request.record.command != ImageStructCommand::CommandPacket)
                continue;
            for (int code = 0; code < 256; ++code)
                if (request.record.payload == DeviceProtocol::consumerCode(quint8(code)))
                    codes << code;
        }
        return codes;
    }

    // The keys the probe saw pressed, as letters ("CB").
    static QString pressedLetters(const ProbeWindow &probe)
    {
        QString letters;
        for (int key : probe.pressedKeys())
            letters += QChar(key);
        return letters;
    }

    QWidget mainWindow;
    std::unique_ptr<KXActionCanvasWidget> canvas;
    KXDeviceDisplayWidget *view = nullptr;
};

} // namespace

TEST_F(KeyOnDeviceDesktop, MediaStopIsTheHostsStopKeyOnEveryModel)
{
    REQUIRE_X_DISPLAY();
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    struct Case
    {
        const char *model;
        int code;       // the key's report code
        int actionIdx;
        int hostKey;    // what the focused window gets, 0 for nothing
        QList<int> device; // the consumer codes the device gets
    };
    const Case cases[] = {
        // The devices that play media keys themselves would take 0xB2 as "Record" (a Tolvane's
        // keys are areas of its screen, which no key report presses: key_commands_test has it).
        {"Grelp", 1, 3, Qt::Key_MediaStop, {}},
        {"PirrelPro", 1, 3, Qt::Key_MediaStop, {}},
        // Their other media keys still go to the device: mute, then the lift.
        {"PirrelPro", 1, 4, 0, {0xE2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " actionIdx " + std::to_string(c.actionIdx));
        const QString model = QLatin1String(c.model);
        auto device = show(model);
        KXActionCanvasLabel *key = keyOfCode(model, c.code);
        ASSERT_TRUE(key);
        place(key, QStringLiteral("com.quenby.trevix.system.multimedia"), QJsonObject{{"actionIdx", c.actionIdx}});
        device->clearRequests();
        // The window the keys go to has the focus again after the last case's canvas went.
        ASSERT_TRUE(probe.showAndFocus());
        probe.clear();
        press(device, c.code);
        if (c.hostKey) {
            ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 2; })) << probe.keys.size();
            EXPECT_EQ(probe.pressedKeys(), QList<int>{c.hostKey});
        } else {
            ASSERT_TRUE(waitUntil([&] { return consumerCodes(device).size() >= c.device.size(); }, 10000));
        }
        // A one-shot run lifts the device's key 50 ms later.
        settleEvents();
        waitUntil([&] { return consumerCodes(device).size() >= c.device.size(); }, 500);
        EXPECT_EQ(consumerCodes(device), c.device);
        if (!c.hostKey) {
            EXPECT_TRUE(probe.keys.isEmpty());
        }
        KXSimulatedDeviceHub::instance().detachAll();
        canvas = std::make_unique<KXActionCanvasWidget>(&mainWindow);
        canvas->setKeyboardConnectDelay(0);
    }
}

TEST_F(KeyOnDeviceDesktop, AnOpenKeyStartsTheProgramWithItsArgumentsAndRefusesAMissingPath)
{
    const QString home = TestEnvironment::currentHome();
    const QString written = home + QStringLiteral("/arguments.txt");
    // The program writes each argument it got on a line of its own, then a last line.
    const QString program = TestEnvironment::writeFile(
        home + QStringLiteral("/write arguments.sh"),
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1.part\"\necho end >> \"%1.part\"\nmv \"%1.part\" \"%1\"\n")
            .arg(written)
            .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    auto device = show(QStringLiteral("Tazmer"));
    KXActionCanvasLabel *key = keyOfCode(QStringLiteral("Tazmer"), 5);
    ASSERT_TRUE(key);
    // No shell reads the arguments: a quoted pair stays one, "$HOME" and ";" stay as typed.
    place(key, QStringLiteral("com.quenby.trevix.system.open"),
          QJsonObject{{"path", program}, {"appArguments", "first \"two words\" $HOME;touch"}});
    press(device, 5);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(written); }, 10000));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("first\ntwo words\n$HOME;touch\nend\n"));
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/touch")));

    // Without arguments the program starts all the same.
    QFile::remove(written);
    place(key, QStringLiteral("com.quenby.trevix.system.open"), QJsonObject{{"path", program}});
    press(device, 5);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(written); }, 10000));
    QFile bare(written);
    ASSERT_TRUE(bare.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(bare.readAll()), QStringLiteral("\nend\n"));

    // A path that is not there is refused, and said so.
    LogCapture log;
    const QString missing = home + QStringLiteral("/gone.sh");
    place(key, QStringLiteral("com.quenby.trevix.system.open"), QJsonObject{{"path", missing}, {"appArguments", "x"}});
    press(device, 5);
    EXPECT_TRUE(waitUntil([&] { return !LogCapture::linesWith(QStringLiteral("the path is not there")).isEmpty(); }));
    EXPECT_EQ(LogCapture::linesWith(QStringLiteral("the path is not there")).value(0),
              QStringLiteral("The Open action has nothing to open: the path is not there: ") + missing);
}

TEST_F(KeyOnDeviceDesktop, AKnobHotkeySendsOneCombinationPerTurnAfterAPressMadeInItsWindow)
{
    REQUIRE_X_DISPLAY();
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    ActionClock::setManual(true);
    auto device = show(QStringLiteral("PirrelProE"));
    KXActionCanvasLabel *first = knob(1);
    ASSERT_TRUE(first);
    place(first, QStringLiteral("com.quenby.trevix.system.hotkey"), knobHotkeys(kKeyA, kKeyB, kKeyC));
    struct Case
    {
        const char *name;
        QList<int> reports; // knob 1's codes, each reported as pressed (1) except the lift
        QString expected;
    };
    const Case cases[] = {
        // The press runs at once; the turn gathered before it goes out when its window closes,
        // its combination once for all its detents.
        {"three detents right, then a press", {P::kKnob1.right, P::kKnob1.right, P::kKnob1.right, P::kKnob1.press}, "CB"},
        {"two detents left, then a press", {P::kKnob1.left, P::kKnob1.left, P::kKnob1.press}, "CA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        probe.clear();
        for (int code : c.reports)
            device->injectKnobEvent(code, 1);
        device->injectKnobEvent(P::kKnob1.press, 0);
        // The press arrives after the detents: once its combination is in, so are they. The
        // lift, or else the window's end, sends the gathered turn.
        ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 2; }, 10000));
        ActionClock::advance(100);
        ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 4; }));
        settleEvents();
        EXPECT_EQ(pressedLetters(probe), c.expected);
    }
}

TEST_F(KeyOnDeviceDesktop, TheFirstQuickHotkeyTurnAfterAStartRepeatsTenTimes)
{
    REQUIRE_X_DISPLAY();
    // The quick hotkey's pace is the program's: only a fresh process shows the first turn.
    if (!qEnvironmentVariableIsSet("TREVIX_TEST_FRESH_QUICK_HOTKEY")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TREVIX_TEST_FRESH_QUICK_HOTKEY"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KeyOnDeviceDesktop.TheFirstQuickHotkeyTurnAfterAStartRepeatsTenTimes")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    ActionClock::setManual(true);
    auto device = show(QStringLiteral("PirrelProE"));
    KXActionCanvasLabel *quick = knob(1);
    KXActionCanvasLabel *barrier = knob(2);
    ASSERT_TRUE(quick && barrier);
    place(quick, QStringLiteral("com.belmora.trevix.knob.quick.hotkey"), knobHotkeys(kKeyA, kKeyB, kKeyA));
    place(barrier, QStringLiteral("com.quenby.trevix.system.hotkey"), knobHotkeys(kKeyC, kKeyC, kKeyC));

    // One turn of the quick knob, then, after a pause, another: ten combinations, then one.
    QList<int> counts;
    for (int turn = 0; turn < 2; ++turn) {
        probe.clear();
        device->injectKnobEvent(P::kKnob1.right, 1);
        // The other knob's press comes after the detent: once its key is in, so is the detent.
        device->injectKnobEvent(P::kKnob2.press, 1);
        device->injectKnobEvent(P::kKnob2.press, 0);
        ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 2; }, 10000));
        ActionClock::advance(100);
        settleEvents();
        waitUntil([&] { return pressedLetters(probe).count(QLatin1Char('B')) >= (turn == 0 ? 10 : 1); });
        settleEvents();
        counts << int(pressedLetters(probe).count(QLatin1Char('B')));
        ActionClock::advance(500);
    }
    EXPECT_EQ(counts, (QList<int>{10, 1}));
}
