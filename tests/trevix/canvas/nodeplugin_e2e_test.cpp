// From the device to the plug-in: a key report of the simulated device reaches its key,
// whose plug-in action goes through the real plug-in server to a real Node.js plug-in.
#include "pluginservertestsupport.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "pluginserver/kxpluginregistrationhandler.h"
#include "pluginserver/pluginservereventsender.h"

#include <QStandardPaths>

class DeviceToPluginTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        if (QStandardPaths::findExecutable("node").isEmpty())
            GTEST_SKIP() << "Node.js is not installed";
        qputenv("NODE_PATH", "/usr/share/nodejs");
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
        folder = Utilities::getTrevixPluginsPath() + "/com.example.echo.doVideva";
        const QString fixture = TestEnvironment::fixturePath("trevix/pluginserver/fixtures/com.example.echo.doVideva");
        QDir().mkpath(folder);
        for (const QFileInfo &entry : QDir(fixture).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(entry.absoluteFilePath(), folder + "/" + entry.fileName()));
        PluginEventSender::setInstance(&sender);
        canvas = std::make_unique<KXActionCanvasWidget>();
        server->setContextLookup(canvas.get());
    }

    void TearDown() override
    {
        PluginEventSender::setInstance(nullptr);
        canvas.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        PluginServerTest::TearDown();
    }

    // The frames of one event the plug-in echoed for a context.
    int echoed(const QString &event, const QString &context) const
    {
        int count = 0;
        for (const QString &line : logs) {
            if (!line.startsWith("echo "))
                continue;
            const QJsonObject frame = QJsonDocument::fromJson(line.mid(5).toUtf8()).object();
            count += frame.value("event") == event && frame.value("context") == context;
        }
        return count;
    }

    KXActionCanvasLabel *keyAt(int location) const
    {
        for (KXActionCanvasLabel *key : canvas->getAllActionCanvasLabel()) {
            if (key->getLocation() == location)
                return key;
        }
        return nullptr;
    }

    PluginServerEventSender sender;
    std::unique_ptr<KXActionCanvasWidget> canvas;
    QString folder;
    QStringList logs;
};

TEST_F(DeviceToPluginTest, OnePhysicalPressGivesThePluginOneKeyDownAndOneKeyUp)
{
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel("Tazmer").value();
    model.modelKey = "Tazmer";
    model.serialNumber = "SIM-E2E";
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    KXDeviceDisplayWidget *view = canvas->openConnectedDevice("Tazmer", model.vendorId, model.productId,
                                                              model.serialNumber, model.usagePage, model.usage, 0);
    ASSERT_TRUE(view && view->isDeviceOpen());

    KXActionCanvasLabel *first = keyAt(Utilities::mapToSoftwareLocation("Tazmer", 5));
    KXActionCanvasLabel *second = keyAt(Utilities::mapToSoftwareLocation("Tazmer", 6));
    ASSERT_TRUE(first && second);
    ActionData action;
    action.UUID = "com.example.echo.key";
    first->setActionData(action);
    second->setActionData(action);
    const QString firstContext = first->getContext();
    const QString secondContext = second->getContext();
    ASSERT_FALSE(firstContext.isEmpty());
    ASSERT_NE(firstContext, secondContext);

    KXPluginRegistrationHandler handler(server, canvas.get());
    handler.connectToServer();
    ASSERT_EQ(manager->loadPlugin(folder).first, "com.example.echo.doVideva");
    ASSERT_TRUE(waitUntil([&] { return echoed("willAppear", firstContext) == 1; }, 20000));
    // The placed action is known to the server's sender check through the canvas.
    EXPECT_EQ(canvas->actionUUIDOfContext(firstContext), "com.example.echo.key");

    simulated->injectKeyEvent(5, 1);
    simulated->injectKeyEvent(5, 0);
    // A second key afterwards: once its release is echoed, everything of the first has arrived.
    simulated->injectKeyEvent(6, 1);
    simulated->injectKeyEvent(6, 0);
    ASSERT_TRUE(waitUntil([&] { return echoed("keyUp", secondContext) == 1; }, 20000));
    EXPECT_EQ(echoed("keyDown", firstContext), 1);
    EXPECT_EQ(echoed("keyUp", firstContext), 1);
    EXPECT_EQ(echoed("keyDown", secondContext), 1);
}
