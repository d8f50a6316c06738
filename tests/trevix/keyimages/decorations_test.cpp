// Borders, rounded corners, the level bar, title layout and the wheel composite, probed
// pixel by pixel.
#include "keyimagetestsupport.h"
#include "devicecontrollertestsupport.h"

#include "keyimages/keyimagecomposites.h"
#include "keyimages/keyimagedecorations.h"
#include "keyimages/keytitlepainter.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>

using namespace KeyImageTest;

namespace {

// Probes the drawing helpers beneath a key's picture: decorations, title painting and the wheel
// composite. Three kinds of check are used. Fixed pixels on a plain ground show where something
// was drawn, title bounds and lit rows show the layout, and whole pictures are compared with what
// QPainter or a second drawing road gives for the same input. Where glyphs are kept between
// drawings, the cache is emptied first so that a cold result can serve as the reference. The title
// tests on real keys use the image fixture; the rest call the helpers directly.
const QColor kGround(0, 0, 0);
// Pure red on black: the red channel alone then tells a line from the ground.
const QColor kLine(255, 0, 0);

// Draws a border on a black square. The styles checked below are 0 none, 1 solid, 2 dashed, 3
// dotted, 4 double, 5 raised and 9 sunken.
QImage bordered(int width, int style, int side = 40)
{
    return KeyImageDecorations::addBorder(filled({side, side}, kGround), width, kLine, style);
}

// The threshold of 60 out of 255 also accepts pixels that antialiasing covers by about a quarter,
// so a soft edge still counts as line.
bool isLine(const QImage &image, int x, int y) { return image.pixelColor(x, y).red() > 60; }

// Counts the line pixels of one row, which lets broken styles be compared with a solid one without
// fixing where the gaps fall.
int linePixelsInRow(const QImage &image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += isLine(image, x, y) ? 1 : 0;
    return count;
}

// One font for the paths and the metrics, so that line heights measured in a test fit the glyphs
// drawn in it.
QFont fixedFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    return font;
}

} // namespace

TEST(KeyBorders, StylesDrawWhereTheyShould)
{
    // Compared as whole images, so a stray pixel anywhere would fail the check.
    EXPECT_EQ(bordered(3, 0), filled({40, 40}, kGround)) << "style 0 draws nothing";
    EXPECT_EQ(bordered(0, 1), filled({40, 40}, kGround)) << "width 0 draws nothing";

    const QImage one = bordered(1, 1);
    EXPECT_TRUE(isLine(one, 0, 20)) << "width 1 runs on the outermost pixels";
    EXPECT_TRUE(isLine(one, 20, 39));
    EXPECT_FALSE(isLine(one, 20, 20));
    const QImage two = bordered(2, 1);
    EXPECT_TRUE(isLine(two, 1, 20)) << "width 2 shrinks the rectangle by 1";
    // Numbers outside the known styles, above and below, must give exactly the solid border.
    for (int style : {12, -1})
        EXPECT_EQ(bordered(2, style), two) << "style " << style << " is solid";

    const QImage dashed = bordered(2, 2);
    // At least five pixels fewer than the solid line in the same row, so that softened ends alone
    // do not pass for gaps.
    EXPECT_LT(linePixelsInRow(dashed, 1), linePixelsInRow(two, 1) - 4) << "dashes leave gaps";

    const QImage dots = bordered(3, 3, 60);
    EXPECT_FALSE(isLine(dots, 30, 30));
    int hits = 0;
    // Row 2 runs through the upper border of width 3. The count must be above 0, so that something
    // was drawn, and below 40 of the 60 pixels, so that it is not a closed line.
    for (int x = 0; x < 60; ++x)
        hits += isLine(dots, x, 2) ? 1 : 0;
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 40) << "separate dots, not a line";

    // Width 9 leaves room for two outlines with a gap. Along row 30 the probes at 1, 4 and 7 meet
    // line, ground and line.
    const QImage doubled = KeyImageDecorations::addBorder(filled({60, 60}, kGround), 9, kLine, 4);
    EXPECT_TRUE(isLine(doubled, 1, 30)) << "outer outline 1 pixel in";
    EXPECT_FALSE(isLine(doubled, 4, 30)) << "a gap between the two";
    EXPECT_TRUE(isLine(doubled, 7, 30)) << "inner outline 6 pixels further in";

    // A middle grey is used as the line colour because the style has to make it both lighter and
    // darker; pure red or black could move in one direction only.
    const QImage raised = KeyImageDecorations::addBorder(filled({40, 40}, kGround), 2, QColor(100, 100, 100), 5);
    EXPECT_GT(raised.pixelColor(20, 1).red(), raised.pixelColor(20, 38).red()) << "lighter top, darker bottom";
    const QImage sunken = KeyImageDecorations::addBorder(filled({40, 40}, kGround), 2, QColor(100, 100, 100), 9);
    // The probes are at the left and right here, while the raised style above was checked at top
    // and bottom.
    EXPECT_LT(sunken.pixelColor(1, 20).red(), sunken.pixelColor(38, 20).red()) << "darker left, lighter right";
}

