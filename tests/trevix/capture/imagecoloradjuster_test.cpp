// The colour adjustment of background frames and its time-of-day rules.
#include "capture/imagecoloradjuster.h"

#include <QColor>
#include <QTime>

#include <gtest/gtest.h>

namespace {

QImage filled(QColor colour, int width = 4, int height = 3)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Reads a pixel off the border, so the image must be at least 2 x 2; the default 4 x 3 of filled()
// is enough.
QColor pixelOf(const QImage &image)
{
    // QColor built straight from a QRgb drops the alpha and becomes opaque; fromRgba keeps it,
    // which the "alpha is kept" case depends on.
    return QColor::fromRgba(image.pixel(1, 1));
}

} // namespace

TEST(ImageColorAdjuster, HueSaturationBrightnessAndAlpha)
{
    struct Case
    {
        const char *name;
        QColor input;
        int temperature, hue, saturation, brightness;
        QColor expected;
    };
    // Numbers are temperature, hue, saturation, brightness. A hue step of 10 degrees is a sixth of
    // the way to the next primary mix: 255 / 6 = 42.5, hence 43 on one side of red and 42 on the
    // other. Removing the saturation keeps the HSV value, so pure red ends as white, not mid grey.
    // Brightness is added to each channel: 5 - 10 stops at 0, and 500 is first cut to 100, so 50
    // becomes 150.
    const Case cases[] = {
        {"nothing changes", QColor(10, 200, 30, 255), 0, 0, 0, 0, QColor(10, 200, 30, 255)},
        {"red, hue -10 gives hue 350", QColor(255, 0, 0), 0, -10, 0, 0, QColor(255, 0, 43)},
        {"a hue shift of 370 is 10", QColor(255, 0, 0), 0, 370, 0, 0, QColor(255, 42, 0)},
        {"grey has no hue to shift", QColor(128, 128, 128), 0, 90, 0, 0, QColor(128, 128, 128)},
        {"saturation -50 makes grey", QColor(255, 0, 0), 0, 0, -50, 0, QColor(255, 255, 255)},
        {"saturation +50 is clamped", QColor(200, 100, 100), 0, 0, 50, 0, QColor(200, 0, 0)},
        {"brightness is added and clamped", QColor(250, 100, 5), 0, 0, 0, -10, QColor(240, 90, 0)},
        {"brightness beyond 100 is 100", QColor(50, 50, 50), 0, 0, 0, 500, QColor(150, 150, 150)},
        {"alpha is kept", QColor(255, 0, 0, 100), 0, -10, 0, 0, QColor(255, 0, 43, 100)},
    };
    for (const Case &c : cases) {
        const QImage out = ImageColorAdjuster::adjust(filled(c.input), c.temperature, c.hue, c.saturation, c.brightness);
        ASSERT_EQ(out.format(), QImage::Format_ARGB32) << c.name;
        EXPECT_EQ(pixelOf(out), c.expected) << c.name << " got " << pixelOf(out).name(QColor::HexArgb).toStdString();
        int h = 0;
        int s = 0;
        int v = 0;
        pixelOf(out).getHsv(&h, &s, &v);
        // rfind with position 0 is a "starts with" test, so the hue is checked for the first red
        // case only.
        if (std::string(c.name).rfind("red, hue", 0) == 0)
            EXPECT_NEAR(h, 350, 1); // 8-bit channels round the hue
    }
    // A null image comes back null even when every adjustment is non-zero.
    EXPECT_TRUE(ImageColorAdjuster::adjust(QImage(), 10, 10, 10, 10).isNull());
}

// Scales are indexed red, green, blue, and 6500 K is neutral. The warm sample is 5400 K and the
// cool one 10900 K.
TEST(ImageColorAdjuster, TemperatureWarmsAndCoolsAroundDaylight)
{
    const auto daylight = ImageColorAdjuster::calculateTempScales(6500);
    for (double factor : daylight)
        EXPECT_NEAR(factor, 1.0, 1e-9);
    const auto warm = ImageColorAdjuster::calculateTempScales(6500 - 110 * 10);
    EXPECT_GE(warm[0], 1.0);
    EXPECT_LT(warm[2], 1.0);
    const auto cool = ImageColorAdjuster::calculateTempScales(6500 + 110 * 40);
    EXPECT_LT(cool[0], 1.0);
    EXPECT_GE(cool[2], 1.0);

    // The input is grey, so any gap between red and blue in the result comes from the temperature
    // alone.
    const QColor warmer = pixelOf(ImageColorAdjuster::adjust(filled(QColor(200, 200, 200)), -10, 0, 0, 0));
    EXPECT_GT(warmer.red(), warmer.blue());
    const QColor cooler = pixelOf(ImageColorAdjuster::adjust(filled(QColor(200, 200, 200)), 40, 0, 0, 0));
    EXPECT_LT(cooler.red(), cooler.blue());
    // -60 counts as -50.
    EXPECT_EQ(ImageColorAdjuster::adjust(filled(QColor(90, 140, 200)), -60, 0, 0, 0),
              ImageColorAdjuster::adjust(filled(QColor(90, 140, 200)), -50, 0, 0, 0));
}

