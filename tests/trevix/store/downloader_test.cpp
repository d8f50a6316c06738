// The downloader against loopback servers that answer ranges, ignore them, refuse them,
// lie about them, miss the file, stall or redirect to plain http: every download either
// ends with the exact bytes in the target or leaves the target as it was.
#include "store/download/downloader.h"

#include "downloadstandin.h"
#include "httpsstandin.h"
#include "os/answerlimit.h"
#include "testenvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Derives each byte from its offset, so bytes written at the wrong place change the content. The i
// / 4093 term keeps the sequence from simply repeating every 256 bytes: bytes 0 and 256 are both
// 0, but byte 4096 is 1.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 4093) & 0xFF);
    return bytes;
}

// Comparing digests keeps a failure message at 64 hex digits where the content itself may be 64
// MiB.
QByteArray sha256(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

// How a download ended. With completed false and error still NoError, no end signal came at all.
struct Outcome
{
    bool completed = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString text;
};

// Runs the event loop until the downloader reports completion or an error. It may connect after
// the download was started, because the network's answers are only delivered once events are
// processed. The lambdas refer to locals of this function and stay connected as long as the
// downloader lives, so call it once per downloader, for its last download.
Outcome waitForEnd(Downloader &downloader)
{
    Outcome outcome;
    bool ended = false;
    QObject::connect(&downloader, &Downloader::sigDownloadCompleted, [&](const QString &) { ended = outcome.completed = true; });
    QObject::connect(&downloader, &Downloader::sigDownloadError, [&](QNetworkReply::NetworkError error, const QString &text) {
        ended = true;
        outcome.error = error;
        outcome.text = text;
    });
    // After 60 seconds without an end signal this records a failure but still returns, so callers
    // get an Outcome with its defaults.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return ended; }, 60000));
    return outcome;
}

QString target() { return TestEnvironment::currentHome() + QStringLiteral("/downloads/file.bin"); }

} // namespace

// One part means a plain GET; with more, the test also asks for ranges.
struct SizeAndParts
{
    qint64 size;
    int parts;
};

class DownloadsWhole : public ::testing::TestWithParam<SizeAndParts>
{
};

TEST_P(DownloadsWhole, TheTargetHoldsExactlyTheServedBytes)
{
    const QByteArray content = pattern(GetParam().size);
    DownloadStandIn server(content);
    // Old content in the target makes the test cover replacement, not just creation.
    TestEnvironment::writeFile(target(), "old");
    Downloader downloader;
    ASSERT_TRUE(downloader.readyToDownload(server.url(), target(), GetParam().parts, GetParam().parts > 1));
    const Outcome outcome = waitForEnd(downloader);
    ASSERT_TRUE(outcome.completed) << outcome.text.toStdString();
    EXPECT_EQ(sha256(TestEnvironment::readFile(target())), sha256(content));
    EXPECT_FALSE(QFile::exists(Downloader::partPath(target())));
    // Four parts must reach the server as exactly four ranged requests, one part as none, so a
    // silent fallback to a plain GET fails here even though the bytes would be right.
    EXPECT_EQ(downloader.lastDownloadWasRanged(), GetParam().parts > 1);
    EXPECT_EQ(server.rangedRequests(), GetParam().parts > 1 ? GetParam().parts : 0);
}

// 1005 bytes do not divide by four (4 * 251 = 1004), so the odd byte has to end up in one of the
// parts; 64 MiB splits evenly into four times 16 MiB.
INSTANTIATE_TEST_SUITE_P(OneAndFourParts, DownloadsWhole,
                         ::testing::Values(SizeAndParts{1005, 1}, SizeAndParts{1005, 4},
                                           SizeAndParts{64 * 1024 * 1024, 1}, SizeAndParts{64 * 1024 * 1024, 4}));

// Servers that answer a Range with anything but their own 206 get one plain GET instead.
class RangeMisanswered : public ::testing::TestWithParam<DownloadStandIn::Mode>
{
};

