#pragma once

#include "scenetestsupport.h"

#include "actions/actionclock.h"
#include "actions/pluginactionlookup.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "pluginmanager/kxpluginmanager.h"
#include "recordingplugineventsender.h"
#include "screendevices/tolvaneshowwidget.h"
#include "simulatedviewtest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QUuid>

#include "screendevices/backgroundwidget.h"

#include <functional>
#include <memory>

// Plug-in actions are found (so keys run them as plug-in actions) without a plug-in manager.
class StripPluginLookup : public PluginActionLookup
{
public:
    StripPluginLookup() { PluginActionLookup::setInstance(this); }
    ~StripPluginLookup() override { PluginActionLookup::setInstance(nullptr); }
    bool isPluginRemoved(const QString &, const QString &) const override { return false; }
    QString findPluginPathByUUID(const QString &) const override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) const override { return {}; }
    QPointer<QWebSocket> pluginSocketByPath(const QString &) const override { return {}; }
    int actionSDKVersion(const QString &) const override { return 2; }
};

// A simulated Tolvane keyboard with its device view, a loaded scene and a strip widget on the
// view's device. The strip's frame timer is stopped (tests tick it) and its delayed steps
// wait in `pending` until the test runs them.
class TolvaneStripTest : public SimulatedViewTest<SceneTest::StoreTest>
{
protected:
    void SetUp() override
    {
        SimulatedViewTest<SceneTest::StoreTest>::SetUp();
        // The strip asks the plug-in manager for its items' plug-in folders; the manager's
        // lookup, installed when it is made, must not replace this test's.
        KXPluginManager::instance();
        PluginActionLookup::setInstance(&lookup);
        ActionClock::setManual(true);
        sceneName = SceneTest::sceneName(1);
    }

    void TearDown() override
    {
        strip.reset();
        ActionClock::setManual(false);
        SimulatedViewTest<SceneTest::StoreTest>::TearDown();
    }

    static QJsonObject keyRecord(int width, const QString &uuid = QStringLiteral("com.example.tolvane.key"))
    {
        return QJsonObject{{"UUID", uuid},
                           {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                           {"Name", "Key"},
                           {"Controller", "Keypad"},
                           {"Width", width},
                           {"Height", 108},
                           {"States", QJsonArray{QJsonObject{{"Title", "K"}}}}};
    }

    static QJsonObject cardRecord(int page, const QString &uuid = QStringLiteral("com.example.tolvane.card"))
    {
        return QJsonObject{{"UUID", uuid},
                           {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                           {"Name", "Card"},
                           {"Controller", "Card"},
                           {"Width", 560},
                           {"Height", 176},
                           {"SoftwareSettings", QJsonObject{{"page", page}}},
                           {"States", QJsonArray{QJsonObject{{"Title", "C"}}}}};
    }

    // The scene's manifest with the strip's items (and more top-level keys), loaded.
    void writeScene(const QJsonArray &items, const QJsonObject &extra = {}, const QJsonObject &moreActions = {})
    {
        writeNamedScene(sceneName, &sceneFolder, items, extra, moreActions);
    }

    // The same for a scene of the name given; folder takes where it lies.
    void writeNamedScene(const QString &name, QString *folder, const QJsonArray &items, const QJsonObject &extra = {},
                         const QJsonObject &moreActions = {})
    {
        QJsonObject manifest = SceneTest::basicManifest();
        QJsonObject actions = moreActions;
        actions.insert(QStringLiteral("touchbar"), QJsonObject{{"UUID", "touchbar"}, {"Actions", items}});
        manifest.insert(QStringLiteral("Actions"), actions);
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            manifest.insert(it.key(), it.value());
        *folder = QDir::toNativeSeparators(SceneTest::makeMainScene(name, manifest));
        ASSERT_FALSE(store->loadProfile(name).manifest.isEmpty());
    }

    void openKeyboard(bool viewMakesStrip = false)
    {
        DeviceViewServices::instance().createTolvaneShowWidget = nullptr;
        if (viewMakesStrip) {
            DeviceViewServices::instance().createTolvaneShowWidget = [](KXDeviceDisplayWidget *view, DeviceController *controller) {
                return new TolvaneShowWidget(controller, view);
            };
        }
        openView(QStringLiteral("Tolvane"));
        simulated->clearRequests();
    }

    // The scene with the strip's items as the device's own, and the keyboard's view opened on
    // it with the strip the view makes itself; nullptr when the view made none.
    TolvaneShowWidget *openViewsStrip(const QJsonArray &items)
    {
        writeScene(items);
        const QString serial = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Tolvane"))->serialNumber;
        Utilities::saveDeviceConfig(QStringLiteral("Tolvane"), sceneName, sceneFolder, serial, QString());
        openKeyboard(true);
        view->initPageWidget();
        return qobject_cast<TolvaneShowWidget *>(view->getTolvaneShowWidget());
    }

    void tame(TolvaneShowWidget *widget)
    {
        widget->frameTimer()->stop();
        widget->setScheduler([this](int ms, std::function<void()> step) { pending.append({ms, std::move(step)}); });
        widget->setWarning([this](const QString &, const QString &text) { warnings.append(text); });
    }

    // A strip on the view's device showing the scene.
    TolvaneShowWidget *makeStrip(const QJsonArray &items, const QJsonObject &extra = {})
    {
        writeScene(items, extra);
        if (!view)
            openKeyboard();
        strip = std::make_unique<TolvaneShowWidget>(view->currentController());
        tame(strip.get());
        load(strip.get());
        return strip.get();
    }

    void load(TolvaneShowWidget *widget)
    {
        widget->setCurrentMainProfileName(sceneName);
        widget->setCurrentMainProfilePath(sceneFolder);
        widget->updateData();
        runPending();
    }

    void runPending()
    {
        const auto steps = std::exchange(pending, {});
        for (const auto &step : steps)
            step.second();
    }

    QJsonObject storedActions() const
    {
        return SceneTest::readJson(sceneFolder + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject();
    }

    // The command records the device received, in order.
    QList<QByteArray> payloads()
    {
        settle();
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            out.append(request.record.payload);
        return out;
    }

    QString sceneName;
    QString sceneFolder;
    std::unique_ptr<TolvaneShowWidget> strip;
    QList<QPair<int, std::function<void()>>> pending;
    QStringList warnings;
    RecordingPluginEventSender plugins;
    StripPluginLookup lookup;
};
