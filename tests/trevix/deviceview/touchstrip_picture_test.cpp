#include "touchstriptestsupport.h"

using namespace StripTest;

namespace {

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

class TouchStripPicture : public StripFixture
{
protected:
    // An item whose own picture has the item's shape, so it fills its whole cell (a picture of
    // another shape keeps its proportions and leaves the rest of the cell clear).
    QJsonObject filledItem(int width)
    {
        ActionData sized;
        sized.Width = width;
        sized.Height = 66;
        KXActionTouchBarWidget::applyItemSizing(sized);
        const QString name = QStringLiteral("fill%1.png").arg(sized.Width);
        QImage picture(sized.Width, sized.Height, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QDir().mkpath(sceneFolder + "/Images");
        picture.save(sceneFolder + "/Images/" + name);
        QJsonObject item = itemObject(width);
        item.insert("States", QJsonArray{QJsonObject{{"Image", name}}});
        return item;
    }
};

TEST_F(TouchStripPicture, AnEmptyStripIsFullyTransparent)
{
    const QImage image = strip->getTouchBarImage();
    ASSERT_EQ(image.size(), QSize(800, 130));
    for (int y = 0; y < image.height(); y += 13)
        for (int x = 0; x < image.width(); x += 20)
            ASSERT_EQ(alphaAt(image, x, y), 0) << x << "," << y;
}

TEST_F(TouchStripPicture, ItemsLieInTheWindowWithRoundedCornersAndAPressedLook)
{
    loadItems(QJsonArray{filledItem(0), filledItem(750)});
    QImage image = strip->getTouchBarImage();
    // First item: 142 by 66 at x 25, y 22 (window offset 25, vertical offset -10).
    EXPECT_GT(alphaAt(image, 25 + 71, 22 + 33), 0);
    EXPECT_EQ(alphaAt(image, 24, 55), 0);
    EXPECT_EQ(alphaAt(image, 25, 22), 0);            // rounded corner
    EXPECT_GT(alphaAt(image, 25 + 10, 22 + 10), 0);
    EXPECT_EQ(alphaAt(image, 96, 21), 0);
    EXPECT_EQ(alphaAt(image, 96, 88), 0);
    // The second item starts after a 10-pixel gap and is cut at the window's right edge.
    EXPECT_EQ(alphaAt(image, 25 + 142 + 5, 55), 0);
    EXPECT_GT(alphaAt(image, 774, 55), 0);
    EXPECT_EQ(alphaAt(image, 775, 55), 0);

    strip->touchPressedItem(0);
    image = strip->getTouchBarImage();
    // Pressed: 113 by 52 at (14, 6) inside the cell.
    EXPECT_EQ(alphaAt(image, 25 + 12, 55), 0);
    EXPECT_GT(alphaAt(image, 25 + 16, 55), 0);
    EXPECT_EQ(alphaAt(image, 96, 22 + 4), 0);
    EXPECT_GT(alphaAt(image, 96, 22 + 8), 0);
}

TEST_F(TouchStripPicture, ScrollingShiftsTheRowAndTheCacheComposesOnce)
{
    loadItems(QJsonArray{filledItem(0), filledItem(0)}, -50);
    const QImage image = strip->getTouchBarImage();
    EXPECT_FALSE(strip->isImageDirty());
    // Row starts at canvas x -100: the first item shows 42 pixels, then the gap.
    EXPECT_GT(alphaAt(image, 25 + 30, 55), 0);
    EXPECT_EQ(alphaAt(image, 25 + 45, 55), 0);
    EXPECT_EQ(strip->getTouchBarImage().cacheKey(), image.cacheKey());
    strip->changeCurrx(-2);
    EXPECT_TRUE(strip->isImageDirty());
    EXPECT_NE(strip->getTouchBarImage().cacheKey(), image.cacheKey());
}

TEST_F(TouchStripPicture, ANarrowImageShowsItsWholeWidthFromTheLeft)
{
    strip->setTouchBarImageSize(600, 130);
    loadItems(QJsonArray{itemObject(0)});
    const QImage image = strip->getTouchBarImage();
    EXPECT_EQ(image.width(), 600);
    EXPECT_GT(alphaAt(image, 71, 55), 0);
    EXPECT_EQ(alphaAt(image, 143, 55), 0);
}

TEST_F(TouchStripPicture, ResetDefaultImageDeletesOnlyAFileOfTheScenesImagesFolder)
{
    const QString inside = sceneFolder + QStringLiteral("/Images/strip.png");
    const QString outside = sceneFolder + QStringLiteral("/keep.png");
    SceneTest::writeFile(inside, "png");
    SceneTest::writeFile(outside, "png");
    for (const QString &name : {QStringLiteral("../keep.png"), QStringLiteral("strip.png")}) {
        ActionData record;
        record.coordinates = record.UUID = QStringLiteral("touchbar");
        record.States = QJsonArray{QJsonObject{{"touchbarBackgroundImageName", name}}};
        ASSERT_TRUE(KXProfileManager::instance()->onInsertAction(sceneName, sceneFolder, record));
        strip->updateData();
        strip->setTouchbarBackgroundImage(QImage(4, 4, QImage::Format_ARGB32));
        QSignalSpy removed(strip.get(), &KXActionTouchBarWidget::sigTouchBarBackgroundChanged);
        strip->resetDefaultImage();
        EXPECT_EQ(removed.count(), 1);
        EXPECT_TRUE(strip->getTouchbarBackgroundImage().isNull());
    }
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(inside));
}

// Items' scaled pictures are reused while a key composes the same pixels; any change of a
// picture, a size or the pressed look must show at once, as a strip composed from scratch.
TEST_F(TouchStripPicture, ARecomposedStripEqualsAFreshOneAfterItsItemsChange)
{
    loadItems(QJsonArray{itemObject(0, 66, "a"), itemObject(116, 66, "b"), itemObject(85, 66, "c")});
    const QImage before = strip->getSendDeviceImage();
    KXActionCanvasLabel *second = strip->getListLable().at(1);
    ActionData record = second->getActionData();
    record.States = QJsonArray{QJsonObject{{"Title", "changed"}, {"ShowTitle", true}}};
    second->setActionData(record, false);
    strip->touchPressedItem(2);
    const QImage after = strip->getSendDeviceImage();
    EXPECT_NE(after, before);

    KXActionTouchBarWidget fresh(stripController.get());
    KXDeviceDisplayWidget::configurePirrelProTouchStrip(&fresh);
    for (KXActionCanvasLabel *item : strip->getListLable())
        fresh.appendItem(item->getActionData());
    fresh.touchPressedItem(2);
    EXPECT_EQ(fresh.getSendDeviceImage(), after);
    strip->touchPressedItem(-1);
    fresh.touchPressedItem(-1);
    EXPECT_EQ(strip->getSendDeviceImage(), fresh.getSendDeviceImage());
}