TEST_P(RangeMisanswered, FallsBackToOneGetWithTheRightBytes)
{
    // 307207 bytes, which leaves a remainder of 3 when split into four parts.
    const QByteArray content = pattern(300 * 1024 + 7);
    DownloadStandIn server(content);
    server.mode = GetParam();
    Downloader downloader;
    ASSERT_TRUE(downloader.readyToDownload(server.url(), target(), 4, true));
    const Outcome outcome = waitForEnd(downloader);
    ASSERT_TRUE(outcome.completed) << outcome.text.toStdString();
    EXPECT_EQ(sha256(TestEnvironment::readFile(target())), sha256(content));
    // The flag describes the request that brought the file, not the one first tried.
    EXPECT_FALSE(downloader.lastDownloadWasRanged());
    // One plain GET brought the file (parts dropped on the way may still reach the server).
    const std::vector<std::string> requests = server.requests();
    // The server logs the method, a space and the Range header, so a plain GET is exactly "GET "
    // while a ranged one reads "GET bytes=...".
    EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string("GET ")), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, RangeMisanswered,
                         ::testing::Values(DownloadStandIn::Mode::IgnoresRange, DownloadStandIn::Mode::Refuses416,
                                           DownloadStandIn::Mode::WrongRange));

// A server behaviour, the number of parts to ask for and the error that must be reported.
struct FailureCase
{
    DownloadStandIn::Mode mode;
    int parts;
    QNetworkReply::NetworkError error;
};

class DownloadFails : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(DownloadFails, LeavesTheTargetAsItWas)
{
    DownloadStandIn server(pattern(200 * 1024));
    server.mode = GetParam().mode;
    // The content that has to survive the failure.
    TestEnvironment::writeFile(target(), "old");
    Downloader downloader;
    // Short only where the server stalls, so a busy machine never turns a 404 into a time-out.
    downloader.setTimeouts(10000, GetParam().mode == DownloadStandIn::Mode::Stalls ? 150 : 10000);
    ASSERT_TRUE(downloader.readyToDownload(server.url(), target(), GetParam().parts, GetParam().parts > 1));
    const Outcome outcome = waitForEnd(downloader);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.error, GetParam().error) << outcome.text.toStdString();
    // A failed download touches neither the old file nor leaves its partial one, and the
    // downloader is idle again by the time the error has been handled.
    EXPECT_EQ(TestEnvironment::readFile(target()), "old");
    EXPECT_FALSE(QFile::exists(Downloader::partPath(target())));
    EXPECT_FALSE(downloader.isRunning());
}

// Each failure is tried in four parts and in one, since both routes must report the same error.
INSTANTIATE_TEST_SUITE_P(Servers, DownloadFails,
                         ::testing::Values(FailureCase{DownloadStandIn::Mode::NotFound, 4, QNetworkReply::ContentNotFoundError},
                                           FailureCase{DownloadStandIn::Mode::NotFound, 1, QNetworkReply::ContentNotFoundError},
                                           FailureCase{DownloadStandIn::Mode::Stalls, 4, QNetworkReply::TimeoutError},
                                           FailureCase{DownloadStandIn::Mode::Stalls, 1, QNetworkReply::TimeoutError}));

TEST(Downloader, ConnectTimeOutEndsADownloadWhoseServerNeverAnswers)
{
    // A listening socket that never accepts: the connection waits in the backlog.
    httplib::Server silent;
    const int port = silent.bind_to_any_port("127.0.0.1");
    TestEnvironment::writeFile(target(), "old");
    Downloader downloader;
    // The kernel can complete the handshake from the backlog, so a connection that opens is not
    // yet a server that answers. The connect limit of 200 ms lies far below the 5000 ms for
    // inactivity.
    downloader.setTimeouts(200, 5000);
    ASSERT_TRUE(downloader.downloadAsync(QStringLiteral("http://127.0.0.1:%1/file").arg(port), target(), true));
    const Outcome outcome = waitForEnd(downloader);
    EXPECT_EQ(outcome.error, QNetworkReply::TimeoutError);
    EXPECT_EQ(TestEnvironment::readFile(target()), "old");
}

TEST(Downloader, CancelStopsTheDownloadAndRemovesThePartialFile)
{
    DownloadStandIn server(pattern(200 * 1024));
    server.mode = DownloadStandIn::Mode::Stalls;
    TestEnvironment::writeFile(target(), "old");
    Downloader downloader;
    QSignalSpy progress(&downloader, &Downloader::sigDownloadProgress);
    ASSERT_TRUE(downloader.downloadAsync(server.url(), target(), true));
    // Waits until the first bytes have arrived, so that there is a partial file for cancel() to
    // remove; the next check confirms it.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return progress.count() > 0; }, 20000));
    EXPECT_TRUE(QFile::exists(Downloader::partPath(target())));
    QSignalSpy errors(&downloader, &Downloader::sigDownloadError);
    downloader.cancel();
    // No events are processed between cancel() and this check, so the error has to be emitted from
    // within cancel() itself, and exactly once.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).value<QNetworkReply::NetworkError>(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(TestEnvironment::readFile(target()), "old");
    EXPECT_FALSE(QFile::exists(Downloader::partPath(target())));
}

