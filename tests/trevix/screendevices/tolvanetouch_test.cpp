// Touches on the simulated Tolvane keyboard's strip ("TP" reports through the device view's
// recogniser) and the strip's touch calls: taps and long presses run a key's action exactly
// once, cards get their taps, drags scroll and snap to a page.
#include "tolvanestrip_fixture.h"

#include "deviceview/tolvanestriptarget.h"
#include "testenvironment.h"

#include <QSignalSpy>

namespace {

class TolvaneTouch : public TolvaneStripTest
{
protected:
    // The view makes the strip; a card on page 0 puts the key on page 1.
    TolvaneShowWidget *viewStrip(const QJsonArray &items)
    {
        writeScene(items);
        openKeyboard(true);
        auto *widget = qobject_cast<TolvaneShowWidget *>(view->getTolvaneShowWidget());
        if (!widget)
            return nullptr;
        tame(widget);
        load(widget);
        plugins.clear();
        return widget;
    }

    void touch(int kind, int x, int y, quint32 time)
    {
        simulated->injectTouch(kind, x, y, time, 1);
        ++reports;
        // The touch reaches the view on the GUI thread.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return seen >= reports; }, 10000));
    }

    QStringList keyEvents() const
    {
        QStringList names;
        for (const auto &event : plugins.events())
            if (event.name == QLatin1String("keyDown") || event.name == QLatin1String("keyUp"))
                names.append(event.name);
        return names;
    }

    void countTouches()
    {
        view->setStripTouchInputSink([this](const StripTouchInput &) { ++seen; });
    }

    int reports = 0;
    int seen = 0;
};

} // namespace

TEST_F(TolvaneTouch, ATapAtADevicePointRunsThatKeyOnce)
{
    TolvaneShowWidget *widget = viewStrip({cardRecord(0, QString()), keyRecord(108, "com.example.tolvane.tap")});
    ASSERT_NE(widget, nullptr);
    countTouches();
    EXPECT_EQ(widget->gridIndexAtDevicePos(QPoint(600, 80)), 1);
    touch(0, 600, 80, 1000);
    touch(2, 600, 80, 1080);
    EXPECT_EQ(keyEvents(), QStringList{"keyDown"});
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().first, 50);
    runPending();
    EXPECT_EQ(keyEvents(), (QStringList{"keyDown", "keyUp"}));
}

TEST_F(TolvaneTouch, ALongPressRunsKeyDownWhileHeldAndKeyUpAtTheRelease)
{
    TolvaneShowWidget *widget = viewStrip({cardRecord(0, QString()), keyRecord(108, "com.example.tolvane.hold")});
    ASSERT_NE(widget, nullptr);
    countTouches();
    touch(0, 600, 80, 0);
    ActionClock::advance(649);
    EXPECT_TRUE(keyEvents().isEmpty());
    ActionClock::advance(1);
    EXPECT_EQ(keyEvents(), QStringList{"keyDown"});
    touch(2, 600, 80, 900);
    runPending();
    EXPECT_EQ(keyEvents(), (QStringList{"keyDown", "keyUp"}));
}

TEST_F(TolvaneTouch, LongPressThenDragOrCancelGivesOneKeyUp)
{
    TolvaneShowWidget *widget = makeStrip({cardRecord(0, QString()), keyRecord(108, "com.example.tolvane.hold"),
                                           keyRecord(477), keyRecord(477), keyRecord(477)});
    plugins.clear();
    widget->touchTolvanePressed(QPoint(600, 80));
    widget->touchTolvaneLongPressed(QPoint(600, 80));
    widget->touchTolvaneMove(QPoint(560, 80));
    widget->touchTolvaneMove(QPoint(520, 80));
    widget->touchTolvaneReleased(QPoint(520, 80));
    widget->touchTolvaneMoveReleased(QPoint(520, 80));
    runPending();
    EXPECT_EQ(keyEvents(), (QStringList{"keyDown", "keyUp"}));

    plugins.clear();
    widget->touchTolvanePressed(QPoint(600, 80));
    widget->touchTolvaneLongPressed(QPoint(600, 80));
    widget->touchCancel(QPoint(600, 80));
    widget->touchTolvaneReleased(QPoint(600, 80));
    runPending();
    EXPECT_EQ(keyEvents(), (QStringList{"keyDown", "keyUp"}));
}

TEST_F(TolvaneTouch, ADragSnapsAtFortyEightEditorPixels)
{
    QJsonArray items;
    for (int i = 0; i < 6; ++i)
        items.append(keyRecord(477)); // pages 0 to 5
    TolvaneShowWidget *widget = makeStrip(items);
    const struct
    {
        int startPage;
        int dx; // device pixels
        int endPage;
    } cases[] = {
        {1, -141, 1}, // 47 editor pixels left: back to the same page
        {1, -144, 2}, // 48: one page on
        {1, 144, 0},  // 48 right: one page back
        {0, 300, 0},  // at the first page a drag right snaps back
        {1, -1500, 2}, // several pages' width: one page only
        {4, -600, 4},  // the last page is in the middle already
    };
    for (const auto &c : cases) {
        while (widget->currentPageIndex() > c.startPage)
            widget->showPrev();
        while (widget->currentPageIndex() < c.startPage)
            widget->showNext();
        widget->touchTolvanePressed(QPoint(800, 80));
        widget->touchTolvaneMove(QPoint(800 + c.dx, 80));
        widget->touchTolvaneMoveReleased(QPoint(800 + c.dx, 80));
        EXPECT_EQ(widget->currentPageIndex(), c.endPage) << c.startPage << " " << c.dx;
        EXPECT_EQ(widget->stripContent()->x(), -191 * c.endPage);
        EXPECT_EQ(storedActions().value("widgetCurrX").toInt(), -191 * c.endPage);
    }
}

