// Sign-in through the token server, the account button, purchased content downloaded and
// installed from an HTTPS stand-in of the account service, cancel, the notification file.
#include "account/kxhttprequest.h"
#include "account/kxuser.h"
#include "account/kxuserbutton.h"
#include "kxlibrary/qtaeshandler.h"
#include "common/utilities.h"
#include "httpsstandin.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "rawzip.h"
#include "store/download/downloader.h"
#include "store/kxstorecachehandler.h"
#include "testenvironment.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QWebSocket>

#include <atomic>
#include <map>
#include <mutex>

namespace {

const QString kToken = QStringLiteral("tok-3f9a1c");
const QString kPortal = QStringLiteral("https://portal.trevix.test");

class AccountServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_HTTPS_STAND_IN();
        QtAESHandler::setSecretServiceEnabled(false);
        HttpsStandIn::trust();
        Downloader::setTrustedCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
        KXUser::setOnlineProbe([] { return true; });
        KXUser::setBrowserOpener([this](const QString &page) { opened = page; });
        KXUserButton::setUserInfoListener([this] { ++userInfoSent; });
        KXUserButton::setToken(QString());
        KXUserButton::updateLoginState(false, {});

        auto &server = service.server();
        server.Get("/interface/user/info", [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard lock(mutex);
                paths.push_back(req.path);
                tokens.push_back(req.get_header_value("satoken"));
            }
            res.set_content(userInfoReply, "application/json");
        });
        server.Get("/interface/client/order/product", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(mutex);
            paths.push_back(req.path);
            res.set_content(R"({"data":{"items":[]}})", "application/json");
        });
        server.Get(R"(/interface/user/productInfo/get/(.*))", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(mutex);
            paths.push_back(req.path);
            const auto found = products.find(req.matches[1].str());
            if (found == products.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "application/json");
        });
        server.Get(R"(/files/(.*))", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(mutex);
            const auto found = files.find(req.matches[1].str());
            if (found == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second.toStdString(), "application/zip");
        });
        server.Get("/avatar.png", [](const httplib::Request &, httplib::Response &res) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            res.set_content(png.toStdString(), "image/png");
        });
        server.Get("/held/file.zip", [this](const httplib::Request &, httplib::Response &res) {
            heldAsked = true;
            res.set_content_provider(100000, "application/zip", [this](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset == 0)
                    sink.write(std::string(1024, 'x').data(), 1024);
                while (!released)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return false;
            });
        });
        service.start();
        KXHttpRequest::setServiceUrl(service.base() + QStringLiteral("/"));
    }
    void TearDown() override
    {
        released = true;
        // The handlers use the members after the stand-in, which go first: it stops before.
        service.stop();
        KXUser::setOnlineProbe(nullptr);
        KXUser::setBrowserOpener(nullptr);
        KXUserButton::setUserInfoListener(nullptr);
        QtAESHandler::setSecretServiceEnabled(true);
    }

    // A product whose download is the given file of the stand-in.
    void offer(const std::string &id, const QString &fileName, const QByteArray &content, const QString &sha256 = QString())
    {
        std::lock_guard lock(mutex);
        files[fileName.toStdString()] = content;
        QJsonObject data{{"fileName", fileName}, {"title", "Product " + QString::fromStdString(id)},
                         {"downloadUrl", service.base() + "/files/" + fileName}};
        if (!sha256.isEmpty())
            data.insert("sha256", sha256);
        products[id] = QJsonDocument(QJsonObject{{"data", data}}).toJson().toStdString();
    }
    std::vector<std::string> seenPaths()
    {
        std::lock_guard lock(mutex);
        return paths;
    }
    bool signIn(KXUser &user)
    {
        QSignalSpy state(&user, &KXUser::sigUpdateLoginState);
        user.loginWidthToken(kToken);
        return state.count() > 0 || state.wait(20000);
    }
    static QStringList filesBelow(const QString &root)
    {
        QStringList found;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    HttpsStandIn service;
    std::mutex mutex;
    std::vector<std::string> paths, tokens;
    std::map<std::string, std::string> products;
    std::map<std::string, QByteArray> files;
    std::string userInfoReply = R"({"data":{"nickName":"Mika","avatar":"","id":10086}})";
    std::atomic_bool released{false}, heldAsked{false};
    QString opened;
    int userInfoSent = 0;
};

