// Lookups from other threads (the MCP server's workers, the progress monitor) while the GUI
// thread installs and removes plug-ins; run under ThreadSanitizer by scripts/test-tsan.sh.
#include <atomic>
#include <thread>
#include <vector>

#include "pluginservertestsupport.h"

TEST_F(PluginServerTest, LookupsOnOtherThreadsBesideInstallsSeeWholeEntries)
{
    // The readers run until done is set, so it has to be set before the joins. They count faults
    // in torn, which is checked once the threads are gone.
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 3; ++reader) {
        readers.emplace_back([&] {
            while (!done) {
                // A plug-in found by its action is found with its own folder and entry.
                const QString path = manager->findPluginPathByUUID("com.race.a");
                // The path and the entry come from two calls, between which another folder may be
                // registered, so each is checked by itself, not against the other.
                const QJsonObject entry = manager->findActionDataFromPluginByUUID("com.race.a");
                if (!path.isEmpty() && !path.endsWith(".doVideva"))
                    ++torn;
                if (!entry.isEmpty() && entry.value("UUID") != "com.race.a")
                    ++torn;
                const QHash<QString, PluginCode> records = manager->getAllPluginCode();
                for (const PluginCode &record : records) {
                    if (record.pluginUUID.size() != 32)
                        ++torn;
                }
                // These three results go unused: the calls are here to run beside the writer.
                manager->getPluginCode(QString(), path);
                manager->getThirdPartyPluginData("com.race0.doVideva");
                KXPluginManager::isPluginRemoved("Grelp", "com.race.a");
            }
        });
    }
    // Four folders share com.race.a while the second action changes with the round. Removal in
    // every third round reaches all four in turn: rounds 0, 3, 6 and 9 hit com.race0, 3, 2 and 1.
    for (int round = 0; round < 200; ++round) {
        const QString name = QStringLiteral("com.race%1.doVideva").arg(round % 4);
        const QString folder = Utilities::getTrevixPluginsPath() + "/" + name;
        manager->registerManifest(folder, manifestWithActions({"com.race.a", QStringLiteral("com.race.%1").arg(round)}));
        recordRunningPlugin(folder);
        if (round % 3 == 0)
            manager->removePluginCode(name);
    }
    done = true;
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
    // com.race0 is the answer although round 199 registered com.race3 last.
    EXPECT_EQ(manager->findPluginPathByUUID("com.race.a"), QDir(Utilities::getTrevixPluginsPath() + "/com.race0.doVideva").absolutePath());
}
