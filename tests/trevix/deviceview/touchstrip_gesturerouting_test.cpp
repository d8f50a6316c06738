#include "touchstriptestsupport.h"

#include "deviceview/pirrelprostripgestures.h"

using namespace StripTest;

namespace {

TouchGestureEvent gesture(TouchGestureEvent::GestureType kind, double x, TouchGestureEvent::SwipeDirection direction = TouchGestureEvent::SwipeDirection::None,
                          double previousX = 0)
{
    TouchGestureEvent event;
    event.type = kind;
    event.direction = direction;
    event.current = QPointF(x, 60);
    event.previous = QPointF(previousX, 60);
    return event;
}

} // namespace

class TouchStripGestureRouting : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        Utilities::setTouchClick(true);
        loadItems(QJsonArray{itemObject(0, 66, "first"), itemObject(0, 66, "second")});
        PirrelProStripGestures::Hooks hooks;
        hooks.controlBarMode = [this] { return controlBar; };
        hooks.knobTap = [this](QPoint point, bool hold) {
            lines << QStringLiteral("tap %1,%2%3").arg(point.x()).arg(point.y()).arg(hold ? " hold" : "");
        };
        hooks.keyEvent = [this](int code, int value) { lines << QStringLiteral("key %1 %2").arg(code).arg(value); };
        hooks.touchBaseLost = [this] { lines << QStringLiteral("base lost"); };
        router = std::make_unique<PirrelProStripGestures>(hooks);
        router->setStrip(strip.get());
    }

    void play(const QList<TouchGestureEvent> &events)
    {
        for (const TouchGestureEvent &event : events)
            router->route(event);
        ActionClock::advance(100);
    }

    bool controlBar = true;
    QStringList lines;
    std::unique_ptr<PirrelProStripGestures> router;
};

TEST_F(TouchStripGestureRouting, ControlBarModeTurnsGesturesIntoStripTouches)
{
    using G = TouchGestureEvent;
    struct Case
    {
        const char *name;
        QList<G> events;
        QStringList plugin;
        QStringList viewLines;
    };
    const Case cases[] = {
        {"tap", {gesture(G::GestureType::Pressed, 96), gesture(G::GestureType::Tap, 96), gesture(G::GestureType::Released, 96)}, {"keyDown", "keyUp"}, {}},
        {"long press", {gesture(G::GestureType::Pressed, 230), gesture(G::GestureType::LongPress, 230), gesture(G::GestureType::Released, 230)}, {"keyDown", "keyUp"}, {}},
        {"release without a tap", {gesture(G::GestureType::Pressed, 96), gesture(G::GestureType::Released, 96)}, {}, {}},
        {"tap on a gap", {gesture(G::GestureType::Pressed, 180), gesture(G::GestureType::Tap, 180), gesture(G::GestureType::Released, 180)}, {}, {}},
        {"swipe left", {gesture(G::GestureType::Pressed, 96), gesture(G::GestureType::Swipe, 96, G::SwipeDirection::Left), gesture(G::GestureType::Released, 96)}, {}, {}},
        {"swipe up", {gesture(G::GestureType::Pressed, 96), gesture(G::GestureType::Swipe, 96, G::SwipeDirection::Up), gesture(G::GestureType::Released, 96)}, {}, {"key 177 1"}},
        {"cancel", {gesture(G::GestureType::Pressed, 96), gesture(G::GestureType::Tap, 96), gesture(G::GestureType::Canceled, 96), gesture(G::GestureType::Released, 96)}, {}, {"base lost"}},
    };
    for (const Case &c : cases) {
        plugins.clear();
        lines.clear();
        play(c.events);
        EXPECT_EQ(plugins.eventNames().filter("key"), c.plugin) << c.name;
        EXPECT_EQ(lines, c.viewLines) << c.name;
        EXPECT_FALSE(router->isTapPending()) << c.name;
    }
}

TEST_F(TouchStripGestureRouting, ASidewaysMoveScrollsTheStrip)
{
    using G = TouchGestureEvent;
    play({gesture(G::GestureType::Pressed, 300), gesture(G::GestureType::Moved, 280, G::SwipeDirection::Left, 300), gesture(G::GestureType::Moved, 240, G::SwipeDirection::Left, 280),
          gesture(G::GestureType::Moved, 240, G::SwipeDirection::Left, 240.2), gesture(G::GestureType::Released, 240)});
    EXPECT_EQ(strip->getScrollX(), -20);
    EXPECT_TRUE(plugins.eventNames().filter("key").isEmpty());
}

TEST_F(TouchStripGestureRouting, KnobModeTapsKnobsAndSwipesSendKeyEvents)
{
    using G = TouchGestureEvent;
    controlBar = false;
    play({gesture(G::GestureType::Pressed, 96), gesture(G::GestureType::Tap, 96.5), gesture(G::GestureType::Released, 96)});
    play({gesture(G::GestureType::Pressed, 96), gesture(G::GestureType::LongPress, 410), gesture(G::GestureType::Released, 410)});
    for (G::SwipeDirection direction : {G::SwipeDirection::Up, G::SwipeDirection::Down, G::SwipeDirection::Left, G::SwipeDirection::Right, G::SwipeDirection::None})
        play({gesture(G::GestureType::Swipe, 96, direction)});
    play({gesture(G::GestureType::Canceled, 96)});
    EXPECT_EQ(lines, (QStringList{"tap 97,60", "tap 410,60 hold", "key 177 1", "key 178 1", "key 56 1", "key 57 1", "base lost"}));
    EXPECT_TRUE(plugins.eventNames().filter("key").isEmpty());
    EXPECT_EQ(strip->getScrollX(), 0);
}
