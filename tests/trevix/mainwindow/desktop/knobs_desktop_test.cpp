// The real program on a simulated Pirrel Pro E, its knobs driven through the simulated
// device's inputs as scripts/simulate-key.sh drives them, with a scene stored as the keys
// keep it (knob n at "n-1,0"): a real Node.js plug-in that behaves as the public SDK does
// hears knob 1 pressed, turned while held and lifted; knob 2's hotkey types its key once per
// tick into the focused window.
#include "../runningtrevix.h"
#include "desktoptestsupport.h"
#include "probewindow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

const QString kModel = QStringLiteral("PirrelProE");
const QString kPlugin = QStringLiteral("com.example.sdkdial.doVideva");

QList<QJsonObject> dialFrames()
{
    QList<QJsonObject> dials;
    for (const QJsonObject &frame : acceptedFrames(lastRunLog(), kPlugin)) {
        if (frame.value("event").toString().startsWith(QLatin1String("dial")))
            dials << frame;
    }
    return dials;
}

QJsonObject placed(const QString &uuid, const QJsonObject &settings)
{
    return QJsonObject{{"UUID", uuid},
                       {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                       {"Name", uuid},
                       {"Controller", "Knob"},
                       {"State", 0},
                       {"States", QJsonArray{QJsonObject{{"Image", ""}}}},
                       {"Settings", settings}};
}

// One hotkey entry pressing the key of the (macOS) key code.
QJsonObject hotkey(int keyCode)
{
    return QJsonObject{{"KeyModifiers", 65536}, {"VKeyCode", keyCode}, {"VKeyCodes", QJsonArray()}};
}

} // namespace

TEST(KnobsInTheProgram, ThePluginHearsAHeldTurnAndAHotkeyTypesOncePerGatheredTurn)
{
    REQUIRE_X_DISPLAY();
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    qputenv("NODE_PATH", "/usr/share/nodejs");
    const QStringList simulated{QStringLiteral("--simulate-device"), kModel};

    // A first start makes the device's scenes; then its knobs get their actions where the
    // scene keeps knobs 1 and 2: the plug-in's dial, and a hotkey typing a, b or c for a
    // left turn, a right turn or a press (macOS key codes 0, 11, 8).
    ASSERT_NO_FATAL_FAILURE(startOnceForScenes(simulated, kModel));
    const QJsonObject hotkeys{{"Coalesce", true},
                              {"hotkeyRadioButtonIndex", -1},
                              {"Hotkeys", QJsonArray{hotkey(0), hotkey(11), hotkey(8)}}};
    addToScenes(kModel, QJsonObject{{"0,0", placed(QStringLiteral("com.example.sdkdial.knob"), QJsonObject())},
                                    {"1,0", placed(QStringLiteral("com.quenby.trevix.system.hotkey"), hotkeys)}});
    installFixturePlugin(kPlugin);

    RunningTrevix trevix(simulated);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            for (const QJsonObject &frame : acceptedFrames(lastRunLog(), kPlugin)) {
                if (frame.value("event") == QLatin1String("willAppear"))
                    return true;
            }
            return false;
        },
        60000))
        << lastRunLog().toStdString();

    // Knob 1: pressed, turned one tick while held, lifted.
    for (const char *input : {"knob 1 down", "knob 1 right 1", "knob 1 up"}) {
        ASSERT_EQ(simulateKey(QLatin1String(input)), QStringLiteral("ok")) << input;
        // The turn is told when its gathering window closes; the next input waits for it.
        if (QLatin1String(input) == QLatin1String("knob 1 right 1"))
            ASSERT_TRUE(QTest::qWaitFor([] { return dialFrames().size() >= 2; }, 20000)) << lastRunLog().toStdString();
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return dialFrames().size() >= 3; }, 20000)) << lastRunLog().toStdString();
    const QList<QJsonObject> dials = dialFrames();
    ASSERT_EQ(dials.size(), 3);
    EXPECT_EQ(dials.at(0).value("event").toString(), "dialDown");
    EXPECT_EQ(dials.at(1).value("event").toString(), "dialRotate");
    EXPECT_TRUE(dials.at(1).value("payload").toObject().value("pressed").toBool());
    EXPECT_EQ(dials.at(1).value("payload").toObject().value("ticks").toInt(), 1);
    EXPECT_EQ(dials.at(2).value("event").toString(), "dialUp");
    for (const QJsonObject &dial : dials) {
        const QJsonObject at = dial.value("payload").toObject().value("coordinates").toObject();
        EXPECT_EQ(at.value("column").toInt(-1), 0);
        EXPECT_EQ(at.value("row").toInt(-1), 0);
    }

    // Knob 2: three ticks in one input are one gathered turn, which types "b" once.
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    ASSERT_EQ(simulateKey(QStringLiteral("knob 2 right 3")), QStringLiteral("ok"));
    EXPECT_TRUE(waitUntil([&] { return probe.typedText() == QStringLiteral("b"); }, 20000))
        << probe.typedText().toStdString();
    settleEvents();
    EXPECT_EQ(probe.typedText(), QStringLiteral("b"));
    EXPECT_TRUE(trevix.isRunning());
}
