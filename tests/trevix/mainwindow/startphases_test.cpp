// The constructor's start phases and marker, and what the next start does after a start
// that died in phase 3 or 4.
#include "mainwindowfixture.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "webengine/webengineview.h"

#include <QFileInfo>
#include <QProcess>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Runs start with an observer installed and returns the phases it reported, in order. The observer
// is static on Trevix, not tied to one window, so phases of a window still being constructed are
// caught as well.
QList<int> recordPhases(std::function<void()> start)
{
    QList<int> phases;
    Trevix::setStartPhaseObserver([&phases](int phase) {
        // Numbers from 10 up reach the same observer and are dropped, so the expected lists hold
        // single-digit phases alone.
        if (phase < 10)
            phases.append(phase);
    });
    start();
    // The observer writes to the local list by reference: left installed, it would append to a
    // list that is gone once this function returns.
    Trevix::setStartPhaseObserver(nullptr);
    return phases;
}

// Runs the helper program as a process of its own, so its death leaves the test process alive to
// look at what it left behind. Returns its exit code, or -1 when it cannot be started or runs
// longer than 60 seconds.
int runHelper(const QString &where)
{
    QProcess helper;
    helper.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_mainwindow_helper"), {where});
    if (!helper.waitForFinished(60000))
        return -1;
    return helper.exitCode();
}

} // namespace

TEST_F(MainWindowTest, PhasesOneThreeFourThenZeroAndThePreloadPageOnceTheWindowIsShown)
{
    // The constructor alone gives 1, 3, 4 and the closing 0. Phase 2 is absent here, as it belongs
    // to the preload page and comes in the second recording.
    EXPECT_EQ(recordPhases([this] { makeWindow(); }), (QList<int>{1, 3, 4, 0}));
    EXPECT_EQ(Utilities::getLoadingState(), 0);
    // The first window shows no web page: the preload page waits for it.
    EXPECT_FALSE(window->preloadPageCreated());
    EXPECT_EQ(window->preloadView(), nullptr);
    // Records from the showing of the window until its deferred start is over; the event loop has
    // to run for that.
    const QList<int> phases = recordPhases([this] {
        window->show();
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    });
    EXPECT_EQ(phases, (QList<int>{2, 0}));
    EXPECT_EQ(Utilities::getLoadingState(), 0);
    EXPECT_TRUE(Utilities::getLoadingErrorInfo().isEmpty());
    EXPECT_TRUE(window->preloadPageCreated());
    EXPECT_EQ(window->loadingPhase(), 0);
    // The hidden page: a window of its own, with the edition's background.
    auto *preload = qobject_cast<QtCefViewWidget *>(window->preloadView());
    ASSERT_NE(preload, nullptr);
    EXPECT_EQ(preload->objectName(), QStringLiteral("KXPreloadWebView"));
    EXPECT_TRUE(preload->isWindow());
    EXPECT_FALSE(preload->isVisible());
    // The page's address is not there at once, so it is awaited before the file name is compared.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([preload] { return !preload->url().isEmpty(); }, kWaitMs));
    EXPECT_EQ(QFileInfo(preload->url().toLocalFile()).fileName(), QStringLiteral("preload_dummy.html"));
    ASSERT_NE(WebEngineViewEngine::pageOf(preload), nullptr);
    EXPECT_EQ(WebEngineViewEngine::pageOf(preload)->backgroundColor(), QColor::fromString(Trevix::getCefBackgroundColor()));
    EXPECT_TRUE(preload->testPageAttribute(WebPageAttribute::JavascriptCanAccessClipboard));
    // It goes with the main window.
    QPointer<QWidget> guard = preload;
    // The guard turns null only when the widget is destroyed, so this shows that the window took
    // its hidden page along.
    window.reset();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(MainWindowTest, AStartThatDiedInPhaseTwoSkipsThePreloadPageOnce)
{
    // Stored before the window is made: the constructor has to find it, and a finished start
    // leaves 0 in its place.
    Utilities::updateLoadingState(2);
    const QList<int> phases = recordPhases([this] {
        makeWindow();
        window->show();
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    });
    // One recording spans construction and showing. A regular start would give 1, 3, 4, 0, 2, 0;
    // here the last two are missing, and the 0 is the constructor's.
    EXPECT_EQ(phases, (QList<int>{1, 3, 4, 0}));
    EXPECT_FALSE(window->preloadPageCreated());
    EXPECT_EQ(window->preloadView(), nullptr);
    EXPECT_EQ(Utilities::getLoadingState(), 0);
}

// The child process is the start that dies, and makeWindow() in this process is the next one. What
// passes between them is the stored loading state, the stored error info and the scene folder on
// disk.
TEST_F(MainWindowTest, AChildDyingWhileASceneLoadsLeavesItsNameAndTheNextStartMovesTheDamagedScene)
{
    const QString scene = Utilities::getTrevixProfilePath() + QStringLiteral("/Broken.riDuzoziv");
    TestEnvironment::writeFile(scene + QStringLiteral("/manifest.json"), R"({"Name":"Broken","DeviceUUID":"Tazmer"})");
    // The scene's own manifest above is valid JSON; the damage is in the manifest of its page.
    TestEnvironment::writeFile(scene + QStringLiteral("/Profiles/p/manifest.json"), "{cut off");

    // This 3 is the helper's exit code, not the phase: the plug-in test below expects the same
    // code with phase 4. A timeout gives -1 and ends the test before the stored values are read.
    ASSERT_EQ(runHelper(QStringLiteral("scene")), 3);
    EXPECT_EQ(Utilities::getLoadingState(), 3);
    EXPECT_EQ(Utilities::getLoadingErrorInfo(), QStringLiteral("Broken.riDuzoziv"));

    makeWindow();
    EXPECT_FALSE(QFileInfo::exists(scene));
    EXPECT_TRUE(QFileInfo::exists(Utilities::getAppDataLocation() + QStringLiteral("/ExceptionFiles/Profiles/Broken.riDuzoziv")));
    EXPECT_EQ(Utilities::getLoadingState(), 0);
}

// The same course as for a scene, with two differences: the stored phase is 4, and the error info
// is the plug-in's path where a scene leaves its bare folder name.
TEST_F(MainWindowTest, AChildDyingWhileAPluginLoadsLeavesItsPathAndTheNextStartMovesTheDamagedPlugin)
{
    const QString plugin = Utilities::getTrevixPluginsPath() + QStringLiteral("/com.example.gone.polvekPlugin");
    TestEnvironment::writeFile(plugin + QStringLiteral("/manifest.json"),
                               R"({"Name":"Gone","CodePath":"bin/plugin.js","Actions":[{"UUID":"com.example.gone.a"}]})");

    ASSERT_EQ(runHelper(QStringLiteral("plugin")), 3);
    EXPECT_EQ(Utilities::getLoadingState(), 4);
    // Canonical paths make two spellings of one folder equal. They have to be compared before
    // makeWindow() moves the folder, as canonicalFilePath() is empty for a path that does not
    // exist.
    EXPECT_EQ(QFileInfo(Utilities::getLoadingErrorInfo()).canonicalFilePath(), QFileInfo(plugin).canonicalFilePath());

    makeWindow();
    EXPECT_FALSE(QFileInfo::exists(plugin));
    // Looks for the manifest inside the folder, which shows that the content was moved along with
    // it.
    EXPECT_TRUE(QFileInfo::exists(Utilities::getAppDataLocation()
                                  + QStringLiteral("/ExceptionFiles/Plugins/com.example.gone.polvekPlugin/manifest.json")));
    EXPECT_EQ(Utilities::getLoadingState(), 0);
}
