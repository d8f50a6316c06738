// The Varnokpro keyboard's page in the embedded browser on a real display: its query bridge
// answers in upper case, and a page hidden long enough gives its browser back and loads
// again when shown, also when its device view shows it for a keyboard scene.
#include "testenvironment.h"

#include "deviceview/kxdevicedisplaywidget.h"
#include "fakelayoutsetting.h"
#include "scenetestsupport.h"
#include "sceneeditor/kxpages.h"
#include "simulatedviewtest.h"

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

// The page's local copy, and no update information to fetch.
void installPage()
{
    VarnokproWebWidget::setUpdateInformationAddress(QStringLiteral("none"));
    TestEnvironment::writeFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/index.html"), kPage);
    TestEnvironment::writeFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/version.json"),
                               QJsonDocument(QJsonObject{{"version", "1.0.0"}}).toJson());
}

class VarnokWebPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        installPage();
    }
    void TearDown() override { VarnokproWebWidget::setUpdateInformationAddress(QString()); }
};

// The page in the device view of a simulated Varnokpro keyboard, which shows it for keyboard
// scenes and hides it for the others.
class VarnokWebPageInItsView : public SimulatedViewTest<SceneTest::StoreTest>
{
protected:
    void SetUp() override
    {
        installPage();
        SimulatedViewTest<SceneTest::StoreTest>::SetUp();
    }
    void TearDown() override
    {
        SimulatedViewTest<SceneTest::StoreTest>::TearDown();
        VarnokproWebWidget::setUpdateInformationAddress(QString());
    }

    // Makes a main scene (a keyboard scene: its manifest says "IsKeyBoard"), makes it the
    // view's current one and lets the view follow it.
    void switchToScene(int index, bool keyboard)
    {
        QJsonObject manifest = SceneTest::basicManifest();
        if (keyboard)
            manifest.insert(QStringLiteral("IsKeyBoard"), true);
        const QString name = SceneTest::sceneName(index);
        const QString folder = QDir::toNativeSeparators(SceneTest::makeMainScene(name, manifest));
        ASSERT_FALSE(store->loadProfile(name).manifest.isEmpty());
        KXPages *pages = view->pageBar();
        pages->setCurrentMainProfileName(QFileInfo(folder).fileName());
        pages->setCurrentMainProfilePath(folder);
        pages->setCurrentProfileName(QFileInfo(folder).fileName());
        pages->setCurrentProfilePath(folder);
        view->updateKeyBoardWeb();
    }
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

// The view holds the page as a plain widget: showing it again for a keyboard scene, after a
// normal scene hid it long enough to release its browser, loads the page again.
TEST_F(VarnokWebPageInItsView, AKeyboardSceneShowsThePageWithABrowserAgain)
{
    openView(QStringLiteral("VarnokProEU"));
    FakeLayoutSetting setting;
    VarnokproWebWidget page(QStringLiteral("VarnokProEU"), view->viewSerialNumber(), view.get());
    page.setReleaseDelay(20);
    view->setKeyboardWebWidget(&page);
    view->show();

    switchToScene(1, true);
    ASSERT_TRUE(page.isVisible());
    page.init(QStringLiteral("VarnokProEU"), view->viewSerialNumber());
    const QPointer<QtCefViewWidget> first = page.webView();
    ASSERT_TRUE(first);

    switchToScene(2, false);
    EXPECT_FALSE(page.isVisible());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !first; }, 10000));

    switchToScene(3, true);
    EXPECT_TRUE(page.isVisible());
    EXPECT_FALSE(page.idleTimer()->isActive());
    ASSERT_NE(page.webView(), nullptr);
    EXPECT_EQ(page.webView()->url(), page.pageAddress());
}
