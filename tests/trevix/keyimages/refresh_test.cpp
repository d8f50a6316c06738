// The editor picture of a key: the corner rounding of its shape on its model, what is
// announced, the plain pixmap and the loaders; and the level bar of Pirrel knobs.
#include "keyimagetestsupport.h"

#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"

#include <QPainter>
#include <QSignalSpy>

using namespace KeyImageTest;

namespace {

// Adds two pictures of different colour to the base fixture's folders, so a test can tell by
// colour alone where an image was found: red comes from the scene's images folder, green from the
// plug-in folder. The green file exists solely under its @2x name, which the loader checks depend
// on.
class Refresh : public ImageFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the two saves below build their paths from
        // its folder members.
        ImageFixture::SetUp();
        ASSERT_TRUE(savePng(imagesFolder + "/own.png", filled({96, 96}, Qt::red)));
        ASSERT_TRUE(savePng(pluginFolder + "/only@2x.png", filled({96, 96}, Qt::green)));
    }
};

} // namespace

TEST_F(Refresh, CornerRadiusFollowsTheKeyShape)
{
    // Probes as fractions of the picture: the corner point lies outside a circle but inside
    // a corner of radius 2H/9; the absolute rows tell the small fixed radii apart.
    struct Row
    {
        const char *model;
        const char *controller;
        int location;
        QPointF transparent;
        QPointF opaque;
        bool fractions;
    };
    // Worked for a square picture of side 1: a corner of radius 2/9 = 0.222 has its centre at
    // (0.222, 0.222). The point (0.03, 0.03) is 0.272 away from it and so cut off, while (0.1,
    // 0.1) is 0.173 away and stays. For a circle of radius 0.5, (0.1, 0.1) is 0.566 from the
    // middle and cut off, and (0.5, 0.05) is 0.45 away and stays.
    const QList<Row> rows = {
        {"", "Keypad", 1, {0.03, 0.03}, {0.1, 0.1}, true},          // (2 x H) / 9
        {"", "Knob", 1, {0.1, 0.1}, {0.5, 0.05}, true},             // a circle
        {"Orvo-Tebbin", "Keypad", 11, {0.1, 0.1}, {0.5, 0.05}, true}, // the round keys of the Tebbin line
        {"Orvo-Pirrel", "Knob", 1, {0, 0}, {5, 5}, false},          // radius 10
        {"Tazmer", "Keypad", 1, {0, 0}, {4, 4}, false},             // radius 6
        {"Tazmer", "Knob", 1, {0, 0}, {4, 4}, false},               // knobs too
    };
    for (const Row &row : rows) {
        // A fresh key for each row keeps the picture and the signal count of one row out of the
        // next.
        auto made = makeKey(QString::fromLatin1(row.model), row.location);
        made->setController(QString::fromLatin1(row.controller));
        install(*made, {"own.png"});
        // The spy records emissions from its construction on, so it must exist before the refresh
        // it is meant to observe.
        QSignalSpy inspector(made.get(), &KXActionCanvasLabel::sigUpdatePropertyInspectorPixmap);
        made->updateThisPixmap();
        const QImage shown = made->pixmap().toImage();
        ASSERT_FALSE(shown.isNull()) << row.model << " " << row.controller;
        // Fractions are truncated to a pixel, so 0.03 of a width of 96 gives x = 2; the absolute
        // rows are used as pixel positions directly.
        const auto at = [&](const QPointF &point) {
            return row.fractions ? QPoint(int(point.x() * shown.width()), int(point.y() * shown.height()))
                                 : point.toPoint();
        };
        EXPECT_EQ(shown.pixelColor(at(row.transparent)).alpha(), 0) << row.model << " " << row.controller;
        EXPECT_EQ(shown.pixelColor(at(row.opaque)).alpha(), 255) << row.model << " " << row.controller;
        EXPECT_EQ(inspector.size(), 1);
    }
}

