#include "common/commandlinewords.h"
#include "common/desktopentry.h"
#include "common/desktoplauncher.h"
#include "common/utilities.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QPixmap>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "testenvironment.h"

namespace {

// Records what would have been opened or started, from whichever thread. What it records
// into is shared with the handlers: a launch thread may still be inside one when a test that
// saw its event ends and takes the recorder with it.
class LaunchRecorder
{
    struct Records
    {
        QMutex mutex;
        QStringList urls;
        QList<QStringList> programs;
        QSemaphore events;
    };

public:
    LaunchRecorder(std::function<bool(const QUrl &)> answer = [](const QUrl &) { return true; })
    {
        DesktopLauncher::setUrlHandler([records = m_records, answer](const QUrl &url) {
            const bool ok = answer(url);
            QMutexLocker lock(&records->mutex);
            records->urls << url.toString();
            records->events.release();
            return ok;
        });
        DesktopLauncher::setProgramStarter([records = m_records](const QString &program, const QStringList &arguments) {
            QMutexLocker lock(&records->mutex);
            records->programs << (QStringList{program} + arguments);
            records->events.release();
            return true;
        });
    }
    ~LaunchRecorder()
    {
        DesktopLauncher::setUrlHandler({});
        DesktopLauncher::setProgramStarter({});
    }
    // Waits for n events; the limit only ends a failing test.
    bool waitFor(int n) { return m_records->events.tryAcquire(n, 10000); }

private:
    const std::shared_ptr<Records> m_records = std::make_shared<Records>();

public:
    QMutex &mutex = m_records->mutex;
    QStringList &urls = m_records->urls;
    QList<QStringList> &programs = m_records->programs;
};

QString writeDesktopFile(const QString &name, const QByteArray &content)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

} // namespace

TEST(UtilitiesProcesses, SplitsCommandLines)
{
    const struct {
        const char *text;
        QStringList parts;
    } cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {R"(--title "two words" x)", {"--title", "two words", "x"}},
        {R"("" a)", {"", "a"}},
        {"  ", {}},
        {R"(--path="/tmp/a b")", {"--path=/tmp/a b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utilities::splitCommandLineArguments(QString::fromUtf8(c.text)), c.parts) << c.text;
}

// Typed arguments and desktop-entry Exec values share the splitting but not the escapes.
TEST(UtilitiesProcesses, TypedAndDesktopEntryRulesDifferInEscapesAndBlanks)
{
    using CommandLineWords::Rule;
    const struct {
        const char *text;
        QStringList typed;
        QStringList desktopEntry;
    } cases[] = {
        {R"("a\"b" c)", {R"(a\b c)"}, {R"(a"b)", "c"}},
        {R"("C:\dir\x")", {R"(C:\dir\x)"}, {"C:dirx"}},
        {"a\nb", {"a\nb"}, {"a", "b"}},
        {R"(x "y z" w)", {"x", "y z", "w"}, {"x", "y z", "w"}},
        {R"("ends\)", {R"(ends\)"}, {R"(ends\)"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CommandLineWords::split(QString::fromUtf8(c.text), Rule::Typed), c.typed) << c.text;
        EXPECT_EQ(CommandLineWords::split(QString::fromUtf8(c.text), Rule::DesktopEntry), c.desktopEntry) << c.text;
    }
}

TEST(UtilitiesProcesses, DesktopEntryCommandLineDropsFieldCodes)
{
    const QString path = writeDesktopFile(QStringLiteral("x.desktop"),
                                          "[Desktop Action New]\nName=Other\n[Desktop Entry]\nType=Application\n"
                                          "Name=Editor\nExec=\"/opt/my editor/bin\" --new %U --pct=100%%\nCategories=Utility;TextEditor;\n");
    const DesktopEntry entry(path);
    EXPECT_EQ(entry.name(), QStringLiteral("Editor"));
    EXPECT_EQ(entry.commandLine(), (QStringList{QStringLiteral("/opt/my editor/bin"), QStringLiteral("--new"), QStringLiteral("--pct=100%")}));
    EXPECT_EQ(entry.categories(), (QStringList{QStringLiteral("Utility"), QStringLiteral("TextEditor")}));
}

TEST(UtilitiesProcesses, WebAddressesWithoutSchemeTryHttpsThenHttp)
{
    LaunchRecorder recorder([](const QUrl &url) { return url.scheme() == QLatin1String("http"); });
    Utilities::openWebUrl(QStringLiteral("  example.org/page "));
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ(recorder.urls, (QStringList{QStringLiteral("https://example.org/page"), QStringLiteral("http://example.org/page")}));

    recorder.urls.clear();
    Utilities::openWebUrl(QStringLiteral("mailto:someone@example.org"));
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.urls, QStringList{QStringLiteral("mailto:someone@example.org")});
}

