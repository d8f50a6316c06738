// The real Flashwright, hidden, in the Trevix launch on a simulated running Lubrec: document
// and image from a loopback server, then switch, wait, burn and reset, ending with SUCCESS.
#include <gtest/gtest.h>

#include "kxlibrary/kxaicimagebuilder.h"
#include "testenvironment.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>

#include <atomic>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(ExecutableRun, HiddenTrevixLaunchUpgradesASimulatedLubrec)
{
    // The settings, the temporary folder and the device of this run belong to this test's own
    // home.
    TestEnvironment::beginIsolatedTest(QStringLiteral("ExecutableRun"));
    const QByteArray image = KXAicImageBuilder::typical(50000).build();
    // Copied with its length, since a binary image may hold zero bytes that would end a C string.
    const std::string body(image.constData(), std::size_t(image.size()));
    httplib::Server server;
    // Each connection serves one request and is then closed.
    server.set_keep_alive_max_count(1);
    // The port is known once the socket is bound, so the document can name it before the server
    // thread starts.
    const int port = server.bind_to_any_port("127.0.0.1");
    // The document carries the MD5 of the very image served below, so the download passes its
    // check. The first arg fills the port, the second the hash.
    const std::string document =
        QStringLiteral(R"({"CurrentVersion":{"Lubrec":{"fileURL":"http://127.0.0.1:%1/dev.img","md5":"%2"}}})")
            .arg(port)
            .arg(QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()))
            .toStdString();
    server.Get("/doc.json", [&](const httplib::Request &, httplib::Response &r) { r.set_content(document, "application/json"); });
    server.Get("/dev.img", [&](const httplib::Request &, httplib::Response &r) { r.set_content(body, "application/octet-stream"); });
    // Started after both handlers are in place. They use document and body by reference, which
    // stay alive until the join.
    std::thread thread([&server] { server.listen_after_bind(); });

    {
        // The block ends the settings object, which writes the value to disk before the child
        // process reads it.
        QSettings settings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright"));
        settings.setValue(QStringLiteral("firmwareInfoUrl"), QStringLiteral("http://127.0.0.1:%1/doc.json").arg(port));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Its own temporary folder: other Flashwright starts empty the shared one.
    const QString temporary = TestEnvironment::currentHome() + QStringLiteral("/tmp");
    QDir().mkpath(temporary);
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    // Puts one simulated Lubrec with its ids and serial on the bus the child sees, so no hardware
    // is needed.
    environment.insert(QStringLiteral("TREVIX_SIMULATED_USB_BUS"), QStringLiteral("aic-app-usb@1:2?vid=0x6603&pid=0x1008&serial=LUB0001"));
    QProcess process;
    process.setProcessEnvironment(environment);
    // The arguments are the launch mode, the model and the request to stay hidden.
    process.start(TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright"),
                  {QStringLiteral("TrevixUpDate"), QStringLiteral("Lubrec"), QStringLiteral("hide")});
    // EXPECT and not ASSERT is used until the cleanup is done: returning early would destroy a
    // joinable thread, and that ends the whole test program.
    const bool started = process.waitForStarted(10000);
    EXPECT_TRUE(started) << process.errorString().toStdString() << " " << process.program().toStdString();
    const bool ended = started && process.waitForFinished(60000);
    if (!ended)
        process.kill();
    // After a kill the process still has to be waited for before its output and exit code are
    // read.
    process.waitForFinished(5000);
    server.stop();
    // stop makes the listening call return, and the join waits for that.
    thread.join();
    QSettings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright")).remove(QStringLiteral("firmwareInfoUrl"));

    ASSERT_TRUE(ended);
    // The text after the last newline is empty. It parses to an empty object and adds an empty
    // type at the end of the list, which the checks below tolerate.
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    QStringList types;
    QJsonObject result;
    for (const QByteArray &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        types << object.value(QStringLiteral("type")).toString();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("result"))
            result = object;
    }
    EXPECT_EQ(result.value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS")) << lines.join('\n').toStdString();
    EXPECT_EQ(process.exitCode(), 0);
    // The order is checked by position: ready opens the output, then start, the download, the burn
    // and the result. Progress lines may lie between them.
    EXPECT_EQ(types.first(), QStringLiteral("ready"));
    EXPECT_LT(types.indexOf(QStringLiteral("start")), types.indexOf(QStringLiteral("PullFimwareStart")));
    EXPECT_LT(types.indexOf(QStringLiteral("PullFimwareEnd")), types.indexOf(QStringLiteral("BurnFimwareStart")));
    EXPECT_LT(types.indexOf(QStringLiteral("BurnFimwareStart")), types.indexOf(QStringLiteral("result")));
    EXPECT_TRUE(process.readAllStandardError().isEmpty());
}

// A hidden launch for a model Flashwright has no profile of ends at once with a result that
// says so, instead of looking for it in vain.
TEST(ExecutableRun, HiddenLaunchOfAnUnknownModelSaysSo)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("ExecutableRunUnknown"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString temporary = TestEnvironment::currentHome() + QStringLiteral("/tmp");
    QDir().mkpath(temporary);
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    // The bus has no device at all, so the result must come from the unknown model name and not
    // from what is connected.
    environment.insert(QStringLiteral("TREVIX_SIMULATED_USB_BUS"), QStringLiteral("empty"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright"),
                  {QStringLiteral("TrevixUpDate"), QStringLiteral("Nosuchmodel"), QStringLiteral("hide")});
    // No server thread runs in this test, so it can stop here without cleaning up.
    ASSERT_TRUE(process.waitForStarted(10000));
    // Shorter than the default device wait of 30 seconds, so a launch that went on looking for the
    // device would not end in time.
    const bool ended = process.waitForFinished(20000);
    if (!ended)
        process.kill();
    process.waitForFinished(5000);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    ASSERT_TRUE(ended) << QByteArray(lines.join('\n')).toStdString();
    QJsonObject result;
    for (const QByteArray &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("result"))
            result = object;
    }
    EXPECT_EQ(result.value(QStringLiteral("code")).toString(), QStringLiteral("UNSUPPORTED_DEVICE"))
        << QByteArray(lines.join('\n')).toStdString();
    EXPECT_EQ(result.value(QStringLiteral("device")).toString(), QStringLiteral("Nosuchmodel"));
    EXPECT_FALSE(result.value(QStringLiteral("success")).toBool(true));
    EXPECT_EQ(process.exitCode(), 2);
}

namespace {

// One device's own firmware: a document and an image on a loopback server of their own.
class LubrecFirmwareServer
{
public:
    // Binds first, builds the document with the port, registers the handlers and starts the thread
    // last, so nothing is served half built. The handlers hold this pointer, so the object must
    // stay where it is; owners that move around keep it behind a unique_ptr.
    explicit LubrecFirmwareServer(const QByteArray &image) : m_body(image.constData(), std::size_t(image.size()))
    {
        m_server.set_keep_alive_max_count(1);
        port = m_server.bind_to_any_port("127.0.0.1");
        m_document = QStringLiteral(R"({"CurrentVersion":{"Lubrec":{"fileURL":"http://127.0.0.1:%1/dev.img","md5":"%2"}}})")
                         .arg(port)
                         .arg(QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()))
                         .toStdString();
        m_server.Get("/doc.json", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_document, "application/json"); });
        m_server.Get("/dev.img", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_body, "application/octet-stream"); });
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // The thread must be joined before the members it uses are destroyed, and stop has to come
    // first or the join would wait for good.
    ~LubrecFirmwareServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString documentUrl() const { return QStringLiteral("http://127.0.0.1:%1/doc.json").arg(port); }

    int port = 0;

