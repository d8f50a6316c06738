// Real Node.js and native plug-ins started by the manager against the real plug-in server:
// the launch contract as the plug-in sees it, a crash and its restart, the restart limit.
#include <QSignalSpy>
#include <QStandardPaths>

#include "pluginservertestsupport.h"
#include "logcapture.h"
#include "pluginmanager/pluginlaunchcontract.h"

#include <csignal>
#include <memory>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

class ProcessLaunchTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        m_log = std::make_unique<LogCapture>();
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { reports << line; });
    }

    void TearDown() override
    {
        m_log.reset();
        PluginServerTest::TearDown();
    }

    bool needsNode()
    {
        if (QStandardPaths::findExecutable("node").isEmpty())
            return false;
        qputenv("NODE_PATH", "/usr/share/nodejs"); // "ws", as in a plug-in's node_modules
        return true;
    }

    QString copyFixture(const QString &name)
    {
        const QString folder = Utilities::getTrevixPluginsPath() + "/" + name;
        EXPECT_TRUE(copyFolderFiles(TestEnvironment::fixturePath("trevix/pluginmanager/fixtures/" + name), folder));
        return QDir(folder).absolutePath();
    }

    // The text after "<tag> " of the first report of the tag, waiting for it.
    QString report(const QString &tag, int nth = 0)
    {
        QString found;
        waitUntil([&] {
            const QStringList lines = reports.filter(QRegularExpression("^" + tag + " "));
            if (lines.size() <= nth)
                return false;
            found = lines.at(nth).mid(tag.size() + 1);
            return true;
        }, 20000);
        return found;
    }

    static bool logged(const QString &text) { return !LogCapture::linesWith(text).isEmpty(); }

    QString onlyId() const
    {
        const QStringList ids = manager->getAllRegisterUUID();
        return ids.size() == 1 ? ids.first() : QString();
    }

    QStringList reports;
    std::unique_ptr<LogCapture> m_log;
};

TEST_F(ProcessLaunchTest, NodePluginGetsTheContractsArgumentsFolderAndPath)
{
    if (!needsNode())
        GTEST_SKIP() << "Node.js is not installed";
    // A device name with every character that a quoted script argument could trip over.
    const QString awkward = QStringLiteral("Bob's \"Deck\" \\ Pro");
    manager->setPluginDeviceList(QList<QPair<QString, QString>>{{awkward, "SN'1"}});
    const QString folder = copyFixture("com.example.reporter.doVideva");

    const auto loaded = manager->loadPlugin(folder);
    EXPECT_EQ(loaded.first, "com.example.reporter.doVideva");
    const QString id = onlyId();
    ASSERT_EQ(id.size(), 32);
    const QString info = manager->registrationInfoText(loaded.first, loaded.second);

    const QJsonArray argv = QJsonDocument::fromJson(report("argv").toUtf8()).array();
    // The network inspector asked for is not passed, nor is the version taken as a path.
    EXPECT_EQ(argv, (QJsonArray{QDir::toNativeSeparators(folder + "/plugin.js"), "-port",
                                QString::number(server->getServerPort()), "-pluginUUID", id, "-registerEvent",
                                "registerPlugin", "-info", info}));
    EXPECT_EQ(report("cwd"), QFileInfo(folder).canonicalFilePath());
    EXPECT_TRUE(report("path").endsWith(QDir::listSeparator() + QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));

    const QString received = report("info");
    EXPECT_EQ(received, info);
    EXPECT_FALSE(received.contains('\''));
    EXPECT_TRUE(received.contains("\\u0027"));
    const QJsonObject parsed = QJsonDocument::fromJson(received.toUtf8()).object();
    EXPECT_EQ(parsed.value("devices").toArray().at(0).toObject().value("name").toString(), awkward);
    EXPECT_TRUE(logged("Node.js option ignored"));
    EXPECT_TRUE(waitUntil([&] { return manager->getPluginCode(id).isConnected; }));
}

