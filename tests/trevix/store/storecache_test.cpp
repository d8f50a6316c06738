// The download cache over a real StoreCache.json: the result tables of the enablement and
// delete-folder questions, installs and uninstalls by kind, merges, and a damaged file that is
// moved aside rather than overwritten.
#include "store/kxstorecachehandler.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "testenvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Writes the raw bytes past the handler, so a test can plant damaged content or change the file
// behind the handler's back.
void writeCache(const QByteArray &content) { TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(), content); }

// Parses the file itself instead of asking the handler, so it shows what was really stored. A
// missing or unreadable file gives an empty object.
QJsonObject readCache()
{
    return QJsonDocument::fromJson(TestEnvironment::readFile(KXStoreCacheHandler::storeCacheFilePath())).object();
}

// One plug-in with two devices, one with none, an icon pack, and a key the handler has no use for,
// which must survive every rewrite.
const QByteArray kTwoPlugins = R"({"plugins":[
    {"title":"Tool","fileName":"com.a.tool.doVideva","localFile":"l","serverFile":"s","device":["Tazmer","Grelp"]},
    {"title":"Empty","fileName":"com.a.empty.doVideva","device":[]}],
  "icons":[{"title":"Pack","fileName":"p.diRuduPack","device":["Tazmer"]}],
  "extra":{"kept":true}})";

} // namespace

