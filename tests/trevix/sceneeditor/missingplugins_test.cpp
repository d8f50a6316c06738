// The missing-plug-in check after an import: the reply table, the product query against a
// local HTTPS store, dialogs answered by timers, the cool-down on a fake clock.
#include "sceneeditor/scenemissingpluginsdialog.h"

#include "account/kxhttprequest.h"
#include "common/languageutilities.h"
#include "httpsstandin.h"
#include "model/profiledata.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace {

// Builds a store reply body. The data is written in each case, while an undefined code leaves its
// key out, so a reply without a code can be told from one with a code of 0.
QByteArray reply(const QJsonValue &code, const QJsonValue &data)
{
    QJsonObject root{{"data", data}};
    if (!code.isUndefined())
        root.insert("code", code);
    return QJsonDocument(root).toJson();
}

// Answers the next modal window the check opens: clicks the button with that text.
void answerNextDialog(const QString &buttonText, QStringList *seenRows = nullptr, QString *seenKind = nullptr)
{
    // The check runs its dialogs inside the call and the tests read the outcome as soon as it
    // returns, so the answer has to be armed before the check starts. The timer then fires in the
    // dialog's own event loop.
    auto *poll = new QTimer(qApp);
    // Everything is captured by value, as this function has long returned when the timer fires.
    // The two result pointers must therefore point to objects that outlive the dialog.
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A modal window without the wanted button is left alone and looked at again on the next
        // tick. That lets a test arm two answers at once, one for the first dialog and one for its
        // follow-up.
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->text() == buttonText) {
                // What the dialog that is answered showed.
                if (seenKind)
                    *seenKind = modal->objectName();
                // Read before the click, since the click may close the dialog that owns the
                // labels. Rows are appended, so a list used for two dialogs would hold both.
                if (seenRows)
                    for (QLabel *label : modal->findChildren<QLabel *>(QStringLiteral("pluginName")))
                        seenRows->append(label->text());
                poll->deleteLater();
                button->click();
                // The loop must not go on after the click, because the dialog and the buttons
                // still in the list may be gone by then.
                return;
            }
        }
    });
    poll->start(10);
}

} // namespace

TEST(MissingPluginReply, CodesPricesAndOwnership)
{
    const QStringList ids{"a.one", "a.two", "a.three"};
    struct Row { QByteArray body; bool ok; };
    // A code counts as success as the text "200", as the number 0 or when it is absent. Code 500,
    // data that is an object instead of an array, and a body that is no JSON fail.
    const Row codes[] = {{reply("200", QJsonArray()), true}, {reply(QJsonValue::Undefined, QJsonArray()), true},
                         {reply(0, QJsonArray()), true},     {reply(500, QJsonArray()), false},
                         {reply(200, QJsonObject()), false}, {"not json", false}};
    for (const Row &row : codes)
        EXPECT_EQ(SceneMissingPluginsDialog::parseOnlinePluginReply(row.body, ids).ok, row.ok) << row.body.constData();

    // The first element covers loose types: an id with blanks around it, a numeric product id and
    // a price written as "0.00". The last two share a product id that differs only in case, so
    // three elements must give two rows.
    const QJsonArray data{
        QJsonObject{{"uuids", QJsonArray{" a.one ", "a.two"}}, {"productId", 42}, {"name", "Free"}, {"price", "0.00"}, {"owned", 0}},
        QJsonObject{{"uuid", "a.three"}, {"productId", "p/9"}, {"name", "Paid"}, {"price", 9.9}, {"owned", true}},
        QJsonObject{{"uuid", "a.three"}, {"productId", "P/9"}, {"name", "Duplicate"}},
    };
    const OnlinePluginQueryResult result = SceneMissingPluginsDialog::parseOnlinePluginReply(reply(200, data), ids);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.plugins.size(), 2) << "one row per product, the first element wins";
    // The row takes the first of the product's two ids, trimmed from " a.one " to "a.one".
    EXPECT_EQ(result.plugins.at(0).actionUuid, "a.one");
    EXPECT_EQ(result.plugins.at(0).productId, "42");
    EXPECT_EQ(result.plugins.at(0).status, ReadyToInstall);
    EXPECT_EQ(result.plugins.at(1).status, PurchaseRequired) << "an owned value of true is no 1";
    EXPECT_TRUE(result.plugins.at(1).productPageUrl.endsWith("/product/p%2F9")) << "the id is one encoded segment";
    // An id the store does not mention still gets a row, so the user learns about it, but as an
    // unknown plug-in that cannot be installed.
    const OnlinePluginQueryResult unknown =
        SceneMissingPluginsDialog::parseOnlinePluginReply(reply(200, QJsonArray{}), {"x.y"});
    ASSERT_EQ(unknown.plugins.size(), 1);
    EXPECT_EQ(unknown.plugins.first().status, UnknownPlugin);
    EXPECT_FALSE(unknown.plugins.first().isInstallable());
}

