// Folder scenes and touch-strip menus a plug-in opens: the folder manifest rewrite on real
// files, names that would lead out of the plug-in's folder, and the key signals.
#include "plugincommandstestsupport.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "pluginserver/pluginservereventsender.h"

#include <QScopeGuard>

// A folder scene's name ends with the scene suffix, as the scene store loads it.
constexpr const char *kFolder = "Folder.riDuzoziv";

class PluginFolderTest : public PluginCommandCanvasTest
{
protected:
    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        showDevice("SER-A");
        key = keyOf("SER-A", 0);
        context = place(key);
        static_cast<DeviceViewSceneKey &>(*key).setSettings({{"ProfileUUID", kFolder}});
        manifestPath = pluginFolder + "/" + kFolder + "/manifest.json";
        const QJsonObject manifest{
            {"Name", "Folder"},
            {"Actions", QJsonObject{{"0,0", QJsonObject{{"UUID", kAction}, {"Settings", QJsonObject{{"old", 1}}}}},
                                    {"1,0", QJsonObject{{"UUID", "com.other.action"}, {"Settings", QJsonObject{{"keep", 2}}}}},
                                    {"2,0", QJsonObject{{"UUID", kAction}, {"Settings", QJsonObject{}}}}}}};
        TestEnvironment::writeFile(manifestPath, QJsonDocument(manifest).toJson());
        QObject::connect(key, &KXActionCanvasLabel::doubleClickedFolderAction,
                         [this](const ActionData &, bool plugin) { opened << plugin; });
    }

    QJsonObject actionsOnDisk() const
    {
        QFile file(manifestPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value("Actions").toObject();
    }

    KXActionCanvasLabel *key = nullptr;
    QString context;
    QString manifestPath;
    QList<bool> opened;
};

TEST_F(PluginFolderTest, SwitchToFolderRewritesTheActionsOfThePluginAndOpensTheFolder)
{
    auto client = plugin();
    client->send({{"event", "onSwitchToFolderProfile"}, {"context", context}, {"action", kAction},
                  {"payload", QJsonObject{{"settings", QJsonObject{{"fresh", true}}}}}});
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<bool>{true});
    const QJsonObject actions = actionsOnDisk();
    EXPECT_EQ(actions.value("0,0").toObject().value("Settings").toObject(), QJsonObject({{"fresh", true}}));
    EXPECT_EQ(actions.value("2,0").toObject().value("Settings").toObject(), QJsonObject({{"fresh", true}}));
    EXPECT_EQ(actions.value("1,0").toObject().value("Settings").toObject(), QJsonObject({{"keep", 2}}));

    // The view shows the folder: its first key (the same key object) holds the folder's record with the new settings.
    KXActionCanvasLabel *shown = keyOf("SER-A", 0);
    ASSERT_TRUE(waitUntil([&] { return shown->getSettings(-2) == QJsonObject({{"fresh", true}}); }));

    // Without "settings" the records get an empty object and the folder still opens (here from
    // that key of the folder, naming its own folder).
    static_cast<DeviceViewSceneKey &>(*shown).setSettings({{"ProfileUUID", kFolder}});
    canvas->onSwitchFolderProfile(shown->getContext(), kAction, QString(), QJsonObject());
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(actionsOnDisk().value("0,0").toObject().value("Settings").toObject().isEmpty());
}

