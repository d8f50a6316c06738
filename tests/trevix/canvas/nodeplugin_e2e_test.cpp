// From the device to the plug-in: a key report of the simulated device reaches its key,
// whose plug-in action goes through the real plug-in server to a real Node.js plug-in.
#include "pluginservertestsupport.h"
#include "canvasarrival.h"

#include "actions/actionclock.h"
#include "devicecontrollertestsupport.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "pluginserver/kxpluginregistrationhandler.h"
#include "pluginserver/pluginservereventsender.h"

#include <QScopeGuard>
#include <QSet>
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
    canvas->onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    KXDeviceDisplayWidget *view = canvas->getDeviceWidget("Tazmer", model.serialNumber);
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

namespace {

// One physical press of a family's key: the device reports code with value 1 and then 0. What
// each report runs on the key holding the plug-in's action, as the key and the plug-in show it:
// "down" the press dispatch (its log line and the plug-in's keyDown), "up" the release
// dispatch (its line and keyUp), "once" the one-step execution (keyDown and keyUp, no line),
// and the scene steps of buttons.
struct FamilyPress
{
    const char *family;
    QString model;
    QString firmware;
    // -1: the code the model reports for the key's location (the family's other codes aside).
    int code;
    // The key: by its location, or (location -1) by its place in the view's key order, or
    // (location kFirstKeypadKey) the view's first key of the "Keypad" kind, or (kNoKey) none:
    // the report steps the scene, no key takes it.
    int location;
    int position;
    QString press;
    QString release;
    QSet<int> otherCodes = {};
};

constexpr int kFirstKeypadKey = -2;
constexpr int kNoKey = -3;

int codeOf(const QString &model, int location, const QSet<int> &otherCodes = {})
{
    for (int code = 1; code < 256; ++code) {
        if (!otherCodes.contains(code) && Utilities::mapToSoftwareLocation(model, code) == location)
            return code;
    }
    return -1;
}

int locationOf(const QString &model, int code) { return Utilities::mapToSoftwareLocation(model, code); }

} // namespace