// Runs the check against a local HTTPS server that works on threads of its own. The dialog class
// keeps its state, clock, opener and account in static hooks, so they are set for each test and
// taken back afterwards.
class MissingPluginCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp leaves out the test body, but TearDown still runs, so the stop there is
        // also reached with a server that was not started.
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is missing";
        HttpsStandIn::trust();
        // The tests find buttons by their English text, such as "Install All", so the language is
        // fixed before a dialog can open.
        LanguageUtilities::instance()->initLanguage(QStringLiteral(TREVIX_EDITION));
        ASSERT_TRUE(LanguageUtilities::instance()->setLanguageString(QStringLiteral("en")));
        SceneMissingPluginsDialog::resetState();
        // The check reads its time from the member, so a test moves the cool-down on by adding to
        // it instead of waiting.
        SceneMissingPluginsDialog::setClock([this] { return now; });
        SceneMissingPluginsDialog::setQueryTimeoutMs(10000);
        SceneMissingPluginsDialog::setUrlOpener([this](const QUrl &url) { opened.append(url.toString()); });
        // The first callback supplies the token that is expected in the "satoken" header. The
        // third stands for the installation: it notes the product id and reports success.
        SceneMissingPluginsDialog::setAccount({[] { return QStringLiteral("secret-token"); }, [] { return QStringLiteral("dl"); },
                                               [this](const QString &, const QString &id) {
                                                   installed.append(id);
                                                   return true;
                                               },
                                               {}});
        service.server().Post("/interface/user/productInfo/uuid/query", [this](const httplib::Request &req, httplib::Response &res) {
            {
                // Handlers run on server threads. The lock covers the two lists and is released
                // before the wait below, so a stalled request does not keep another one from
                // recording itself.
                std::lock_guard<std::mutex> lock(mutex);
                bodies.append(QByteArray::fromStdString(req.body));
                tokens.append(QString::fromStdString(req.get_header_value("satoken")));
            }
            // Counted before the wait, so a request the client gives up on is included in the
            // count.
            ++requests;
            while (stall)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(answer.toStdString(), "application/json");
        });
        service.start();
        KXHttpRequest::setServiceUrl(service.base() + QStringLiteral("/"));
        scene = makeScene();
    }
    void TearDown() override
    {
        // Must come before the stop: a handler still in its waiting loop would not end while the
        // flag is set.
        stall = false;
        // The stand-in's handlers use the members after it, which go first: it stops now, so
        // no request still being served (one the client gave up on) writes into them.
        service.stop();
        // Nothing the check keeps (its cool-down timer, clock and opener) calls into this
        // fixture once it is gone.
        SceneMissingPluginsDialog::resetState();
        SceneMissingPluginsDialog::setClock([] { return QDateTime::currentMSecsSinceEpoch(); });
        SceneMissingPluginsDialog::setUrlOpener([](const QUrl &) {});
        SceneMissingPluginsDialog::setAccount({});
    }

    // Writes a scene whose plug-in ids sit in two places. The top manifest names the first id and
    // the touch strip, while the second stands in a page's file. The returned data holds just the
    // top manifest, so the check has to read the page from the folder to find the second id.
    ProfileData makeScene()
    {
        const QString folder = TestEnvironment::currentHome() + QStringLiteral("/scene.riDuzoziv");
        QDir().mkpath(folder + QStringLiteral("/profiles/page.riDuzoziv"));
        const QJsonObject actions{{"0,0", QJsonObject{{"UUID", "com.example.missing.one"}}},
                                  {"1,0", QJsonObject{{"UUID", "touchbar"}}}};
        const QJsonObject manifest{{"Actions", actions}, {"DeviceUUID", "Tazmer"}};
        QFile top(folder + QStringLiteral("/manifest.json"));
        top.open(QIODevice::WriteOnly);
        top.write(QJsonDocument(manifest).toJson());
        QFile page(folder + QStringLiteral("/profiles/page.riDuzoziv/manifest.json"));
        page.open(QIODevice::WriteOnly);
        const QJsonObject settings{{"UUID", "com.example.missing.two"}};
        // This key has no "UUID" of its own; the id is found under its settings.
        const QJsonObject key{{"Settings", settings}};
        const QJsonObject pageActions{{"0,0", key}};
        page.write(QJsonDocument(QJsonObject{{"Actions", pageActions}}).toJson());
        ProfileData data;
        data.folderPath = folder;
        data.DeviceUUID = QStringLiteral("Tazmer");
        data.manifest = QJsonDocument(manifest);
        return data;
    }

    HttpsStandIn service;
    std::mutex mutex;
    QList<QByteArray> bodies;
    QStringList tokens;
    // Written by server threads and read by the test, hence atomic, like the stall flag.
    std::atomic_int requests{0};
    std::atomic_bool stall{false};
    QByteArray answer;
    qint64 now = 1000000;
    QStringList opened;
    QStringList installed;
    ProfileData scene;
};

