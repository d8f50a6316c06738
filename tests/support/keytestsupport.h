/*
 * Gives a test a key bound to a scene on disk, with plug-in queries answered from plain tables.
 * The fixture writes and loads a basic scene, then makes a key whose profile names and paths point
 * at it. Tests act on that key and read the scene's manifest.json back to check what was stored.
 * The fake lookup installs itself as the process-wide instance, so code under test reaches it
 * without being handed it.
 */
#pragma once

#include "scenetestsupport.h"
#include "devicecontrollertestsupport.h"

#include "actions/pluginactionlookup.h"
#include "recordingplugineventsender.h"
#include "keys/globaltitlestyle.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QHash>
#include <QJsonArray>
#include <memory>
#include <mutex>

#include <QWebSocket>

namespace KeyTest {

// A multi-action record of the kind ("routine", "toggle", "LunBo", "random") with its items.
inline ActionData multiActionRecord(const char *kind, const QJsonArray &items, const QJsonObject &settings = {})
{
    ActionData action;
    // The kind becomes the last part of the UUID: "toggle" gives one that ends in
    // "multiactions.toggle".
    action.UUID = QStringLiteral("com.quenby.trevix.multiactions.") + QLatin1String(kind);
    action.ActionID = QStringLiteral("ab-cd");
    action.Settings = settings;
    action.Actions = items;
    action.States = QJsonArray{QJsonObject{}};
    return action;
}

// Plug-in lookups answered from tables the test fills.
class FakePluginLookup : public PluginActionLookup
{
public:
    // The instance is process-wide and the destructor sets it to null, so only one of these should
    // exist at a time.
    FakePluginLookup() { PluginActionLookup::setInstance(this); }
    ~FakePluginLookup() override { PluginActionLookup::setInstance(nullptr); }

    bool isPluginRemoved(const QString &model, const QString &uuid) const override
    {
        // Entries join model and UUID with a bar: model "M1" and UUID "a.b" are found as "M1|a.b".
        return removed.contains(model + QLatin1Char('|') + uuid);
    }
    QString findPluginPathByUUID(const QString &uuid) const override { return paths.value(uuid); }
    QJsonObject findActionDataFromPluginByUUID(const QString &uuid) const override { return entries.value(uuid); }
    QPointer<QWebSocket> pluginSocketByPath(const QString &path) const override
    {
        // Only the two socket tables are locked. A test that changes them while other threads may
        // ask holds socketsMutex; the other tables are filled beforehand.
        std::lock_guard<std::mutex> lock(socketsMutex);
        return sockets.value(path);
    }
    // An action that is not in the table reports version 2.
    int actionSDKVersion(const QString &uuid) const override { return sdkVersions.value(uuid, 2); }
    QPointer<QWebSocket> pluginSocketByRegistration(const QString &id) const override
    {
        std::lock_guard<std::mutex> lock(socketsMutex);
        return registrations.value(id);
    }

    QSet<QString> removed;
    QHash<QString, QString> paths;
    QHash<QString, QJsonObject> entries;
    QHash<QString, QPointer<QWebSocket>> sockets;
    QHash<QString, QPointer<QWebSocket>> registrations;
    QHash<QString, int> sdkVersions;
    mutable std::mutex socketsMutex;
};

// A loaded scene, a key bound to it, a recording plug-in sender and the plug-in lookups.
class KeyFixture : public SceneTest::StoreTest
{
protected:
    void SetUp() override
    {
        SceneTest::StoreTest::SetUp();
        GlobalTitleStyleTable::clear();
        sceneName = SceneTest::sceneName(1);
        sceneFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(sceneName, SceneTest::basicManifest()));
        // On an empty manifest the assertion leaves SetUp before a key is made, and googletest
        // does not run the test body.
        ASSERT_FALSE(store->loadProfile(sceneName).manifest.isEmpty());
        key = makeKey(QString());
    }

    void TearDown() override
    {
        // The key goes before the device its controller was obtained for, and while the fake
        // lookup is still installed.
        key.reset();
        device.reset();
        SceneTest::StoreTest::TearDown();
    }

    // A key of the given model (no device for an empty model), bound to the scene.
    std::unique_ptr<KXActionCanvasLabel> makeKey(const QString &model, int location = -1)
    {
        KXDevice *keyDevice = nullptr;
        if (!model.isEmpty()) {
            // The fixture holds one device: another call with a model destroys the former one, so
            // drop a key made for that one first.
            device = std::make_unique<KXDevice>();
            device->setCurrentDeviceUUID(model);
            keyDevice = device.get();
        }
        auto made = std::make_unique<KXActionCanvasLabel>(ControllerTest::controllerOf(keyDevice));
        made->setLocation(location);
        made->setCurrentProfileName(sceneName);
        made->setCurrentProfilePath(sceneFolder);
        made->setCurrentMainProfileName(sceneName);
        made->setCurrentMainProfilePath(sceneFolder);
        // Comes last, when the location and the scene's names and paths are already set.
        static_cast<DeviceViewSceneKey &>(*made).resetActionData();
        return made;
    }

    QJsonObject storedActions() const
    {
        // Reads the file anew on each call, so it shows what has reached the disk, not what the
        // key holds in memory.
        return SceneTest::readJson(sceneFolder + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject();
    }

    QJsonObject storedAction(const QString &coordinates) const
    {
        // An empty object means that nothing is stored at these coordinates.
        return storedActions().value(coordinates).toObject();
    }

    static ActionData pluginAction(const QString &uuid = QStringLiteral("com.example.counter.action"))
    {
        ActionData action;
        action.UUID = uuid;
        action.ActionID = QStringLiteral("1a2b-3c-4d");
        action.Name = QStringLiteral("Counter");
        action.States = QJsonArray{QJsonObject{{"Image", ""}, {"Title", "A"}}};
        return action;
    }

    QString sceneName;
    QString sceneFolder;
    // Declared before the key, so that member destruction also takes the key first.
    std::unique_ptr<KXDevice> device;
    std::unique_ptr<KXActionCanvasLabel> key;
    RecordingPluginEventSender plugins;
    FakePluginLookup lookup;
};

} // namespace KeyTest
