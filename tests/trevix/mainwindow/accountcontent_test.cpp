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
#include <QBuffer>
#include <QCryptographicHash>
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

    void serve()
    {
        auto &server = service.server();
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
