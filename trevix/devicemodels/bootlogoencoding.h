#pragma once

#include "devicemodels/bootlogomodels.h"
#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

// The picture encoders a boot logo goes through. standard() is the device library's
// DataFormatConversion; tests replace single routines to make payloads of exact sizes.
struct BootLogoEncoder
{
    std::function<QByteArray(const QPixmap &, const char *format, int quality, bool rotate, qreal angle)> pixmapJpeg;
    std::function<QByteArray(const QImage &, const char *format, int quality, bool rotate, qreal angle, bool mirrorH,
                             bool mirrorV)>
        imageJpeg;
    std::function<QByteArray(const QString &path, QImage::Format, bool rotate, qreal angle, bool mirrorH, bool mirrorV)>
        fileRaw;
    std::function<QByteArray(QList<QImage> &, int &count, QImage::Format, bool withHeader, bool rotate, qreal angle,
                             bool mirrorH, bool mirrorV)>
        gifRaw;

    static BootLogoEncoder standard();
};

// The one converter of every boot-logo rule, and the records a boot logo is written in:
// a still as one record (command 2), animations as one record of raw frames (command 4) or
// one JPEG record per frame (command 20, the flag on the last frame). Every batch ends with
// the device's trailing record, which the caller appends.
class BootLogoEncoding
{
public:
    BootLogoEncoding() = delete;

    // The still picture at path by the conversion (the pixmap and image routines load it from
    // the file, its format taken from the content). The ladder encodes at 100, 90, ... 0 and
    // keeps the first result within its target, else the last.
    static QByteArray convertStill(const BootLogoConversion &conversion, const QString &path,
                                   const BootLogoEncoder &encoder);
    // One frame of a per-frame animation within its byte budget: qualities 100, 96, ... 8,
    // then the encoder's default, whose result is kept whatever its size.
    static QByteArray encodeFrame(const QImage &frame, qint64 budget, const BootLogoEncoder &encoder);
    // Frames of an animation smaller than the screen, centred on opaque black of the frame's
    // own pixel format; a frame of the screen's size is returned as it is.
    static QImage padFrame(const QImage &frame, const QSize &screen);

    // A record with the defaults every boot-logo record starts from (key index 1).
    static ImageStruct baseRecord();
    static ImageStruct stillRecord(const BootLogoConversion &conversion, const QByteArray &payload);
    static ImageStruct frameRecord(int frameNumber, int frameCount, const QByteArray &payload);
    static ImageStruct animationRecord(const QByteArray &payload);
    // Raw frames of an animation for firmware that takes them in one record: BGR888 turned by
    // 180 degrees, the first count frames.
    static QByteArray animationPayload(QList<QImage> &frames, int &count, const BootLogoEncoder &encoder);
};
