// A signed-in user's purchase through the whole window: a sign-in link hands over the token
// and the account button shows the user; a plug-in link, once confirmed, downloads a real
// Node.js plug-in from an HTTPS stand-in of the account service with a row in the download
// list, installs it, the plug-in manager starts it, it registers with the plug-in server,
// the action list shows it and the bell tells of it.
#include "mainwindowfixture.h"

#include "account/kxuser.h"
#include "account/kxuserbutton.h"
#include "actionlist/actionlistroles.h"
#include "actionlist/kxactiontreewidget.h"
#include "httpsstandin.h"
#include "kxlibrary/qtaeshandler.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "rawzip.h"
#include "store/download/downloader.h"
#include "storewindow/kxdownloadprogresswidget.h"

#include <QAction>
#include <QTimer>
#include <QScopeGuard>
#include <QPushButton>
#include <QLabel>
#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QImage>
#include <QJsonArray>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeWidget>

#include <mutex>

namespace {

const QString kToken = QStringLiteral("tok-e2e-77");

class AccountContentTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        REQUIRE_HTTPS_STAND_IN();
        if (QStandardPaths::findExecutable("node").isEmpty())
            GTEST_SKIP() << "Node.js is not installed";
        qputenv("NODE_PATH", "/usr/share/nodejs");
        MainWindowTest::SetUp();
        QtAESHandler::setSecretServiceEnabled(false);
        HttpsStandIn::trust();
        Downloader::setTrustedCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
        KXUser::setOnlineProbe([] { return true; });
        KXUserButton::setToken(QString());
        KXUserButton::updateLoginState(false, {});
        serve();
        KXHttpRequest::setServiceUrl(service.base() + QStringLiteral("/"));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        KXUser::setOnlineProbe(nullptr);
        QtAESHandler::setSecretServiceEnabled(true);
    }

    // The echo plug-in of the fixtures as the shop packs it: one "<id>.KXPlugin" folder, its
    // key action with a state and a category, as listed actions have.
    static QByteArray pluginPackage()
    {
        const QString fixture = TestEnvironment::fixturePath("trevix/pluginserver/fixtures/com.example.echo.doVideva");
        QJsonObject manifest = QJsonDocument::fromJson(TestEnvironment::readFile(fixture + "/manifest.json")).object();
        manifest.insert("Category", "Echo");
        manifest.insert("Actions", QJsonArray{QJsonObject{{"UUID", "com.example.echo.key"},
                                                          {"Name", "Echo key"},
                                                          {"States", QJsonArray{QJsonObject{}}}}});
        return RawZip::zipWith({{"com.example.echo.KXPlugin/manifest.json", QJsonDocument(manifest).toJson()},
                                {"com.example.echo.KXPlugin/plugin.js", TestEnvironment::readFile(fixture + "/plugin.js")}});
    }

    // Theme products as the shop would sell them: one that installs, one whose download is no
    // archive at all, and one the theme import refuses (its folder carries no manifest).
    static QByteArray themeArchive(const std::string &product)
    {
        if (product == "theme-good")
            return RawZip::zipWith({{"dusk/manifest.json", R"({"Name": "Dusk"})"}, {"dusk/strip.png", "picture"}});
        if (product == "theme-refused")
            return RawZip::zipWith({{"dusk/readme.txt", "no manifest here"}});
        return "these bytes were cut off on the way";
    }

    void serve()
    {
        auto &server = service.server();
        server.Get(R"(/interface/user/productInfo/get/(theme-[a-z]+))", [this](const httplib::Request &req, httplib::Response &res) {
            const QString product = QString::fromStdString(req.matches[1]);
            const QJsonObject data{{"fileName", product + ".kxtheme"},
                                   {"title", product},
                                   {"downloadUrl", service.base() + "/files/" + product + ".kxtheme"}};
            res.set_content(QJsonDocument(QJsonObject{{"data", data}}).toJson().toStdString(), "application/json");
        });
        server.Get(R"(/files/(theme-[a-z]+)\.kxtheme)", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content(themeArchive(req.matches[1]).toStdString(), "application/octet-stream");
        });
        // The store knows the echo plug-in's key action as the free product 42.
        server.Post("/interface/user/productInfo/uuid/query", [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard lock(queryMutex);
                queryBodies.append(QByteArray::fromStdString(req.body));
                queryTokens.append(QString::fromStdString(req.get_header_value("satoken")));
            }
            res.set_content(R"({"code": 200, "data": [{"uuid": "com.example.echo.key", "productId": 42, "name": "Echo", "price": 0}]})",
                            "application/json");
        });
        server.Get("/interface/user/info", [this](const httplib::Request &req, httplib::Response &res) {
            if (req.get_header_value("satoken") != kToken.toStdString()) {
                res.status = 401;
                return;
            }
            res.set_content(QJsonDocument(QJsonObject{{"data", QJsonObject{{"nickName", "Mika"}, {"id", 7},
                                                                           {"avatar", service.base() + "/avatar.png"}}}})
                                .toJson()
                                .toStdString(),
                            "application/json");
        });
        server.Get("/interface/client/order/product", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"data":{"items":[]}})", "application/json");
        });
        server.Get("/interface/user/productInfo/get/42", [this](const httplib::Request &, httplib::Response &res) {
            const QByteArray package = pluginPackage();
            const QJsonObject data{{"fileName", "echo.zip"},
                                   {"title", "Echo"},
                                   {"downloadUrl", service.base() + "/files/echo.zip"},
                                   {"sha256", QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex())}};
            res.set_content(QJsonDocument(QJsonObject{{"data", data}}).toJson().toStdString(), "application/json");
        });
        server.Get("/files/echo.zip", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(pluginPackage().toStdString(), "application/zip");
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
        service.start();
    }

    // Whether a visible row of the list holds the action.
    static bool listShows(KXActionTreeWidget *list, const QString &actionUuid)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *group = list->topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j) {
                const QTreeWidgetItem *row = group->child(j);
                if (!row->isHidden() && row->data(0, ActionListRoles::ActionEntryRole).toJsonObject().value("UUID").toString() == actionUuid)
                    return true;
            }
        }
        return false;
    }

    HttpsStandIn service;
    std::mutex queryMutex;
    QList<QByteArray> queryBodies;
    QStringList queryTokens;
};

