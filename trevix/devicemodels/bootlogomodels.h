#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// How one model takes a still boot logo: which conversion makes the payload and how the record
// carries it. The JPEG routines either encode at one quality or walk a ladder (100, 90, ... 0)
// until the result fits a target; the raw routine reads the picture file's pixels.
struct BootLogoConversion
{
    enum class Routine { PixmapJpeg, ImageJpeg, FileRaw };

    Routine routine = Routine::FileRaw;
    int quality = 100;
    int ladderTarget = 0;                            // > 0: the quality ladder down to this many bytes
    QImage::Format pixelFormat = QImage::Format_Invalid; // the raw routine's layout
    bool rotate = false;
    int angle = 0;
    bool mirrored = false;                           // both mirror flags on
    int keyIndex = 1;
    bool sizeLimit = false;                          // the payload limit applies (JPEG data)
    bool keepsCopy = false;                          // a Mollun device keeps the picture for its second stage
};

// The boot-logo button of the settings window for one model.
struct BootLogoButton
{
    bool found = false;   // the model is in a size group
    QSize size;           // the picture size the caption names
    bool shown = false;   // the group shows the button
    const char *captionKey = "ReplaceBootLogo";
};

// The boot-logo rules of every model: the size a picture must have, how it is converted, which
// models take animated logos, and what the settings window's button says. Model keys compare
// exactly and case-sensitively ("Orvo-Tebbin " with its trailing blank is a key of its own);
// in each lookup the first entry that holds the key, or its family, decides.
class BootLogoModels
{
public:
    BootLogoModels() = delete;

    // Payload limit of a JPEG still (510 KiB; the warning text speaks of 512 kb).
    static constexpr int kStillPayloadLimit = 510 * 1024;
    // The quality ladder's target of the Lorva pads' stills in the general upload.
    static constexpr int kStillLadderTarget = 302080;
    // The same ladder's target in the keyboard logo's second stage.
    static constexpr int kSecondStageLadderTarget = 204800;
    // Largest GIF file that per-frame ("V25") firmware takes, and its whole frame budget.
    static constexpr qint64 kFrameGifFileLimit = 3 * 1024 * 1024;
    // Frames other firmware is given at most.
    static constexpr int kAnimationFrameLimit = 50;
    // Lowest quality of the per-frame ladder (100, 96, ... 8), then the encoder's default.
    static constexpr int kFrameLadderStep = 4;
    static constexpr int kFrameLadderLowest = 8;

    // The picture size of the general upload; -1 x -1 for a model without one.
    static QSize uploadSize(const QString &modelKey);
    // The still conversion of the general upload; none for a model without one.
    static std::optional<BootLogoConversion> uploadConversion(const QString &modelKey);
    // The same for one device, turned as its key images are: the user's rotation of the
    // device (the settings' "RotationAngle/<model key><serial number>": 0, 90, 180 or 270
    // degrees) on top of the model's own turn. A quarter turn takes the picture of the
    // screen's size turned (width and height swapped), so that the payload has the screen's.
    static int deviceRotation(const QString &modelKey, const QString &serialNumber);
    static QSize uploadSize(const QString &modelKey, int deviceRotation);
    static std::optional<BootLogoConversion> uploadConversion(const QString &modelKey, int deviceRotation);
    // The second stage's rule (size and conversion; the keyboard logo of the Mollun family).
    static std::optional<BootLogoConversion> secondStageConversion(const QString &modelKey);
    static QSize secondStageSize(const QString &modelKey);
    // The device model whose still logo is kept for its second stage (with keepsCopy).
    static bool keepsLogoCopy(const QString &deviceModelKey) { return deviceModelKey == QLatin1String("Mollun"); }

    // Animated logos: these models, and any device whose firmware text starts with "V25".
    static bool canUploadGif(const QString &modelKey, const QString &firmwareVersion);
    // Per-frame firmware: each frame its own JPEG record.
    static bool takesFramesOneByOne(const QString &firmwareVersion);

    // The settings window's button: its size group (visibility, size, caption).
    static BootLogoButton button(const QString &modelKey);
    // The Lorva pads whose firmware decides whether the button shows.
    static bool hasFirmwareGate(const QString &modelKey);
    // The firmware gate: at least four dotted fields, the third above 2 or else the fourth above 11.
    static bool firmwareGateOpens(const QString &firmwareVersion);
};

// The first run of decimal digits in the text as an int; -1 without a digit or when the number
// does not fit an int.
int extractNumber(const QString &text);
