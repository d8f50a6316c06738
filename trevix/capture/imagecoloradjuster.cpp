#include "imagecoloradjuster.h"

#include <QTime>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Tanner Helland's fit of the black-body colours, 0..255 per channel.
std::array<double, 3> kelvinToRgb(double kelvin)
{
    const double t = std::clamp(kelvin, 1000.0, 40000.0) / 100.0;
    double r;
    double g;
    double b;
    if (t <= 66) {
        r = 255;
        g = 99.4708025861 * std::log(t) - 161.1195681661;
    } else {
        r = 329.698727446 * std::pow(t - 60, -0.1332047592);
        g = 288.1221695283 * std::pow(t - 60, -0.0755148492);
    }
    if (t >= 66)
        b = 255;
    else if (t <= 19)
        b = 0;
    else
        b = 138.5177312231 * std::log(t - 10) - 305.0447927307;
    return {std::clamp(r, 0.0, 255.0), std::clamp(g, 0.0, 255.0), std::clamp(b, 0.0, 255.0)};
}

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
    return value <= 0 ? 0 : value >= 255 ? 255 : int(value);
}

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
        if (p.hueShift != 0)
            hue = std::fmod(hue + p.hueShift, 360.0);
    }
    if (p.saturation)
        saturation = std::clamp(saturation * p.saturationFactor, 0.0, 255.0);
    // Back to red, green and blue.
    double red = value;
    double green = value;
    double blue = value;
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
    if (p.brightness != 0) {
        outRed = std::clamp(outRed + p.brightness, 0, 255);
        outGreen = std::clamp(outGreen + p.brightness, 0, 255);
        outBlue = std::clamp(outBlue + p.brightness, 0, 255);
    }
    return qRgba(outRed, outGreen, outBlue, qAlpha(pixel));
}

} // namespace

std::array<double, 3> ImageColorAdjuster::calculateTempScales(double kelvin)
{
    const std::array<double, 3> light = kelvinToRgb(kelvin);
    const std::array<double, 3> white = kelvinToRgb(6500);
    return {light[0] / white[0], light[1] / white[1], light[2] / white[2]};
}

QImage ImageColorAdjuster::adjust(const QImage &image, int temperature, int hueShift, int saturation, int brightness)
{
    if (image.isNull())
        return QImage();
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    Parameters p;
    if (temperature != 0) {
        p.temperature = true;
        p.scales = calculateTempScales(6500.0 + 110.0 * std::clamp(temperature, -50, 50));
    }
    p.hueShift = hueShift != 0 ? double((hueShift % 360 + 360) % 360) : 0;
    if (saturation != 0) {
        p.saturation = true;
        p.saturationFactor = 1.0 + std::clamp(saturation, -50, 50) / 50.0;
    }
    p.brightness = brightness != 0 ? std::clamp(brightness, -100, 100) : 0;

    // Rows in bands on the thread pool: a frame of a screen pad must be done within a frame time.
    const int height = result.height();
    const int width = result.width();
    const qsizetype stride = result.bytesPerLine();
    uchar *const bits = result.bits(); // detaches once, before the threads share it
    const int bands = std::clamp(height / 64, 1, 8);
    std::vector<int> bandIndexes(bands);
    std::iota(bandIndexes.begin(), bandIndexes.end(), 0);
    QtConcurrent::blockingMap(bandIndexes, [bits, stride, width, &p, height, bands](int band) {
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
    if (hour >= 19 || hour < 7)
        return {40, -10, 0, -10};
    return {};
}

QImage TimeOfDayGradient::apply(const QImage &image, const QTime &time)
{
    const Adjustment a = adjustmentAt(time);
    if (image.isNull() || a.isNone())
        return image;
    return ImageColorAdjuster::adjust(image, a.temperature, a.hueShift, a.saturation, a.brightness);
}