// Answers the modal windows the missing-plug-in check opens, each once: the sign-in prompt's
// and the product dialog's primary button ("Sign In and Check", "Install All"). One that is
// still open long after its answer is closed and named in `seen`, so a broken road fails the
// test instead of holding it in the dialog's loop.
class ModalAnswers
{
public:
    ModalAnswers()
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (m_answered.contains(modal)) {
                if (m_lastAnswer.hasExpired()) {
                    seen.append(QStringLiteral("left open: ") + modal->objectName());
                    modal->close();
                }
                return;
            }
            auto *primary = modal->findChild<QPushButton *>(QStringLiteral("primaryButton"));
            if (!primary || !primary->isEnabled())
                return;
            m_answered.append(modal);
            m_lastAnswer.setRemainingTime(20000);
            seen.append(modal->objectName());
            for (QLabel *label : modal->findChildren<QLabel *>(QStringLiteral("pluginName")))
                rows.append(label->text());
            primary->click();
        });
        m_poll.start(10);
    }
    QStringList seen;
    QStringList rows;

private:
    QTimer m_poll;
    QList<QPointer<QWidget>> m_answered;
    QDeadlineTimer m_lastAnswer;
};

} // namespace

TEST_F(AccountContentTest, APurchasedPluginArrivesThroughSignInAndItsLinkAndRegisters)
{
    attach(QStringLiteral("Tazmer"), QStringLiteral("SIM-ACCOUNT"));
    makeWindow();
    QStringList asked;
    window->setOpenConfirmation([&asked](const QString &what, const QString &) {
        asked << what;
        return true;
    });
    window->show();
    ASSERT_TRUE(window->user());
    QSignalSpy registered(KXPluginServer::instance(), &KXPluginServer::sigRegisterPlugin);

    // A second start carrying the portal's sign-in link.
    QSignalSpy state(window->user(), &KXUser::sigUpdateLoginState);
    window->restoreWindow("Trevix;trevix://portal.example/?event=login&token=" + kToken);
    ASSERT_TRUE(state.count() > 0 || state.wait(20000));
    EXPECT_TRUE(window->user()->isLogin());
    auto *button = window->findChild<KXUserButton *>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->toolTip(), "Mika");
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return button->icon().pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red); }, 20000));

    // The plug-in link asks first, then downloads with a row in the list and installs.
    QSignalSpy rows(window->user(), &KXUser::sigAddDownloadItem);
    QSignalSpy loaded(window->user(), &KXUser::sigLoadPlugin);
    window->restoreWindow("Trevix;trevix://portal.example/buy?event=getTrevixPlugin&productID=42&token=" + kToken);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), "getTrevixPlugin (42)");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return loaded.count() > 0; }, 30000));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(2).toString(), "echo.zip");
    const QString installed = Utilities::getTrevixPluginsPath() + "/com.example.echo.doVideva";
    EXPECT_TRUE(QFileInfo(installed + "/manifest.json").isFile());

    // The plug-in runs, registers, and its actions are listed; the bell shows the notice.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return registered.count() > 0; }, 30000));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return listShows(window->actionList(), "com.example.echo.key"); }, 10000));
    ASSERT_TRUE(window->rightToolbar());
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return window->rightToolbar()->hasUnreadNotifications(); }, 10000));
}

