// The account REST client against HTTPS stand-ins on loopback.
#include "account/httptransfer.h"
#include "account/kxhttprequest.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "httpsstandin.h"
#include "testenvironment.h"

#include <QNetworkReply>

#include <atomic>
#include <mutex>

namespace {

// What one request delivered, in order: "error:<code>" and "return:<path>|<tag>|<tag2>|<body>".
struct Recorder
{
    explicit Recorder(KXHttpRequest *request)
    {
        QObject::connect(request, &KXHttpRequest::onHttpRequestReturnError, request,
                         [this](const QString &, int code, const QString &) { events << QStringLiteral("error:%1").arg(code); });
        QObject::connect(request, &KXHttpRequest::onHttpRequestReturn, request,
                         [this](const QString &path, const QString &tag, const QString &tag2, const QString &body) {
                             events << QStringLiteral("return:%1|%2|%3|%4").arg(path, tag, tag2, body);
                         });
    }
    bool waitForReturn() const
    {
        return TestEnvironment::processEventsUntil(
            [this] { return !events.isEmpty() && events.last().startsWith(QLatin1String("return:")); }, 30000);
    }
    QStringList events;
};

class RestCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_HTTPS_STAND_IN();
        service.server().Post("/interface/user/echo", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard<std::mutex> lock(mutex);
            seen = req;
            res.set_content("echo:" + req.body + ":" + req.get_param_value("page"), "application/json");
        });
        service.server().Post("/interface/user/fail", [](const httplib::Request &, httplib::Response &res) {
            res.status = 500;
            res.set_content("{\"msg\":\"down\"}", "application/json");
        });
        service.server().Post("/interface/user/stall", [this](const httplib::Request &, httplib::Response &) {
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        service.server().Get("/stall", [this](const httplib::Request &, httplib::Response &) {
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        service.server().Get("/plain", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("plain body", "text/plain");
        });
        // An answer past the size limit, with its length or in chunks that never end.
        service.server().Get("/huge", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(std::string(AnswerLimit::kDocumentBytes + 1, 'h'), "application/json");
        });
        service.server().Get("/endless", [this](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink &sink) {
                const std::string piece(64 * 1024, 'e');
                endlessSent += qint64(piece.size());
                return sink.write(piece.data(), piece.size());
            });
        });
        service.server().Post("/interface/user/huge", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(std::string(2 * AnswerLimit::kDocumentBytes, '{'), "application/json");
        });
        service.start();
        KXHttpRequest::setServiceUrl(service.base() + QStringLiteral("/"));
    }
    void TearDown() override
    {
        released = true;
        // The handlers use the members after the stand-in, which go first: it stops before.
        service.stop();
    }

    HttpsStandIn service;
    std::mutex mutex;
    httplib::Request seen;
    std::atomic_bool released{false};
    std::atomic<qint64> endlessSent{0};
};

TEST_F(RestCallTest, EndpointsJoinBaseInterfaceAndPathAndTheBaseDefaultsToTheEdition)
{
    EXPECT_EQ(KXHttpRequest::endpoint(QStringLiteral("/user/oss/sts")), service.base() + QStringLiteral("/interface/user/oss/sts"));
    EXPECT_EQ(KXHttpRequest::endpoint(QStringLiteral("usage/x")), service.base() + QStringLiteral("/interface/usage/x"));
    Utilities::removeSettingsValue(QStringLiteral("Account/ServiceUrl"));
    EXPECT_EQ(KXHttpRequest::serviceUrl(), KXCoreConfiguration::getAccountServiceUrl());
    EXPECT_TRUE(KXHttpRequest::serviceUrl().startsWith(QLatin1String("https://")));
}

TEST_F(RestCallTest, PostCarriesTheTokenHeadersLanguageAndBodyAndAnswersWithItsTags)
{
    for (const bool zh : {true, false}) {
        KXHttpRequest request;
        Recorder recorder(&request);
        request.postHttpRequest2(QStringLiteral("tok-1"), QStringLiteral("/user/echo?page=2"), QStringLiteral("tagA"),
                                 QStringLiteral("tagB"), R"({"a":1})", zh);
        ASSERT_TRUE(recorder.waitForReturn());
        EXPECT_EQ(recorder.events,
                  QStringList{QStringLiteral(R"(return:/user/echo?page=2|tagA|tagB|echo:{"a":1}:2)")});
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(seen.get_header_value("Authorization"), "tok-1");
        EXPECT_EQ(seen.get_header_value("satoken"), "tok-1");
        EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json");
        EXPECT_EQ(seen.get_header_value("Lang"), zh ? "zh-CN" : "");
    }
}

