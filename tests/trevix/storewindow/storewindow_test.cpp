// The store window on a local test store page: the bridge serves only the page's own
// origin, the page installs a Node.js plug-in and an icon pack from an https server, the
// uninstall question is answered as a user would, and hostile names or archives leave the
// disk as it was.
#include "storewindow/kxstore.h"
#include "storewindow/storeunreachablenotice.h"
#include "common/languageutilities.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "httpsstandin.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "rawzip.h"
#include "store/download/downloader.h"
#include "store/kxstorecachehandler.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

// Has to happen before the first web view exists, since Chromium takes its flags and sandbox
// setting from the environment once, at its start. Initialising a global does this ahead of the
// test bodies.
const bool g_browserPrepared = [] {
    // As root Chromium does not start with the sandbox on.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    return true;
}();

// The files below a fixture folder as zip entries under the folder's own name.
QList<QPair<QByteArray, QByteArray>> entriesOf(const QString &folderName)
{
    // The folder's own name is put in front of each relative path, so the archive has one top
    // folder: plugin.js of the plug-in fixture becomes com.trevix.storetest.doVideva/plugin.js.
    // The store takes the name of the installed item from that folder.
    QList<QPair<QByteArray, QByteArray>> entries;
    const QString root = TestEnvironment::fixturePath("trevix/storewindow/fixtures/" + folderName);
    QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        entries.append({(folderName + "/" + QDir(root).relativeFilePath(path)).toUtf8(), TestEnvironment::readFile(path)});
    }
    return entries;
}

// Every file below a folder with its content, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keys are paths relative to the root, and the map keeps them sorted, so two snapshots compare
    // equal whatever order the folders were walked in. Empty folders leave no trace here.
    QMap<QString, QByteArray> files;
    // Without QDir::Hidden the iterator would pass over dot files and would not enter dot folders
    // such as .local.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), TestEnvironment::readFile(path));
    }
    return files;
}

// Clicks a button of the next question box the store shows.
void answerNextQuestion(QMessageBox::StandardButton answer, bool *asked)
{
    // A modal question holds up the code that opened it, but timers still fire in its event loop.
    // The timer therefore looks for the box every 20 milliseconds, and it must be started before
    // the request that leads to the question. The flag behind asked must live until the question
    // has been answered.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer, asked] {
        // With no modal widget open the cast gives null and the timer tries again. The object name
        // keeps it from answering some other box.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "storeUninstallQuestion")
            return;
        *asked = true;
        // The flag and the timer are dealt with before the click, because the click may already
        // run the code that follows the question. deleteLater() is needed since the timer is still
        // inside its own signal.
        timer->deleteLater();
        box->button(answer)->click();
    });
    timer->start(20);
}

