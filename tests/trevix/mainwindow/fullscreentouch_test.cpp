// A plug-in's full-screen picture on the screen of a simulated DunvelV3 in the real program:
// a touch of the screen reaches the plug-in (a real Node.js one) as "deviceCoordinates" with
// the point while its picture is shown, and not before it is.
#include "runningtrevix.h"

#include "devicemodels/utilities_devicemodels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

const QString kModel = QStringLiteral("DunvelV3");
const QString kPlugin = QStringLiteral("com.example.fullscreen.doVideva");
const QString kAction = QStringLiteral("com.example.fullscreen.key");
const QString kFixture = QStringLiteral("trevix/mainwindow/fixtures/com.example.fullscreen.doVideva");

} // namespace

TEST(FullScreenTouchTest, ATouchOnAPluginsFullScreenPictureReachesThePluginWithItsPoint)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    qputenv("NODE_PATH", "/usr/share/nodejs");
    const QStringList simulated{QStringLiteral("--simulate-device"), kModel};

    // A first start makes the device's scenes; the plug-in's action then goes on the first
    // key, as a user would have placed it in an earlier run.
    ASSERT_NO_FATAL_FAILURE(startOnceForScenes(simulated, kModel));
    const QPoint cell = Utilities::getCoordinatesByLocation(kModel, Utilities::mapToDeviceLocation(kModel, 0));
    addToScenes(kModel, QJsonObject{{QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()),
                                     QJsonObject{{"UUID", kAction},
                                                 {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                 {"Name", "Picture"},
                                                 {"Controller", "Keypad"},
                                                 {"State", 0},
                                                 {"States", QJsonArray{QJsonObject{{"Image", ""}}}},
                                                 {"Settings", QJsonObject()}}}});
    installFixturePlugin(kPlugin, kFixture, kFixture);

    RunningTrevix trevix(simulated);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("willAppear")).isEmpty(); }, 60000))
        << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    const QString context = acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("willAppear")).first().value("context").toString();

    // No picture yet: the screen's touch tells the plug-in nothing.
    ASSERT_EQ(simulateKey(QStringLiteral("tap 40 30")), QStringLiteral("ok"));
    // The key's press shows the plug-in's picture; the next touch is the plug-in's.
    ASSERT_EQ(simulateKey(QStringLiteral("0")), QStringLiteral("ok"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !pluginMessages(lastRunLog(), kPlugin, QStringLiteral("shown")).isEmpty(); }, 20000))
        << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    ASSERT_EQ(simulateKey(QStringLiteral("tap 300 200")), QStringLiteral("ok"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("deviceCoordinates")).isEmpty(); }, 20000))
        << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    // A key press between two frames of the plug-in: whatever the touches sent is logged by now.
    ASSERT_EQ(simulateKey(QStringLiteral("0")), QStringLiteral("ok"));
    ASSERT_TRUE(QTest::qWaitFor([] { return acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("keyDown")).size() >= 2; }, 20000));

    const QList<QJsonObject> touches = acceptedFrames(lastRunLog(), kPlugin, QStringLiteral("deviceCoordinates"));
    ASSERT_EQ(touches.size(), 1) << pluginMessages(lastRunLog(), kPlugin).join('\n').toStdString();
    const QJsonObject touch = touches.first();
    EXPECT_EQ(touch.value("context").toString(), context);
    EXPECT_EQ(touch.value("action").toString(), kAction);
    const QJsonObject payload = touch.value("payload").toObject();
    EXPECT_EQ(payload.value("point").toArray(), (QJsonArray{300, 200}));
    // The pad faces left unless the user turned it.
    EXPECT_TRUE(payload.value("left").toBool());
    EXPECT_TRUE(trevix.isRunning());
}