private:
    std::string m_body;
    std::string m_document;
    httplib::Server m_server;
    std::thread m_thread;
};

// A plain static server, as many file servers are: every GET gets the whole file with 200,
// whatever Range it asks for.
class PlainFirmwareServer
{
public:
    // Uses plain sockets because httplib answers Range requests for such content by itself, with
    // only the part asked for.
    explicit PlainFirmwareServer(const QByteArray &image) : m_image(image)
    {
        // SOCK_CLOEXEC keeps the listening socket out of the Flashwright process that the test
        // starts.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, which lets the system pick a free one. getsockname then writes the
        // chosen port back into the address, in network byte order.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length), 0);
        EXPECT_EQ(::listen(m_listener, 32), 0);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        port = ntohs(address.sin_port);
        m_document = QStringLiteral(R"({"CurrentVersion":{"Lubrec":{"fileURL":"http://127.0.0.1:%1/dev.img","md5":"%2"}}})")
                         .arg(port)
                         .arg(QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()))
                         .toUtf8();
        // Last step, since serve reads the listener and the document.
        m_thread = std::thread([this] { serve(); });
    }
    ~PlainFirmwareServer()
    {
        // The thread sees the flag within one poll timeout, about 50 ms when idle. The listener is
        // closed after the join, so the thread never polls a closed descriptor.
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    QString documentUrl() const { return QStringLiteral("http://127.0.0.1:%1/doc.json").arg(port); }

    int port = 0;
    // Counted on the server thread and read by the test, hence atomic.
    std::atomic<int> rangedRequests{0};

private:
    void serve()
    {
        // Handles one client at a time: wait, accept, read the request head, send the whole reply,
        // close. The 50 ms timeout brings the loop back to the stop flag even when nobody
        // connects.
        while (!m_stop) {
            pollfd ready{m_listener, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            QByteArray request;
            char buffer[4096];
            // A GET has no body, so the blank line ends the request. It may arrive in pieces, and
            // a client that closes early ends the loop too.
            while (!request.contains("\r\n\r\n")) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, int(got));
            }
            // Header names ignore case, so the request is compared in lower case. The leading line
            // break makes the match start at a header name.
            if (request.toLower().contains("\r\nrange:"))
                ++rangedRequests;
            // Any path other than /doc.json gets the image.
            const QByteArray &body = request.startsWith("GET /doc.json") ? m_document : m_image;
            const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            // send may take only part of the data, so the loop goes on from what was sent.
            // MSG_NOSIGNAL turns a closed connection into an error, where SIGPIPE would end the
            // test program.
            for (qsizetype sent = 0; sent < reply.size();) {
                const ssize_t n = ::send(client, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            ::close(client);
        }
    }

    QByteArray m_image;
    QByteArray m_document;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The defaults describe a run that never started: not ended, exit code -1 and no output.
struct HiddenRun
{
    bool ended = false;
    int exitCode = -1;
    QByteArray output;
};

// The hidden Trevix launch for a simulated Lubrec, with the firmware document at documentUrl
// and the temporary folder given.
HiddenRun runHiddenLubrec(const QString &documentUrl, const QString &temporary, const QString &flashFolder)
{
    // The child gets this folder as XDG_CONFIG_HOME, and QSettings there looks for the
    // organisation folder and Flashwright.conf below it. Writing the file by its path keeps the
    // test's own settings out of it.
    const QString config = TestEnvironment::currentHome() + QStringLiteral("/config");
    QSettings settings(config + QStringLiteral("/RuRoziZuderUv/Flashwright.conf"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("firmwareInfoUrl"), documentUrl);
    // Forces the value to disk, because the settings object is still alive when the child starts.
    settings.sync();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("TREVIX_SIMULATED_USB_BUS"),
                       QStringLiteral("aic-app-usb@1:2?vid=0x6603&pid=0x1008&serial=LUB0001&flash=%1").arg(flashFolder));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright"),
                  {QStringLiteral("TrevixUpDate"), QStringLiteral("Lubrec"), QStringLiteral("hide")});
    HiddenRun run;
    if (!process.waitForStarted(10000))
        return run;
    run.ended = process.waitForFinished(90000);
    if (!run.ended)
        process.kill();
    process.waitForFinished(5000);
    // Read after the last wait. It says something only when ended is true, so callers check that
    // first.
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    return run;
}

// Finds the result among the status lines. Lines that are not JSON parse to empty objects and are
// passed over, the last result wins, and without one the object is empty, so its code reads as an
// empty text.
QJsonObject resultLine(const QByteArray &output)
{
    QJsonObject result;
    for (const QByteArray &line : output.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("result"))
            result = object;
    }
    return result;
}

} // namespace

