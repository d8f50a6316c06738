/*
 * Builds a small tree of scenes on disk, opens it in a device view and records plug-in appearances
 * and view refreshes in one log, so that their order can be checked. SetUp() prepares the scene
 * names and key coordinates; the test then calls buildTree(), which creates the view that the
 * other helpers read. A simulated device can be attached only after that, and settle() then waits
 * for its writes.
 */
#pragma once

#include "keytestsupport.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "sceneeditor/kxpages.h"
#include "model/profiledata.h"
#include "testenvironment.h"

#include <QJsonArray>

#include <memory>

namespace PagesTest {

inline constexpr char kModel[] = "VelkorV3";
inline constexpr char kSerial[] = "SER0001";
inline const QString kPluginAction = QStringLiteral("com.example.counter.action");
inline const QString kFolderAction = QStringLiteral("com.quenby.trevix.profile.openchild");
inline const QString kReturnAction = QStringLiteral("com.quenby.trevix.profile.backtoparent");

// A plug-in sender that writes every appearance into one log the test also writes the
// view's own lines to, so the order of events and refreshes can be read off.
class OrderedSender : public RecordingPluginEventSender
{
public:
    // Noted before the base class handles the event, so the line stands ahead of anything logged
    // during that handling.
    void willAppear(const PluginEventContext &key) override
    {
        note("willAppear", key);
        RecordingPluginEventSender::willAppear(key);
    }
    void willDisappear(const PluginEventContext &key) override
    {
        note("willDisappear", key);
        RecordingPluginEventSender::willDisappear(key);
    }

    // Not owned, and it must be set before the first event, since note() does not check it;
    // PagesFixture does so in SetUp().
    QStringList *log = nullptr;

private:
    // A line reads, for example, "willAppear com.example.counter.action 0,1 SER0001": event,
    // action, column, row, serial number.
    void note(const char *event, const PluginEventContext &key)
    {
        log->append(QStringLiteral("%1 %2 %3,%4 %5")
                        .arg(QLatin1String(event), key.actionUUID)
                        .arg(key.column)
                        .arg(key.row)
                        .arg(key.serialNumber));
    }
};

// By default the action has one state with an empty image, and "State" 0 selects it.
inline QJsonObject action(const QString &uuid, const QString &id, const QJsonObject &settings = {},
                          const QJsonArray &states = QJsonArray{QJsonObject{{"Image", ""}}})
{
    return QJsonObject{{"UUID", uuid}, {"ActionID", id}, {"Name", "A"}, {"Settings", settings}, {"States", states},
                       {"State", 0}};
}

// The "Pages" entry is added only when given: buildTree() passes it for the main scene and leaves
// it out for the page and the folders.
inline QJsonObject manifest(const QJsonObject &actions, const QJsonObject &pages = {})
{
    QJsonObject root = SceneTest::basicManifest();
    root.insert(QStringLiteral("Actions"), actions);
    root.insert(QStringLiteral("DeviceUUID"), QLatin1String(kModel));
    root.insert(QStringLiteral("DeviceSerialNumber"), QLatin1String(kSerial));
    if (!pages.isEmpty())
        root.insert(QStringLiteral("Pages"), pages);
    return root;
}

// A main scene with two pages and, on its first page, a folder key leading three folders
// deep; every scene holds one plug-in key of its own at the first key's coordinates.
class PagesFixture : public SceneTest::StoreTest
{
protected:
    void SetUp() override
    {
        SceneTest::StoreTest::SetUp();
        sender.log = &log;
        mainName = SceneTest::sceneName(1);
        pageName = SceneTest::sceneName(2);
        folderNames = {SceneTest::sceneName(3), SceneTest::sceneName(4), SceneTest::sceneName(5)};
        // The coordinates of the first two keys of the grid.
        KXDeviceDisplayWidget probe{QString::fromLatin1(kModel), QString::fromLatin1(kSerial)};
        // A throwaway view, set up with the same model and arguments as makeView() uses, tells the
        // coordinates, so the fixture need not spell them out.
        probe.initWidget(QLatin1String(kModel), 3);
        // The grid must have at least two keys: value() gives null past the end of the list, and
        // the result is dereferenced.
        first = static_cast<const DeviceViewSceneKey &>(*probe.getActionCanvasLabelListRef().value(0)).profileStorageCoordinates();
        second = static_cast<const DeviceViewSceneKey &>(*probe.getActionCanvasLabelListRef().value(1)).profileStorageCoordinates();
    }

    void TearDown() override
    {
        // The view goes before the base fixture is torn down, so it does not outlive what that
        // fixture set up.
        view.reset();
        SceneTest::StoreTest::TearDown();
    }