TEST_F(RestCallTest, EveryFailureSignalsTheErrorBeforeTheReturn)
{
    // Only the stall needs the short time-out; the others end on their own, and a busy machine
    // must not turn their answers into time-outs.
    struct Case { const char *name; QString base; QString path; int code; int timeoutMs = 10000; };
    const Case cases[] = {
        {"refused", QStringLiteral("https://127.0.0.1:1"), QStringLiteral("/user/echo"), QNetworkReply::ConnectionRefusedError},
        {"500", service.base(), QStringLiteral("/user/fail"), QNetworkReply::InternalServerError},
        {"stall", service.base(), QStringLiteral("/user/stall"), QNetworkReply::TimeoutError, 300},
        {"plain http", QStringLiteral("http://127.0.0.1:%1").arg(service.port()), QStringLiteral("/user/echo"),
         QNetworkReply::ProtocolUnknownError},
    };
    for (const Case &c : cases) {
        KXHttpRequest::setServiceUrl(c.base);
        KXHttpRequest request;
        request.setRequestTimeoutMs(c.timeoutMs);
        Recorder recorder(&request);
        request.postHttpRequest2(QStringLiteral("t"), c.path, QStringLiteral("x"), QStringLiteral("y"), "{}", false);
        ASSERT_TRUE(recorder.waitForReturn()) << c.name;
        ASSERT_EQ(recorder.events.size(), 2) << c.name;
        EXPECT_EQ(recorder.events.at(0), QStringLiteral("error:%1").arg(c.code)) << c.name;
        EXPECT_TRUE(recorder.events.at(1).startsWith(QStringLiteral("return:%1|x|y|").arg(c.path))) << c.name;
    }
    EXPECT_FALSE(seen.has_header("Authorization")) << "the plain-http request reached the server";
}

TEST_F(RestCallTest, RedirectsAreFollowedOnTheSameOriginOnlySoTheTokenNeverLeavesIt)
{
    HttpsStandIn elsewhere;
    std::atomic_int elsewhereHits{0};
    elsewhere.server().Post(R"(/.*)", [&](const httplib::Request &, httplib::Response &) { ++elsewhereHits; });
    elsewhere.start();
    service.server().Post("/interface/user/moved", [](const httplib::Request &, httplib::Response &res) {
        res.set_redirect("/interface/user/echo?page=7", 307);
    });
    service.server().Post("/interface/user/away", [&](const httplib::Request &, httplib::Response &res) {
        res.set_redirect((elsewhere.base() + QStringLiteral("/steal")).toStdString(), 307);
    });

    KXHttpRequest same;
    Recorder sameRecorder(&same);
    same.postHttpRequest2(QStringLiteral("tok-2"), QStringLiteral("/user/moved"), {}, {}, "b", false);
    ASSERT_TRUE(sameRecorder.waitForReturn());
    EXPECT_EQ(sameRecorder.events, QStringList{QStringLiteral("return:/user/moved|||echo:b:7")});

    KXHttpRequest away;
    Recorder awayRecorder(&away);
    away.postHttpRequest2(QStringLiteral("tok-3"), QStringLiteral("/user/away"), {}, {}, "b", false);
    ASSERT_TRUE(awayRecorder.waitForReturn());
    EXPECT_EQ(awayRecorder.events.first(), QStringLiteral("error:%1").arg(QNetworkReply::InsecureRedirectError));
    EXPECT_EQ(elsewhereHits.load(), 0);
}