TEST(UtilitiesProcesses, WebAddressesInAChosenBrowser)
{
    LaunchRecorder recorder;
    const QString browser = writeDesktopFile(QStringLiteral("browser.desktop"),
                                             "[Desktop Entry]\nType=Application\nName=Browser\nExec=/usr/bin/browser %u\n");
    Utilities::openWebUrl(QStringLiteral("example.org"), browser);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.programs, (QList<QStringList>{{QStringLiteral("/usr/bin/browser"), QStringLiteral("https://example.org")}}));

    Utilities::openWebUrl(QStringLiteral("example.org"), TestEnvironment::currentHome() + QStringLiteral("/not-a-browser"));
    EXPECT_EQ(recorder.programs.size(), 1) << "an unusable browser path starts nothing";
}

TEST(UtilitiesProcesses, FilesOpenInTheirHandlerOrTheGivenApplication)
{
    LaunchRecorder recorder;
    const QString document = TestEnvironment::currentHome() + QStringLiteral("/doc with blank.txt");
    QFile(document).open(QIODevice::WriteOnly);
    Utilities::openFile(document, false, {}, false);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(QUrl(recorder.urls.value(0)).toLocalFile(), document);

    const QString app = writeDesktopFile(QStringLiteral("viewer.desktop"),
                                         "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer --open %F\n");
    Utilities::openFile(app, false, {QStringLiteral("a b"), QStringLiteral("; rm -rf /")}, false);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.programs.value(0),
              (QStringList{QStringLiteral("viewer"), QStringLiteral("--open"), QStringLiteral("a b"), QStringLiteral("; rm -rf /")}));

    Utilities::openFile(TestEnvironment::currentHome() + QStringLiteral("/missing"), false, {}, false);
    Utilities::openFileUrl(document);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(QUrl(recorder.urls.value(1)).toLocalFile(), document);
}

TEST(UtilitiesProcesses, AProgramFileStartsItselfWithItsArgumentsAsAList)
{
    LaunchRecorder recorder;
    const QString program = TestEnvironment::currentHome() + QStringLiteral("/tool with blank.sh");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Utilities::openFile(program, false, {QStringLiteral("a b"), QStringLiteral("$(id);x")}, false);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.programs.value(0), (QStringList{program, QStringLiteral("a b"), QStringLiteral("$(id);x")}));
    // Without arguments it starts too: a program file is never handed to a document handler.
    Utilities::openFile(program, false, {}, false);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.programs.value(1), QStringList{program});
    EXPECT_TRUE(recorder.urls.isEmpty());
}

