// The action wheel's strip: item geometry of the five slots at rest and during a slide, the
// centre item's fading strip under the neighbour moving in, the page dots, the end of a
// slide moving "Index", and a whole slide of item images on the manual clock against the
// simulated device.
#include "executiontestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyactionrunner.h"

#include "actions/knobcoalescer.h"
#include "kxlibrary/imagestruct.h"

#include <QPainter>

using namespace KeyTest;

namespace {

// The default type for useWheel. Tests that need a toggle or a carousel pass another UUID and keep
// the same items.
const QString kWheel = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");
// Each item made by useWheel carries this UUID, and makeItemPictures registers the picture folder
// under it. The two must agree for an item to find its picture.
const QString kColourAction = QStringLiteral("com.example.colour");

// Item i has colour i % 6, in the file names, in images() and in the expectations. Adding a colour
// means changing those sixes as well.
const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};

QImage solid(const QColor &colour)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Fully transparent items leave the page dots as the only thing to be seen on the strip, so a dot
// can be found by its alpha.
QImage clear()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The colour of a pixel without its alpha, and its alpha.
QRgb rgbAt(const QImage &image, int x, int y)
{
    // A QRgb is laid out as 0xAARRGGBB, so the mask drops the alpha. QColor::rgb() sets alpha to
    // 255, which is why expected colours are masked in the same way.
    return image.pixel(x, y) & 0xFFFFFF;
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

class WheelStrip : public ExecutionFixture
{
protected:
    // A wheel (or another type) with that many items, "Index" at the given item.
    void useWheel(int items, int index, const QString &uuid = kWheel)
    {
        // Item i names the picture c0.png to c5.png, so a seventh item would show the first colour
        // again.
        QJsonArray list;
        for (int i = 0; i < items; ++i)
            list.append(QJsonObject{{"UUID", kColourAction}, {"ActionID", QStringLiteral("it-%1").arg(i)},
                                    {"States", QJsonArray{QJsonObject{{"Image", QStringLiteral("c%1.png").arg(i % 6)}}}}});
        use(uuid, QJsonObject{{"Index", index}});
        // The items are added to the data that use() left on the key, which keeps the UUID and
        // "Index" set just before.
        ActionData action = key->getActionData();
        action.Actions = list;
        key->setActionData(action);
        // Set for every type, so a test of a keypad key has to call setController again after this
        // helper.
        key->setController(QStringLiteral("Knob"));
    }

    // Item images in a plug-in folder, one colour each.
    void makeItemPictures()
    {
        // The pictures go below the scene's own folder, and the lookup then maps the items' UUID
        // to it.
        const QString folder = sceneFolder + QStringLiteral("/colourplugin");
        QDir().mkpath(folder);
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(solid(kColours[i]).save(folder + QStringLiteral("/c%1.png").arg(i)));
        lookup.paths.insert(kColourAction, folder);
    }

    // One image for each item, in item order, for tests that hand the frame to the runner directly
    // and need no picture files.
    QList<QImage> images(int count, bool coloured = true)
    {
        QList<QImage> list;
        for (int i = 0; i < count; ++i)
            list << (coloured ? solid(kColours[i % 6]) : clear());
        return list;
    }

    // Counts the key images among the requests the device holds. Call drainDevice() before the
    // step under test, or images sent earlier are counted too.
    int stripsSent()
    {
        settle();
        int sent = 0;
        for (const KXSimulatedRequest &request : simulated->requests())
            sent += request.record.command == ImageStructCommand::KeyImage ? 1 : 0;
        return sent;
    }
};

} // namespace

