#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// How a model's screen is mounted: whether the picture is turned (and by how many degrees)
// and whether it is mirrored both ways before encoding.
struct KeyImageOrientation
{
    bool rotate = false;
    int angle = 0;
    bool mirror = false;
};

// Format, start quality and byte budget chosen for one key image.
struct KeyImagePlan
{
    KeyImageOrientation orientation;
    QByteArray format = "JPG";
    int quality = 100; // -1: the encoder's default
    qint32 budget = 0;
    bool reduceColours = false; // ARGB 4:4:4:4 before the first encoding
};

// Turns a finished key image into the payload a model accepts: turned and mirrored as the
// screen is mounted and as the user's rotation settings ask, encoded as JPEG or PNG, and
// encoded again at falling quality until it fits the byte budget. A picture that still does
// not fit is encoded with reduced detail (downscaled and scaled back to its pixel size, so
// the device still gets the size it expects); if even that does not fit, the result is
// empty, and the caller sends nothing for that key: an oversized payload is never returned.
// A null or empty picture is not fitted either: there is nothing to send.
class KeyImageEncoder
{
public:
    // Encodes a picture in the named format ("JPG", "PNG") at a quality (-1: default);
    // empty when nothing could be encoded.
    using EncodeFunction = std::function<QByteArray(const QImage &image, const char *format, int quality)>;

    // The settings-store values and firmware flag that one encoding depends on.
    struct Settings
    {
        int globalAngle = 0; // "RotationAngle/angle"
        int deviceAngle = 0; // "RotationAngle/<model key><serial number>"
        int direction = 0;   // "Direction"
        bool newFirmware = false;
        // The pixel size of the key the picture is for; invalid: the model's key size.
        QSize keySize;
    };

    struct Result
    {
        QByteArray bytes;
        int encodes = 0;
        bool fitted = false;
        bool reducedDetail = false;
        QByteArray format;
        qint32 budget = 0;
        int quality = -1; // the quality the bytes were encoded at; -1 the encoder's default
    };

    explicit KeyImageEncoder(EncodeFunction encode = {});

    Result encode(const QString &modelKey, const QString &serialNumber, const QImage &image, qint32 budget) const;
    Result encode(const QString &modelKey, const QImage &image, qint32 budget, const Settings &settings) const;
    // As encode, but the highest quality that fits is searched by halving the range instead
    // of walking down in steps of 2, started at hintQuality (where the last encode of the same
    // key ended; -1 for none), so a key encoded again costs about two encodings.
    Result encode(const QString &modelKey, const QImage &image, qint32 budget, const Settings &settings,
                  int hintQuality) const;

    static Settings readSettings(const QString &modelKey, const QString &serialNumber);
    static KeyImageOrientation orientation(const QString &modelKey, const Settings &settings);
    static KeyImagePlan plan(const QString &modelKey, const QImage &image, qint32 budget, const Settings &settings);
    static QImage prepare(const QImage &image, const KeyImagePlan &plan, const Settings &settings);
    // A picture as the device received it, turned back to how the key shows it (what
    // prepare did, undone).
    static QImage upright(const QImage &received, const KeyImageOrientation &orientation, const Settings &settings);
    // A picture more than twice as wide or high as its key is scaled to the key's size before
    // anything is encoded: encoding it at full size would only be thrown away.
    static QImage fittedToKey(const QString &modelKey, const QImage &image, const Settings &settings);

    // The standard encoder: Qt's image writer, the picture turned first when rotate is set.
    static QByteArray standardEncode(const QImage &image, const char *format, int quality, bool rotate = false,
                                     double angle = 0.0, bool mirrorHorizontally = false, bool mirrorVertically = false);

    // The second encoder of one model (TULKARO): JPEG turned by 270 degrees for direction 1,
    // qualities 100 down to 0 in steps of 4. Empty for every other model.
    static QByteArray encodeTurned(const QString &modelKey, const QImage &image, int direction, int budget);

private:
    EncodeFunction m_encode;
};

// Saves an image with Qt's image writer; empty when that fails or exceeds the limit.
QByteArray tryCompressWithFormat(const QImage &image, const char *format, int quality, int limit);

// Writes the bytes to a file (truncating it); failures are logged.
void writeByteArrayToFile(QString path, QByteArray &bytes);
