#include "edition/kxactivitythrottle.h"
#include "edition/kxsingleinstance.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString helperPath()
{
    return TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_instance_helper");
}

// Every test gets its own private runtime folder, so its sockets never meet a real Trevix.
class SingleInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Short, like /run/user/<uid>: socket paths are limited to 107 bytes.
        ASSERT_TRUE(m_runtimeFolder.isValid());
        m_runtime = m_runtimeFolder.path();
        QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_savedRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? qgetenv("XDG_RUNTIME_DIR") : QByteArray();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        ASSERT_TRUE(QFileInfo::exists(helperPath())) << helperPath().toStdString();
    }

    void TearDown() override
    {
        if (m_savedRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            m_savedRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? qgetenv("XDG_RUNTIME_DIR") : QByteArray();
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        for (QProcess *process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
            delete process;
        }
    }

    // Starts the helper; its environment (with XDG_RUNTIME_DIR) is this process's.
    QProcess *startHelper(const QStringList &arguments)
    {
        auto *process = new QProcess;
        m_processes.append(process);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TREVIX_INSTANCE_RETRY_MS"), QStringLiteral("50"));
        process->setProcessEnvironment(environment);
        process->start(helperPath(), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    static QString readLineFrom(QProcess *process)
    {
        while (!process->canReadLine()) {
            if (!process->waitForReadyRead(20000))
                return QString();
        }
        return QString::fromUtf8(process->readLine()).trimmed();
    }

    static int exitCodeOf(QProcess *process)
    {
        if (process->state() != QProcess::NotRunning) {
            QSignalSpy finished(process, &QProcess::finished);
            if (!finished.wait(20000))
                return -1;
        }
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    QTemporaryDir m_runtimeFolder{QStringLiteral("/tmp/trx-XXXXXX")};
    QString m_runtime;
    QByteArray m_savedRuntime;
    QList<QProcess *> m_processes;
};

TEST_F(SingleInstance, SecondProcessHandsItsArgumentsToTheServerAndEnds)
{
    const QString name = QStringLiteral("@Test_Trevix_Server");
    KXSingleInstanceServer server;
    ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
    EXPECT_EQ(server.fullServerName(), m_runtime + QLatin1Char('/') + name);
    QSignalSpy received(&server, &KXSingleInstanceServer::sigMessageReceived);

    QProcess *second = startHelper({name, QStringLiteral("/home/user/My Scene.KXProfile"), QStringLiteral("--flag")});
    EXPECT_EQ(exitCodeOf(second), 1);
    EXPECT_EQ(readLineFrom(second), QStringLiteral("result=1"));

    ASSERT_TRUE(received.count() > 0 || received.wait(20000));
    // The two probe connections wrote nothing and produce no message.
    ASSERT_EQ(received.count(), 1);
    const QString expected = QStringList{helperPath(), name, QStringLiteral("/home/user/My Scene.KXProfile"),
                                         QStringLiteral("--flag")}
                                 .join(QLatin1Char(';'));
    EXPECT_EQ(QString::fromUtf8(received.first().first().toByteArray()), expected);
}

TEST_F(SingleInstance, FirstProcessBecomesServerAndReceivesTheSecondStart)
{
    const QString name = QStringLiteral("@Test_Two_Processes");
    QProcess *first = startHelper({name});
    ASSERT_EQ(readLineFrom(first), QStringLiteral("result=0"));

    QProcess *second = startHelper({name, QStringLiteral("exe;/tmp/a.kxbundle")});
    EXPECT_EQ(exitCodeOf(second), 1);
    const QStringList handedOver{helperPath(), name, QStringLiteral("exe;/tmp/a.kxbundle")};
    EXPECT_EQ(readLineFrom(first), QStringLiteral("received:") + handedOver.join(QLatin1Char(';')));
    EXPECT_EQ(exitCodeOf(first), 0);
}

// The program itself: a second start of Trevix hands over to the server under its name.
TEST_F(SingleInstance, SecondStartOfTrevixHandsOverAndEndsWithZero)
{
    const QString name = QStringLiteral("@Belmora_Trevix_LocalServer_Name_");
    KXSingleInstanceServer server;
    ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
    QSignalSpy received(&server, &KXSingleInstanceServer::sigMessageReceived);

    const QString trevix = TestEnvironment::binaryDir() + QStringLiteral("/trevix/Trevix");
    ASSERT_TRUE(QFileInfo::exists(trevix));
    QProcess second;
    second.start(trevix, {QStringLiteral("/home/user/pack.kxbundle")});
    ASSERT_TRUE(second.waitForStarted(10000));
    QSignalSpy finished(&second, &QProcess::finished);
    ASSERT_TRUE(finished.wait(30000)); // the second start waits 3 s before it hands over
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0); // the hand-over worked

    ASSERT_TRUE(received.count() > 0 || received.wait(20000));
    EXPECT_EQ(QString::fromUtf8(received.last().first().toByteArray()),
              trevix + QStringLiteral(";/home/user/pack.kxbundle"));
}

// A crashed instance leaves its socket file behind; the next start must not refuse to run.
TEST_F(SingleInstance, ASocketLeftByAnEndedInstanceIsTakenOver)
{
    const QString name = QStringLiteral("@Test_Stale");
    const QByteArray path = QFile::encodeName(KXSingleInstance::socketPath(name));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd); // bound, never listened, file left in place
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(path)));

    QProcess *first = startHelper({name});
    EXPECT_EQ(readLineFrom(first), QStringLiteral("result=0"));
}