TEST_F(AccountServiceTest, ThePortalPageHandsOverATokenAndTheUserIsSignedInOnce)
{
    KXUser user;
    EXPECT_EQ(KXUser::currentInstance(), &user);
    KXWebsocketServer tokenServer;
    tokenServer.setAllowedOrigins({kPortal});
    ASSERT_TRUE(tokenServer.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&tokenServer, &KXWebsocketServer::sigGetUserToken, &user, &KXUser::setToken);
    QSignalSpy state(&user, &KXUser::sigUpdateLoginState);

    QWebSocket page(kPortal);
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(tokenServer.serverPort())));
    request.setRawHeader("Origin", kPortal.toUtf8());
    page.open(request);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return page.state() == QAbstractSocket::ConnectedState; }, 20000));
    page.sendTextMessage(QJsonDocument(QJsonObject{{"token", kToken}}).toJson(QJsonDocument::Compact));

    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return state.count() > 0; }, 20000));
    EXPECT_TRUE(state.at(0).at(0).toBool());
    EXPECT_EQ(state.at(0).at(1).toJsonObject().value("nickName").toString(), "Mika");
    EXPECT_TRUE(user.isLogin());
    EXPECT_TRUE(KXUserButton::isLoginState);
    EXPECT_EQ(KXUserButton::loginName, "Mika");
    EXPECT_EQ(KXUserButton::loginID, "10086");
    EXPECT_EQ(userInfoSent, 1);
    EXPECT_EQ(Utilities::getUserTokenDecryptECB(), kToken);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        const auto seen = seenPaths();
        return std::count(seen.begin(), seen.end(), "/interface/client/order/product") == 1;
    }, 20000));
    {
        std::lock_guard lock(mutex);
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.front(), kToken.toStdString()); // in a header, not the address
    }

    // The same token again (a second start with "event=login&token=") signs in again but does
    // not tell the plug-ins a second time; a new token does.
    state.clear();
    user.loginWidthToken(kToken);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return state.count() > 0; }, 20000));
    EXPECT_EQ(userInfoSent, 1);
    state.clear();
    user.loginWidthToken(QStringLiteral("tok-second"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return state.count() > 0; }, 20000));
    EXPECT_EQ(userInfoSent, 2);
}

TEST_F(AccountServiceTest, EmptyTokensAreIgnoredAndSignOutForgetsTheStoredToken)
{
    KXUser user;
    QSignalSpy state(&user, &KXUser::sigUpdateLoginState);
    QSignalSpy log(&user, &KXUser::sigPrintLog);
    user.loginWidthToken(QString());
    user.loginWidthToken(QStringLiteral("   "));
    EXPECT_FALSE(user.hasToken());
    ASSERT_TRUE(signIn(user));
    for (const QList<QVariant> &line : log)
        EXPECT_FALSE(line.at(0).toString().contains(kToken));

    user.signOut();
    EXPECT_FALSE(user.isLogin());
    EXPECT_FALSE(KXUserButton::isLoginState);
    EXPECT_TRUE(Utilities::getUserTokenDecryptECB().isEmpty());
    EXPECT_FALSE(state.last().at(0).toBool());
    EXPECT_TRUE(state.last().at(1).toJsonObject().isEmpty());

    user.login();
    EXPECT_TRUE(opened.startsWith(QLatin1String("https://"))) << opened.toStdString();
}

TEST_F(AccountServiceTest, AUserInfoReplyWithoutDataIsAFailureNotice)
{
    userInfoReply = "<html>maintenance</html>";
    KXUser user;
    QSignalSpy notice(&user, &KXUser::sigCreateTmpNotification);
    QSignalSpy state(&user, &KXUser::sigUpdateLoginState);
    user.loginWidthToken(kToken);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return notice.count() > 0; }, 20000));
    EXPECT_EQ(state.count(), 0);
    EXPECT_FALSE(user.isLogin());
}