// A scene from elsewhere whose key runs an action no installed plug-in has: the check after the
// import offers a sign-in with this window's account, the portal's sign-in hands over the
// token, the store is asked with it, and "Install All" hands the free product to the account's
// downloads, which install the plug-in.
TEST_F(AccountContentTest, AnImportedScenesMissingPluginIsSignedInForAndInstalledThroughTheAccount)
{
    attach(QStringLiteral("Tazmer"), QStringLiteral("SIM-ACCOUNT"));
    makeWindow();
    window->show();
    KXUser *user = window->user();
    ASSERT_TRUE(user);
    ASSERT_FALSE(user->isLogin());
    QStringList portal;
    // The portal page signs the user in and hands the token back, as its link would.
    KXUser::setBrowserOpener([&portal, user = QPointer<KXUser>(user)](const QString &page) {
        portal.append(page);
        QTimer::singleShot(0, user, [user] { user->loginWidthToken(kToken); });
    });
    const auto restore = qScopeGuard([] { KXUser::setBrowserOpener(nullptr); });

    const QJsonObject actions{{"0,0", QJsonObject{{"UUID", "com.example.echo.key"}, {"Name", "Echo key"}}}};
    const QJsonObject manifest{{"Actions", actions}, {"DeviceUUID", "Tazmer"}, {"Name", "Shared Echo"}, {"Version", "1.0"}};
    const QString archive = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/Shared Echo.trevixProfile",
                                                       RawZip::zipWith({{"manifest.json", QJsonDocument(manifest).toJson()}}));
    ModalAnswers answers;
    QSignalSpy loaded(user, &KXUser::sigLoadPlugin);
    QSignalSpy imported(KXProfileManager::instance(), &KXProfileManager::sigImportProgress);
    ASSERT_TRUE(KXProfileManager::instance()->importProfile(archive));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return loaded.count() > 0; }, 30000)) << answers.seen.join(",").toStdString();

    EXPECT_EQ(answers.seen, (QStringList{"missingPluginsSignIn", "missingPlugins"}));
    EXPECT_EQ(portal.size(), 1);
    EXPECT_TRUE(user->isLogin());
    {
        std::lock_guard lock(queryMutex);
        ASSERT_EQ(queryTokens.size(), 1);
        EXPECT_EQ(queryTokens.first(), kToken) << "the store is asked with the signed-in user's token";
        EXPECT_EQ(QJsonDocument::fromJson(queryBodies.first()).object().value("uuids").toArray(), QJsonArray{"com.example.echo.key"});
    }
    ASSERT_EQ(answers.rows.size(), 1);
    EXPECT_TRUE(answers.rows.first().contains("Echo"));
    EXPECT_TRUE(QFileInfo(Utilities::getTrevixPluginsPath() + "/com.example.echo.doVideva/manifest.json").isFile());
    // The import went on and listed the scene.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !imported.isEmpty() && imported.last().at(1).toInt() == 100; }, 10000));
}

// A theme bought through the account ends as installed only once the theme import put it in
// place; a damaged archive and a refused theme end with the reason and leave the installed
// theme as it was. Nothing of any of them stays in the download folder or the theme folder's
// temporary places.
TEST_F(AccountContentTest, ABoughtThemeEndsAsInstalledOnlyOnceItIsAndLeavesNoArchiveBehind)
{
    makeWindow();
    KXUser *user = window->user();
    ASSERT_TRUE(user);
    QSignalSpy ended(user, &KXUser::sigRemoveDownloadItem);
    QSignalSpy failed(user, &KXUser::sigDownloadFailed);
    QSignalSpy installed(user, &KXUser::sigProductInstalled);
    QSignalSpy notices(user, &KXUser::sigCreateTmpNotification);
    const QString themes = Utilities::getAppDataLocation() + "/Theme";
    const auto leftovers = [&] {
        QStringList found = QDir(KXUser::downloadFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &entry : QDir(themes).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (entry != QLatin1String("dusk"))
                found.append("Theme/" + entry);
        return found;
    };
    struct Case
    {
        const char *product;
        const char *failure; // empty: installs
    };
    const Case cases[] = {
        {"theme-good", ""},
        {"theme-damaged", "not unpacked"},
        {"theme-refused", "no readable manifest.json"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.product);
        const QString product = QString::fromLatin1(c.product);
        ended.clear();
        failed.clear();
        installed.clear();
        notices.clear();
        user->onGetPlugin(kToken, product);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !ended.isEmpty(); }, 30000));
        EXPECT_EQ(ended.first().at(0).toString(), product);
        if (QByteArray(c.failure).isEmpty()) {
            EXPECT_TRUE(failed.isEmpty());
            EXPECT_EQ(installed.size(), 1);
            if (!installed.isEmpty())
                EXPECT_EQ(QDir::cleanPath(installed.first().at(1).toString()), QDir::cleanPath(themes + "/dusk"));
        } else {
            EXPECT_TRUE(installed.isEmpty()) << "never shown as installed";
            EXPECT_EQ(failed.size(), 1);
            if (!failed.isEmpty()) {
                EXPECT_EQ(failed.first().at(0).toString(), product);
                EXPECT_TRUE(failed.first().at(1).toString().contains(QLatin1String(c.failure)))
                    << failed.first().at(1).toString().toStdString();
            }
            EXPECT_FALSE(notices.isEmpty()) << "the user is told";
            if (!notices.isEmpty())
                EXPECT_TRUE(notices.last().at(1).toString().contains(product));
        }
        // The theme put in place by the first stays through the failures.
        EXPECT_EQ(Utilities::getManifestJsonData(themes + "/dusk").value("Name").toString(), "Dusk");
        EXPECT_EQ(leftovers(), QStringList()) << "the archive and its unpacked files are gone";
    }
}
