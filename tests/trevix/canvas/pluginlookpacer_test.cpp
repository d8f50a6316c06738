// The pacing of plug-in looks: one per turn of the event loop behind other work, the newest
// waiting change of a key in place of the older, and flushing before other commands.
#include "canvas/pluginlookpacer.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

namespace {

using Kind = PluginLookPacer::Kind;

struct Post
{
    Kind kind;
    const char *context;
    // A value of -1 marks a change that carries no state; 0 and 1 are states to set.
    int state;
    const char *name;
};

// Posts everything before the event loop gets a turn, so the changes meet while still waiting,
// then returns the names in the order their callbacks ran. A replaced change leaves no name.
QStringList applied(const QList<Post> &posts)
{
    PluginLookPacer pacer;
    QStringList log;
    for (const Post &post : posts)
        pacer.post(post.kind, post.context, post.state, [&log, name = QString(post.name)] { log << name; });
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return pacer.waiting() == 0; }, 5000));
    // One more pass after the queue is empty, so a callback that still ran late would show up in
    // the log.
    QCoreApplication::processEvents();
    return log;
}

} // namespace

TEST(PluginLookPacerTest, TheNewestWaitingChangeOfAKeyTakesTheOldOnesPlace)
{
    struct Case
    {
        const char *what;
        QList<Post> posts;
        QStringList expected;
    };
    // In the second case "b" takes the slot of "a" and so runs before "x", though it was posted
    // after it. In the third, "b" has no state and must not replace "a", which sets state 1; "c"
    // then replaces only "b".
    const QList<Case> cases = {
        {"titles of one key", {{Kind::Title, "k1", -1, "a"}, {Kind::Title, "k1", -1, "b"}, {Kind::Title, "k1", -1, "c"}}, {"c"}},
        {"other keys keep their order",
         {{Kind::Title, "k1", -1, "a"}, {Kind::Title, "k2", -1, "x"}, {Kind::Title, "k1", -1, "b"}},
         {"b", "x"}},
        {"a state set is not lost to a change without one",
         {{Kind::Title, "k1", 1, "a"}, {Kind::Title, "k1", -1, "b"}, {Kind::Title, "k1", 0, "c"}},
         {"a", "c"}},
        {"images of one key", {{Kind::Image, "k1", -1, "p"}, {Kind::Image, "k1", -1, "q"}}, {"q"}},
        {"named images are each checked", {{Kind::NamedImage, "k1", -1, "n1"}, {Kind::NamedImage, "k1", -1, "n2"}},
         {"n1", "n2"}},
        {"a title never moves ahead of the key's image",
         {{Kind::Title, "k1", -1, "a"}, {Kind::Image, "k1", -1, "p"}, {Kind::Title, "k1", -1, "b"}},
         {"a", "p", "b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(applied(c.posts), c.expected) << c.what;
}

// Work posted while looks wait (a device's key report) runs before the next turn of looks.
TEST(PluginLookPacerTest, LooksWaitBehindOtherWorkAndFlushAppliesThemInOrder)
{
    PluginLookPacer pacer;
    pacer.setTurnBudgetMs(0);
    QStringList log;
    // Each name doubles as the context, so these are titles of three different keys and none
    // replaces another.
    for (const char *name : {"a", "b", "c"})
        pacer.post(Kind::Title, name, -1, [&log, name] { log << name; });
    // Queued after the three looks yet expected first in the log: looks must give way even to work
    // posted later.
    QMetaObject::invokeMethod(&pacer, [&log] { log << "press"; }, Qt::QueuedConnection);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return log.size() == 4; }, 5000));
    EXPECT_EQ(log, QStringList({"press", "a", "b", "c"}));

    log.clear();
    for (const char *name : {"d", "e"})
        pacer.post(Kind::Title, name, -1, [&log, name] { log << name; });
    pacer.flush();
    EXPECT_EQ(log, QStringList({"d", "e"}));
    // A look left scheduled after the flush would run here and be logged twice.
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({"d", "e"}));
}
