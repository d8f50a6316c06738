// Version requirements, and whether the plug-in behind an action serves a device, against a
// real store cache file.
#include <QSignalSpy>

#include "pluginservertestsupport.h"
#include "actions/pluginactionlookup.h"
#include "store/kxstorecachehandler.h"

TEST(VersionChecksTest, SoftwareRequirementsAgainstThisVersion)
{
    const std::pair<const char *, bool> cases[] = {
        {"3.10", true},     {"3.11", false},      {"3.10.206", true},    {"3.10.207", false},
        {"4", false},       {"2.99.999", true},   {"-1.0.0", true},      {"3.-1.999", true},
        {"3.11.-1", false}, {"3.10.206.9", true}, {"abc", true},         {"", true},
        {"3", true},        {"3.-1", true},       {"4.-1", false},       {"3.10.-1", true},
    };
    for (const auto &[required, met] : cases)
        EXPECT_EQ(KXPluginManager::isSoftwareVersionMeetRequirements(required), met) << required;
}

TEST(VersionChecksTest, SystemRequirementsAgainstTheReportedVersion)
{
    KXPluginManager::setSystemVersionForChecks("13.4.1");
    const std::pair<const char *, bool> cases[] = {
        {"10.11", true}, {"13.5", false},     {"13.4", true}, {"13.4.2", false},
        {"14", false},   {"13.4.1.7", true},  {"abc", true},  {"", true},
    };
    for (const auto &[required, met] : cases)
        EXPECT_EQ(KXPluginManager::isSystemVersionMeetRequirements(required), met) << required;
    KXPluginManager::setSystemVersionForChecks("1.2.3.4");
    EXPECT_TRUE(KXPluginManager::isSystemVersionMeetRequirements("9.9.9.9")); // four parts each: met
    // The override would outlive this test, so it is emptied here. The checks above are EXPECTs,
    // which let the test reach this line even when one fails.
    KXPluginManager::setSystemVersionForChecks(QString());
}

class DeviceChecksTest : public PluginServerTest
{
protected:
    // Replaces the whole cache file. The icons entry has nothing to do with plug-ins; it lets a
    // test see whether code that rewrites the list keeps the other keys.
    void writeStoreCache(const QJsonArray &plugins)
    {
        TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(),
                                   QJsonDocument(QJsonObject{{"plugins", plugins}, {"icons", QJsonArray{"kept"}}}).toJson());
    }
    static QJsonObject entry(const QString &fileName, const QJsonArray &devices)
    {
        return {{"title", fileName}, {"fileName", fileName}, {"localFile", ""}, {"serverFile", ""}, {"device", devices}};
    }
};

TEST_F(DeviceChecksTest, CheckActionPluginStatuses)
{
    installPlugin("com.ex.tool.doVideva", manifestWithActions({"com.ex.tool.a"}));
    installPlugin("com.ex.other.doVideva", manifestWithActions({"com.ex.other.a"}));
    const QString open = installPlugin("com.ex.open.doVideva", manifestWithActions({"com.ex.open.a"}));
    const QString gone = installPlugin("com.ex.gone.doVideva", manifestWithActions({"com.ex.gone.a"}));
    installPlugin("com.ex.unlisted.doVideva", manifestWithActions({"com.ex.unlisted.a"}));
    writeStoreCache({entry("com.ex.tool.doVideva", {"Grelp"}), entry("com.ex.other.doVideva", {"ElbrinE"}),
                     entry("com.ex.open.doVideva", {})});
    QDir(gone).removeRecursively();
    // Made before the table runs, so the count of 0 after the loop covers all seven lookups in it.
    QSignalSpy enabled(manager, &KXPluginManager::pluginDeviceCacheUpdated);

    struct Case
    {
        const char *action;
        int status;
        bool hasPath;
    };
    // Status 0 means nothing stands in the way, 2 that no plug-in folder was found for the action,
    // and 3 that the plug-in is there but its list leaves Grelp out. The path is filled for 3 as
    // well, and is empty for the first two rows although their status is 0, so neither value can
    // be read from the other.
    const Case cases[] = {
        {"  touchbar ", 0, false}, {"", 0, false},           {"com.nobody.a", 2, false},
        {"com.ex.gone.a", 2, false}, {"com.ex.tool.a", 0, true}, {"com.ex.other.a", 3, true},
        {"com.ex.unlisted.a", 0, true},
    };
    for (const Case &c : cases) {
        const ActionPluginCheckResult result = manager->checkActionPlugin(c.action, "Grelp");
        EXPECT_EQ(result.status, c.status) << c.action;
        EXPECT_EQ(!result.pluginPath.isEmpty(), c.hasPath) << c.action;
    }
    EXPECT_EQ(enabled.count(), 0);

    // The lookup itself fills the empty list of com.ex.open: this call stores Grelp in the cache
    // file, emits the signal and answers 1, and the same call a few lines down finds Grelp listed
    // and answers 0.
    const ActionPluginCheckResult added = manager->checkActionPlugin("com.ex.open.a", "Grelp");
    EXPECT_EQ(added.status, 1);
    EXPECT_EQ(added.pluginFolderName, "com.ex.open.doVideva");
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_EQ(enabled.at(0).at(1).toString(), QFileInfo(open).path());
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName("com.ex.open.doVideva"), QStringList{"Grelp"});
    EXPECT_EQ(manager->checkActionPlugin("com.ex.open.a", "Grelp").status, 0); // listed now
    // The rest of the cache file is kept.
    const QJsonObject root = QJsonDocument::fromJson(TestEnvironment::readFile(KXStoreCacheHandler::storeCacheFilePath())).object();
    EXPECT_EQ(root.value("icons"), QJsonArray{"kept"});
}

