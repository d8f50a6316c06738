// The website icon chain against local HTTP and HTTPS servers (the HTTPS one with its own
// test authority): icon links absolute and relative, pages without a link, a many-image
// ".ico", a redirect to plain HTTP, two pages naming each other and a key changed midway.
#include "httpsstandin.h"
#include "iconpreviewfixture.h"

#include "logcapture.h"
#include "tcptable.h"

#include <QBuffer>
#include <QSslConfiguration>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace IconPreviewTest;

namespace {

QByteArray png(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // One colour all over makes it possible to recognise the picture later from a single pixel.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An ".ico" holding PNG images of the sides and colours given, in that order.
QByteArray ico(const QList<QPair<int, QColor>> &images)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // Numbers in an ICO file are little-endian, while QDataStream writes big-endian unless told
    // otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    QList<QByteArray> bodies;
    // Offsets count from the start of the file: 6 bytes of header and 16 for each directory entry
    // come first. With three images the first body starts at 6 + 3 * 16 = 54, and the next one
    // where that body ends.
    quint32 offset = 6 + 16 * images.size();
    for (const auto &[side, colour] : images) {
        const QByteArray body = png(side, colour);
        // Width and height have one byte each in a directory entry, which is enough for the sides
        // 16, 24 and 32 used here.
        out << quint8(side) << quint8(side) << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(body.size())
            << offset;
        offset += body.size();
        bodies << body;
    }
    // The directory is complete by now, so the bodies are appended behind it, in the order in
    // which their offsets were counted.
    for (const QByteArray &body : bodies)
        header += body;
    return header;
}

// Two servers offer the same pages, one over HTTPS and one over plain HTTP. Their handlers run on
// server threads and share hits and slowGoes with the test under the mutex; slowClientPort is
// atomic because it is written and read without that lock.
class WebIcon : public IconPreview
{
protected:
    void SetUp() override
    {
        IconPreview::SetUp();
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        // The test certificate joins the process-wide default configuration, so connections made
        // with the defaults accept the HTTPS server.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
        QSslConfiguration::setDefaultConfiguration(ssl);
        KXActionPropertyInspectorLabel::setWebIconRequestTimeout(5000);
        // The action's own image, which a failed search puts back.
        lookup.entries.insert(kPluginAction, QJsonObject{{"States", QJsonArray{QJsonObject{{"Image", "default.png"}}}}});
        // One request a connection: stopping a server then waits for no idle keep-alive.
        secure.server().set_keep_alive_max_count(1);
        plain.set_keep_alive_max_count(1);
        // Binding comes before listening, so the port is known before the first request. The
        // redirect and the addresses used in the tests are built from it.
        plainPort = plain.bind_to_any_port("127.0.0.1");
        serve(secure.server());
        serve(plain);
        // Only the plain server has a handler for this path. It finds no icon but records the
        // request, which makes the favicon fallback visible in hits.
        plain.Get("/favicon.ico", [this](const httplib::Request &, httplib::Response &response) {
            hit("/favicon.ico");
            response.status = 404;
        });
        secure.start();
        // listen_after_bind does not return until the server is stopped, so it needs a thread of
        // its own. The loop behind it holds the test back until the server is running.
        plainThread = std::thread([this] { plain.listen_after_bind(); });
        while (!plain.is_running())
            std::this_thread::yield();
    }

    void TearDown() override
    {
        // The slow handler may still be waiting. Letting it go first keeps stop and join from
        // sitting out its 20 seconds.
        releaseSlow();
        secure.stop();
        plain.stop();
        // A skipped SetUp never started the thread, and joining such a thread would throw.
        if (plainThread.joinable())
            plainThread.join();
        KXActionPropertyInspectorLabel::setWebIconRequestTimeout(10000);
        IconPreview::TearDown();
    }

    void page(httplib::Server &server, const std::string &path, const std::string &body)
    {
        // The handler outlives this call, so it holds copies of path and body. It records the
        // request before it fills in the answer, so a test that sees the result also sees the
        // request.
        server.Get(path, [this, body, path](const httplib::Request &, httplib::Response &response) {
            hit(path);
            response.set_content(body, "text/html");
        });
    }

