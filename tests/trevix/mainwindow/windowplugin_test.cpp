// A plug-in registered on the window's own plug-in server through a real WebSocket client,
// beside simulated devices the window shows: the titles it sets on the editor's keys and on
// the device, the presses of a first Velkor pad it hears, and one disconnect per unplug; the
// log window's lines of a refused command and of a page the token server refuses.
#include "mainwindowfixture.h"
#include "pluginservertestsupport.h"
#include "qstringprinter.h"

#include "controls/kxradiobutton.h"
#include "devicebar/kxdebugger.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "model/actiondata.h"
#include "pluginmanager/plugincode.h"
#include "pluginserver/pluginservereventsender.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QApplication>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

namespace {

const QString kFolderName = QStringLiteral("com.example.window.doVideva");
const QString kAction = QStringLiteral("com.example.window.key");

} // namespace

class WindowPluginTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The keys' plug-in events go through the window's plug-in server, as the program sets up.
        PluginEventSender::setInstance(&sender);
    }

    void TearDown() override
    {
        window.reset();
        PluginEventSender::setInstance(nullptr);
        client.reset();
        if (standIn) {
            standIn->kill();
            standIn->waitForFinished(5000);
            delete standIn.data();
        }
        MainWindowTest::TearDown();
    }

    // The window showing simulated devices of the model (the first one current), each ready.
    void showDevices(const QString &model, const QStringList &serials)
    {
        for (const QString &serial : serials)
            devices.insert(serial, attach(model, serial));
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serials.first());
        makeWindow();
        QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
        window->connectToDevices();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= serials.size(); }, kWaitMs));
    }

    // The window hears of simulated plugs and unplugs as it would of the system's, with short
    // session timings, and the plug-in is registered.
    void followPlugsAndRegisterPlugin()
    {
        window->setSessionTimings({50, 100, 0});
        followPlugs();
        registerPlugin();
    }

    // A plug-in folder declaring kAction, known to the window's plug-in manager, and a client
    // registered for it as its started code would be (a stand-in process runs meanwhile).
    void registerPlugin()
    {
        folder = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + kFolderName;
        const QJsonObject manifest{{"Actions", QJsonArray{QJsonObject{{"UUID", kAction}, {"Name", "Window key"}}}},
                                   {"CodePath", "plugin.js"},
                                   {"Name", "Window plug-in"}};
        TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        TestEnvironment::writeFile(folder + QStringLiteral("/plugin.js"), "// started by the test itself\n");
        KXPluginManager *manager = KXPluginManager::instance();
        manager->registerManifest(folder, manifest);
        standIn = new QProcess;
        standIn->setStandardOutputFile(QProcess::nullDevice());
        standIn->start(QStringLiteral("sleep"), {QStringLiteral("600")});
        ASSERT_TRUE(standIn->waitForStarted());
        PluginCode record;
        record.process = standIn;
        record.pluginUUID = manager->getPluginUUID();
        record.pluginName = kFolderName;
        record.pluginPath = QDir(folder).absolutePath();
        record.codePath = folder + QStringLiteral("/plugin.js");
        manager->setPluginCode(record.pluginUUID, record);
        client = std::make_unique<TestClient>();
        ASSERT_TRUE(client->connectTo(KXPluginServer::instance()->getServerPort()));
        pluginId = record.pluginUUID;
        client->send({{"event", "registerPlugin"}, {"uuid", record.pluginUUID}});
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return manager->getPluginCode(record.pluginUUID).webSocket != nullptr; }, kWaitMs));
    }

    // The key of the shown device at the location, or null.
    KXActionCanvasLabel *keyAt(int location) const
    {
        for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
            if (key->getLocation() == location)
                return key;
        return nullptr;
    }

    // Places the plug-in's action on the key, with a user title unless it is empty.
    QString place(KXActionCanvasLabel *key, const QString &title)
    {
        ActionData action;
        action.UUID = kAction;
        action.Name = QStringLiteral("Window key");
        action.States = QJsonArray{QJsonObject{{"Image", ""}, {"Title", title}}};
        key->setPluginFilePath(folder);
        key->setActionData(action);
        return key->getContext();
    }

    // The plug-in registered, the log window shown and the first key of the shown device
    // given the plug-in's action: the log window and the key's context.
    void openLogWindowWithPluginKey(KXDebugger *&log, QString &context)
    {
        registerPlugin();
        log = window->debugger();
        ASSERT_NE(log, nullptr);
        log->show();
        const QList<KXActionCanvasLabel *> keys = window->canvas()->getCurrentDisplayActionCanvasLabel();
        ASSERT_FALSE(keys.isEmpty());
        context = place(keys.first(), QStringLiteral("Key"));
    }

    // The picture the device received last for the key's location.
    QByteArray lastDeviceImage(const QString &serial, KXActionCanvasLabel *key) const
    {
        QByteArray last;
        for (const KXSimulatedRequest &request : devices.value(serial)->requests()) {
            if (request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == key->getLocation())
                last = request.record.payload;
        }
        return last;
    }

    int imageCount(const QString &serial, KXActionCanvasLabel *key) const
    {
        int count = 0;
        for (const KXSimulatedRequest &request : devices.value(serial)->requests())
            count += request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == key->getLocation();
        return count;
    }

    QStringList eventNames(const QStringList &wanted) const
    {
        QStringList names;
        for (int i = 0; i < client->frames.size(); ++i) {
            const QString name = client->frameAt(i).value("event").toString();
            if (wanted.contains(name))
                names << name;
        }
        return names;
    }

    PluginServerEventSender sender;
    QHash<QString, std::shared_ptr<KXSimulatedDevice>> devices;
    std::unique_ptr<TestClient> client;
    QString pluginId;
    QPointer<QProcess> standIn;
    QString folder;
};

