#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

// Image encoding for the devices: compressed pictures (JPEG, PNG, ...) and raw pixel data in
// the layouts the screens read.
//
// Turning, shared by every routine: with rotate set, the angle (degrees, clockwise on screen)
// is rounded and taken modulo 360. Quarter turns are exact pixel moves; other angles turn
// with smooth filtering. Mirroring follows the turn (horizontal: left and right swap;
// vertical: top and bottom swap).
//
// Raw layouts (imageToBin, gifToBin), rows top to bottom, pixels left to right, no padding:
// - QImage::Format_RGB16: RGB565, two bytes per pixel, little-endian
//   (red in bits 15-11, green 10-5, blue 4-0);
// - QImage::Format_BGR888: three bytes per pixel, blue, green, red;
// - QImage::Format_RGB888: three bytes per pixel, red, green, blue;
// - any other format: that QImage format's pixel bytes, rows without padding.
// Transparent pictures are laid on black first, as the screens show them.
class DataFormatConversion
{
public:
    // Encodes the turned and mirrored image in the format ("JPG", "PNG", ...) at the quality
    // (-1: the encoder's default). Empty for a null image or when nothing could be encoded.
    static QByteArray QImageToQByteArray(const QImage &image, const char *format, int quality, bool rotate,
                                         qreal angle, bool mirrorHorizontal, bool mirrorVertical);
    static QByteArray QPixmapToQByteArrayUseQBuffer(const QPixmap &pixmap, const char *format, int quality,
                                                    bool rotate, qreal angle);

    // The picture file's raw pixels in the pixel format, turned and mirrored as asked. Empty
    // when the file cannot be read.
    static QByteArray imageToBin(const QString &filePath, QImage::Format pixelFormat, bool rotate, qreal angle,
                                 bool mirrorHorizontal, bool mirrorVertical);
    static QByteArray imageToBin(const QImage &image, QImage::Format pixelFormat, bool rotate, qreal angle,
                                 bool mirrorHorizontal, bool mirrorVertical);

    // The first count frames as raw pixels, one frame after the other, each turned and
    // mirrored; frames of another size than the first are laid on a black frame of the first
    // one's size. count is clamped to the frames there are and written back. withHeader puts
    // four little-endian 32-bit words before the frames: frame count, width, height and bytes
    // per frame.
    static QByteArray gifToBin(QList<QImage> &frames, int &count, QImage::Format pixelFormat, bool withHeader,
                               bool rotate, qreal angle, bool mirrorHorizontal, bool mirrorVertical);

    // The turning and mirroring described above; a null image for a null input.
    static QImage transformed(const QImage &image, bool rotate, qreal angle, bool mirrorHorizontal,
                              bool mirrorVertical);
    // The image's pixels in a raw layout described above.
    static QByteArray rawPixels(const QImage &image, QImage::Format pixelFormat);
};
