// Uploads through temporary credentials against a fake STS and a fake object store that
// check the token headers, the signature and the security token.
#include "account/kxhttprequest.h"
#include "account/objectstorageclient.h"
#include "common/utilities.h"
#include "httpsstandin.h"
#include "testenvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QRandomGenerator>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <atomic>
#include <mutex>

namespace {

QByteArray hmacSha1Base64(const QByteArray &key, const QByteArray &data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.constData(), key.size(), reinterpret_cast<const unsigned char *>(data.constData()),
         size_t(data.size()), digest, &length);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length)).toBase64();
}

// STS at "/interface/user/oss/sts" and an object store for bucket "shares" on one server.
class FakeCloud
{
public:
    QJsonObject credentials{{"endpoint", QString()},
                            {"bucket", "shares"},
                            {"accessKeyId", "AK1"},
                            {"accessKeySecret", "SK1"},
                            {"securityToken", "STS-TOKEN"},
                            {"expiration", "2030-01-01T00:00:00Z"}};
    std::string stsBody; // replaces the JSON when set
    int stsStatus = 200;
    QByteArray storeSecret = "SK1";
    std::atomic_bool slowStore{false};

    FakeCloud()
    {
        credentials["endpoint"] = m_server.base();
        m_server.server().Get("/interface/user/oss/sts", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_stsCalls;
            m_stsTokens << QString::fromStdString(req.get_header_value("Authorization") + "|" + req.get_header_value("satoken"));
            res.status = stsStatus;
            res.set_content(stsBody.empty() ? QJsonDocument(QJsonObject{{"data", credentials}}).toJson().toStdString()
                                            : stsBody,
                            "application/json");
        });
        m_server.server().Put(R"(/shares/.*)", [this](const httplib::Request &req, httplib::Response &res,
                                                      const httplib::ContentReader &reader) {
            std::string body;
            // A body cut short (a cancelled or aborted upload) stores nothing.
            const bool complete = reader([&](const char *data, size_t length) {
                body.append(data, length);
                if (slowStore)
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                return true;
            });
            if (!complete || body.size() != std::stoull("0" + req.get_header_value("Content-Length"))) {
                res.status = 400;
                return;
            }
            const std::string target = req.target;
            const QByteArray toSign = "PUT\n\n" + QByteArray::fromStdString(req.get_header_value("Content-Type")) + '\n'
                                      + QByteArray::fromStdString(req.get_header_value("Date")) + '\n'
                                      + "x-oss-security-token:"
                                      + QByteArray::fromStdString(req.get_header_value("x-oss-security-token")) + '\n'
                                      + QByteArray::fromStdString(target);
            const std::string expected = "OSS AK1:" + hmacSha1Base64(storeSecret, toSign).toStdString();
            std::lock_guard<std::mutex> lock(m_mutex);
            if (req.get_header_value("Authorization") != expected
                || req.get_header_value("x-oss-security-token") != "STS-TOKEN") {
                res.status = 403;
                return;
            }
            m_objects[QString::fromStdString(target)] = QByteArray::fromStdString(body);
        });
        m_server.start();
        KXHttpRequest::setServiceUrl(m_server.base());
    }

    // The server's handlers use the members below: it stops first.
    ~FakeCloud() { m_server.stop(); }

    QMap<QString, QByteArray> objects()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_objects;
    }
    int stsCalls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stsCalls;
    }
    QStringList stsTokens()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stsTokens;
    }
    QString base() const { return m_server.base(); }

private:
    HttpsStandIn m_server;
    std::mutex m_mutex;
    QMap<QString, QByteArray> m_objects;
    QStringList m_stsTokens;
    int m_stsCalls = 0;
};

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

class ObjectStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_HTTPS_STAND_IN();
        cloud = std::make_unique<FakeCloud>();
        file = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/scene.zip"), content);
    }
    int upload(const QString &key, const QString &bucket = QStringLiteral("shares"))
    {
        KXHttpRequest request;
        request.setClock([] { return QDateTime(QDate(2029, 6, 1), QTime(12, 0), Qt::UTC); });
        return request.uploadFileToALiYunOSS(QStringLiteral("user-token"), bucket, key, file);
    }

    const QByteArray content = randomBytes(3 * 1024 * 1024 + 5);
    std::unique_ptr<FakeCloud> cloud;
    QString file;
};

TEST_F(ObjectStorageTest, AnUploadArrivesByteExactSignedWithTheSecurityToken)
{
    EXPECT_NE(upload(QStringLiteral("scenes/42/scene.zip")), 0);
    EXPECT_EQ(cloud->objects().value(QStringLiteral("/shares/scenes/42/scene.zip")), content);
    EXPECT_EQ(cloud->stsTokens(), QStringList{QStringLiteral("user-token|user-token")});
}