// 0 means nothing was to be done: an empty path or device, a plug-in that is not listed, or a
// device already in its list. 1 means the list was empty and the device was added. 2 means the
// list names other devices but not this one. 3 means the addition could not be written.
TEST(StoreCache, EnsurePluginEnabledForDeviceAnswersZeroToThree)
{
    writeCache(kTwoPlugins);
    const QString plugins = Utilities::getTrevixPluginsPath();
    const struct
    {
        QString path, device;
        int result;
    } cases[] = {
        {QString(), "Tazmer", 0},
        {plugins + "/com.a.tool.doVideva", QString(), 0},
        {plugins + "/com.a.unknown.doVideva", "Tazmer", 0},
        {plugins + "/com.a.tool.doVideva", "Tazmer", 0},
        {plugins + "/com.a.tool.doVideva", "Vorsk", 2},
        {plugins + "/com.a.empty.doVideva", "Vorsk", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KXStoreCacheHandler::ensurePluginEnabledForDevice(c.path, c.device), c.result) << c.path.toStdString();
    // Result 1 is more than an answer: the device now stands in the file.
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.a.empty.doVideva"), QStringList{"Vorsk"});
    EXPECT_EQ(readCache().value("extra").toObject().value("kept").toBool(), true);

    // A cache that cannot be written any more: the device is not added, result 3.
    writeCache(R"({"plugins":[{"fileName":"com.a.b.doVideva","device":[]}]})");
    // The owner may still read and enter the folder but can no longer create files in it.
    QFile::setPermissions(Utilities::getTrevixStoreCachePath(), QFile::ReadOwner | QFile::ExeOwner);
    // An account such as root ignores these permissions. The write would then succeed and the
    // expected 3 could not occur, so the test tries it out first.
    if (QFile(Utilities::getTrevixStoreCachePath() + "/probe").open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(KXStoreCacheHandler::ensurePluginEnabledForDevice(plugins + "/com.a.b.doVideva", "Vorsk"), 3);
    // Gives the write permission back, so the folder can be changed and removed again.
    QFile::setPermissions(Utilities::getTrevixStoreCachePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A plug-in folder may go once no device lists the plug-in. A missing or empty cache lists nothing
// and allows it, whereas one that cannot be parsed might list it, so the answer is to keep the
// folder.
TEST(StoreCache, DeletePluginDirTable)
{
    const struct
    {
        const char *cache; // nullptr: no file
        QString title, fileName;
        bool deletable;
    } cases[] = {
        {nullptr, "Tool", "com.a.tool.doVideva", true},
        {"", "Tool", "com.a.tool.doVideva", true},
        {kTwoPlugins.constData(), "Tool", "other.doVideva", false},         // matched by title
        {kTwoPlugins.constData(), QString(), "com.a.tool.doVideva", false}, // by file name
        {kTwoPlugins.constData(), QString(), "com.a.empty.doVideva", true}, // no device lists it
        {kTwoPlugins.constData(), "Nobody", "com.a.none.doVideva", true},   // not listed
        {"{not json", QString(), "com.a.tool.doVideva", false},            // unreadable: keep
    };
    for (const auto &c : cases) {
        // Each case starts without the file of the one before; a nullptr case stays that way,
        // unlike the empty string, which creates an empty file.
        QFile::remove(KXStoreCacheHandler::storeCacheFilePath());
        if (c.cache)
            writeCache(c.cache);
        EXPECT_EQ(KXStoreCacheHandler::isDeletePluginDir(c.title, c.fileName), c.deletable)
            << (c.cache ? c.cache : "(none)") << " " << c.fileName.toStdString();
    }
}

TEST(StoreCache, PluginEnabledByTitleOrFileNameForTheModel)
{
    writeCache(kTwoPlugins);
    // The current device is the model asked about whenever no third argument is given.
    Utilities::saveCurrentDevice("Grelp");
    EXPECT_TRUE(KXStoreCacheHandler::isPluginEnabled("Tool", QString()));
    // The title does not match, but the file name does, and one of the two is enough.
    EXPECT_TRUE(KXStoreCacheHandler::isPluginEnabled("Other title", "com.a.tool.doVideva"));
    EXPECT_FALSE(KXStoreCacheHandler::isPluginEnabled("Other title", QString()));
    // A model passed explicitly takes precedence over the current device, Grelp, for which the
    // same plug-in is enabled.
    EXPECT_FALSE(KXStoreCacheHandler::isPluginEnabled("Tool", QString(), "Vorsk"));
    // An empty device list means enabled for no model, not for all of them.
    EXPECT_FALSE(KXStoreCacheHandler::isPluginEnabled("Empty", QString()));
    // Valid JSON, but an array where an object is expected; it has to answer false like a cache
    // without entries.
    writeCache("[1, 2]");
    EXPECT_FALSE(KXStoreCacheHandler::isPluginEnabled("Tool", QString()));
}

TEST(StoreCache, InstallAndUninstallByKind)
{
    writeCache(kTwoPlugins);
    Utilities::saveCurrentDevice("Vorsk");
    // A new entry goes to the front; a known one gains the model once.
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("plugins", "New", "com.a.new.doVideva", "l2", "s2", "install"));
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("plugins", "Tool", "com.a.tool.doVideva", "", "", "install"));
    // The repeated install must succeed without listing the model a second time.
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("plugins", "Tool", "com.a.tool.doVideva", "", "", "install"));
    QJsonArray plugins = readCache().value("plugins").toArray();
    // The two entries from the start plus the new one; the second install of Tool added none.
    ASSERT_EQ(plugins.size(), 3);
    EXPECT_EQ(plugins.at(0).toObject().value("fileName").toString(), "com.a.new.doVideva");
    EXPECT_EQ(plugins.at(0).toObject().value("device").toArray(), QJsonArray{"Vorsk"});
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.a.tool.doVideva"), QStringList({"Tazmer", "Grelp", "Vorsk"}));
    // Vorsk is in the lists of New and Tool but not of Empty, which makes two. An empty model name
    // does not filter, so all three come back.
    EXPECT_EQ(KXStoreCacheHandler::getDownloadedPluginsData("Vorsk").size(), 2);
    EXPECT_EQ(KXStoreCacheHandler::getDownloadedPluginsData(QString()).size(), 3);

    // Plug-ins lose the model, other kinds lose the entry.
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("plugins", "Tool", "com.a.tool.doVideva", "", "", "uninstall"));
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.a.tool.doVideva"), QStringList({"Tazmer", "Grelp"}));
    // The pack is listed for Tazmer while the current device is Vorsk, yet the whole entry goes:
    // for this kind the device list does not matter.
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("icons", "Pack", "p.diRuduPack", "", "", "uninstall"));
    EXPECT_TRUE(readCache().value("icons").toArray().isEmpty());
    // The file has no music section so far, so the install has to create it.
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("music", "Song", "song.mp3", "a", "b", "install"));
    EXPECT_EQ(KXStoreCacheHandler::getDownloadedMusicData(QString()).size(), 1);

    // An unknown kind and an unknown action are both refused with false.
    EXPECT_FALSE(KXStoreCacheHandler::updateStoreCacheData("themes", "T", "t", "", "", "install"));
    EXPECT_FALSE(KXStoreCacheHandler::updateStoreCacheData("plugins", "T", "t", "", "", "remove"));
    // The foreign key is still there after all these installs and uninstalls.
    EXPECT_TRUE(readCache().value("extra").toObject().value("kept").toBool());
}