// Two servers stand behind the window: an https one for the packages and a plain http one, on its
// own thread, for the store page. Tests act as the page by connecting a web socket to the bridge
// with the page's origin, and they collect the answers in replies.
class StoreWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here leaves store and packages null and the thread not started; TearDown has to
        // cope with that.
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        // The local https server uses a certificate the system does not know, so downloads would
        // fail without this. The setting is static and is taken back in TearDown.
        Downloader::setTrustedCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
        Utilities::saveCurrentDevice("Tazmer");
        packages = std::make_unique<HttpsStandIn>();
        // The name is looked up when the request comes in, so a test can add packages after SetUp,
        // as long as it does so before asking for them. An unknown name gives 404, which the
        // missing.zip case relies on.
        packages->server().Get(R"(/packages/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
            const auto found = served.find(request.matches[1].str());
            if (found == served.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second, "application/zip");
        });
        packages->start();
        pageServer.Get("/store.html", [](const httplib::Request &, httplib::Response &response) {
            response.set_content(TestEnvironment::readFile(TestEnvironment::fixturePath("trevix/storewindow/fixtures/store.html")).toStdString(),
                                 "text/html");
        });
        // Binding is separate from listening so that the port is known here, before the thread
        // runs; pageOrigin() is built from it.
        pagePort = pageServer.bind_to_any_port("127.0.0.1");
        pageThread = std::thread([this] { pageServer.listen_after_bind(); });
        // stop() has no effect on a server that is not running yet, and the join in TearDown would
        // then wait for ever. The loop rules that out.
        while (!pageServer.is_running())
            std::this_thread::yield();
        serve("plugin.zip", RawZip::zipWith(entriesOf("com.trevix.storetest.doVideva")));
        serve("icons.zip", RawZip::zipWith(entriesOf("com.trevix.storetest.diRuduPack")));
    }
    void TearDown() override
    {
        // The window goes first, as it may still be talking to both servers.
        store.reset();
        // After a skipped SetUp there is no thread to join. Otherwise stop() makes
        // listen_after_bind() return, and the join must happen before the fixture is destroyed,
        // because destroying a joinable thread ends the process.
        if (pageThread.joinable()) {
            pageServer.stop();
            pageThread.join();
        }
        packages.reset();
        Downloader::setTrustedCertificates({});
    }

    // Serving a name a second time replaces its bytes.
    void serve(const std::string &name, const QByteArray &bytes) { served[name] = bytes.toStdString(); }
    QString packageUrl(const QString &name) const { return packages->base() + "/packages/" + name; }
    // Written as a browser writes an Origin header: scheme, host and port, with no slash at the
    // end.
    QString pageOrigin() const { return QStringLiteral("http://127.0.0.1:%1").arg(pagePort); }

    // The store window on the test page; items go into the page's query.
    void openStore(const QJsonArray &items, bool autoInstall)
    {
        QUrl page(pageOrigin() + "/store.html");
        QUrlQuery query;
        // The page gets its items as compact JSON in its own address, so one fixture page serves
        // all tests.
        query.addQueryItem("items", QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact)));
        if (autoInstall)
            query.addQueryItem("auto", "1");
        page.setQuery(query);
        // Full encoding turns the quotes and braces of the JSON into percent codes, so the address
        // survives being stored and read back as text. It has to be stored before loadStore()
        // runs.
        Utilities::setSettingsValue("Store/PageUrl", page.toString(QUrl::FullyEncoded));
        store = std::make_unique<KXStore>();
        // Set before the page is loaded, because with auto the page starts downloads on its own.
        store->setDownloadTimeouts(5000, 5000);
        store->loadStore("discover");
    }

    // A bridge client as a page of that origin would connect (none: no Origin header).
    std::unique_ptr<QWebSocket> client(const QString &origin, bool *open)
    {
        // The constructor's argument is the Origin header the socket sends.
        auto socket = std::make_unique<QWebSocket>(origin);
        // The flag is written through a plain pointer, so the caller's variable has to outlive the
        // socket.
        QObject::connect(socket.get(), &QWebSocket::connected, [open] { *open = true; });
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [this](const QString &text) {
            // Replies of all sockets of a test pile up here and are not cleared. A wait on
            // replied() therefore needs a file name and event that have not occurred together
            // before.
            replies.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(store->bridgePort())));
        // The socket is returned while it is still connecting; the caller waits for the flag
        // before sending.
        return socket;
    }
    static void send(QWebSocket &socket, const QString &kind, const QString &event, const QJsonObject &payload)
    {
        // The message names the kind of item, the event and its data, for instance "sounds",
        // "download" and an object with title, fileName and url.
        socket.sendTextMessage(QJsonDocument(QJsonObject{{"trevixStoreModule", kind}, {"trevixStoreEvent", event}, {"payload", payload}})
                                   .toJson(QJsonDocument::Compact));
    }
    bool replied(const QString &event, const QString &fileName) const
    {
        // Searches the whole history, so the order in which answers arrive does not matter.
        for (const QJsonObject &reply : replies) {
            if (reply.value("trevixStoreEvent").toString() == event
                && reply.value("payload").toObject().value("fileName").toString() == fileName)
                return true;
        }
        return false;
    }

    std::unique_ptr<HttpsStandIn> packages;
    std::map<std::string, std::string> served;
    httplib::Server pageServer;
    int pagePort = 0;
    std::thread pageThread;
    std::unique_ptr<KXStore> store;
    QList<QJsonObject> replies;
};

} // namespace

