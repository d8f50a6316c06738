// The Varnokpro keyboard's page in the embedded browser on a real display: its query bridge
// answers in upper case, and a page hidden long enough gives its browser back and loads
// again when shown.
#include "testenvironment.h"

#include "pluginmanager/qtcefviewwidget.h"
#include "screendevices/varnokpro/varnokprowebwidget.h"
#include "webengine/webengineview.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs before main, so the browser sees it when it starts.
const bool g_browserPrepared = [] {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    return true;
}();

const char kPage[] = R"(<html><head><title>waiting</title></head><body><script>
new QWebChannel(qt.webChannelTransport, function (channel) {
    var bridge = channel.objects.CallBridge;
    bridge.sigQueryResponse.connect(function (id, ok, text, code) {
        document.title = "answer:" + id + ":" + ok + ":" + text + ":" + code + ":" + location.search;
    });
    bridge.query(7, "hello keyboard");
});
</script></body></html>)";

class VarnokWebPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        VarnokproWebWidget::setUpdateInformationAddress(QStringLiteral("none"));
        TestEnvironment::writeFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/index.html"), kPage);
        TestEnvironment::writeFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/version.json"),
                                   QJsonDocument(QJsonObject{{"version", "1.0.0"}}).toJson());
    }
    void TearDown() override { VarnokproWebWidget::setUpdateInformationAddress(QString()); }
};

} // namespace

// The title of the page a view shows.
QString titleOf(const QtCefViewWidget *view)
{
    const TrevixWebEngineView *browser = WebEngineViewEngine::viewOf(view);
    return browser ? browser->title() : QString();
}

TEST_F(VarnokWebPage, TheQueryBridgeAnswersInUpperCase)
{
    VarnokproWebWidget widget(QStringLiteral("VarnokproWUS"), QStringLiteral("SN 1"));
    widget.resize(800, 400);
    widget.show();
    widget.init(QStringLiteral("VarnokproWUS"), QStringLiteral("SN 1"));
    ASSERT_NE(widget.webView(), nullptr);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return titleOf(widget.webView()).startsWith(QLatin1String("answer:")); }, 60000))
        << titleOf(widget.webView()).toStdString();
    EXPECT_EQ(titleOf(widget.webView()),
              QStringLiteral("answer:7:true:HELLO KEYBOARD:0:?serialNumber=SN%201&deviceUUID=VarnokproWUS"));
}

TEST_F(VarnokWebPage, AHiddenPageReleasesItsBrowserAndLoadsAgainWhenShown)
{
    VarnokproWebWidget widget(QStringLiteral("VarnokproWUS"), QStringLiteral("SN-2"));
    widget.show();
    widget.init(QStringLiteral("VarnokproWUS"), QStringLiteral("SN-2"));
    const QPointer<QtCefViewWidget> first = widget.webView();
    ASSERT_TRUE(first);
    widget.setReleaseDelay(20);
    // Shown again in time: the same browser.
    widget.hideWidget();
    EXPECT_TRUE(widget.idleTimer()->isActive());
    widget.show();
    EXPECT_FALSE(widget.idleTimer()->isActive());
    EXPECT_EQ(widget.webView(), first.data());
    // Hidden for longer: the browser goes, and showing makes a new one on the same page.
    widget.hideWidget();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !first; }, 10000));
    EXPECT_EQ(widget.webView(), nullptr);
    widget.show();
    ASSERT_NE(widget.webView(), nullptr);
    EXPECT_EQ(widget.webView()->url(), widget.pageAddress());
}

// Without a page to show, the view shows its own message in place of the browser, never the
// engine's error page.
TEST_F(VarnokWebPage, APageThatCannotBeShownGivesTheViewsOwnMessage)
{
    QDir(VarnokproWebWidget::pageFolder()).removeRecursively();
    VarnokproWebWidget::setShippedCopyFolder(TestEnvironment::currentHome() + QStringLiteral("/no-shipped-page"));
    {
        VarnokproWebWidget widget(QStringLiteral("VarnokproWUS"), QStringLiteral("SN-3"));
        widget.resize(800, 300);
        widget.show();
        widget.init(QStringLiteral("VarnokproWUS"), QStringLiteral("SN-3"));
        EXPECT_EQ(widget.webView(), nullptr);
        ASSERT_NE(widget.unavailableMessage(), nullptr);
        EXPECT_TRUE(widget.unavailableMessage()->isVisible());
        EXPECT_FALSE(widget.unavailableMessage()->text().isEmpty());
        const QString folder = qEnvironmentVariable("TREVIX_TEST_SCREENSHOTS");
        if (!folder.isEmpty())
            widget.grab().save(folder + "/varnok-page-unavailable.png");
    }
    VarnokproWebWidget::setShippedCopyFolder(QString());
}