// "ProfileUUID" is set by the plug-in: it names one folder inside the plug-in's folder.
TEST_F(PluginFolderTest, FolderNamesLeadingOutOfThePluginFolderAreRefused)
{
    const QString outside = QFileInfo(pluginFolder).absolutePath() + "/victim";
    const QByteArray original = R"({"Actions":{"0,0":{"UUID":"com.example.looks.key","Settings":{"mine":1}}}})";
    TestEnvironment::writeFile(outside + "/manifest.json", original);
    QStringList refused;
    QObject::connect(canvas.get(), &KXActionCanvasWidget::sigPluginCommandRefused,
                     [&](const QString &reason) { refused << reason; });
    for (const QString name : {"../victim", "..", "Folder.riDuzoziv/../../victim", "/tmp", "..\\victim"}) {
        static_cast<DeviceViewSceneKey &>(*key).setSettings({{"ProfileUUID", name}});
        canvas->onSwitchFolderProfile(context, kAction, QString(), {{"evil", true}});
    }
    EXPECT_EQ(refused.size(), 5);
    EXPECT_TRUE(opened.isEmpty());
    QFile file(outside + "/manifest.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
}

// A folder the scene store refuses as a scene (its name lacks the scene suffix) is refused
// before anything is written: its manifest keeps its bytes and nothing opens.
TEST_F(PluginFolderTest, AFolderThatIsNoSceneIsRefusedWithItsManifestUntouched)
{
    const QByteArray original = R"({"Actions":{"0,0":{"UUID":"com.example.looks.key","Settings":{"mine":1}}}})";
    TestEnvironment::writeFile(pluginFolder + "/plain/manifest.json", original);
    static_cast<DeviceViewSceneKey &>(*key).setSettings({{"ProfileUUID", "plain"}});
    QStringList refused;
    QObject::connect(canvas.get(), &KXActionCanvasWidget::sigPluginCommandRefused,
                     [&](const QString &reason) { refused << reason; });
    auto client = plugin();
    client->send({{"event", "onSwitchToFolderProfile"}, {"context", context}, {"action", kAction},
                  {"payload", QJsonObject{{"settings", QJsonObject{{"fresh", true}}}}}});
    ASSERT_TRUE(waitUntil([&] { return !refused.isEmpty(); }));
    EXPECT_TRUE(refused.first().contains("plain")) << refused.first().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    QFile file(pluginFolder + "/plain/manifest.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
}

TEST_F(PluginFolderTest, WhatOpensNothing)
{
    // No such key, no "ProfileUUID", a folder without manifest.
    canvas->onSwitchFolderProfile("nokey", kAction, QString(), {});
    static_cast<DeviceViewSceneKey &>(*key).setSettings({});
    canvas->onSwitchFolderProfile(context, kAction, QString(), {});
    static_cast<DeviceViewSceneKey &>(*key).setSettings({{"ProfileUUID", "Missing.riDuzoziv"}});
    canvas->onSwitchFolderProfile(context, kAction, QString(), {});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PluginFolderTest, ReturnMenusAndGatheringReachTheKeysSignals)
{
    // Only the key's signals count here: the view's own return to the main scene (which
    // reloads the keys from disk, and this key's action lives in memory only) is tested with
    // the view's pages.
    if (KXDeviceDisplayWidget *view = canvas->getDeviceWidget(key->getCurrentDeviceUUID(), QStringLiteral("SER-A")))
        QObject::disconnect(key, &KXActionCanvasLabel::doubleClickedReturnAction, view, nullptr);
    QStringList emitted;
    QObject::connect(key, &KXActionCanvasLabel::doubleClickedReturnAction,
                     [&](const ActionData &, bool plugin) { emitted << QString("return %1").arg(plugin); });
    QObject::connect(key, &KXActionCanvasLabel::doubleClickedFolderTouchbarAction,
                     [&](const QJsonArray &actions, bool plugin) {
                         emitted << QString("menu %1 %2").arg(actions.size()).arg(plugin);
                     });
    QObject::connect(key, &KXActionCanvasLabel::doubleClickedReturnTouchbarAction,
                     [&](const ActionData &, bool plugin) { emitted << QString("menu-return %1").arg(plugin); });
    QObject::connect(key, &KXActionCanvasLabel::sigTouchbarEnterGatheringEvent,
                     [&](KXActionCanvasLabel *) { emitted << "gathering"; });
    auto client = plugin();
    const auto send = [&](const QString &event, const QJsonObject &payload = {}) {
        client->send({{"event", event}, {"context", context}, {"action", kAction}, {"payload", payload}});
    };
    send("onSwitchFromFolderProfile");
    send("openTouchbarSecondaryMenu", {{"actions", QJsonArray{QJsonObject{}, QJsonObject{}}}});
    send("exitTouchbarSecondaryMenu");
    send("enterGatheringEvent");
    ASSERT_TRUE(waitUntil([&] { return emitted.size() == 4; }));
    EXPECT_EQ(emitted, (QStringList{"return 1", "menu 2 1", "menu-return 1", "gathering"}));
    canvas->onTouchbarEnterGatheringEvent(context, "com.other.action", QString());
    EXPECT_EQ(emitted.size(), 4);
}

// The items of a Pirrel Pro's touch strip are keys of their plug-in too: a plug-in widens
// one of its items, the finger slides and lifts on the return button, and the strip shows
// and keeps what it had.
TEST_F(PluginFolderTest, APluginGathersItsTouchStripItemAndTheStripKeepsItsItems)
{
    constexpr const char *kPirrel = "PirrelProE";
    Utilities::setTouchBarMode(kPirrel, "SER-P", true);
    const std::shared_ptr<KXSimulatedDevice> device = showDevice("SER-P", kPirrel);
    KXDeviceDisplayWidget *view = canvas->getDeviceWidget(kPirrel, "SER-P");
    ASSERT_TRUE(view && view->touchStrip());
    KXActionTouchBarWidget *strip = view->touchStrip();
    QStringList contexts;
    for (int i = 0; i < 2; ++i) {
        ActionData record;
        record.UUID = kAction;
        record.Name = "Item";
        record.Width = 142;
        record.Height = 66;
        record.States = QJsonArray{QJsonObject{}};
        KXActionCanvasLabel *item = strip->appendItem(record);
        item->setPluginFilePath(pluginFolder);
        contexts << item->getContext();
    }
    ASSERT_EQ(strip->getListLable().size(), 2);
    ASSERT_FALSE(contexts.last().isEmpty());

    auto client = plugin();
    client->send({{"event", "enterGatheringEvent"}, {"context", contexts.last()}, {"action", kAction}, {"payload", QJsonObject{}}});
    ASSERT_TRUE(waitUntil([&] { return strip->isGatheringOpen(); }));
    EXPECT_EQ(strip->getGatheredLabel()->getContext(), contexts.last());

    // A slide, then a lift on the return button (the strip's picture starts 25 device pixels
    // in; the button's middle three fifths are 13 to 53 of it).
    const quint32 time = 1000;
    device->injectTouch(0, 300, 60, time, 7);
    device->injectTouch(1, 450, 60, time + 200, 7);
    device->injectTouch(2, 450, 60, time + 250, 7);
    ASSERT_TRUE(waitUntil([&] { return strip->getGatheredLabel()->getSettings().contains("touchbarX"); }));
    device->injectTouch(0, 58, 60, time + 5000, 8);
    device->injectTouch(2, 58, 60, time + 5040, 8);
    ASSERT_TRUE(waitUntil([&] { return !strip->isGatheringOpen(); }));

    // The widened width was the gathering's: the plug-in heard it while the item was wide, and
    // hears the item's settings without it once the gathering ended; the scene keeps none.
    ASSERT_TRUE(waitUntil([&] { return framesOf(*client, "didReceiveSettings").size() >= 2; }));
    const QList<QJsonObject> told = framesOf(*client, "didReceiveSettings");
    const auto settingsOf = [](const QJsonObject &frame) {
        return frame.value("payload").toObject().value("settings").toObject();
    };
    EXPECT_EQ(settingsOf(told.first()).value("tmpTouchbarWidth").toInt(), 674);
    EXPECT_FALSE(settingsOf(told.last()).contains("tmpTouchbarWidth"));
    EXPECT_FALSE(strip->getListLable().last()->getSettings().contains("tmpTouchbarWidth"));

    // What the scene keeps: the two items, each once (a reload shows what a restart shows).
    strip->updateData();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList reloaded;
    for (KXActionCanvasLabel *item : strip->getListLable())
        reloaded << item->getContext();
    EXPECT_EQ(reloaded, contexts);
}

// A secondary menu that a plug-in opens on its strip item shows the sub-items' own pictures.
TEST_F(PluginFolderTest, APluginsSecondaryMenuShowsItsSubItemsPictures)
{
    constexpr const char *kPirrel = "PirrelProE";
    Utilities::setTouchBarMode(kPirrel, "SER-P", true);
    showDevice("SER-P", kPirrel);
    KXDeviceDisplayWidget *view = canvas->getDeviceWidget(kPirrel, "SER-P");
    ASSERT_TRUE(view && view->touchStrip());
    KXActionTouchBarWidget *strip = view->touchStrip();
    QDir().mkpath(pluginFolder + "/images");
    QImage blue(72, 72, QImage::Format_RGB32);
    blue.fill(QColor(40, 40, 200));
    ASSERT_TRUE(blue.save(pluginFolder + "/images/blue.png"));
    ActionData record;
    record.UUID = kAction;
    record.Name = "Item";
    record.Width = 142;
    record.Height = 66;
    record.States = QJsonArray{QJsonObject{}};
    const QString context = strip->appendItem(record)->getContext();

    const QJsonObject subItem{{"UUID", kAction},    {"ActionID", "sub-1"}, {"Name", "Sub"},
                              {"Width", 142},       {"Height", 66},        {"State", 0},
                              {"States", QJsonArray{QJsonObject{{"Image", "images/blue.png"}}}}};
    auto client = plugin();
    client->send({{"event", "openTouchbarSecondaryMenu"}, {"context", context}, {"action", kAction},
                  {"payload", QJsonObject{{"actions", QJsonArray{subItem}}}}});
    ASSERT_TRUE(waitUntil([&] { return strip->isSecondaryMenuOpen(); }));
    ASSERT_EQ(strip->getListLable().size(), 1);
    KXActionCanvasLabel *shown = strip->getListLable().first();
    const QImage picture = shown->grab().toImage();
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_LT(std::abs(middle.red() - 40) + std::abs(middle.green() - 40) + std::abs(middle.blue() - 200), 30)
        << middle.name().toStdString();
}

// What the plug-in hears while its secondary menu comes and goes: the row's items disappear and
// the sub-items appear when it opens; the sub-items disappear and the row's items appear again
// when a sub-item closes it, so a tap on a shown item never reaches a context that was told
// it went.
TEST_F(PluginFolderTest, TheSecondaryMenuAnnouncesWhatItShowsAndWhatItTakesAway)
{
    // The keys' events go to the plug-in server, as in the program.
    PluginServerEventSender sender;
    PluginEventSender::setInstance(&sender);
    const auto restore = qScopeGuard([] { PluginEventSender::setInstance(nullptr); });
    constexpr const char *kPirrel = "PirrelProE";
    Utilities::setTouchBarMode(kPirrel, "SER-P", true);
    showDevice("SER-P", kPirrel);
    KXDeviceDisplayWidget *view = canvas->getDeviceWidget(kPirrel, "SER-P");
    ASSERT_TRUE(view && view->touchStrip());
    KXActionTouchBarWidget *strip = view->touchStrip();
    QStringList row;
    for (int i = 0; i < 2; ++i) {
        ActionData record;
        record.UUID = kAction;
        record.Name = "Item";
        record.Width = 142;
        record.Height = 66;
        record.States = QJsonArray{QJsonObject{}};
        row << strip->appendItem(record)->getContext();
    }
    QJsonArray subItems;
    for (const char *id : {"sub-1", "sub-2"})
        subItems.append(QJsonObject{{"UUID", kAction}, {"ActionID", id}, {"Name", "Sub"}, {"Width", 142}, {"Height", 66},
                                    {"State", 0}, {"States", QJsonArray{QJsonObject{}}}});
    auto client = plugin();
    // What the plug-in was told last about each context: "willAppear" or "willDisappear".
    const auto lastTold = [&](const QStringList &contexts) {
        QStringList last;
        for (const QString &context : contexts) {
            QString told;
            for (int i = 0; i < client->frames.size(); ++i) {
                const QJsonObject frame = client->frameAt(i);
                const QString event = frame.value("event").toString();
                if (frame.value("context").toString() == context && (event == "willAppear" || event == "willDisappear"))
                    told = event;
            }
            last << told;
        }
        return last;
    };
    const QStringList appeared{"willAppear", "willAppear"};
    const QStringList disappeared{"willDisappear", "willDisappear"};
    // The plug-in's registration announces what its keys show.
    ASSERT_TRUE(waitUntil([&] { return lastTold(row) == appeared; }));

    client->send({{"event", "openTouchbarSecondaryMenu"}, {"context", row.first()}, {"action", kAction},
                  {"payload", QJsonObject{{"actions", subItems}}}});
    ASSERT_TRUE(waitUntil([&] { return strip->isSecondaryMenuOpen(); }));
    QStringList shown;
    for (KXActionCanvasLabel *item : strip->getListLable())
        shown << item->getContext();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(waitUntil([&] { return lastTold(shown) == appeared; })) << lastTold(shown).join(", ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return lastTold(row) == disappeared; })) << lastTold(row).join(", ").toStdString();

    client->send({{"event", "exitTouchbarSecondaryMenu"}, {"context", shown.first()}, {"action", kAction},
                  {"payload", QJsonObject{}}});
    ASSERT_TRUE(waitUntil([&] { return !strip->isSecondaryMenuOpen(); }));
    EXPECT_TRUE(waitUntil([&] { return lastTold(shown) == disappeared; })) << lastTold(shown).join(", ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return lastTold(row) == appeared; })) << lastTold(row).join(", ").toStdString();
}