TEST_F(Refresh, ButtonsAreNeverChangedAndItemsGoToTheInspectorOnly)
{
    install(*key, {"own.png"});
    // The controller is changed before the first refresh, so the label is still expected to have
    // no picture at all afterwards.
    key->setController(QStringLiteral("btn"));
    QSignalSpy inspector(key.get(), &KXActionCanvasLabel::sigUpdatePropertyInspectorPixmap);
    key->updateThisPixmap();
    EXPECT_TRUE(key->pixmap().isNull());
    EXPECT_EQ(inspector.size(), 0);

    // The second half reuses the same key and the same spy, now with a controller that may be
    // drawn.
    key->setController(QStringLiteral("Keypad"));
    ActionData toggle;
    toggle.UUID = QStringLiteral("com.quenby.trevix.multiactions.toggle");
    ASSERT_TRUE(savePng(pluginFolder + "/item.png", filled({96, 96}, Qt::green)));
    // The toggle carries one child action of the test plug-in, whose picture lies in the plug-in
    // folder. Its green colour sets it apart from the red own.png installed earlier.
    toggle.Actions = QJsonArray{QJsonObject{{"UUID", kUuid}, {"States", QJsonArray{QJsonObject{{"Image", "item.png"}}}}}};
    key->setActionData(toggle);
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(0);
    // The cache key of a pixmap changes when its content is replaced or altered, so comparing keys
    // shows that the label was left alone without comparing pixels.
    const qint64 before = key->pixmap().cacheKey();
    key->updateThisPixmap();
    EXPECT_EQ(key->pixmap().cacheKey(), before) << "the label keeps its picture";
    // The spy was not cleared since the button half, so a count of one also shows that setting the
    // action data and selecting the item announced nothing themselves.
    ASSERT_EQ(inspector.size(), 1);
    // The picture is the second argument of the signal. Its middle pixel is probed, away from the
    // rounded corners, with a tolerance for scaling.
    const QPixmap item = inspector.first().at(1).value<QPixmap>();
    EXPECT_TRUE(near(item.toImage().pixelColor(48, 48), Qt::green, 8));
}

TEST_F(Refresh, TouchStripItemsAskTheirStripToRedraw)
{
    install(*key, {"own.png"});
    key->setLargeButton(true);
    QSignalSpy strip(key.get(), &KXActionCanvasLabel::sigUpdateTouchbarWidget);
    key->updateThisPixmap();
    EXPECT_EQ(strip.size(), 1);
}

TEST_F(Refresh, PlainPixmapAndLoaders)
{
    // Here the picture is asked for directly with getThisPixmap, with no call to updateThisPixmap
    // before it.
    install(*key, {"own.png"});
    QPixmap pixmap = key->getThisPixmap();
    EXPECT_EQ(pixmap.size(), QSize(96, 96));
    EXPECT_TRUE(near(pixmap.toImage().pixelColor(10, 10), Qt::red, 8));
    lookup.removed.insert(QStringLiteral("|") + kUuid);
    // The pushed bytes are cyan and opaque, so a transparent pixel below can come neither from
    // them nor from the red own.png.
    key->setTmpDisplayImageData(png(filled({72, 72}, Qt::cyan)));
    EXPECT_EQ(key->getThisPixmap().toImage().pixelColor(10, 10).alpha(), 0) << "removed plug-in wins over pushed bytes";
    // The removed mark is taken back before the loaders are tried with the same key.
    lookup.removed.clear();
    ActionData none;
    // A key that had nothing installed gives a null pixmap, not a blank one, so callers can test
    // for it.
    auto empty = makeKey(QString(), 2);
    EXPECT_TRUE(empty->getThisPixmap().isNull());

    // The loader gets both folders, the scene's images and the plug-in's, and the reference
    // decides which one supplies the file.
    const auto loadImageFromPath = [&](const QString &reference) {
        return key->model().image().loadReference(reference, key->customImagesFolder(),
                                                    static_cast<DeviceViewSceneKey &>(*key).getPluginFilePath());
    };
    // Tolerance 0 is possible here because the file is a flat colour stored as PNG, which loses
    // nothing.
    EXPECT_TRUE(near(loadImageFromPath("only").pixelColor(1, 1), Qt::green, 0)) << "found with @2x appended";
    EXPECT_TRUE(near(loadImageFromPath("own.png").pixelColor(1, 1), Qt::red, 0));
    EXPECT_TRUE(loadImageFromPath("../../../etc/passwd").isNull());
    // The 4 x 4 size differs from the 96 x 96 files on disk, so the size alone shows that the
    // picture was decoded from the URI.
    const QString uri = QStringLiteral("DATA:image/png;base64,") + QString::fromLatin1(png(filled({4, 4}, Qt::blue)).toBase64());
    EXPECT_EQ(loadImageFromPath(uri).size(), QSize(4, 4)) << "letter case of the scheme ignored";
}

