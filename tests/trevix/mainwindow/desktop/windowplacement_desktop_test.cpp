// Where a window opens again under a window manager: a window shown, closed (by the program
// or by the window manager's Alt+F4) and shown again opens where it opened first, centred on
// the main window, never in the screen's corner. The window manager (openbox) runs on the
// test's own X server for the length of the test.
#include "mainwindow/windowplacement.h"
#include "underwindowmanager.h"

#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using UnderWindowManager::framed;

namespace {

QRect frameOf(const QWidget &window)
{
    return window.windowHandle()->frameGeometry();
}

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
    QString skip;
    if (!UnderWindowManager::runInCopy(
            QStringLiteral("WindowPlacementUnderAWindowManager.AWindowShownAgainOpensWhereItOpenedFirst"), &skip)) {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        return;
    }
    showCloseAndShowAgain();
}