TEST_F(StoreWindowTest, TheBridgeServesOnlyTheStorePagesOrigin)
{
    openStore({}, false);
    EXPECT_EQ(store->loadedStoreUrl().host(), "127.0.0.1");
    EXPECT_EQ(QUrlQuery(store->loadedStoreUrl()).queryItemValue("page"), "discover");
    // The port in the page's address is how the page learns where the bridge listens.
    EXPECT_EQ(QUrlQuery(store->loadedStoreUrl()).queryItemValue("port").toInt(), store->bridgePort());
    QSignalSpy showTrevix(store.get(), &KXStore::sigShowTrevix);
    // The refused origins are an absent one, a foreign host, the right host with the next port,
    // and "null", which browsers send for pages without a real origin. The third shows that the
    // port counts as well as the host.
    const struct
    {
        QString origin;
        bool served;
    } cases[] = {
        {QString(), false},
        {"http://evil.example", false},
        {QStringLiteral("http://127.0.0.1:%1").arg(pagePort + 1), false},
        {"null", false},
        {pageOrigin(), true},
    };
    for (const auto &c : cases) {
        // Declared before the socket: its destruction may still report the close.
        bool open = false;
        bool closed = false;
        auto socket = client(c.origin, &open);
        QObject::connect(socket.get(), &QWebSocket::disconnected, [&closed] { closed = true; });
        // A refused client may see a short connection or none at all, so either event ends the
        // wait.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return open || closed; }, 10000));
        // A refused client that did get a connection still sends its request, to show that it is
        // ignored as well as disconnected.
        if (open)
            send(*socket, "plugins", "showTrevix", {});
        // Sending only queues the message, and the signal comes through the event loop later, so
        // taking the count after the send is early enough.
        const int before = showTrevix.count();
        if (c.served) {
            EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return showTrevix.count() > before; }, 10000));
        } else {
            // The close is waited for first; by then a request that was going to be served would
            // have raised the count.
            EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return closed; }, 10000)) << c.origin.toStdString();
            EXPECT_EQ(showTrevix.count(), before) << c.origin.toStdString();
        }
    }
}