// The plug-in's title on a key that has the user's title: the editor's picture shows the title
// and, on the line below, the plug-in's text; the device shows the user's title alone.
TEST_F(WindowPluginTest, TheEditorShowsTheUsersTitleAboveThePluginsTitleAndTheDeviceTheTitleAlone)
{
    showDevices(QStringLiteral("Tazmer"), {QStringLiteral("TTL1")});
    registerPlugin();
    const QList<KXActionCanvasLabel *> keys = window->canvas()->getCurrentDisplayActionCanvasLabel();
    ASSERT_GE(keys.size(), 4);
    KXActionCanvasLabel *titled = keys.at(0);
    KXActionCanvasLabel *twoLines = keys.at(1);
    KXActionCanvasLabel *titleOnly = keys.at(2);
    KXActionCanvasLabel *pluginOnly = keys.at(3);
    const QString context = place(titled, QStringLiteral("Key"));
    place(twoLines, QStringLiteral("Key\nLive"));
    place(titleOnly, QStringLiteral("Key"));
    const QString untitled = place(pluginOnly, QString());
    ASSERT_EQ(titled->size(), twoLines->size());
    const QImage before = titled->pixmap().toImage();
    ASSERT_EQ(before, titleOnly->pixmap().toImage());

    // The key with the title alone writes its picture: the device's picture to compare with.
    const int sentTitleOnly = imageCount(QStringLiteral("TTL1"), titleOnly);
    titleOnly->sendThisPixmap();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return imageCount(QStringLiteral("TTL1"), titleOnly) > sentTitleOnly; }, kWaitMs));
    const int sent = imageCount(QStringLiteral("TTL1"), titled);
    client->send({{"event", "setTitle"}, {"context", context}, {"payload", QJsonObject{{"title", "Live"}}}});
    client->send({{"event", "setTitle"}, {"context", untitled}, {"payload", QJsonObject{{"title", "Live"}}}});
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return pluginOnly->getTmpDisplayString() == QStringLiteral("Live"); }, kWaitMs));
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return imageCount(QStringLiteral("TTL1"), titled) > sent; }, kWaitMs));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        return !window->canvas()->currentDeviceWidget()->currentController()->isBusy();
    }, kWaitMs));

    // The editor: two lines, as a key whose own title has them.
    EXPECT_NE(titled->pixmap().toImage(), before);
    EXPECT_EQ(titled->pixmap().toImage(), twoLines->pixmap().toImage());
    EXPECT_EQ(titled->getThisImage(false), twoLines->getThisImage(false)) << "the inspector's picture as well";
    // The device: the user's title alone, the plug-in's text only where there is no title.
    EXPECT_EQ(lastDeviceImage(QStringLiteral("TTL1"), titled), lastDeviceImage(QStringLiteral("TTL1"), titleOnly));
    EXPECT_EQ(titled->getThisImage(true), titleOnly->getThisImage(true));
    EXPECT_NE(pluginOnly->getThisImage(true), titleOnly->getThisImage(true));
    EXPECT_EQ(pluginOnly->getThisImage(true), pluginOnly->getThisImage(false));
}

