// The three scans on real folders, their order, and the singleton's end.
#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

#include <unistd.h>

#include "pluginservertestsupport.h"
#include "actions/pluginactionlookup.h"

class RegistryTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        builtIn = TestEnvironment::currentHome() + "/bundle/Resources/plugins";
        manager->setPrivatePluginsPath(builtIn + "/");
        manager->setNodeProgram("/bin/true");
    }

    static QString writeFolder(const QString &folder, const QByteArray &manifest)
    {
        TestEnvironment::writeFile(folder + "/manifest.json", manifest);
        return folder;
    }
    static QByteArray manifestDeclaring(const QString &action)
    {
        return QJsonDocument(QJsonObject{{"Actions", QJsonArray{QJsonObject{{"UUID", action}}}}}).toJson();
    }

    QString builtIn;
};

TEST_F(RegistryTest, BuiltInScanTakesAcceptedNamesWithReadableManifestsOnly)
{
    writeFolder(builtIn + "/com.quenby.trevix.page.doVideva", manifestDeclaring("com.quenby.trevix.page.next"));
    writeFolder(builtIn + "/x.com.quenby.trevix.vmix.doVideva", manifestDeclaring("vmix.a"));
    writeFolder(builtIn + "/com.quenby.trevix.vmix.doVideva.bak", manifestDeclaring("vmix.b"));
    writeFolder(builtIn + "/com.example.unknown.doVideva", manifestDeclaring("unknown.a"));
    writeFolder(builtIn + "/com.quenby.trevix.youtube.doVideva", "not json");
    QDir().mkpath(builtIn + "/com.quenby.trevix.network.doVideva");

    EXPECT_TRUE(manager->findPluginPathByUUID("com.quenby.trevix.page.next").isEmpty()); // not scanned yet
    const QHash<QString, QJsonObject> table = manager->getPrivatePluginsData();
    EXPECT_EQ(QSet<QString>(table.keyBegin(), table.keyEnd()),
              (QSet<QString>{"com.quenby.trevix.page.doVideva", "x.com.quenby.trevix.vmix.doVideva"}));
    EXPECT_EQ(manager->findPluginPathByUUID("com.quenby.trevix.page.next"),
              QDir(builtIn + "/com.quenby.trevix.page.doVideva").absolutePath());
    // Scanned once: a folder added later is not picked up by asking again.
    writeFolder(builtIn + "/com.quenby.trevix.soundboard.doVideva", manifestDeclaring("sound.a"));
    EXPECT_EQ(manager->getPrivatePluginsData().size(), 2);
    EXPECT_TRUE(manager->getAllPluginCode().isEmpty()); // the scan starts nothing
}

// The start reads the built-in manifests beside the program ahead: the scan of that folder
// gives the same table and action index as a scan reading them itself, and a manager scanning
// another folder reads that one.
TEST_F(RegistryTest, TheBuiltInManifestsReadAheadAreWhatTheScanOfTheirFolderGives)
{
    writeFolder(builtIn + "/com.quenby.trevix.page.doVideva", manifestDeclaring("com.quenby.trevix.page.next"));
    KXPluginManager::prefetchPrivatePlugins();
    EXPECT_EQ(manager->getPrivatePluginsData().keys(), QStringList{"com.quenby.trevix.page.doVideva"});

    QHash<QString, QJsonObject> tables[2];
    QJsonObject firstAction[2];
    for (const int ahead : {1, 0}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read by the scan");
        KXPluginManager::release();
        KXPluginManager::allowNewInstance();
        manager = KXPluginManager::instance();
        ASSERT_EQ(manager->privatePluginsPath(), KXPluginManager::defaultPrivatePluginsPath());
        if (ahead)
            KXPluginManager::prefetchPrivatePlugins();
        tables[ahead] = manager->getPrivatePluginsData();
        ASSERT_FALSE(tables[ahead].isEmpty()) << "the build puts the built-in plug-ins beside the program";
        QStringList names = tables[ahead].keys();
        names.sort();
        const QJsonArray actions = tables[ahead].value(names.first()).value("Actions").toArray();
        ASSERT_FALSE(actions.isEmpty());
        firstAction[ahead] = manager->findActionDataFromPluginByUUID(actions.first().toObject().value("UUID").toString());
    }
    EXPECT_TRUE(tables[1] == tables[0]);
    EXPECT_FALSE(firstAction[1].isEmpty());
    EXPECT_EQ(firstAction[1], firstAction[0]);
}

