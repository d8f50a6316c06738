// Scene switches a plug-in asks for, over a real socket, on real scene folders: into its own
// scenes, back to the scene shown before, and everything that must switch nothing.
#include "plugincommandstestsupport.h"

#include "pluginserver/kxpluginregistrationhandler.h"
#include "pluginserver/pluginservereventsender.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"
#include "devicemodels/utilities_devicemodels.h"


// The fixture sets up two devices, each showing a user scene, and one registered plug-in client,
// then records what the canvas asks the scene bar to do. A test installs scenes with pluginScene,
// sends a frame built by switchTo through ask, and compares the log in switches. The canvas only
// emits sigSwitchProfile; showScene plays the scene bar that answers it, so the page bar really
// changes and a later request meets the new state. The log is never cleared within a test, which
// makes expected counts running totals. NodeTourTest reuses all this with a real plug-in process
// in place of the socket client.
class PluginSceneTest : public PluginCommandCanvasTest
{
protected:
    static constexpr const char *kPluginUUID = "com.example.looks";

    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        // The store is dropped and fetched again after the base set-up, so the pointer used by the
        // helpers belongs to this test.
        KXProfileManager::release();
        store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        pluginFolder = installPlugin("com.example.looks.doVideva",
                                     manifestWithActions({kAction}, {{"UUID", kPluginUUID}}));
        otherFolder = installPlugin("com.other.tour.doVideva",
                                    manifestWithActions({"com.other.tour.key"}, {{"UUID", "com.other.tour"}}));
        showDevice("SER-A");
        showDevice("SER-B");
        viewA = canvas->getDeviceWidget(kModel, "SER-A");
        viewB = canvas->getDeviceWidget(kModel, "SER-B");
        ASSERT_TRUE(viewA && viewB && viewA->pageBar() && viewB->pageBar());
        // A view without a main scene is initialised first; otherwise there would be no user scene
        // to return to and the check on userScene would end the set-up.
        for (KXDeviceDisplayWidget *view : {viewA.data(), viewB.data()}) {
            if (view->pageBar()->getCurrentMainProfileName().isEmpty())
                view->initPageWidget();
        }
        userScene = viewA->pageBar()->getCurrentMainProfileName();
        ASSERT_FALSE(userScene.isEmpty());
        // Scene folders get their names at run time, so the log is written with readable aliases:
        // a switch back on SER-A reads "SER-A user 0", whatever the folder is called.
        names.insert(userScene, "user");
        names.insert(viewB->pageBar()->getCurrentMainProfileName(), "userB");
        // Frames name a device by this id, while views and the log use the serial number.
        deviceA = Utilities::getDeviceInfo(kModel, "SER-A").value("id").toString();
        deviceB = Utilities::getDeviceInfo(kModel, "SER-B").value("id").toString();
        ASSERT_FALSE(deviceA.isEmpty());
        ASSERT_NE(deviceA, deviceB);