    // Writes the scene tree to disk, stores it as the device's main scene and builds the view.
    void buildTree()
    {
        // The page list names only the main scene and the second page; the folders are reached
        // through the "ProfileUUID" of a folder key.
        const QJsonObject pages{{"Current", mainName}, {"Pages", QJsonArray{mainName, pageName}}};
        mainFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(
            mainName, manifest(QJsonObject{{first, action(kPluginAction, "main-1")},
                                            {second, action(kFolderAction, "main-f", {{"ProfileUUID", folderNames[0]}})}},
                               pages)));
        SceneTest::makeSubScene(mainName, pageName, manifest(QJsonObject{{first, action(kPluginAction, "page-1")}}));
        // Depth 0 writes folderNames[0] with the keys "folder-0" and "folder-f0", the latter
        // leading to folderNames[1]. Depth 2 is the last folder and gets no folder key, as there
        // is no folderNames[3]. All are made under the main scene, not inside one another.
        for (int depth = 0; depth < 3; ++depth) {
            QJsonObject actions{{first, action(kPluginAction, QStringLiteral("folder-%1").arg(depth))}};
            if (depth < 2)
                actions.insert(second, action(kFolderAction, QStringLiteral("folder-f%1").arg(depth),
                                              {{"ProfileUUID", folderNames[depth + 1]}}));
            SceneTest::makeSubScene(mainName, folderNames[depth], manifest(actions));
        }
        // A failed assertion leaves only this function, so view stays null and a test should check
        // for a fatal failure before using it.
        ASSERT_FALSE(store->loadProfile(mainName).manifest.isEmpty());
        Utilities::saveDeviceConfig(QLatin1String(kModel), mainName, mainFolder, QLatin1String(kSerial), QString());
        view = makeView(QLatin1String(kSerial));
    }

    // The caller owns the view, which must not outlive the fixture because its log connection
    // writes to the fixture's log.
    std::unique_ptr<KXDeviceDisplayWidget> makeView(const QString &serial)
    {
        auto made = std::make_unique<KXDeviceDisplayWidget>(QLatin1String(kModel), serial);
        made->initWidget(QLatin1String(kModel), 3);
        // Connected before initPageWidget(), so a refresh during the first page set-up is logged
        // too. Only the line "beginIN" counts as a refresh.
        QObject::connect(made.get(), &KXDeviceDisplayWidget::sigPrintLog, made.get(), [this](const QString &line) {
            if (line == QLatin1String("beginIN"))
                log.append(QStringLiteral("refresh"));
        });
        made->initPageWidget();
        return made;
    }

    // Searches the fixture's own view, not others made with makeView(); null when no key has these
    // coordinates.
    KXActionCanvasLabel *keyAt(const QString &coordinates) const
    {
        for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
            if (key && static_cast<const DeviceViewSceneKey &>(*key).profileStorageCoordinates() == coordinates)
                return key;
        }
        return nullptr;
    }

    QString idAt(const QString &coordinates) const
    {
        KXActionCanvasLabel *key = keyAt(coordinates);
        // The marker tells a missing key from one whose action has an empty id.
        return key ? key->getActionData().ActionID : QStringLiteral("<no key>");
    }

    // A simulated device of the fixture's model and serial, attached and opened by the view.
    void attachAndOpenSimulated()
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(QLatin1String(kModel)).value();
        model.modelKey = QLatin1String(kModel);
        // The serial number must be the one buildTree() gave the view and the saved device config.
        model.serialNumber = QLatin1String(kSerial);
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        ASSERT_TRUE(view->isDeviceOpen());
    }

    // Waits until the view's device has written everything queued.
    void settle()
    {
        // A view without a controller has nothing to write and counts as settled.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [this] { return !view->currentController() || !view->currentController()->isBusy(); }, 10000));
    }

    // Waits for the zero-delay refresh that follows a scene change.
    bool waitForRefresh()
    {
        // Looks through the whole log, so a refresh noted earlier satisfies it at once; clear the
        // log before the scene change to wait for a new one.
        return TestEnvironment::processEventsUntil([this] { return log.contains(QStringLiteral("refresh")); }, 5000);
    }

    QString mainName;
    QString pageName;
    QStringList folderNames;
    QString mainFolder;
    QString first;
    QString second;
    // Declared before sender and view, which both lead to writes into it, so it is destroyed after
    // them.
    QStringList log;
    OrderedSender sender;
    KeyTest::FakePluginLookup lookup;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    std::shared_ptr<KXSimulatedDevice> simulated;
};

} // namespace PagesTest