TEST_F(Refresh, LevelBarOnPirrelBrightnessKnobs)
{
    auto knob = makeKey(QStringLiteral("Orvo-Pirrel"), 1);
    knob->setController(QStringLiteral("Knob"));
    ActionData brightness;
    brightness.UUID = QStringLiteral("com.quenby.trevix.device.brightness");
    brightness.States = QJsonArray{QJsonObject{{"Image", "own.png"}, {"ShowTitle", false}}};
    knob->setActionData(brightness);
    // The level is not passed to progressBar. It is stored first, under the model and the serial
    // number of this very knob, and the bar follows the stored value.
    Utilities::saveDeviceBrightness(QStringLiteral("Orvo-Pirrel"), 50, knob->getSerialNumber());
    QImage image = filled({176, 112}, Qt::black);
    knob->progressBar(image, QString(), -2);
    // Both probes lie on the same row of the bar: at level 50 the fill covers x = 76 but no longer
    // reaches x = 140, where the grey of the track shows.
    EXPECT_EQ(image.pixelColor(76, 85).red(), 255) << "the fill starts at the track";
    EXPECT_EQ(image.pixelColor(140, 85), QColor(132, 132, 132)) << "...and stops at the level";

    auto pad = makeKey(QStringLiteral("Orvo-Pirrel"), 2);
    pad->setActionData(brightness);
    QImage untouched = filled({176, 112}, Qt::black);
    pad->progressBar(untouched, QString(), -2);
    // The whole image is compared, so a single changed pixel anywhere would fail, not just one on
    // the bar.
    EXPECT_EQ(untouched, filled({176, 112}, Qt::black)) << "key-pad keys get no bar";
}

TEST_F(Refresh, TheLevelIsNeverDrawnOverThePicture)
{
    for (const char *model : {"PirrelProE", "Orvo-Pirrel"}) {
        SCOPED_TRACE(model);
        auto knob = makeKey(QString::fromLatin1(model), 1);
        knob->setController(QStringLiteral("Knob"));
        ActionData brightness;
        brightness.UUID = QStringLiteral("com.quenby.trevix.device.brightness");
        brightness.States = QJsonArray{QJsonObject{{"Image", "own.png"}, {"ShowTitle", false}}};
        knob->setActionData(brightness);
        Utilities::saveDeviceBrightness(QString::fromLatin1(model), 80, knob->getSerialNumber());
        // The segment as composed: the action's picture (red) in the middle of the dark segment.
        QImage image = filled({200, 112}, Qt::black);
        {
            // The inner block ends the painter before progressBar works on the same image, as an
            // image can have one active painter at a time. The 112 wide picture is centred: (200 -
            // 112) / 2 = 44.
            QPainter painter(&image);
            painter.fillRect(QRect(44, 0, 112, 112), Qt::red);
        }
        knob->progressBar(image, QString(), -2);
        // Counts pixels of exactly pure red, so blended edge pixels and a bar of another colour
        // are left out. QRect's bottom and right are inclusive, hence the <= in both loops.
        const auto redIn = [&image](const QRect &area) {
            int red = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    red += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            return red;
        };
        EXPECT_EQ(redIn(QRect(74, 0, 126, 112)), 0) << "text and bar have the right part to themselves";
        // Wiping the right part alone would not pass: of the original picture x = 44 to 73 would
        // remain, 30 * 112 = 3360 red pixels, fewer than the 3600 asked for. The picture has to be
        // moved and fitted into the 74 columns.
        EXPECT_GT(redIn(QRect(0, 0, 74, 112)), 60 * 60) << "the picture moved to the left, whole";
        EXPECT_EQ(image.pixelColor(76, 85).red(), 255) << "the bar is still drawn";
    }
}
