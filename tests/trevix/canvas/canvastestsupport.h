#pragma once

#include "canvas/kxactioncanvaswidget.h"
#include "canvasarrival.h"
#include "devicecontrol/devicecontroller.h"
#include "devicecontrollertestsupport.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceinterfacesmanage.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/hardwareeventkey.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "pluginmanager/kxpluginmanager.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// A key that records what the dispatch asks of it, by name, into a shared log.
class RecordingKey : public DeviceViewKey, public HardwareEventKey
{
public:
    RecordingKey(QStringList *log, const QString &name, int location, const QString &uuid = "com.example.action",
                 const QString &controller = "Keypad")
        : log(log), name(name), location(location), controller(controller)
    {
        action.UUID = uuid;
    }

    int getLocation() const override { return location; }
    bool haveAction() const override { return !action.UUID.isEmpty(); }
    QString getActionUUID() const override { return action.UUID; }
    QString getThisActionUUID() const override { return action.UUID; }
    ActionData getActionData() const override { return action; }
    QString getController() const override { return controller; }
    bool isSentByRefresh() const override { return false; }
    void tryToStartMotionGraphMovie() override { ++motionStarts; }
    ImageStruct getThisImageDataStruct(QImage *) override { return ImageStruct(); }
    void setCurrentDevice(DeviceController *) override {}

    void performActionKeyDown() override { add("down"); }
    void performActionKeyUp() override { add("up"); }
    void performActionKnob(int kind, bool lift, const QString &) override
    {
        add(QStringLiteral("knob%1%2").arg(kind).arg(lift ? "+lift" : ""));
    }
    void performAction(bool down, bool up, int delay, const QString &uuid, int repeat) override
    {
        EXPECT_TRUE(down && up && delay == 50 && uuid.isEmpty() && repeat == -1);
        add("once");
    }
    void dialUp() override { add("dialUp"); }
    void onKeyDown(bool pressed) override { add(pressed ? "look+" : "look-"); }
    void updateThisPixmap() override { ++updates; }
    void sendThisPixmap() override { ++sends; }
    void sendChangedPixmap() override { ++sends; }
    void requestPreviousPage() override { add("previousPage"); }
    void requestNextPage() override { add("nextPage"); }

    void add(const QString &what) { log->append(name + QLatin1Char(' ') + what); }

    QStringList *log;
    QString name;
    int location;
    QString controller;
    ActionData action;
    int updates = 0;
    int sends = 0;
    int motionStarts = 0;
};

// A canvas showing one simulated device whose view holds recording keys; canvas signals
// are written into the same log as the keys' calls.
class CanvasFixture : public ::testing::Test
{
public:
    static constexpr int kWaitMs = 10000;

    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        log.clear();
        lines.clear();
        canvas = std::make_unique<KXActionCanvasWidget>(&mainWindow);
        canvas->setScreenLockQuery([this] { return screenLocked; });
        canvas->setKeyboardConnectDelay(0);
        // A registry of two-interface devices of the case's own: the process-wide one keeps
        // the devices of earlier cases as connected.
        registry = std::make_unique<DeviceInterfacesManage>();
        canvas->setDeviceInterfaces(registry.get());
        QObject::connect(canvas.get(), &KXActionCanvasWidget::sigSwitchToPreviousProfile, [this] { log << "scene previous"; });
        QObject::connect(canvas.get(), &KXActionCanvasWidget::sigSwitchToDefaultProfile, [this] { log << "scene default"; });
        QObject::connect(canvas.get(), &KXActionCanvasWidget::sigSwitchToNextProfile, [this] { log << "scene next"; });
        QObject::connect(canvas.get(), &KXActionCanvasWidget::sigPageRequested, [this](DeviceController *, int which, int page) {
            log << (which < 0 ? QStringLiteral("page previous")
                              : which > 0 ? QStringLiteral("page next") : QStringLiteral("page %1").arg(page));
        });
        QObject::connect(canvas.get(), &KXActionCanvasWidget::sigDeviceModeReport,
                         [this](KXDeviceDisplayWidget *, int code, int) { log << QStringLiteral("mode %1").arg(code); });
        QObject::connect(canvas.get(), &KXActionCanvasWidget::sigUpdateWindowTitleDeviceStatus,
                         [this](DeviceController *, bool shown, int status) {
                             log << QStringLiteral("title %1 %2").arg(shown).arg(status);
                         });
        QObject::connect(canvas.get(), &KXActionCanvasWidget::sigPrintLog, [this](const QString &line) { lines << line; });
    }

    void TearDown() override
    {
        canvas.reset();
        registry.reset();
        keys.clear();
        KXSimulatedDeviceHub::instance().detachAll();
        // A plug-in manager a case made on the way (and with it the plug-in lookup every key
        // asks) knows the plug-ins of that case's folders only: the next case makes its own.
        KXPluginManager::release();
        KXPluginManager::allowNewInstance();
    }

    static KXSimulatedDeviceModel modelFor(const QString &modelKey, const QString &firmware = QString())
    {
        KXSimulatedDeviceModel model =
            SimulatedDeviceStartup::descriptionForModel(modelKey).value_or(KXSimulatedDeviceModel());
        model.modelKey = modelKey;
        model.serialNumber = QStringLiteral("SER0001");
        if (!firmware.isEmpty())
            model.firmwareVersion = firmware;
        return model;
    }

    // Attaches a simulated device of the model and lets the canvas show and open it.
    KXDeviceDisplayWidget *show(const QString &modelKey, const QString &firmware = QString())
    {
        const KXSimulatedDeviceModel model = modelFor(modelKey, firmware);
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        view = arriveAs(*canvas, model);
        EXPECT_TRUE(view && view->isDeviceOpen()) << modelKey.toStdString();
        // Only what the reports cause counts.
        log.clear();
        lines.clear();
        return view;
    }

    KXDevice *device() const { return view ? ControllerTest::deviceOf(view->currentController()) : nullptr; }

    RecordingKey *addKey(const QString &name, int location, const QString &uuid = "com.example.action",
                         const QString &controller = "Keypad")
    {
        keys.push_back(std::make_unique<RecordingKey>(&log, name, location, uuid, controller));
        QList<DeviceViewKey *> plain;
        for (const auto &key : keys)
            plain.append(key.get());
        view->setDeviceViewKeys(plain);
        return keys.back().get();
    }

    // A routine multi-action whose item changes the page.
    static void makePageRoutine(RecordingKey *key)
    {
        key->action.UUID = QStringLiteral("com.quenby.trevix.multiactions.routine");
        key->action.Actions = QJsonArray{QJsonObject{{"UUID", "com.quenby.trevix.page.next"}}};
    }

    DeviceController *controller() const { return view ? view->currentController() : nullptr; }

    // A key report as the device sends it: through the device's controller and its driver to
    // the canvas.
    void press(int code, int value) { emit device()->sigHandleKeyEvents(code, value); }

    static bool processUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
    {
        return TestEnvironment::processEventsUntil(condition, timeoutMs);
    }

    QWidget mainWindow;
    std::unique_ptr<DeviceInterfacesManage> registry;
    std::unique_ptr<KXActionCanvasWidget> canvas;
    std::shared_ptr<KXSimulatedDevice> simulated;
    KXDeviceDisplayWidget *view = nullptr;
    std::vector<std::unique_ptr<RecordingKey>> keys;
    QStringList log;
    QStringList lines;
    bool screenLocked = false;
};
