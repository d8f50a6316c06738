// The Tolvane strip's gesture table: each gesture sequence gives the widget calls in order.
#include "deviceview/tolvanestripgestures.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Builds an event at one point. Without a previous point the event has not moved, since previous
// is set to the same place. QPointF(0, 0) counts as null, so a previous point at the origin cannot
// be given here.
TouchGestureEvent gesture(TouchGestureEvent::GestureType kind, QPointF at, TouchGestureEvent::SwipeDirection direction = TouchGestureEvent::SwipeDirection::None,
                          QPointF previous = QPointF())
{
    TouchGestureEvent event;
    event.type = kind;
    event.direction = direction;
    event.start = at;
    event.current = at;
    event.previous = previous.isNull() ? at : previous;
    event.time = 120;
    return event;
}

// Turns each hook call into a line of text, so a whole gesture sequence can be compared as one
// list.
struct Recorder
{
    QStringList calls;
    // The hooks keep a pointer to this recorder, so it must outlive the table they are given to.
    TolvaneStripGestures::Hooks hooks()
    {
        auto at = [this](const char *name) {
            return [this, name](QPoint p) { calls.append(QStringLiteral("%1 %2,%3").arg(name).arg(p.x()).arg(p.y())); };
        };
        TolvaneStripGestures::Hooks h;
        h.pressed = at("pressed");
        h.moved = at("move");
        h.longPressed = at("long");
        h.released = at("released");
        h.moveReleased = at("moveReleased");
        h.canceled = at("cancel");
        h.nextScene = [this] { calls.append("next scene"); };
        h.previousScene = [this] { calls.append("previous scene"); };
        h.touchBaseLost = [this] { calls.append("touch base lost"); };
        return h;
    }
};

using G = TouchGestureEvent;

} // namespace

TEST(TolvaneStripGestures, EachSequenceGivesTheWidgetCallsInOrder)
{
    struct Case
    {
        const char *name;
        QList<TouchGestureEvent> gestures;
        QStringList calls;
    };
    // The fractions show that points are rounded, not cut off: 100.4 and 20.6 arrive as 100,21.
    const QPointF p(100.4, 20.6);
    // A tap calls nothing by itself; it stays pending until the release, which then gives
    // "released" before "moveReleased". A long press calls its hook at once and is pending too.
    // Without either, a release gives only "moveReleased". A new press, a swipe or a cancel drops
    // what is pending. Moves count only sideways and after rounding: 99.8 and 100.2 are both 100,
    // so nothing is called. A swipe up or down changes the scene, one to the left is passed on as
    // a move, and one without direction is ignored.
    const QList<Case> cases{
        {"tap", {gesture(G::GestureType::Pressed, p), gesture(G::GestureType::Tap, p), gesture(G::GestureType::Released, p)},
         {"pressed 100,21", "released 100,21", "moveReleased 100,21"}},
        {"long press", {gesture(G::GestureType::Pressed, p), gesture(G::GestureType::LongPress, p), gesture(G::GestureType::Released, p)},
         {"pressed 100,21", "long 100,21", "released 100,21", "moveReleased 100,21"}},
        {"plain move then release",
         {gesture(G::GestureType::Pressed, p), gesture(G::GestureType::Moved, QPointF(130, 20), G::SwipeDirection::Right, p), gesture(G::GestureType::Released, QPointF(130, 20))},
         {"pressed 100,21", "move 130,20", "moveReleased 130,20"}},
        {"a vertical move or one to the same x does nothing",
         {gesture(G::GestureType::Moved, QPointF(100, 40), G::SwipeDirection::Down, p), gesture(G::GestureType::Moved, QPointF(100.2, 20), G::SwipeDirection::Left, QPointF(99.8, 20))},
         {}},
        {"swipes", {gesture(G::GestureType::Swipe, p, G::SwipeDirection::Up), gesture(G::GestureType::Swipe, p, G::SwipeDirection::Down), gesture(G::GestureType::Swipe, p, G::SwipeDirection::Left),
                    gesture(G::GestureType::Swipe, p, G::SwipeDirection::None)},
         {"next scene", "previous scene", "move 100,21"}},
        {"a swipe after a tap ends the tap", {gesture(G::GestureType::Tap, p), gesture(G::GestureType::Swipe, p, G::SwipeDirection::Up), gesture(G::GestureType::Released, p)},
         {"next scene", "moveReleased 100,21"}},
        {"cancel", {gesture(G::GestureType::Pressed, p), gesture(G::GestureType::Tap, p), gesture(G::GestureType::Canceled, p), gesture(G::GestureType::Released, p)},
         {"pressed 100,21", "touch base lost", "cancel 100,21", "moveReleased 100,21"}},
        {"a new press forgets the pending tap", {gesture(G::GestureType::Tap, p), gesture(G::GestureType::Pressed, p), gesture(G::GestureType::Released, p)},
         {"pressed 100,21", "moveReleased 100,21"}},
    };
    for (const Case &c : cases) {
        // Each case gets its own recorder and table, so a tap left pending by one cannot change
        // the next. The recorder is declared first and is therefore destroyed last.
        Recorder recorder;
        TolvaneStripGestures table(recorder.hooks());
        for (const TouchGestureEvent &event : c.gestures)
            table.route(event);
        // Comparing whole lists catches extra calls and a wrong order as well as missing ones.
        EXPECT_EQ(recorder.calls, c.calls) << c.name;
        EXPECT_FALSE(table.isTapPending()) << c.name;
    }
}

TEST(TolvaneStripGestures, UnsetHooksDoNothing)
{
    // With no hook set, each route call must skip the missing hook and still keep its own state.
    TolvaneStripGestures table({});
    table.route(gesture(G::GestureType::Pressed, QPointF(1, 1)));
    table.route(gesture(G::GestureType::LongPress, QPointF(1, 1)));
    // The long press is pending although nobody was told of it.
    EXPECT_TRUE(table.isTapPending());
    table.route(gesture(G::GestureType::Swipe, QPointF(1, 1), G::SwipeDirection::Up));
    table.route(gesture(G::GestureType::Canceled, QPointF(1, 1)));
    EXPECT_FALSE(table.isTapPending());
}