TEST_F(ObjectStorageTest, KeysAreTextEncodedPerSegmentAndSignedAsSent)
{
    const struct { QString key; QString sent; } cases[] = {
        {QStringLiteral("my scenes/Szene für Lena.zip"), QStringLiteral("/shares/my%20scenes/Szene%20f%C3%BCr%20Lena.zip")},
        {QStringLiteral("a+b/../c?d#e.zip"), QStringLiteral("/shares/a%2Bb/%2E%2E/c%3Fd%23e.zip")},
        {QStringLiteral("共享/场景.zip"), QStringLiteral("/shares/%E5%85%B1%E4%BA%AB/%E5%9C%BA%E6%99%AF.zip")},
    };
    for (const auto &c : cases) {
        EXPECT_NE(upload(c.key), 0) << c.key.toStdString();
        EXPECT_EQ(cloud->objects().value(c.sent), content) << c.sent.toStdString();
    }
    EXPECT_EQ(cloud->objects().size(), 3);
}

TEST_F(ObjectStorageTest, EachRefusedCredentialOrAnswerStoresNothing)
{
    const QJsonObject good = cloud->credentials;
    struct Case { const char *name; std::function<void(FakeCloud &)> change; };
    const Case cases[] = {
        {"incomplete", [](FakeCloud &c) { c.credentials.remove("accessKeySecret"); }},
        {"another bucket", [](FakeCloud &c) { c.credentials["bucket"] = "other"; }},
        {"expired", [](FakeCloud &c) { c.credentials["expiration"] = "2029-06-01T11:59:59Z"; }},
        {"unreadable expiry", [](FakeCloud &c) { c.credentials["expiration"] = "soon"; }},
        {"wrong secret", [](FakeCloud &c) { c.credentials["accessKeySecret"] = "SK-wrong"; }},
        {"wrong security token", [](FakeCloud &c) { c.credentials["securityToken"] = "forged"; }},
        {"plain http storage", [](FakeCloud &c) { c.credentials["endpoint"] = c.base().replace("https:", "http:"); }},
        {"no JSON", [](FakeCloud &c) { c.stsBody = "<html>busy</html>"; }},
        {"refused token", [](FakeCloud &c) { c.stsStatus = 401; }},
    };
    for (const Case &c : cases) {
        cloud->credentials = good;
        cloud->stsBody.clear();
        cloud->stsStatus = 200;
        c.change(*cloud);
        EXPECT_EQ(upload(QStringLiteral("k.zip")), 0) << c.name;
        EXPECT_TRUE(cloud->objects().isEmpty()) << c.name;
    }
}

TEST_F(ObjectStorageTest, MissingArgumentsFailBeforeAnyRequest)
{
    KXHttpRequest request;
    EXPECT_EQ(request.uploadFileToALiYunOSS(QString(), QStringLiteral("shares"), QStringLiteral("k"), file), 0);
    EXPECT_EQ(request.uploadFileToALiYunOSS(QStringLiteral("t"), QString(), QStringLiteral("k"), file), 0);
    EXPECT_EQ(request.uploadFileToALiYunOSS(QStringLiteral("t"), QStringLiteral("shares"), QString(), file), 0);
    EXPECT_EQ(request.uploadFileToALiYunOSS(QStringLiteral("t"), QStringLiteral("shares"), QStringLiteral("k"),
                                            file + QStringLiteral(".missing")), 0);
    EXPECT_EQ(cloud->stsCalls(), 0);
}

TEST_F(ObjectStorageTest, TheAsynchronousFormReportsProgressAndItsResult)
{
    KXHttpRequest request;
    QList<qint64> progress;
    int result = -1;
    QString address;
    QObject::connect(&request, &KXHttpRequest::sigUploadProgress, [&](qint64 sent, qint64) { progress << sent; });
    QObject::connect(&request, &KXHttpRequest::sigUploadFinished, [&](int r, const QString &a) { result = r; address = a; });
    request.uploadFileToALiYunOSSAsync(QStringLiteral("t"), QStringLiteral("shares"), QStringLiteral("x y.zip"), file);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result >= 0; }, 30000));
    EXPECT_NE(result, 0);
    EXPECT_EQ(address, cloud->base() + QStringLiteral("/shares/x%20y.zip"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), content.size());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(ObjectStorageTest, CancelOrAFileChangingSizeMidUploadLeavesNothing)
{
    cloud->slowStore = true;
    struct Case { const char *name; std::function<void(KXHttpRequest &)> onFirstProgress; };
    const Case cases[] = {
        {"cancel", [](KXHttpRequest &r) { r.cancelUpload(); }},
        {"grows", [this](KXHttpRequest &) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("more");
         }},
        {"shrinks", [this](KXHttpRequest &) { QFile(file).resize(1024); }},
    };
    // Large enough that socket buffers cannot hold it all before the slow store reads.
    const QByteArray large = randomBytes(24 * 1024 * 1024);
    for (const Case &c : cases) {
        TestEnvironment::writeFile(file, large);
        KXHttpRequest request;
        int result = -1;
        bool acted = false;
        QObject::connect(&request, &KXHttpRequest::sigUploadProgress, [&](qint64 sent, qint64) {
            if (!acted && sent > 0) {
                acted = true;
                c.onFirstProgress(request);
            }
        });
        QObject::connect(&request, &KXHttpRequest::sigUploadFinished, [&](int r, const QString &) { result = r; });
        request.uploadFileToALiYunOSSAsync(QStringLiteral("t"), QStringLiteral("shares"), QStringLiteral("c.zip"), file);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result >= 0; }, 60000)) << c.name;
        EXPECT_TRUE(acted) << c.name;
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_TRUE(cloud->objects().isEmpty()) << c.name;
    }
}

} // namespace