// A command of the plug-in that the window refuses is told in the log window, with its reason.
TEST_F(WindowPluginTest, ARefusedImageOfThePluginIsToldInTheLogWindow)
{
    showDevices(QStringLiteral("Tazmer"), {QStringLiteral("LOG1")});
    KXDebugger *log = nullptr;
    QString context;
    ASSERT_NO_FATAL_FAILURE(openLogWindowWithPluginKey(log, context));
    client->send({{"event", "setImage"}, {"context", context}, {"payload", QJsonObject{{"image", "../outside.png"}}}});
    const auto told = [&] {
        return log->lines().filter(QStringLiteral("setImage: image \"../outside.png\"")).size() == 1;
    };
    EXPECT_TRUE(TestEnvironment::processEventsUntil(told, kWaitMs)) << log->lines().join('\n').toStdString();
}

// The plug-in's colours for its key's light strip go to the pad, and the log window tells how
// many bytes went.
TEST_F(WindowPluginTest, ThePluginsLightStripColoursAreToldInTheLogWindow)
{
    showDevices(QStringLiteral("Tazmer"), {QStringLiteral("RGB1")});
    KXDebugger *log = nullptr;
    QString context;
    ASSERT_NO_FATAL_FAILURE(openLogWindowWithPluginKey(log, context));
    client->send({{"event", "setRGB"}, {"context", context}, {"payload", QJsonObject{{"RGB", QJsonArray{1, 2, 3}}}}});
    const auto told = [&] { return log->lines().filter(QStringLiteral("发送灯控的数组 3")).size() == 1; };
    EXPECT_TRUE(TestEnvironment::processEventsUntil(told, kWaitMs)) << log->lines().join('\n').toStdString();
}

// A page of another site that knocks at the account's token server is refused, and the log
// window says so.
TEST_F(MainWindowTest, ATokenServerRefusalIsToldInTheLogWindow)
{
    makeWindow();
    KXDebugger *log = window->debugger();
    ASSERT_NE(log, nullptr);
    log->show();
    const quint16 port = KXWebsocketServer::instance()->serverPort();
    if (port == 0)
        GTEST_SKIP() << "the token server's port is taken";
    QWebSocket page(QStringLiteral("https://evil.example.net"));
    page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    const auto told = [&] {
        return !log->lines().filter(QStringLiteral("Token server refused a page from \"https://evil.example.net\"")).isEmpty();
    };
    EXPECT_TRUE(TestEnvironment::processEventsUntil(told, kWaitMs)) << log->lines().join('\n').toStdString();
}

// The first Velkor pad runs its key in one step on the press: the plug-in hears one keyDown and
// one keyUp for the press, and nothing for the release (a second run would fire the action
// twice for one press).
TEST_F(WindowPluginTest, AFirstVelkorPadRunsItsKeyOncePerPhysicalPress)
{
    const QString model = QStringLiteral("Trevix[Velkor]");
    showDevices(model, {QStringLiteral("VEL1")});
    registerPlugin();
    const int code = 3;
    const int nextCode = 4;
    KXActionCanvasLabel *key = keyAt(Utilities::mapToSoftwareLocation(model, code));
    KXActionCanvasLabel *next = keyAt(Utilities::mapToSoftwareLocation(model, nextCode));
    ASSERT_TRUE(key && next && key != next);
    const QString context = place(key, QStringLiteral("Key"));
    const QString nextContext = place(next, QStringLiteral("Next"));
    const auto eventsOf = [this](const QString &keyContext) {
        QStringList names;
        for (int i = 0; i < client->frames.size(); ++i) {
            const QJsonObject frame = client->frameAt(i);
            const QString name = frame.value("event").toString();
            if (frame.value("context").toString() == keyContext && (name == "keyDown" || name == "keyUp"))
                names << name;
        }
        return names;
    };
    const QStringList press{QStringLiteral("keyDown"), QStringLiteral("keyUp")};

    devices.value(QStringLiteral("VEL1"))->injectKeyEvent(code, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return eventsOf(context).size() == 2; }, kWaitMs))
        << client->frames.join('\n').toStdString();
    EXPECT_EQ(eventsOf(context), press);
    devices.value(QStringLiteral("VEL1"))->injectKeyEvent(code, 0);
    // The next key's press comes after the release on the same road: once its keyUp is in,
    // whatever the release sent is in too.
    devices.value(QStringLiteral("VEL1"))->injectKeyEvent(nextCode, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return eventsOf(nextContext).size() == 2; }, kWaitMs));
    EXPECT_EQ(eventsOf(context), press);
}