TEST_F(MissingPluginCheck, TheStoreIsAskedOnceAndInstallAllHandsOverTheFreeProduct)
{
    // Product 7 costs nothing and can be installed. Product 8 costs 4.5 and has to be bought; its
    // reply also offers a local file address, which must not reach the opener.
    answer = reply(200, QJsonArray{QJsonObject{{"uuid", "com.example.missing.one"}, {"productId", "7"}, {"name", "Tour <b>"}, {"price", 0}},
                                   QJsonObject{{"uuid", "com.example.missing.two"}, {"productId", "8"}, {"name", "Pro"}, {"price", "4.5"}, {"download", "file:///etc/passwd"}}});
    QStringList rows;
    answerNextDialog(QStringLiteral("Install All"), &rows);
    // The follow-up dialog lists the purchase-required product.
    QStringList followUpRows;
    // Both answers are armed before the call, because the follow-up dialog opens within the same
    // check. This timer keeps polling past the first dialog until a "Finish" button appears.
    answerNextDialog(QStringLiteral("Finish"), &followUpRows);
    SceneMissingPluginsDialog::checkImportedScene(scene, nullptr);
    ASSERT_EQ(bodies.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(bodies.first()).object();
    EXPECT_EQ(body.value("productType").toInt(), 1);
    QStringList queried;
    for (const QJsonValue &id : body.value("uuids").toArray())
        queried.append(id.toString());
    // The order of the ids in the request is not part of the expectation.
    queried.sort();
    EXPECT_EQ(queried, (QStringList{"com.example.missing.one", "com.example.missing.two"})) << "touchbar is never asked for";
    EXPECT_EQ(tokens.first(), "secret-token");
    EXPECT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.first().contains("Tour &lt;b&gt;")) << "names are escaped";
    EXPECT_EQ(installed, QStringList{"7"});
    ASSERT_EQ(opened.size(), 1) << "the paid product's page; a file address is never opened";
    EXPECT_TRUE(opened.first().startsWith("https://"));
    EXPECT_EQ(followUpRows.size(), 1);

    // Within a minute the same ids are not asked again; afterwards they are.
    SceneMissingPluginsDialog::checkImportedScene(scene, nullptr);
    // No answer was armed for this second check: it must return without a query and without a
    // dialog.
    EXPECT_EQ(requests.load(), 1);
    // The clock goes from 1000000 to 1060001, one millisecond more than a minute after the first
    // query.
    now += 60001;
    // With an empty list both ids are unknown, and the dialog that reports this is closed with
    // "OK".
    answer = reply(200, QJsonArray{});
    answerNextDialog(QStringLiteral("OK"));
    SceneMissingPluginsDialog::checkImportedScene(scene, nullptr);
    EXPECT_EQ(requests.load(), 2);
}