TEST_F(AccountServiceTest, TheButtonShowsTheNickNameAndItsMenuSignsOut)
{
    userInfoReply = QJsonDocument(QJsonObject{{"data", QJsonObject{{"nickName", "Mika"}, {"id", 7},
                                                                  {"avatar", service.base() + "/avatar.png"}}}})
                        .toJson().toStdString();
    KXUser user;
    KXUserButton button(&user);
    button.resize(32, 32);
    ASSERT_EQ(button.menu()->actions().size(), 1);
    EXPECT_EQ(button.menu()->actions().first()->objectName(), "accountSignIn");
    ASSERT_TRUE(signIn(user));
    QStringList texts;
    for (QAction *action : button.menu()->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Mika", "Sign out"}));
    EXPECT_EQ(button.toolTip(), "Mika");
    // The avatar arrives after the state and replaces the account icon.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return button.icon().pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red); }, 20000));
    button.menu()->actions().last()->trigger();
    EXPECT_FALSE(user.isLogin());
    EXPECT_EQ(button.menu()->actions().size(), 1);
}

TEST(AccountProductIds, OnlyOnePlainSegmentIsSent)
{
    for (const char *good : {"42", "abc_DEF-9"})
        EXPECT_TRUE(KXUser::isValidProductId(good)) << good;
    for (const char *bad : {"", "../admin", "42/../../user/info", "42?x=1", "42#f", "a b", "%2e%2e", "é", "42\n"})
        EXPECT_FALSE(KXUser::isValidProductId(QString::fromUtf8(bad))) << bad;
}

TEST_F(AccountServiceTest, AHostileProductIdIsNeverRequested)
{
    KXUser user;
    QSignalSpy notice(&user, &KXUser::sigCreateTmpNotification);
    user.onGetPlugin(kToken, QStringLiteral("../../user/info"));
    EXPECT_EQ(notice.count(), 1);
    EXPECT_FALSE(user.hasToken()); // refused before anything else happened
    EXPECT_TRUE(seenPaths().empty());
}

TEST_F(AccountServiceTest, APurchasedPluginDownloadsAndInstallsFromStaging)
{
    const QByteArray package = RawZip::zipWith({{"com.shop.clock.KXPlugin/manifest.json", "{\"Name\":\"Clock\"}"},
                                                {"com.shop.clock.KXPlugin/main.js", "console.log(1)"}});
    offer("42", "clock.zip.tmp", package,
          QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex()));
    // The store had listed it for one device; once bought, the cache entry goes.
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), QStringLiteral("Tazmer"));
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("plugins", "Clock", "com.shop.clock.doVideva", "", "", "install"));
    ASSERT_TRUE(KXStoreCacheHandler::updateStoreCacheData("plugins", "Other", "com.shop.other.doVideva", "", "", "install"));
    ASSERT_TRUE(KXStoreCacheHandler::hasPluginEntry("com.shop.clock.doVideva"));
    KXUser user;
    QSignalSpy loaded(&user, &KXUser::sigLoadPlugin);
    QSignalSpy rows(&user, &KXUser::sigAddDownloadItem);
    QSignalSpy removed(&user, &KXUser::sigRemoveDownloadItem);
    QSignalSpy bell(&user, &KXUser::sigUpdateNotificationButtonState);
    user.onGetPlugin(kToken, QStringLiteral("42"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return loaded.count() > 0; }, 30000));

    const QString plugins = Utilities::getTrevixPluginsPath();
    EXPECT_EQ(loaded.at(0).at(0).toString(), QDir::toNativeSeparators(plugins));
    EXPECT_EQ(loaded.at(0).at(1).toString(), "com.shop.clock.doVideva");
    EXPECT_TRUE(QFileInfo(plugins + "/com.shop.clock.doVideva/manifest.json").isFile());
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(2).toString(), "clock.zip");
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(bell.count(), 1);
    EXPECT_FALSE(KXStoreCacheHandler::hasPluginEntry("com.shop.clock.doVideva"));
    EXPECT_TRUE(KXStoreCacheHandler::hasPluginEntry("com.shop.other.doVideva"));
    EXPECT_TRUE(filesBelow(KXUser::downloadFolder()).isEmpty());
    const auto seen = seenPaths();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "/interface/user/productInfo/get/42"), seen.end());
}