TEST_F(StoreWindowTest, ThePageInstallsANodePluginAndAnIconPackThenUninstallsThePlugin)
{
    // The fileName given here is that of the archive. After the installation the item goes by the
    // name of the folder inside it, as the signals and the uninstall below show.
    const QJsonArray items{
        QJsonObject{{"kind", "plugins"}, {"title", "Store Test"}, {"fileName", "plugin.zip"}, {"url", packageUrl("plugin.zip")}},
        QJsonObject{{"kind", "icons"}, {"title", "Store Test Icons"}, {"fileName", "icons.zip"}, {"url", packageUrl("icons.zip")}}};
    openStore(items, true);
    // The page loads through the event loop, which has not run since openStore(), so spies made
    // now miss nothing.
    QSignalSpy plugins(store.get(), &KXStore::sigLoadPlugin);
    QSignalSpy icons(store.get(), &KXStore::sigLoadIconPack);
    QSignalSpy rows(store.get(), &KXStore::sigAddDownloadItem);
    // The two downloads may finish in either order.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return plugins.count() == 1 && icons.count() == 1; }, 60000));
    EXPECT_EQ(plugins.at(0).at(0).toString(), Utilities::getTrevixPluginsPath());
    EXPECT_EQ(plugins.at(0).at(1).toString(), "com.trevix.storetest.doVideva");
    EXPECT_EQ(icons.at(0).at(1).toString(), "com.trevix.storetest.diRuduPack");
    EXPECT_EQ(rows.count(), 2);
    const QString installed = Utilities::getTrevixPluginsPath() + "/com.trevix.storetest.doVideva";
    // Compared with the fixture itself, so unpacking must keep the content byte for byte.
    EXPECT_EQ(TestEnvironment::readFile(installed + "/plugin.js"),
              TestEnvironment::readFile(TestEnvironment::fixturePath("trevix/storewindow/fixtures/com.trevix.storetest.doVideva/plugin.js")));
    EXPECT_TRUE(QFileInfo(Utilities::getTrevixIconsPath() + "/com.trevix.storetest.diRuduPack/icons/dot.svg").isFile());
    // Installing also enables the plug-in; the entry is found by title and folder name together.
    EXPECT_TRUE(KXStoreCacheHandler::isPluginEnabled("Store Test", "com.trevix.storetest.doVideva"));
    EXPECT_EQ(KXStoreCacheHandler::getDownloadedIconsData(QString()).size(), 1);
    // Nothing of the downloads or the staging folders stays behind.
    EXPECT_TRUE(QDir(Utilities::getTrevixStoreCachePath() + "/downloads").isEmpty());

    // The page asks to uninstall; the user says no, then yes.
    bool open = false;
    // A second connection with the page's origin, next to the loaded page's own, lets the test
    // send messages as the page would.
    auto socket = client(pageOrigin(), &open);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return open; }, 10000));
    QSignalSpy uninstall(store.get(), &KXStore::sigUninstallPlugin);
    // The flag is new for each answer, so the wait below belongs to the question just asked and
    // not to the one before.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        bool asked = false;
        answerNextQuestion(answer, &asked);
        send(*socket, "plugins", "uninstall", QJsonObject{{"title", "Store Test"}, {"fileName", "com.trevix.storetest.doVideva"}});
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return asked; }, 10000));
    }
    // Two questions, one signal: only the Yes leads to an uninstall.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return uninstall.count() == 1; }, 10000));
    EXPECT_EQ(uninstall.at(0).at(0).toString(), Utilities::getTrevixPluginsPath());
    EXPECT_EQ(uninstall.at(0).at(1).toString(), "com.trevix.storetest.doVideva");

    // An icon pack's uninstall is recorded in the cache before the signal.
    QSignalSpy iconUninstall(store.get(), &KXStore::sigUninstallIconPack);
    bool asked = false;
    answerNextQuestion(QMessageBox::Yes, &asked);
    send(*socket, "icons", "uninstall", QJsonObject{{"title", "Store Test Icons"}, {"fileName", "com.trevix.storetest.diRuduPack"}});
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return iconUninstall.count() == 1; }, 10000));
    EXPECT_TRUE(KXStoreCacheHandler::getDownloadedIconsData(QString()).isEmpty());
}

TEST_F(StoreWindowTest, SoundsLandInTheAudioFolderAndLeaveWithTheirEntry)
{
    // A sound is a single file and not an archive. Its length is given as 12, four bytes for each
    // of the three parts.
    serve("ding.wav", QByteArray("RIFF....WAVE", 12));
    openStore({}, false);
    bool open = false;
    auto socket = client(pageOrigin(), &open);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return open; }, 10000));
    send(*socket, "sounds", "download", QJsonObject{{"title", "Ding"}, {"fileName", "ding.wav"}, {"url", packageUrl("ding.wav")}});
    // The reply to the page is the end of the download; the file and the cache entry must both be
    // there by then.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return replied("downloadFinished", "ding.wav"); }, 30000));
    const QString sound = Utilities::getTrevixAudioPath() + "/ding.wav";
    EXPECT_EQ(TestEnvironment::readFile(sound), QByteArray("RIFF....WAVE", 12));
    ASSERT_EQ(KXStoreCacheHandler::getDownloadedSoundsData(QString()).size(), 1);

    send(*socket, "sounds", "installedList", {});
    // The list of replies also holds the earlier downloadFinished, so the right event is searched
    // for instead of reading the last reply.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        return std::any_of(replies.begin(), replies.end(), [](const QJsonObject &r) {
            return r.value("trevixStoreEvent").toString() == "installedList"
                   && r.value("payload").toObject().value("items").toArray().size() == 1;
        });
    }, 10000));

    bool asked = false;
    answerNextQuestion(QMessageBox::Yes, &asked);
    send(*socket, "sounds", "uninstall", QJsonObject{{"title", "Ding"}, {"fileName", "ding.wav"}});
    // When the page hears of the uninstall, the file and its entry must already be gone.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return replied("uninstalled", "ding.wav"); }, 10000));
    EXPECT_FALSE(QFile::exists(sound));
    EXPECT_TRUE(KXStoreCacheHandler::getDownloadedSoundsData(QString()).isEmpty());
}