// Every row of the family order, through the real road: the simulated device's report, the
// family's driver, the device's controller, the canvas and the key, to a real plug-in.
TEST_F(DeviceToPluginTest, EachFamilyRunsOnePhysicalPressOnceWithItsEntryPoint)
{
    const QSet<int> pirrelCodes = {51, 53, 54, 55, 56, 57, 64, 65, 66, 67, 80, 81, 112, 113, 120, 121, 144, 145,
                                   151, 152, 153, 160, 161, 177, 178};
    const QSet<int> dreskCodes = {50, 51, 52, 53, 54, 55, 80, 81, 96, 97, 112, 113, 128, 129, 144, 145, 160, 161};
    const QSet<int> grelpCodes = {51, 53, 55, 80, 81, 144, 145, 160, 161};
    const auto keyAtCode = [](const char *model, int code, const char *press, const char *release) {
        return FamilyPress{model, model, {}, code, locationOf(model, code), -1, press, release};
    };
    const QList<FamilyPress> rows = {
        // 15- and 32-key pads: the older pads run in one step, the others press and release.
        keyAtCode("Trevix[Velkor]", 3, "once", ""),
        keyAtCode("Dumbre", 3, "once", ""),
        keyAtCode("HSQ-Denvrak", 3, "once", ""),
        keyAtCode("Pascol", 3, "once", ""),
        keyAtCode("Treggo", 3, "once", ""),
        keyAtCode("Trevix[Fesko]", 3, "once", ""),
        keyAtCode("Tazmer", 5, "down", "up"),
        keyAtCode("Trevix[VelkorV2]", 3, "down", "up"),
        {"Fendol button", "FendolV3", {}, 16, -1, 15, "down", "up"},
        {"VelkorS, current firmware", "Trevix[VelkorS]", "V3.0.1.1", 3, locationOf("Trevix[VelkorS]", 3), -1, "down", "up"},
        // Grelp knob pads: their keys press and release.
        {"Grelp", "Grelp", {}, codeOf("Grelp", 1, grelpCodes), 1, -1, "down", "up"},
        // VelkorS direct-code pads (second-generation firmware).
        {"VelkorS, second generation", "Trevix[VelkorS]", "V2.0.1", 3, 3, -1, "once", ""},
        // Tebbin pads: keys and the Orvo buttons in one step, the other buttons step the scene.
        {"Tebbin key", "Sorvand", {}, 3, 3, -1, "once", ""},
        {"Tebbin Orvo button", "Orvo-Tebbin", {}, 37, -1, 6, "once", ""},
        {"Tebbin button", "Sorvand", {}, 37, -1, 0, "scene previous", ""},
        // Tebbin V25 pads: keys press and release; buttons by model and firmware.
        {"Tebbin V25 key", "Pilvane", {}, 2, 2, -1, "down", "up"},
        {"Tebbin V25 button without key", "Pilvane", {}, 48, -1, 0, "", "scene default"},
        {"Tebbin V25 button key", "Orvo-Tebbin ", "02.011", 48, -1, 7, "down", "up"},
        {"Tebbin V25 button, old firmware", "Orvo-Tebbin ", "02.010", 48, -1, 7, "once", ""},
        // Keyboards, touch-strip and knob pads: their keys press and release.
        {"Varnok", "VarnokPro", {}, 1, 1, -1, "down", "up"},
        {"Pirrel", "Orvo-Pirrel", {}, -1, kFirstKeypadKey, -1, "down", "up", pirrelCodes},
        {"Pirrel Pro", "PirrelPro", {}, -1, kFirstKeypadKey, -1, "down", "up", pirrelCodes},
        {"Nevrok", "Nevrok", {}, -1, kFirstKeypadKey, -1, "down", "up", pirrelCodes},
        {"Sor-vand", "Sor-vand", {}, 1, 1, -1, "once", ""},
        // Dresk: keys 20 to 26 in one step, the others press and release.
        {"Dresk upper keys", "Orvo-Dresk", {}, codeOf("Orvo-Dresk", 22, dreskCodes), 22, -1, "once", ""},
        {"Dresk keys", "Orvo-Dresk", {}, codeOf("Orvo-Dresk", 3, dreskCodes), 3, -1, "down", "up"},
        {"Ravlin", "Wolvin", {}, 1, 1, -1, "once", ""},
        {"Lorva", "Orvo-Lorva", {}, 1, 1, -1, "down", "up"},
        // The Mundrik group in one step on the press, the Obrech pads on the release.
        {"Mundrik group", "Gravlo", {}, 1, -1, 0, "once", ""},
        {"Mundrik, older firmware", "Trevix[Mundrik]", "V2.0.1", 1, -1, 0, "once", ""},
        {"Obrech", "Obrech", {}, 1, -1, 0, "", "once"},
        {"Hadrix dial pod", "Orvo-Hadrix-Dialpod", {}, 1, 1, -1, "once", ""},
        {"Tolvane scene button", "Tolvane", {}, 177, kNoKey, -1, "", "scene previous"},
    };

    KXPluginRegistrationHandler handler(server, canvas.get());
    handler.connectToServer();
    ASSERT_EQ(manager->loadPlugin(folder).first, "com.example.echo.doVideva");
    QStringList scenes;
    QObject::connect(canvas.get(), &KXActionCanvasWidget::sigSwitchToPreviousProfile, [&] { scenes << "scene previous"; });
    QObject::connect(canvas.get(), &KXActionCanvasWidget::sigSwitchToDefaultProfile, [&] { scenes << "scene default"; });
    QObject::connect(canvas.get(), &KXActionCanvasWidget::sigSwitchToNextProfile, [&] { scenes << "scene next"; });
    // The one-step execution's keyUp follows its keyDown on the action clock.
    ActionClock::setManual(true);
    const auto restoreClock = qScopeGuard([] { ActionClock::setManual(false); });

    ActionData action;
    action.UUID = "com.example.echo.key";
    int serial = 0;
    for (const FamilyPress &row : rows) {
        SCOPED_TRACE(row.family);
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(row.model).value_or(KXSimulatedDeviceModel());
        model.modelKey = row.model;
        model.serialNumber = QStringLiteral("SIM-FAMILY-%1").arg(++serial);
        if (!row.firmware.isEmpty()) {
            // The device reports it as both of its versions.
            model.firmwareVersion = row.firmware;
            model.hardwareVersion = row.firmware;
        }
        auto simulated = KXSimulatedDeviceHub::instance().attach(model);
        KXDeviceDisplayWidget *view = arriveAs(*canvas, model);
        ASSERT_TRUE(view && view->isDeviceOpen());
        KXDevice *device = ControllerTest::deviceOf(view->currentController());
        ASSERT_TRUE(device);
        // The row's connections end with the row.
        QObject rowScope;
        int handled = 0;
        QObject::connect(device, &KXDevice::sigHandleKeyEvents, &rowScope, [&handled] { ++handled; });
        const auto deliver = [&](int code, int value) {
            const int before = handled;
            simulated->injectKeyEvent(code, value);
            EXPECT_TRUE(waitUntil([&] { return handled == before + 1; }, 20000));
        };
        if (row.location == kNoKey) {
            // The scene steps leave while the canvas runs the report.
            for (const int value : {1, 0}) {
                scenes.clear();
                deliver(row.code, value);
                EXPECT_EQ(scenes.join(' '), value == 1 ? row.press : row.release);
            }
            continue;
        }
        const QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelListRef();
        KXActionCanvasLabel *key = nullptr;
        for (int i = 0; i < keys.size() && !key; ++i) {
            if (row.location == kFirstKeypadKey ? keys.at(i)->getController() == "Keypad"
                : row.location < 0              ? i == row.position
                                                : keys.at(i)->getLocation() == row.location)
                key = keys.at(i);
        }
        ASSERT_TRUE(key) << row.model.toStdString();
        const int code = row.code >= 0 ? row.code : codeOf(row.model, key->getLocation(), row.otherCodes);
        ASSERT_GT(code, 0);
        KXActionCanvasLabel *marker = keys.last() == key ? keys.first() : keys.last();
        key->setActionData(action);
        marker->setActionData(action);
        const QString context = key->getContext();
        const QString markerContext = marker->getContext();
        ASSERT_TRUE(waitUntil([&] { return echoed("willAppear", context) == 1 && echoed("willAppear", markerContext) == 1; },
                              20000));
        QStringList dispatches;
        QObject::connect(key, &KXActionCanvasLabel::sigPrintLog, &rowScope, [&dispatches](const QString &line) {
            if (line.startsWith("KXActionCanvasLabel::performActionKeyDown()"))
                dispatches << "down";
            else if (line.startsWith("KXActionCanvasLabel::performActionKeyUp()"))
                dispatches << "up";
        });

        // What one report runs, once everything it sent has reached the plug-in: the marker
        // key's keyUp goes out after it on the same connection.
        const auto report = [&](int value) {
            dispatches.clear();
            scenes.clear();
            const int downs = echoed("keyDown", context);
            const int ups = echoed("keyUp", context);
            const int markers = echoed("keyUp", markerContext);
            deliver(code, value);
            ActionClock::advance(100);
            marker->performAction(false, true, 0, QString(), -1);
            EXPECT_TRUE(waitUntil([&] { return echoed("keyUp", markerContext) == markers + 1; }, 20000));
            const int pressDispatches = dispatches.count("down");
            const int releaseDispatches = dispatches.count("up");
            const int oneSteps = echoed("keyDown", context) - downs - pressDispatches;
            EXPECT_EQ(echoed("keyUp", context) - ups - releaseDispatches, oneSteps);
            QStringList ran = dispatches;
            for (int i = 0; i < oneSteps; ++i)
                ran << "once";
            return (ran + scenes).join(' ');
        };
        EXPECT_EQ(report(1), row.press);
        EXPECT_EQ(report(0), row.release);
    }
}
