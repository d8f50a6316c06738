// Plug-in menus on the strip: a secondary menu of sub-items (opened by one of the items
// themselves), the gathering of one item behind a return button, and deleting items.
#include "touchstriptestsupport.h"

#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace StripTest;

// Menus and gatherings replace or widen items for a while, so these tests compare the live row
// with the stored strip and follow when labels are really destroyed.
class TouchStripMenus : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        // Keeps a copy of the settings at every notification, so a test can check both how often
        // the strip notified and what the item held at that moment.
        strip->setSettingsNotifier([this](KXActionCanvasLabel *item) {
            notified.append(item->getSettings());
        });
    }

    static QJsonArray subItems(int count)
    {
        QJsonArray items;
        for (int i = 0; i < count; ++i)
            items.append(itemObject(66, 66, QStringLiteral("sub-%1").arg(i)));
        return items;
    }

    // Labels are removed with a deferred delete, which plain event processing in a test does not
    // carry out. Sending these events by hand marks the exact point after which old label pointers
    // are dead.
    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QList<QJsonObject> notified;
};

TEST_F(TouchStripMenus, ASecondaryMenuOpenedByAnItemShowsTwentySubItemsAndSavesNothing)
{
    loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(0, 66, "b"), itemObject(0, 66, "c")}, -10);
    const QJsonObject saved = storedStrip();
    // Guarded pointers turn null when their label is destroyed, so the old items can be checked
    // after the deletion without touching freed memory.
    QList<QPointer<KXActionCanvasLabel>> before;
    for (KXActionCanvasLabel *item : strip->getListLable())
        before.append(item);

    // The item that asks is itself deleted by what it asks for, while still emitting.
    emit before[1]->doubleClickedFolderTouchbarAction(subItems(25), true);
    EXPECT_TRUE(strip->isSecondaryMenuOpen());
    // 25 sub-items are offered and the first 20 are shown, sub-0 to sub-19, in their given order.
    // The assertion on the size protects the indexing below, including shown[3].
    const QList<KXActionCanvasLabel *> shown = strip->getListLable();
    ASSERT_EQ(shown.size(), 20);
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->getActionID(), QStringLiteral("sub-%1").arg(i));
        EXPECT_EQ(shown[i]->getActionData().coordinates, "touchbarSubitems---");
        EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*shown[i]).getCurrentProfilePath(), QString());
    }
    EXPECT_EQ(strip->getScrollX(), -10);
    for (const auto &item : before)
        EXPECT_TRUE(item && item->isHidden()) << "hidden at once, deleted later";
    flushDeletions();
    for (const auto &item : before)
        EXPECT_TRUE(item.isNull());

    strip->changeCurrx(-20);
    EXPECT_EQ(storedStrip(), saved) << "nothing of a secondary menu is saved";

    // Any shown sub-item can carry the return signal. The exit brings back the three saved items
    // and the scroll of -10 from before the menu, although changeCurrx(-20) ran while it was open.
    emit shown[3]->doubleClickedReturnTouchbarAction(shown[3]->getActionData(), true);
    EXPECT_FALSE(strip->isSecondaryMenuOpen());
    ASSERT_EQ(strip->getListLable().size(), 3);
    EXPECT_EQ(strip->getListLable()[1]->getActionID(), "b");
    EXPECT_EQ(strip->getScrollX(), -10);
    flushDeletions();
}

// An empty menu still counts as open: with no sub-item left to send the return signal, the exit is
// called directly.
TEST_F(TouchStripMenus, AnEmptyMenuEmptiesTheStripAndKeepsSavingOffUntilTheExit)
{
    loadItems(QJsonArray{itemObject(0, 66, "a")});
    const QJsonObject saved = storedStrip();
    strip->openTouchbarSecondaryMenu(QJsonArray());
    EXPECT_TRUE(strip->getListLable().isEmpty());
    strip->changeCurrx(-4);
    EXPECT_EQ(storedStrip(), saved);
    strip->exitTouchbarSecondaryMenu();
    ASSERT_EQ(strip->getListLable().size(), 1);
    // The same scroll call as inside the menu, now expected to change the stored strip. This shows
    // that the menu held the saving back, and not that such a scroll is never saved.
    strip->changeCurrx(-4);
    EXPECT_NE(storedStrip(), saved) << "saving is on again";
}

