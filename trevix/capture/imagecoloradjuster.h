#pragma once

#include <QImage>

#include <array>

// Colour adjustment of background frames: colour temperature, hue shift, saturation and
// brightness, each 0 for "unchanged".
class ImageColorAdjuster
{
public:
    // Red, green and blue factors that turn daylight white (6500 K) into the colour of a
    // light of that temperature (1000 to 40000 K); 6500 K gives 1, 1, 1.
    static std::array<double, 3> calculateTempScales(double kelvin);

    // temperature -50..50 (6500 K + 110 K a step), hue shift in degrees, saturation -50..50
    // (factor 1 + s / 50), brightness -100..100 (added to each channel). Alpha is kept.
    // A null image stays null; the result is 32-bit ARGB.
    static QImage adjust(const QImage &image, int temperature, int hueShift, int saturation, int brightness);
};

// The evening and night look of a screen background: from 17:00 warmer light dimmed a little,
// from 19:00 to 07:00 a cooler, darker one; unchanged in the day.
class TimeOfDayGradient
{
public:
    struct Adjustment
    {
        int temperature = 0;
        int hueShift = 0;
        int saturation = 0;
        int brightness = 0;
        bool isNone() const { return temperature == 0 && hueShift == 0 && saturation == 0 && brightness == 0; }
    };

    static Adjustment adjustmentAt(const QTime &time);
    static QImage apply(const QImage &image, const QTime &time);
};