// One unplug sends the plug-in one deviceDidDisconnect, for the device that went away (the
// device's lost connection and the system's removal report are one event); its return one
// deviceDidConnect.
TEST_F(WindowPluginTest, OneUnplugSendsOneDisconnectForTheDeviceThatWentAway)
{
    showDevices(QStringLiteral("Tazmer"), {QStringLiteral("HOT1"), QStringLiteral("HOT2")});
    followPlugsAndRegisterPlugin();
    const QStringList connection{QStringLiteral("deviceDidConnect"), QStringLiteral("deviceDidDisconnect")};
    // A registering plug-in hears of both devices first.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return framesOf(*client, QStringLiteral("deviceDidConnect")).size() == 2; }, kWaitMs));
    client->frames.clear();

    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    KXSimulatedDeviceHub::instance().detach(devices.take(QStringLiteral("HOT1")));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return eventNames(connection).size() >= 1; }, kWaitMs));
    // Back again: whatever the unplug sent came before this connect.
    devices.insert(QStringLiteral("HOT1"), attach(QStringLiteral("Tazmer"), QStringLiteral("HOT1")));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= 1; }, kWaitMs));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return eventNames(connection).contains(connection.first()); },
                                                    kWaitMs));

    EXPECT_EQ(eventNames(connection), (QStringList{QStringLiteral("deviceDidDisconnect"), QStringLiteral("deviceDidConnect")}));
    const QList<QJsonObject> gone = framesOf(*client, QStringLiteral("deviceDidDisconnect"));
    const QList<QJsonObject> back = framesOf(*client, QStringLiteral("deviceDidConnect"));
    ASSERT_EQ(gone.size(), 1);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(gone.first().value("device"), back.first().value("device")) << "the device that went away";
    EXPECT_FALSE(gone.first().value("device").toString().isEmpty());
    KXDeviceDisplayWidget *other = window->canvas()->getDeviceWidget(QStringLiteral("Tazmer"), QStringLiteral("HOT2"));
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->isDeviceOpen()) << "the other device stays";
}

// A lamp controller has no view: plugged in, the window keeps a device object for it and the
// plug-in hears of it by its ids; unplugged, it is released and the plug-in hears one
// deviceDidDisconnect for it; plugged in again, it is there again.
TEST_F(WindowPluginTest, AnUnpluggedLampIsReleasedAndThePluginHearsOneDisconnect)
{
    showDevices(QStringLiteral("Tazmer"), {QStringLiteral("PAD1")});
    followPlugsAndRegisterPlugin();
    const QStringList connection{QStringLiteral("deviceDidConnect"), QStringLiteral("deviceDidDisconnect")};
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return framesOf(*client, QStringLiteral("deviceDidConnect")).size() == 1; }, kWaitMs));
    client->frames.clear();

    KXSimulatedDeviceModel lamp;
    lamp.vendorId = 0x6603;
    lamp.productId = 0x0001;
    lamp.serialNumber = QStringLiteral("LAMP1");
    std::shared_ptr<KXSimulatedDevice> plugged = KXSimulatedDeviceHub::instance().attach(lamp);
    KXActionCanvasWidget *canvas = window->canvas();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return canvas->lampDeviceList().size() == 1 && eventNames(connection).size() == 1; }, kWaitMs));
    EXPECT_TRUE(canvas->getDeviceWidget(QString(), lamp.serialNumber) == nullptr) << "a lamp has no view";
    const QPointer<DeviceController> opened = canvas->lampDeviceList().first();
    ASSERT_TRUE(opened && opened->isOpen());
    const QString lampId = framesOf(*client, QStringLiteral("deviceDidConnect")).first().value("device").toString();
    EXPECT_FALSE(lampId.isEmpty());
    client->frames.clear();

    KXSimulatedDeviceHub::instance().detach(plugged);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return canvas->lampDeviceList().isEmpty(); }, kWaitMs));
    EXPECT_FALSE(opened) << "its device object is released";
    // Back again: whatever the unplug sent came before this connect.
    plugged = KXSimulatedDeviceHub::instance().attach(lamp);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return canvas->lampDeviceList().size() == 1 && eventNames(connection).contains(connection.first()); },
        kWaitMs));
    EXPECT_EQ(eventNames(connection), (QStringList{QStringLiteral("deviceDidDisconnect"), QStringLiteral("deviceDidConnect")}));
    const QList<QJsonObject> gone = framesOf(*client, QStringLiteral("deviceDidDisconnect"));
    ASSERT_EQ(gone.size(), 1);
    EXPECT_EQ(gone.first().value("device").toString(), lampId) << "the lamp that went away";
    KXDeviceDisplayWidget *pad = canvas->getDeviceWidget(QStringLiteral("Tazmer"), QStringLiteral("PAD1"));
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->isDeviceOpen()) << "the pad stays";
}