// Something that is not a socket of ours is never removed: the start fails instead.
TEST_F(SingleInstance, AForeignFileInThePlaceOfTheSocketIsKept)
{
    const QString name = QStringLiteral("@Test_Foreign");
    QFile file(KXSingleInstance::socketPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    KXSingleInstanceServer server;
    EXPECT_FALSE(server.listen(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

// In the private runtime folder and at a path in a folder others may enter, with a file mask
// that would leave a new socket open to everyone.
TEST_F(SingleInstance, SocketIsPrivateToItsOwner)
{
    QTemporaryDir openFolder;
    ASSERT_TRUE(openFolder.isValid());
    QFile::setPermissions(openFolder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const mode_t savedMask = ::umask(0);
    const auto restoreMask = qScopeGuard([savedMask] { ::umask(savedMask); });
    for (const QString &name : {QStringLiteral("@Test_Private"), openFolder.path() + QStringLiteral("/Test_Open")}) {
        SCOPED_TRACE(name.toStdString());
        KXSingleInstanceServer server;
        ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
        const QFileInfo socketFile(server.fullServerName());
        ASSERT_TRUE(socketFile.exists());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(socketFile.permissions() & others, QFileDevice::Permissions());
        EXPECT_EQ(socketFile.ownerId(), ::geteuid());
        EXPECT_TRUE(KXSingleInstance::isAnswering(name, 5000));
    }
}

// Without a private runtime folder the socket lives in a folder of the user's own, never
// under a name in the shared temporary folder that anyone can compute and bind first.
TEST_F(SingleInstance, WithoutAPrivateRuntimeFolderTheSocketLivesInAFolderOfTheUsersOwn)
{
    // A short cache folder, as ~/.cache is; the test's home is too long for a socket path.
    const QString savedCache = qEnvironmentVariable("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_runtime + QStringLiteral("/c")));
    const auto restoreCache = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", QFile::encodeName(savedCache)); });
    const QString cacheFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/trevix-sockets");
    // A short temporary folder, as /tmp is: the program's own lies deeper than the cache folder.
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    QDir().mkpath(m_runtime + QStringLiteral("/t"));
    qputenv("TMPDIR", QFile::encodeName(m_runtime + QStringLiteral("/t")));
    const auto restoreTemporary = qScopeGuard([&] { qputenv("TMPDIR", savedTemporary); });
    const QString temporaryFolder = QStringLiteral("%1/trevix-%2").arg(QDir::cleanPath(QDir::tempPath())).arg(::geteuid());
    const bool temporaryExisted = QFileInfo::exists(temporaryFolder);
    const auto removeTemporary = qScopeGuard([&] {
        if (!temporaryExisted)
            QDir(temporaryFolder).removeRecursively();
    });
    const auto modeOf = [](const QString &path) {
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        return info.st_mode;
    };
    for (const bool unset : {false, true}) {
        SCOPED_TRACE(unset ? "no runtime folder" : "a runtime folder open to others");
        if (unset)
            qunsetenv("XDG_RUNTIME_DIR");
        else
            QFile::setPermissions(m_runtime, QFile::permissions(m_runtime) | QFileDevice::ReadOther
                                                 | QFileDevice::WriteOther | QFileDevice::ExeOther);
        QDir(cacheFolder).removeRecursively();
        const QString name = QStringLiteral("@Test_Fallback");
        EXPECT_EQ(KXSingleInstance::socketPath(name), cacheFolder + QLatin1Char('/') + name);
        EXPECT_EQ(modeOf(cacheFolder) & 07777, mode_t(0700));
        EXPECT_EQ(QFileInfo(cacheFolder).ownerId(), ::geteuid());

        // Someone took the old, computable name in the temporary folder: no obstacle any more.
        const QString squatted = QStringLiteral("%1/%2-%3").arg(QDir::cleanPath(QDir::tempPath()), name).arg(::geteuid());
        TestEnvironment::writeFile(squatted, "squatter");
        KXSingleInstanceServer server;
        EXPECT_TRUE(server.listen(name)) << server.errorString().toStdString();
        EXPECT_TRUE(KXSingleInstance::isAnswering(name, 5000));
        QFile::remove(squatted);
    }

    // A folder of the user's that others may enter is closed; a link in its place, or a folder
    // of another user, is never used.
    QDir(cacheFolder).removeRecursively();
    QDir().mkpath(cacheFolder);
    QFile::setPermissions(cacheFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    EXPECT_EQ(KXSingleInstance::socketPath(QStringLiteral("y")), cacheFolder + QStringLiteral("/y"));
    EXPECT_EQ(modeOf(cacheFolder) & 07777, mode_t(0700));

    QDir(cacheFolder).removeRecursively();
    ASSERT_TRUE(QFile::link(m_runtime, cacheFolder));
    EXPECT_FALSE(KXSingleInstance::socketPath(QStringLiteral("y")).startsWith(cacheFolder + QLatin1Char('/')));
    QFile::remove(cacheFolder);
    if (::geteuid() == 0) {
        QDir().mkpath(cacheFolder);
        ASSERT_EQ(::chown(QFile::encodeName(cacheFolder).constData(), 65534, 65534), 0);
        EXPECT_FALSE(KXSingleInstance::socketPath(QStringLiteral("y")).startsWith(cacheFolder + QLatin1Char('/')));
        QDir(cacheFolder).removeRecursively();
    }
    // A name too long for the cache folder goes to the user's own folder in the temporary folder.
    const QString longName = QStringLiteral("@") + QString(100 - temporaryFolder.size(), QLatin1Char('n'));
    EXPECT_EQ(KXSingleInstance::socketPath(longName), temporaryFolder + QLatin1Char('/') + longName);
    EXPECT_EQ(modeOf(temporaryFolder) & 07777, mode_t(0700));
    EXPECT_EQ(KXSingleInstance::socketPath(QStringLiteral("/run/some/path")), QStringLiteral("/run/some/path"));
}

TEST_F(SingleInstance, ASenderPastTheLimitIsCutOffAndNothingIsKept)
{
    const QString name = QStringLiteral("@Test_Flood");
    KXSingleInstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QSignalSpy received(&server, &KXSingleInstanceServer::sigMessageReceived);
    std::atomic<qint64> sent{0};
    std::atomic<bool> done{false};
    const QString path = server.fullServerName();
    std::thread sender([&] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(10000)) {
            const QByteArray chunk(64 * 1024, 'a');
            // Up to 64 MiB; a server that keeps reading takes it all.
            for (int i = 0; i < 1024 && socket.state() == QLocalSocket::ConnectedState; ++i) {
                if (socket.write(chunk) != chunk.size() || !socket.waitForBytesWritten(5000))
                    break;
                sent += chunk.size();
            }
        }
        done = true;
    });
    QDeadlineTimer deadline(60000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sender.join();
    QCoreApplication::processEvents();
    EXPECT_LT(sent.load(), qint64(16) * 1024 * 1024) << "the server closed the connection instead of reading on";
    EXPECT_EQ(received.count(), 0);
}

TEST_F(SingleInstance, ArgumentsPastTheLimitAreNotReportedAsHandedOver)
{
    const QString name = QStringLiteral("@Test_Long_Arguments");
    QProcess *first = startHelper({name});
    ASSERT_EQ(readLineFrom(first), QStringLiteral("result=0"));
    // Twelve arguments of 100 000 bytes: more than the running instance takes.
    QStringList arguments{name};
    for (int i = 0; i < 12; ++i)
        arguments << QString(100000, QLatin1Char('a' + i));
    QProcess *second = startHelper(arguments);
    EXPECT_EQ(readLineFrom(second), QStringLiteral("result=3"));
    EXPECT_EQ(exitCodeOf(second), 3);
    EXPECT_TRUE(QString::fromUtf8(second->readAllStandardError()).contains(QStringLiteral("too long")));
    // The first instance is still there and still takes a normal start.
    QProcess *third = startHelper({name, QStringLiteral("short")});
    EXPECT_EQ(exitCodeOf(third), 1);
    EXPECT_TRUE(readLineFrom(first).startsWith(QStringLiteral("received:")));
}

TEST_F(SingleInstance, NobodyAnsweringMeansNoHandOver)
{
    KXSingleInstanceTimings timings;
    timings.connectTimeoutMs = 200;
    EXPECT_FALSE(KXSingleInstance::isAnswering(QStringLiteral("@Nobody"), 200));
    EXPECT_EQ(KXSingleInstance::handOver(QStringLiteral("@Nobody"), "x", timings),
              KXSingleInstance::HandOverResult::NotAnswering);
}

// The application object reports mouse presses only, and once per interval.
TEST_F(SingleInstance, ApplicationReportsAMousePressOncePerSecond)
{
    QProcess *helper = startHelper({QStringLiteral("--count-presses")});
    EXPECT_EQ(readLineFrom(helper), QStringLiteral("presses=2"));
    EXPECT_EQ(exitCodeOf(helper), 0);
}

TEST(ActivityThrottle, PassesOncePerIntervalAfterItRanOut)
{
    qint64 now = 5000;
    KXActivityThrottle throttle(1000, [&now]() { return now; });
    EXPECT_FALSE(throttle.tryPass()); // the interval starts with the object
    now += 999;
    EXPECT_FALSE(throttle.tryPass());
    now += 1;
    EXPECT_TRUE(throttle.tryPass());
    EXPECT_FALSE(throttle.tryPass());
    now += 500;
    EXPECT_FALSE(throttle.tryPass());
    now += 500;
    EXPECT_TRUE(throttle.tryPass());
    now += 60000;
    EXPECT_TRUE(throttle.tryPass());
}

} // namespace
