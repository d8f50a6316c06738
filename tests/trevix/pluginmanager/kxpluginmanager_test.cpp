// The running-plug-in table, the manifest lookups and the choice of code file at launch.
#include "pluginservertestsupport.h"
#include "actions/pluginactionlookup.h"
#include "logcapture.h"
#include "pluginmanager/pluginlaunchcontract.h"

// The manager of the plug-in server fixture, with plug-in folders written as the launch finds them.
class PluginManagerTest : public PluginServerTest
{
protected:
    // Writes the folder to disk and nothing more; the manager learns of it through
    // registerManifest or a load. The listed files get the same one-line script whatever their
    // suffix, which is enough where they merely have to exist.
    QString writePlugin(const QString &name, const QJsonObject &manifest, const QStringList &files)
    {
        const QString folder = Utilities::getTrevixPluginsPath() + "/" + name;
        TestEnvironment::writeFile(folder + "/manifest.json", QJsonDocument(manifest).toJson());
        for (const QString &file : files)
            TestEnvironment::writeFile(folder + "/" + file, "process.exit(0)\n");
        return QDir(folder).absolutePath();
    }
};

TEST_F(PluginManagerTest, RecordsAreFoundByIdSocketAndTheFolderOfTheirCode)
{
    PluginCode near;
    near.pluginUUID = manager->getPluginUUID();
    // Begins with the text of the other plug-in's folder, /plugins/com.a.doVideva, so matching by
    // bare prefix could return this record for it.
    near.codePath = "/plugins/com.a.doVidevaOld/plugin.js";
    PluginCode exact;
    exact.pluginUUID = manager->getPluginUUID();
    exact.codePath = "/plugins/com.a.doVideva/plugin.js";
    manager->setPluginCode(near.pluginUUID, near);
    manager->setPluginCode(exact.pluginUUID, exact);

    EXPECT_EQ(manager->getPluginCode(QString(), "/plugins/com.a.doVideva").pluginUUID, exact.pluginUUID);
    EXPECT_EQ(manager->getPluginCode(QString(), QString()).pluginUUID, QString());
    EXPECT_EQ(manager->getPluginCode("NOT-AN-ID").pid, -1);
    // Neither record was given a socket, so a null one must not be compared with theirs, or it
    // would find one of them.
    EXPECT_EQ(manager->getPluginCode(QPointer<QWebSocket>()).pluginUUID, QString());
    EXPECT_FALSE(manager->setPluginWebSocket(QString(), nullptr));
    EXPECT_FALSE(manager->setPluginCode(QString(), exact));
    EXPECT_EQ(exact.pluginUUID.size(), 32);
    // An id counts as issued as soon as it is handed out; no record has to exist for it.
    EXPECT_TRUE(manager->isIssuedRegistrationId(manager->getPluginUUID()));
    EXPECT_FALSE(manager->isIssuedRegistrationId("MADE-UP"));
}

TEST_F(PluginManagerTest, ActionsAreFoundBuiltInPluginsFirst)
{
    const QJsonObject action{{"UUID", "com.shared.action"}, {"SupportedInMultiActions", false}};
    const QString installed = writePlugin("com.installed.doVideva", {{"Actions", QJsonArray{action}}}, {});
    // The same action, registered second: PrivateAPI is what makes this plug-in a built-in one,
    // and it takes the action over from the installed plug-in that was found just before.
    const QString builtIn = writePlugin("com.builtin.doVideva", {{"Actions", QJsonArray{action}}, {"PrivateAPI", true}}, {});
    manager->registerManifest(installed, Utilities::getManifestJsonData(installed));
    EXPECT_EQ(manager->findPluginPathByUUID("com.shared.action"), installed);
    manager->registerManifest(builtIn, Utilities::getManifestJsonData(builtIn));
    EXPECT_EQ(manager->findPluginPathByUUID("com.shared.action"), builtIn);
    EXPECT_EQ(manager->findActionDataFromPluginByUUID("com.shared.action"), action);
    EXPECT_TRUE(manager->findPluginPathByUUID(QString()).isEmpty());
    EXPECT_TRUE(manager->isPluginRemoved("Grelp", "com.unknown.action"));
    EXPECT_FALSE(manager->getPrivatePluginData("com.builtin.doVideva").isEmpty());
    EXPECT_TRUE(manager->getThirdPartyPluginData("com.builtin.doVideva").isEmpty());
}

