// The window's state across starts, in a program of its own: the window manager's and the
// platform's idea of the window's size is not shared with the window tests before it.
#include "mainwindowfixture.h"

#include "mainwindow/trevix.h"

#include <QTest>

// A window the user maximised comes back maximised at the next start and keeps its size while
// the shown device changes (a wider view does not become the size it is restored to); left
// normal, the next start is normal.
TEST_F(MainWindowTest, AMaximisedWindowIsMaximisedAtTheNextStartAndKeepsItsSizeAcrossDevices)
{
    const auto start = [this] {
        attach(QStringLiteral("Tazmer"), QStringLiteral("MAX-T"));
        attach(QStringLiteral("Tolvane"), QStringLiteral("MAX-K"));
        makeWindow();
        window->showAsLeft();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->connectToDevices();
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [this] { return window->canvas()->deviceWidgets().size() == 2; }, kWaitMs));
        QTest::qWait(100);
    };
    Utilities::removeSettingsValue(QStringLiteral("MainWindow/Maximized"));
    start();
    EXPECT_FALSE(window->isMaximized());
    window->showMaximized(); // the title bar's maximise button
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->isMaximized(); }, kWaitMs));
    quitWindow();

    start();
    ASSERT_TRUE(window->isMaximized());
    const QSize maximized = window->size();
    for (const QString &model : {QStringLiteral("Tolvane"), QStringLiteral("Tazmer"), QStringLiteral("Tolvane")}) {
        const QString serial = model == QLatin1String("Tazmer") ? QStringLiteral("MAX-T") : QStringLiteral("MAX-K");
        window->onUsbDeviceChanged(Trevix::deviceLabel(model, serial), serial);
        QTest::qWait(50); // the window fits itself to the canvas in the next turns
        EXPECT_TRUE(window->isMaximized()) << model.toStdString();
        EXPECT_EQ(window->size(), maximized) << model.toStdString();
    }
    window->showNormal();
    // Restored, it is no longer maximised. (The size it restores to after a start that
    // maximised it is the platform's: a window started maximised restores to about the
    // screen's size.)
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->isMaximized(); }, kWaitMs));
    quitWindow();

    start();
    EXPECT_FALSE(window->isMaximized());
}