// The sub-item and the saved item name the same picture. Deleting the sub-item must leave the file
// alone, or the saved item would lose its image once the menu closes.
TEST_F(TouchStripMenus, DeletingASubItemWritesNoSceneAndDeletesNoFile)
{
    const QString picture = QDir(sceneFolder).filePath("Images/shared.png");
    QImage(8, 8, QImage::Format_ARGB32).save(TestEnvironment::writeFile(picture, QByteArray()));
    QJsonObject withPicture = itemObject(66, 66, "a");
    withPicture["States"] = QJsonArray{QJsonObject{{"Image", "shared.png"}}};
    loadItems(QJsonArray{withPicture});
    // Read after loading and before the menu opens, so the byte comparison at the end covers just
    // the menu and the deletion.
    const QByteArray manifest = TestEnvironment::readFile(sceneFolder + "/manifest.json");

    QJsonObject sub = itemObject(66, 66, "sub");
    sub["States"] = withPicture["States"];
    strip->openTouchbarSecondaryMenu(QJsonArray{sub, itemObject(66, 66, "other")});
    ASSERT_EQ(strip->getListLable().size(), 2);
    emit strip->getListLable()[0]->sigDeleteThisAction();
    ASSERT_EQ(strip->getListLable().size(), 1);
    EXPECT_EQ(strip->getListLable()[0]->getActionID(), "other");
    EXPECT_TRUE(strip->isSecondaryMenuOpen()) << "the menu stays open";
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(TestEnvironment::readFile(sceneFolder + "/manifest.json"), manifest);
    flushDeletions();
}

// The counterpart to deleting a sub-item: with no menu open, the deletion reaches the stored strip
// as well as the live row.
TEST_F(TouchStripMenus, DeletingAnItemRemovesItFromTheSavedRow)
{
    loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(0, 66, "b")});
    emit strip->getListLable()[0]->sigDeleteThisAction();
    ASSERT_EQ(strip->getListLable().size(), 1);
    EXPECT_EQ(strip->getListLable()[0]->getActionID(), "b");
    const QJsonArray stored = storedStrip().value("Actions").toArray();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toObject().value("ActionID").toString(), "b");
    flushDeletions();
}

TEST_F(TouchStripMenus, AGatheringWidensTheItemBehindAReturnButtonAndTheButtonEndsIt)
{
    struct Case
    {
        int scroll;
        int item;
        // Expected positions: the button stands at the negated scroll, so 0 gives 0 and -100 gives
        // 100. The item follows 38 further on, which is the button's 33 plus 5.
        int returnX;
        int itemX;
    };
    // Unscrolled, first item; scrolled to -100 with the third item at x 52.
    const Case cases[] = {{0, 0, 0, 38}, {-100, 2, 100, 138}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scroll);
        notified.clear();
        loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(0, 66, "b"), itemObject(0, 66, "c")}, c.scroll);
        const QJsonObject saved = storedStrip();
        KXActionCanvasLabel *item = strip->getListLable()[c.item];
        emit item->sigTouchbarEnterGatheringEvent(item);
        ASSERT_TRUE(strip->isGatheringOpen());
        KXActionCanvasLabel *back = strip->getReturnLabel();
        ASSERT_TRUE(back);
        // The button takes the item's old index and pushes the item one place on, which is why the
        // tap further down uses c.item to reach the button.
        EXPECT_EQ(strip->getListLable().indexOf(back), c.item);
        EXPECT_EQ(back->geometry(), QRect(c.returnX, 0, 33, 33));
        EXPECT_EQ(item->x(), c.itemX);
        EXPECT_EQ(item->width(), 337);
        // The settings hold twice the widget width: 2 * 337 = 674.
        EXPECT_EQ(item->getSettings().value("tmpTouchbarWidth").toInt(), 674);
        ASSERT_EQ(notified.size(), 1);

        // In the first case entry 0 is the return button itself, in the second it is the ordinary
        // item "a"; neither may take over the gathering.
        emit strip->getListLable()[0]->sigTouchbarEnterGatheringEvent(strip->getListLable()[0]);
        EXPECT_EQ(strip->getGatheredLabel(), item) << "a second gathering is ignored";

        // During a gathering a touch position goes to the gathered item instead of scrolling the
        // strip. 450 arrives as 350 in both cases, so the value does not depend on the scroll or
        // on the item's place in the row.
        strip->setCoreX(450);
        EXPECT_EQ(item->getSettings().value("touchbarX").toInt(), 350);
        EXPECT_EQ(notified.size(), 2);

        const QPointer<KXActionCanvasLabel> guardedBack(back);
        // A tap on the return button ends the gathering at the release itself; the clock is not
        // advanced here.
        strip->touchPressedItem(c.item);
        strip->touchReleasedItem();
        EXPECT_FALSE(strip->isGatheringOpen());
        EXPECT_EQ(item->width(), 71);
        EXPECT_EQ(strip->getScrollX(), c.scroll);
        EXPECT_EQ(strip->getListLable().size(), 3);
        // One notification each for the opening, the slide and the end.
        EXPECT_EQ(notified.size(), 3);
        EXPECT_FALSE(notified.last().contains("tmpTouchbarWidth")) << "the gathering's width ends with it";
        EXPECT_FALSE(item->getSettings().contains("tmpTouchbarWidth"));
        flushDeletions();
        EXPECT_TRUE(guardedBack.isNull());
        const QJsonArray before = saved.value("Actions").toArray();
        EXPECT_EQ(storedStrip().value("widgetCurrX"), saved.value("widgetCurrX")) << "nothing of the gathering is saved";
        EXPECT_EQ(before.size(), 3);
    }
}