TEST(UtilitiesProcesses, ClosesTheProcessesOfOneProgram)
{
    // A copy of sleep under a name no other process has.
    const QString program = TestEnvironment::currentHome() + QStringLiteral("/trvx-sleeper");
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
    QProcess first, second;
    first.start(program, {QStringLiteral("600")});
    second.start(program, {QStringLiteral("600")});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(second.waitForStarted());

    EXPECT_EQ(Utilities::closeApplication(QStringLiteral("trvx-sleeper"), false), 2);
    EXPECT_TRUE(first.waitForFinished(10000));
    EXPECT_TRUE(second.waitForFinished(10000));

    QProcess third;
    third.start(program, {QStringLiteral("600")});
    ASSERT_TRUE(third.waitForStarted());
    EXPECT_EQ(Utilities::closeApplication(program, true), 1);
    EXPECT_TRUE(third.waitForFinished(10000));
    EXPECT_EQ(third.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(Utilities::closeApplication(QStringLiteral("/no/such/program"), true), 0);
    EXPECT_EQ(Utilities::closeApplication(QString(), true), 0);
}

TEST(UtilitiesProcesses, KillRefusesProcessGroups)
{
    EXPECT_EQ(Utilities::killProcessByPID(0), -1);
    EXPECT_EQ(Utilities::killProcessByPID(-1), -1);
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(sleeper.waitForStarted());
    EXPECT_EQ(Utilities::killProcessByPID(sleeper.processId()), 0);
    EXPECT_TRUE(sleeper.waitForFinished(10000));
}

TEST(UtilitiesProcesses, ApplicationsComeFromDesktopEntriesSortedByName)
{
    writeDesktopFile(QStringLiteral("zeta.desktop"), "[Desktop Entry]\nType=Application\nName=Zeta trvx Tool\nExec=zeta\n");
    writeDesktopFile(QStringLiteral("alpha.desktop"), "[Desktop Entry]\nType=Application\nName=alpha trvx tool\nExec=alpha\n");
    writeDesktopFile(QStringLiteral("hidden.desktop"), "[Desktop Entry]\nType=Application\nName=hidden trvx\nNoDisplay=true\n");
    writeDesktopFile(QStringLiteral("link.desktop"), "[Desktop Entry]\nType=Link\nName=link trvx\nURL=x\n");
    Utilities::getApps();
    ASSERT_EQ(Utilities::nameList.size(), Utilities::pathList.size());
    ASSERT_EQ(Utilities::nameList.size(), Utilities::imageList.size());
    QStringList ours;
    for (const QString &name : std::as_const(Utilities::nameList))
        if (name.contains(QLatin1String("trvx")))
            ours << name;
    EXPECT_EQ(ours, (QStringList{QStringLiteral("alpha trvx tool"), QStringLiteral("Zeta trvx Tool")}));
    const int index = Utilities::nameList.indexOf(QStringLiteral("alpha trvx tool"));
    EXPECT_TRUE(Utilities::pathList.at(index).endsWith(QLatin1String("/alpha.desktop")));
}

// The same lists in steps: the entries read on another thread, the icons drawn with no time
// to spare (one icon a call) until the scan says it is done.
TEST(UtilitiesProcesses, ApplicationsReadOnAWorkerAndDrawnInStepsMatchGetApps)
{
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    const QString iconFile = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("trvx-icon.png"));
    QDir().mkpath(QFileInfo(iconFile).absolutePath());
    ASSERT_TRUE(icon.save(iconFile));
    writeDesktopFile(QStringLiteral("beta.desktop"),
                     QStringLiteral("[Desktop Entry]\nType=Application\nName=beta trvx\nExec=beta\nIcon=%1\n").arg(iconFile).toUtf8());
    writeDesktopFile(QStringLiteral("gamma.desktop"), "[Desktop Entry]\nType=Application\nName=Gamma trvx\nExec=gamma\n");
    Utilities::getApps();
    const QStringList names = Utilities::nameList, paths = Utilities::pathList;
    const QList<QImage> images = Utilities::imageList;
    ASSERT_GE(names.size(), 2);

    std::shared_ptr<Utilities::ApplicationScan> scan;
    std::thread reader([&scan] { scan = Utilities::readApplications(); });
    reader.join();
    ASSERT_TRUE(scan);
    int calls = 1;
    while (!Utilities::drawApplicationIcons(*scan, 0))
        ++calls;
    EXPECT_EQ(calls, names.size());
    EXPECT_EQ(Utilities::nameList, names);
    EXPECT_EQ(Utilities::pathList, paths);
    ASSERT_EQ(Utilities::imageList.size(), images.size());
    const int beta = int(Utilities::nameList.indexOf(QStringLiteral("beta trvx")));
    ASSERT_GE(beta, 0);
    EXPECT_FALSE(Utilities::imageList.at(beta).isNull());
    EXPECT_EQ(Utilities::imageList.at(beta).pixelColor(4, 4), QColor(Qt::blue));
}

