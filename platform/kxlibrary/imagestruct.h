#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QRect>

#include <array>

// Kinds of request carried by an ImageStruct (its `command` field).
namespace ImageStructCommand {
enum : int {
    UploadStart = 2,           // start of a picture or animation upload (flag true)
    Screensaver = 3,           // screensaver upload
    Animation = 4,             // animation display upload, boot-logo frames
    KeyImage = 5,              // one key's image, placed by keyIndex
    SettingsImage = 7,         // one key's image of a settings transfer
    AddressDocument = 10,      // JSON address document of a settings transfer (extraData1)
    CommandPacket = 15,        // command packet (DeviceProtocol) or raw data of screen areas and strips
    CompositeFrame = 16,       // a whole frame of a composite screen (JPEG)
    UploadEnd = 18,            // end of a picture or animation upload, boot or screensaver video
    SecondaryScreenImage = 19, // one key's image placed into targetRect of a secondary screen
    Logo = 20,                 // logo upload
};
}

// Key index of the full-screen image.
constexpr int kFullScreenKeyIndex = 170;

// The one request record handed to KXDevice for everything written to a device.
// A plain value: copies share their byte arrays implicitly and detach on change.
struct ImageStruct
{
    // Defaults every record carries; only the device layer reads them (see docs/kxlibrary.md).
    static constexpr std::array<qint32, 9> kDefaultSendParameters{
        3000, 20000, 300000, 20000, 5 * 1024 * 1024, 10000, 30000, 3000, 5000};

    // Index of each send parameter that the device layer reads.
    enum SendParameter : int {
        SlowWriteMs = 0,          // a record that takes longer to write is reported (sigErrorIOPending)
        UploadSizeLimit = 4,      // largest total payload of one upload batch
    };

    qint32 command = 0;
    bool flag = false;
    std::array<qint32, 9> sendParameters = kDefaultSendParameters;
    qint32 keyIndex = 0;
    QByteArray payload;
    QRect targetRect;
    qint32 extraValue1 = 0;
    qint32 extraValue2 = 0;
    QByteArray extraData1;
    QByteArray extraData2;

    // A record with nothing to send: callers leave the payload empty to mean "send nothing".
    // The address document of a settings transfer carries its body in extraData1.
    bool isEmpty() const
    {
        if (command == ImageStructCommand::AddressDocument)
            return payload.isEmpty() && extraData1.isEmpty();
        return payload.isEmpty();
    }

    bool operator==(const ImageStruct &other) const
    {
        return command == other.command && flag == other.flag
            && sendParameters == other.sendParameters && keyIndex == other.keyIndex
            && payload == other.payload && targetRect == other.targetRect
            && extraValue1 == other.extraValue1 && extraValue2 == other.extraValue2
            && extraData1 == other.extraData1 && extraData2 == other.extraData2;
    }
    bool operator!=(const ImageStruct &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(ImageStruct)