// The plug-in shows a scene of its own on the device: every key of the scene left hears once
// that it disappears, as a page change tells it once.
TEST_F(WindowPluginTest, APluginsSceneSwitchTellsEachKeyOfTheSceneLeftOnceThatItDisappears)
{
    showDevices(QStringLiteral("Tazmer"), {QStringLiteral("SWT1")});
    registerPlugin();
    const QList<KXActionCanvasLabel *> keys = window->canvas()->getCurrentDisplayActionCanvasLabel();
    ASSERT_GE(keys.size(), 3);
    const QStringList contexts{place(keys.at(0), QStringLiteral("A")), place(keys.at(1), QStringLiteral("B")),
                               place(keys.at(2), QString())};
    KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(QStringLiteral("Tazmer"), QStringLiteral("SWT1"));
    ASSERT_TRUE(view && view->pageBar());

    // A scene the plug-in installed on the device.
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData created = store->createProfile(QStringLiteral("Tazmer"), QStringLiteral("SWT1"));
    ASSERT_FALSE(created.folderName.isEmpty());
    ASSERT_TRUE(store->modifyLoadedProfile(created.folderName, created.folderPath, "test", [](QJsonObject &root) {
        root.insert(QStringLiteral("InstalledByPluginUUID"), kFolderName);
        root.insert(QStringLiteral("PreconfiguredName"), QStringLiteral("Window/Tour"));
        return true;
    }));
    ASSERT_NE(view->pageBar()->getCurrentMainProfileName(), created.folderName);
    // Imported without switching to it: the scene bar lists it.
    window->onPluginProfileImported(QStringLiteral("Tazmer"),
                                    ProfileInformation(created.folderName, created.folderPath, created.DeviceUUID,
                                                       created.Name, QString(), created.DeviceSerialNumber),
                                    false);

    const QString device = Utilities::getDeviceInfo(QStringLiteral("Tazmer"), QStringLiteral("SWT1")).value("id").toString();
    client->send({{"event", "switchToProfile"}, {"context", contexts.first()}, {"device", device},
                  {"payload", QJsonObject{{"profile", "Window/Tour"}}}});
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return view->pageBar()->getCurrentMainProfileName() == created.folderName; }, kWaitMs));
    // A reply after the switch: every frame the switch sent has arrived before it.
    const int before = client->frames.size();
    client->send({{"event", "getGlobalSettings"}, {"context", pluginId}});
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            for (int i = before; i < client->frames.size(); ++i)
                if (client->frameAt(i).value("event").toString() == QLatin1String("didReceiveGlobalSettings"))
                    return true;
            return false;
        },
        kWaitMs));
    for (const QString &context : contexts) {
        int told = 0;
        for (int i = 0; i < client->frames.size(); ++i) {
            const QJsonObject frame = client->frameAt(i);
            told += frame.value("event").toString() == QLatin1String("willDisappear")
                    && frame.value("context").toString() == context;
        }
        EXPECT_EQ(told, 1) << context.toStdString();
    }
}

