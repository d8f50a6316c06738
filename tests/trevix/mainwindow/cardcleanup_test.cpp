// The card plug-in clean-up after a scene of the card-screen keyboard is removed: real scene
// folders and plug-in manifests on disk, the scene store, the registered devices, and the
// removal through the settings window's signal. Edits made after the scan has started void it.
#include "mainwindowfixture.h"

#include "actionlist/kxactiontreewidget.h"
#include "edition/kxcoreconfiguration.h"
#include "mainwindow/cardplugincleanup.h"
#include "logcapture.h"
#include "sceneeditor/kxprofileeditor.h"
#include "sceneeditor/kxprofilelistwidget.h"
#include "settings/kxsetting.h"

#include <QDir>
#include <QFutureWatcherBase>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

QStringList logLinesWith(const QString &text) { return LogCapture::linesWith(text); }

// An action as a plug-in manifest declares it; keyUsing() builds the other side, the use of that
// action in a scene.
QJsonObject cardAction(const QString &uuid) { return {{"UUID", uuid}, {"Controller", "Card"}}; }

// A key record of a scene: the plug-in action sits on it, multi-actions nest theirs.
QJsonObject keyUsing(const QString &uuid) { return {{"UUID", uuid}, {"Settings", QJsonObject()}}; }

// Runs the clean-up in a real window with three registered entries of two card-screen models.
// Tests build scenes and plug-ins with the helpers, remove a scene, and judge the result by the
// folders left on disk and by the log.
class CardCleanupTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The capture starts before the window is made and ends before the base class tears down,
        // so it spans the whole life of the window in a test.
        m_log = std::make_unique<LogCapture>();
        // The edition file must name the card models before the window is made and before devices
        // are registered under them.
        supportCardDevices();
        makeWindow();
        ASSERT_EQ(KXCoreConfiguration::getDeviceByDeviceInfoName("Tolvane"), "Tolvane");
        ASSERT_EQ(KXCoreConfiguration::getDeviceByDeviceInfoName("Jorsk"), "Jorsk");
        // Two entries share the serial number SER-1 under different names, so the scenes of one
        // serial number are reached through two registered devices.
        registerOnly({{"Tolvane", "SER-1"}, {"Tolvane_AB12", "SER-1"}, {"Jorsk", "SER-9"}});
        // (The window's current device follows them.)
        ASSERT_EQ(KXCoreConfiguration::getDisplayDeviceList().value(1).mid(0, 3), QStringList({"SER-1", "SER-1", "SER-9"}))
            << KXCoreConfiguration::getDisplayDeviceList().value(0).join(",").toStdString();
    }

    void TearDown() override
    {
        // The path is static and would carry over into the next test, so it is reset here.
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        m_log.reset();
        MainWindowTest::TearDown();
    }

    // The edition as built, with both card-screen models among its devices.
    static void supportCardDevices()
    {
        // Starts from the edition file in use and adds to its device list; the result goes to a
        // new file in the test's home, so the original stays untouched.
        QJsonObject edition = QJsonDocument::fromJson(
                                  TestEnvironment::readFile(KXCoreConfiguration::getCoreConfigurationFilePath()))
                                  .object();
        QJsonArray devices = edition.value("SupportDevices").toArray();
        devices.append("Tolvane");
        devices.append("Jorsk");
        devices.append("NoSuchPad"); // listed, but no model is known by that name
        edition.insert("SupportDevices", devices);
        KXCoreConfiguration::setCoreConfigurationFilePath(TestEnvironment::writeFile(
            TestEnvironment::currentHome() + "/cardedition.json", QJsonDocument(edition).toJson()));
    }

    // Replaces the whole list of registered devices by the given pairs of name and serial number.
    static void registerOnly(const QList<QPair<QString, QString>> &devices)
    {
        // The list is a copy, so its indexes stay valid while the loop takes entries out of the
        // live one. Row 0 holds the names and row 1 the serial numbers; with fewer than two rows
        // there is nothing to remove.
        const QList<QStringList> initial = KXCoreConfiguration::getDisplayDeviceList();
        for (int i = 0; initial.size() >= 2 && i < initial.at(0).size(); ++i)
            KXCoreConfiguration::removeDisplayDevice(initial.at(0).at(i), initial.at(1).at(i));
        for (const auto &device : devices)
            KXCoreConfiguration::updateDisplayDeviceList(device.first, device.second);
    }

    // A scene on disk, loaded into the scene store and listed for its device.
    static ProfileInformation addScene(const QString &id, const QString &modelKey, const QString &serial,
                                       const QJsonArray &keys, const QString &category = QString())
    {
        const QString folder = Utilities::getTrevixProfilePath() + "/" + id + ".riDuzoziv";
        QJsonObject actions;
        // Keys are placed by their index: the first gets "0,0", the second "0,1".
        for (int i = 0; i < keys.size(); ++i)
            actions.insert(QStringLiteral("0,%1").arg(i), keys.at(i));
        // The file is written first and the store then loads it, so both start with the same
        // content. Tests that need them to differ change one side afterwards.
        EXPECT_TRUE(KXProfileManager::saveJsonSafely(
            folder + "/manifest.json",
            QJsonObject{{"Name", id}, {"DeviceUUID", modelKey}, {"DeviceSerialNumber", serial}, {"Actions", actions}}));
        const ProfileData loaded = KXProfileManager::instance()->loadProfile(QFileInfo(folder).fileName());
        EXPECT_FALSE(loaded.manifest.isEmpty()) << id.toStdString();
        ProfileInformation scene(loaded.folderName, loaded.folderPath, modelKey, id, QString(), serial);
        // Set before the scene is listed, so that the listed entry carries the category.
        scene.sceneCategory = category;
        KXProfileManager::instance()->insertManifestProfileName(scene);
        return scene;
    }

    static QString manifestOf(const ProfileInformation &scene) { return scene.folderPath + "/manifest.json"; }

    // The folder name is used as given, suffix included, so a test can also create a folder that
    // must not count as a plug-in.
    static QString addPlugin(const QString &folderName, const QJsonArray &actions)
    {
        const QString folder = Utilities::getTrevixPluginsPath() + "/" + folderName;
        TestEnvironment::writeFile(folder + "/manifest.json",
                                   QJsonDocument(QJsonObject{{"Name", folderName}, {"Actions", actions}}).toJson());
        return folder;
    }

    // Each running clean-up is a named child of the window. An empty list means either that none
    // has started or that all have ended, so callers must know which of the two they are asking
    // about.
    QList<QFutureWatcherBase *> pendingCleanups() const
    {
        return window->findChildren<QFutureWatcherBase *>("cardPluginCleanup");
    }

    // Removes the scene the way the settings window asks, then waits until its clean-up,
    // if one started, has ended.
    void removeScene(const ProfileInformation &scene, const std::function<void()> &whileScanning = {})
    {
        // The removal and the start of the scan happen within the emit, so the scan is already
        // under way when the next line runs.
        emit window->settingWindow()->sigRemoveProfile(scene, true);
        if (whileScanning)
            whileScanning(); // before the event loop can deliver the scan's end
        // The wait runs the event loop, which lets the scan's end be handled; with no clean-up
        // started it succeeds at once.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pendingCleanups().isEmpty(); }, kWaitMs));
    }

    // Settings > Scenes: the scene's row chosen, the remove button, Yes to the question; then
    // waits until its clean-up has ended.
    void removeInScenesTab(const ProfileInformation &scene)
    {
        KXProfileEditor::Dialogs dialogs;
        dialogs.message = [](QMessageBox &) { return int(QMessageBox::Yes); };
        KXProfileEditor::setDialogs(dialogs);
        // The dialogs are static. The guard puts them back even when an ASSERT below returns
        // early.
        auto restore = qScopeGuard([] { KXProfileEditor::setDialogs({}); });
        KXSetting *settings = window->settingWindow();
        settings->initEditProfileWidget(scene.DeviceUUID, scene.DeviceSerialNumber);
        KXProfileListWidget *list = settings->profileEditor()->profileListWidget();
        QListWidgetItem *row = nullptr;
        // addScene() uses the identifier as the scene's name, so the name finds the right row as
        // long as a test gives each scene its own identifier.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(KXProfileListWidget::NameRole).toString() == scene.Name)
                row = list->item(i);
        ASSERT_NE(row, nullptr) << scene.Name.toStdString();
        list->setCurrentItem(row);
        settings->profileEditor()->removeButton()->click();
        // Waiting for the clean-ups alone could succeed before one has started, so the scene's
        // folder must be gone as well.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !QFileInfo::exists(scene.folderPath) && pendingCleanups().isEmpty(); }, kWaitMs));
    }

    std::unique_ptr<LogCapture> m_log;
};

} // namespace

