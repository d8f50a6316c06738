// "sendUserInfo" against a local HTTPS stand-in of the AI service with its own certificate.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include "pluginservertestsupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QStandardPaths>
#include <atomic>
#include <mutex>
#include <thread>

#include "account/aiservicetokenlogin.h"
#include "account/kxhttprequest.h"
#include "account/kxuserbutton.h"
#include "kxlibrary/qtaeshandler.h"

namespace {

// A TLS server on 127.0.0.1 answering the token login with a body the test chooses.
class TokenLoginServer
{
public:
    TokenLoginServer(const std::string &cert, const std::string &key)
        : m_server(cert.c_str(), key.c_str())
    {
        m_server.Get("/auth/token_login", [this](const httplib::Request &request, httplib::Response &response) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tokens.push_back(request.get_param_value("token"));
            m_nonces.push_back(request.get_param_value("nonce") + "/" + request.get_param_value("timestamp"));
            response.set_content(m_body, "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~TokenLoginServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString address() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }
    void setBody(const std::string &body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_body = body;
    }
    std::vector<std::string> tokens()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tokens;
    }
    std::vector<std::string> nonces()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nonces;
    }

private:
    httplib::SSLServer m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_body;
    std::vector<std::string> m_tokens;
    std::vector<std::string> m_nonces;
};

class UserInfoTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        // The key file form of the account token: the run does not depend on a keyring on the test bus.
        QtAESHandler::setSecretServiceEnabled(false);
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        const QString dir = TestEnvironment::currentHome();
        cert = dir + QStringLiteral("/cert.pem");
        key = dir + QStringLiteral("/key.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        ASSERT_TRUE(openssl.waitForFinished(30000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        KXHttpRequest::setTrustedCertificates(QSslCertificate::fromPath(cert));
        service = std::make_unique<TokenLoginServer>(cert.toStdString(), key.toStdString());
        service->setBody(R"({"access_token":"ai-token","expires_in":7200})");
        // The primary address refuses connections (a port nobody listens on); the secondary answers.
        AIServiceTokenLogin::setAddresses(QStringLiteral("https://127.0.0.1:1"), service->address());
        KXUserButton::isLoginState = true;
        KXUserButton::loginImageUrl = QStringLiteral("https://cdn.example/avatar.png");
        KXUserButton::loginName = QStringLiteral("Mika");
        KXUserButton::loginID = QStringLiteral("10086");
        ASSERT_TRUE(Utilities::saveUserToken(QStringLiteral("a+b/c=&d")));
    }

    void TearDown() override
    {
        service.reset();
        KXHttpRequest::setTrustedCertificates({});
        KXUserButton::isLoginState = false;
        KXUserButton::loginID.clear();
        QtAESHandler::setSecretServiceEnabled(true);
        PluginServerTest::TearDown();
    }

    std::unique_ptr<TestClient> startedPlugin(const QString &name)
    {
        return registeredClient(recordRunningPlugin(installPlugin(name, manifestWithActions({name + QStringLiteral(".a")}))));
    }

    std::unique_ptr<TestClient> inspector()
    {
        const QString id = manager->getPluginUUID();
        PluginCode record;
        record.pluginUUID = id;
        record.isPropertyInspector = true;
        manager->setPluginCode(id, record);
        lookup.shownId = id;
        return registeredClient(id, true);
    }

    // Every socket's frames are read in order: once the log line is in, the frames before it were too.
    void flush(TestClient &client)
    {
        QSignalSpy logged(server, &KXPluginServer::sigPrintLog);
        client.send({{QStringLiteral("event"), QStringLiteral("logMessage")}});
        ASSERT_TRUE(waitUntil([&] { return logged.size() == 1; }));
    }

    QString cert;
    QString key;
    std::unique_ptr<TokenLoginServer> service;
};

const QJsonObject kGetUserInfo{{QStringLiteral("event"), QStringLiteral("getUserInfo")}};

} // namespace

TEST_F(UserInfoTest, APluginThatAsksGetsTheUserAndTheSecondaryAddressesToken)
{
    auto plugin = startedPlugin(QStringLiteral("com.example.ai"));
    plugin->send(kGetUserInfo);
    ASSERT_TRUE(plugin->waitForFrames(1));
    EXPECT_EQ(plugin->frameAt(0),
              (QJsonObject{{QStringLiteral("event"), QStringLiteral("sendUserInfo")},
                           {QStringLiteral("payload"),
                            QJsonObject{{QStringLiteral("expires_in"), 7200},
                                        {QStringLiteral("token"), QStringLiteral("ai-token")},
                                        {QStringLiteral("loginImageUrl"), QStringLiteral("https://cdn.example/avatar.png")},
                                        {QStringLiteral("loginName"), QStringLiteral("Mika")},
                                        {QStringLiteral("loginID"),
                                         QString::fromLatin1(QCryptographicHash::hash("10086", QCryptographicHash::Md5).toHex())}}}}));
    ASSERT_EQ(service->tokens().size(), 1u);
    EXPECT_EQ(service->tokens().front(), "a+b/c=&d") << "the token arrives whole, percent-encoded on the way";
    flush(*plugin);
    EXPECT_EQ(plugin->frames.size(), 1) << "one answer per request";
}