TEST_F(StoreWindowTest, TheDownloadListCancelsAStoreDownloadAndNothingStays)
{
    // Shared with the server's thread, which may still look at it after the test body.
    const auto released = std::make_shared<std::atomic_bool>(false);
    packages->server().Get("/slow/plugin.zip", [released](const httplib::Request &, httplib::Response &response) {
        // Announces 100000 bytes but sends 4, then holds the connection. The download has thus
        // made some progress and cannot finish by itself, which leaves the test time to cancel it.
        response.set_content_provider(100000, "application/zip", [released](size_t offset, size_t, httplib::DataSink &sink) {
            if (offset == 0)
                return sink.write("PK\3\4", 4);
            // Ends when the test sets released; returning false then breaks off the response and
            // frees the server's thread.
            while (!*released)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
        });
    });
    openStore({}, false);
    QSignalSpy rows(store.get(), &KXStore::sigAddDownloadItem);
    QSignalSpy progress(store.get(), &KXStore::sigUpdateDownloadProgress);
    QSignalSpy gone(store.get(), &KXStore::sigRemoveDownloadItem);
    bool open = false;
    auto socket = client(pageOrigin(), &open);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return open; }, 10000));
    send(*socket, "plugins", "download", QJsonObject{{"title", "Slow"}, {"fileName", "slow.zip"}, {"url", packages->base() + "/slow/plugin.zip"}});
    // Progress shows that bytes have arrived, so the cancel meets a running transfer and not a
    // queued request.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return progress.count() > 0; }, 30000));
    ASSERT_EQ(rows.count(), 1);
    // The row's id is the fileName from the message, slow.zip, and not plugin.zip from the
    // address. cancelDownload() is given the same name.
    EXPECT_EQ(rows.at(0).at(0).toString(), "slow.zip");
    store->cancelDownload("slow.zip", "slow.zip");
    // The page hears of a cancelled download as a failed one.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return replied("downloadFailed", "slow.zip"); }, 10000));
    *released = true;
    // One row was added, so exactly one removal must follow, even though the download ended by
    // cancelling.
    EXPECT_EQ(gone.count(), 1);
    EXPECT_EQ(store->downloadsRunning(), 0);
    EXPECT_TRUE(QDir(Utilities::getTrevixStoreCachePath() + "/downloads").isEmpty());
    EXPECT_TRUE(QDir(Utilities::getTrevixPluginsPath()).isEmpty());
}