    void serve(httplib::Server &server)
    {
        // The base names the HTTPS server, also in the copy of the page that the plain server
        // hands out.
        const std::string base = "https://127.0.0.1:" + std::to_string(secure.port());
        page(server, "/abs.html", "<html><head><link rel=\"stylesheet\" href=\"/s.css\"><link rel=\"icon\" href=\"" + base
                                      + "/i.png\"></head></html>");
        page(server, "/dir/page.html", "<html><head><link rel=\"icon\" href=\"/i.png\"></head></html>");
        page(server, "/dir/rel.html", "<html><head><link rel=\"shortcut icon\" href=\"../i.png\"></head></html>");
        // Neither link may be used: the first is a preload, and the second is an icon link whose
        // address has no quotes. Both point to /i.png, so following either would show in hits.
        page(server, "/none.html", "<html><head><link rel=\"preload\" href=\"/i.png\"><link rel=\"icon\" href=/i.png></head></html>");
        page(server, "/ico.html", "<html><head><link rel=\"icon\" href=\"/three.ico\"></head></html>");
        page(server, "/a.html", "<html><head><link rel=\"icon\" href=\"/b.html\"></head></html>");
        page(server, "/b.html", "<html><head><link rel=\"icon\" href=\"/a.html\"></head></html>");
        server.Get("/i.png", [this](const httplib::Request &, httplib::Response &response) {
            hit("/i.png");
            response.set_content(png(24, Qt::cyan).toStdString(), "image/png");
        });
        server.Get("/three.ico", [this](const httplib::Request &, httplib::Response &response) {
            hit("/three.ico");
            // Each image has its own size and its own colour, so the stored file tells which of
            // the three was taken.
            response.set_content(ico({{16, Qt::red}, {24, Qt::green}, {32, Qt::blue}}).toStdString(), "image/x-icon");
        });
        server.Get("/redirect.html", [this](const httplib::Request &, httplib::Response &response) {
            hit("/redirect.html");
            // The target exists on the plain server, so a redirect that was followed would bring
            // an icon and leave /i.png in hits.
            response.set_redirect("http://127.0.0.1:" + std::to_string(plainPort) + "/i.png");
        });
        // Answers only once the test lets it go (or after 20 s), so that the answer comes
        // after whatever the test did meanwhile.
        server.Get("/slow.html", [this](const httplib::Request &request, httplib::Response &response) {
            slowClientPort = request.remote_port;
            hit("/slow.html");
            {
                // While it waits the handler gives up the mutex, so the other helpers can go on
                // using it. The predicate also covers a release that came before the wait began.
                std::unique_lock lock(mutex);
                slowReleased.wait_for(lock, std::chrono::seconds(20), [this] { return slowGoes; });
            }
            response.set_content(png(24, Qt::cyan).toStdString(), "image/png");
        });
    }

    void hit(const std::string &path)
    {
        std::lock_guard lock(mutex);
        hits << QString::fromStdString(path);
    }

    QStringList seen()
    {
        // The list is copied under the lock, so the caller can go through it while server threads
        // add more.
        std::lock_guard lock(mutex);
        return hits;
    }

    QString secureBase() const { return secure.base(); }

    void releaseSlow()
    {
        {
            // The flag changes under the mutex that the waiting handler checks it with; a change
            // outside it could fall between that check and the wait, and the wake-up would be
            // lost.
            std::lock_guard lock(mutex);
            slowGoes = true;
        }
        slowReleased.notify_all();
    }

    // Gives the key a custom icon first, so that a reset to the default shows.
    QString giveCustomIcon()
    {
        preview()->loadPixmap(QPixmap::fromImage(QImage(8, 8, QImage::Format_RGB32)), QStringLiteral("png"), false);
        return stateImage(keyAt(first));
    }

    bool waitForChange(const QString &from)
    {
        // The names are compared, not the pictures, so the caller has to read the old name before
        // it starts the search.
        return TestEnvironment::processEventsUntil([&] { return stateImage(keyAt(first)) != from; }, 30000);
    }

    QColor storedColour()
    {
        const QImage image(imagesFolder() + QLatin1Char('/') + stateImage(keyAt(first)));
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    HttpsStandIn secure;
    httplib::Server plain;
    int plainPort = 0;
    std::thread plainThread;
    std::mutex mutex;
    QStringList hits;
    std::condition_variable slowReleased;
    bool slowGoes = false;
    std::atomic<int> slowClientPort{0};
};

} // namespace

TEST_F(WebIcon, AbsoluteAndRelativeLinksLeadToTheIcon)
{
    showKeys();
    openSimulated();
    const QString pages[] = {QStringLiteral("/abs.html"), QStringLiteral("/dir/page.html"), QStringLiteral("/dir/rel.html")};
    for (const QString &path : pages) {
        const QString before = stateImage(keyAt(first));
        // Requests recorded for the previous page are dropped, so the write counted below belongs
        // to this page's icon.
        simulated->clearRequests();
        preview()->tryToGetWebUrlIconUseLink(secureBase() + path, QString());
        ASSERT_TRUE(waitForChange(before)) << path.toStdString();
        EXPECT_EQ(storedColour(), QColor(Qt::cyan)) << path.toStdString();
        // Three ways of writing the address end at one file: the full address, the path from the
        // root, and ../i.png, which from /dir/rel.html also leads to /i.png.
        EXPECT_EQ(seen().last(), QStringLiteral("/i.png")) << path.toStdString();
        settle();
        EXPECT_GE(keyImageWrites(keyAt(first)), 1);
    }
    // Each icon replaced the one before: one PNG in "Images".
    EXPECT_EQ(imageFiles().size(), 1);
}

TEST_F(WebIcon, TheLastImageOfAnIcoIsTaken)
{
    showKeys();
    preview()->tryToGetWebUrlIconUseLink(secureBase() + QStringLiteral("/ico.html"), QString());
    // The key has no picture at first, so the first name it gets ends the wait.
    ASSERT_TRUE(waitForChange(QString()));
    const QImage stored(imagesFolder() + QLatin1Char('/') + stateImage(keyAt(first)));
    EXPECT_EQ(stored.size(), QSize(32, 32));
    EXPECT_EQ(storedColour(), QColor(Qt::blue));
}

TEST_F(WebIcon, APageWithoutAUsableLinkOrARedirectToHttpPutsBackTheActionsImage)
{
    showKeys();
    for (const QString &path : {QStringLiteral("/none.html"), QStringLiteral("/redirect.html")}) {
        // The round before left default.png on the key, so a new custom picture is needed for the
        // reset to show again.
        const QString custom = giveCustomIcon();
        ASSERT_FALSE(custom.isEmpty());
        // Capturing starts before the search, so the line that marks its end cannot be missed.
        LogCapture logs;
        preview()->tryToGetWebUrlIconUseLink(secureBase() + path, QString());
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [] { return !LogCapture::linesWith(QStringLiteral("No website icon found")).isEmpty(); }, 30000))
            << path.toStdString();
        // The action's own image is back, and the earlier picture's file is gone with it.
        EXPECT_EQ(stateImage(keyAt(first)), QStringLiteral("default.png")) << path.toStdString();
        EXPECT_FALSE(QFile::exists(imagesFolder() + QLatin1Char('/') + custom)) << path.toStdString();
        EXPECT_FALSE(seen().contains(QStringLiteral("/i.png"))) << path.toStdString();
    }
}

