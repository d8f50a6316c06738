/*
 * Checks three things around the page watchdog: when the remote-debugging port opens, how a page's
 * URL becomes a display name, and when the frozen-page dialog is reused or replaced. The first
 * test switches the debugging setting, runs prepareEnvironment() and reads back the environment
 * variables it leaves. Those variables, the setting and the current dialog outlive a single test,
 * so the tests that change them restore or delete them at the end.
 */
#include "common/utilities.h"
#include "webengine/cefhealthwatcher.h"
#include "pluginmanager/webenginestartup.h"
#include "settings/kxsetting.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The remote-debugging port lets any local process drive the pages: it is opened only while
// the user has turned on plug-in debugging, and an inherited variable or switch opens it
// no more.
TEST(WebEngineStartupDebugging, ThePortOpensOnlyWithPluginDebuggingOn)
{
    const QByteArray savedDebugging = qgetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    const QByteArray savedFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Runs on every way out, including the early return of ASSERT_NE, so debugging is never left
    // on for later tests.
    const auto restore = qScopeGuard([&] {
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", savedDebugging);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", savedFlags);
        Utilities::setPluginDebuggingEnabled(false);
    });
    EXPECT_FALSE(Utilities::isPluginDebuggingEnabled()) << "off by default";
    {
        // The user's switch is on the settings window's Plug-ins page.
        KXSetting settings;
        QCheckBox *box = settings.pluginDebuggingCheckBox();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        // A click takes effect at once, with no step to apply it. The second click leaves
        // debugging off, which the next check depends on.
        box->click();
        EXPECT_TRUE(Utilities::isPluginDebuggingEnabled());
        box->click();
        EXPECT_FALSE(Utilities::isPluginDebuggingEnabled());
    }
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "0.0.0.0:9222");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--mine --remote-debugging-port=9223 --remote-debugging-address=0.0.0.0");
    WebEngineStartup::prepareEnvironment();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"));
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    EXPECT_TRUE(flags.startsWith("--mine ")) << flags.constData();
    EXPECT_FALSE(flags.contains("remote-debugging")) << flags.constData();

    Utilities::setPluginDebuggingEnabled(true);
    // Clears the flags left by the first call; the variable is already unset, so the address read
    // below comes from this call.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "");
    WebEngineStartup::prepareEnvironment();
    EXPECT_EQ(qgetenv("QTWEBENGINE_REMOTE_DEBUGGING"), QByteArray("127.0.0.1:23519"));
}

TEST(CefHealthWatcherNames, DisplayNamesOfPages)
{
    const QString home = TestEnvironment::currentHome();
    TestEnvironment::writeFile(home + QStringLiteral("/plugins/com.a.doVideva/ui/manifest.json"), R"({"Name":"Inner"})");
    struct Case { QString url; QString name; };
    // In order: a fixed name for the keyboard page, the bare path outside the plug-in folder, the
    // plug-in's folder name where this test writes no manifest, and the Name from the manifest
    // beside the page.
    const QList<Case> cases = {
        {QStringLiteral("file:///opt/keyboardWeb/index.html"), QStringLiteral("Keyboard Page")},
        {QStringLiteral("file:///var/pages/store.html"), QStringLiteral("/var/pages/store.html")},
        {QUrl::fromLocalFile(home + QStringLiteral("/plugins/com.b.doVideva/index.html")).toString(), QStringLiteral("com.b.doVideva")},
        {QUrl::fromLocalFile(home + QStringLiteral("/plugins/com.a.doVideva/ui/index.html")).toString(), QStringLiteral("Inner")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CefHealthWatcher::pageDisplayName(c.url), c.name) << c.url.toStdString();
}

TEST(CefHealthWatcherDialog, TheSamePageRaisesTheDialogAnotherReplacesIt)
{
    CefHealthWatcher::showFrozenPageDialog(QStringLiteral("A"), QStringLiteral("file:///a.html"), false);
    // QPointer turns null when the dialog is destroyed, which proves the replacement below.
    QPointer<QDialog> first = CefHealthWatcher::frozenPageDialog();
    ASSERT_TRUE(first);
    CefHealthWatcher::showFrozenPageDialog(QStringLiteral("A"), QStringLiteral("file:///a.html"), true);
    EXPECT_EQ(CefHealthWatcher::frozenPageDialog(), first.data());
    CefHealthWatcher::showFrozenPageDialog(QStringLiteral("B"), QStringLiteral("file:///b.html"), false);
    // No event loop runs here, so a deleteLater() would stay pending without this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(CefHealthWatcher::frozenPageDialog(), nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(CefHealthWatcher::frozenPageDialog()->size(), QSize(520, 160));
    delete CefHealthWatcher::frozenPageDialog();
}

} // namespace
