// Hostile answers of an update server reached the way Trevix reaches it: the address comes
// from the setting "Store/UpdateInformationUrl", the server is https with a certificate of an
// authority made here, trusted only through SSL_CERT_FILE (as on a company mirror). Huge
// versions and huge answers are refused with the check's message, the windows keep to the
// screen, and the release notes view trusts what the check trusts.
#include "store/updates/updater.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "os/answerlimit.h"
#include "store/updates/firmwareinformation.h"
#include "store/updates/updaterfirmware.h"
#include "testenvironment.h"
#include "updatestandin.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// The initializer of a namespace constant runs before main, so the variables are set before the
// web engine starts and reads them. The value itself does not matter.
const bool g_browserPrepared = [] {
    // Chromium refuses to start as root with its sandbox on, which is the usual case in a
    // container. Other users keep the sandbox.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    return true;
}();

// An authority and a server certificate for 127.0.0.1 it signed, made with openssl once per
// test program.
struct TestAuthority
{
    // Removes its files when destroyed. The one instance is static, so the paths stay valid until
    // the test program ends.
    QTemporaryDir dir;
    QString authority, certificate, key;
    // Stays false when openssl is not found, the folder cannot be made or one of the steps fails.
    // The fixture skips its tests then.
    bool ok = false;

    TestAuthority()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty() || !dir.isValid())
            return;
        authority = dir.filePath("ca.pem");
        certificate = dir.filePath("server.pem");
        key = dir.filePath("server.key");
        const QString authorityKey = dir.filePath("ca.key");
        const QString request = dir.filePath("server.csr");
        const QString extensions = TestEnvironment::writeFile(
            dir.filePath("server.ext"), "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        // Three steps in a fixed order: the self-signed authority, the server's key with its
        // request, and the signing of that request with the authority's key. The && chain stops at
        // the first that fails. "-nodes" leaves the keys without a passphrase, so openssl never
        // stops to ask for one.
        ok = run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", authorityKey, "-out", authority,
                  "-days", "1", "-subj", "/CN=Trevix Test Authority"})
             && run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request, "-subj", "/CN=127.0.0.1"})
             && run({"x509", "-req", "-in", request, "-CA", authority, "-CAkey", authorityKey, "-CAcreateserial",
                     "-out", certificate, "-days", "1", "-extfile", extensions});
    }
    static bool run(const QStringList &arguments)
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), arguments);
        // waitForFinished is also false when the program could not be started, so a missing
        // openssl, a timeout of 60 seconds, a crash and an error code all count as failure.
        return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    }
    // Built at the first call and not at load time, so a run that never needs the authority makes
    // no keys.
    static TestAuthority &instance()
    {
        static TestAuthority made;
        return made;
    }
};

// The update server: "/update.json" answers what the test sets, or a body of the given size
// produced piece by piece (with or without its length), counting what it sent.
class HostileServer
{
public:
    // Binds, registers the answers and only then starts the thread, so that the port is known and
    // each path is served when the constructor returns. The certificate files must already exist,
    // which the fixture makes sure of by checking the authority first.
    HostileServer()
        : m_server(TestAuthority::instance().certificate.toUtf8().constData(),
                   TestAuthority::instance().key.toUtf8().constData())
    {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_server.Get("/update.json", [this](const httplib::Request &, httplib::Response &response) {
            // Handlers run on the server's own threads, while the tests read the counters and set
            // the mode. That is why these members are atomic and the document has a mutex.
            ++requests;
            if (hugeBytes > 0) {
                // Valid JSON as far as anyone reads it: an object with one endless string.
                const std::string opening = R"({"Software":{"Version":"9.0.0.1","downloadPage":"https://x.example/","pad":")";
                // Makes one piece of 64 KiB per call. The piece at offset 0 begins with the JSON
                // opening and the rest is filled with "a", so the gibibyte is never held in
                // memory. The opening is captured by value because the producer is called after
                // the handler has returned.
                const auto produce = [this, opening](size_t offset, httplib::DataSink &sink) {
                    std::string piece = offset == 0 ? opening : std::string();
                    piece.resize(64 * 1024, 'a');
                    // Counted before the write, so the sum can include a last piece that the
                    // client no longer took.
                    sent += qint64(piece.size());
                    return sink.write(piece.data(), piece.size());
                };
                // With a length, the client can refuse from the header alone. Chunked, it learns
                // the size only by counting what arrives, so both ways have to be tried.
                if (announceLength)
                    response.set_content_provider(size_t(hugeBytes), "application/json",
                                                  [produce](size_t offset, size_t, httplib::DataSink &sink) {
                                                      return produce(offset, sink);
                                                  });
                else
                    response.set_chunked_content_provider("application/json", [produce](size_t offset, httplib::DataSink &sink) {
                        return produce(offset, sink);
                    });
                return;
            }
            std::lock_guard lock(m_mutex);
            response.set_content(m_document, "application/json");
        });
        m_server.Get("/notes.html", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("<html><body><h2>What is new</h2></body></html>", "text/html");
        });
        // The redirect leads from https to plain http at the same address, which lets a test see
        // whether the client accepts the step down.
        m_server.Get("/plain", [this](const httplib::Request &, httplib::Response &response) {
            response.set_redirect(QStringLiteral("http://127.0.0.1:%1/update.json").arg(m_port).toStdString());
        });
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits until the listening thread has really begun, so that neither a request nor an
        // early destruction meets a server that is not yet running.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~HostileServer()
    {
        // stop makes the listening call return, and the thread can then be joined. Destroying a
        // thread that was not joined would end the program.
        m_server.stop();
        m_thread.join();
    }

