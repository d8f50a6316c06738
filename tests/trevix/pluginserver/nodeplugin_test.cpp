// A real Node.js plug-in, started from the plug-ins folder the way Trevix starts it.
#include <QStandardPaths>

#include "fakecanvas.h"
#include "pluginserver/kxpluginregistrationhandler.h"
#include "pluginservertestsupport.h"

class NodePluginTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        if (QStandardPaths::findExecutable("node").isEmpty())
            GTEST_SKIP() << "Node.js is not installed";
        // The plug-in finds "ws" as it would in its own node_modules.
        qputenv("NODE_PATH", "/usr/share/nodejs");
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
        folder = Utilities::getTrevixPluginsPath() + "/com.example.echo.doVideva";
        ASSERT_TRUE(copyFolderFiles(TestEnvironment::fixturePath("trevix/pluginserver/fixtures/com.example.echo.doVideva"), folder));
    }

    // The frames the plug-in echoed, by event name.
    QList<QJsonObject> echoed(const QString &event) const
    {
        QList<QJsonObject> frames;
        for (const QString &line : logs) {
            if (!line.startsWith("echo "))
                continue;
            const QJsonObject frame = QJsonDocument::fromJson(line.mid(5).toUtf8()).object();
            if (frame.value("event") == event)
                frames << frame;
        }
        return frames;
    }

    QString folder;
    QStringList logs;
};

TEST_F(NodePluginTest, RegistersGetsItsDeviceAndKeyAndEachPress)
{
    FakeCanvas canvas;
    FakeView view("Grelp", "SIM-0001");
    FakeKey key("com.example.echo.key", "ctx-echo", "Grelp", "SIM-0001", 1, 0);
    view.keys = {&key};
    canvas.views = {&view};
    KXPluginRegistrationHandler handler(server, &canvas);
    handler.connectToServer();
    QStringList registered;
    QObject::connect(server, &KXPluginServer::sigRegisterPlugin, [&](const QString &id) { registered << id; });

    const auto loaded = manager->loadPlugin(folder);
    EXPECT_EQ(loaded.first, "com.example.echo.doVideva");
    const QStringList ids = manager->getAllRegisterUUID();
    ASSERT_EQ(ids.size(), 1);
    const PluginCode record = manager->getPluginCode(ids.first());
    ASSERT_TRUE(record.process);
    EXPECT_EQ(record.codePath, QDir::toNativeSeparators(folder + "/plugin.js"));
    EXPECT_EQ(record.manifestUUID, "com.example.echo");

    ASSERT_TRUE(waitUntil([&] { return !echoed("willAppear").isEmpty(); }, 20000));
    EXPECT_EQ(registered, ids);
    const QString info = logs.filter(QRegularExpression("^info ")).value(0).mid(5);
    EXPECT_EQ(info, manager->registrationInfoText("com.example.echo.doVideva", loaded.second));
    EXPECT_FALSE(QJsonDocument::fromJson(info.toUtf8()).object().isEmpty());
    ASSERT_EQ(echoed("deviceDidConnect").size(), 1);
    EXPECT_EQ(echoed("deviceDidConnect").first().value("device"), KXPluginServer::deviceMember("Grelp", "SIM-0001"));
    EXPECT_EQ(echoed("willAppear").first().value("context"), "ctx-echo");

    key.press();
    key.release();
    ASSERT_TRUE(waitUntil([&] { return !echoed("keyUp").isEmpty(); }));
    EXPECT_EQ(echoed("keyDown").size(), 1);
    EXPECT_EQ(echoed("keyUp").size(), 1);
    EXPECT_EQ(echoed("keyDown").first().value("payload").toObject().value("coordinates").toObject(),
              (QJsonObject{{"column", 1}, {"row", 0}}));

    // Stopping the plug-in closes its socket normally and ends its process.
    const QPointer<QProcess> process = record.process;
    EXPECT_TRUE(manager->removePluginCode(QStringLiteral("com.example.echo.doVideva")));
    EXPECT_TRUE(process.isNull());
}
