#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Placement of a background video on a device screen area.
struct VedioFloatPair
{
    qint32 devPosX = 0;     // where the video picture goes on the screen area
    qint32 devPosY = 0;
    qint32 clippingX = 0;   // rectangle cut out of the video picture
    qint32 clippingY = 0;
    qint32 clippingW = 0;
    qint32 clippingH = 0;
    qint32 scaleW = 0;      // size the video picture is scaled to
    qint32 scaleH = 0;
    qint32 leftValue = 0;   // playback range
    qint32 rightValue = 0;
    qint32 decoderValue = 0; // used by the video decoder only, not stored
};

// Position of a background picture on a device screen area.
struct VedioFloatPair_IMAGE
{
    qint32 x = 0;
    qint32 y = 0;
};

// Per-device background pictures and videos of screen devices: the files live in the images
// folder, the settings store group <model key><serial number> records their paths and
// placement. Every copy and save is checked before its path is recorded and replaces the
// target atomically; a file is never deleted while it is the source of the copy being made.
class BackgroundMediaRecords
{
public:
    BackgroundMediaRecords() = delete;

    enum class Area { Top, Bottom, Full };

    // The path of the copy; empty when no copy was made (empty video path or name, or a
    // failed copy: the previous record then stays).
    static QString saveVideo(const QString &modelKey, const QString &serialNumber, const VedioFloatPair &placement,
                             const QString &videoPath, const QString &name, Area area);

    static void saveImages(const QString &modelKey, const QString &serialNumber, const VedioFloatPair_IMAGE &position,
                           const QPixmap &topEditor, const QPixmap &bottomEditor, const QImage &topDevice,
                           const QImage &bottomDevice, const QString &name);

    static void clearAll(const QString &modelKey, const QString &serialNumber);

    static QString groupOf(const QString &modelKey, const QString &serialNumber);
};