TEST(StoreCache, ADamagedFileIsMovedAsideBeforeAWriteNeverOverwritten)
{
    writeCache("{\"plugins\": [ truncated");
    Utilities::saveCurrentDevice("Vorsk");
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("plugins", "New", "com.a.new.doVideva", "", "", "install"));
    // Matched with a wildcard because the name ends in a varying suffix. Exactly one such file may
    // appear for the one write.
    const QStringList aside = QDir(Utilities::getTrevixStoreCachePath()).entryList({"StoreCache.json.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    // The damaged bytes are kept unchanged, so whatever they still hold can be recovered by hand.
    EXPECT_EQ(TestEnvironment::readFile(Utilities::getTrevixStoreCachePath() + "/" + aside.first()), "{\"plugins\": [ truncated");
    // The install itself still went through, into a fresh cache file.
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.a.new.doVideva"), QStringList{"Vorsk"});
}

TEST(StoreCache, MergeJoinsDeviceListsAndAppendsNewEntries)
{
    writeCache(kTwoPlugins);
    // Grelp is in both lists for the first plug-in, so the joined list must name it once: the
    // cache's own Tazmer and Grelp first, then Vorsk. The second plug-in is new to the cache and
    // is taken over with its list.
    const QString other = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/other.json",
                                                     R"({"plugins":[{"fileName":"com.a.tool.doVideva","device":["Grelp","Vorsk"]},
                                                                    {"fileName":"com.b.doVideva","device":["Tazmer"]}]})");
    ASSERT_TRUE(KXStoreCacheHandler::mergeStoreCacheData(other));
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.a.tool.doVideva"), QStringList({"Tazmer", "Grelp", "Vorsk"}));
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2("com.b.doVideva"), QStringList{"Tazmer"});
    // A file that is not there makes the merge report failure.
    EXPECT_FALSE(KXStoreCacheHandler::mergeStoreCacheData(TestEnvironment::currentHome() + "/missing.json"));
}

