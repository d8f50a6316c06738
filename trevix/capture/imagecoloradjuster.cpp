/*
 * Recolours images pixel by pixel and chooses the recolouring that suits a time of day.
 * ImageColorAdjuster::adjust turns its integer settings into one Parameters value, then runs
 * adjustPixel over horizontal bands of a private copy on the thread pool. TimeOfDayGradient maps
 * the hour to such settings and hands them to adjust. The threads share the parameters read-only
 * and write to separate rows, so they need no lock.
 */
#include "imagecoloradjuster.h"

#include <QTime>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// The settings in the form the pixel loop needs, worked out once per image. The defaults change
// nothing, and the two flags let a pixel skip the steps that are not wanted.
struct Parameters
{
    bool temperature = false;
    std::array<double, 3> scales{1, 1, 1};
    double hueShift = 0;
    bool saturation = false;
    double saturationFactor = 1;
    int brightness = 0;
};

inline int clampByte(double value)
{
    // Fractions are cut off, not rounded: 99.9 becomes 99.
    return value <= 0 ? 0 : value >= 255 ? 255 : int(value);
}

// Applies temperature, hue, saturation and brightness in that order. Example with a hue shift of
// 120 only: (200, 100, 50) has value 200, saturation 191.25 and hue 20. The hue becomes 140, which
// is sector 2 with fraction 1/3, so low is 50 and rising is 100, and the result is (50, 200, 100).
inline QRgb adjustPixel(QRgb pixel, const Parameters &p)
{
    int r = qRed(pixel);
    int g = qGreen(pixel);
    int b = qBlue(pixel);
    if (p.temperature) {
        r = clampByte(r * p.scales[0]);
        g = clampByte(g * p.scales[1]);
        b = clampByte(b * p.scales[2]);
    }
    // To hue (degrees, -1 when achromatic), saturation and value (0..255).
    const int maximum = std::max({r, g, b});
    const int minimum = std::min({r, g, b});
    const int delta = maximum - minimum;
    double value = maximum;
    // Black has no maximum to divide by, so its saturation is set to 0.
    double saturation = maximum == 0 ? 0 : 255.0 * delta / maximum;
    double hue = -1;
    if (delta != 0) {
        if (maximum == r)
            hue = 60.0 * (g - b) / delta;
        else if (maximum == g)
            hue = 60.0 * (b - r) / delta + 120;
        else
            hue = 60.0 * (r - g) / delta + 240;
        if (hue < 0)
            hue += 360;
        // The shift was brought into 0..359 by adjust, so the sum is never negative and fmod alone
        // wraps it: 300 + 90 gives 30.
        if (p.hueShift != 0)
            hue = std::fmod(hue + p.hueShift, 360.0);
    }
    // Greys have saturation 0, and a factor cannot give them colour.
    if (p.saturation)
        saturation = std::clamp(saturation * p.saturationFactor, 0.0, 255.0);
    // Back to red, green and blue.
    double red = value;
    double green = value;
    double blue = value;
    // Achromatic or fully desaturated pixels skip this and keep all three channels at the value,
    // which is a grey.
    if (hue >= 0 && saturation > 0) {
        const double s = saturation / 255.0;
        const double sector = hue / 60.0;
        const int index = int(sector) % 6;
        const double fraction = sector - std::floor(sector);
        const double low = value * (1 - s);
        const double falling = value * (1 - s * fraction);
        const double rising = value * (1 - s * (1 - fraction));
        switch (index) {
        case 0: red = value; green = rising; blue = low; break;
        case 1: red = falling; green = value; blue = low; break;
        case 2: red = low; green = value; blue = rising; break;
        case 3: red = low; green = falling; blue = value; break;
        case 4: red = rising; green = low; blue = value; break;
        default: red = value; green = low; blue = falling; break;
        }
    }
    int outRed = int(std::lround(red));
    int outGreen = int(std::lround(green));
    int outBlue = int(std::lround(blue));
    // Brightness is added to the rounded channels, so strong values clip at 0 or 255 and can
    // change the hue.
    if (p.brightness != 0) {
        outRed = std::clamp(outRed + p.brightness, 0, 255);
        outGreen = std::clamp(outGreen + p.brightness, 0, 255);
        outBlue = std::clamp(outBlue + p.brightness, 0, 255);
    }
    return qRgba(outRed, outGreen, outBlue, qAlpha(pixel));
}

} // namespace

