#include "desktoptestsupport.h"
#include "probewindow.h"

#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "kxlibrary/utilitiesmac.h"
#include "os/processtable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

namespace {

// A process that just waits, started from a copy of sleep under a name of the test's own, so
// no other process on the machine can match it.
class WaitingProcess
{
public:
    explicit WaitingProcess(const QString &name)
    {
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        m_path = QDir::temp().filePath(name);
        QFile::remove(m_path);
        QFile::copy(sleep, m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    }
    ~WaitingProcess()
    {
        stop();
        QFile::remove(m_path);
    }
    bool start()
    {
        m_process.start(m_path, {QStringLiteral("600")});
        return m_process.waitForStarted(10000);
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    qint64 pid() const { return m_process.processId(); }
    QString path() const { return m_path; }

private:
    QString m_path;
    QProcess m_process;
};

} // namespace

TEST(ProcessTable, NamesMatchTheWaysApplicationsAreGiven)
{
    ProcessInfo spotify;
    spotify.pid = 10;
    spotify.name = QStringLiteral("spotify");
    spotify.executable = QStringLiteral("/usr/share/spotify/spotify");
    spotify.argv0 = QStringLiteral("/usr/share/spotify/spotify");
    struct Case { const char *application; bool matches; };
    const QList<Case> cases = {
        {"spotify", true}, {"Spotify", true}, {"Spotify.app", true}, {"/Applications/Spotify.app", true},
        {"com.spotify.client", true}, {"/usr/share/spotify/spotify", true}, {"spot", false},
        {"", false}, {"com.apple.Music", false}, {"vlc", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProcessTable::matches(QString::fromUtf8(c.application), spotify), c.matches) << c.application;

    ProcessInfo longName;
    longName.pid = 11;
    longName.name = QStringLiteral("gnome-control-c");   // the kernel keeps 15 characters
    EXPECT_TRUE(ProcessTable::matches(QStringLiteral("gnome-control-center"), longName));
}

TEST(MonitorApplicationsTool, ReportsStartAndEndPerRegistration)
{
    WaitingProcess app(QStringLiteral("trevixprobeapp"));
    MonitorApplicationsTool *tool = MonitorApplicationsTool::instance();
    QSignalSpy changes(tool, &MonitorApplicationsTool::applicationLaunchedStateChanged);
    tool->addMonitorApplication(QStringLiteral("pluginA"), {{QStringLiteral("trevixprobeapp"), false},
                                                           {QStringLiteral("notrunninganywhere"), false}});
    tool->addMonitorApplication(QStringLiteral("pluginB"), {{QStringLiteral("TrevixProbeApp.app"), false}});
    tool->checkNow();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(UtilitiesMac::applicationIsLaunched(QStringLiteral("trevixprobeapp")));

    ASSERT_TRUE(app.start());
    EXPECT_TRUE(UtilitiesMac::applicationIsLaunched(QStringLiteral("trevixprobeapp")));
    tool->checkNow();
    ASSERT_EQ(changes.size(), 2);
    QSet<QString> registrations;
    for (const QList<QVariant> &change : qAsConst(changes)) {
        registrations << change.at(0).toString();
        EXPECT_TRUE(change.at(2).toBool());
    }
    EXPECT_EQ(registrations, (QSet<QString>{"pluginA", "pluginB"}));
    tool->checkNow();
    EXPECT_EQ(changes.size(), 2) << "a state is reported once, not at every look";

    tool->removeMonitorApplication(QStringLiteral("pluginB"));
    app.stop();
    tool->checkNow();
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.last().at(0).toString(), QStringLiteral("pluginA"));
    EXPECT_EQ(changes.last().at(1).toString(), QStringLiteral("trevixprobeapp"));
    EXPECT_FALSE(changes.last().at(2).toBool());
    tool->removeMonitorApplication(QStringLiteral("pluginA"));
}

TEST(MonitorApplicationsTool, PollsOnItsOwnThreadAtTheGivenInterval)
{
    WaitingProcess app(QStringLiteral("trevixpolledapp"));
    MonitorApplicationsTool *tool = MonitorApplicationsTool::instance();
    QSignalSpy changes(tool, &MonitorApplicationsTool::applicationLaunchedStateChanged);
    tool->setPollInterval(20);
    tool->startThread();
    EXPECT_FALSE(tool->isPolling()) << "no application to look for: no thread";
    tool->addMonitorApplication(QStringLiteral("pluginC"), {{QStringLiteral("trevixpolledapp"), false}});
    EXPECT_TRUE(tool->isPolling());
    ASSERT_TRUE(app.start());
    EXPECT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    tool->removeMonitorApplication(QStringLiteral("pluginC"));
    EXPECT_FALSE(tool->isPolling()) << "the last registration gone, the looks end";
    tool->stopThread();
}

class FrontApplication : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        tool = MonitorDisplayFrontApplicationTool::instance();
        tool->updateAppVisibleState(false);
    }
    void TearDown() override
    {
        if (!display)
            return;
        for (Window w : windows)
            XDestroyWindow(display, w);
        setActive(0);
        XCloseDisplay(display);
        tool->stopThread();
        tool->setPollInterval(500);
        tool->removeMonitorProfiles(QStringLiteral("Velkor"), QStringLiteral("/scenes/work"));
        tool->removeMonitorProfiles(QStringLiteral("Halvu"), QStringLiteral("/scenes/music"));
    }
    // Plays the window manager: names the active window on the root window.
    void setActive(Window window)
    {
        const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        XChangeProperty(display, DefaultRootWindow(display), active, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&window), 1);
        XSync(display, False);
    }
    // The root without the property: a desktop whose window manager does not name one.
    void removeActiveProperty()
    {
        XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
        XSync(display, False);
    }
    // A window announced as belonging to the given process.
    Window windowOf(qint64 pid)
    {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        unsigned long value = static_cast<unsigned long>(pid);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char *>(&value), 1);
        XMapWindow(display, window);
        XSync(display, False);
        windows << window;
        return window;
    }
    Display *display = nullptr;
    MonitorDisplayFrontApplicationTool *tool = nullptr;
    QList<Window> windows;
};