TEST_F(WheelStrip, SlotGeometryAtRestAndDuringASlide)
{
    struct Case
    {
        const char *name;
        double slide;
        int slot;
        // The strip is 176 wide, so the centre slot is centred on x = 88 and slots 1 and 3 on
        // 38.19 and 137.81. Half way through a slide an item is midway between two slots: 60 and
        // 80 give a width of 70, and 38.19 and 88 give a centre of 63.095, so its left edge is
        // 63.095 - 35 = 28.095.
        QRectF expected;
    };
    // Outer items sit lower than the centre item; the centre one a little higher in its box.
    const Case cases[] = {
        {"centre at rest", 0.0, 2, QRectF(48, 8, 80, 80)},
        {"left end at rest", 0.0, 0, QRectF(-15.696, 30.332, 48, 48)},
        {"left of centre at rest", 0.0, 1, QRectF(8.190, 19.558, 60, 60)},
        {"right of centre at rest", 0.0, 3, QRectF(107.810, 19.558, 60, 60)},
        {"left of centre half way right", 0.5, 1, QRectF(28.095, 10.579, 70, 70)},
        {"centre half way right", 0.5, 2, QRectF(77.905, 16.179, 70, 70)},
        {"right of centre half way left", -0.5, 3, QRectF(77.905, 10.579, 70, 70)},
        {"centre half way left", -0.5, 2, QRectF(28.095, 16.179, 70, 70)},
    };
    useWheel(5, 0);
    // Only the returned rectangles are checked; the canvas is there to give the painter something
    // to draw on.
    QImage canvas(176, 112, QImage::Format_ARGB32);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The paint calls below read the slide from the runner, so the frame must be set first.
        // Five images give each of the five slots an item of its own.
        key->model().runner().setSlideFrame(images(5), c.slide, 1.0);
        QPainter painter(&canvas);
        const QSize item(80, 80);
        // The sign picks the call: above zero the items move right, below zero left, and zero is
        // the strip at rest.
        const QRectF rect = c.slide > 0 ? key->paintMoveRight(&painter, item, c.slot)
                            : c.slide < 0 ? key->paintMoveLeft(&painter, item, c.slot)
                                          : key->paintStand(&painter, item, c.slot);
        // The expected positions are rounded to three decimals and need a tolerance; the sizes are
        // whole numbers and are compared exactly.
        EXPECT_NEAR(rect.left(), c.expected.left(), 0.01);
        EXPECT_NEAR(rect.top(), c.expected.top(), 0.01);
        EXPECT_EQ(rect.width(), c.expected.width());
        EXPECT_EQ(rect.height(), c.expected.height());
    }
}

TEST_F(WheelStrip, RestingStripShowsThreeItemsCentreOnTop)
{
    useWheel(4, 0);
    key->model().runner().setSlideFrame(images(4), 0.0, 1.0);
    key->paintImages();
    // The conversion gives a known format with an alpha channel, so the colour and alpha helpers
    // read the pixels alike on each platform.
    const QImage strip = key->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(strip.size(), QSize(176, 112));
    // Centre: item 0, whole; left: the previous item (3), right: the next (1), both at 0.6.
    EXPECT_EQ(rgbAt(strip, 88, 48), kColours[0].rgb() & 0xFFFFFF);
    EXPECT_EQ(alphaAt(strip, 88, 48), 255);
    // x = 20 is inside slot 1 (8.19 to 68.19) and left of the centre slot, which starts at 48, so
    // no centre pixel can mix in. The item before 0 wraps: (0 - 1 + 4) % 4 = 3.
    EXPECT_EQ(rgbAt(strip, 20, 60), kColours[3].rgb() & 0xFFFFFF);
    // 0.6 of 255 is 153; the 2 leaves room for rounding in the blend.
    EXPECT_NEAR(alphaAt(strip, 20, 60), 153, 2);
    EXPECT_EQ(rgbAt(strip, 156, 60), kColours[1].rgb() & 0xFFFFFF);
    // The outer slots are not drawn at rest.
    EXPECT_EQ(alphaAt(strip, 2, 75), 0);

    // One item: it stands in every slot.
    useWheel(1, 0);
    // With one item, the previous and the next item both wrap back to item 0.
    key->model().runner().setSlideFrame(images(1), 0.0, 1.0);
    key->paintImages();
    const QImage single = key->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int x : {20, 88, 156})
        EXPECT_EQ(rgbAt(single, x, 60), kColours[0].rgb() & 0xFFFFFF) << x;
}

