#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

// Pure picture operations that finish a key image: fitting into the key, rounded corners,
// the border styles of the key settings and the level bar of Pirrel knobs. None of them
// keeps anything between calls; a null picture passes through unchanged.
class KeyImageDecorations
{
public:
    KeyImageDecorations() = delete;

    // Fits image into size keeping its proportions, centred on background (a copy of it at
    // its own size) or, without one, on a new canvas that is transparent when the image has
    // an alpha channel and black otherwise.
    static void fitProportionally(QImage &image, const QSize &size, const QImage &background);
    // Scaled to exactly size (aspect ratio ignored, smooth) when it differs.
    static void forceSize(QImage &image, const QSize &size);

    static void addRoundedCorners(QImage &image, double xRadius, double yRadius);
    static void addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius);
    // The picture with rounded corners as a pixmap, made from one copy of the picture.
    static QPixmap roundedPixmap(const QImage &image, double xRadius, double yRadius);

    // Border styles 0 to 9 (0 none, 1 solid, 2 dashed, 3 dots, 4 double, 5/8 raised,
    // 6 dotted, 7/9 sunken; any other value solid).
    static QImage addBorder(QImage image, int width, const QColor &color, int style);

    // The level bar of a knob image: a track, the level in percent and a fill of
    // level * 88 / 100 pixels; a negative level shows "!%" over an empty track.
    static void drawLevelBar(QImage &image, int level);

    // The key's state background: colour, optional picture centred (stretched when
    // narrower than the key), then made transparent by transparency percent.
    static QImage stateBackground(const QSize &size, const QColor &colour, const QImage &picture, int transparency);

    // Lays layer over target with its top left at at, clipped to target: source over, both
    // premultiplied ARGB32, the pixels QPainter::drawImage gives at a whole-pixel position
    // (false, and nothing drawn, for other formats). Without a painter: a painter set up
    // for each small glyph or title costs more than the blend itself.
    static bool drawOver(QImage &target, const QImage &layer, const QPoint &at);
};