TEST_F(FrontApplication, FollowsTheActiveWindowToItsScenes)
{
    WaitingProcess editor(QStringLiteral("trevixfronteditor"));
    WaitingProcess player(QStringLiteral("trevixfrontplayer"));
    ASSERT_TRUE(editor.start());
    ASSERT_TRUE(player.start());
    tool->addMonitorProfile(editor.path(), QStringLiteral("Velkor"), QStringLiteral("/scenes/work"), QStringLiteral("work scene"));
    tool->addMonitorProfile(QStringLiteral("trevixfrontplayer"), QStringLiteral("Halvu"), QStringLiteral("/scenes/music"),
                            QStringLiteral("music scene"));
    QSignalSpy targets(tool, &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront);
    QSignalSpy defaults(tool, &MonitorDisplayFrontApplicationTool::sigSwitchToDefaultScene);

    setActive(windowOf(editor.pid()));
    tool->checkNow();
    EXPECT_EQ(QFileInfo(tool->frontApplication()).fileName(), QStringLiteral("trevixfronteditor"));
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets.last().at(0).toString(), QStringLiteral("work scene"));
    ASSERT_EQ(defaults.size(), 1);
    EXPECT_EQ(defaults.last().at(0).toString(), QStringLiteral("Halvu"));

    tool->checkNow();
    EXPECT_EQ(targets.size(), 1) << "the same front application is reported once";

    setActive(windowOf(player.pid()));
    tool->checkNow();
    ASSERT_EQ(targets.size(), 2);
    EXPECT_EQ(targets.last().at(0).toString(), QStringLiteral("music scene"));
    EXPECT_EQ(defaults.last().at(0).toString(), QStringLiteral("Velkor"));

    // No window in front: every device goes back to its default scene.
    setActive(0);
    tool->checkNow();
    EXPECT_EQ(targets.size(), 2);
    EXPECT_EQ(defaults.size(), 4);
}

TEST_F(FrontApplication, StaysQuietWhileTheMainWindowIsVisible)
{
    WaitingProcess editor(QStringLiteral("trevixquieteditor"));
    ASSERT_TRUE(editor.start());
    tool->addMonitorProfile(QStringLiteral("trevixquieteditor"), QStringLiteral("Velkor"), QStringLiteral("/scenes/work"),
                            QStringLiteral("work scene"));
    QSignalSpy targets(tool, &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront);
    tool->updateAppVisibleState(true);
    setActive(windowOf(editor.pid()));
    tool->checkNow();
    EXPECT_TRUE(targets.isEmpty());
    // Once hidden, the application in front counts again.
    tool->updateAppVisibleState(false);
    tool->checkNow();
    EXPECT_EQ(targets.size(), 1);

    // Polling on the tool's own thread, at an interval the test chooses.
    WaitingProcess other(QStringLiteral("trevixquietother"));
    ASSERT_TRUE(other.start());
    QSignalSpy defaults(tool, &MonitorDisplayFrontApplicationTool::sigSwitchToDefaultScene);
    tool->setPollInterval(20);
    tool->startThread();
    setActive(windowOf(other.pid()));
    EXPECT_TRUE(waitUntil([&] { return defaults.size() == 1; }));
    tool->stopThread();
}