TEST(KeyCorners, CornersBecomeTransparent)
{
    // Filled with an opaque colour, so transparency found afterwards comes from the rounding.
    QImage image = filled({72, 72}, Qt::blue);
    KeyImageDecorations::addRoundedCorners(image, 16, 16);
    // The image is changed in place, and its format has to be one with an alpha channel for the
    // corners to become clear.
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(71, 71).alpha(), 0);
    EXPECT_EQ(image.pixelColor(36, 36), QColor(Qt::blue));
    // Halfway along the top edge, far beyond the 16 pixels the corner takes up.
    EXPECT_EQ(image.pixelColor(36, 0).alpha(), 255) << "edges between the corners stay";

    QImage square = filled({20, 20}, Qt::blue);
    KeyImageDecorations::addRoundedCorners(square, 0, 0);
    EXPECT_EQ(square.pixelColor(0, 0), QColor(Qt::blue)) << "radius 0 keeps the picture";

    QImage none;
    KeyImageDecorations::addRoundedCorners(none, 10, 10);
    EXPECT_TRUE(none.isNull());
}

// The window's picture is rounded on the composed image itself; it looks as the rounded
// pixmap of that image, whatever the image's format and the key's radius.
TEST(KeyCorners, TheRoundedPictureLooksAsTheRoundedPixmap)
{
    QImage drawn(72, 72, QImage::Format_ARGB32);
    // Cleared first, because a new QImage has undefined pixels. With the shapes below the picture
    // has opaque, translucent and fully clear areas.
    drawn.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished before the image is converted.
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRect(0, 0, 72, 40), QColor(200, 40, 90));
        painter.setBrush(QColor(20, 180, 60, 160));
        painter.drawEllipse(QRect(8, 20, 56, 44));
    }
    // One picture format together with one corner radius.
    struct Row
    {
        QImage::Format format;
        double radius;
    };
    // The radii include 0, a fraction, 36 as exactly half of the 72 pixel side, and 50 as more
    // than half, where the corners would overlap.
    for (const Row &row : QList<Row>{{QImage::Format_ARGB32, 6}, {QImage::Format_ARGB32_Premultiplied, 16},
                                     {QImage::Format_RGB32, 6}, {QImage::Format_RGB888, 10}, {QImage::Format_ARGB32, 0},
                                     {QImage::Format_ARGB32, 2.5}, {QImage::Format_ARGB32, 36}, {QImage::Format_ARGB32, 50}}) {
        const QImage picture = drawn.convertToFormat(row.format);
        // The reference takes the other road: first a pixmap, then the rounding on the pixmap.
        QPixmap expected = QPixmap::fromImage(picture);
        KeyImageDecorations::addRoundedCorners(expected, row.radius, row.radius);
        const QPixmap rounded = KeyImageDecorations::roundedPixmap(picture, row.radius, row.radius);
        // Both sides go to one format before comparing, since the two roads may store their pixels
        // differently while looking the same.
        EXPECT_EQ(rounded.toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.toImage().convertToFormat(QImage::Format_ARGB32))
            << "format " << int(row.format) << " radius " << row.radius;
        // Compared with a fresh conversion of the source, which would reveal rounding done on the
        // caller's image.
        EXPECT_EQ(picture, drawn.convertToFormat(row.format)) << "the composed image stays as it was";
    }
    EXPECT_TRUE(KeyImageDecorations::roundedPixmap(QImage(), 6, 6).isNull());
}