TEST_F(DeviceChecksTest, IsPluginRemovedForInstalledAndBuiltInPlugins)
{
    const QString installed = installPlugin("com.ex.inst.doVideva", manifestWithActions({"com.ex.inst.a"}));
    installPlugin("com.ex.listed.doVideva", manifestWithActions({"com.ex.listed.a"}));
    // The built-in pair lies outside the plug-ins folder and is marked by PrivateAPI. Writing the
    // files tells the manager nothing, so registerManifest is called for both.
    const QString builtInRoot = TestEnvironment::currentHome() + "/Resources/plugins";
    for (const QString &name : {QStringLiteral("com.quenby.trevix.obsstudio.doVideva"), QStringLiteral("com.quenby.trevix.vmix.doVideva")}) {
        const QJsonObject manifest = manifestWithActions({name + ".a"}, {{"PrivateAPI", true}});
        TestEnvironment::writeFile(builtInRoot + "/" + name + "/manifest.json", QJsonDocument(manifest).toJson());
        manager->registerManifest(builtInRoot + "/" + name, manifest);
    }
    writeStoreCache({entry("com.ex.listed.doVideva", {"Grelp"}), entry("com.quenby.trevix.vmix.doVideva", {"DunvelV3"})});

    EXPECT_FALSE(KXPluginManager::isPluginRemoved("Grelp", ""));
    EXPECT_TRUE(KXPluginManager::isPluginRemoved("Grelp", "com.nobody.a"));
    EXPECT_FALSE(KXPluginManager::isPluginRemoved("Grelp", "com.ex.inst.a"));
    EXPECT_FALSE(KXPluginManager::isPluginRemoved("Grelp", "com.ex.listed.a"));
    // com.ex.listed names just Grelp, so for ElbrinE it counts as removed though its folder is
    // there. com.ex.inst has no entry in the cache and is not held back.
    EXPECT_TRUE(KXPluginManager::isPluginRemoved("ElbrinE", "com.ex.listed.a"));
    EXPECT_FALSE(KXPluginManager::isPluginRemoved("DunvelV3", "com.quenby.trevix.obsstudio.doVideva.a"));
    EXPECT_FALSE(KXPluginManager::isPluginRemoved("DunvelV3", "com.quenby.trevix.vmix.doVideva.a"));
    // A built-in plug-in is held to its list for some models and not for others: vmix names
    // DunvelV3, so DunvelPro gets true, yet Grelp, just as absent from the list, gets false.
    EXPECT_TRUE(KXPluginManager::isPluginRemoved("DunvelPro", "com.quenby.trevix.vmix.doVideva.a"));
    EXPECT_FALSE(KXPluginManager::isPluginRemoved("Grelp", "com.quenby.trevix.vmix.doVideva.a")); // not a listed model
    // Through the keys' lookup as well.
    EXPECT_FALSE(PluginActionLookup::instance()->isPluginRemoved("Grelp", "com.ex.inst.a"));

    QDir(installed).removeRecursively();
    EXPECT_TRUE(KXPluginManager::isPluginRemoved("Grelp", "com.ex.inst.a"));
}

