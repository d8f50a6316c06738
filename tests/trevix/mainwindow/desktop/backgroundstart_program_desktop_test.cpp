// The real program started as the login starts it ("--RunInBackground") under a window manager
// (openbox on the test's X server): with a tray it goes into the tray; without one it stays
// running, minimised, asks nothing, and goes into the tray that a panel brings later. Also
// when the user told the exit question not to ask again.
#include "../runningtrevix.h"
#include "common/utilities.h"
#include "desktoptestsupport.h"
#include "programwindows.h"
#include "underwindowmanager.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A desktop panel's tray (tests/helpers/trevix_tray_helper), from start() to the end.
class Tray
{
public:
    // True only when the helper both runs and has printed "ready", with up to 10 seconds for each;
    // a caller that goes on before that could start the program while no tray is there yet.
    bool start()
    {
        m_process.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_tray_helper"), {});
        return m_process.waitForStarted(10000)
            && QTest::qWaitFor([this] { return output().contains(QStringLiteral("ready")); }, 10000);
    }
    QString output()
    {
        // Reading empties the process's buffer, so the text is gathered in m_output. A word that
        // arrived during an earlier poll, such as "docked" in the same chunk as "ready", is still
        // found by a later one.
        m_output += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_output);
    }
    ~Tray()
    {
        // For a case that never started its tray, these calls have no process to act on and return
        // at once.
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

struct BackgroundCase
{
    const char *name;
    bool askBeforeExit;  // the exit question's "Don't Ask Again" not ticked
    // TrayAtStart passes only the tray checks below and NoTray only the minimised ones. TrayLater
    // passes both: the window is first "Iconic", then the tray starts and the window's state must
    // become empty.
    enum { TrayAtStart, NoTray, TrayLater } tray;
};

} // namespace

TEST(BackgroundStartOfTheProgram, ItKeepsRunningMinimisedWithoutATrayAndGoesIntoATrayWhenOneAppears)
{
    REQUIRE_X_DISPLAY();
    for (const char *tool : {"xdotool", "xprop", "xwininfo", "openbox"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/packages.txt)";
    }
    UnderWindowManager::WindowManager manager;
    ASSERT_TRUE(manager.start());
    const QList<BackgroundCase> cases = {
        {"no tray, told not to ask before exiting", false, BackgroundCase::NoTray},
        {"no tray", true, BackgroundCase::NoTray},
        {"a tray that a panel brings later", true, BackgroundCase::TrayLater},
        {"a tray that a panel brings later, told not to ask", false, BackgroundCase::TrayLater},
        {"a tray at the start", true, BackgroundCase::TrayAtStart},
    };
    for (const BackgroundCase &test : cases) {
        // A failed ASSERT ends the whole test, so the later cases do not run; the trace names the
        // case that failed.
        SCOPED_TRACE(test.name);
        Utilities::setShowQueryExitApplicationDialogFlag(test.askBeforeExit);
        // Declared before the program's object, so it is destroyed after it, and each case begins
        // without the previous case's tray.
        Tray tray;
        if (test.tray == BackgroundCase::TrayAtStart)
            ASSERT_TRUE(tray.start());
        QProcessEnvironment environment = trevixEnvironment();
        // Replaces any platform already set: xprop and xwininfo can only see the window if it is
        // an X11 one.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        RunningTrevix trevix({QStringLiteral("--RunInBackground")}, environment);
        ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
        QString window;
        // The lambda also stores the window found, which the checks below use.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(window = ProgramWindows::mainWindowOf(trevix.pid())).isEmpty(); }, 30000));

        if (test.tray != BackgroundCase::TrayAtStart) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return lastRunLog().contains("stays minimised until a tray appears"); }, 30000))
                << trevix.terminalOutput().toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramWindows::windowState(window) == QLatin1String("Iconic"); }, 20000))
                << "the window is minimised, not closed: " << ProgramWindows::windowState(window).toStdString();
            EXPECT_TRUE(trevix.isRunning()) << trevix.terminalOutput().toStdString();
            // Checked only after the log line and the minimised state have been waited for, as an
            // absence proves nothing before the program has acted.
            EXPECT_EQ(ProgramWindows::otherManaged(trevix.pid(), window), QStringList()) << "nothing asks whether to exit";
            EXPECT_FALSE(lastRunLog().contains("quitApp"));
        }
        if (test.tray == BackgroundCase::TrayLater)
            ASSERT_TRUE(tray.start());
        if (test.tray != BackgroundCase::NoTray) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return tray.output().contains(QStringLiteral("docked")); }, 20000))
                << "the tray icon went into the tray";
            // An empty state tells a window gone into the tray from a minimised one, which is not
            // viewable either.
            ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramWindows::windowState(window).isEmpty() && !ProgramWindows::viewable(window); }, 20000))
                << "the window went into the tray: " << ProgramWindows::windowState(window).toStdString();
            EXPECT_TRUE(trevix.isRunning()) << trevix.terminalOutput().toStdString();
            EXPECT_EQ(ProgramWindows::otherManaged(trevix.pid(), window), QStringList()) << "nothing asks whether to exit";
        }
    }
}