TEST(KeyLevelBar, FillWidthFollowsTheLevel)
{
    // Returns the last column in row 85 that is brighter than 200, or -1 if none is. The search
    // starts 5 pixels left of the fill's start at 75. The track's grey of 132 stays below the
    // threshold and is not taken for fill.
    const auto fillEnd = [](int level) {
        QImage knob = filled({200, 112}, Qt::black);
        KeyImageDecorations::drawLevelBar(knob, level);
        int last = -1;
        for (int x = 70; x < 200; ++x)
            if (knob.pixelColor(x, 85).red() > 200)
                last = x;
        return last;
    };
    // The last filled column is start plus width minus one: 75 + 88 - 1 = 162 for level 100, and
    // 75 + 44 - 1 = 118 for level 50.
    EXPECT_NEAR(fillEnd(100), 75 + 88 - 1, 1) << "100 fills 88 of the 90 pixels";
    EXPECT_NEAR(fillEnd(50), 75 + 44 - 1, 1);
    EXPECT_EQ(fillEnd(-1), -1) << "a negative level shows no fill";
    QImage knob = filled({200, 112}, Qt::black);
    KeyImageDecorations::drawLevelBar(knob, 50);
    // Column 140 lies past the fill's end at 118 and still on the 90 pixel track.
    EXPECT_EQ(knob.pixelColor(140, 85), QColor(132, 132, 132)) << "the track beyond the fill";
}

TEST(KeyTitleLayout, BaselinesFollowTheAlignment)
{
    const QRect rect(0, 0, 96, 96);
    const QFont font = fixedFont();
    // The bounding boxes measure the glyph outlines themselves, without the empty space a line
    // keeps above and below them.
    const QRectF top = KeyTitlePainter::textPath(rect, font, "Rec", "top", false).boundingRect();
    const QRectF middle = KeyTitlePainter::textPath(rect, font, "Rec", "middle", false).boundingRect();
    const QRectF bottom = KeyTitlePainter::textPath(rect, font, "Rec", "bottom", false).boundingRect();
    EXPECT_LT(top.bottom(), 40);
    EXPECT_GT(bottom.top(), 56);
    EXPECT_LE(bottom.bottom(), 96);
    // Wide tolerance in height: the outlines of "Rec" do not reach down into the descent, so the
    // centre of their box is not the centre of the line.
    EXPECT_NEAR(middle.center().y(), 48, 8);
    EXPECT_NEAR(middle.center().x(), 48, 3) << "lines are centred";

    const QFontMetrics metrics(font);
    // Three lines with an empty one in the middle. If it were dropped, A would stand one line
    // height above B instead of two.
    const QRectF lines = KeyTitlePainter::textPath(rect, font, "A\n\nB", "bottom", false).boundingRect();
    const QRectF last = KeyTitlePainter::textPath(rect, font, "B", "bottom", false).boundingRect();
    EXPECT_NEAR(lines.bottom(), last.bottom(), 1) << "the last line on the lowest baseline";
    EXPECT_NEAR(last.top() - lines.top(), 2 * metrics.height(), 2) << "the empty line keeps its height";

    const QRectF normal = KeyTitlePainter::textPath(rect, font, "Rec", "middle", false).boundingRect();
    const QRectF twice = KeyTitlePainter::textPath(rect, font, "Rec", "middle", true).boundingRect();
    // Doubling is checked by height, with 30 percent leeway for rounding and hinting of the larger
    // outlines.
    EXPECT_NEAR(twice.height(), 2 * normal.height(), normal.height() * 0.3);
}

TEST(KeyTitleLayout, OutlineColours)
{
    using Kind = KeyTitlePainter::OutlineKind;
    EXPECT_EQ(KeyTitlePainter::outlineColour(Qt::white, Kind::Inverse), QColor(Qt::black));
    EXPECT_EQ(KeyTitlePainter::outlineColour(Qt::black, Kind::Inverse), QColor(Qt::white));
    EXPECT_EQ(KeyTitlePainter::outlineColour(Qt::white, Kind::Editor), QColor(Qt::black));
    // The two kinds part here: on black text Inverse gives white, Editor a grey of 100.
    EXPECT_EQ(KeyTitlePainter::outlineColour(Qt::black, Kind::Editor), QColor(100, 100, 100));
    // A dark colour that is not quite black gets the same grey.
    EXPECT_EQ(KeyTitlePainter::outlineColour(QColor(40, 10, 49), Kind::Editor), QColor(100, 100, 100));
}