TEST_F(RegistryTest, InstalledScanStartsFoldersOldestFirstWithAStableTieBreak)
{
    const QString root = Utilities::getTrevixPluginsPath();
    const qint64 base = 1700000000;
    struct Folder
    {
        const char *name;
        std::optional<qint64> born; // none: the file system keeps no birth time
        qint64 modified;
    };
    // Equal birth times fall back to the modification time, then to the name; undated folders
    // come after the dated ones under the same two tie-breaks.
    const Folder folders[] = {
        {"b.doVideva", base + 10, base + 50}, {"a.doVideva", base + 20, base},
        {"d.polvekPlugin", base, base + 90},  {"c.doVideva", base + 10, base + 50},
        {"h.doVideva", base + 10, base + 40}, {"e.dovideva", base - 5, base},
        {"f.other", base, base},              {"g.doVideva", std::nullopt, base + 30},
        {"i.doVideva", std::nullopt, base + 20}, {"j.doVideva", std::nullopt, base + 30}};
    QHash<QString, QDateTime> births;
    for (const Folder &folder : folders) {
        writeFolder(root + "/" + folder.name, manifestDeclaring(QString(folder.name) + ".action"));
        TestEnvironment::setModificationTime(root + "/" + folder.name, folder.modified);
        if (folder.born)
            births.insert(folder.name, QDateTime::fromSecsSinceEpoch(*folder.born));
    }
    manager->setFolderTimeSource([&](const QString &path) { return births.value(QFileInfo(path).fileName()); });

    QStringList order;
    for (const auto &entry : manager->getThirdPartyPluginsData())
        order << entry.first;
    EXPECT_EQ(order, (QStringList{"d.polvekPlugin", "h.doVideva", "b.doVideva", "c.doVideva", "a.doVideva",
                                  "i.doVideva", "g.doVideva", "j.doVideva"}));
    EXPECT_EQ(manager->getAllPluginCode().size(), 0); // none names code: none is started (its folder is no program)
    EXPECT_TRUE(Utilities::getLoadingErrorInfo().isEmpty());
    // A type declared by two installed plug-ins belongs to the one loaded first.
    EXPECT_EQ(manager->getThirdPartyPluginData("e.dovideva"), QJsonObject());
}

// On a real file system that keeps no birth time (ext4 with 128-byte inodes), the order
// comes from the modification times and names, the same at every scan.
TEST_F(RegistryTest, InstalledOrderHoldsOnAFileSystemWithoutBirthTimes)
{
    if (geteuid() != 0 || QStandardPaths::findExecutable("mkfs.ext4", {"/usr/sbin", "/sbin"}).isEmpty())
        GTEST_SKIP() << "mounting a file system image needs root and mkfs.ext4";
    const QString image = TestEnvironment::currentHome() + "/nobirth.img";
    const QString root = Utilities::getTrevixPluginsPath();
    QDir().mkpath(root);
    {
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(16 * 1024 * 1024));
    }
    const auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    };
    ASSERT_TRUE(run(QStandardPaths::findExecutable("mkfs.ext4", {"/usr/sbin", "/sbin"}),
                    {"-q", "-F", "-I", "128", image}));
    if (!run("mount", {"-o", "loop", image, root}))
        GTEST_SKIP() << "no loop device can be mounted here";
    struct Unmount
    {
        QString path;
        // Lazily: plug-in programs started from the image may still hold it open, and a
        // refused unmount would leave the image mounted in the shared temporary folder.
        ~Unmount() { QProcess::execute("umount", {"-l", path}); }
    } unmount{root};

    writeFolder(root + "/r.doVideva", manifestDeclaring("r.one"));
    writeFolder(root + "/o.doVideva", manifestDeclaring("o.one"));
    writeFolder(root + "/q.doVideva", manifestDeclaring("q.one"));
    ASSERT_FALSE(QFileInfo(root + "/r.doVideva").birthTime().isValid()) << "the image keeps birth times";
    TestEnvironment::setModificationTime(root + "/r.doVideva", 1700000000);
    TestEnvironment::setModificationTime(root + "/o.doVideva", 1700000100);
    TestEnvironment::setModificationTime(root + "/q.doVideva", 1700000100);

    QStringList order;
    for (const auto &entry : manager->getThirdPartyPluginsData())
        order << entry.first;
    EXPECT_EQ(order, (QStringList{"r.doVideva", "o.doVideva", "q.doVideva"}));
}