// Two devices of one user upgraded at once, as Trevix starts one hidden Flashwright per device:
// each run downloads, checks and burns its own image although both share the user's
// temporary folder, and each device ends up holding the image of its own server.
TEST(ExecutableRun, TwoHiddenUpgradesAtOnceEachBurnTheirOwnImage)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("ExecutableRunTwo"));
    const QString home = TestEnvironment::currentHome();
    const QString temporary = home + QStringLiteral("/tmp");
    QDir().mkpath(temporary);

    // The process is declared after the server, so it is destroyed first: when a check returns
    // early, the child is gone before its server stops.
    struct Run
    {
        QString serial;
        KXAicImageBuilder image;
        std::unique_ptr<LubrecFirmwareServer> server;
        std::unique_ptr<QProcess> process;
        QString flashFolder;
    };
    // The different sizes tell the two images apart, so a run that burnt the other's download
    // would fail the comparison at the end.
    Run runs[] = {{QStringLiteral("LUB0001"), KXAicImageBuilder::typical(600000), nullptr, nullptr, QString()},
                  {QStringLiteral("LUB0002"), KXAicImageBuilder::typical(700000), nullptr, nullptr, QString()}};
    for (Run &run : runs) {
        run.server = std::make_unique<LubrecFirmwareServer>(run.image.build());
        // Each device's own settings name its own server; the temporary folder is the same.
        const QString config = home + QStringLiteral("/config-") + run.serial;
        QSettings settings(config + QStringLiteral("/RuRoziZuderUv/Flashwright.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("firmwareInfoUrl"), run.server->documentUrl());
        settings.sync();
        run.flashFolder = home + QStringLiteral("/flash-") + run.serial;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The one folder both runs share, and so the place where their downloads could collide.
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        // Separate settings point each run to its own server.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("TREVIX_SIMULATED_USB_BUS"),
                           QStringLiteral("aic-app-usb@1:2?vid=0x6603&pid=0x1008&serial=%1&flash=%2").arg(run.serial, run.flashFolder));
        run.process = std::make_unique<QProcess>();
        run.process->setProcessEnvironment(environment);
        // This launch also names the serial, before the word hide.
        run.process->start(TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright"),
                           {QStringLiteral("TrevixUpDate"), QStringLiteral("Lubrec"), run.serial, QStringLiteral("hide")});
    }
    // Both processes are started before either is waited for, so that the two upgrades overlap.
    for (Run &run : runs) {
        ASSERT_TRUE(run.process->waitForStarted(10000)) << run.process->errorString().toStdString();
    }
    for (Run &run : runs) {
        const bool ended = run.process->waitForFinished(90000);
        if (!ended)
            run.process->kill();
        run.process->waitForFinished(5000);
        const QByteArray output = run.process->readAllStandardOutput();
        EXPECT_TRUE(ended) << output.toStdString();
        EXPECT_EQ(resultLine(output).value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS")) << output.toStdString();
        EXPECT_EQ(run.process->exitCode(), 0) << run.serial.toStdString();
    }
    for (const Run &run : runs) {
        for (const KXAicImageBuilder::Component &component : run.image.components()) {
            // Only the components with this prefix are compared with the flash folder; the other
            // parts of the image are skipped.
            if (!component.name.startsWith(QLatin1String("image.target.")))
                continue;
            QFile held(QDir(run.flashFolder).filePath(component.name));
            ASSERT_TRUE(held.open(QIODevice::ReadOnly)) << run.serial.toStdString() << " " << component.name.toStdString();
            // Comparing inside EXPECT_TRUE keeps the binary data out of the failure message, which
            // names the serial and the component instead.
            EXPECT_TRUE(held.readAll() == component.data) << run.serial.toStdString() << " " << component.name.toStdString();
        }
    }
}

// The user's folder name in the temporary location taken by another user before the first
// run: the upgrade goes through in a fresh folder of the user's own, and the other user's
// folder is left as it was.
TEST(ExecutableRun, AnotherUsersFolderInTheTemporaryPathIsPassedOver)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("ExecutableRunForeignFolder"));
    const QString home = TestEnvironment::currentHome();
    const QString temporary = home + QStringLiteral("/tmp");
    // The name is made from the user id, so for user 0 it is FlashwrightTmpPath-0.
    const QString planted = temporary + QStringLiteral("/FlashwrightTmpPath-%1").arg(::getuid());
    ASSERT_TRUE(QDir().mkpath(planted));
    TestEnvironment::writeFile(planted + QStringLiteral("/theirs.txt"), "theirs");
    constexpr uid_t other = 4242;
    // Giving a folder away needs a privilege that ordinary users lack, and without it the case
    // can't be set up, so the test is skipped.
    if (::chown(QFile::encodeName(planted).constData(), other, other) != 0)
        GTEST_SKIP() << "the test needs to give a folder to another user";

    const KXAicImageBuilder image = KXAicImageBuilder::typical(300000);
    LubrecFirmwareServer server(image.build());
    const QString flash = home + QStringLiteral("/flash");
    // A second run works in the folder the first made, instead of leaving one more behind.
    for (int round = 0; round < 2; ++round) {
        // Both rounds use the same temporary and flash folders, so the second meets what the first
        // left there.
        const HiddenRun run = runHiddenLubrec(server.documentUrl(), temporary, flash);
        ASSERT_TRUE(run.ended) << run.output.toStdString();
        EXPECT_EQ(resultLine(run.output).value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS")) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0);
    }

    struct stat status {};
    // lstat does not follow links, so a link put in the folder's place would be seen as such.
    ASSERT_EQ(::lstat(QFile::encodeName(planted).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, other);
    // The exact list shows that nothing was added to the other user's folder and nothing taken
    // from it.
    EXPECT_EQ(QDir(planted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("theirs.txt")});
    EXPECT_EQ(TestEnvironment::readFile(planted + QStringLiteral("/theirs.txt")), QByteArray("theirs"));
    // The pattern needs a dash and a further ending after the user id, so for user 0 it finds
    // FlashwrightTmpPath-0-* but not the planted folder. One match after two rounds shows that the
    // second used the first's folder again.
    const QStringList own = QDir(temporary).entryList({QStringLiteral("FlashwrightTmpPath-%1-*").arg(::getuid())}, QDir::Dirs);
    ASSERT_EQ(own.size(), 1) << QDir(temporary).entryList().join(' ').toStdString();
    ASSERT_EQ(::lstat(QFile::encodeName(temporary + QLatin1Char('/') + own.first()).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, ::getuid());
    // The mask leaves only the permission bits: the folder is open to its owner and to nobody
    // else.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// A firmware server that ignores Range and answers every request with the whole file: the
// image comes as one piece, is checked and burnt.
TEST(ExecutableRun, AServerThatIgnoresRangesStillDeliversTheImage)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("ExecutableRunPlainServer"));
    const QString home = TestEnvironment::currentHome();
    const QString temporary = home + QStringLiteral("/tmp");
    QDir().mkpath(temporary);
    const KXAicImageBuilder image = KXAicImageBuilder::typical(400000);
    PlainFirmwareServer server(image.build());
    const QString flash = home + QStringLiteral("/flash");
    const HiddenRun run = runHiddenLubrec(server.documentUrl(), temporary, flash);
    ASSERT_TRUE(run.ended) << run.output.toStdString();
    EXPECT_EQ(resultLine(run.output).value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS")) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    // Shows that the download did ask for ranges, so the run really met a server that ignored
    // them.
    EXPECT_GT(server.rangedRequests.load(), 0);
    for (const KXAicImageBuilder::Component &component : image.components()) {
        if (!component.name.startsWith(QLatin1String("image.target.")))
            continue;
        // The flash folder must hold each of these components byte for byte, which rules out an
        // image put together wrongly from several whole replies.
        EXPECT_EQ(TestEnvironment::readFile(QDir(flash).filePath(component.name)), component.data) << component.name.toStdString();
    }
}