// Draws titles of real keys onto a black picture and counts the rows they light up. The count
// stands in for the size of the text and, by the chosen range of rows, for its position.
class KeyTitles : public ImageFixture
{
protected:
    // Rows [from, to) of the image that hold title pixels (bright on a black key).
    static int titleRows(const QImage &image, int from, int to)
    {
        int rows = 0;
        for (int y = from; y < to; ++y) {
            bool lit = false;
            // One pixel brighter than half is enough for a row, and the search ends there.
            for (int x = 0; x < image.width() && !lit; ++x)
                lit = image.pixelColor(x, y).red() > 128;
            rows += lit ? 1 : 0;
        }
        return rows;
    }

    // Calls drawTextToImage directly on a plain black image, so that no state image or decoration
    // can light up a row.
    QImage titled(KXActionCanvasLabel &target)
    {
        QImage image = filled({96, 96}, Qt::black);
        target.drawTextToImage(image, true, -3);
        return image;
    }

    // Replaces the key's whole action data. ShowTitle is not set, and the titles are still drawn,
    // so a missing flag counts as shown.
    void setTitle(KXActionCanvasLabel &target, const QString &title, const QString &alignment)
    {
        ActionData action = KeyTest::KeyFixture::pluginAction(kUuid);
        action.States = QJsonArray{QJsonObject{{"Title", title}, {"TitleAlignment", alignment},
                                               {"FontFamily", "DejaVu Sans"}, {"FontSize", 10}}};
        target.setActionData(action);
    }
};

TEST_F(KeyTitles, AlignmentPlacesTheTitle)
{
    setTitle(*key, "Mute", "bottom");
    QImage image = titled(*key);
    EXPECT_EQ(titleRows(image, 0, 48), 0);
    // The two ranges leave the middle out: the title must be present near its edge and absent at
    // the far side.
    EXPECT_GT(titleRows(image, 60, 96), 5);
    setTitle(*key, "Mute", "top");
    image = titled(*key);
    EXPECT_GT(titleRows(image, 0, 36), 5);
    EXPECT_EQ(titleRows(image, 60, 96), 0);
}

TEST_F(KeyTitles, TargetAndSuppressionHideTheTitle)
{
    setTitle(*key, "Mute", "middle");
    key->setTarget(2);
    EXPECT_EQ(titleRows(titled(*key), 0, 96), 0);
    key->setTarget(-1);
    EXPECT_EQ(titleRows(titled(*key), 0, 96), 0) << "compared unsigned, a negative target hides too";
    // Back to the target that shows the title, so that the property is the one thing that can hide
    // it in the next check.
    key->setTarget(0);
    key->setProperty("jorskV2SuppressImageTitle", true);
    EXPECT_EQ(titleRows(titled(*key), 0, 96), 0);
    key->setProperty("jorskV2SuppressImageTitle", false);
    // The counter-check: with both switches off the rows are lit again, so the zeros above came
    // from the switches and not from a title that failed to draw.
    EXPECT_GT(titleRows(titled(*key), 0, 96), 5);

    setTitle(*key, "", "middle");
    static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString("42");
    EXPECT_GT(titleRows(titled(*key), 0, 96), 5) << "the display string when the title is empty";
}

TEST_F(KeyTitles, LargeTitleKeyOfTebbinDrawsTwiceAsLarge)
{
    const QString model = QStringLiteral("Orvo-Tebbin");
    // The place that draws large is looked up by coordinates; its neighbour at the next location
    // serves as the normal key.
    const int large = Utilities::getLocationByCoordinates(model, 0, 3);
    auto normal = makeKey(model, large + 1);
    auto big = makeKey(QString(), large);
    // This key is made without a model name and receives its device through the controller
    // instead.
    static_cast<DeviceViewSceneKey &>(*big).setCurrentDevice(ControllerTest::controllerOf(device.get()));
    setTitle(*big, "Mute", "middle");
    setTitle(*normal, "Mute", "middle");
    const int bigRows = titleRows(titled(*big), 0, 96);
    const int normalRows = titleRows(titled(*normal), 0, 96);
    // Rows are whole pixels and the two sizes are drawn separately, so half a normal title plus
    // two rows is allowed.
    EXPECT_NEAR(bigRows, 2 * normalRows, normalRows / 2 + 2);
}