    QString url(const char *path) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path); }
    void setDocument(const QByteArray &document)
    {
        std::lock_guard lock(m_mutex);
        m_document = document.toStdString();
        // Without this the huge answer would go on replacing the document, as the handler looks at
        // the size first.
        hugeBytes = 0;
    }

    std::atomic<int> requests{0};
    std::atomic<qint64> sent{0};
    // Above zero, the size of the generated body. At zero the server answers with the document.
    std::atomic<qint64> hugeBytes{0};
    std::atomic<bool> announceLength{true};

private:
    httplib::SSLServer m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::string m_document = "{}";
};

// Compares sizes, not positions, with the part of the screen that panels and docks leave free.
bool fitsTheScreen(QWidget *window)
{
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    return window->width() <= room.width() && window->height() <= room.height();
}

// Gives each test a fresh server and an Updater that finds it through the stored setting, as the
// program does, and not through setInformationUrl.
class HostileUpdates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestAuthority::instance().ok)
            GTEST_SKIP() << "openssl is needed to make the test authority";
        // The authority is trusted the way the system's setting names one, nothing else.
        Downloader::setTrustedCertificates({});
        qputenv("SSL_CERT_FILE", TestAuthority::instance().authority.toUtf8());
        Downloader::setOnlineProbe([] { return std::optional<bool>(true); });
        server = std::make_unique<HostileServer>();
        // The port is chosen when the server is built, so the setting is written after that, and
        // before the Updater is made.
        Utilities::setSettingsValue(QStringLiteral("Store/UpdateInformationUrl"), server->url("/update.json"));
        updater = std::make_unique<Updater>();
        updater->setCurrentVersion(QStringLiteral("3.10.206.1103"));
        updater->setWorkFolder(QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("update")));
    }
    void TearDown() override
    {
        // The updater goes first, so that it cannot be left waiting on a server that is already
        // gone. The probe and the variable belong to the whole process and are taken back for
        // later tests.
        updater.reset();
        server.reset();
        Downloader::setOnlineProbe(nullptr);
        qunsetenv("SSL_CERT_FILE");
    }

    // Runs one check to its end and returns the first argument of the finished signal, which is
    // true when an update is offered. Mode 1 is passed as a check that is not in the background,
    // and the tests that expect a message use it.
    bool check(int mode)
    {
        // Created before the call, so that a signal sent during it is not missed.
        QSignalSpy finished(updater.get(), &Updater::sigCheckFinished);
        updater->checkForUpdates(mode != 1, mode);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // A timeout therefore fails the test and also returns false.
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !finished.isEmpty(); }, 30000));
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    std::unique_ptr<HostileServer> server;
    std::unique_ptr<Updater> updater;
};