TEST(ImageColorAdjuster, LargeFramesGiveTheSameResultAsSmallOnes)
{
    // Bands of rows run on several threads: every row must be adjusted exactly once.
    QImage frame(854, 480, QImage::Format_RGB32);
    // Neighbouring rows differ in green and blue, so a row taken from the wrong place does not
    // pass for the right one.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QImage out = ImageColorAdjuster::adjust(frame, 40, -10, 0, -10);
    // Steps of 37 and 53 sample 13 rows and 17 columns, spread over the height of the frame. Each
    // sample is compared with the same pixel adjusted alone in a 1 x 1 image, which leaves nothing
    // to split into bands.
    for (int y = 0; y < frame.height(); y += 37)
        for (int x = 0; x < frame.width(); x += 53) {
            QImage one(1, 1, QImage::Format_ARGB32);
            one.setPixel(0, 0, frame.pixel(x, y));
            ASSERT_EQ(out.pixel(x, y), ImageColorAdjuster::adjust(one, 40, -10, 0, -10).pixel(0, 0)) << x << "," << y;
        }
}

// The periods include their first moment and end just before the next: evening from 17:00, night
// from 19:00 across midnight, day from 07:00. The cases sit on both sides of each boundary.
TEST(TimeOfDayGradientTest, EveningNightAndDay)
{
    struct Case
    {
        QTime time;
        TimeOfDayGradient::Adjustment expected;
    };
    const Case cases[] = {
        {QTime(16, 59, 59), {}},
        {QTime(17, 0), {-10, 10, 5, -20}},
        {QTime(18, 59, 59), {-10, 10, 5, -20}},
        {QTime(19, 0), {40, -10, 0, -10}},
        {QTime(0, 0), {40, -10, 0, -10}},
        {QTime(6, 59, 59), {40, -10, 0, -10}},
        {QTime(7, 0), {}},
        {QTime(12, 0), {}},
    };
    for (const Case &c : cases) {
        const auto a = TimeOfDayGradient::adjustmentAt(c.time);
        const std::string at = c.time.toString().toStdString();
        EXPECT_EQ(a.temperature, c.expected.temperature) << at;
        EXPECT_EQ(a.hueShift, c.expected.hueShift) << at;
        EXPECT_EQ(a.saturation, c.expected.saturation) << at;
        EXPECT_EQ(a.brightness, c.expected.brightness) << at;
    }
    const QImage frame = filled(QColor(30, 120, 200));
    // Equal cache keys mean that both images share the same pixel data, so this also rules out a
    // needless copy by day, which comparing pixels would not.
    EXPECT_EQ(TimeOfDayGradient::apply(frame, QTime(12, 0)).cacheKey(), frame.cacheKey()) << "the day leaves it as it is";
    EXPECT_EQ(TimeOfDayGradient::apply(frame, QTime(18, 59)), ImageColorAdjuster::adjust(frame, -10, 10, 5, -20));
    EXPECT_EQ(TimeOfDayGradient::apply(frame, QTime(19, 0)), ImageColorAdjuster::adjust(frame, 40, -10, 0, -10));
}

TEST(ImageColorAdjuster, TemperatureScalesFollowTheKelvinTable)
{
    struct Case
    {
        int kelvin;
        double red;
        double green;
        double blue;
    };
    // Between rows the scales are interpolated linearly: 6750 K is halfway from 6500 K (1, 1, 1)
    // to 7000 K (1, 0.96, 0.92), which gives (1, 0.98, 0.96). Outside the table the end values
    // hold: 1000 K equals 2000 K, and 15000 K equals 12000 K.
    const Case cases[] = {
        {1000, 1.00, 0.32, 0.00},  {2000, 1.00, 0.32, 0.00}, {2500, 1.00, 0.44, 0.075}, {5999, 1.00, 0.90992, 0.78981},
        {6500, 1.00, 1.00, 1.00},  {6750, 1.00, 0.98, 0.96}, {7000, 1.00, 0.96, 0.92},  {7500, 0.97, 0.96, 0.96},
        {11500, 0.775, 0.85, 1.00}, {12000, 0.76, 0.84, 1.00}, {15000, 0.76, 0.84, 1.00},
    };
    for (const Case &c : cases) {
        const auto scales = ImageColorAdjuster::calculateTempScales(c.kelvin);
        EXPECT_NEAR(scales[0], c.red, 1e-9) << c.kelvin;
        EXPECT_NEAR(scales[1], c.green, 1e-9) << c.kelvin;
        EXPECT_NEAR(scales[2], c.blue, 1e-9) << c.kelvin;
    }
    for (const ImageColorAdjuster::TempRow &row : ImageColorAdjuster::tempTable) {
        const auto scales = ImageColorAdjuster::calculateTempScales(row.kelvin);
        // Compared exactly, unlike the cases above: on a row's own kelvin no interpolation error
        // may creep in.
        EXPECT_EQ(scales[1], row.green) << "a row's own kelvin gives the row exactly: " << row.kelvin;
    }
}