TEST_F(AccountServiceTest, RefusedDownloadsInstallNothing)
{
    const QByteArray good = RawZip::zipWith({{"com.shop.ok.doVideva/manifest.json", "{}"}});
    offer("escape", "escape.zip", RawZip::zipWith({{"../../escaped.txt", "x"}, {"com.x.doVideva/manifest.json", "{}"}}));
    offer("two", "two.zip", RawZip::zipWith({{"com.a.doVideva/manifest.json", "{}"}, {"com.b.doVideva/manifest.json", "{}"}}));
    offer("nomanifest", "nomanifest.zip", RawZip::zipWith({{"com.a.doVideva/main.js", "1"}}));
    offer("checksum", "checksum.zip", good, QString(64, QLatin1Char('0')));
    offer("badname", "../evil.zip", good);
    offer("dotname", ".hidden", good);
    {
        std::lock_guard lock(mutex);
        products["http"] = R"({"data":{"fileName":"p.zip","downloadUrl":"http://127.0.0.1:1/p.zip"}})";
        products["nodata"] = R"({"msg":"none"})";
    }
    const QString plugins = Utilities::getTrevixPluginsPath();
    for (const char *id : {"escape", "two", "nomanifest", "checksum", "badname", "dotname", "http", "nodata"}) {
        SCOPED_TRACE(id);
        KXUser user;
        QSignalSpy notice(&user, &KXUser::sigCreateTmpNotification);
        QSignalSpy loaded(&user, &KXUser::sigLoadPlugin);
        user.onGetPlugin(kToken, QString::fromLatin1(id));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return notice.count() > 0; }, 30000));
        EXPECT_EQ(loaded.count(), 0);
        EXPECT_TRUE(filesBelow(plugins).isEmpty());
        EXPECT_FALSE(QFile::exists(Utilities::getAppDataLocation() + "/escaped.txt"));
        EXPECT_TRUE(filesBelow(KXUser::downloadFolder()).isEmpty());
    }
}

TEST_F(AccountServiceTest, CancelOnAHeldServerLeavesNoFileAndCancelAllEndsEveryDownload)
{
    KXUser user;
    QSignalSpy failed(&user, &KXUser::sigDownloadFailed);
    QSignalSpy removed(&user, &KXUser::sigRemoveDownloadItem);
    user.startDownload("held1", "Held", "file.zip", service.base() + "/held/file.zip", false, "getTrevixPlugin");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return heldAsked.load() && !filesBelow(KXUser::downloadFolder()).isEmpty(); }, 20000));
    user.onCancelDownload("held1", "file.zip");
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(filesBelow(KXUser::downloadFolder()).isEmpty());
    EXPECT_EQ(failed.count(), 0); // the user's own cancel is no failure

    heldAsked = false;
    user.startDownload("held2", "Held", "file.zip", service.base() + "/held/file.zip", false, "getTrevixBundle");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return heldAsked.load(); }, 20000));
    user.cancelAllDownloads();
    EXPECT_EQ(removed.count(), 2);
    EXPECT_TRUE(filesBelow(KXUser::downloadFolder()).isEmpty());
    user.onCancelDownload("unknown", "x"); // nothing happens
}