TEST_F(HostileUpdates, TheSettingNamesTheServerAndTheEditionsAddressIsTheDefault)
{
    EXPECT_EQ(Updater::defaultInformationUrl(), server->url("/update.json"));
    server->setDocument(R"({"Software":{"Version":"9.0.0.1","downloadPage":"https://x.example/d"}})");
    EXPECT_TRUE(check(2));
    EXPECT_EQ(server->requests.load(), 1);
    // Clearing the setting has to bring back the address built into the edition, not leave the
    // check without one.
    Utilities::setSettingsValue(QStringLiteral("Store/UpdateInformationUrl"), QString());
    EXPECT_EQ(Updater::defaultInformationUrl(), KXCoreConfiguration::getUpdateInformationUrl_Mac());
}

TEST_F(HostileUpdates, VersionsThatAreNotShortDottedNumbersAreBadInformation)
{
    // The opening, the version and this ending are joined as plain text. Apart from the version
    // the document is a valid offer, so a refusal can only come from the version.
    const QString page = QStringLiteral(R"(","downloadPage":"https://x.example/d"}})");
    const QString opening = QStringLiteral(R"({"Software":{"Version":")");
    // Each entry breaks the form in its own way: too long, letters or markup after the numbers,
    // seven fields, an empty field, a leading letter, and a field of ten digits.
    const QString versions[] = {
        "9." + QString(1000000, '9'), // the megabyte version
        "9." + QString(40, '9'),
        "9.0.0.0-evil",
        "9.0.0.0 <b>now</b>",
        "1.2.3.4.5.6.7",
        "9..1",
        "v9",
        "1234567890.0",
    };
    for (const QString &version : versions) {
        SCOPED_TRACE(version.left(40).toStdString());
        server->setDocument((opening + version + page).toUtf8());
        MessageLog messages;
        EXPECT_FALSE(check(1));
        EXPECT_FALSE(updater->isVisible());
        ASSERT_EQ(messages.kinds.size(), 1);
        EXPECT_EQ(messages.kinds.first(), CustomMessageBox::Kind::Error);
        // The same message as every other bad answer.
        EXPECT_TRUE(messages.texts.first().startsWith(LanguageUtilities::text("UpdateCheckFailed", QStringLiteral("无法检查更新。"))));
        // The version can be a megabyte long, so the bound shows that it is not copied into the
        // message whole.
        EXPECT_LT(messages.texts.first().size(), 300);
    }
    // The longest that passes still makes a window that fits the screen.
    server->setDocument((opening + "123456789.123456789.123456789.12" + page).toUtf8());
    // The version has 32 characters, with three fields of nine digits. Nine digits pass here,
    // while the ten of "1234567890.0" above are refused.
    ASSERT_TRUE(check(2));
    EXPECT_TRUE(fitsTheScreen(updater.get()));
    EXPECT_LE(updater->width(), 1000);
}

TEST_F(HostileUpdates, AGibibyteAnswerIsRefusedAtTheLimitWithAMessage)
{
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "with its length" : "chunked");
        // 2^30 bytes, which is 16384 pieces of 64 KiB if the client were to read them all.
        server->hugeBytes = qint64(1) << 30;
        server->announceLength = announced;
        // Starts the count again for each round. The bound checked below, 32 MiB, equals 512
        // pieces.
        server->sent = 0;
        MessageLog messages;
        EXPECT_FALSE(check(1));
        EXPECT_FALSE(updater->isVisible());
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts.first().contains(AnswerLimit::refusal(AnswerLimit::kDocumentBytes)))
            << messages.texts.first().toStdString();
        // Reading stopped at the limit: the server got rid of little more than that (what the
        // socket buffers took), never the gibibyte.
        EXPECT_LT(server->sent.load(), qint64(32) << 20);
        // A refused answer must not leave a partial document in the work folder.
        EXPECT_FALSE(QFile::exists(QDir(TestEnvironment::currentHome()).filePath("update/update-information.json")));
    }
}