// The reload replaces the labels, so the gathering has to let go of both its item and its button
// first; otherwise later touches would use pointers to deleted labels.
TEST_F(TouchStripMenus, AReloadDuringAGatheringEndsItFirst)
{
    loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(0, 66, "b")}, 0);
    strip->openTouchbarGathering(strip->getListLable()[1]);
    ASSERT_TRUE(strip->isGatheringOpen());
    strip->updateData();
    EXPECT_FALSE(strip->isGatheringOpen());
    EXPECT_EQ(strip->getGatheredLabel(), nullptr);
    EXPECT_EQ(strip->getReturnLabel(), nullptr);
    flushDeletions();
    ASSERT_EQ(strip->getListLable().size(), 2);
    strip->setCoreX(450); // a slide afterwards must not reach a deleted key
    strip->touchPressedItem(0);
    strip->touchReleasedItem();
    // The rebuilt item has its normal width again, so the 337 of the gathering did not survive the
    // reload.
    EXPECT_EQ(strip->getListLable()[1]->width(), 71);
}

TEST_F(TouchStripMenus, ClickedItemsAreSelectedAndTheDeleteKeyRemovesThemWithOneSave)
{
    loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(0, 66, "b"), itemObject(0, 66, "c"), itemObject(0, 66, "d")});
    strip->show();
    // This is a copy of the row, so its last two pointers must not be used once the deferred
    // deletions have run.
    QList<KXActionCanvasLabel *> items = strip->getListLable();
    QSignalSpy current(strip.get(), &KXActionTouchBarWidget::sigTouchbarCurrentItemChanged);
    QTest::mouseClick(items[0], Qt::LeftButton);
    QTest::mouseClick(items[2], Qt::LeftButton); // a plain click selects only this one
    EXPECT_FALSE(items[0]->isOnClickStyles());
    QTest::mouseClick(items[3], Qt::LeftButton, Qt::ControlModifier); // Ctrl adds to the selection
    EXPECT_TRUE(items[2]->isOnClickStyles());
    EXPECT_TRUE(items[3]->isOnClickStyles());
    // One signal for each of the three clicks, the Ctrl click included.
    EXPECT_EQ(current.count(), 3);

    QTest::keyClick(strip.get(), Qt::Key_Delete, Qt::ShiftModifier); // with a modifier: nothing
    EXPECT_EQ(strip->getListLable().size(), 4);
    QTest::keyClick(strip.get(), Qt::Key_Delete);
    // The selection was "c" and "d", since the plain click on "c" had dropped "a"; one key press
    // removes both.
    ASSERT_EQ(strip->getListLable().size(), 2);
    EXPECT_EQ(strip->getListLable()[0]->getActionID(), "a");
    EXPECT_EQ(strip->getListLable()[1]->getActionID(), "b");
    const QJsonArray stored = storedStrip().value("Actions").toArray();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].toObject().value("ActionID").toString(), "b");
    flushDeletions();

    QTest::keyClick(strip.get(), Qt::Key_Backspace); // nothing selected: nothing happens
    EXPECT_EQ(strip->getListLable().size(), 2);
}
