/*
 * Checks how the strip holds its row of items: snapping widths to device sizes, laying them out on
 * screen at half that size, scrolling, and saving the row to the scene. Records and saved JSON use
 * device pixels, while item geometry and the scroll position use halved screen pixels, so many
 * expected numbers come in pairs such as 142 and 71. Most tests fill the scene through loadItems,
 * act on the strip, then compare its labels with storedStrip. The scroll position carries over
 * from one step to the next, so the order of the steps matters.
 */
#include "touchstriptestsupport.h"
#include "keys/keymodel.h"
#include "keys/keydeviceoutput.h"

using namespace StripTest;

TEST(TouchStripSizing, RecordSizesSnapToTheWidthTable)
{
    // Zero and negative widths mean "not set" and take 142, whereas 1 is a real width and goes to
    // 66. 129 is 13 away from both 116 and 142, and the tie goes to the smaller one.
    const struct { int width; int deviceWidth; } cases[] = {
        {0, 142}, {-5, 142}, {100, 85}, {129, 116}, {130, 142}, {800, 750}, {66, 66}, {1, 66}};
    for (const auto &c : cases) {
        ActionData record;
        record.Width = c.width;
        record.Height = 200;
        KXActionTouchBarWidget::applyItemSizing(record);
        EXPECT_EQ(record.Width, c.deviceWidth) << c.width;
        EXPECT_EQ(record.Height, 66) << c.width;
    }
}

class TouchStripModel : public StripFixture
{
};

TEST_F(TouchStripModel, LoadsItemsAtHalfTheirSnappedSizeAndWritesThemBack)
{
    loadItems(QJsonArray{itemObject(0), itemObject(100), itemObject(129), itemObject(800, 200)});
    const QList<KXActionCanvasLabel *> items = strip->getListLable();
    ASSERT_EQ(items.size(), 4);
    const int widths[] = {71, 42, 58, 375};
    // Each item starts 5 screen pixels after the one before ends: 0, 71 + 5 = 76, 76 + 42 + 5 =
    // 123, 123 + 58 + 5 = 186. The odd width 85 halves to 42, not 43.
    int x = 0;
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(items[n]->width(), widths[n]) << n;
        EXPECT_EQ(items[n]->height(), 33) << n;
        EXPECT_EQ(items[n]->x(), x) << n;
        EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*items[n]).profileStorageCoordinates(), QStringLiteral("touchbarSubitems,%1").arg(n));
        EXPECT_TRUE(items[n]->isTouchbarItem());
        EXPECT_EQ(items[n]->model().output().sendImageState(), KXActionCanvasLabel::DoNotSendImage);
        x += widths[n] + 5;
    }

    strip->changeCurrx(-20);
    const QJsonObject stored = storedStrip();
    EXPECT_EQ(stored.value("Settings").toObject().value("widgetCurrX").toInt(), -10);
    const QJsonArray actions = stored.value("Actions").toArray();
    ASSERT_EQ(actions.size(), 4);
    // The saved width is the snapped device width of the 100 loaded, not the 42 shown on screen.
    EXPECT_EQ(actions.at(1).toObject().value("Width").toInt(), 85);
    EXPECT_EQ(actions.at(3).toObject().value("Height").toInt(), 66);
}

TEST_F(TouchStripModel, ASceneWithoutAStripRecordEmptiesTheRow)
{
    loadItems(QJsonArray{itemObject(0)}, -40);
    EXPECT_EQ(strip->getScrollX(), -40);
    // This takes the record from the profile manager only; the strip is told by updateData below.
    ASSERT_TRUE(KXProfileManager::instance()->onRemoveActionByCoordinates(sceneName, sceneFolder, "touchbar"));
    strip->updateData();
    EXPECT_TRUE(strip->getListLable().isEmpty());
    EXPECT_EQ(strip->getScrollX(), 0);
}

TEST_F(TouchStripModel, FixedRangeScrollsByHalfTheDeltaWithinItsBounds)
{
    loadItems(QJsonArray{itemObject(0)}, -100);
    // Steps build on each other from -100. A half delta rounds away from zero: 3 gives +2 (-98),
    // -1 gives -1 (-99). Adding 100 would pass 0 and stops there, and -500 stops at -380.
    const struct { int delta; int expected; } steps[] = {{3, -98}, {-1, -99}, {200, 0}, {3, 0}, {-1000, -380}};
    for (const auto &step : steps) {
        strip->changeCurrx(step.delta);
        EXPECT_EQ(strip->getScrollX(), step.expected) << step.delta;
    }
}