        // The scene bar: switches the view's main scene and page as the user would see it.
        QObject::connect(canvas.get(),
                         qOverload<const QString &, const QString &, const QString &>(&KXActionCanvasWidget::sigSwitchProfile),
                         [this](const QString &model, const QString &scene, const QString &serial) {
                             // The overload without a page is logged as page 0, which tells "scene
                             // only" apart from a request for page 1.
                             showScene(model, scene, 0, serial);
                         });
        QObject::connect(
            canvas.get(),
            qOverload<const QString &, const QString &, int, const QString &>(&KXActionCanvasWidget::sigSwitchProfile),
            [this](const QString &model, const QString &scene, int page, const QString &serial) {
                showScene(model, scene, page, serial);
            });
        // The running plug-in must be recorded first, because the client registers with the id
        // this returns.
        id = recordRunningPlugin(pluginFolder);
        client = registeredClient(id);
    }

    void TearDown() override
    {
        // The client goes before the base tears down, and the scene store last, after the canvas
        // fixture is finished with it.
        client.reset();
        PluginCommandCanvasTest::TearDown();
        KXProfileManager::release();
    }

    void showScene(const QString &model, const QString &scene, int page, const QString &serial)
    {
        // Logged before the scene is looked up, so a request for a scene the store doesn't list
        // still counts as a switch, although the page bar then stays as it was.
        switches << QStringLiteral("%1 %2 %3").arg(serial, nameOf(scene)).arg(page);
        KXDeviceDisplayWidget *view = canvas->getDeviceWidget(model, serial);
        for (const ProfileInformation &listed : store->getProfileInformationList(model)) {
            if (listed.folderName != scene)
                continue;
            // The page list sits two levels deep in the manifest: an object "Pages" that holds an
            // array "Pages" beside "Current".
            const int count = store->getProfileData(listed.folderName, listed.folderPath)
                                  .manifest.object().value("Pages").toObject().value("Pages").toArray().size();
            view->pageBar()->setCurrentMainProfileName(listed.folderName);
            view->pageBar()->setCurrentMainProfilePath(listed.folderPath);
            // The buttons are built before the page is chosen, and at least one is made even when
            // the manifest lists no pages.
            view->pageBar()->createButtonAndMenus(qMax(1, count), false);
            view->pageBar()->gotoPage(page > 0 ? page : 1);
        }
    }

    // A scene the plug-in installed on that device, with that many pages.
    QString pluginScene(const QString &preconfigured, int pages = 1, const QString &serial = "SER-A",
                        const QString &installedBy = kPluginUUID)
    {
        const ProfileData created = store->createProfile(kModel, serial);
        EXPECT_FALSE(created.folderName.isEmpty());
        // The first page carries the scene folder's own name. With pages = 3 the list is the
        // folder name, page1 and page2, so the highest page a plug-in can ask for is 3.
        QJsonArray pageList{created.folderName};
        for (int i = 1; i < pages; ++i)
            pageList.append(QStringLiteral("page%1").arg(i));
        EXPECT_TRUE(store->modifyLoadedProfile(created.folderName, created.folderPath, "test", [&](QJsonObject &root) {
            // These two entries are what the tests vary: who installed the scene, and the name a
            // plug-in asks for it by.
            root.insert("InstalledByPluginUUID", installedBy);
            root.insert("PreconfiguredName", preconfigured);
            root.insert("Pages", QJsonObject{{"Current", created.folderName}, {"Pages", pageList}});
            return true;
        }));
        names.insert(created.folderName, preconfigured);
        return created.folderName;
    }

    // A folder without an alias is shown under its own name, so an unexpected scene stays visible
    // in a failure message.
    QString nameOf(const QString &folder) const { return names.value(folder, folder); }

    // expectedSwitches is the total since the test began, not the number this frame adds: a
    // request that must change nothing repeats the previous total.
    void ask(const QJsonObject &frame, int expectedSwitches)
    {
        client->send(frame);
        // The marker after it: once its reply is there, the command before it was handled.
        client->send({{"event", "getGlobalSettings"}, {"context", id}});
        // Counted before the wait, so replies left from earlier calls can't end it.
        const int replies = client->frames.size();
        ASSERT_TRUE(waitUntil([&] { return client->frames.size() > replies; }));
        EXPECT_EQ(switches.size(), expectedSwitches) << switches.join(", ").toStdString();
    }

    // An empty profile asks for the way back, an empty device leaves the context to name it, and
    // page 0 names no page.
    static QJsonObject switchTo(const QString &context, const QString &device, const QString &profile, int page = 0,
                                const QString &action = QString())
    {
        return {{"event", "switchToProfile"}, {"context", context}, {"device", device}, {"action", action},
                {"payload", QJsonObject{{"profile", profile}, {"page", page}}}};
    }

    KXProfileManager *store = nullptr;
    QString otherFolder;
    // Guarded pointers: they turn null if the canvas deletes a view.
    QPointer<KXDeviceDisplayWidget> viewA;
    QPointer<KXDeviceDisplayWidget> viewB;
    QString userScene;
    QString deviceA;
    QString deviceB;
    QString id;
    std::unique_ptr<TestClient> client;
    // One entry per request as "serial scene page", in the order the signals came.
    QStringList switches;
    QHash<QString, QString> names;
};