TEST_F(AccountServiceTest, KindsGoWhereTheyBelong)
{
    const QByteArray icons = RawZip::zipWith({{"com.shop.pack.diRuduPack/manifest.json", "{}"}});
    offer("icons", "icons.zip", icons);
    offer("bundle", "set.trevixBundle", "bundle-bytes");
    offer("skin", "skin.keycapskin", RawZip::zipWith({{"frost/manifest.json", "{}"}, {"frost/1.png", "p"}}));
    offer("pad", "pad.zip", RawZip::zipWith({{"neon/manifest.json", "{}"}, {"neon/Keycap Skin/0.png", "p"}}));
    // A key-pad pack without its pictures' folder is refused.
    offer("flatpad", "flatpad.zip", RawZip::zipWith({{"flat/manifest.json", "{}"}, {"flat/0.png", "p"}}));
    offer("video", "bg.enc", "enciphered");
    offer("theme", "Dusk.KXTHEME.tmp", "theme-bytes");
    KXUser user;
    QSignalSpy iconPacks(&user, &KXUser::sigLoadIconPack);
    QSignalSpy bundles(&user, &KXUser::sigInstallBundle);
    QSignalSpy skins(&user, &KXUser::sigAddKeycapSkin);
    QSignalSpy pads(&user, &KXUser::sigAddKeyPadPack);
    QSignalSpy themes(&user, &KXUser::sigLoadThemePlugin);
    QSignalSpy plugins(&user, &KXUser::sigLoadPlugin);
    QSignalSpy failed(&user, &KXUser::sigDownloadFailed);
    user.onGetIconPack(kToken, "icons");
    user.onGetKXbundle(kToken, "bundle");
    user.onGetVarnokKeycap(kToken, "skin");
    user.onGetNumberKeycap(kToken, "pad");
    user.onGetNumberKeycap(kToken, "flatpad");
    user.onGetAnimatedBackground(kToken, "video");
    user.onGetPlugin(kToken, "theme");
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return iconPacks.count() && bundles.count() && skins.count() && pads.count() && themes.count() && failed.count() == 2; }, 30000));
    EXPECT_EQ(iconPacks.at(0).at(1).toString(), "com.shop.pack.diRuduPack");
    EXPECT_TRUE(QFileInfo(Utilities::getTrevixIconsPath() + "/com.shop.pack.diRuduPack/manifest.json").isFile());
    EXPECT_EQ(TestEnvironment::readFile(bundles.at(0).at(0).toString()), "bundle-bytes");
    // Key-cap skins and key-pad packs are installed where their panels read them, and named
    // by their folder and their title; neither goes the other's way.
    EXPECT_EQ(skins.at(0), (QVariantList{"frost", "Product skin"}));
    EXPECT_TRUE(QFileInfo(Utilities::getAppDataLocation() + "/varnokkeycap/frost/manifest.json").isFile());
    ASSERT_EQ(pads.count(), 1);
    EXPECT_EQ(pads.at(0), (QVariantList{"neon", "Product pad"}));
    EXPECT_TRUE(QFileInfo(Utilities::getAppDataLocation() + "/keycap/neon/Keycap Skin/0.png").isFile());
    EXPECT_EQ(skins.count(), 1);
    QStringList failures;
    for (const QList<QVariant> &failure : failed)
        failures.append(failure.at(0).toString() + ": " + failure.at(1).toString());
    failures.sort();
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures.at(0).startsWith("flatpad: ") && failures.at(0).contains("\"Keycap Skin\"")) << failures.at(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(Utilities::getAppDataLocation() + "/keycap/flat"));
    EXPECT_TRUE(failures.at(1).startsWith("video: ") && failures.at(1).contains("content key"));
    // A theme bought as a plug-in goes to the theme import, which removes the archive after.
    ASSERT_EQ(themes.count(), 1);
    EXPECT_TRUE(themes.at(0).at(0).toString().endsWith("/Dusk.KXTHEME"));
    EXPECT_EQ(TestEnvironment::readFile(themes.at(0).at(0).toString()), "theme-bytes");
    EXPECT_TRUE(themes.at(0).at(1).toBool());
    EXPECT_EQ(plugins.count(), 0);
    EXPECT_EQ(failed.count(), 2);
}

TEST(AccountNotifications, NewestFirstThroughOneWholeWriteAndAForeignFileStays)
{
    const QString path = Utilities::getAppDataLocation() + "/data/application_cache.json";
    QFile::remove(path);
    KXUser user;
    QSignalSpy bell(&user, &KXUser::sigUpdateNotificationButtonState);
    QSignalSpy loaded(&user, &KXUser::sigLoadingMessageNotification);
    user.saveLocalNotification("d1", "m1", "success", 100, "t1", "plugin");
    user.saveLocalNotification("d2", "m2", "error", 200, "t2", "plugin");
    const QJsonObject cache = QJsonDocument::fromJson(TestEnvironment::readFile(path)).object();
    const QJsonArray list = cache.value("notifications").toArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).toObject().value("title").toString(), "t2");
    EXPECT_EQ(list.at(0).toObject().value("timestamp").toInteger(), 200);
    EXPECT_EQ(list.at(1).toObject().value("message").toString(), "m1");
    EXPECT_EQ(bell.count(), 2);
    EXPECT_EQ(loaded.last().at(0).toJsonObject().value("data").toString(), "d2");

    // Other members are kept; a file that is not a JSON object is left as it is.
    QFile::remove(path);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[1,2,3]");
    }
    user.saveLocalNotification("d", "m", "s", 1, "t", "x");
    EXPECT_EQ(TestEnvironment::readFile(path), "[1,2,3]");
    EXPECT_EQ(bell.count(), 2);
}

} // namespace