// The plug-in hears of every item the touch strip shows: an item pasted from the item menu, the
// items left after one is deleted with the Delete key (the row is loaded again) and the items of
// a scene the user comes back to; a touch never reaches an item the plug-in was told is gone.
TEST_F(WindowPluginTest, EveryItemTheTouchStripShowsIsAnnouncedToItsPlugin)
{
    Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("STR1"), true);
    showDevices(QStringLiteral("PirrelPro"), {QStringLiteral("STR1")});
    registerPlugin();
    KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(QStringLiteral("PirrelPro"), QStringLiteral("STR1"));
    ASSERT_TRUE(view && view->touchStrip());
    KXActionTouchBarWidget *strip = view->touchStrip();
    strip->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strip->window()));

    // The last of willAppear and willDisappear the plug-in heard for the context.
    const auto lastAppearance = [&](const QString &context) {
        QString last;
        for (int i = 0; i < client->frames.size(); ++i) {
            const QJsonObject frame = client->frameAt(i);
            const QString event = frame.value("event").toString();
            if (frame.value("context").toString() == context
                && (event == QLatin1String("willAppear") || event == QLatin1String("willDisappear")))
                last = event;
        }
        return last;
    };
    const auto rowContexts = [&] {
        QStringList contexts;
        for (KXActionCanvasLabel *item : strip->getListLable())
            contexts << item->getContext();
        return contexts;
    };
    const auto allAnnounced = [&] {
        const QStringList contexts = rowContexts();
        return !contexts.isEmpty()
            && std::all_of(contexts.begin(), contexts.end(),
                           [&](const QString &context) { return lastAppearance(context) == QLatin1String("willAppear"); });
    };
    const auto chooseFromItemMenu = [&](KXActionCanvasLabel *item, int entry) {
        QTest::mousePress(item, Qt::RightButton);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_LT(entry, menu->actions().size());
        QAction *action = menu->actions().at(entry);
        menu->hide();
        action->trigger();
        QApplication::processEvents();
    };

    // Two items dropped from the action list.
    for (int i = 0; i < 2; ++i) {
        QMimeData mime;
        mime.setObjectName(QStringLiteral("kxAction"));
        mime.setProperty("kxActionData", QJsonObject{{"UUID", kAction}, {"Name", "Window key"},
                                                     {"States", QJsonArray{QJsonObject{}}}});
        mime.setProperty("kxPluginName", kFolderName);
        QDragEnterEvent enter(QPoint(300, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(300, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &drop);
    }
    ASSERT_EQ(strip->getListLable().size(), 2);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(allAnnounced, kWaitMs)) << "dropped items";

    // Copy and paste from the item menu: a third item with a context of its own.
    ASSERT_NO_FATAL_FAILURE(chooseFromItemMenu(strip->getListLable().at(0), 1));
    ASSERT_NO_FATAL_FAILURE(chooseFromItemMenu(strip->getListLable().at(0), 2));
    ASSERT_EQ(strip->getListLable().size(), 3);
    EXPECT_TRUE(TestEnvironment::processEventsUntil(allAnnounced, kWaitMs)) << "the pasted item";

    // The first item selected and deleted with the Delete key: the two left are shown again.
    const QString deleted = strip->getListLable().at(0)->getContext();
    QTest::mouseClick(strip->getListLable().at(0), Qt::LeftButton);
    QTest::keyClick(strip, Qt::Key_Delete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(strip->getListLable().size(), 2);
    ASSERT_FALSE(rowContexts().contains(deleted));
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return allAnnounced() && lastAppearance(deleted) == QLatin1String("willDisappear"); }, kWaitMs))
        << "the items left after a deletion";

    // Another scene, then back to the first one: its two items are there again.
    const QStringList shown = rowContexts();
    KXDeviceProfileManageWidget *bar = window->sceneBar();
    const QPointer<KXRadioButton> first = bar->getCurrentClickedButton();
    ASSERT_TRUE(first);
    bar->findChild<QPushButton *>(QStringLiteral("createProfileButton"))->click();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return strip->getListLable().isEmpty(); }, kWaitMs));
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return lastAppearance(shown.at(0)) == QLatin1String("willDisappear"); }, kWaitMs));
    ASSERT_TRUE(first);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return rowContexts() == shown; }, kWaitMs));
    EXPECT_TRUE(TestEnvironment::processEventsUntil(allAnnounced, kWaitMs)) << "the items of the scene shown again";
}