TEST_F(ProcessLaunchTest, DeferredLaunchesStartWhenAskedAtTrevixsPriority)
{
    if (!needsNode())
        GTEST_SKIP() << "Node.js is not installed";
    const QString folder = copyFixture("com.example.reporter.doVideva");
    manager->deferLaunches();
    manager->loadPlugin(folder);
    const auto loaded = manager->loadPlugin(folder); // loaded again while it waits: one launch
    // The manifest is known at once (the action list shows it); nothing runs yet.
    EXPECT_FALSE(manager->getThirdPartyPluginData(loaded.first).isEmpty());
    EXPECT_TRUE(manager->getAllRegisterUUID().isEmpty());
    EXPECT_EQ(manager->deferredLaunchCount(), 1);

    manager->startDeferredLaunches(0, 0);
    EXPECT_EQ(report("nice").toInt(), ::getpriority(PRIO_PROCESS, 0));
    EXPECT_EQ(manager->deferredLaunchCount(), 0);
    EXPECT_EQ(onlyId().size(), 32);
}

TEST_F(ProcessLaunchTest, ProgramDyingOfSigsegvIsMarkedAndStartsAgainWithANewId)
{
    if (!needsNode())
        GTEST_SKIP() << "Node.js is not installed";
    const QString folder = copyFixture("com.example.crash.doVideva");
    // Once it has crashed it runs the reporter's script.
    ASSERT_TRUE(QFile::copy(TestEnvironment::fixturePath("trevix/pluginmanager/fixtures/com.example.reporter.doVideva/plugin.js"),
                            folder + "/plugin.js"));
    TestEnvironment::writeFile(folder + "/crash-once", "");
    QStringList registered;
    QObject::connect(server, &KXPluginServer::sigRegisterPlugin, [&](const QString &id) { registered << id; });

    manager->loadPlugin(folder);
    const QString first = onlyId();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(QFileInfo(folder + "/run").isExecutable());
    ASSERT_TRUE(waitUntil([] { return logged("The plugin 'com.example.crash.doVideva' crashed: Process crashed (SIGSEGV)"); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return registered.size() == 1; }, 20000));
    EXPECT_NE(registered.first(), first);
    EXPECT_FALSE(manager->getAllPluginCode().contains(first));
    const PluginCode again = manager->getPluginCode(registered.first());
    EXPECT_EQ(again.restartCount, 1);
    EXPECT_FALSE(again.isCrashed);
    EXPECT_EQ(report("cwd"), QFileInfo(folder).canonicalFilePath()); // a program runs in its code's folder

    // Ended by a signal while registered: the lost socket brings it back under another id, and
    // the log names the end with its signal, also when the lost socket is heard of first.
    const std::pair<int, const char *> endings[] = {{SIGSEGV, "SIGSEGV"}, {SIGKILL, "SIGKILL"}, {SIGABRT, "SIGABRT"}};
    int restarts = 1;
    for (const auto &[number, name] : endings) {
        SCOPED_TRACE(name);
        const QPointer<QProcess> process = manager->getPluginCode(registered.last()).process;
        ASSERT_TRUE(process);
        LogCapture::clear();
        ASSERT_EQ(::kill(pid_t(process->processId()), number), 0);
        ASSERT_TRUE(waitUntil([&] { return registered.size() == restarts + 1; }, 20000));
        EXPECT_NE(registered.at(restarts), registered.at(restarts - 1));
        const int count = manager->getPluginCode(registered.at(restarts)).restartCount;
        EXPECT_EQ(count, ++restarts);
        EXPECT_EQ(LogCapture::linesWith("crashed"),
                  QStringList{QStringLiteral("The plugin 'com.example.crash.doVideva' crashed: Process crashed (%1)").arg(name)});
    }
}