// A layer laid over a picture without a painter gives QPainter's very pixels: opaque, clear
// and translucent layer pixels over opaque and translucent pictures, inside, across the
// edges and outside the picture.
TEST(KeyImageDecorationsDrawOver, SamePixelsAsQPainter)
{
    // Builds a reproducible picture from a fixed seed. Of four equally likely kinds one is opaque,
    // one clear and two have a random alpha; opaque forces 255 throughout.
    const auto randomPicture = [](QSize size, quint32 seed, bool opaque) {
        QRandomGenerator random(seed);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int kind = int(random.bounded(4));
                const int alpha = opaque || kind == 0 ? 255 : kind == 1 ? 0 : int(random.bounded(256));
                // The format stores colours already multiplied by alpha, and setPixel writes the
                // value as it is, so the multiplication has to happen here.
                image.setPixel(x, y, qPremultiply(qRgba(int(random.bounded(256)), int(random.bounded(256)),
                                                        int(random.bounded(256)), alpha)));
            }
        return image;
    };
    // Where the 17 by 13 layer goes on the 48 by 40 picture, and whether that picture is opaque.
    struct Case
    {
        QPoint at;
        bool opaqueTarget;
    };
    // At (-6, -3) 11 by 10 pixels of the layer remain, at (40, 30) 8 by 10. At (60, 60) nothing
    // does, and drawOver must still return true and leave the picture alone.
    const std::vector<Case> cases = {{{5, 7}, true}, {{5, 7}, false}, {{-6, -3}, true}, {{40, 30}, false}, {{60, 60}, true}};
    quint32 seed = 1;
    for (const Case &c : cases) {
        const QImage target = randomPicture({48, 40}, ++seed, c.opaqueTarget);
        const QImage layer = randomPicture({17, 13}, ++seed, false);
        QImage painted = target;
        {
            QPainter painter(&painted);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            painter.drawImage(c.at, layer);
        }
        QImage blended = target;
        ASSERT_TRUE(KeyImageDecorations::drawOver(blended, layer, c.at));
        // Exact equality, without a tolerance: the rounding of the blend has to be the same as
        // QPainter's.
        EXPECT_EQ(blended, painted) << c.at.x() << "," << c.at.y();
    }
    // Every width of a row's last pixels (the wide steps take eight or four at a time).
    for (int width = 1; width <= 17; ++width) {
        const QImage target = randomPicture({24, 6}, ++seed, false);
        const QImage layer = randomPicture({width, 3}, ++seed, false);
        QImage painted = target;
        {
            QPainter painter(&painted);
            painter.drawImage(QPoint(3, 2), layer);
        }
        QImage blended = target;
        ASSERT_TRUE(KeyImageDecorations::drawOver(blended, layer, QPoint(3, 2)));
        EXPECT_EQ(blended, painted) << "width " << width;
    }
    QImage straight(8, 8, QImage::Format_ARGB32);
    // A target without premultiplied pixels is refused with false, so callers have to check the
    // result and draw by other means.
    EXPECT_FALSE(KeyImageDecorations::drawOver(straight, randomPicture({4, 4}, 9, false), QPoint()));
}

