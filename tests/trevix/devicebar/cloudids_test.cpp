// The cloud ids of the keyboard families against a local HTTPS service, and the portal's scene
// page that the section's web button opens with them.
#include "devicebarfixture.h"

#include "openedurls.h"
#include "kxlibrary/qtaeshandler.h"
#include "httpsstandin.h"

#include <QUrl>

#include <mutex>

using namespace DeviceBarTest;

namespace {

const QString kToken = QStringLiteral("tok-91c2");
const QString kPortal = QStringLiteral("https://portal.trevix.test");

class CloudIdsTest : public SceneBarTest
{
protected:
    void SetUp() override
    {
        SceneBarTest::SetUp();
        REQUIRE_HTTPS_STAND_IN();
        QtAESHandler::setSecretServiceEnabled(false);
        Utilities::saveUserToken(kToken);
        service.server().Post("/interface/user/productInfo/productDeviceList",
                              [this](const httplib::Request &req, httplib::Response &res) {
                                  std::lock_guard lock(mutex);
                                  types.push_back(QString::fromStdString(req.get_param_value("type")));
                                  tokens.push_back(QString::fromStdString(req.get_header_value("satoken")));
                                  res.status = status;
                                  res.set_content(reply.toStdString(), "application/json");
                              });
        service.start();
        KXHttpRequest::setServiceUrl(service.base());
        Utilities::setSettingsValue(QStringLiteral("Account/PortalUrl"), kPortal);
        makeBar();
    }
    void TearDown() override
    {
        service.stop();
        Utilities::removeUserToken();
        QtAESHandler::setSecretServiceEnabled(true);
        SceneBarTest::TearDown();
    }

    int requests()
    {
        std::lock_guard lock(mutex);
        return int(types.size());
    }
    void answerAndWait(const QString &model)
    {
        bar->getDeviceInfo(model);
        ASSERT_TRUE(SceneTest::processEventsUntil([&] { return !bar->cloudRequestPending(model); }));
    }

    HttpsStandIn service;
    std::mutex mutex;
    std::vector<QString> types;
    std::vector<QString> tokens;
    int status = 200;
    QString reply;
};

} // namespace

TEST_F(CloudIdsTest, TheLastMatchingDeviceTypeGivesTheIdAndThePageUsesIt)
{
    OpenedUrls opened;
    // Before any reply: the section's default ids.
    bar->openSceneWebPage(QStringLiteral("Tolvane"), QStringLiteral("290,291,292"));
    ASSERT_TRUE(opened.wait());
    EXPECT_EQ(opened.take(), QStringList{kPortal + "/polvek/scene?deviceIds=290,291,292"});

    reply = QStringLiteral(R"({"code": 200, "data": [{"deviceUuid": "Tolvane", "id": "41"},
                                                     {"deviceUuid": "Varnok", "id": "7"},
                                                     {"deviceUuid": "Tolvane", "id": "4 2&x"}]})");
    answerAndWait(QStringLiteral("Tolvane"));
    ASSERT_EQ(requests(), 1);
    EXPECT_EQ(types.front(), QStringLiteral("8"));
    EXPECT_EQ(tokens.front(), kToken);
    EXPECT_EQ(bar->cloudDeviceIds().value(QStringLiteral("Tolvane")), QStringLiteral("4 2&x"));
    bar->openSceneWebPage(QStringLiteral("Tolvane"), QStringLiteral("290,291,292"));
    ASSERT_TRUE(opened.wait());
    EXPECT_EQ(opened.take(), QStringList{QUrl(kPortal + "/polvek/scene?deviceIds=4%202%26x").toString()})
        << "the id is percent-encoded";

    // Another family asks with type 5.
    reply = QStringLiteral(R"({"code": 200, "data": []})");
    answerAndWait(QStringLiteral("Tazmer"));
    EXPECT_EQ(types.back(), QStringLiteral("5"));
}

TEST_F(CloudIdsTest, FailuresAndNumericIdsStoreNothingUseful)
{
    struct Case
    {
        const char *model; // one model of the family per case: an id once stored stays
        int status;
        const char *body;
        bool stored;
    };
    const QList<Case> cases{
        {"VarnokProEU", 200, R"({"code": 500, "data": [{"deviceUuid": "Varnok", "id": "9"}]})", false},
        // An error status is a failed transfer, whatever its body claims.
        {"VarnokProUS", 500, R"({"code": 200, "data": [{"deviceUuid": "Varnok", "id": "9"}]})", false},
        {"VarnokProWUS", 200, "not json", false},
        {"VarnokPro", 200, R"({"code": 200, "data": [{"deviceUuid": "Varnok", "id": 12}]})", true},
    };
    for (const Case &c : cases) {
        status = c.status;
        reply = QLatin1String(c.body);
        answerAndWait(QLatin1String(c.model));
        EXPECT_EQ(bar->cloudDeviceIds().contains(QLatin1String(c.model)), c.stored) << c.body;
    }
    EXPECT_EQ(bar->cloudDeviceIds().value(QStringLiteral("VarnokPro")), QString()) << "a numeric id is no id";
    OpenedUrls opened;
    bar->openSceneWebPage(QStringLiteral("VarnokPro"), QStringLiteral("264,265,266"));
    ASSERT_TRUE(opened.wait());
    EXPECT_EQ(opened.take(), QStringList{kPortal + "/polvek/scene?deviceIds="});
}

TEST_F(CloudIdsTest, OneRequestPerModelAtATimeAndNoneWithoutAToken)
{
    reply = QStringLiteral(R"({"code": 200, "data": []})");
    bar->getDeviceInfo(QStringLiteral("VarnokPro"));
    bar->getDeviceInfo(QStringLiteral("VarnokPro"));
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return !bar->cloudRequestPending(QStringLiteral("VarnokPro")); }));
    EXPECT_EQ(requests(), 1);

    // A rebuild of a keyboard with several scenes asks once.
    showDevice(QStringLiteral("VarnokPro"), QStringLiteral("KB-1"));
    for (const char *name : {"A", "B", "C"})
        addScene(QStringLiteral("VarnokPro"), QStringLiteral("KB-1"), QLatin1String(name));
    bar->initProfileWidgetDisplay(QStringLiteral("VarnokPro"));
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return !bar->cloudRequestPending(QStringLiteral("VarnokPro")); }));
    EXPECT_EQ(requests(), 2);

    Utilities::removeUserToken();
    bar->getDeviceInfo(QStringLiteral("Tolvane"));
    EXPECT_FALSE(bar->cloudRequestPending(QStringLiteral("Tolvane")));
    EXPECT_EQ(requests(), 2);
}

TEST_F(CloudIdsTest, ThePortalMustBeHttps)
{
    OpenedUrls opened;
    Utilities::setSettingsValue(QStringLiteral("Account/PortalUrl"), QStringLiteral("http://portal.trevix.test"));
    EXPECT_FALSE(bar->openSceneWebPage(QStringLiteral("Tolvane"), QStringLiteral("290,291,292")));
    EXPECT_EQ(opened.size(), 0);
}