TEST_F(ProcessLaunchTest, FiftyRestartsThenTheNextRequestStopsThePluginForGood)
{
    manager->setNodeProgram("/bin/true");
    const QString folder = installPlugin("com.example.limit.doVideva", manifestWithActions({"com.example.limit.a"}));
    QSignalSpy shown(manager, &KXPluginManager::updatePluginShow);
    manager->loadPlugin(folder);
    for (int restart = 1; restart <= KXPluginManager::maximumRestarts; ++restart) {
        const QString id = onlyId();
        ASSERT_FALSE(id.isEmpty()) << restart;
        manager->restartPlugin(id);
        ASSERT_EQ(manager->getPluginCode(onlyId()).restartCount, restart);
        EXPECT_NE(onlyId(), id);
    }
    EXPECT_EQ(shown.count(), KXPluginManager::maximumRestarts);
    EXPECT_EQ(shown.last().at(1).toString(), QFileInfo(folder).path());
    manager->restartPlugin(onlyId());
    EXPECT_TRUE(manager->getAllRegisterUUID().isEmpty());
    EXPECT_TRUE(logged("restartPlugin refused for com.example.limit.doVideva"));
    manager->restartPlugin("NO-SUCH-ID"); // nothing to remove or start
}

TEST_F(ProcessLaunchTest, RefusedRestartsSayWhyAndTheManifestIsReadAgain)
{
    manager->setNodeProgram("/bin/true");
    const QString folder = installPlugin("com.example.moved.doVideva", manifestWithActions({"com.example.moved.a"}));
    manager->loadPlugin(folder);
    TestEnvironment::writeFile(folder + "/manifest.json",
                               QJsonDocument(manifestWithActions({"com.example.moved.b"})).toJson());
    manager->restartPlugin(onlyId());
    EXPECT_EQ(manager->findPluginPathByUUID("com.example.moved.b"), folder); // the list holds the new manifest
    QDir(folder).removeRecursively();
    manager->restartPlugin(onlyId());
    EXPECT_TRUE(manager->getAllRegisterUUID().isEmpty());
    EXPECT_TRUE(logged("its folder is gone"));
}

TEST_F(ProcessLaunchTest, ProgramThatCannotStartIsLoggedAndMarked)
{
    manager->setNodeProgram(TestEnvironment::currentHome() + "/no/such/node");
    const QString folder = installPlugin("com.example.nostart.doVideva", manifestWithActions({"com.example.nostart.a"}));
    manager->loadPlugin(folder);
    const QString id = onlyId();
    ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(id).isCrashed; }));
    EXPECT_TRUE(logged("The plugin 'com.example.nostart.doVideva' FailedToStart"));
    EXPECT_EQ(onlyId(), id); // not restarted
}

// Descriptors of the kinds a program holds, opened without close-on-exec as a library might:
// a socket, eventfds, epolls and pipes. One more is close-on-exec.
struct LeakyDescriptors
{
    LeakyDescriptors()
    {
        leaky << ::socket(AF_INET, SOCK_STREAM, 0);
        for (int i = 0; i < 3; ++i) {
            leaky << ::eventfd(0, 0) << ::epoll_create1(0);
            int ends[2] = {-1, -1};
            if (::pipe(ends) == 0)
                leaky << ends[0] << ends[1];
        }
        closing = ::eventfd(0, EFD_CLOEXEC);
    }
    ~LeakyDescriptors()
    {
        for (int fd : std::as_const(leaky))
            ::close(fd);
        ::close(closing);
    }
    bool valid() const { return !leaky.contains(-1) && closing >= 0; }

    QList<int> leaky;
    int closing = -1;
};

// The descriptors above standard error a process holds, from /proc.
QStringList heldDescriptors(qint64 pid)
{
    QStringList held = QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    held.removeAll("0");
    held.removeAll("1");
    held.removeAll("2");
    return held;
}

