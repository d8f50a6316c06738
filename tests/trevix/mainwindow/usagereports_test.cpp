// The main window's device report: a simulated device connects and, with consent, the usage
// service hears of it with the device's own ids; without an answer to the question, nothing.
#include "mainwindowfixture.h"

#include "account/kxhttprequest.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "httpsstandin.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace {

// A local HTTPS server in place of the usage service. It records the path and JSON body of each
// POST and makes itself the service address. The handler runs on the server's threads while the
// test reads from its own, so the mutex guards the list.
class UsageService
{
public:
    UsageService()
    {
        HttpsStandIn::trust();
        // The pattern matches any path, so a report sent to a wrong one is recorded too and fails
        // the test's path check.
        m_server.server().Post(R"(/.*)", [this](const httplib::Request &req, httplib::Response &) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A body that is not a JSON object is recorded as an empty object.
            m_requests.append({QString::fromStdString(req.path),
                               QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object()});
        });
        m_server.start();
        KXHttpRequest::setServiceUrl(m_server.base());
    }
    // The server has to stop before the members go: the list and the mutex are destroyed ahead of
    // m_server, and a handler still running would use them.
    ~UsageService() { m_server.stop(); }
    QList<QPair<QString, QJsonObject>> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copy is made while the lock is still held.
        return m_requests;
    }

private:
    HttpsStandIn m_server;
    std::mutex m_mutex;
    QList<QPair<QString, QJsonObject>> m_requests;
};

} // namespace

TEST_F(MainWindowTest, AConnectedDeviceIsReportedWithItsIdsOnlyWithConsent)
{
    if (!HttpsStandIn::available())
        GTEST_SKIP() << "openssl is needed to make the test certificate";
    for (const bool agreed : {true, false}) {
        UsageService service;
        // The second round has no stored answer at all, which is not the same as a stored refusal.
        if (agreed)
            KXUserInfoAndDeviceInfoUpload::setConsent(true);
        else
            Utilities::removeSettingsValue(QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState"));
        const KXSimulatedDeviceModel model = modelFor(QStringLiteral("Tazmer"), QStringLiteral("SER-U"));
        makeWindow();
        KXSimulatedDeviceHub::instance().attach(model);
        window->connectToDevices();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] {
            return window->sceneBar()->deviceLabels().contains(Trevix::deviceLabel(QStringLiteral("Tazmer"), QStringLiteral("SER-U")));
        },
                                                        kWaitMs));
        // Without this wait the unanswered round could pass merely because a report was still on
        // its way.
        KXUserInfoAndDeviceInfoUpload::instance()->waitForReports();
        const auto requests = service.requests();
        if (!agreed) {
            EXPECT_TRUE(requests.isEmpty());
        } else {
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests.first().first, QStringLiteral("/interface/usage/device/add"));
            EXPECT_EQ(requests.first().second.value("pidvid").toString(),
                      KXUserInfoAndDeviceInfoUpload::pidvid(model.vendorId, model.productId));
            EXPECT_EQ(requests.first().second.value("serialNumber").toString(), QStringLiteral("SER-U"));
            EXPECT_EQ(requests.first().second.value("platform").toString(), QStringLiteral("linux"));
        }
        // The window goes first, while the service, which lives until the end of the round, is
        // still up. Detaching the device then lets the next round attach the same serial number
        // afresh.
        window.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }
}