TEST(Downloader, RedirectFromHttpsToHttpIsRefused)
{
    REQUIRE_HTTPS_STAND_IN();
    Downloader::setTrustedCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
    DownloadStandIn plain(pattern(1000));
    auto secure = std::make_unique<httplib::SSLServer>(HttpsStandIn::certificatePath().toUtf8().constData(),
                                                       HttpsStandIn::keyPath().toUtf8().constData());
    const std::string to = plain.url().toStdString();
    // The route is added before the server is handed over, because the DownloadStandIn constructor
    // starts listening at once.
    secure->Get("/moved", [to](const httplib::Request &, httplib::Response &response) { response.set_redirect(to); });
    DownloadStandIn secureServer(pattern(1000), std::move(secure));
    TestEnvironment::writeFile(target(), "old");
    // Covers both ways to start a download, ranged and plain, each with its own Downloader.
    for (const bool ranged : {false, true}) {
        Downloader downloader;
        const QString moved = QStringLiteral("https://127.0.0.1:%1/moved").arg(secureServer.port());
        ASSERT_TRUE(ranged ? downloader.readyToDownload(moved, target(), 4, true) : downloader.downloadAsync(moved, target(), true));
        const Outcome outcome = waitForEnd(downloader);
        EXPECT_EQ(outcome.error, QNetworkReply::InsecureRedirectError) << outcome.text.toStdString();
        EXPECT_EQ(TestEnvironment::readFile(target()), "old");
    }
    // An empty log shows that the redirect was refused before the plain server was contacted, not
    // after its answer was read.
    EXPECT_TRUE(plain.requests().empty());
    // The https server itself is trusted and served in four parts.
    Downloader downloader;
    ASSERT_TRUE(downloader.readyToDownload(secureServer.url(QStringLiteral("https")), target(), 4, true));
    EXPECT_TRUE(waitForEnd(downloader).completed);
    EXPECT_EQ(TestEnvironment::readFile(target()), pattern(1000));
    // The certificates are static, so they are cleared for the tests that follow.
    Downloader::setTrustedCertificates({});
}

TEST(Downloader, RefusesBadParametersBeforeAnyRequest)
{
    // A scheme that is not http or https, an address without a host, text that is no address, and
    // a proper address with an empty target.
    const struct
    {
        QString address, target;
    } cases[] = {
        {QStringLiteral("ftp://127.0.0.1/file"), target()},
        {QStringLiteral("http:///file"), target()},
        {QStringLiteral("not an address"), target()},
        {QStringLiteral("http://127.0.0.1:1/file"), QString()},
    };
    for (const auto &c : cases) {
        Downloader downloader;
        // The spy has to be in place before the call, because the error is emitted while
        // downloadAsync() runs; the false return value comes in addition to it.
        QSignalSpy errors(&downloader, &Downloader::sigDownloadError);
        EXPECT_FALSE(downloader.downloadAsync(c.address, c.target, true)) << c.address.toStdString();
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.at(0).at(1).toString(), QStringLiteral("Invalid download parameters"));
        EXPECT_FALSE(downloader.readyToDownload(c.address, c.target, 4, true));
    }
}

TEST(Downloader, TimeoutsMustBePositiveAndStayWhileRunning)
{
    DownloadStandIn server(pattern(4096));
    server.mode = DownloadStandIn::Mode::Stalls;
    Downloader downloader;
    EXPECT_EQ(downloader.connectTimeoutMs(), Downloader::kDefaultConnectTimeoutMs);
    // A pair is taken whole or not at all. In the first call only the connect value is bad, in the
    // second only the inactivity value, and the valid 100 for inactivity must not get through
    // either.
    downloader.setTimeouts(0, 100);
    downloader.setTimeouts(100, -1);
    EXPECT_EQ(downloader.inactivityTimeoutMs(), Downloader::kDefaultInactivityTimeoutMs);
    downloader.setTimeouts(5000, 300);
    ASSERT_TRUE(downloader.downloadAsync(server.url(), target(), true));
    // Ignored because a download is running: the connect value stays 5000, and the 300 ms
    // inactivity limit set before the start ends the download.
    downloader.setTimeouts(1, 1);
    EXPECT_EQ(downloader.connectTimeoutMs(), 5000);
    // The refused second start leaves the first download running, whose time-out is still awaited
    // below.
    EXPECT_FALSE(downloader.downloadAsync(server.url(), target(), true)); // one at a time
    EXPECT_EQ(waitForEnd(downloader).error, QNetworkReply::TimeoutError);
}

