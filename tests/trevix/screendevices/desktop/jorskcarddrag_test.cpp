// Dragging a daily card of the Jorsk screen onto another with the mouse on a real display:
// the two change places with their widths, and the card list is stored in the new order.
#include "../jorskscreen_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "kxlibrary/simulatedmouseevent.h"

TEST_F(JorskScreenTest, ADailyCardDraggedOntoAnotherSwapsPlacesAndWeights)
{
    QJsonArray cards;
    for (int i = 0; i < 4; ++i)
        cards.append(actionRecord(QStringLiteral("com.example.jorsk.card%1").arg(i), "Card"));
    writeScene({{"jorskV2CardList", listRecord("jorskV2CardList", cards, {{"layoutVersion", 2}, {"cardLayout", 1}})}});
    JorskShowWidget *screen = looseScreen();
    show(screen);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    ASSERT_EQ(screen->weights(), (QList<int>{3, 1, 1, 1}));
    KXActionCanvasLabel *large = screen->cards().at(0);
    KXActionCanvasLabel *third = screen->cards().at(2);

    const QPoint start = large->mapToGlobal(QPoint(20, 20));
    const QPoint target = third->mapToGlobal(third->rect().center());
    // Real pointer events through XTest: the drag runs its own loop, in which the timer moves
    // the pointer over the third card and lets go there.
    SimulatedMouseEvent mouse;
    ASSERT_TRUE(mouse.simulateMouseClick(SimulatedMouseEvent::LeftButton, start.x(), start.y(), true, false, false));
    ASSERT_TRUE(SceneTest::processEventsUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, 10000));
    const QList<QPoint> path{start + QPoint(1, 0), start + QPoint(40, 0), (start + target) / 2, target - QPoint(3, 0),
                             target};
    int step = 0;
    QTimer driver;
    driver.setInterval(30);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (step < path.size()) {
            mouse.simulateMouseMove(path.at(step).x(), path.at(step).y(), true);
        } else {
            mouse.simulateMouseClick(SimulatedMouseEvent::LeftButton, target.x(), target.y(), false, true, false);
            driver.stop();
        }
        ++step;
    });
    driver.start();
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return screen->cards().at(2) == large; }, 10000));
    EXPECT_EQ(screen->cards().at(0), third);
    EXPECT_EQ(screen->weights(), (QList<int>{1, 1, 3, 1}));
    EXPECT_EQ(large->width(), 311);
    const QJsonArray stored = storedActions().value("jorskV2CardList").toObject().value("Actions").toArray();
    EXPECT_EQ(stored.at(2).toObject().value("UUID").toString(), QStringLiteral("com.example.jorsk.card0"));
    EXPECT_EQ(stored.at(0).toObject().value("UUID").toString(), QStringLiteral("com.example.jorsk.card2"));
    EXPECT_EQ(large->getActionData().coordinates, QStringLiteral("jorskV2CardSubitems,2"));
}