TEST_F(PluginSceneTest, TwoSwitchesAndBackReturnToTheSceneShownBeforeTheFirst)
{
    pluginScene("tour/start");
    pluginScene("tour/second");
    // Back-slashes read as slashes, names without regard to case.
    ask(switchTo(id, deviceA, "Tour\\Start"), 1);
    // The second switch must not replace what the first one remembered; otherwise the way back
    // would lead to tour/start instead of the user's scene.
    ask(switchTo(id, deviceA, "TOUR/second"), 2);
    ask(switchTo(id, deviceA, ""), 3);
    EXPECT_EQ(switches, QStringList({"SER-A tour/start 0", "SER-A tour/second 0", "SER-A user 0"}));
    EXPECT_EQ(viewA->pageBar()->getCurrentMainProfileName(), userScene);
    EXPECT_TRUE(canvas->pluginProfileStates().isEmpty());

    // Nothing remembered any more: a second way back changes nothing.
    ask(switchTo(id, deviceA, ""), 3);
}

TEST_F(PluginSceneTest, PagesAreShownWhenTheSceneHasThemAndTheSceneShownIsLeftAlone)
{
    pluginScene("tour/pages", 3);
    ask(switchTo(id, deviceA, "tour/pages", 9), 1); // beyond the last page: the scene without a page
    ask(switchTo(id, deviceA, "tour/pages", 0), 1); // already shown
    ask(switchTo(id, deviceA, "tour/pages", 1), 1); // page 1 is the page shown
    // Page 1 is shown at this point, so page 3 is a real change within the same scene and is
    // logged; the same request again finds it shown and adds nothing.
    ask(switchTo(id, deviceA, "tour/pages", 3), 2);
    ask(switchTo(id, deviceA, "tour/pages", 3), 2);
    EXPECT_EQ(switches, QStringList({"SER-A tour/pages 0", "SER-A tour/pages 3"}));
    // The page change inside the scene did not become the place to return to.
    ask(switchTo(id, deviceA, ""), 3);
    EXPECT_EQ(switches.last(), "SER-A user 0");
}

TEST_F(PluginSceneTest, ASwitchByKeyContextGoesToThatKeysDevice)
{
    KXActionCanvasLabel *key = keyOf("SER-B", 0);
    const QString context = place(key);
    // Installed on SER-B because a plug-in's scene is found only on the device it belongs to, as
    // the "another device" case in WhatSwitchesNothing shows.
    pluginScene("tour/b", 1, "SER-B");
    ask(switchTo(context, QString(), "tour/b"), 1);
    // Device and key context may both be given as long as they agree.
    ask(switchTo(context, deviceB, ""), 2);
    EXPECT_EQ(switches, QStringList({"SER-B tour/b 0", "SER-B userB 0"}));
    EXPECT_EQ(viewA->pageBar()->getCurrentMainProfileName(), userScene);
}