// A plug-in is card-only when it has at least one action and each of them has a UUID and names
// "Card", in that exact case, as its sole controller. The table breaks one condition at a time.
TEST(CardPluginManifest, OnlyPluginsWhoseEveryActionIsACardActionAreCardOnly)
{
    struct Case
    {
        const char *what;
        QJsonArray actions;
        bool cardOnly;
    };
    // The first row mixes the two spellings, the string "Controller" and the list "Controllers";
    // either is enough. The second shows that both together, and a repeated "Card", do no harm.
    const std::vector<Case> cases = {
        {"Controller Card", {cardAction("a"), QJsonObject{{"UUID", "b"}, {"Controllers", QJsonArray{"Card"}}}}, true},
        {"both keys Card", {QJsonObject{{"UUID", "a"}, {"Controller", "Card"}, {"Controllers", QJsonArray{"Card", "Card"}}}}, true},
        {"one key action", {cardAction("a"), QJsonObject{{"UUID", "b"}, {"Controller", "Keypad"}}}, false},
        {"no controller key", {cardAction("a"), QJsonObject{{"UUID", "b"}}}, false},
        {"empty Controllers", {QJsonObject{{"UUID", "a"}, {"Controllers", QJsonArray()}}}, false},
        {"Card and Knob", {QJsonObject{{"UUID", "a"}, {"Controllers", QJsonArray{"Card", "Knob"}}}}, false},
        {"lower-case card", {QJsonObject{{"UUID", "a"}, {"Controller", "card"}}}, false},
        {"Controller not a string", {QJsonObject{{"UUID", "a"}, {"Controller", QJsonArray{"Card"}}}}, false},
        {"action without UUID", {QJsonObject{{"Controller", "Card"}}}, false},
        {"no actions", {}, false},
    };
    for (const Case &c : cases) {
        QSet<QString> ids;
        EXPECT_EQ(isCardOnlyPluginManifest(QJsonObject{{"Actions", c.actions}}, &ids), c.cardOnly) << c.what;
        // The identifiers are checked only for accepted manifests; for a refused one nothing is
        // said about the set.
        if (c.cardOnly) {
            EXPECT_TRUE(ids.contains("a")) << c.what;
        }
    }
}