// The favicon fallback keeps the port of the address: a site on its own port is asked there.
TEST_F(WebIcon, TheFaviconFallbackKeepsThePort)
{
    showKeys();
    LogCapture logs;
    // The server listens on a port picked by the system, so a fallback that dropped the port would
    // ask elsewhere and /favicon.ico would not appear in hits.
    preview()->tryToGetWebUrlIconUseLink(QStringLiteral("http://127.0.0.1:%1/none.html").arg(plainPort), QString());
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [] { return !LogCapture::linesWith(QStringLiteral("No website icon found")).isEmpty(); }, 30000));
    EXPECT_TRUE(seen().contains(QStringLiteral("/favicon.ico"))) << seen().join(' ').toStdString();
    // A port in the address is kept, an address without one gets none added, and an IPv6 host
    // keeps its brackets, without which its last group and the port would run together.
    EXPECT_EQ(KXActionPropertyInspectorLabel::hostWithPort(QUrl("http://127.0.0.1:8000/")), "127.0.0.1:8000");
    EXPECT_EQ(KXActionPropertyInspectorLabel::hostWithPort(QUrl("https://example.org/a")), "example.org");
    EXPECT_EQ(KXActionPropertyInspectorLabel::hostWithPort(QUrl("http://[::1]:8080/")), "[::1]:8080");
}

TEST_F(WebIcon, TwoPagesNamingEachOtherStopAfterEightRequests)
{
    showKeys();
    LogCapture logs;
    preview()->tryToGetWebUrlIconUseLink(secureBase() + QStringLiteral("/a.html"), QString());
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [] { return !LogCapture::linesWith(QStringLiteral("Website icon search stopped")).isEmpty(); }, 30000));
    // Each page served counts as one step, so a, b, a, b and so on ends when the number of
    // requests reaches the limit.
    EXPECT_EQ(seen().size(), KXActionPropertyInspectorLabel::kMaxWebIconSteps);
    EXPECT_TRUE(stateImage(keyAt(first)).isEmpty());
}

TEST_F(WebIcon, AnotherKeyEndsTheChain)
{
    showKeys();
    preview()->tryToGetWebUrlIconUseLink(secureBase() + QStringLiteral("/slow.html"), QString());
    // The key is changed only after the request has arrived, so there is a running search to end.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return seen().contains(QStringLiteral("/slow.html")); }, 10000));
    preview()->setActionCanvasLabel(keyAt(second));
    EXPECT_EQ(preview()->webIconNetworkManager(), nullptr);
    // The chain's request goes with its connection: once the client has closed it, the
    // answer the server then sends can reach nobody.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] { return !TcpTable::connectionOpen(quint16(secure.port()), quint16(slowClientPort.load())); }, 10000));
    releaseSlow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(stateImage(keyAt(first)).isEmpty());
    EXPECT_TRUE(imageFiles().isEmpty());
}

TEST_F(WebIcon, ABareAddressFallsBackFromHttpsToHttp)
{
    showKeys();
    // As typed: no scheme (fails), then https (the plain server refuses it), then http.
    preview()->tryToGetWebUrlIconUseLink(QStringLiteral("127.0.0.1:%1/dir/page.html").arg(plainPort), QString());
    ASSERT_TRUE(waitForChange(QString()));
    EXPECT_EQ(storedColour(), QColor(Qt::cyan));
    // Just two requests reached the handlers. The attempts without a scheme and over https left no
    // trace, and the page's /i.png was then fetched from the same address.
    EXPECT_EQ(seen(), (QStringList{"/dir/page.html", "/i.png"}));
}