TEST_F(RestCallTest, BlockingGetAnswersTheBodyOrEmptyOnStallAndPlainHttp)
{
    KXHttpRequest request;
    EXPECT_EQ(request.blockingGetWithTimeout(service.base() + QStringLiteral("/plain"), 5000), QByteArray("plain body"));
    EXPECT_TRUE(request.blockingGetWithTimeout(service.base() + QStringLiteral("/stall"), 300).isEmpty());
    EXPECT_TRUE(request.blockingGetWithTimeout(QStringLiteral("http://127.0.0.1:%1/plain").arg(service.port()), 5000)
                    .isEmpty());
    EXPECT_TRUE(request.blockingGetWithTimeout(QStringLiteral("not an address"), 5000).isEmpty());
}

// Every answer of the service is read under the document limit (1 MiB): past it, the call
// fails with the limit's message and reading stops.
TEST_F(RestCallTest, AnswersPastTheSizeLimitAreRefusedAndNotReadToTheirEnd)
{
    KXHttpRequest request;
    EXPECT_TRUE(request.blockingGetWithTimeout(service.base() + QStringLiteral("/huge"), 10000).isEmpty());
    EXPECT_TRUE(request.blockingGetWithTimeout(service.base() + QStringLiteral("/endless"), 10000).isEmpty());
    EXPECT_LT(endlessSent.load(), qint64(32) << 20);

    HttpCall call;
    call.url = service.base() + QStringLiteral("/endless");
    const HttpAnswer answer = HttpTransfer::perform(call);
    EXPECT_FALSE(answer.ok());
    EXPECT_TRUE(answer.body.isEmpty());
    EXPECT_EQ(answer.error, AnswerLimit::refusal(AnswerLimit::kDocumentBytes));

    {
        KXHttpRequest post;
        Recorder recorder(&post);
        post.postHttpRequest2(QStringLiteral("token"), QStringLiteral("/user/huge"), "a", "b", "{}", false);
        ASSERT_TRUE(recorder.waitForReturn());
        ASSERT_EQ(recorder.events.size(), 2);
        EXPECT_TRUE(recorder.events.first().startsWith(QLatin1String("error:"))) << recorder.events.first().toStdString();
        EXPECT_TRUE(recorder.events.last().endsWith(QLatin1String("|a|b|"))) << "no body is handed on";
    }
    for (const char *path : {"/huge", "/endless"}) {
        KXHttpRequest get; // a recorder per request
        Recorder recorder(&get);
        get.getHttpRequest_zdy(service.base() + QString::fromLatin1(path), 10000);
        ASSERT_TRUE(recorder.waitForReturn());
        ASSERT_EQ(recorder.events.size(), 2) << path;
        EXPECT_EQ(recorder.events.first(), QStringLiteral("error:%1").arg(int(QNetworkReply::UnknownContentError)));
        EXPECT_TRUE(recorder.events.last().endsWith(QLatin1String("|||"))) << "no body is handed on";
    }
}

TEST_F(RestCallTest, TheAsynchronousGetAlsoFinishesAfterItsError)
{
    KXHttpRequest request;
    Recorder recorder(&request);
    request.getHttpRequest_zdy(QStringLiteral("https://127.0.0.1:1/x?secret=1"), 2000);
    ASSERT_TRUE(recorder.waitForReturn());
    ASSERT_EQ(recorder.events.size(), 2);
    EXPECT_TRUE(recorder.events.first().startsWith(QLatin1String("error:")));
    EXPECT_EQ(recorder.events.last(), QStringLiteral("return:https://127.0.0.1:1/x|||"));
}

TEST_F(RestCallTest, ARequestReleasedBeforeItsAnswerIsNeverCalledBack)
{
    auto *request = new KXHttpRequest;
    bool called = false;
    QObject::connect(request, &KXHttpRequest::onHttpRequestReturn, [&called] { called = true; });
    request->setRequestTimeoutMs(2000);
    request->postHttpRequest2(QStringLiteral("t"), QStringLiteral("/user/stall"), {}, {}, "{}", false);
    delete request;
    released = true;
    KXHttpRequest later;
    Recorder recorder(&later);
    later.postHttpRequest2(QStringLiteral("t"), QStringLiteral("/user/echo"), {}, {}, "z", false);
    ASSERT_TRUE(recorder.waitForReturn());
    EXPECT_FALSE(called);
}

} // namespace
