#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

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
    // Removes the named records of the device and the files they name (inside the images
    // folder only), in the order given.
    static void clearRecords(const QString &modelKey, const QString &serialNumber, const QStringList &keys);

    static QString groupOf(const QString &modelKey, const QString &serialNumber);

    // Screen models keep their background records in the scene (top-level members of the
    // current scene's manifest, bare file names in its Images folder); every other model
    // keeps them per device in the settings store, as above.
    static bool keepsRecordsInScene(const QString &modelKey);
    // The record members of a video's placement in an area ("Top", "Bottom", "Full"), as the
    // settings store and the scene manifest both keep them.
    static std::vector<std::pair<QString, QVariant>> placementMembers(const QString &area, const VedioFloatPair &p);
    // The Tazmer family, whose blank screen is a 1024 x 600 frame (854 x 480 for the others).
    static bool isTazmerFamily(const QString &modelKey);

    // Copies source to target through a temporary file that replaces the target only when
    // the whole copy succeeded; a source that already is the target counts as copied.
    static bool copyFileChecked(const QString &source, const QString &target);
    // Saves a picture as JPEG the same way; false (and no target change) when it fails.
    static bool saveJpegChecked(const QImage &picture, const QString &target);
};