TEST_F(MissingPluginCheck, ANoAnswerWithinTheWaitOffersARetry)
{
    stall = true;
    // Long enough for the stalled request to reach the stand-in on a busy machine.
    SceneMissingPluginsDialog::setQueryTimeoutMs(1500);
    QString kind;
    answerNextDialog(QStringLiteral("Not Now"), nullptr, &kind);
    SceneMissingPluginsDialog::checkImportedScene(scene, nullptr);
    EXPECT_EQ(kind, QStringLiteral("missingPluginsRetry"));
    stall = false;
    // Declining released the ids: the next import asks again at once (and its answer is
    // waited for as long as in the other tests: a failed query would open the retry box, which
    // the answer below does not close).
    SceneMissingPluginsDialog::setQueryTimeoutMs(10000);
    // The next count is compared with this one, so the expectation covers just the request of the
    // second import.
    const int before = requests.load();
    answer = reply(200, QJsonArray{});
    answerNextDialog(QStringLiteral("OK"));
    SceneMissingPluginsDialog::checkImportedScene(scene, nullptr);
    EXPECT_EQ(requests.load(), before + 1);
}

TEST_F(MissingPluginCheck, OneActionsPluginIsAskedForAndOfferedWithoutTheCoolDown)
{
    answer = reply(200, QJsonArray{QJsonObject{{"uuid", "com.example.one.action"}, {"productId", "12"}, {"name", "One"}, {"price", 0}}});
    QStringList rows;
    QString kind;
    answerNextDialog(QStringLiteral("Install All"), &rows, &kind);
    // The blanks around the id must be gone in the query checked below.
    SceneMissingPluginsDialog::showPluginForActionUuid(QStringLiteral(" com.example.one.action "), QStringLiteral("Tazmer"), nullptr);
    ASSERT_EQ(bodies.size(), 1);
    const QJsonArray queried = QJsonDocument::fromJson(bodies.first()).object().value("uuids").toArray();
    EXPECT_EQ(queried, (QJsonArray{"com.example.one.action"}));
    EXPECT_EQ(kind, "missingPlugins");
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(installed, QStringList{"12"});

    // Asked again at once (a user's click is no import), and never for the touch strip or nothing.
    answerNextDialog(QStringLiteral("Install All"));
    // The clock has not moved since the first call, so a cool-down would have suppressed this
    // query.
    SceneMissingPluginsDialog::showPluginForActionUuid(QStringLiteral("com.example.one.action"), QStringLiteral("Tazmer"), nullptr);
    EXPECT_EQ(requests.load(), 2);
    // No answer is armed for these two calls. A dialog opened by either would wait for a click
    // nobody makes.
    SceneMissingPluginsDialog::showPluginForActionUuid(QStringLiteral("touchbar"), QStringLiteral("Tazmer"), nullptr);
    SceneMissingPluginsDialog::showPluginForActionUuid(QStringLiteral("  "), QStringLiteral("Tazmer"), nullptr);
    EXPECT_EQ(requests.load(), 2);
}