TEST_F(WheelStrip, CentreItemFadesUnderTheNeighbourMovingIn)
{
    useWheel(4, 0);
    // Half way right: item 3 moves from the left into the centre over item 0's left strip.
    for (double fade : {0.0, 1.0}) {
        SCOPED_TRACE(fade);
        // At 0.5 item 3 covers x from 28.1 to 98.1 and item 0 from 77.9 to 147.9, so they overlap
        // between 77.9 and 98.1. The sample at x = 85 is inside that band; the one at x = 112
        // touches item 0 alone.
        key->model().runner().setSlideFrame(images(4), 0.5, fade);
        key->paintImages();
        const QImage strip = key->model().runner().wheelStrip();
        const QRgb shown = rgbAt(strip, 85, 40);
        const QRgb neighbour = kColours[3].rgb() & 0xFFFFFF;
        // At fade 0 the neighbour's colour must come through unmixed. At fade 1 it is enough that
        // the colour differs, since the exact blend is not pinned.
        if (fade == 0.0)
            EXPECT_EQ(shown, neighbour) << "the centre's strip under the neighbour is faded out";
        else
            EXPECT_NE(shown, neighbour) << "the centre item is drawn over the neighbour";
        // Outside the overlap the centre item keeps the slide's opacity.
        EXPECT_EQ(rgbAt(strip, 112, 50), kColours[0].rgb() & 0xFFFFFF);
    }
    // Half way left: item 1 comes from the right over item 0's right strip.
    key->model().runner().setSlideFrame(images(4), -0.5, 0.0);
    // The mirrored case: item 0 now covers 28.1 to 98.1 and item 1 starts at 77.9, so x = 90 is
    // again in the overlap.
    key->paintImages();
    EXPECT_EQ(rgbAt(key->model().runner().wheelStrip(), 90, 40), kColours[1].rgb() & 0xFFFFFF);
}

