/*
 * Drives a strip of two items directly through its touch calls, with no device report in between.
 * A press takes the index found by the hit test, and a long press, slide, cancel or release then
 * decides whether the item runs. The results are read from the recorded plug-in events, the
 * pressed state of the items and the scroll. Time moves only when a test advances ActionClock, so
 * delayed key-ups arrive at exact, repeatable moments.
 */
#include "touchstriptestsupport.h"

using namespace StripTest;

class TouchStripGestures : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        Utilities::setTouchClick(true);
        loadItems(QJsonArray{itemObject(0, 66, "first"), itemObject(0, 66, "second")});
    }
    // The touch-click switch belongs to no single strip and outlives a test, so it is turned back
    // on here even when a test that switched it off stops early.
    void TearDown() override
    {
        Utilities::setTouchClick(true);
        StripFixture::TearDown();
    }
    KXActionCanvasLabel *item(int n) const { return strip->getListLable().at(n); }
};

// The first item answers from 54 to 138, which is 85 positions, and the second from 206 to 290,
// which is 152 further on. Scrolling by -20 moves both edges by the same amount: 54 becomes 34 and
// 138 becomes 118.
TEST_F(TouchStripGestures, HitTestCoversTheMiddleThreeFifthsOfAnItem)
{
    const struct { int x; int index; } cases[] = {
        {53, -1}, {54, 0}, {96, 0}, {138, 0}, {139, -1}, {205, -1}, {206, 1}, {290, 1}, {291, -1}, {0, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(strip->getTouchbarLoactionFromX(c.x), c.index) << c.x;
    strip->changeCurrx(-20); // scroll by 10 widget pixels
    EXPECT_EQ(strip->getTouchbarLoactionFromX(33), -1);
    EXPECT_EQ(strip->getTouchbarLoactionFromX(34), 0);
    EXPECT_EQ(strip->getTouchbarLoactionFromX(118), 0);
    EXPECT_EQ(strip->getTouchbarLoactionFromX(119), -1);
}

// The press only marks the item as down, because it may still turn into a slide or a cancel. The
// release sends keyDown, and the item stays down until the delayed keyUp.
TEST_F(TouchStripGestures, ATapRunsKeyDownAtReleaseAndKeyUpFiftyMillisecondsLater)
{
    strip->touchPressedItem(strip->getTouchbarLoactionFromX(96));
    EXPECT_TRUE(item(0)->GetIsOnKeyDown());
    EXPECT_TRUE(plugins.events().isEmpty());
    strip->touchReleasedItem();
    EXPECT_EQ(plugins.eventNames(), QStringList{"keyDown"});
    EXPECT_TRUE(item(0)->GetIsOnKeyDown());
    ActionClock::advance(49);
    EXPECT_EQ(plugins.eventNames(), QStringList{"keyDown"});
    ActionClock::advance(1);
    EXPECT_EQ(plugins.eventNames(), (QStringList{"keyDown", "keyUp"}));
    EXPECT_FALSE(item(0)->GetIsOnKeyDown());
    ActionClock::advance(200);
    EXPECT_EQ(plugins.events().size(), 2);
}

TEST_F(TouchStripGestures, LongPressesSlidesAndCancels)
{
    struct Case
    {
        const char *name;
        bool touchClick;
        std::function<void(KXActionTouchBarWidget &)> run;
        QStringList events;
    };
    const Case cases[] = {
        {"long press", true, [](KXActionTouchBarWidget &s) { s.touchPressedItem(0); s.touchLongPressedItem(); s.touchReleasedItem(); },
         {"keyDown", "keyUp"}},
        {"long press, touch click off", false,
         [](KXActionTouchBarWidget &s) { s.touchPressedItem(0); s.touchLongPressedItem(); s.touchReleasedItem(); }, {}},
        {"tap, touch click off", false, [](KXActionTouchBarWidget &s) { s.touchPressedItem(0); s.touchReleasedItem(); }, {}},
        {"slide after long press", true,
         [](KXActionTouchBarWidget &s) { s.touchPressedItem(0); s.touchLongPressedItem(); s.setCoreX(300); s.setCoreX(280); s.touchReleasedItem(); },
         {"keyDown", "keyUp"}},
        {"cancel", true, [](KXActionTouchBarWidget &s) { s.touchPressedItem(0); s.touchCanceledItem(); s.touchReleasedItem(); }, {}},
        {"press on a gap", true, [](KXActionTouchBarWidget &s) { s.touchPressedItem(-1); s.touchReleasedItem(); }, {}},
        {"hardware key", true, [](KXActionTouchBarWidget &s) { s.performActionKeyDownItem(1); s.performActionKeyUpItem(1); },
         {"keyDown", "keyUp"}},
    };
    for (const Case &c : cases) {
        Utilities::setTouchClick(c.touchClick);
        plugins.clear();
        c.run(*strip);
        // Longer than the 50 ms key-up delay, so a pending keyUp lands in its own case and not in
        // the next one's list.
        ActionClock::advance(100);
        EXPECT_EQ(plugins.eventNames(), c.events) << c.name;
        EXPECT_FALSE(item(0)->GetIsOnKeyDown()) << c.name;
        EXPECT_FALSE(item(1)->GetIsOnKeyDown()) << c.name;
    }
}

TEST_F(TouchStripGestures, ASlideScrollsFromTheSecondPosition)
{
    strip->touchPressedItem(0);
    strip->setCoreX(300); // the first position after a press is only recorded
    EXPECT_EQ(strip->getScrollX(), 0);
    EXPECT_TRUE(item(0)->GetIsOnKeyDown());
    // 40 touch units to the left scroll by 20, and the slide also takes the pressed state off the
    // item.
    strip->setCoreX(260);
    EXPECT_EQ(strip->getScrollX(), -20);
    EXPECT_FALSE(item(0)->GetIsOnKeyDown());
    strip->touchReleasedItem();
    // With no press active this position is ignored; counted as a slide from 260 it would move the
    // scroll by another -80.
    strip->setCoreX(100);
    EXPECT_EQ(strip->getScrollX(), -20);
}

// The reload has to finish the held press itself, and the later release must not send a second
// keyUp. The filter keeps other events of the reload out of the count.
TEST_F(TouchStripGestures, AReloadDuringAHeldPressSendsItsKeyUp)
{
    strip->touchPressedItem(1);
    strip->touchLongPressedItem();
    strip->updateData();
    EXPECT_EQ(plugins.eventNames().filter("key"), (QStringList{"keyDown", "keyUp"}));
    strip->touchReleasedItem();
    ActionClock::advance(100);
    EXPECT_EQ(plugins.eventNames().filter("key").size(), 2);
}