TEST_F(PluginSceneTest, WhatSwitchesNothing)
{
    KXActionCanvasLabel *keyB = keyOf("SER-B", 0);
    const QString contextB = place(keyB);
    pluginScene("tour/start");
    const QString othersScene = pluginScene("tour/theirs", 1, "SER-A", "com.other.tour");
    pluginScene("tour/elsewhere", 1, "SER-B");
    const struct
    {
        const char *what;
        QJsonObject frame;
    } cases[] = {
        {"registration id without a device", switchTo(id, QString(), "tour/start")},
        {"a device that is not connected", switchTo(id, "no-such-device", "tour/start")},
        {"device and key context on different devices", switchTo(contextB, deviceA, "tour/start")},
        {"a scene of another plug-in", switchTo(id, deviceA, "tour/theirs")},
        {"another plug-in's scene by its action", switchTo(id, deviceA, "tour/theirs", 0, "com.other.tour.key")},
        {"the plug-in's scene of another device", switchTo(id, deviceA, "tour/elsewhere")},
        {"a scene that is not installed", switchTo(id, deviceA, "tour/missing")},
        {"back without a switch before", switchTo(id, deviceA, "")},
        {"another plug-in's key context", switchTo("ctx-of-nobody", deviceA, "tour/start")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The total stays 0 through the whole table, so after one wrong switch the later cases
        // fail too; the first trace reported is the one to look at.
        ask(c.frame, 0);
    }
    // A refused request must not leave a remembered scene behind, or a later empty profile would
    // switch.
    EXPECT_TRUE(canvas->pluginProfileStates().isEmpty());
    EXPECT_EQ(viewA->pageBar()->getCurrentMainProfileName(), userScene);
    Q_UNUSED(othersScene)
}

TEST_F(PluginSceneTest, AWayBackToASceneSinceDeletedDropsWhatWasRemembered)
{
    pluginScene("tour/start");
    ask(switchTo(id, deviceA, "tour/start"), 1);
    // Fatal on purpose: the next line dereferences begin(), which is invalid on an empty hash or
    // map.
    ASSERT_EQ(canvas->pluginProfileStates().size(), 1);
    const KXActionCanvasWidget::PluginProfileState remembered = canvas->pluginProfileStates().begin().value();
    EXPECT_EQ(remembered.mainProfileName, userScene);
    ASSERT_TRUE(store->removeTemporaryProfileData(remembered.mainProfileName, remembered.mainProfilePath));
    // The total stays at 1: the remembered scene is gone from the store, so no switch is asked
    // for, yet the entry is dropped rather than kept for another try.
    ask(switchTo(id, deviceA, ""), 1);
    EXPECT_TRUE(canvas->pluginProfileStates().isEmpty());
}

TEST_F(PluginSceneTest, EachPluginAndDeviceRemembersOnItsOwn)
{
    const QString restoreA = canvas->pluginProfileRestoreKey(viewA, " COM.Example.Looks ");
    // The UUID is trimmed and lower-cased before it is joined with the other parts by line breaks,
    // so different spellings of one plug-in share an entry. A blank UUID or a missing view gives
    // an empty key.
    EXPECT_EQ(restoreA, QStringLiteral("com.example.looks\ntazmer\nSER-A"));
    EXPECT_NE(canvas->pluginProfileRestoreKey(viewA, kPluginUUID), canvas->pluginProfileRestoreKey(viewB, kPluginUUID));
    EXPECT_TRUE(canvas->pluginProfileRestoreKey(viewA, "  ").isEmpty());
    EXPECT_TRUE(canvas->pluginProfileRestoreKey(nullptr, kPluginUUID).isEmpty());

    // The first remembered scene stays while further switches happen.
    const QString before = viewA->pageBar()->getCurrentMainProfileName();
    ASSERT_TRUE(canvas->rememberPluginProfileState(viewA, kPluginUUID));
    viewA->pageBar()->setCurrentMainProfileName("changed-in-between");
    // Still true although an entry exists: success means something is remembered, not that it was
    // just stored. The entry keeps the name from before, not "changed-in-between".
    ASSERT_TRUE(canvas->rememberPluginProfileState(viewA, kPluginUUID));
    ASSERT_TRUE(canvas->rememberPluginProfileState(viewA, "com.other.tour"));
    EXPECT_EQ(canvas->pluginProfileStates().value(restoreA).mainProfileName, before);
    // Two plug-ins on the same view make two entries; the repeated call added none.
    EXPECT_EQ(canvas->pluginProfileStates().size(), 2);

    // A page bar without a main scene cannot be remembered.
    viewB->pageBar()->setCurrentMainProfileName(QString());
    EXPECT_FALSE(canvas->rememberPluginProfileState(viewB, kPluginUUID));
}

TEST_F(PluginSceneTest, ThePluginAskingIsTheSendersRecordOrTheOwnerOfTheKey)
{
    KXActionCanvasLabel *key = keyOf("SER-A", 1);
    const QString context = place(key);
    // The action names another plug-in here, but the sender's record decides. Below, spaces around
    // a key context are ignored, and an action alone, without a known context, identifies nobody.
    EXPECT_EQ(canvas->resolveProfileSwitchManifestUUID(id, "com.other.tour.key"), kPluginUUID);
    EXPECT_EQ(canvas->resolveProfileSwitchManifestUUID(" " + context + " ", "com.other.tour.key"), kPluginUUID);
    EXPECT_TRUE(canvas->resolveProfileSwitchManifestUUID(QString(), "com.other.tour.key").isEmpty());
    EXPECT_TRUE(canvas->resolveProfileSwitchManifestUUID("unknown", kAction).isEmpty());

    // The current view only when neither device nor context is named.
    EXPECT_EQ(canvas->findPluginProfileDevice(QString(), QString()), canvas->getCurrentDisplayWidget());
    EXPECT_EQ(canvas->findPluginProfileDevice(deviceB, QString()), viewB);
    EXPECT_EQ(canvas->findPluginProfileDevice(QString(), context), viewA);
    EXPECT_EQ(canvas->findPluginProfileDevice(deviceA, context), viewA);
    // A device and a key context that disagree give no view at all; neither takes precedence.
    EXPECT_TRUE(canvas->findPluginProfileDevice(deviceB, context).isNull());
    EXPECT_TRUE(canvas->findPluginProfileDevice("no-such-device", QString()).isNull());
}

// A real Node.js plug-in shows its scene when its key appears and asks for the way back when
// the key is pressed.
class NodeTourTest : public PluginSceneTest
{
protected:
    void SetUp() override
    {
        PluginSceneTest::SetUp();
        // A skip leaves set-up here, before the sender is installed. TearDown still runs, and
        // clearing the instance does no harm then.
        if (!nodeAvailable())
            GTEST_SKIP() << "Node.js is not installed";
        tour = installNodeFixture("com.example.tour.doVideva");
        ASSERT_FALSE(tour.isEmpty());
        PluginEventSender::setInstance(&sender);
    }

    void TearDown() override
    {
        // The sender is a member of this fixture, so the global pointer to it is cleared before
        // the fixture is destroyed.
        PluginEventSender::setInstance(nullptr);
        PluginSceneTest::TearDown();
    }

    PluginServerEventSender sender;
    QString tour;
};

TEST_F(NodeTourTest, ThePluginShowsItsSceneAndReturnsToTheOneBefore)
{
    pluginScene("tour/start", 1, "SER-A", "com.example.tour");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    ASSERT_TRUE(key);
    // The key is placed before the plug-in loads, so it is already there to be announced once the
    // plug-in connects.
    place(key, "com.example.tour.key");

    ASSERT_EQ(manager->loadPlugin(tour).first, "com.example.tour.doVideva");
    // The longer limit leaves room for the Node.js process to start, connect and answer.
    ASSERT_TRUE(waitUntil([&] { return !switches.isEmpty(); }, 20000));
    EXPECT_EQ(switches, QStringList{"SER-A tour/start 0"});

    static_cast<DeviceViewSceneKey &>(*key).keyDown();
    ASSERT_TRUE(waitUntil([&] { return switches.size() == 2; }, 10000));
    EXPECT_EQ(switches.last(), "SER-A user 0");
    EXPECT_EQ(viewA->pageBar()->getCurrentMainProfileName(), userScene);
}
