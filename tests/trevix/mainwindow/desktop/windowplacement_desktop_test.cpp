// Where a window opens again under a window manager: a window shown, closed (by the program
// or by the window manager's Alt+F4) and shown again opens where it opened first, centred on
// the main window, never in the screen's corner. The window manager (openbox) runs on the
// test's own X server for the length of the test.
#include "mainwindow/windowplacement.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A reparenting window manager on the test's X server, stopped at the end.
class WindowManager
{
public:
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (program.isEmpty())
            return false;
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--sm-disable")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        // Running once it announces itself on the root window (a window mapped before that
        // would be framed only later).
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::Running && announced(); }, 10000);
    }
    ~WindowManager()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

private:
    static bool announced()
    {
        QProcess query;
        query.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return query.waitForFinished(5000) && query.readAllStandardOutput().contains("window id");
    }

    QProcess m_process;
};

// The window manager framed the window (as the native window knows it: the widget's copy of
// its frame is refreshed only when it moves).
bool framed(const QWidget &window)
{
    return window.windowHandle() && !window.windowHandle()->frameMargins().isNull();
}

QRect frameOf(const QWidget &window)
{
    return window.windowHandle()->frameGeometry();
}

} // namespace

// This program connected to the X server before the window manager ran, and Qt reads what
// the window manager offers once, at the connection: the windows are shown by a copy of the
// program started once the window manager runs.
constexpr char kUnderWindowManager[] = "TREVIX_TEST_UNDER_WINDOW_MANAGER";

namespace {

// The windows' part, in the copy of the program.
void showCloseAndShowAgain()
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));

    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    main.setGeometry(available.left() + 40, available.top() + 30, available.width() - 80, available.height() - 70);
    new WindowPlacement(&main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(QTest::qWaitFor([&main] { return framed(main); }, 10000)) << "the window manager frames the window";

    // The settings window's make: no parent, a close button, a fixed size.
    QWidget settings;
    settings.setWindowFlags(Qt::WindowCloseButtonHint);
    settings.setWindowTitle(QStringLiteral("PlacementProbe"));
    settings.setFixedSize(700, 570);
    QList<QRect> frames;
    int titleBar = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        settings.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        ASSERT_TRUE(QTest::qWaitFor([&settings] { return framed(settings); }, 10000));
        // Whatever the window manager does after the map is done with a moment's rest.
        QTest::qWait(300);
        frames.append(frameOf(settings));
        titleBar = settings.windowHandle()->frameMargins().top();
        // Closed by the program, then by the window manager's Alt+F4, in turn.
        if (round % 2 == 1 && !xdotool.isEmpty()) {
            QProcess::execute(xdotool, {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                        QString::number(settings.winId()), QStringLiteral("key"), QStringLiteral("alt+F4")});
            ASSERT_TRUE(QTest::qWaitFor([&settings] { return !settings.isVisible(); }, 10000));
        } else {
            settings.close();
        }
        QTest::qWait(300);
    }
    for (const QRect &frame : std::as_const(frames))
        EXPECT_EQ(frame.topLeft(), frames.first().topLeft()) << "opened again where it opened first";
    // Centred on the main window as the show reckons it, the window manager's title bar aside.
    const QPoint centre = frameOf(main).center();
    EXPECT_NEAR(frames.first().center().x(), centre.x(), 2) << "centred on the main window";
    EXPECT_NEAR(frames.first().center().y(), centre.y(), titleBar + 2);
    EXPECT_TRUE(available.contains(frames.first()));
}

} // namespace

TEST(WindowPlacementUnderAWindowManager, AWindowShownAgainOpensWhereItOpenedFirst)
{
    // A window manager of its own only on the test's private X server, never on a desktop's.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DISPLAY"))
        GTEST_SKIP() << "needs the private X server of scripts/test.sh";
    if (!qEnvironmentVariableIsEmpty(kUnderWindowManager)) {
        showCloseAndShowAgain();
        return;
    }
    WindowManager manager;
    if (!manager.start())
        GTEST_SKIP() << "openbox is not installed (scripts/packages.txt)";
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kUnderWindowManager), QStringLiteral("1"));
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=WindowPlacementUnderAWindowManager.AWindowShownAgainOpensWhereItOpenedFirst")});
    ASSERT_TRUE(copy.waitForFinished(120000));
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.exitCode(), 0) << "the windows' part failed (its output is above)";
}
