#pragma once

#include <QImage>

#include <array>

// Colour adjustment of background frames: colour temperature, hue shift, saturation and
// brightness, each 0 for "unchanged".
class ImageColorAdjuster
{
public:
    struct TempRow
    {
        qint32 kelvin;
        double red;
        double green;
        double blue;
    };
    // Channel factors from 2000 K to 12000 K in ascending order; 6500 K is neutral. The 7000 K
    // row is warmer than its neighbours: the table is not monotone there.
    static const std::array<TempRow, 12> tempTable;

    // Red, green and blue factors that tint towards that colour temperature: the table's row,
    // linear between two rows, the end rows beyond the table.
    static std::array<double, 3> calculateTempScales(int kelvin);

    // temperature -50..50 (6500 K + 110 K a step, 1000 K from -50 down), hue shift in degrees, saturation -50..50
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