TEST_F(StoreWindowTest, HostileNamesAddressesAndArchivesLeaveTheDiskUnchanged)
{
    // Beside the entry that climbs out of the folder lies an ordinary plug-in folder, so the
    // archive must be refused as a whole; leaving out the bad entry would still install something.
    serve("escape.zip", RawZip::zipWith({{"../../escaped.txt", "x"}, {"com.x.doVideva/manifest.json", "{}"}}));
    // Two top folders leave no single answer to what is being installed.
    serve("two.zip", RawZip::zipWith({{"com.a.doVideva/manifest.json", "{}"}, {"com.b.doVideva/manifest.json", "{}"}}));
    serve("nomanifest.zip", RawZip::zipWith({{"com.c.doVideva/plugin.js", "x"}}));
    // An icon pack's folder, asked for below as a plug-in: the folder has to match the kind in the
    // message.
    serve("wrongkind.zip", RawZip::zipWith({{"com.d.diRuduPack/manifest.json", "{}"}}));
    // Larger than any package may be: refused at its announced length, never read.
    packages->server().Get("/huge/plugin.zip", [](const httplib::Request &, httplib::Response &response) {
        // Announces 1 GiB (1073741824 bytes) and makes pieces of at most 64 KiB on demand, so the
        // server does not hold it in memory.
        response.set_content_provider(size_t(1) << 30, "application/zip", [](size_t, size_t length, httplib::DataSink &sink) {
            const std::string piece(std::min<size_t>(length, 64 * 1024), 'z');
            return sink.write(piece.data(), piece.size());
        });
    });
    // Gives the hostile names something to hit: an installed plug-in here, and a file outside the
    // plug-ins folder in the next line.
    TestEnvironment::writeFile(Utilities::getTrevixPluginsPath() + "/com.keep.doVideva/manifest.json", "{}");
    TestEnvironment::writeFile(TestEnvironment::currentHome() + "/outside/keep.txt", "keep");
    openStore({}, false);
    // Taken after the window has opened, so that files written while opening are not counted as
    // changes.
    const QMap<QString, QByteArray> before = snapshot(TestEnvironment::currentHome());
    bool open = false;
    auto socket = client(pageOrigin(), &open);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return open; }, 10000));
    // The first four rows pair a bad name with a good address, and the fifth a good name with an
    // unknown kind. The next two have addresses that are not https, one of them on the page's own
    // server. The others fail in the archive, at the server or by size.
    const struct
    {
        QString kind, fileName, url;
    } downloads[] = {
        {"plugins", "../outside.zip", packageUrl("plugin.zip")},
        {"plugins", ".hidden.zip", packageUrl("plugin.zip")},
        {"plugins", "a/b.zip", packageUrl("plugin.zip")},
        {"plugins", "", packageUrl("plugin.zip")},
        {"themes", "plugin.zip", packageUrl("plugin.zip")},
        {"plugins", "plain.zip", QStringLiteral("http://127.0.0.1:%1/store.html").arg(pagePort)},
        {"plugins", "file.zip", "file:///etc/passwd"},
        {"plugins", "escape.zip", packageUrl("escape.zip")},
        {"plugins", "two.zip", packageUrl("two.zip")},
        {"plugins", "nomanifest.zip", packageUrl("nomanifest.zip")},
        {"plugins", "wrongkind.zip", packageUrl("wrongkind.zip")},
        {"plugins", "missing.zip", packageUrl("missing.zip")},
        {"plugins", "huge.zip", packages->base() + "/huge/plugin.zip"},
    };
    for (const auto &d : downloads) {
        send(*socket, d.kind, "download", QJsonObject{{"title", "T"}, {"fileName", d.fileName}, {"url", d.url}});
        // Waiting for both conditions finishes one case before the next begins, so a failure can
        // be matched to its row. The names in the table all differ, which keeps an old reply from
        // satisfying a later wait.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return store->downloadsRunning() == 0 && replied("downloadFailed", d.fileName); }, 30000))
            << d.fileName.toStdString();
    }
    // Uninstalls of what is not an installed item of the kind are refused without a question.
    for (const QString &name : {QString("../../outside"), QString("com.missing.doVideva"), QString(".."), QString("com.keep.doVideva/..")}) {
        // Nothing stands ready to answer a question here, so the refusal must come without one.
        send(*socket, "plugins", "uninstall", QJsonObject{{"fileName", name}});
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return replied("uninstallRefused", name); }, 10000)) << name.toStdString();
    }
    QMap<QString, QByteArray> after = snapshot(TestEnvironment::currentHome());
    // The browser keeps its own profile files; only ours count.
    for (auto it = after.begin(); it != after.end();) {
        // erase() returns the next position, so the iterator is advanced only when nothing was
        // removed.
        if (it.key().contains(".cache/") || it.key().contains(".local/share/Quenby/Trevix/QtWebEngine") || it.key().contains("config/"))
            it = after.erase(it);
        else
            ++it;
    }
    // The same filter runs over the earlier snapshot, because the browser had already written some
    // of its files when it was taken. Filtering one side alone would show them as differences.
    QMap<QString, QByteArray> expected = before;
    for (auto it = expected.begin(); it != expected.end();) {
        if (it.key().contains(".cache/") || it.key().contains(".local/share/Quenby/Trevix/QtWebEngine") || it.key().contains("config/"))
            it = expected.erase(it);
        else
            ++it;
    }
    // The names are compared first, so an added or missing file is reported without the content of
    // all the others.
    EXPECT_EQ(after.keys(), expected.keys());
    EXPECT_EQ(after, expected);
}