TEST_F(WheelStrip, PageDots)
{
    struct Case
    {
        const char *name;
        int items;
        int index;
        // n dots stand at 176 * (i + 1) / (n + 1), cut to whole pixels: three give 44, 88 and 132,
        // and nine start at 17.6, which becomes 17. There are no more than nine dots, even for
        // twelve items.
        QList<int> centres;
        int red;       // dot marked, -1 none
        // Set when there are more items than dots. The last dot is then drawn smaller, unless it
        // is the marked one, as it is on the last of twelve items.
        bool lastSmall;
    };
    const Case cases[] = {
        {"three items", 3, 1, {44, 88, 132}, 1, false},
        {"twelve items on the tenth", 12, 9, {17, 35, 52, 70, 88, 105, 123, 140, 158}, 7, true},
        {"twelve items on the last", 12, 11, {17, 35, 52, 70, 88, 105, 123, 140, 158}, 8, true},
        {"nine items on the ninth", 9, 8, {17, 35, 52, 70, 88, 105, 123, 140, 158}, 8, false},
        {"index outside the items", 3, 5, {44, 88, 132}, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useWheel(c.items, c.index);
        key->model().runner().setSlideFrame(images(c.items, false), 0.0, 1.0);
        key->paintImages();
        const QImage strip = key->model().runner().wheelStrip();
        int dots = 0;
        // Walks along the row through the dots' centres and counts where full opacity begins, so a
        // dot several pixels wide counts once. The x == 0 test keeps x - 1 from going below the
        // image.
        for (int x = 0; x < 176; ++x)
            if (alphaAt(strip, x, 97) == 255 && (x == 0 || alphaAt(strip, x - 1, 97) != 255))
                ++dots;
        EXPECT_EQ(dots, c.centres.size());
        for (int i = 0; i < c.centres.size(); ++i) {
            const int x = c.centres.at(i);
            EXPECT_EQ(rgbAt(strip, x, 97), i == c.red ? 0xFF0000u : 0xFFFFFFu) << "dot " << i;
            const bool small = c.lastSmall && i == c.centres.size() - 1 && i != c.red;
            // Four pixels above the centre row a dot of normal size is still opaque and a small
            // one is not.
            EXPECT_EQ(alphaAt(strip, x, 93) == 255, !small) << "dot " << i << " radius";
        }
    }
    // During a slide the dots take the moving items' opacity.
    useWheel(3, 0);
    // The alpha expected below is 0.6 * 255 = 153. The fade of 0.7 would give about 178, so the
    // test also shows that the dots do not follow the fade.
    key->model().runner().setSlideFrame(images(3, false), 0.3, 0.7);
    key->paintImages();
    EXPECT_NEAR(alphaAt(key->model().runner().wheelStrip(), 88, 97), 153, 2);
}

TEST_F(WheelStrip, EndOfASlideMovesTheIndexAndStoresIt)
{
    struct Case
    {
        int items;
        int index;
        double slide;
        int expected;
    };
    // A finished slide to the right (1.0) brings in the previous item and one to the left (-1.0)
    // the next. Both ends wrap: 0 goes to 3 and 3 goes to 0. A single item stays at 0.
    const Case cases[] = {{4, 0, 1.0, 3}, {4, 2, 1.0, 1}, {4, 3, -1.0, 0}, {4, 1, -1.0, 2}, {1, 0, 1.0, 0}, {1, 0, -1.0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 items, index %2, slide %3").arg(c.items).arg(c.index).arg(c.slide).toStdString());
        useWheel(c.items, c.index);
        key->model().runner().setSlideFrame(images(c.items), c.slide, 0.0);
        // This one call does it all: it sees the slide at its end, moves the index, puts the slide
        // back to 0 and paints the new item in the centre.
        key->paintImages();
        EXPECT_EQ(key->getKnobOperatingGroupActionIndex(), c.expected);
        EXPECT_EQ(key->model().runner().wheelView().slide, 0.0);
        EXPECT_EQ(rgbAt(key->model().runner().wheelStrip(), 88, 48), kColours[c.expected].rgb() & 0xFFFFFF);
    }
    // The store is read once, after the last case, whose index is 0. The default of -1 keeps a
    // missing "Index" from passing as that 0.
    const QJsonObject stored = storedActions().begin().value().toObject();
    EXPECT_EQ(stored.value(QStringLiteral("Settings")).toObject().value(QStringLiteral("Index")).toInt(-1), 0);
}

TEST_F(WheelStrip, OnlyTheWheelShowsAndSendsItsStrip)
{
    key->setSendImageState(KXActionCanvasLabel::SendImage);
    useWheel(3, 0, QStringLiteral("com.quenby.trevix.multiactions.toggle"));
    drainDevice();
    // Emptied first, so a pixmap that is still null afterwards proves that paintImages did not set
    // one.
    key->setPixmap(QPixmap());
    key->model().runner().setSlideFrame(images(3), 0.0, 1.0);
    key->paintImages();
    EXPECT_FALSE(key->model().runner().wheelStrip().isNull()) << "the picture is made";
    EXPECT_TRUE(key->pixmap().isNull());
    EXPECT_EQ(stripsSent(), 0);

    useWheel(3, 0);
    key->setSendImageState(KXActionCanvasLabel::SendImage);
    drainDevice();
    key->model().runner().setSlideFrame(images(3), 0.0, 1.0);
    key->paintImages();
    EXPECT_EQ(key->pixmap().size(), QSize(176, 112));
    EXPECT_EQ(stripsSent(), 1);

    // Outside a slide there are no item images: nothing is drawn.
    key->model().runner().setSlideFrame({}, 0.0, 1.0);
    // Without this the strip sent by the previous paint would still be counted.
    drainDevice();
    key->paintImages();
    EXPECT_EQ(stripsSent(), 0);
}

TEST_F(WheelStrip, SlideOfItemImagesOnTheManualClock)
{
    makeItemPictures();
    useWheel(4, 0);
    key->setSendImageState(KXActionCanvasLabel::SendImage);
    drainDevice();

    // A clockwise turn: after the knob's 65 ms window the next item slides in from the right.
    key->performActionKnob(KnobRotateRight);
    // The turn is held back until the window has passed, so no slide exists before this step.
    ActionClock::advance(KnobCoalescer::kWindowMs);
    EXPECT_FALSE(key->model().runner().isSlideIdle());
    // The slide has loaded all the wheel's items, not only the two that move.
    ASSERT_EQ(key->model().runner().wheelView().items.size(), 4);
    EXPECT_EQ(rgbAt(key->model().runner().wheelView().items.at(2), 20, 20), kColours[2].rgb() & 0xFFFFFF);
    // Half of the 200 ms slide: the position has gone from 0 to -0.5 and the fade from 1 to 0.5.
    // The index does not move until the end.
    ActionClock::advance(100);
    EXPECT_DOUBLE_EQ(key->model().runner().wheelView().slide, -0.5);
    EXPECT_DOUBLE_EQ(key->model().runner().wheelView().fade, 0.5);
    EXPECT_EQ(key->getKnobOperatingGroupActionIndex(), 0);
    ActionClock::advance(100);
    EXPECT_TRUE(key->model().runner().isSlideIdle());
    EXPECT_TRUE(key->model().runner().wheelView().items.isEmpty()) << "the slide's images go with it";
    EXPECT_EQ(key->getKnobOperatingGroupActionIndex(), 1);
    const QImage shown = key->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(rgbAt(shown, 88, 48), kColours[1].rgb() & 0xFFFFFF);
    // The number of frames sent during a slide is left open; one is the least that must arrive.
    EXPECT_GE(stripsSent(), 1);

    // Three turns queued while the first slides: the later ones slide in 50 ms each.
    for (int turn = 0; turn < 3; ++turn) {
        // The clock passes the window after each turn, so the three turns become three slides and
        // are not gathered into one.
        key->performActionKnob(KnobRotateLeft);
        ActionClock::advance(KnobCoalescer::kWindowMs);
    }
    // The limit of 20 steps, one second on the manual clock, makes a slide that never ends fail
    // the check below instead of hanging the test.
    for (int step = 0; step < 20 && !key->model().runner().isSlideIdle(); ++step)
        ActionClock::advance(50);
    EXPECT_TRUE(key->model().runner().isSlideIdle());
    EXPECT_EQ(key->getKnobOperatingGroupActionIndex(), (1 - 3 + 4) % 4);
    EXPECT_EQ(ActionClock::runningAnimations(), 0);
}

TEST_F(WheelStrip, CarouselStepSendsItsItemImage)
{
    makeItemPictures();
    useWheel(3, 0, QStringLiteral("com.quenby.trevix.multiactions.LunBo"));
    // Replaces the "Knob" set by useWheel.
    key->setController(QStringLiteral("Keypad"));
    key->setSendImageState(KXActionCanvasLabel::SendImage);
    static_cast<DeviceViewSceneKey &>(*key).PlayPerformMultiActionLunBo();
    QList<int> positions;
    for (int step = 0; step < 4; ++step) {
        drainDevice();
        // Steps are made by hand, so the clock plays no part. Each sends one item and then stands
        // one position further: the first sends item 0 and leaves the position at 1.
        key->model().runner().stepCarousel();
        positions << key->model().runner().carouselPosition();
        QList<QByteArray> payloads;
        settle();
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == ImageStructCommand::KeyImage)
                payloads << request.record.payload;
        ASSERT_EQ(payloads.size(), 1) << "step " << step;
        // The device gets the item at the position, fitted to the key's size.
        QImage sent = QImage::fromData(payloads.first());
        ASSERT_FALSE(sent.isNull());
        const QColor centre = sent.pixelColor(sent.width() / 2, sent.height() / 2);
        const QColor expected = kColours[step % 3];
        // The picture was resized and encoded on its way, so each channel may be off by up to 40;
        // the colours used here are much further apart than that.
        EXPECT_NEAR(centre.red(), expected.red(), 40) << "step " << step;
        EXPECT_NEAR(centre.green(), expected.green(), 40) << "step " << step;
        EXPECT_NEAR(centre.blue(), expected.blue(), 40) << "step " << step;
    }
    // The position is a running count and does not wrap at the three items; the item is found by
    // modulo, so the fourth step shows item 0 again.
    EXPECT_EQ(positions, (QList<int>{1, 2, 3, 4}));
    // The position is kept below 1000 and goes on from 0.
    key->model().runner().setCarouselPosition(999);
    key->model().runner().stepCarousel();
    EXPECT_EQ(key->model().runner().carouselPosition(), 0);
    key->model().runner().stepCarousel();
    EXPECT_EQ(key->model().runner().carouselPosition(), 1);

    // Without items nothing is sent and the position stays.
    useWheel(0, 0, QStringLiteral("com.quenby.trevix.multiactions.LunBo"));
    // A value other than 0 makes it visible that the position is neither advanced nor reset.
    key->model().runner().setCarouselPosition(5);
    drainDevice();
    key->model().runner().stepCarousel();
    EXPECT_EQ(key->model().runner().carouselPosition(), 5);
    EXPECT_EQ(stripsSent(), 0);
}