// A plug-in gets standard input, output and error and none of Trevix's other descriptors:
// neither the plug-in server's listening socket nor a descriptor opened without
// close-on-exec, which an orphaned plug-in would otherwise keep after Trevix ended.
TEST_F(ProcessLaunchTest, APluginProcessStartsWithTheStandardDescriptorsOnly)
{
    LeakyDescriptors leaks;
    ASSERT_TRUE(leaks.valid());
    const QString folder = Utilities::getTrevixPluginsPath() + "/com.example.fds.doVideva";
    TestEnvironment::writeFile(folder + "/manifest.json",
                               QJsonDocument(manifestWithActions({"com.example.fds.key"}, {{"CodePath", "plugin"}})).toJson());
    TestEnvironment::writeFile(folder + "/plugin", "#!/bin/sh\nexec sleep 600\n");
    manager->loadPlugin(folder);
    const PluginCode record = manager->getPluginCode(QString(), folder);
    ASSERT_TRUE(record.process);
    ASSERT_TRUE(waitUntil([&] { return record.process && record.process->processId() > 0; }));
    const qint64 pid = record.process->processId();
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    // Once the script has become sleep, what it holds is what it inherited. The kernel shows
    // the new command line a moment before it closes the close-on-exec descriptors, so the
    // list is read until it settles.
    ASSERT_TRUE(waitUntil([&] { return TestEnvironment::readFile(proc + "/cmdline").startsWith("sleep"); }, 20000));
    QStringList descriptors;
    const bool standardOnly = waitUntil(
        [&] {
            descriptors = heldDescriptors(pid);
            return descriptors.isEmpty();
        },
        5000);
    EXPECT_TRUE(standardOnly) << descriptors.join(' ').toStdString();
}

// The child's walk closes every descriptor exec would hand over, and leaves the close-on-exec
// ones (the process starter's own report pipe is one) for exec to close.
TEST(ChildDescriptors, TheWalkClosesWhatExecWouldKeepAndLeavesCloseOnExecOnes)
{
    LeakyDescriptors leaks;
    ASSERT_TRUE(leaks.valid());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls in the child of a threaded program.
        if (!PluginLaunchContract::closeDescriptorsWithoutCloseOnExec(3))
            ::_exit(2);
        for (int fd : std::as_const(leaks.leaky)) {
            if (::fcntl(fd, F_GETFD) != -1)
                ::_exit(3);
        }
        ::_exit(::fcntl(leaks.closing, F_GETFD) == FD_CLOEXEC ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no listing, 3: a leaky descriptor stayed, 4: a close-on-exec one went";
}

// Node.js opens epolls, eventfds and pipes of its own at start; none of a Node.js plug-in's
// descriptors above standard error is one of Trevix's (kcmp compares open files across
// processes).
TEST_F(ProcessLaunchTest, ANodePluginHoldsOnlyDescriptorsOfItsOwn)
{
    if (!needsNode())
        GTEST_SKIP() << "Node.js is not installed";
    LeakyDescriptors leaks;
    ASSERT_TRUE(leaks.valid());
    const QString folder = copyFixture("com.example.reporter.doVideva");
    manager->loadPlugin(folder);
    const QString id = onlyId();
    ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(id).isConnected; }, 20000));
    const PluginCode record = manager->getPluginCode(id);
    ASSERT_TRUE(record.process);
    const qint64 pid = record.process->processId();
    const QStringList theirs = heldDescriptors(pid);
    const QStringList ours = heldDescriptors(::getpid());
    EXPECT_FALSE(theirs.isEmpty()) << "Node.js holds descriptors of its own";
    for (const QString &their : theirs) {
        for (const QString &our : ours) {
            const long same = ::syscall(SYS_kcmp, pid_t(pid), ::getpid(), 0 /* KCMP_FILE */, their.toInt(), our.toInt());
            if (same < 0 && (errno == ENOSYS || errno == EPERM))
                GTEST_SKIP() << "kcmp is not available here";
            EXPECT_NE(same, 0) << "the plug-in's descriptor " << their.toStdString() << " is Trevix's "
                               << our.toStdString() << ": "
                               << QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + our).toStdString();
        }
    }
}
