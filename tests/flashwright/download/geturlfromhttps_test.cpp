// Whole-body fetches against a loopback server: the body and its headers, failures and the
// time-out, JSON, and one device's download address.
#include <gtest/gtest.h>

#include "download/geturlfromhttps.h"
#include "os/answerlimit.h"

#include "qstringprinter.h"

#include <httplib.h>

#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Each test makes its own server on a free loopback port. The handlers run on the server's
// threads, so the values shared while a request is still running are atomic.
class DocumentServer
{
public:
    DocumentServer()
    {
        // Closes a connection after one request, so the destructor does not have to wait for an
        // idle one.
        m_server.set_keep_alive_max_count(1);
        m_server.Get("/doc.json", [this](const httplib::Request &request, httplib::Response &response) {
            userAgent = request.get_header_value("User-Agent");
            response.set_content(R"({"CurrentVersion":{"Lubrec":{"downloadURL":"https://example.invalid/lubrec.img"}}})",
                                 "application/json");
        });
        m_server.Get("/broken.json", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("{not json", "application/json");
        });
        m_server.Get("/missing", [](const httplib::Request &, httplib::Response &response) { response.status = 404; });
        // Past the document limit: announced, or sent in chunks that never end.
        m_server.Get("/huge.json", [](const httplib::Request &, httplib::Response &response) {
            // One byte above the limit and with a Content-Length, so the excess can be known
            // before the body is read.
            response.set_content(std::string(AnswerLimit::kDocumentBytes + 1, ' '), "application/json");
        });
        m_server.Get("/endless.json", [this](const httplib::Request &, httplib::Response &response) {
            // The provider is called again and again and never reports an end; it stops when the
            // write fails because the client has hung up.
            response.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink &sink) {
                const std::string piece(64 * 1024, ' ');
                endlessSent += piece.size();
                return sink.write(piece.data(), piece.size());
            });
        });
        m_server.Get("/slow", [this](const httplib::Request &, httplib::Response &response) {
            // Answers only once the test is done waiting.
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            response.set_content("late", "text/plain");
        });
        // The port is bound before the thread starts, so url() is valid as soon as the constructor
        // returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~DocumentServer()
    {
        // Must come before stop() and join(): a handler still looping in /slow would otherwise
        // keep the thread from ending.
        m_release = true;
        m_server.stop();
        m_thread.join();
    }
    QString url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path)); }

    std::string userAgent;
    std::atomic<size_t> endlessSent{0};

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_release{false};
};

}

TEST(GetUrlFromHttps, FetchesBodiesAndReportsFailuresAsEmpty)
{
    DocumentServer server;
    GetUrlFromHttps fetcher{QUrl(server.url("/doc.json"))};
    EXPECT_TRUE(fetcher.fetchRaw(5000).startsWith("{\"CurrentVersion\""));
    // Reading the plain string is fine here, since the handler wrote it before it sent the answer
    // that fetchRaw() has already returned.
    EXPECT_EQ(server.userAgent, "kxdownloader/1.0 (+QtNetwork)");
    EXPECT_TRUE(fetcher.fetchJson(5000).isObject());

    struct Case
    {
        const char *what;
        QUrl url;
    };
    const QList<Case> failures = {{"error status", QUrl(server.url("/missing"))},
                                  {"no answer in time", QUrl(server.url("/slow"))},
                                  {"invalid address", QUrl()},
                                  {"refused connection", QUrl(QStringLiteral("http://127.0.0.1:9/doc.json"))}};
    // One fetcher goes through all the cases after a successful fetch, so a body left over from an
    // earlier address would show up as a failure here.
    for (const Case &c : failures) {
        fetcher.setUrl(c.url);
        // The wait is 200 ms, while /slow answers no sooner than the server's destruction, so that
        // case can end only by the time-out.
        EXPECT_TRUE(fetcher.fetchRaw(200).isEmpty()) << c.what;
        EXPECT_TRUE(fetcher.fetchJson(200).isNull()) << c.what;
    }
    fetcher.setUrl(QUrl(server.url("/broken.json")));
    EXPECT_TRUE(fetcher.fetchJson(5000).isNull());
}

TEST(GetUrlFromHttps, AnAnswerPastTheDocumentLimitIsRefusedWithItsMessage)
{
    DocumentServer server;
    GetUrlFromHttps fetcher;
    for (const char *path : {"/huge.json", "/endless.json"}) {
        fetcher.setUrl(QUrl(server.url(path)));
        GetUrlFromHttps::Failure failure;
        EXPECT_TRUE(fetcher.fetchRaw(10000, &failure).isEmpty()) << path;
        // Ten seconds are allowed and the time-out flag must stay off, which shows that the size
        // ended the fetch and not the clock.
        EXPECT_FALSE(failure.timedOut) << path;
        EXPECT_EQ(failure.error, AnswerLimit::refusal(AnswerLimit::kDocumentBytes)) << path;
    }
    // The bound is 32 MiB. It is loose because pieces are counted before they are written, and
    // some still fit into socket buffers after the client has stopped reading.
    EXPECT_LT(server.endlessSent.load(), size_t(32) << 20);
}

TEST(GetUrlFromHttps, TheDownloadAddressOfOneDevice)
{
    DocumentServer server;
    GetUrlFromHttps fetcher;
    EXPECT_EQ(fetcher.fetchCurrentDownloadUrl(server.url("/doc.json"), "Lubrec", 5000), "https://example.invalid/lubrec.img");
    // The call replaces the fetcher's own address with the one it was given.
    EXPECT_EQ(fetcher.url(), QUrl(server.url("/doc.json")));
    // The document is valid but has no entry for this model; the result is empty, just as for the
    // unreadable document below.
    EXPECT_TRUE(fetcher.fetchCurrentDownloadUrl(server.url("/doc.json"), "Gwenlo", 5000).isEmpty());
    EXPECT_TRUE(fetcher.fetchCurrentDownloadUrl(server.url("/broken.json"), "Lubrec", 5000).isEmpty());
    // No address, no request: the fetcher keeps its own.
    EXPECT_TRUE(fetcher.fetchCurrentDownloadUrl(QString(), "Lubrec", 5000).isEmpty());
    // The address is still the one of the previous call, so the empty one was turned down before
    // it was stored.
    EXPECT_EQ(fetcher.url(), QUrl(server.url("/broken.json")));
}