TEST_F(PluginManagerTest, LaunchPicksTheCodeFileByItsSuffix)
{
    // Stands in for Node.js, which then need not be installed. It exits at once, and the record is
    // read right after loadPlugin returns.
    manager->setNodeProgram("/bin/true");
    // With both index.html and index.js present the page wins.
    const QString both = writePlugin("com.both.doVideva", {{"CodePath", "index"}}, {"index.html", "index.js"});
    EXPECT_EQ(PluginLaunchContract::resolveCodePath(both, {{"CodePath", "index"}}),
              QDir::toNativeSeparators(both + "/index.html"));

    const QString script = writePlugin("com.script.doVideva", {{"CodePath", "index"}}, {"index.js"});
    manager->loadPlugin(script);
    const PluginCode record = manager->getPluginCode(QString(), script);
    EXPECT_EQ(record.codePath, QDir::toNativeSeparators(script + "/index.js"));
    EXPECT_EQ(record.manifestUUID, "com.script.doVideva"); // no "UUID": the folder name
    EXPECT_TRUE(record.process);

    // CodePathMac outranks CodePath and there is no falling back: with gone absent, index.js is
    // not used. loadPlugin still returns the folder name, so its first value does not tell whether
    // anything was started; for a folder that does not exist it is empty.
    const QString missing = writePlugin("com.missing.doVideva", {{"CodePathMac", "gone"}, {"CodePath", "index"}}, {"index.js"});
    EXPECT_EQ(manager->loadPlugin(missing).first, "com.missing.doVideva");
    EXPECT_TRUE(manager->getPluginCode(QString(), missing).pluginUUID.isEmpty());
    EXPECT_TRUE(manager->loadPlugin(Utilities::getTrevixPluginsPath() + "/com.none.doVideva").first.isEmpty());
}

// A built-in plug-in whose manifest names no code (the OBS Studio one, served inside Trevix):
// nothing is started and nothing is logged; an installed one without code is refused aloud.
TEST_F(PluginManagerTest, ABuiltInPluginWithoutCodeIsNotStartedAndLogsNothing)
{
    const QJsonArray actions{QJsonObject{{"UUID", "com.codeless.action"}}};
    const QString builtIn = writePlugin("com.codeless.doVideva", {{"Actions", actions}, {"PrivateAPI", true}}, {});
    LogCapture log;
    manager->LoadPrivatePlugin(builtIn);
    // Enabled by the user: loaded as installed plug-ins are.
    EXPECT_EQ(manager->loadPlugin(builtIn).first, "com.codeless.doVideva");
    EXPECT_TRUE(manager->getPluginCode(QString(), builtIn).pluginUUID.isEmpty());
    EXPECT_TRUE(manager->getAllRegisterUUID().isEmpty());
    EXPECT_EQ(manager->findPluginPathByUUID("com.codeless.action"), builtIn) << "its actions are still known";
    EXPECT_TRUE(LogCapture::linesWith(QStringLiteral("doVideva")).isEmpty())
        << LogCapture::linesWith(QStringLiteral("doVideva")).join('\n').toStdString();

    // Without PrivateAPI the same lack of code is logged. This load has to stay below the check
    // for an empty log, which its own line could break.
    const QString installed = writePlugin("com.codeless.installed.doVideva", {{"Actions", QJsonArray()}}, {});
    manager->loadPlugin(installed);
    EXPECT_TRUE(manager->getPluginCode(QString(), installed).pluginUUID.isEmpty());
    EXPECT_FALSE(LogCapture::linesWith(QStringLiteral("The manifest names no code file")).isEmpty());
}

TEST_F(PluginManagerTest, RegistrationInformationEscapesApostrophes)
{
    const QString text = manager->registrationInfoText("it's.doVideva", {{"Name", "Bob's plug-in"}});
    EXPECT_FALSE(text.contains('\''));
    EXPECT_FALSE(QJsonDocument::fromJson(text.toUtf8()).isNull());
}

TEST_F(PluginManagerTest, LostSocketRestartsAPluginAndRemovesAnInspector)
{
    // A "Node.js" whose script runs until it is stopped: only a running launch may register.
    manager->setNodeProgram("/bin/sh");
    const QString folder = installPlugin("com.lost.doVideva", manifestWithActions({"com.lost.a"}));
    // Overwrites the script with shell code for /bin/sh. The exec turns the shell itself into
    // sleep, so the process that was started is the one to stop, and no child is left behind.
    TestEnvironment::writeFile(folder + "/plugin.js", "exec sleep 600\n");
    manager->loadPlugin(folder);
    const QString id = manager->getAllRegisterUUID().value(0);
    auto plugin = registeredClient(id);
    const QString inspectorId = manager->getPluginUUID();
    auto inspector = registeredClient(inspectorId, true);
    ASSERT_EQ(manager->getAllPluginCode().size(), 2);

    // The inspector goes first: its record must vanish and leave the count at one, so nothing is
    // started in its place.
    inspector->socket.close();
    ASSERT_TRUE(waitUntil([&] { return !manager->getAllPluginCode().contains(inspectorId); }));
    EXPECT_EQ(manager->getAllPluginCode().size(), 1);

    // The plug-in is started anew under another id. No second wait follows, so the new record has
    // to be in the table as soon as the old one is out, with its restartCount at 1.
    plugin->socket.close();
    ASSERT_TRUE(waitUntil([&] { return !manager->getAllPluginCode().contains(id); }));
    const QStringList ids = manager->getAllRegisterUUID();
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(manager->getPluginCode(ids.first()).pluginName, "com.lost.doVideva");
    EXPECT_EQ(manager->getPluginCode(ids.first()).restartCount, 1);
}