namespace {
// Dates the cache file back, as a file last changed long before it is read.
void ageCache(int seconds)
{
    // ReadWrite opens the file without emptying it, which WriteOnly alone would do; setFileTime()
    // needs an open file.
    QFile file(KXStoreCacheHandler::storeCacheFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}
} // namespace

TEST(StoreCache, TheFileIsParsedAgainOnlyWhenItChanged)
{
    const QString tool = "com.a.tool.doVideva";
    writeCache(kTwoPlugins);
    // Puts the last change a minute back, so the reads below meet a file that has been at rest,
    // not one written in the same instant.
    ageCache(60);
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2(tool), QStringList({"Tazmer", "Grelp"}));
    // The first read above has filled the handler's memory. Parses are counted relative to this
    // value, since other tests in the same process may have added to the counter.
    const quint64 parses = KXStoreCacheHandler::fileParseCount();
    // Fifteen questions through three different functions, all to be answered without another
    // parse.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2(tool), QStringList({"Tazmer", "Grelp"}));
        EXPECT_TRUE(KXStoreCacheHandler::hasPluginEntry(tool));
        EXPECT_TRUE(KXStoreCacheHandler::isPluginEnabled("Tool", QString(), "Grelp"));
    }
    EXPECT_EQ(KXStoreCacheHandler::fileParseCount(), parses);

    // Rewritten at once with content of the same size: times alone may not tell, the answer
    // still follows the file, and an unchanged file read again is not parsed again.
    QByteArray same = kTwoPlugins;
    // Both names have five letters, so the size stays the same and cannot give the change away.
    same.replace("\"Grelp\"", "\"Vorsk\"");
    ASSERT_EQ(same.size(), kTwoPlugins.size());
    writeCache(same);
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2(tool), QStringList({"Tazmer", "Vorsk"}));
    const quint64 afterChange = KXStoreCacheHandler::fileParseCount();
    // Exactly one more parse: the change was noticed, and noticed once.
    EXPECT_EQ(afterChange, parses + 1);
    // This file was not dated back, so even one written a moment ago must not be parsed again
    // while its content is the same.
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2(tool), QStringList({"Tazmer", "Vorsk"}));
    EXPECT_EQ(KXStoreCacheHandler::fileParseCount(), afterChange);

    // A change of our own is seen at once; a removed file answers as a missing one.
    Utilities::saveCurrentDevice("Mirel");
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("plugins", "Tool", tool, "", "", "install"));
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName2(tool), QStringList({"Tazmer", "Vorsk", "Mirel"}));
    // What the handler remembers must not outlive the file: afterwards the plug-in has no entry
    // and its folder may be deleted.
    ASSERT_TRUE(QFile::remove(KXStoreCacheHandler::storeCacheFilePath()));
    EXPECT_FALSE(KXStoreCacheHandler::hasPluginEntry(tool));
    EXPECT_TRUE(KXStoreCacheHandler::isDeletePluginDir("Tool", tool));
}

// Without a download cache, the bundled list enables every built-in plug-in but OBS Studio for
// each model whose built-in plug-ins are looked up per model; a cache entry still decides.
TEST(StoreCache, TheBundledListEnablesTheBuiltInPluginsOnThePerModelPads)
{
    // The models come from the device records, so a model added there is covered without touching
    // this test.
    QStringList perModel;
    for (const QString &model : DeviceModelRecords::allKeys()) {
        if (DeviceModelRecords::of(model).listsBuiltInPluginsPerModel())
            perModel << model;
    }
    // With no such model the inner loop below would check nothing and still pass.
    ASSERT_FALSE(perModel.isEmpty());
    const QString obs = QStringLiteral("com.quenby.trevix.obsstudio.doVideva");
    const QStringList folders = QDir(TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins"))
                                    .entryList({QStringLiteral("*.doVideva")}, QDir::Dirs);
    // Guards against a wrong source path, where an empty listing would let the loop pass without a
    // single check.
    ASSERT_GE(folders.size(), 30);
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // No cache has been written in this test so far, so the answer comes from the bundled
        // list.
        const QStringList devices = KXStoreCacheHandler::getDeviceArrayByPluginName(folder);
        if (folder == obs) {
            EXPECT_TRUE(devices.isEmpty()) << "OBS Studio is enabled per model by the user";
            continue;
        }
        for (const QString &model : perModel)
            EXPECT_TRUE(devices.contains(model)) << model.toStdString();
    }
    // The entry names a single model, and the answer must be that list alone: it replaces the
    // bundled models and is not joined with them.
    writeCache(R"({"plugins":[{"title":"Open","fileName":"com.quenby.trevix.system.open.doVideva","device":["DunvelV3"]}]})");
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName(QStringLiteral("com.quenby.trevix.system.open.doVideva")),
              QStringList{QStringLiteral("DunvelV3")});
}