const std::array<ImageColorAdjuster::TempRow, 12> ImageColorAdjuster::tempTable = {{
    {2000, 1.00, 0.32, 0.00},
    {3000, 1.00, 0.56, 0.15},
    {4000, 1.00, 0.72, 0.39},
    {5000, 1.00, 0.83, 0.60},
    {6000, 1.00, 0.91, 0.79},
    {6500, 1.00, 1.00, 1.00},
    {7000, 1.00, 0.96, 0.92},
    {8000, 0.94, 0.96, 1.00},
    {9000, 0.88, 0.92, 1.00},
    {10000, 0.83, 0.89, 1.00},
    {11000, 0.79, 0.86, 1.00},
    {12000, 0.76, 0.84, 1.00},
}};

// Example: 3500 lies halfway between the rows for 3000 and 4000, so t is 0.5 and the factors are
// 1.00, 0.64 and 0.27.
std::array<double, 3> ImageColorAdjuster::calculateTempScales(int kelvin)
{
    const TempRow &first = tempTable.front();
    const TempRow &last = tempTable.back();
    if (kelvin <= first.kelvin)
        return {first.red, first.green, first.blue};
    if (kelvin >= last.kelvin)
        return {last.red, last.green, last.blue};
    // The rows around it, lo <= kelvin < hi, interpolated linearly.
    const auto hi = std::upper_bound(tempTable.begin(), tempTable.end(), kelvin,
                                     [](int value, const TempRow &row) { return value < row.kelvin; });
    // The two early returns guarantee that a row exists on both sides. A kelvin equal to a row's
    // gives t = 0 and so exactly that row.
    const TempRow &upper = *hi;
    const TempRow &lower = *(hi - 1);
    const double t = double(kelvin - lower.kelvin) / double(upper.kelvin - lower.kelvin);
    return {lower.red + t * (upper.red - lower.red), lower.green + t * (upper.green - lower.green),
            lower.blue + t * (upper.blue - lower.blue)};
}

QImage ImageColorAdjuster::adjust(const QImage &image, int temperature, int hueShift, int saturation, int brightness)
{
    if (image.isNull())
        return QImage();
    // This format is not premultiplied, so colour channels can be changed without regard to alpha,
    // and each pixel can be read as one QRgb.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    Parameters p;
    if (temperature != 0) {
        p.temperature = true;
        // For example, -10 gives 5400 K and 50 gives 12000 K. From -41 down the result lies below
        // the table, so the 2000 K row applies.
        p.scales = calculateTempScales(temperature <= -50 ? 1000 : 6500 + 110 * std::min(temperature, 50));
    }
    // The double modulo makes negative shifts positive: -10 becomes 350.
    p.hueShift = hueShift != 0 ? double((hueShift % 360 + 360) % 360) : 0;
    if (saturation != 0) {
        p.saturation = true;
        // -50 gives factor 0 (grey), 25 gives 1.5.
        p.saturationFactor = 1.0 + std::clamp(saturation, -50, 50) / 50.0;
    }
    p.brightness = brightness != 0 ? std::clamp(brightness, -100, 100) : 0;

    // Rows in bands on the thread pool: a frame of a screen pad must be done within a frame time.
    const int height = result.height();
    const int width = result.width();
    const qsizetype stride = result.bytesPerLine();
    uchar *const bits = result.bits(); // detaches once, before the threads share it
    // One band per 64 rows, at least one and at most eight: 200 rows make 3 bands, 1080 rows make
    // 8.
    const int bands = std::clamp(height / 64, 1, 8);
    std::vector<int> bandIndexes(bands);
    std::iota(bandIndexes.begin(), bandIndexes.end(), 0);
    // The call returns only when all bands are done, so the captured reference and pixel pointer
    // stay valid throughout.
    QtConcurrent::blockingMap(bandIndexes, [bits, stride, width, &p, height, bands](int band) {
        // Neighbouring bands compute the same border, so each row is done exactly once: 200 rows
        // in 3 bands split into 0..65, 66..132 and 133..199.
        const int first = height * band / bands;
        const int last = height * (band + 1) / bands;
        for (int y = first; y < last; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
            for (int x = 0; x < width; ++x)
                line[x] = adjustPixel(line[x], p);
        }
    });
    return result;
}

TimeOfDayGradient::Adjustment TimeOfDayGradient::adjustmentAt(const QTime &time)
{
    const int hour = time.hour();
    if (hour >= 17 && hour < 19)
        return {-10, 10, 5, -20};
    // The night spans midnight, hence the "or". An invalid time has hour -1 and also lands here.
    if (hour >= 19 || hour < 7)
        return {40, -10, 0, -10};
    return {};
}

QImage TimeOfDayGradient::apply(const QImage &image, const QTime &time)
{
    const Adjustment a = adjustmentAt(time);
    // An unchanged image is returned as it is, in its own format rather than converted to ARGB.
    if (image.isNull() || a.isNone())
        return image;
    return ImageColorAdjuster::adjust(image, a.temperature, a.hueShift, a.saturation, a.brightness);
}