TEST_F(RegistryTest, ThemesAreScannedOnceAndLoadingOneAgainAppends)
{
    const QString themes = KXPluginManager::themePluginsPath();
    writeFolder(themes + "/dark.skavelTheme", R"({"Name":"Dark"})");
    writeFolder(themes + "/light.doVideva", R"({"Name":"Light"})");
    QDir().mkpath(themes + "/empty.skavelTheme");
    ASSERT_EQ(manager->getThemePluginsData().size(), 1);
    EXPECT_EQ(manager->getThemePluginsData().first().first, "dark.skavelTheme");
    EXPECT_EQ(manager->loadThemePlugin(themes + "/empty.skavelTheme"), (QPair<QString, QJsonObject>()));
    manager->loadThemePlugin(themes + "/dark.skavelTheme");
    EXPECT_EQ(manager->getThemePluginsData().size(), 2);
}

// The lookup by action type answers from an index: who wins a type declared twice, and a
// manifest read again (an update) taking its old actions with it.
TEST_F(RegistryTest, ActionLookupsFollowPrecedenceAndManifestsReadAgain)
{
    const QString root = Utilities::getTrevixPluginsPath();
    const auto declaring = [](const QJsonArray &actions) { return QJsonDocument(QJsonObject{{"Actions", actions}}).toJson(); };
    writeFolder(builtIn + "/com.quenby.trevix.page.doVideva",
                declaring({QJsonObject{{"UUID", "shared.a"}, {"Name", "built-in"}}}));
    manager->getPrivatePluginsData();
    const QString first = writeFolder(root + "/first.doVideva",
                                      declaring({QJsonObject{{"UUID", "shared.a"}, {"Name", "first"}},
                                                 QJsonObject{{"UUID", "both.b"}, {"Name", "first b"}},
                                                 QJsonObject{{"UUID", "both.b"}, {"Name", "first b again"}}}));
    const QString second = writeFolder(root + "/second.doVideva",
                                       declaring({QJsonObject{{"UUID", "both.b"}, {"Name", "second b"}},
                                                  QJsonObject{{"UUID", "own.c"}, {"Name", "second c"}}}));
    manager->registerManifest(first, Utilities::getManifestJsonData(first));
    manager->registerManifest(second, Utilities::getManifestJsonData(second));

    // Built-in over installed; the first loaded installed one; the first action of a type.
    EXPECT_EQ(manager->findActionDataFromPluginByUUID("shared.a").value("Name"), "built-in");
    EXPECT_EQ(manager->findPluginPathByUUID("both.b"), QDir(first).absolutePath());
    EXPECT_EQ(manager->findActionDataFromPluginByUUID("both.b").value("Name"), "first b");
    EXPECT_EQ(manager->findPluginPathByUUID("own.c"), QDir(second).absolutePath());
    EXPECT_TRUE(manager->findPluginPathByUUID("").isEmpty());

    // The first plug-in updated without its "both.b": the type moves to the second one.
    writeFolder(first, declaring({QJsonObject{{"UUID", "new.d"}, {"Name", "first d"}}}));
    manager->registerManifest(first, Utilities::getManifestJsonData(first));
    EXPECT_EQ(manager->findPluginPathByUUID("both.b"), QDir(second).absolutePath());
    EXPECT_EQ(manager->findActionDataFromPluginByUUID("both.b").value("Name"), "second b");
    EXPECT_EQ(manager->findPluginPathByUUID("new.d"), QDir(first).absolutePath());
    EXPECT_EQ(manager->findActionDataFromPluginByUUID("shared.a").value("Name"), "built-in");
}

TEST_F(RegistryTest, LookupsNeedAStringUuidAndEndWithTheManager)
{
    const QString folder = writeFolder(Utilities::getTrevixPluginsPath() + "/n.doVideva",
                                       R"({"Actions":[{"UUID":7},{"UUID":"n.a","Name":"A"}],"Category":"Tools"})");
    manager->registerManifest(folder, Utilities::getManifestJsonData(folder));
    EXPECT_TRUE(manager->findPluginPathByUUID("7").isEmpty());
    EXPECT_EQ(manager->findActionDataFromPluginByUUID("n.a").value("Name"), "A");
    EXPECT_EQ(PluginActionLookup::instance()->findPluginPathByUUID("n.a"), QDir(folder).absolutePath());

    KXPluginManager::release();
    EXPECT_TRUE(KXPluginManager::isInstancePointerRelease());
    EXPECT_EQ(KXPluginManager::instance(), nullptr);
    KXPluginManager::release(); // a second release does nothing
    EXPECT_TRUE(PluginActionLookup::instance()->findPluginPathByUUID("n.a").isEmpty());
    EXPECT_TRUE(KXPluginManager::isPluginRemoved("Grelp", "n.a"));
}
