/*
 * Gives the Jorsk screen tests a simulated device, a scene on disk and two ways to get the screen
 * widget. A test writes a scene first, then makes the screen, either through a device view or
 * loose without a device, and show() points it at the scene and loads it. Results are checked
 * outside the widget: storedActions() reads the manifest back from disk and framesSent() reads
 * what the simulated device recorded.
 */
#pragma once

#include "scenetestsupport.h"

#include "actions/actionclock.h"
#include "actions/pluginactionlookup.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "jorsktouchreport.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "recordingplugineventsender.h"
#include "screendevices/jorsk/jorskshowwidget.h"
#include "simulatedviewtest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QUuid>

// Plug-in actions are found (so slots run them as plug-in actions) without a plug-in manager.
class JorskPluginLookup : public PluginActionLookup
{
public:
    // The constructor registers this object for the whole process and the destructor clears the
    // entry, so two of them must not overlap: the end of one would unregister the other.
    JorskPluginLookup() { PluginActionLookup::setInstance(this); }
    ~JorskPluginLookup() override { PluginActionLookup::setInstance(nullptr); }
    bool isPluginRemoved(const QString &, const QString &) const override { return false; }
    QString findPluginPathByUUID(const QString &) const override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) const override { return {}; }
    QPointer<QWebSocket> pluginSocketByPath(const QString &) const override { return {}; }
    int actionSDKVersion(const QString &) const override { return 2; }
};

// A simulated Jorsk-family device with its device view (which makes the screen widget), a
// scene in the store and the widget's refresh timer stopped: tests tick it themselves.
class JorskScreenTest : public SimulatedViewTest<SceneTest::StoreTest>
{
protected:
    void SetUp() override
    {
        SimulatedViewTest<SceneTest::StoreTest>::SetUp();
        ActionClock::setManual(true);
        sceneName = SceneTest::sceneName(7);
    }

    void TearDown() override
    {
        // loose is declared before plugins and lookup, so as a plain member it would be destroyed
        // after them. Resetting it here lets the screen go while both still exist.
        loose.reset();
        ActionClock::setManual(false);
        SimulatedViewTest<SceneTest::StoreTest>::TearDown();
    }

    // Each call makes a new ActionID, so a test that compares IDs has to keep the record it wrote.
    static QJsonObject actionRecord(const QString &uuid, const QString &controller = QStringLiteral("Keypad"))
    {
        return QJsonObject{{"UUID", uuid},
                           {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                           {"Name", "Slot"},
                           {"Controller", controller},
                           {"States", QJsonArray{QJsonObject{{"Title", "T"}}}}};
    }

    static QJsonObject listRecord(const QString &key, const QJsonArray &items, const QJsonObject &settings = {})
    {
        return QJsonObject{{"UUID", key}, {"Actions", items}, {"Settings", settings}};
    }

    // The scene's manifest with these "Actions" members, loaded in the store.
    void writeScene(const QJsonObject &actions, const QString &name = QString(), const QString &model = QStringLiteral("Jorsk"))
    {
        QJsonObject manifest = SceneTest::basicManifest();
        manifest.insert(QStringLiteral("Actions"), actions);
        manifest.insert(QStringLiteral("DeviceUUID"), model);
        const QString folderName = name.isEmpty() ? sceneName : name;
        const QString folder = QDir::toNativeSeparators(SceneTest::makeMainScene(folderName, manifest));
        // Only the default scene sets sceneFolder; after writing a scene with a name of its own,
        // show() and storedActions() still refer to the first one.
        if (name.isEmpty())
            sceneFolder = folder;
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_FALSE(store->loadProfile(folderName).manifest.isEmpty());
    }

    // The device view of a simulated device of the model, with the screen the view makes.
    JorskShowWidget *openScreen(const QString &model = QStringLiteral("Jorsk"))
    {
        // The factory must be in place before openView(), which makes the screen through it.
        // Stopping the timer right after creation keeps it from composing frames of its own.
        DeviceViewServices::instance().createJorskShowWidget = [](KXDeviceDisplayWidget *v, DeviceController *controller,
                                                                   const QString &modelKey) -> QWidget * {
            QWidget *screen = JorskShowWidget::createForView(v, controller, modelKey);
            static_cast<JorskShowWidget *>(screen)->refreshTimer()->stop();
            return screen;
        };
        openView(model);
        // Whatever the device received while opening is dropped, so framesSent() counts from here.
        simulated->clearRequests();
        auto *screen = qobject_cast<JorskShowWidget *>(view->getJorskShowWidget());
        if (screen)
            screen->refreshTimer()->stop();
        return screen;
    }

    // A widget without a device (geometry, rows and layout only).
    JorskShowWidget *looseScreen(const QString &model = QStringLiteral("Jorsk"))
    {
        // This deletes the loose screen made before, so pointers from an earlier call are no
        // longer valid.
        loose = std::make_unique<JorskShowWidget>(nullptr, model);
        loose->refreshTimer()->stop();
        return loose.get();
    }

    void show(JorskShowWidget *screen)
    {
        // Name and path come first because updateData() loads the scene they name.
        screen->setCurrentMainProfileName(sceneName);
        screen->setCurrentMainProfilePath(sceneFolder);
        screen->updateData();
    }

    QJsonObject storedActions() const
    {
        return SceneTest::readJson(sceneFolder + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject();
    }

    // The whole frames the device received, in order.
    QList<QByteArray> framesSent()
    {
        settle();
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == ImageStructCommand::CompositeFrame)
                out.append(request.record.payload);
        return out;
    }

    QString sceneName;
    QString sceneFolder;
    std::unique_ptr<JorskShowWidget> loose;
    RecordingPluginEventSender plugins;
    JorskPluginLookup lookup;
};