// Calls the scan directly on a temporary folder, with no window or device: the scenes still in use
// are passed in as the last argument.
TEST(CardPluginScan, WithoutCardDeviceScenesTheRemovedSceneAloneDecides)
{
    QTemporaryDir plugins;
    TestEnvironment::writeFile(plugins.path() + "/b.doVideva/manifest.json",
                               QJsonDocument(QJsonObject{{"Actions", QJsonArray{cardAction("b")}}}).toJson());
    // The suffix differs in case from the other folder's, and the plug-in must be found all the
    // same.
    TestEnvironment::writeFile(plugins.path() + "/a.DOVIDEVA/manifest.json",
                               QJsonDocument(QJsonObject{{"Actions", QJsonArray{cardAction("a")}}}).toJson());
    // A plug-in manifest that cannot be parsed is passed over; the scan still counts as complete.
    TestEnvironment::writeFile(plugins.path() + "/broken.doVideva/manifest.json", "{");
    const QJsonDocument removed(QJsonObject{{"Actions", QJsonObject{{"0,0", keyUsing("a")}, {"0,1", keyUsing("b")}}}});

    const CardPluginCleanupResult result = scanUnusedCardPlugins(plugins.path(), removed, {});
    EXPECT_TRUE(result.complete);
    QStringList names;
    for (const CardPluginCandidate &plugin : result.pluginsToRemove) {
        names.append(plugin.folderName);
        EXPECT_EQ(plugin.pluginsFolder, plugins.path());
    }
    // Sorted because the test does not rely on the order in which the scan finds the folders.
    names.sort();
    EXPECT_EQ(names, QStringList({"a.DOVIDEVA", "b.doVideva"}));

    // The removed scene must be a JSON object; with an array at its root the scan reports itself
    // incomplete.
    EXPECT_FALSE(scanUnusedCardPlugins(plugins.path(), QJsonDocument(QJsonArray{keyUsing("a")}), {}).complete);
    // The scene is passed as its path and its bytes, and no such file is made here. It uses "b",
    // so of the two candidates only the plug-in of "a" is left.
    const CardPluginCleanupResult inUse =
        scanUnusedCardPlugins(plugins.path(), removed, {{"/scene/manifest.json", {R"({"Actions":{"0,0":{"UUID":"b"}}})", {}}}});
    ASSERT_EQ(inUse.pluginsToRemove.size(), 1);
    EXPECT_EQ(inUse.pluginsToRemove.first().folderName, "a.DOVIDEVA");
}