// The answer is kept while nothing it reads changes, and a change made on disk by hand, in the
// download cache or in the manifests shows in the very next answer, without waiting for events.
TEST_F(DeviceChecksTest, KeptRemovalAnswersFollowEveryChangeAtOnce)
{
    const QString cacheFolder = QFileInfo(KXStoreCacheHandler::storeCacheFilePath()).path();
    QDir(cacheFolder).removeRecursively(); // the download cache's folder appears later
    const QJsonObject withAction = manifestWithActions({"com.ex.keep.a"});
    const QString installed = installPlugin("com.ex.keep.doVideva", withAction);
    const QString plugins = Utilities::getTrevixPluginsPath();
    const QString linkTarget = TestEnvironment::currentHome() + "/elsewhere/com.ex.link.doVideva";
    const QString link = plugins + "/com.ex.link.doVideva";
    const auto removed = [](const char *action) { return KXPluginManager::isPluginRemoved("Grelp", action); };
    // This first question puts an answer in place, so the first step already has an old one that
    // could wrongly be given again.
    ASSERT_FALSE(removed("com.ex.keep.a"));

    struct Step
    {
        const char *what;
        std::function<void()> change;
        const char *action;
        bool removedAfter;
    };
    // The steps run in order on the same files, and each starts from what the one before left. For
    // com.ex.keep.a the expected answer flips at every step, from false here to true, false, true
    // and so on, so a stale answer can't pass by chance.
    const std::vector<Step> steps = {
        {"folder removed by hand", [&] { QDir(installed).removeRecursively(); }, "com.ex.keep.a", true},
        {"folder back", [&] { TestEnvironment::writeFile(installed + "/manifest.json", QJsonDocument(withAction).toJson()); },
         "com.ex.keep.a", false},
        {"download cache written naming other models",
         [&] { writeStoreCache({entry("com.ex.keep.doVideva", {"ElbrinE"})}); }, "com.ex.keep.a", true},
        {"download cache naming this model", [&] { writeStoreCache({entry("com.ex.keep.doVideva", {"Grelp"})}); },
         "com.ex.keep.a", false},
        {"download cache naming other models again",
         [&] { writeStoreCache({entry("com.ex.keep.doVideva", {"ElbrinE"})}); }, "com.ex.keep.a", true},
        {"download cache removed", [&] { QFile::remove(KXStoreCacheHandler::storeCacheFilePath()); }, "com.ex.keep.a",
         false},
        {"plug-ins folder moved away", [&] { QDir().rename(plugins, plugins + ".aside"); }, "com.ex.keep.a", true},
        {"plug-ins folder back", [&] { QDir().rename(plugins + ".aside", plugins); }, "com.ex.keep.a", false},
        {"manifest read again without the action",
         [&] { manager->registerManifest(installed, manifestWithActions({"com.ex.other.a"})); }, "com.ex.keep.a", true},
        {"manifest with the action again", [&] { manager->registerManifest(installed, withAction); }, "com.ex.keep.a",
         false},
        {"a plug-in asked about before its manifest is first read",
         [&] {
             const QString late = plugins + "/com.ex.late.doVideva";
             const QJsonObject manifest = manifestWithActions({"com.ex.late.a"});
             TestEnvironment::writeFile(late + "/manifest.json", QJsonDocument(manifest).toJson());
             ASSERT_TRUE(removed("com.ex.late.a")); // unknown so far, and kept so
             manager->registerManifest(late, manifest);
         },
         "com.ex.late.a", false},
        {"a linked plug-in",
         [&] {
             // The link sits in the plug-ins folder while the files lie elsewhere. Removing the
             // target in the next step leaves the link in place, pointing at nothing, and changes
             // nothing in the plug-ins folder itself, yet the answer must turn to true.
             const QJsonObject linked = manifestWithActions({"com.ex.link.a"});
             TestEnvironment::writeFile(linkTarget + "/manifest.json", QJsonDocument(linked).toJson());
             ASSERT_TRUE(QFile::link(linkTarget, link));
             manager->registerManifest(link, linked);
         },
         "com.ex.link.a", false},
        {"the link's target removed", [&] { QDir(linkTarget).removeRecursively(); }, "com.ex.link.a", true},
    };
    for (const Step &step : steps) {
        step.change();
        EXPECT_EQ(removed(step.action), step.removedAfter) << step.what;
        // The first question may work the answer out anew and the second may get the kept one;
        // both must agree with the step.
        EXPECT_EQ(removed(step.action), step.removedAfter) << step.what << " (asked again)";
    }
}