// One touch of a card is one tap: a long press is the tap with hold true, when the finger has
// been down the recogniser's long-press time; the release sends nothing more.
TEST_F(TolvaneTouch, OneTouchOfACardIsOneTapThatSaysWhetherItWasHeld)
{
    TolvaneShowWidget *widget = viewStrip({cardRecord(0, QString()), cardRecord(1, "com.example.tolvane.card")});
    ASSERT_NE(widget, nullptr);
    countTouches();
    struct Case
    {
        int heldMs;
        bool hold;
    };
    for (const Case c : {Case{80, false}, Case{649, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.heldMs);
        plugins.clear();
        touch(0, 700, 20, 0);
        ActionClock::advance(c.heldMs);
        touch(2, 700, 20, quint32(c.heldMs));
        runPending();
        const auto taps = plugins.eventsNamed(QStringLiteral("touchTap"));
        ASSERT_EQ(taps.size(), 1);
        EXPECT_EQ(taps.at(0).fields.value("hold").toBool(), c.hold);
        EXPECT_EQ(taps.at(0).fields.value("tapPos").toArray(), (QJsonArray{140, 20})) << "the card of page 1 is at (0, 0)";
        // The card's own place, as its willAppear named it, whatever third of the strip shows it.
        EXPECT_EQ(taps.at(0).fields.value("row").toInt(), static_cast<const PluginEventKey &>(*widget->getVisibleCardActionLabels().value(0)).getRow());
        EXPECT_TRUE(keyEvents().isEmpty());
    }
}

TEST_F(TolvaneTouch, PointsOffTheStripHitNothing)
{
    TolvaneShowWidget *widget = makeStrip({keyRecord(108), keyRecord(477), keyRecord(477), keyRecord(477)});
    EXPECT_EQ(widget->gridIndexAtDevicePos(QPoint(40, 60)), 0);
    for (const QPoint &off : {QPoint(1680, 60), QPoint(40, 176), QPoint(-1, 60), QPoint(40, -1)})
        EXPECT_EQ(widget->gridIndexAtDevicePos(off), -1) << off.x() << "," << off.y();
    EXPECT_EQ(widget->gridIndexAtDevicePos(QPoint(400, 60)), -1); // an empty part of page 0
    plugins.clear();
    widget->touchTolvanePressed(QPoint(1680, 60));
    widget->touchTolvaneReleased(QPoint(1680, 60));
    widget->touchTolvaneMoveReleased(QPoint(1680, 60));
    runPending();
    EXPECT_TRUE(keyEvents().isEmpty());
    // Calls without a press do nothing.
    widget->touchTolvaneMove(QPoint(100, 10));
    EXPECT_EQ(widget->stripContent()->x(), 0);
}

TEST_F(TolvaneTouch, AVerticalSwipeChangesTheSceneAndDoesNotScroll)
{
    TolvaneShowWidget *widget = viewStrip({keyRecord(477), keyRecord(477), keyRecord(477)});
    ASSERT_NE(widget, nullptr);
    countTouches();
    QSignalSpy next(widget, &TolvaneShowWidget::sigSwitchToNextProfile);
    QSignalSpy previous(widget, &TolvaneShowWidget::sigSwitchToPreviousProfile);
    touch(0, 800, 170, 0);
    touch(1, 800, 100, 20);
    touch(1, 800, 30, 40);
    touch(2, 800, 10, 60);
    EXPECT_EQ(next.size(), 1);
    EXPECT_EQ(previous.size(), 0);
    EXPECT_EQ(next.first().at(0).toString(), QStringLiteral("Tolvane"));
    EXPECT_EQ(widget->stripContent()->x(), 0);
}

TEST_F(TolvaneTouch, TheViewsStripStreamsThreePartFramesOnItsFortyMillisecondTimer)
{
    writeScene({cardRecord(0, QString()), keyRecord(108, "com.example.tolvane.tap")});
    openKeyboard(true);
    auto *widget = qobject_cast<TolvaneShowWidget *>(view->getTolvaneShowWidget());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->frameTimer()->interval(), 40);
    EXPECT_TRUE(widget->frameTimer()->isActive());
    widget->setScheduler([](int, std::function<void()> step) { step(); });
    load(widget);
    simulated->clearRequests();
    const auto headers = [this] {
        QList<QByteArray> found;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.payload.startsWith(QByteArray("CRT\0\0BAT", 8)))
                found.append(request.record.payload);
        return found;
    };
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return headers().size() >= 75; }, 20000));
    settle();
    const QList<KXSimulatedRequest> requests = simulated->requests();
    // Header, JPEG, header, JPEG, header, JPEG; one counter per frame, one more each frame.
    int start = 0;
    while (start < requests.size() && !requests.at(start).record.payload.startsWith(QByteArray("CRT\0\0BAT\0", 9)))
        ++start;
    ASSERT_LE(start + 25 * 6, requests.size());
    const quint8 first = quint8(requests.at(start).record.payload.at(9));
    for (int frame = 0; frame < 25; ++frame) {
        for (int part = 0; part < 3; ++part) {
            const int at = start + 6 * frame + 2 * part;
            const QByteArray header = requests.at(at).record.payload;
            ASSERT_TRUE(header.startsWith(QByteArray("CRT\0\0BAT", 8))) << at;
            EXPECT_EQ(quint8(header.at(8)), part);
            EXPECT_EQ(quint8(header.at(9)), quint8(first + frame));
            EXPECT_TRUE(requests.at(at + 1).record.payload.startsWith("\xFF\xD8"));
        }
    }
}
