// The main window on a 1280 x 720 screen: it keeps inside the screen when it grows to show a
// device's view whole and when it comes back from the tray.
#include "mainwindowfixture.h"

#include "deviceview/kxdevicedisplaywidget.h"

#include <QScreen>
#include <QTest>

namespace {

std::string described(const QRect &frame)
{
    return QStringLiteral("%1x%2+%3+%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()).toStdString();
}

} // namespace

TEST_F(MainWindowTest, GrowingForTheTazmerViewKeepsTheWindowInsideTheScreen)
{
    attach(QStringLiteral("Tazmer"), QStringLiteral("SMALL-1"));
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SMALL-1"));
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1280, 720));
    EXPECT_TRUE(available.contains(window->frameGeometry())) << "as made: " << described(window->frameGeometry());
    const QPoint centre = window->frameGeometry().center();

    window->connectToDevices();
    Trevix *w = window.get();
    // The Tazmer's view (740 pixels) widens the window past the 1120 pixels it opened with.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([w] { return w->width() > 1120; }, kWaitMs));
    QTest::qWait(50);
    EXPECT_TRUE(available.contains(w->frameGeometry())) << "grown: " << described(w->frameGeometry());
    // It grew around its centre, as far as the screen let it.
    EXPECT_NEAR(w->frameGeometry().center().x(), centre.x(), 2);
}

TEST_F(MainWindowTest, ComingBackFromTheTrayPutsTheWindowInsideTheScreen)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    // Left past the right edge (as a window dragged there, or on a screen that is gone).
    window->move(available.right() - 300, available.top() + 20);
    ASSERT_FALSE(available.contains(window->frameGeometry()));
    window->setTrayAvailableQuery([] { return true; });
    window->close();
    ASSERT_FALSE(window->isVisible());

    window->showTrevix();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(available.contains(window->frameGeometry())) << described(window->frameGeometry());
    EXPECT_EQ(window->size(), window->savedGeometry().size());
}
