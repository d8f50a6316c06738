// A signed-in user's purchase through the whole window: a sign-in link hands over the token
// and the account button shows the user; a plug-in link, once confirmed, downloads a real
// Node.js plug-in from an HTTPS stand-in of the account service with a row in the download
// list, installs it, the plug-in manager starts it, it registers with the plug-in server,
// the action list shows it and the bell tells of it. A key-pad pack goes into a slot of a
// simulated Lorva pad, a key-cap skin to the keyboard's skin page.
#include "mainwindowfixture.h"

#include "account/kxuser.h"
#include "account/kxuserbutton.h"
#include "actionlist/actionlistroles.h"
#include "actionlist/kxactiontreewidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/lorvadialogs.h"
#include "httpsstandin.h"
#include "keycapskins/kxskintransferwidget.h"
#include "keycapskins/varnokprokeycapskinwidget.h"
#include "settings/kxsetting.h"
#include "kxlibrary/qtaeshandler.h"
#include "mainwindow/kxpropertyanimationtips.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "rawzip.h"
#include "store/download/downloader.h"
#include "storewindow/kxdownloadprogresswidget.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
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

    static QByteArray png(const QColor &colour, int side = 8)
    {
        QImage picture(side, side, QImage::Format_ARGB32);
        picture.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }

    // The shop's packs: a Lorva key-pad pack ("neon": its manifest, the two previews and the
    // 66 style pictures in "Keycap Skin", the 22 keyboard pictures beside them) and a Varnok
    // key-cap skin ("frost": twelve key caps in its manifest).
    static QByteArray packArchive(const std::string &product)
    {
        QList<QPair<QByteArray, QByteArray>> entries;
        if (product == "pad-neon") {
            entries.emplaceBack("neon/manifest.json", R"({"lang": {"en_name": "Neon", "zh_name": "Neon"}})");
            for (int i = 0; i < 68; ++i)
                entries.emplaceBack("neon/Keycap Skin/" + (i < 2 ? QByteArray(i ? "0_0" : "0") : QByteArray::number(i)) + ".png",
                                    png(QColor::fromHsv(i * 5, 200, 200)));
            for (int i = 1; i <= 22; ++i)
                entries.emplaceBack("neon/Keycap Skin/keyboard/" + QByteArray::number(i) + ".png", png(Qt::green));
        } else {
            QJsonArray keycaps;
            for (int i = 1; i <= 12; ++i) {
                keycaps.append(QJsonObject{{"name", QStringLiteral("k%1").arg(i)}, {"path", QStringLiteral("%1.png").arg(i)}});
                entries.emplaceBack("frost/" + QByteArray::number(i) + ".png", png(Qt::white));
            }
            entries.emplaceBack("frost/manifest.json", QJsonDocument(QJsonObject{{"Name", "Frost"}, {"keycaps", keycaps}}).toJson());
        }
        return RawZip::zipWith(entries);
    }

    void serve()
    {
        auto &server = service.server();
        server.Get(R"(/interface/user/productInfo/get/((pad|skin)-[a-z]+))", [this](const httplib::Request &req, httplib::Response &res) {
            const QString product = QString::fromStdString(req.matches[1]);
            const QJsonObject data{{"fileName", product + ".zip"},
                                   {"title", product == "pad-neon" ? "Neon Pad" : "Frost Skin"},
                                   {"downloadUrl", service.base() + "/files/" + product + ".zip"}};
            res.set_content(QJsonDocument(QJsonObject{{"data", data}}).toJson().toStdString(), "application/json");
        });
        server.Get(R"(/files/((pad|skin)-[a-z]+)\.zip)", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content(packArchive(req.matches[1]).toStdString(), "application/zip");
        });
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
            res.set_content(png(Qt::red, 16).toStdString(), "image/png");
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

