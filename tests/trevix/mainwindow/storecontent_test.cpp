// Store content: uninstalls keep a real StoreCache.json in step (hidden while another device
// uses the plug-in, gone after the last), and removals named by the store page stay inside
// the icons and scenes folders.
#include "mainwindowfixture.h"

#include "store/kxstorecachehandler.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QJsonArray>

namespace {

void writeCache(const QJsonArray &plugins)
{
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(),
                               QJsonDocument(QJsonObject{{"plugins", plugins}}).toJson());
}

} // namespace

TEST_F(MainWindowTest, UninstallingAPluginTwoDevicesUseHidesItForTheFirstAndFreesItAfterTheLast)
{
    writeCache(QJsonArray{QJsonObject{{"fileName", "com.example.tool.doVideva"}, {"title", "Tool"}, {"device", QJsonArray{"Tazmer", "Grelp"}}},
                          QJsonObject{{"fileName", "com.example.other.doVideva"}, {"device", QJsonArray{"Tazmer"}}}});
    makeWindow();
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    const QString plugins = Utilities::getTrevixPluginsPath();

    window->uninstallPlugin("com.example.tool.doVideva", plugins);
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.example.tool.doVideva"), QStringList({"Grelp"}));
    EXPECT_FALSE(KXStoreCacheHandler::isDeletePluginDir(QString(), "com.example.tool.doVideva"));
    // The other entry is untouched.
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.example.other.doVideva"), QStringList({"Tazmer"}));

    Utilities::saveCurrentDevice(QStringLiteral("Grelp"));
    window->uninstallPlugin("com.example.tool.doVideva", plugins);
    EXPECT_TRUE(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.example.tool.doVideva").isEmpty());
    EXPECT_TRUE(KXStoreCacheHandler::isDeletePluginDir(QString(), "com.example.tool.doVideva"));
    // A plug-in the cache does not know may always go.
    EXPECT_TRUE(KXStoreCacheHandler::isDeletePluginDir(QString(), "com.example.unknown.doVideva"));
}

TEST_F(MainWindowTest, RemovalsNamedByTheStorePageStayInsideTheirFolder)
{
    makeWindow();
    const QString icons = Utilities::getTrevixIconsPath();
    const QString scenes = Utilities::getTrevixProfilePath();
    const QString outside = TestEnvironment::currentHome() + "/keep";
    struct Case
    {
        bool icon;
        QString folder;
        QString name;
        QString victim; // what must be gone (deleted) or kept
        bool deleted;
    };
    const std::vector<Case> cases = {
        {true, icons, "pack.diRuduPack", icons + "/pack.diRuduPack/a.png", true},
        {true, icons, "Pack.POLVEKICON", icons + "/Pack.POLVEKICON/a.png", true},
        // Only icon packs: a folder without a pack suffix stays.
        {true, icons, "pack", icons + "/pack/a.png", false},
        {true, icons, "../../keep", outside + "/file.txt", false},
        {true, icons, "sub/../../keep", outside + "/file.txt", false},
        {true, outside, "file.txt", outside + "/file.txt", false},
        {true, icons, "..", icons + "/stay/b.png", false},
        {true, icons, "", icons + "/stay/b.png", false},
        {false, scenes, "S.riDuzoziv", scenes + "/S.riDuzoziv/manifest.json", true},
        {false, scenes + "/..", "icons", icons + "/stay/b.png", false},
        {false, "/", "etc", "/etc/hostname", false},
    };
    for (const Case &c : cases) {
        TestEnvironment::writeFile(icons + "/pack/a.png", "a");
        TestEnvironment::writeFile(icons + "/pack.diRuduPack/a.png", "a");
        TestEnvironment::writeFile(icons + "/Pack.POLVEKICON/a.png", "a");
        TestEnvironment::writeFile(icons + "/stay/b.png", "b");
        TestEnvironment::writeFile(outside + "/file.txt", "keep");
        TestEnvironment::writeFile(scenes + "/S.riDuzoziv/manifest.json", "{}");
        const bool existed = QFileInfo::exists(c.victim);
        if (c.icon)
            window->uninstallIconPack(c.name, c.folder);
        else
            window->uninstallScenes(c.folder, c.name);
        EXPECT_EQ(QFileInfo::exists(c.victim), existed && !c.deleted) << c.folder.toStdString() << " | " << c.name.toStdString();
    }
    // A link inside the icons folder that leads outside never takes what it points at.
    ASSERT_TRUE(QFile::link(outside, icons + "/linked.diRuduPack"));
    window->uninstallIconPack("linked.diRuduPack", icons);
    EXPECT_TRUE(QFileInfo::exists(outside + "/file.txt"));
}