TEST(KeyComposites, WheelDots)
{
    const auto items = [](int) { return filled({96, 96}, Qt::green); };
    const QImage twelve = KeyImageComposites::wheel(12, 10, items);
    // Twelve items share nine dots, spaced by 176 / 10. The eighth lies at 1408 / 10 = 140, the
    // ninth at 1584 / 10 = 158. Item 10, the last but one, marks the eighth dot, and item 11 marks
    // the ninth.
    const int x7 = (176 * 8) / 10, x8 = (176 * 9) / 10;
    EXPECT_EQ(twelve.pixelColor(x7, 97), QColor(Qt::red));
    EXPECT_EQ(twelve.pixelColor(x8, 97), QColor(Qt::white));
    // Four pixels from the centre is outside an inactive dot; the same pixel is covered once the
    // dot is the active one below.
    EXPECT_EQ(twelve.pixelColor(x8 + 4, 97).alpha(), 0) << "the last dot is small";
    const QImage lastItem = KeyImageComposites::wheel(12, 11, items);
    EXPECT_EQ(lastItem.pixelColor(x8, 97), QColor(Qt::red));
    EXPECT_GT(lastItem.pixelColor(x8 + 4, 97).red(), 200) << "radius 5 when active";
    EXPECT_LT(lastItem.pixelColor(x8 + 4, 97).green(), 60);
    const QImage three = KeyImageComposites::wheel(3, 2, items);
    // With three items there is a dot per item, at 176 * 1 / 4 = 44, 88 and 132.
    for (int x : {44, 88})
        EXPECT_EQ(three.pixelColor(x, 97), QColor(Qt::white));
    EXPECT_EQ(three.pixelColor(132, 97), QColor(Qt::red));
    QList<int> asked;
    // Records the order of the requests. With item 2 of 3 current the previous one is 1, and the
    // next wraps round to 0. Null images do not cut the sequence short.
    KeyImageComposites::wheel(3, 2, [&](int i) { asked.append(i); return QImage(); });
    EXPECT_EQ(asked, (QList<int>{1, 0, 2})) << "previous, next, current";
    EXPECT_TRUE(KeyImageComposites::wheel(0, 0, items).isNull());
}

// An outlined title is laid together from glyphs drawn once; the picture must be the one the
// title's whole path gives (stroke in the outline colour, then face and hairline), give or take
// the antialiasing where two glyphs touch.
TEST(KeyTitleLayout, OutlinedTitlesFromCachedGlyphsLookLikeTheWholePath)
{
    // A text with its layout and colour; font and point size are the same throughout.
    struct Case
    {
        QString text;
        QString alignment;
        bool doubleSize;
        QColor colour;
    };
    // The texts cover several lines, close pairs such as "AV", letters beyond ASCII, spaces at
    // both ends and letter groups that a font may join, all of which can go wrong when glyphs are
    // placed one by one.
    const std::vector<Case> cases = {
        {"Record", "bottom", false, Qt::white},
        {"12:34:56", "middle", false, QColor(255, 220, 0)},
        {"Scene\nTwo", "top", false, Qt::black},
        {"Wy AV", "bottom", true, QColor(20, 200, 255)},
        {QString::fromUtf8("Läuft 3°"), "middle", false, Qt::white},
        {QStringLiteral("  Vol 7  \nfi ffl Te"), "bottom", false, Qt::white},
    };
    for (const Case &c : cases) {
        KeyTitleStyle style;
        style.family = QStringLiteral("DejaVu Sans");
        style.pointSize = 9;
        style.alignment = c.alignment;
        style.doubleSize = c.doubleSize;
        style.colour = c.colour;
        QImage drawn = filled({96, 96}, QColor(60, 90, 120)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        KeyTitlePainter::draw(&drawn, c.text, style, true, KeyTitlePainter::OutlineKind::Inverse);

        QImage whole = filled({96, 96}, QColor(60, 90, 120)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&whole);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // Derived from the painter's own font, as titleFont starts from a given font and adds
            // the style to it.
            const QFont font = KeyTitlePainter::titleFont(painter.font(), style);
            const QPainterPath path = KeyTitlePainter::textPath(whole.rect(), font, c.text, c.alignment, c.doubleSize);
            QPen stroke;
            stroke.setWidth(2);
            stroke.setColor(KeyTitlePainter::outlineColour(c.colour, KeyTitlePainter::OutlineKind::Inverse));
            // The stroke goes first, so that the face painted afterwards covers its inner half and
            // just the outer part remains as the outline.
            painter.strokePath(path, stroke);
            painter.fillPath(path, c.colour);
            QPen hairline(c.colour);
            // In Qt a pen of width 0 draws one pixel wide at any scale.
            hairline.setWidth(0);
            painter.setPen(hairline);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
        int changed = 0, worst = 0, inked = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                const QColor a = drawn.pixelColor(x, y), b = whole.pixelColor(x, y);
                // The largest difference among the three channels, so that a shift in one colour
                // is not averaged away.
                const int d = qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
                worst = qMax(worst, d);
                changed += d > 40 ? 1 : 0;
                // Counts the reference pixels that differ from the ground, which is the area the
                // title takes up.
                inked += b != QColor(60, 90, 120) ? 1 : 0;
            }
        // Makes sure the reference holds a title at all.
        EXPECT_GT(inked, 50) << c.text.toStdString();
        // At most one in fifty inked pixels may be clearly off: 1000 inked pixels allow 20.
        EXPECT_LE(changed, inked / 50) << c.text.toStdString() << " worst " << worst;
    }
}