TEST(UtilitiesProcesses, BrowsersAndTheDefaultOneFromTheDesktopConfiguration)
{
    const QString firefox = writeDesktopFile(QStringLiteral("trvx-fox.desktop"),
                                             "[Desktop Entry]\nType=Application\nName=Trvx Fox\nExec=fox %u\nCategories=Network;WebBrowser;\n");
    const QString other = writeDesktopFile(QStringLiteral("trvx-other.desktop"),
                                           "[Desktop Entry]\nType=Application\nName=Trvx Other\nExec=other %u\nCategories=Network;\n");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config);
    QFile list(config + QStringLiteral("/mimeapps.list"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\nx-scheme-handler/https=trvx-gone.desktop;trvx-other.desktop;trvx-fox.desktop;\n");
    list.close();

    EXPECT_EQ(Utilities::getDefaultBrowserPath(), other);
    const QMap<QString, QString> browsers = Utilities::getBrowsersFromStartMenuInternet();
    EXPECT_EQ(browsers.value(firefox), QStringLiteral("Trvx Fox"));
    EXPECT_EQ(browsers.value(other), QStringLiteral("Trvx Other"));
}

TEST(UtilitiesProcesses, SendsOneHttpRequestWithTheChosenMethod)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const struct {
        int method;
        const char *verb;
    } cases[] = {{1, "POST"}, {3, "PUT"}, {4, "DELETE"}, {2, "GET"}};
    for (const auto &c : cases) {
        QString url = QStringLiteral("  http://127.0.0.1:%1/hook  ").arg(server.serverPort());
        Utilities::sendHttpReqult(url, c.method);
        EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:%1/hook").arg(server.serverPort()));

        QByteArray request;
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit); // ends a failing test only
        QObject::connect(&server, &QTcpServer::newConnection, &loop, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, &loop, [&, socket] {
                request += socket->readAll();
                if (request.contains("\r\n\r\n")) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                    loop.quit();
                }
            });
        });
        loop.exec();
        QObject::disconnect(&server, nullptr, &loop, nullptr);
        EXPECT_TRUE(request.startsWith(QByteArray(c.verb) + " /hook HTTP/1.1")) << request.left(60).constData();
        EXPECT_TRUE(request.toLower().contains("content-type: application/json")) << c.verb;
    }
}

TEST(UtilitiesProcesses, ApplicationNamesAndIcons)
{
    const QString home = TestEnvironment::currentHome();
    const QString entry = writeDesktopFile(QStringLiteral("named.desktop"), "[Desktop Entry]\nType=Application\nName=Named App\nExec=x\n");
    QDir().mkpath(home + QStringLiteral("/Tools.app"));
    const QString document = home + QStringLiteral("/archive.tar.gz");
    QFile(document).open(QIODevice::WriteOnly);
    const QString link = home + QStringLiteral("/dangling");
    ASSERT_TRUE(QFile::link(home + QStringLiteral("/nowhere"), link));

    const struct {
        QString path;
        QString name;
        bool bundle;
        bool mayHaveIcon;
    } cases[] = {
        {entry, QStringLiteral("Named App"), true, true},
        {home + QStringLiteral("/Tools.app"), QStringLiteral("Tools"), true, true},
        {document, QStringLiteral("archive.tar"), false, true},
        {home + QStringLiteral("/missing.bin"), QStringLiteral("missing"), false, false},
        {QStringLiteral("None"), QStringLiteral("None"), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Utilities::getApplicationFileName(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(Utilities::isApplicationBundle(c.path), c.bundle) << c.path.toStdString();
        if (!c.mayHaveIcon) {
            EXPECT_TRUE(Utilities::getApplicationIcon(c.path).isNull()) << c.path.toStdString();
        }
    }
    // A link counts even when its target is gone; it must not fail.
    const QPixmap icon = Utilities::getApplicationIcon(link);
    EXPECT_LE(icon.width(), 256);
}

TEST(UtilitiesProcesses, DesktopEntryNameFollowsTheDesktopLanguage)
{
    const QString language = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    const QString path = writeDesktopFile(QStringLiteral("localized.desktop"),
                                          QStringLiteral("[Desktop Entry]\nType=Application\nName=Plain\nName[%1]=Local\nName[xx]=Other\n")
                                              .arg(language).toUtf8());
    EXPECT_EQ(DesktopEntry(path).name(), QStringLiteral("Local"));
    const QString onlyOther = writeDesktopFile(QStringLiteral("other.desktop"),
                                               "[Desktop Entry]\nType=Application\nName[xx]=Other\n");
    EXPECT_FALSE(DesktopEntry(onlyOther).isValid()) << "an entry needs its plain Name";
}
