#pragma once

#include "scenetestsupport.h"
#include "devicecontrollertestsupport.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/globaltitlestyle.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "model/utilities_actions.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "pluginmanager/kxpluginmanager.h"
#include "recordingplugineventsender.h"
#include "testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include <memory>

namespace MultiActionTest {

inline const QString kCounter = QStringLiteral("com.example.counter.action");
inline const QString kKnobOnly = QStringLiteral("com.example.counter.knob");
inline const QString kNotInMulti = QStringLiteral("com.example.counter.single");
inline const QString kPluginFolderName = QStringLiteral("com.example.counter.doVideva");

// A loaded scene, the real plug-in manager over the source tree's built-in plug-ins and one
// installed plug-in, and a multi-action key of the scene; plug-in events are recorded.
class EditorTest : public SceneTest::StoreTest
{
public:
    void SetUp() override
    {
        SceneTest::StoreTest::SetUp();
        GlobalTitleStyleTable::clear();
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::buildEditionId());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        installCounterPlugin();
        KXPluginManager::allowNewInstance();
        manager = KXPluginManager::instance();
        manager->setPrivatePluginsPath(TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins/"));
        manager->setNodeProgram(QStringLiteral("/bin/true"));
        manager->getPrivatePluginsData();
        manager->getThirdPartyPluginsData();
        sceneName = SceneTest::sceneName(1);
        sceneFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(sceneName, SceneTest::basicManifest()));
        ASSERT_FALSE(store->loadProfile(sceneName).manifest.isEmpty());
        QApplication::clipboard()->clear();
    }

    void TearDown() override
    {
        keys.clear();
        devices.clear();
        KXPluginManager::release();
        KXPluginManager::allowNewInstance(); // the next test gets a manager of its own
        SceneTest::StoreTest::TearDown();
    }

    static void installCounterPlugin()
    {
        const QJsonArray actions{
            QJsonObject{{"UUID", kCounter}, {"Name", "Counter"}, {"Icon", "images/counter"},
                        {"States", QJsonArray{QJsonObject{{"Image", "images/counter"}}}}},
            QJsonObject{{"UUID", kKnobOnly}, {"Name", "Dial"}, {"Icon", "images/dial"}, {"Controllers", QJsonArray{"Knob"}},
                        {"States", QJsonArray{QJsonObject{{"Image", "images/dial"}}}}},
            QJsonObject{{"UUID", kNotInMulti}, {"Name", "Single"}, {"Icon", "images/single"},
                        {"SupportedInMultiActions", false}, {"States", QJsonArray{QJsonObject{}}}}};
        const QJsonObject manifest{{"Name", "Counter"}, {"Version", "1.0"}, {"Category", "Counters"},
                                   {"CodePath", "main.js"}, {"Actions", actions}};
        TestEnvironment::writeFile(Utilities::getTrevixPluginsPath() + QLatin1Char('/') + kPluginFolderName
                                       + QStringLiteral("/manifest.json"),
                                   QJsonDocument(manifest).toJson());
    }

    // A key of the model holding a multi-action of the kind with the given sub-actions.
    KXActionCanvasLabel *multiActionKey(const QString &kindUuid, const QJsonArray &items, const QString &model,
                                        const QJsonObject &settings = {}, int location = 1)
    {
        auto device = std::make_unique<KXDevice>();
        device->setCurrentDeviceUUID(model);
        auto key = std::make_unique<KXActionCanvasLabel>(ControllerTest::controllerOf(device.get()));
        key->setLocation(location);
        key->setCurrentProfileName(sceneName);
        key->setCurrentProfilePath(sceneFolder);
        key->setCurrentMainProfileName(sceneName);
        key->setCurrentMainProfilePath(sceneFolder);
        static_cast<DeviceViewSceneKey &>(*key).resetActionData();
        ActionData action;
        action.UUID = kindUuid;
        action.ActionID = QStringLiteral("ab-cd-%1").arg(location);
        action.Settings = settings;
        action.Actions = items;
        action.States = QJsonArray{QJsonObject{}};
        action.coordinates = ActionData::coordinatesText(0, location - 1);
        key->setActionData(action);
        devices.push_back(std::move(device));
        keys.push_back(std::move(key));
        return keys.back().get();
    }

    // What the scene file holds for the key now.
    QJsonArray storedItems(KXActionCanvasLabel *key) const
    {
        const QJsonObject actions =
            SceneTest::readJson(sceneFolder + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject();
        return actions.value(key->getActionData().coordinates).toObject().value(QStringLiteral("Actions")).toArray();
    }

    static QJsonObject item(const QString &uuid, const QString &id, const QJsonObject &settings = {},
                            const QString &controller = QStringLiteral("Keypad"))
    {
        return QJsonObject{{"UUID", uuid}, {"ActionID", id}, {"Name", id}, {"Settings", settings}, {"State", 0},
                           {"States", QJsonArray{QJsonObject{{"Title", id}}}}, {"Controller", controller}};
    }

    static QStringList ids(const QJsonArray &items)
    {
        QStringList out;
        for (const QJsonValue &value : items)
            out << value.toObject().value(QStringLiteral("ActionID")).toString();
        return out;
    }

    // The action list's drag of one action of a plug-in folder.
    static std::unique_ptr<QMimeData> actionListDrag(const QJsonObject &entry, const QString &pluginRoot,
                                                     const QString &pluginFolder, const QJsonObject &manifest = {})
    {
        auto mime = std::make_unique<QMimeData>();
        mime->setObjectName(QStringLiteral("kxAction"));
        mime->setProperty("kxActionData", entry);
        mime->setProperty("kxPluginData", manifest);
        mime->setProperty("kxPluginDirPath", pluginRoot);
        mime->setProperty("kxPluginName", pluginFolder);
        return mime;
    }

    // The built-in manifest entry of an action type.
    QJsonObject builtInEntry(const QString &uuid) const { return manager->findActionDataFromPluginByUUID(uuid); }

    KXPluginManager *manager = nullptr;
    QString sceneName;
    QString sceneFolder;
    RecordingPluginEventSender plugins;
    std::vector<std::unique_ptr<KXDevice>> devices;
    std::vector<std::unique_ptr<KXActionCanvasLabel>> keys;
};

// Sends an outside drag's enter and drop to the list, as the toolkit delivers them once the
// viewport declined: to the list itself. Whether the drop was taken.
inline bool dropOnList(KXMultiActionListWidget &list, const QMimeData *mime, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(&list, &drop);
    return drop.isAccepted();
}

} // namespace MultiActionTest