TEST_F(UserInfoTest, RepliesThatAreNotWholeNumbersOrNotJsonGiveZeroAndAnEmptyToken)
{
    auto plugin = startedPlugin(QStringLiteral("com.example.ai"));
    const std::pair<std::string, QJsonObject> cases[] = {
        {R"({"access_token":"t","expires_in":"7200"})", {{"token", "t"}, {"expires_in", 0}}},
        {R"({"access_token":"t","expires_in":1.5})", {{"token", "t"}, {"expires_in", 0}}},
        {R"({"access_token":"t","expires_in":4294967296})", {{"token", "t"}, {"expires_in", 0}}},
        {R"({"access_token":5,"expires_in":-60})", {{"token", ""}, {"expires_in", -60}}},
        {R"(not json)", {{"token", ""}, {"expires_in", 0}}},
    };
    for (const auto &[body, expected] : cases) {
        service->setBody(body);
        plugin->frames.clear();
        plugin->send(kGetUserInfo);
        ASSERT_TRUE(plugin->waitForFrames(1)) << body;
        const QJsonObject payload = plugin->frameAt(0).value(QStringLiteral("payload")).toObject();
        EXPECT_EQ(payload.value(QStringLiteral("token")), expected.value(QStringLiteral("token"))) << body;
        EXPECT_EQ(payload.value(QStringLiteral("expires_in")), expected.value(QStringLiteral("expires_in"))) << body;
    }
}

TEST_F(UserInfoTest, OnlyStartedPluginsHearTheTokenAndNothingIsAskedWithoutAnAccountToken)
{
    auto plugin = startedPlugin(QStringLiteral("com.example.ai"));
    auto page = inspector();
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    page->send(kGetUserInfo);
    anonymous.send(kGetUserInfo);
    flush(*page);
    flush(anonymous);

    Utilities::removeUserToken();
    plugin->send(kGetUserInfo);
    flush(*plugin);
    QCoreApplication::processEvents();
    EXPECT_TRUE(service->tokens().empty());
    EXPECT_TRUE(plugin->frames.isEmpty());
    EXPECT_TRUE(page->frames.isEmpty());
    EXPECT_TRUE(anonymous.frames.isEmpty());
}

TEST_F(UserInfoTest, AfterALoginEveryRunningPluginHearsOnceAndSignedOutPayloadsAreEmpty)
{
    auto first = startedPlugin(QStringLiteral("com.example.first"));
    auto second = startedPlugin(QStringLiteral("com.example.second"));
    auto page = inspector();
    // The primary address answers with nothing: the secondary is asked with the same time.
    TokenLoginServer emptyPrimary(cert.toStdString(), key.toStdString());
    AIServiceTokenLogin::setAddresses(emptyPrimary.address(), service->address());

    KXUserButton::setToken(QStringLiteral("fresh-login"));
    KXUserButton::updateLoginState(true, {{QStringLiteral("avatar"), QStringLiteral("a.png")},
                                          {QStringLiteral("nickName"), QStringLiteral("Noor")},
                                          {QStringLiteral("id"), QStringLiteral("")}});
    ASSERT_TRUE(first->waitForFrames(1));
    ASSERT_TRUE(second->waitForFrames(1));
    const QJsonObject payload = first->frameAt(0).value(QStringLiteral("payload")).toObject();
    EXPECT_EQ(payload.value(QStringLiteral("loginName")).toString(), QStringLiteral("Noor"));
    EXPECT_EQ(payload.value(QStringLiteral("loginID")).toString(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(payload.value(QStringLiteral("token")).toString(), QStringLiteral("ai-token"));
    EXPECT_EQ(second->frames, first->frames);
    ASSERT_EQ(emptyPrimary.nonces().size(), 1u);
    EXPECT_EQ(service->nonces(), emptyPrimary.nonces());
    EXPECT_EQ(service->tokens().front(), "fresh-login");
    flush(*page);
    EXPECT_TRUE(page->frames.isEmpty());

    // A second state update without a new login tells nobody; signed out, the payload is empty.
    KXUserButton::updateLoginState(true, {});
    KXUserButton::isLoginState = false;
    server->sendUserInfo();
    ASSERT_TRUE(first->waitForFrames(2));
    EXPECT_EQ(first->frameAt(1).value(QStringLiteral("payload")).toObject(), QJsonObject());
    flush(*first);
    EXPECT_EQ(first->frames.size(), 2);
}

TEST(AIServiceTokenLogin, AddressesMustBeHttps)
{
    AIServiceTokenLogin::setAddresses(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("ftp://127.0.0.1:2"));
    AIServiceTokenLogin login;
    QSignalSpy finished(&login, &AIServiceTokenLogin::sigFinished);
    login.start(QStringLiteral("secret"));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished.first().at(0).toString(), QString());
    EXPECT_EQ(AIServiceTokenLogin::tokenLoginUrl(QStringLiteral("https://x"), QStringLiteral("a b+"), 12),
              QStringLiteral("https://x/auth/token_login?token=a%20b%2B&nonce=12&timestamp=12"));
}