// A number-keycap link on a shown Lorva pad: the download is installed as a key-pad pack, the
// pad's view asks before a slot is replaced, lets the user choose the slot, sends all 88
// pictures into it with key presses dropped meanwhile, records the slot and confirms.
TEST_F(AccountContentTest, ANumberKeycapDownloadGoesIntoTheChosenSlotOfTheShownLorvaPad)
{
    const QString serial = QStringLiteral("LORVA-PACK");
    auto lorva = attach(QStringLiteral("Orvo-Lorva"), serial);
    Utilities::saveCurrentDevice(QStringLiteral("Orvo-Lorva"));
    Utilities::saveCurrentSerialNumber(serial);
    const QString skinSettings = Utilities::getAppDataLocation() + QStringLiteral("/skin.plist");
    QSettings(skinSettings, QSettings::IniFormat).remove(QStringLiteral("Lorva"));
    makeWindow();
    window->setOpenConfirmation([](const QString &, const QString &) { return true; });
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget() != nullptr; }, kWaitMs));
    KXDeviceDisplayWidget *view = window->canvas()->currentDeviceWidget();
    auto *panel = dynamic_cast<KXSKinTransferWidget *>(view->keyStylePanel());
    ASSERT_TRUE(panel);
    panel->setSleeper([](int) {});

    // The user answers the question, picks the third slot and acknowledges the end.
    bool asked = false;
    QStringList offered;
    bool confirmed = false;
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto *question = qobject_cast<LorvaCustomMessageBox *>(widget)) {
                asked = true;
                question->accept();
            } else if (auto *choice = qobject_cast<QInputDialog *>(widget)) {
                offered = choice->comboBoxItems();
                choice->setTextValue(offered.value(2));
                choice->accept();
            } else if (auto *done = qobject_cast<OkDialog *>(widget)) {
                confirmed = true;
                done->accept();
            }
        }
    });
    answers.start(5);
    lorva->clearRequests();
    window->restoreWindow("Trevix;trevix://portal.example/buy?event=getTrevixNumberKeycap&productID=pad-neon&token=" + kToken);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return confirmed; }, 60000));

    EXPECT_TRUE(asked);
    EXPECT_EQ(offered, (QStringList{"Style_1", "Style_2", "Style_3", "Style_4", "Style_5"}));
    EXPECT_TRUE(QFileInfo(Utilities::getAppDataLocation() + "/keycap/neon/Keycap Skin/keyboard/22.png").isFile());
    EXPECT_EQ(view->lorvaDisplayMode(), 0xBB);
    EXPECT_EQ(panel->getTtcomboBox()->itemText(2), QStringLiteral("Neon Pad"));
    EXPECT_EQ(panel->slotFolders().value(2), QStringLiteral("neon"));
    EXPECT_EQ(QSettings(skinSettings, QSettings::IniFormat).value(QStringLiteral("Lorva/diyStyle_2")).toString(),
              QStringLiteral("neon"));
    EXPECT_EQ(panel->getTtcomboBox()->currentIndex(), 2);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([view] { return !view->currentController()->isBusy(); }, kWaitMs));
    // Every picture went to slot 3 behind its header.
    QMap<int, int> perSet;
    for (const KXSimulatedRequest &request : lorva->requests()) {
        const QByteArray &payload = request.record.payload;
        if (payload.startsWith(QByteArray("CRT\0\xFFLOG", 8)) && payload.size() == 1024) {
            EXPECT_EQ(int(quint8(payload.at(13))), 3);
            ++perSet[int(quint8(payload.at(12)))];
        }
    }
    EXPECT_EQ(perSet, (QMap<int, int>{{0x11, 36}, {0x1F, 22}, {0xFF, 30}}));
    // The pad takes key presses again.
    QSignalSpy keys(view, &KXDeviceDisplayWidget::sigDeviceKeyEvent);
    lorva->injectKeyEvent(3, 1);
    EXPECT_TRUE(keys.count() > 0 || keys.wait(kWaitMs));
}

// A Varnok key-cap skin bought through the account reaches the settings window's key-cap skin
// page, which lists it and records it in a slot.
TEST_F(AccountContentTest, AKeycapSkinDownloadReachesTheKeyboardsSkinPage)
{
    Utilities::saveCurrentDevice(QStringLiteral("VarnokPro"));
    makeWindow();
    KXSetting *settings = window->settingWindow();
    ASSERT_TRUE(settings);
    auto *page = settings->findChild<VarnokProKeycapSkinWidget *>();
    ASSERT_TRUE(page);
    page->runDialog = [](QDialog *) { return int(QDialog::Accepted); }; // a full chooser replaces its first slot
    const auto listed = [page] {
        for (int i = 0; i < page->skinComboBox()->count(); ++i)
            if (page->skinComboBox()->itemText(i) == QLatin1String("Frost"))
                return i;
        return -1;
    };
    window->user()->onGetVarnokKeycap(kToken, QStringLiteral("skin-frost"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return listed() >= 0; }, 30000));
    EXPECT_TRUE(QFileInfo(Utilities::getAppDataLocation() + "/varnokkeycap/frost/manifest.json").isFile());
    QSettings slotFile(Utilities::getAppDataLocation() + QStringLiteral("/varnokskin.plist"), QSettings::IniFormat);
    EXPECT_TRUE(slotFile.allKeys().contains(QStringLiteral("VarnokPro/%1").arg(listed() + 1)));
    EXPECT_EQ(slotFile.value(QStringLiteral("VarnokPro/%1").arg(listed() + 1)).toString(), QStringLiteral("frost"));
}

// The account's notices come up in the floating tip long enough to be read: a link that names
// no valid product says so there, and stays in sight for three seconds.
TEST_F(AccountContentTest, TheAccountsNoticeStaysInTheFloatingTipLongEnoughToRead)
{
    makeWindow();
    window->setOpenConfirmation([](const QString &, const QString &) { return true; });
    window->resize(1200, 800);
    window->show();
    KXPropertyAnimationTips *tip = window->animationTips();
    ASSERT_NE(tip, nullptr);
    window->restoreWindow("Trevix;trevix://portal.example/buy?event=getTrevixPlugin&productID=bad%20id!&token=" + kToken);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([tip] { return tip->isVisible() && tip->dwellTimer()->isActive(); },
                                                    kWaitMs));
    EXPECT_EQ(tip->secondTextLabel()->text(), QStringLiteral("The link names no valid product; nothing was downloaded."));
    EXPECT_EQ(tip->displayTime(), KXUser::kNoticeDisplayMs);
    EXPECT_GE(tip->dwellTimer()->interval(), 3000);
}