// Each plug-in here stands for one reason to go or to stay. Only the first two go: they are
// card-only, the removed scene used them, and no scene that counts still does.
TEST_F(CardCleanupTest, RemovingAKeyboardSceneUninstallsOnlyTheCardPluginsNothingElseUses)
{
    // The removed scene uses only the second of its actions; one use is enough to make the plug-in
    // a candidate.
    const QString removedOnly = addPlugin("com.example.cards.doVideva", {cardAction("cards.one"), cardAction("cards.two")});
    // Used only inside a multi-action, so the search must go down into nested actions. It also has
    // the other plug-in suffix.
    const QString nested = addPlugin("com.example.nested.polvekPlugin", {cardAction("nested.one")});
    const QString inMemory = addPlugin("com.example.memory.doVideva", {cardAction("memory.one")});
    const QString onJorsk = addPlugin("com.example.jorsk.doVideva", {cardAction("jorsk.one")});
    const QString onTestScene = addPlugin("com.example.test.doVideva", {cardAction("test.one")});
    // Its keypad action means it is not card-only, so it stays although the removed scene used its
    // card action.
    const QString mixed = addPlugin("com.example.mixed.doVideva",
                                    {cardAction("mixed.card"), QJsonObject{{"UUID", "mixed.key"}, {"Controller", "Keypad"}}});
    // No scene uses it, but neither did the removed one. The clean-up looks only at what the
    // removed scene used and does not collect every unused plug-in.
    const QString unused = addPlugin("com.example.unused.doVideva", {cardAction("unused.one")});
    // The folder has a fitting manifest, but its suffix is not that of a plug-in, so it is left
    // alone.
    const QString notAPlugin = addPlugin("com.example.cards.zip", {cardAction("zip.one")});

    const ProfileInformation removed = addScene(
        "CARD0000-0000-0000-0000-000000000001", "Tolvane", "SER-1",
        {keyUsing("cards.two"), keyUsing("memory.one"), keyUsing("jorsk.one"), keyUsing("test.one"),
         keyUsing("mixed.card"), keyUsing("zip.one"),
         QJsonObject{{"UUID", "builtin.multiaction"}, {"Actions", QJsonArray{keyUsing("nested.one")}}}});
    const ProfileInformation kept = addScene("CARD0000-0000-0000-0000-000000000002", "Tolvane", "SER-1",
                                             {keyUsing("memory.one")});
    // The scene store still holds "memory.one" for this scene; only its file lost it.
    TestEnvironment::writeFile(manifestOf(kept), R"({"Name":"kept","Actions":{}})");
    // A scene of the other card model keeps a plug-in too, although it is a Tolvane scene that is
    // removed.
    addScene("CARD0000-0000-0000-0000-000000000003", "Jorsk", "SER-9", {keyUsing("jorsk.one")});
    // A test scene counts for every card device of its model, whatever its serial number.
    addScene("CARD0000-0000-0000-0000-000000000004", "Tolvane", "OTHER", {keyUsing("test.one")}, "TrevixProfileTest");
    // A scene of a Tolvane that is not registered does not keep anything.
    addScene("CARD0000-0000-0000-0000-000000000005", "Tolvane", "SER-UNREGISTERED", {keyUsing("cards.one")});

    removeScene(removed);

    EXPECT_FALSE(QFileInfo::exists(removed.folderPath));
    EXPECT_FALSE(QFileInfo::exists(removedOnly));
    EXPECT_FALSE(QFileInfo::exists(nested));
    for (const QString &stays : {inMemory, onJorsk, onTestScene, mixed, unused, notAPlugin})
        EXPECT_TRUE(QFileInfo::exists(stays)) << stays.toStdString();
    // Two lines in all and one for each name: no other plug-in was removed, and none was handled
    // twice although two registered entries share a serial number.
    EXPECT_EQ(logLinesWith("Uninstalling unused card-only plugin:").size(), 2);
    EXPECT_EQ(logLinesWith("Uninstalling unused card-only plugin: com.example.cards.doVideva").size(), 1);
    EXPECT_EQ(logLinesWith("Uninstalling unused card-only plugin: com.example.nested.polvekPlugin").size(), 1);
}

