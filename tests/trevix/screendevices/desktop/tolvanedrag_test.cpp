// Dragging items of the Tolvane strip with the mouse on a real display: a key reordered
// among the keys, a card moved to another page of the strip.
#include "../tolvanestrip_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

// Drags strip items with synthetic mouse events on an exposed widget and checks the outcome twice:
// in the live item list or the page indexes, and in the stored "touchbar" actions. The press goes
// to the item itself, while the moves and the release go to stripArea(), so the strip has to join
// them into one gesture. The key test compares ActionIDs in list order before and after the drag;
// the card test compares page numbers.
QList<QString> idsOf(TolvaneShowWidget *strip)
{
    QList<QString> ids;
    for (KXActionCanvasLabel *item : strip->getListLable())
        ids.append(item->getActionData().ActionID);
    return ids;
}

// Takes the point in global coordinates and derives the local one from it, so both positions in
// the event agree for whichever widget receives it.
void sendTo(QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(TolvaneStripTest, AKeyDraggedOntoAnotherTakesItsPlace)
{
    QJsonArray items;
    for (int i = 0; i < 7; ++i)
        items.append(keyRecord(108));
    TolvaneShowWidget *widget = makeStrip(items);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    const QList<QString> before = idsOf(widget);
    // These pointers are taken before the drag, so keys.at(2) still means the dragged key after
    // the strip has reordered its list.
    const QList<KXActionCanvasLabel *> keys = widget->getListLable();
    const auto centreOf = [](KXActionCanvasLabel *key) { return key->mapToGlobal(key->rect().center()); };

    // A press, a move of 7 pixels (no drag yet), then far enough.
    QTest::mousePress(keys.at(2), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    const QPoint start = keys.at(2)->mapToGlobal(QPoint(5, 5));
    // The offsets of both axes add up: 4 + 3 = 7 leaves the key in place, 4 + 4 = 8 below starts
    // the drag. The local position stays (0, 0), so only the global one carries the movement.
    QMouseEvent small(QEvent::MouseMove, QPointF(0, 0), QPointF(start + QPoint(4, 3)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget->stripArea(), &small);
    EXPECT_TRUE(keys.at(2)->isVisible());
    QMouseEvent far(QEvent::MouseMove, QPointF(0, 0), QPointF(start + QPoint(4, 4)), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(widget->stripArea(), &far);
    EXPECT_FALSE(keys.at(2)->isVisible());
    const QPoint drop = centreOf(keys.at(5));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(drop), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget->stripArea(), &release);

    QList<QString> want = before;
    // Key 2 lands just before key 5. Taking it out shifts key 5 to index 4, so the order 0 1 2 3 4
    // 5 6 becomes 0 1 3 4 2 5 6.
    want.move(2, 4);
    EXPECT_EQ(idsOf(widget), want);
    // Stored in the new order.
    const QJsonArray stored = storedActions().value("touchbar").toObject().value("Actions").toArray();
    ASSERT_EQ(stored.size(), 7);
    EXPECT_EQ(stored.at(4).toObject().value("ActionID").toString(), want.at(4));
    // The key was hidden when the drag began and must be back after the drop.
    EXPECT_TRUE(keys.at(2)->isVisible());
}

TEST_F(TolvaneStripTest, ACardDraggedToTheRightThirdMovesToThatPage)
{
    TolvaneShowWidget *widget = makeStrip({cardRecord(0), cardRecord(1), cardRecord(2)});
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    const QList<KXActionCanvasLabel *> cards = widget->getListLable();
    QWidget *area = widget->stripArea();
    QTest::mousePress(cards.at(0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    const QPoint start = cards.at(0)->mapToGlobal(QPoint(20, 20));
    const QPoint target = area->mapToGlobal(QPoint(area->width() - 20, 20));
    sendTo(area, QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    sendTo(area, QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
    sendTo(area, QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
    // The card of page 0 goes to page 2; those of pages 1 and 2 move one page left.
    QList<int> pages;
    // The cards are walked in their order from before the drag, so the first number is the dragged
    // card's page.
    for (KXActionCanvasLabel *card : cards)
        pages.append(TolvaneShowWidget::getCardPageIndex(card));
    EXPECT_EQ(pages, (QList<int>{2, 0, 1}));
    EXPECT_EQ(cards.at(0)->parentWidget(), widget->pageWidget(2));
    const QJsonArray stored = storedActions().value("touchbar").toObject().value("Actions").toArray();
    EXPECT_EQ(stored.at(0).toObject().value("SoftwareSettings").toObject().value("page").toInt(), 2);
}