TEST_F(FrontApplication, RunningWindowedApplicationsAreListedByPath)
{
    ProbeWindow probe;
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    WaitingProcess windowed(QStringLiteral("trevixwindowedapp"));
    ASSERT_TRUE(windowed.start());
    windowOf(windowed.pid());
    const QStringList paths = UtilitiesMac::getAllRunningUIProcessInfo();
    EXPECT_TRUE(paths.contains(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())) << paths.join(' ').toStdString();
    EXPECT_TRUE(std::any_of(paths.cbegin(), paths.cend(), [](const QString &p) { return p.endsWith(QLatin1String("/trevixwindowedapp")); }));
    EXPECT_EQ(paths.size(), QSet<QString>(paths.cbegin(), paths.cend()).size());
}

TEST_F(FrontApplication, FollowsTheWindowManagersEventsWithoutPolling)
{
    WaitingProcess editor(QStringLiteral("trevixeventeditor"));
    WaitingProcess player(QStringLiteral("trevixeventplayer"));
    ASSERT_TRUE(editor.start());
    ASSERT_TRUE(player.start());
    const Window editorWindow = windowOf(editor.pid());
    const Window playerWindow = windowOf(player.pid());
    setActive(editorWindow);
    // An hour between looks: whatever arrives in time came from the X server's events.
    tool->setPollInterval(3600 * 1000);
    QSignalSpy targets(tool, &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront);

    // Started, but nothing bound: nothing to watch.
    tool->startThread();
    EXPECT_FALSE(tool->isWatching());
    tool->addMonitorProfile(QStringLiteral("trevixeventeditor"), QStringLiteral("Velkor"), QStringLiteral("/scenes/work"),
                            QStringLiteral("work scene"));
    tool->addMonitorProfile(QStringLiteral("trevixeventplayer"), QStringLiteral("Halvu"), QStringLiteral("/scenes/music"),
                            QStringLiteral("music scene"));
    ASSERT_TRUE(tool->isWatching());
    EXPECT_TRUE(waitUntil([&] { return tool->isEventDriven(); }));
    // The window in front when the watch begins counts at once.
    ASSERT_TRUE(waitUntil([&] { return targets.size() == 1; }));
    EXPECT_EQ(targets.last().at(0).toString(), QStringLiteral("work scene"));

    // Two windows activated in turn.
    setActive(playerWindow);
    ASSERT_TRUE(waitUntil([&] { return targets.size() == 2; }));
    EXPECT_EQ(targets.last().at(0).toString(), QStringLiteral("music scene"));
    setActive(editorWindow);
    ASSERT_TRUE(waitUntil([&] { return targets.size() == 3; }));
    EXPECT_EQ(targets.last().at(0).toString(), QStringLiteral("work scene"));
    EXPECT_EQ(QFileInfo(tool->frontApplication()).fileName(), QStringLiteral("trevixeventeditor"));

    // While the main window is visible nothing is reported, so nothing is watched; hidden
    // again, the window in front counts anew.
    tool->updateAppVisibleState(true);
    EXPECT_FALSE(tool->isWatching());
    setActive(playerWindow);
    tool->updateAppVisibleState(false);
    EXPECT_TRUE(tool->isWatching());
    ASSERT_TRUE(waitUntil([&] { return targets.size() == 4; }));
    EXPECT_EQ(targets.last().at(0).toString(), QStringLiteral("music scene"));

    // The last binding gone, the watch ends.
    tool->removeMonitorProfiles(QStringLiteral("Velkor"), QStringLiteral("/scenes/work"));
    EXPECT_TRUE(tool->isWatching());
    tool->removeMonitorProfiles(QStringLiteral("Halvu"), QStringLiteral("/scenes/music"));
    EXPECT_FALSE(tool->isWatching());
}

TEST_F(FrontApplication, LooksAtIntervalsWhereTheRootNamesNoActiveWindow)
{
    WaitingProcess editor(QStringLiteral("trevixpolleditor"));
    ASSERT_TRUE(editor.start());
    const Window editorWindow = windowOf(editor.pid());
    removeActiveProperty();
    tool->addMonitorProfile(QStringLiteral("trevixpolleditor"), QStringLiteral("Velkor"), QStringLiteral("/scenes/work"),
                            QStringLiteral("work scene"));
    QSignalSpy targets(tool, &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront);
    QSignalSpy defaults(tool, &MonitorDisplayFrontApplicationTool::sigSwitchToDefaultScene);
    tool->setPollInterval(20);
    tool->startThread();
    ASSERT_TRUE(tool->isWatching());
    EXPECT_FALSE(tool->isEventDriven()) << "no property to follow: the interval decides";
    ASSERT_TRUE(waitUntil([&] { return defaults.size() == 1; }));
    EXPECT_TRUE(targets.isEmpty());

    // A window manager that starts naming windows is followed by its events from then on.
    setActive(editorWindow);
    ASSERT_TRUE(waitUntil([&] { return targets.size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return tool->isEventDriven(); }));
}