TEST_F(StoreWindowTest, AStorePageThatIsNeitherHttpsNorLoopbackIsNotLoaded)
{
    // The address is read from the setting by a static function, so no window is needed. An empty
    // result is how a refused address shows.
    for (const QString &address : {QString("http://store.example/"), QString("file:///tmp/store.html"), QString("javascript:alert(1)")}) {
        Utilities::setSettingsValue("Store/PageUrl", address);
        EXPECT_TRUE(KXStore::storePageAddress().isEmpty()) << address.toStdString();
    }
    Utilities::setSettingsValue("Store/PageUrl", "https://store.example/index.html");
    EXPECT_EQ(KXStore::storePageAddress(), QUrl("https://store.example/index.html"));
    // The host becomes lower case and 443, the default port of https, is dropped, while 8080 in
    // the next line stays. Browsers write the Origin header in this form, so the two can be
    // compared as text.
    EXPECT_EQ(KXStore::originOf(QUrl("https://Store.Example:443/x")), "https://store.example");
    EXPECT_EQ(KXStore::originOf(QUrl("http://127.0.0.1:8080/x")), "http://127.0.0.1:8080");
}

// The tool bar's "?" opens the store on its tutorials page; without a network the page cannot be
// reached: the window says that the store and its tutorials need it, in the user's language,
// and Retry loads the page once it can be reached.
TEST_F(StoreWindowTest, AStorePageThatCannotBeReachedSaysItNeedsTheNetworkAndRetryLoadsIt)
{
    // A port of this machine where nothing answers yet.
    int port = 0;
    {
        // Port 0 lets the system pick a free port. The probe closes at the end of the block, which
        // leaves a port where connections are refused and which the test's own server can take
        // later.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Utilities::setSettingsValue("Store/PageUrl", QStringLiteral("http://127.0.0.1:%1/store.html").arg(port));
    // The fixture's openStore() is not used, since it would store the address of the page server
    // that does answer.
    store = std::make_unique<KXStore>();
    store->showPage("tutorials");
    auto *notice = store->findChild<StoreUnreachableNotice *>(QStringLiteral("storeUnreachableNotice"));
    // The notice is there as soon as the page has been asked for, but it is shown later, when the
    // load has failed.
    ASSERT_NE(notice, nullptr);
    auto *text = notice->findChild<QLabel *>(QStringLiteral("storeUnreachableText"));
    auto *retry = notice->findChild<QPushButton *>(QStringLiteral("storeRetryButton"));
    ASSERT_TRUE(text && retry);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return notice->isVisible(); }, 30000)) << "the notice comes";
    EXPECT_FALSE(store->webView()->isVisible()) << "no browser error page";
    // The text holds a %1 that is filled in for display. section() takes the part in front of it,
    // so the check works whatever was put in its place.
    EXPECT_TRUE(text->text().contains(LanguageUtilities::text("StoreUnreachable", QString()).section("%1", 0, 0)))
        << text->text().toStdString();

    // The page answers now: Retry shows it.
    httplib::Server page;
    page.Get("/store.html", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("<html><body>store</body></html>", "text/html");
    });
    // The same port as in the stored address, so Retry can succeed without any change of settings.
    ASSERT_TRUE(page.bind_to_port("127.0.0.1", port));
    std::thread serving([&page] { page.listen_after_bind(); });
    while (!page.is_running())
        std::this_thread::yield();
    // Made after the failed load, so it records what happens from Retry on.
    QSignalSpy loaded(store->webView(), &QtCefViewWidget::sigLoadFinished);
    QTest::mouseClick(retry, Qt::LeftButton);
    // The result is kept instead of asserted here: an ASSERT would leave the function with the
    // serving thread still running, and destroying that std::thread would end the process.
    const bool shown = TestEnvironment::processEventsUntil([&] { return store->webView()->isVisible() && !notice->isVisible()
                                                                        && !loaded.isEmpty() && loaded.last().at(0).toBool(); }, 30000);
    // stop() lets the thread's listen call return; join() must follow before page, which the
    // thread uses, goes out of scope.
    page.stop();
    serving.join();
    EXPECT_TRUE(shown) << "the page is shown once it answers";
}