// The result of a scan holds only for the scenes it started from. In each case the other scene
// never uses the plug-in, so without the edit it would be removed; the change alone must stop
// that.
TEST_F(CardCleanupTest, AnEditWhileTheScanRunsRemovesNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(const ProfileInformation &other)> edit;
    };
    const std::vector<Case> cases = {
        {"the other scene's file changes",
         [](const ProfileInformation &other) {
             TestEnvironment::writeFile(manifestOf(other), R"({"Name":"edited","Actions":{}})");
         }},
        {"the other scene is deleted",
         [](const ProfileInformation &other) {
             // Gone from both the store's list and the disk, so the scan's input names a scene
             // that no longer exists.
             KXProfileManager::instance()->removeManifestProfileName(other);
             KXProfileManager::instance()->deleteProfile(other.folderName);
         }},
        {"the other scene changes in memory",
         [](const ProfileInformation &other) {
             // Only the store's copy changes and the file stays as it was, so comparing files
             // alone would miss this edit.
             KXProfileManager::instance()->onInsertProfile(other.folderName, other.folderPath,
                                                           QJsonObject{{"Name", "edited"}, {"Actions", QJsonObject()}});
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has its own plug-in, action and scenes, such as com.example.edit2.doVideva
        // with edit.one2, so that nothing left by one case decides the next.
        const QString id = QString::number(++n);
        const QString plugin = addPlugin("com.example.edit" + id + ".doVideva", {cardAction("edit.one" + id)});
        const ProfileInformation removed =
            addScene("EDIT0000-0000-0000-0000-00000000000" + id, "Tolvane", "SER-1", {keyUsing("edit.one" + id)});
        const ProfileInformation other = addScene("EDIT0000-0000-0000-0000-00000000010" + id, "Tolvane", "SER-1", {});
        // The log runs on through all the cases, so the count is taken before and must grow by
        // exactly one.
        const int before = logLinesWith("Card-device scenes changed during cleanup; no plugin was removed").size();
        removeScene(removed, [&] { c.edit(other); });
        EXPECT_TRUE(QFileInfo::exists(plugin));
        EXPECT_EQ(logLinesWith("Card-device scenes changed during cleanup; no plugin was removed").size(), before + 1);
    }
    EXPECT_TRUE(logLinesWith("Uninstalling unused card-only plugin:").isEmpty());
}

// Whenever the use of a plug-in cannot be settled, the clean-up keeps everything. The three doubts
// below are met at different points: the first during the scan, the other two before it starts.
TEST_F(CardCleanupTest, DoubtfulScenesStopTheCleanup)
{
    const QString plugin = addPlugin("com.example.cards.doVideva", {cardAction("cards.one")});

    // A card-device scene damaged on disk: the scan runs, cannot inspect it, removes nothing.
    const ProfileInformation damaged = addScene("DAMA0000-0000-0000-0000-000000000001", "Jorsk", "SER-9", {});
    // Damaged only after it was loaded, so the store still holds a good copy. The bad file alone
    // is enough to stop the clean-up, even though it belongs to the other model.
    TestEnvironment::writeFile(manifestOf(damaged), "{ not json");
    removeScene(addScene("DAMA0000-0000-0000-0000-000000000002", "Tolvane", "SER-1", {keyUsing("cards.one")}));
    EXPECT_EQ(logLinesWith("Cannot inspect card-device scene; automatic plugin cleanup cancelled: " + manifestOf(damaged))
                  .size(),
              1);
    EXPECT_EQ(logLinesWith("Card plugin cleanup scan was incomplete; no plugin was removed").size(), 1);
    EXPECT_TRUE(QFileInfo::exists(plugin));

    // An empty one: no scan starts at all.
    TestEnvironment::writeFile(manifestOf(damaged), "");
    const ProfileInformation removed = addScene("DAMA0000-0000-0000-0000-000000000003", "Tolvane", "SER-1",
                                                {keyUsing("cards.one")});
    // Emitted directly and not through removeScene(), which would wait: the check right after it
    // must see that no scan was started, not that one has ended.
    emit window->settingWindow()->sigRemoveProfile(removed, true);
    EXPECT_TRUE(pendingCleanups().isEmpty());
    // Skipping the clean-up does not hold back the removal of the scene itself.
    EXPECT_FALSE(QFileInfo::exists(removed.folderPath));
    EXPECT_EQ(logLinesWith("Cannot read card-device scene; card plugin cleanup skipped: " + manifestOf(damaged)).size(), 1);

    // A registered device no model is known for.
    TestEnvironment::writeFile(manifestOf(damaged), R"({"Name":"fine","Actions":{}})");
    registerOnly({{"Tolvane", "SER-1"}});
    KXCoreConfiguration::updateDisplayDeviceList("NoSuchPad", "SER-3");
    // The device must really be in the list, or the skip below would be tested without its cause.
    ASSERT_TRUE(KXCoreConfiguration::getDisplayDeviceList().value(0).contains("NoSuchPad"));
    emit window->settingWindow()->sigRemoveProfile(
        addScene("DAMA0000-0000-0000-0000-000000000004", "Tolvane", "SER-1", {keyUsing("cards.one")}), true);
    EXPECT_TRUE(pendingCleanups().isEmpty());
    EXPECT_EQ(logLinesWith("Cannot resolve a registered device; card plugin cleanup skipped: NoSuchPad").size(), 1);
    EXPECT_TRUE(QFileInfo::exists(plugin));
}

TEST_F(CardCleanupTest, OnlyTheKeyboardFamilyStartsACleanupAndOnlyForScenesWithActions)
{
    const QString plugin = addPlugin("com.example.cards.doVideva", {cardAction("cards.one")});

    // This scene uses the card action as well, so it is the model of its device that keeps the
    // clean-up from starting.
    const ProfileInformation jorsk = addScene("FAMI0000-0000-0000-0000-000000000001", "Jorsk", "SER-9", {keyUsing("cards.one")});
    emit window->settingWindow()->sigRemoveProfile(jorsk, true);
    EXPECT_TRUE(pendingCleanups().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(jorsk.folderPath));

    // A removed scene that used no action leaves everything as it was, without a word.
    removeScene(addScene("FAMI0000-0000-0000-0000-000000000002", "Tolvane", "SER-1", {QJsonObject{{"Name", "plain"}}}));
    EXPECT_TRUE(QFileInfo::exists(plugin));
    EXPECT_TRUE(logLinesWith("card plugin cleanup").isEmpty());
    EXPECT_TRUE(logLinesWith("Card plugin cleanup").isEmpty());
    EXPECT_TRUE(logLinesWith("card-only plugin").isEmpty());

    // The counterpart to the checks above: the same plug-in does go once a Tolvane scene that used
    // it is removed.
    removeScene(addScene("FAMI0000-0000-0000-0000-000000000003", "Tolvane", "SER-1", {keyUsing("cards.one")}));
    EXPECT_FALSE(QFileInfo::exists(plugin));
}

// Nobody is asked before this removal, so the plug-in's folder goes to the desktop's trash with
// its files, not away for good; when the trash cannot take it, the plug-in stays installed.
TEST_F(CardCleanupTest, TheRemovedPluginsFolderGoesToTheTrash)
{
    // Follows the freedesktop.org layout, where the home trash is the folder Trash in the user's
    // data directory.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
    const QString plugin = addPlugin("com.example.cards.doVideva", {cardAction("cards.one")});
    // A file in a subfolder shows later that the whole tree was moved, not just the manifest.
    TestEnvironment::writeFile(plugin + "/bin/plugin.js", "// the plug-in's code\n");
    // This scene stays through both removals; it has no keys, so it keeps no plug-in.
    addScene("TRSH0000-0000-0000-0000-000000000009", "Tolvane", "SER-1", {});

    // A file where the trash folder belongs: the trash cannot be made.
    TestEnvironment::writeFile(trash, "not a folder");
    removeInScenesTab(addScene("TRSH0000-0000-0000-0000-000000000001", "Tolvane", "SER-1", {keyUsing("cards.one")}));
    EXPECT_TRUE(QFileInfo::exists(plugin + "/manifest.json"));
    EXPECT_EQ(logLinesWith("Cannot move plugin folder to the trash; plugin com.example.cards.doVideva stays installed: "
                           + QDir::toNativeSeparators(plugin))
                  .size(),
              1);
    // The blocking file must go, or the second removal would fail in the same way as the first.
    ASSERT_TRUE(QFile::remove(trash));

    removeInScenesTab(addScene("TRSH0000-0000-0000-0000-000000000002", "Tolvane", "SER-1", {keyUsing("cards.one")}));
    EXPECT_FALSE(QFileInfo::exists(plugin));
    // The trash keeps the folder itself under files and a record of the same name, ending in
    // .trashinfo, under info; both must be there for a desktop to offer it for restoring.
    const QString inTrash = trash + "/files/com.example.cards.doVideva";
    EXPECT_TRUE(QFileInfo::exists(inTrash + "/manifest.json"));
    EXPECT_EQ(TestEnvironment::readFile(inTrash + "/bin/plugin.js"), "// the plug-in's code\n");
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/com.example.cards.doVideva.trashinfo"));
    // This line is logged before the move is tried, so the failed attempt counts too and makes it
    // 2. The line that reports the move itself appears only once.
    EXPECT_EQ(logLinesWith("Uninstalling unused card-only plugin: com.example.cards.doVideva (its folder goes to the trash)")
                  .size(),
              2);
    EXPECT_EQ(logLinesWith("Plugin folder moved to the trash: " + QDir::toNativeSeparators(plugin)).size(), 1);
}
