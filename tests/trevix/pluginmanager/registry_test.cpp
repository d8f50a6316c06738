// The three scans on real folders, their order, and the singleton's end.
#include <QDateTime>

#include "../pluginserver/pluginservertestsupport.h"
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

TEST_F(RegistryTest, InstalledScanStartsFoldersOldestFirstAndEqualTimesInNameOrder)
{
    const QString root = Utilities::getTrevixPluginsPath();
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000);
    const QHash<QString, QDateTime> times{
        {"b.doVideva", base.addSecs(10)}, {"a.doVideva", base.addSecs(20)}, {"d.polvekPlugin", base},
        {"c.doVideva", base.addSecs(10)}, {"e.dovideva", base.addSecs(-5)}, {"f.other", base}};
    for (const QString &name : times.keys())
        writeFolder(root + "/" + name, manifestDeclaring(name + ".action"));
    writeFolder(root + "/g.doVideva", manifestDeclaring("g.doVideva.action")); // no birth time known
    manager->setFolderTimeSource([&](const QString &path) { return times.value(QFileInfo(path).fileName()); });

    QStringList order;
    for (const auto &entry : manager->getThirdPartyPluginsData())
        order << entry.first;
    EXPECT_EQ(order, (QStringList{"d.polvekPlugin", "b.doVideva", "c.doVideva", "a.doVideva", "g.doVideva"}));
    EXPECT_EQ(manager->getAllPluginCode().size(), 5); // each one was started (as a program: its folder)
    EXPECT_TRUE(Utilities::getLoadingErrorInfo().isEmpty());
    // A type declared by two installed plug-ins belongs to the one loaded first.
    EXPECT_EQ(manager->getThirdPartyPluginData("e.dovideva"), QJsonObject());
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