TEST_F(TouchStripModel, FreeRangeScrollsOnlyAsFarAsTheContentReaches)
{
    strip->setFixedScrollRange(false);
    // Each item takes 71 + 5 pixels, so three take 228.
    loadItems(QJsonArray{itemObject(0), itemObject(0), itemObject(0)});
    strip->changeCurrx(-400);
    EXPECT_EQ(strip->getScrollX(), 0); // content 228 fits the 375 view

    QJsonArray twelve;
    for (int n = 0; n < 12; ++n)
        twelve.append(itemObject(0));
    // Twelve items take 12 * 76 = 912, but the reach counts 750 at most, and 750 less the 375 view
    // leaves 375 to scroll.
    loadItems(twelve);
    strip->changeCurrx(-3);
    EXPECT_EQ(strip->getScrollX(), -2); // -1.5 rounds away from zero
    strip->changeCurrx(-5000);
    EXPECT_EQ(strip->getScrollX(), -375); // content 912 capped at 750
    EXPECT_EQ(strip->getListLable().first()->x(), -375);
}

TEST_F(TouchStripModel, SetSizeSignalsOnlyChanges)
{
    QSignalSpy changed(strip.get(), &KXActionTouchBarWidget::sigTouchBarImageChanged);
    // Composing the picture first clears the dirty flag, so the flag seen below comes from
    // setSize, which sets it even when no signal goes out.
    strip->getTouchBarImage();
    strip->setSize(405, 68, 30);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(strip->isImageDirty());
    EXPECT_EQ(strip->itemAreaGeometry().size(), QSize(375, 33));
    strip->setSize(405, 68, -4);
    EXPECT_EQ(changed.count(), 1);
    strip->setTouchBarImageSize(0, 130);
    EXPECT_EQ(changed.count(), 1);
    strip->setIconRangeWidth(2000);
    EXPECT_EQ(strip->getMaximumIconRangeWidth(), 2000);
}

TEST_F(TouchStripModel, AnAppendedItemIsSizedPlacedAndSavedWithTheRow)
{
    loadItems(QJsonArray{itemObject(0)});
    QSignalSpy changed(strip.get(), &KXActionTouchBarWidget::sigTouchBarImageChanged);
    KXActionCanvasLabel *added = strip->appendItem(ActionData(itemObject(200, 66, "added")));
    // 200 snaps to 180 on the device, hence 90 on screen, placed after the first item's 71 + 5.
    EXPECT_EQ(added->size(), QSize(90, 33));
    EXPECT_EQ(added->x(), 76);
    EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*added).profileStorageCoordinates(), QStringLiteral("touchbarSubitems,1"));
    EXPECT_GE(changed.count(), 1);
    const QJsonArray actions = storedStrip().value("Actions").toArray();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(1).toObject().value("ActionID").toString(), QStringLiteral("added"));
    EXPECT_EQ(actions.at(1).toObject().value("Width").toInt(), 180);
}

// Loaded items draw their pictures at once (after a paste, a deletion or a restart alike),
// and a square picture keeps its shape, centred on the wide item.
TEST_F(TouchStripModel, LoadedItemsShowTheirPicturesAndASquareOneIsNotStretched)
{
    QImage square(64, 64, QImage::Format_ARGB32);
    square.fill(Qt::red);
    // QImage::save does not create missing folders.
    QDir().mkpath(sceneFolder + "/Images");
    ASSERT_TRUE(square.save(sceneFolder + "/Images/square.png"));
    QJsonObject item = itemObject(200);
    item.insert("States", QJsonArray{QJsonObject{{"Image", "square.png"}}});
    // The second pass loads into a strip that already holds items, where the pictures must appear
    // just the same.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        loadItems(QJsonArray{item, itemObject(0, 66, "second")});
        const QList<KXActionCanvasLabel *> items = strip->getListLable();
        ASSERT_EQ(items.size(), 2);
        const QPixmap drawn = items.first()->pixmap();
        ASSERT_FALSE(drawn.isNull());
        const QImage picture = drawn.toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        EXPECT_GT(centre.red(), 200);
        EXPECT_LT(centre.green(), 60);
        // Left and right of the square the item stays clear: no red stretched into them.
        const QColor left = picture.pixelColor(2, picture.height() / 2);
        const QColor right = picture.pixelColor(picture.width() - 3, picture.height() / 2);
        // Red alone proves nothing, since a transparent pixel may still carry a colour; only red
        // that is also nearly opaque counts as stretched.
        EXPECT_FALSE(left.red() > 200 && left.alpha() > 200) << left.name(QColor::HexArgb).toStdString();
        EXPECT_FALSE(right.red() > 200 && right.alpha() > 200) << right.name(QColor::HexArgb).toStdString();
        EXPECT_FALSE(items.at(1)->pixmap().isNull()) << "an item without a picture of its own shows its action's";
    }
}
