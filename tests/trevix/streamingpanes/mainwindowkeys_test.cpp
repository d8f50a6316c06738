// Streaming keys in the main window on a simulated device: a YouTube viewers key press
// travels through the main window's wiring to the YouTube pane (on the HTTPS stand-ins of
// Google's endpoints) and the count comes back into the key's image on the device.
#include "../mainwindow/mainwindowfixture.h"
#include "../streaming/googlestandin.h"
#include "youtubesignin.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/desktoplauncher.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/qtaeshandler.h"
#include "model/actiondata.h"
#include "streamingpanes/youtubepluginwidget.h"

#include <QTcpServer>

namespace {

const QString kViewers = QStringLiteral("com.quenby.trevix.youtube.viewers");

class StreamingKeysWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        QtAESHandler::setSecretServiceEnabled(false);
        GoogleStandIn::trust();
        google = std::make_unique<GoogleStandIn>();
        DesktopLauncher::setUrlHandler([this](const QUrl &url) {
            opened << url;
            return true;
        });
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        configuration.clientId = QStringLiteral("client-id");
        configuration.clientSecret = QStringLiteral("client-secret");
        configuration.authorizationUrl = QUrl(google->base() + QStringLiteral("/consent"));
        configuration.tokenUrl = QUrl(google->base() + QStringLiteral("/token"));
        configuration.googleApiUrl = QUrl(google->base());
        configuration.youtubeApiUrl = QUrl(google->base() + QStringLiteral("/"));
        configuration.redirectPort = probe.serverPort();
        // The inspector's YouTube pane speaks to the stand-ins.
        previousFactory = KXYouTubePaneHost::factory();
        KXYouTubePaneHost::factory() = [this](QWidget *parent) -> KXYouTubePaneHost * {
            return new YouTubePluginWidget(configuration, parent);
        };
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        if (previousFactory)
            KXYouTubePaneHost::factory() = previousFactory;
        DesktopLauncher::setUrlHandler({});
    }

    QList<KXActionCanvasLabel *> showPadKeys()
    {
        simulated = attach(QStringLiteral("Tazmer"), QStringLiteral("KEY1"));
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("KEY1"));
        makeWindow();
        window->connectToDevices();
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget() != nullptr; }, kWaitMs));
        return window->canvas()->getAllActionCanvasLabel();
    }
    // The last key image the device received for the key at this location, once it is idle.
    QByteArray lastImageAt(int location)
    {
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [this] {
                KXDeviceDisplayWidget *view = window->canvas()->currentDeviceWidget();
                return !view || !view->getCurrentDevice() || !view->getCurrentDevice()->isBusy();
            },
            kWaitMs));
        QByteArray payload;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == location)
                payload = request.record.payload;
        return payload;
    }

    std::unique_ptr<GoogleStandIn> google;
    YouTube::Configuration configuration;
    std::function<KXYouTubePaneHost *(QWidget *)> previousFactory;
    QList<QUrl> opened;
    std::shared_ptr<KXSimulatedDevice> simulated;
};

TEST_F(StreamingKeysWindowTest, AViewersKeyPressShowsTheCountInTheKeysImageOnTheDevice)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 2);
    auto *pane = window->inspector()->findChild<YouTubePluginWidget *>();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(signInYouTubePane(*pane, opened));

    KXActionCanvasLabel *viewers = keys.at(0);
    viewers->AddAction(ActionData(QJsonObject{{"UUID", kViewers}, {"Name", "Viewers"}}));
    viewers->sendThisPixmap();
    const QByteArray before = lastImageAt(viewers->getLocation());
    ASSERT_FALSE(before.isEmpty()) << "the key's image reached the device";
    simulated->clearRequests();

    // What a press of the key emits.
    emit viewers->sigGetYouTubeViewersCounts();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return viewers->getTmpDisplayString() == QStringLiteral("1234"); }, 15000));
    const QByteArray after = lastImageAt(viewers->getLocation());
    ASSERT_FALSE(after.isEmpty()) << "the count was sent to the device";
    EXPECT_NE(after, before) << "the image shows the count";
    // The same picture sent again is the same bytes: the difference above is the count.
    simulated->clearRequests();
    viewers->sendThisPixmap();
    EXPECT_EQ(lastImageAt(viewers->getLocation()), after);
    EXPECT_EQ(keys.at(1)->getTmpDisplayString(), QString()) << "a key of another action ignores the count";
}

} // namespace