// A title blended straight onto a composed key is the title a painter puts on the same picture
// (the editor's pixmap road): the same font and the same pixels.
TEST(KeyTitleLayout, TitlesBlendedOntoAKeyMatchThePaintedOnes)
{
    for (const QString &text : {QStringLiteral("Rec 42"), QStringLiteral("Scene\nTwo"), QStringLiteral("12:34")}) {
        KeyTitleStyle style;
        style.family = QStringLiteral("DejaVu Sans");
        style.pointSize = 10;
        style.colour = QColor(255, 220, 0);
        style.alignment = QStringLiteral("middle");
        // Translucent, so the pixmap keeps premultiplied pixels.
        const QImage background = filled({96, 96}, QColor(60, 90, 120, 200)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage blended = background;
        // Image and pixmap are handed to the same function with the same arguments, so a
        // difference would come from the kind of target.
        KeyTitlePainter::draw(&blended, text, style, true, KeyTitlePainter::OutlineKind::Inverse);
        QPixmap painted = QPixmap::fromImage(background);
        KeyTitlePainter::draw(&painted, text, style, true, KeyTitlePainter::OutlineKind::Inverse);
        // Without this check two untouched pictures would count as a match.
        EXPECT_NE(blended, background) << text.toStdString();
        EXPECT_EQ(blended, painted.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied)) << text.toStdString();
    }
}

// Glyphs met before in another colour, size or place give the very picture they give when
// nothing was drawn before: what is kept of a glyph between titles belongs to its font only.
TEST(KeyTitleLayout, TitlesAfterOtherColoursSizesAndPlacesMatchAColdDrawing)
{
    const auto styled = [](int pointSize, const QColor &colour, const QString &alignment) {
        KeyTitleStyle style;
        style.family = QStringLiteral("DejaVu Sans");
        style.pointSize = pointSize;
        style.colour = colour;
        style.alignment = alignment;
        return style;
    };
    // Starts from a fresh key picture on each call, so what carries over between calls is the
    // painter's cache and not pixels.
    const auto drawn = [](const QString &text, const KeyTitleStyle &style) {
        QImage key = filled({80, 80}, QColor(60, 90, 120)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        KeyTitlePainter::draw(&key, text, style, true, KeyTitlePainter::OutlineKind::Inverse);
        return key;
    };
    const KeyTitleStyle target = styled(10, QColor(255, 220, 0), QStringLiteral("middle"));
    // Emptied so that this drawing has to make its glyphs anew, whatever earlier tests left
    // behind.
    KeyTitlePainter::forgetCachedTitles();
    const QImage cold = drawn(QStringLiteral("Rec 42"), target);

    // Emptied once more, so that the glyphs come from the three differing titles and not from the
    // cold drawing of the same one.
    KeyTitlePainter::forgetCachedTitles();
    drawn(QStringLiteral("Rec 42"), styled(10, Qt::white, QStringLiteral("middle")));
    drawn(QStringLiteral("Rec 42"), styled(12, QColor(255, 220, 0), QStringLiteral("middle")));
    // The same characters in another order and at another height, so the kept glyphs were last
    // used at other positions.
    drawn(QStringLiteral("42 Rec 4"), styled(10, QColor(255, 220, 0), QStringLiteral("bottom")));
    EXPECT_EQ(drawn(QStringLiteral("Rec 42"), target), cold);
    // The counter-check: another point size does give another picture, so a glyph of the wrong
    // size would not go unnoticed.
    EXPECT_NE(drawn(QStringLiteral("Rec 42"), styled(12, QColor(255, 220, 0), QStringLiteral("middle"))), cold);
}