TEST_F(PluginManagerTest, UninstallStopsOnlyThePluginOfThatFolder)
{
    const QString root = Utilities::getTrevixPluginsPath();
    // com.a.doVideva2 begins with the name being uninstalled and must keep its record.
    const QString near = recordRunningPlugin(installPlugin("com.a.doVideva2", manifestWithActions({"com.a2.x"})));
    const QString exact = recordRunningPlugin(installPlugin("com.a.doVideva", manifestWithActions({"com.a.x"})));
    auto client = registeredClient(exact);
    manager->onUninstallPlugin("com.a.doVideva", root);
    EXPECT_FALSE(manager->getAllPluginCode().contains(exact));
    EXPECT_TRUE(manager->getAllPluginCode().contains(near));
    ASSERT_TRUE(waitUntil([&] { return client->socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(client->socket.closeCode(), QWebSocketProtocol::CloseCodeNormal);
    EXPECT_EQ(client->socket.closeReason(), "Stop plugin");
    manager->onUninstallPlugin("com.a.doVideva", root); // not running any more: nothing happens
    EXPECT_TRUE(manager->getAllPluginCode().contains(near));
    EXPECT_TRUE(manager->getApplicationToMonitorByPluginPath(root + "/com.a.doVideva").isEmpty());
}

TEST_F(PluginManagerTest, RemovalByNameTakesTheFirstOfTwoRecords)
{
    const QString folder = installPlugin("com.twice.doVideva", manifestWithActions({"com.twice.a"}));
    recordRunningPlugin(folder);
    recordRunningPlugin(folder);
    // Both records carry this name and one call removes one of them, so two running copies need
    // two calls.
    EXPECT_TRUE(manager->removePluginCode(QStringLiteral("com.twice.doVideva")));
    EXPECT_EQ(manager->getAllPluginCode().size(), 1);
    EXPECT_FALSE(manager->removePluginCode(QString()));
    // -1 is the pid of an empty record and so no key: asking for it must find nothing, though one
    // record is left in the table.
    EXPECT_EQ(manager->getPluginCode(-1).pluginUUID, QString());
}

TEST_F(PluginManagerTest, PluginStoppedWhileItsProcessIsStartingIsStoppedWhole)
{
    const QString folder = writePlugin("com.slow.doVideva", {{"CodePath", "tool"}}, {});
    // Written here because writePlugin would fill the file with its own one-liner. The name has no
    // suffix, so tool is started as a program of its own, not through Node.js.
    TestEnvironment::writeFile(folder + "/tool", "#!/bin/sh\nexec sleep 30\n");
    for (int round = 0; round < 20; ++round) {
        manager->loadPlugin(folder);
        const QPointer<QProcess> process = manager->getPluginCode(QString(), folder).process;
        ASSERT_TRUE(process);
        // At once, before the starter's thread may have handed the process back.
        EXPECT_TRUE(manager->removePluginCode(QStringLiteral("com.slow.doVideva")));
        // The QPointer is null right after the call, so the QProcess has been deleted by then, not
        // queued for later.
        EXPECT_TRUE(process.isNull());
    }
    manager->loadPlugin(folder);
    const QPointer<QProcess> running = manager->getPluginCode(QString(), folder).process;
    ASSERT_TRUE(waitUntil([&] { return running && running->state() == QProcess::Running; }));
    // A QProcess may be used only from the thread it belongs to, so once it runs it must belong to
    // the thread that called loadPlugin.
    EXPECT_EQ(running->thread(), QThread::currentThread());
}

// Multi-action runs ask from their workers which socket a plug-in has and which SDK version
// its manifest names; the keys' lookup answers from the manager's table.
TEST_F(PluginManagerTest, TheKeysLookupFindsARunningPluginsSocketAndItsSdkVersion)
{
    const QJsonObject action{{"UUID", "com.runner.step"}};
    const QString folder = writePlugin("com.runner.doVideva", {{"Actions", QJsonArray{action}}, {"SDKVersion", 3}}, {});
    manager->registerManifest(folder, Utilities::getManifestJsonData(folder));
    QWebSocket socket;
    PluginCode record;
    record.pluginUUID = manager->getPluginUUID();
    record.codePath = folder + "/plugin.js";
    record.webSocket = &socket;
    manager->setPluginCode(record.pluginUUID, record);

    PluginActionLookup *lookup = PluginActionLookup::instance();
    // Two steps: the action gives the plug-in's folder, and the folder gives the socket of the
    // record whose code lies in it. The longer folder name below shares the prefix and finds none.
    EXPECT_EQ(lookup->pluginSocketByPath(lookup->findPluginPathByUUID("com.runner.step")).data(), &socket);
    EXPECT_EQ(lookup->actionSDKVersion("com.runner.step"), 3);
    EXPECT_EQ(lookup->pluginSocketByPath(folder + "Old").data(), nullptr);
    // 2 is the answer when no manifest names the action.
    EXPECT_EQ(lookup->actionSDKVersion("com.unknown.action"), 2);
}