TEST(Downloader, AppInformationIsTheBodyOrEmptyWithAnError)
{
    const QByteArray document = R"({"version":"1.2.3"})";
    DownloadStandIn server(document);
    Downloader downloader;
    // This call blocks and returns the body itself, so the test does not wait for a signal.
    EXPECT_EQ(downloader.downloadAppInformation(server.url(), true), document);

    // Attached after the successful call, so the count covers just the three failing ones: the
    // 404, the stall and the file address.
    QSignalSpy errors(&downloader, &Downloader::sigDownloadError);
    server.mode = DownloadStandIn::Mode::NotFound;
    EXPECT_TRUE(downloader.downloadAppInformation(server.url(), true).isEmpty());
    // The document has 19 bytes, of which a stalling server sends 18, so even this short body
    // stays incomplete and must not be returned in part.
    server.mode = DownloadStandIn::Mode::Stalls;
    downloader.setTimeouts(2000, 100);
    EXPECT_TRUE(downloader.downloadAppInformation(server.url(), true).isEmpty());
    EXPECT_TRUE(downloader.downloadAppInformation(QStringLiteral("file:///etc/passwd"), true).isEmpty());
    ASSERT_EQ(errors.count(), 3);
    EXPECT_EQ(errors.at(0).at(0).value<QNetworkReply::NetworkError>(), QNetworkReply::ContentNotFoundError);
    EXPECT_EQ(errors.at(1).at(0).value<QNetworkReply::NetworkError>(), QNetworkReply::TimeoutError);
}

// A document is read under a size limit: an answer that announces more or sends more fails
// with the limit's message, and no file is left.
TEST(Downloader, AnswersPastTheSizeLimitAreRefusedWithAMessage)
{
    // One byte past the limit, the smallest size that has to be refused.
    const QByteArray tooLarge = pattern(AnswerLimit::kDocumentBytes + 1);
    DownloadStandIn server(tooLarge);
    {
        Downloader downloader;
        QSignalSpy errors(&downloader, &Downloader::sigDownloadError);
        EXPECT_TRUE(downloader.downloadAppInformation(server.url(), true).isEmpty());
        ASSERT_EQ(errors.count(), 1);
        // The second signal argument carries the message for the user, which names the limit that
        // was applied.
        EXPECT_EQ(errors.first().at(1).toString(), AnswerLimit::refusal(AnswerLimit::kDocumentBytes));
        // A set limit holds here too; exactly the limit is still read.
        downloader.setMaximumBytes(tooLarge.size());
        EXPECT_EQ(downloader.downloadAppInformation(server.url(), true), tooLarge);
    }
    // The limit must hold for the ranged and the plain route alike. No target exists beforehand,
    // so none may exist afterwards.
    for (const bool ranged : {false, true}) {
        Downloader downloader;
        downloader.setMaximumBytes(AnswerLimit::kDocumentBytes);
        ASSERT_TRUE(ranged ? downloader.readyToDownload(server.url(), target(), 4, true)
                           : downloader.downloadAsync(server.url(), target(), true));
        const Outcome outcome = waitForEnd(downloader);
        EXPECT_FALSE(outcome.completed);
        // The text must be the limit's own message, so a download that fails for another reason
        // does not pass.
        EXPECT_EQ(outcome.text, AnswerLimit::refusal(AnswerLimit::kDocumentBytes));
        EXPECT_FALSE(QFile::exists(target()));
        EXPECT_FALSE(QFile::exists(Downloader::partPath(target())));
    }
    // Files have no limit unless one is set.
    Downloader files;
    ASSERT_TRUE(files.downloadAsync(server.url(), target(), true));
    EXPECT_TRUE(waitForEnd(files).completed);
    EXPECT_EQ(TestEnvironment::readFile(target()), tooLarge);
}

// A probe without a value means the system gives no answer, which counts as online; only a
// definite false counts as offline.
TEST(Downloader, OnlineCheckFollowsTheSystemAndCountsNoAnswerAsOnline)
{
    Downloader downloader;
    const struct
    {
        std::optional<bool> system;
        bool online;
    } cases[] = {{std::nullopt, true}, {true, true}, {false, false}};
    for (const auto &c : cases) {
        // The probe is static and refers to the loop variable, so it is replaced in every round
        // and has to be cleared after the loop.
        Downloader::setOnlineProbe([&c] { return c.system; });
        EXPECT_EQ(downloader.checkIsNetworkOnline(), c.online);
    }
    // Without this, later checks in the same process would call a lambda whose case no longer
    // exists.
    Downloader::setOnlineProbe(nullptr);
}