TEST_F(HostileUpdates, OtherHostileAnswersStayRefused)
{
    // In order: a package address without https, a checksum that is no SHA-256 value, a huge page
    // address without https, and 100000 nested arrays that are never closed. The first has a
    // checksum of the right length, so only its address can be the reason.
    const QByteArray documents[] = {
        QStringLiteral(R"({"Software":{"Version":"9.0.0.1","packageURL":"http://127.0.0.1/p.deb","sha256":"%1"}})")
            .arg(QString(64, 'a'))
            .toUtf8(),
        R"({"Software":{"Version":"9.0.0.1","packageURL":"https://127.0.0.1/p.deb","sha256":"bad"}})",
        // An address of a megabyte: told, cut to the box.
        QStringLiteral(R"({"Software":{"Version":"9.0.0.1","downloadPage":"http://%1"}})").arg(QString(1000000, 'x')).toUtf8(),
        QByteArray(100000, '['),
    };
    for (const QByteArray &document : documents) {
        SCOPED_TRACE(document.left(60).toStdString());
        server->setDocument(document);
        MessageLog messages;
        EXPECT_FALSE(check(1));
        ASSERT_EQ(messages.kinds.size(), 1);
        EXPECT_EQ(messages.kinds.first(), CustomMessageBox::Kind::Error);
        // The box made of that text fits the screen.
        CustomMessageBox::Request request;
        // The log kept only the text, so the box is built again from it to measure what a user
        // would see.
        request.kind = CustomMessageBox::Kind::Error;
        request.title = QStringLiteral("Error");
        request.text = messages.texts.first();
        std::unique_ptr<QMessageBox> box(CustomMessageBox::createBox(request));
        box->show();
        // The layout gives the box its real size once the show events are handled, so the sizes
        // are read after that.
        QCoreApplication::processEvents();
        EXPECT_LE(box->text().size(), 1100);
        EXPECT_TRUE(fitsTheScreen(box.get())) << box->width() << "x" << box->height();
    }
    // An https address that redirects to http is never followed.
    updater->setInformationUrl(server->url("/plain"));
    // The document is a valid offer, so the failed check has to come from the redirect and not
    // from the content.
    server->setDocument(R"({"Software":{"Version":"9.0.0.1","downloadPage":"https://x.example/d"}})");
    MessageLog messages;
    EXPECT_FALSE(check(1));
    EXPECT_EQ(messages.texts.size(), 1);
}

// The check and its release notes trust the same authorities: the one SSL_CERT_FILE names.
TEST_F(HostileUpdates, TheReleaseNotesViewTrustsTheAuthorityTheCheckTrusts)
{
    // The notes lie on the same server as the document, so both connections meet the same
    // certificate and differ only in who makes them: the downloader or the web engine.
    server->setDocument(QStringLiteral(R"({"Software":{"Version":"9.0.0.1","downloadPage":"https://x.example/d","notesURL":"%1"}})")
                            .arg(server->url("/notes.html"))
                            .toUtf8());
    ASSERT_TRUE(check(2));
    ASSERT_TRUE(updater->notesView());
    QWebEngineView *notes = updater->notesView()->findChild<QWebEngineView *>();
    ASSERT_TRUE(notes);
    QSignalSpy loaded(notes, &QWebEngineView::loadFinished);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !loaded.isEmpty(); }, 30000));
    // The signal's argument is false for a page that could not be loaded, as happens when the
    // certificate is not trusted.
    EXPECT_TRUE(loaded.last().first().toBool()) << "the notes page loaded";
    // One question to the page at a time; its answer may come after the wait has ended.
    auto text = std::make_shared<QString>();
    // Held by shared pointers and captured by value, so a late answer from the page still writes
    // to live memory after the test body has ended.
    auto asking = std::make_shared<bool>(false);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            if (!*asking) {
                *asking = true;
                // The text comes asynchronously from the page's process. Each answer clears the
                // flag, so the next turn of the wait asks again until the heading is there.
                notes->page()->toPlainText([text, asking](const QString &plain) {
                    *text = plain;
                    *asking = false;
                });
            }
            return text->contains("What is new");
        },
        20000))
        << text->toStdString();
}

// The firmware window shows a device name and versions from the server: a version that is not
// a plain version text is refused, and the window keeps to the screen.
TEST_F(HostileUpdates, TheFirmwareCheckRefusesHugeVersionsAndKeepsItsWindowToTheScreen)
{
    UpdaterFirmware firmware;
    firmware.setInformationUrl(server->url("/update.json"));
    firmware.setWorkFolder(QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("update")));
    // Here the second argument of the signal tells whether an update is offered, while in the
    // Updater's signal it is the first. The check is made as asked by the user, so a refusal shows
    // a message.
    const auto checkFirmware = [&] {
        QSignalSpy finished(&firmware, &UpdaterFirmware::sigCheckFinished);
        firmware.checkForUpdates(false, 1, QStringLiteral("Tazmer"), QStringLiteral("V3.0.1.0"), 1, 2);
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !finished.isEmpty(); }, 30000));
        return !finished.isEmpty() && finished.first().at(1).toBool();
    };
    // The document is keyed by tool name and not by model, so the key is looked up. With a wrong
    // key the check would find no entry and never reach the version.
    const QString tool = KXCoreConfiguration::GetDevNameFromUpdateTool(QStringLiteral("Tazmer"));
    ASSERT_FALSE(tool.isEmpty());
    {
        // With its third field at 2 against the device's 1 the version would count as newer, so
        // only its length stands in the way of an offer.
        server->setDocument(QStringLiteral(R"({"CurrentVersion":{"%1":{"Version":"V3.0.2.%2"}}})")
                                .arg(tool, QString(1000000, '9'))
                                .toUtf8());
        MessageLog messages;
        EXPECT_FALSE(checkFirmware());
        ASSERT_EQ(messages.kinds.size(), 1);
        EXPECT_EQ(messages.kinds.first(), CustomMessageBox::Kind::Error);
        EXPECT_FALSE(firmware.isVisible());
    }
    server->setDocument(QStringLiteral(R"({"CurrentVersion":{"%1":{"Version":"V3.0.2.0_%2"}}})")
                            .arg(tool, QString(FirmwareInformation::kMaxVersionLength - 9, 'x'))
                            .toUtf8());
    MessageLog messages;
    ASSERT_TRUE(checkFirmware());
    EXPECT_TRUE(firmware.isVisible());
    EXPECT_TRUE(fitsTheScreen(&firmware));
}

} // namespace
