#pragma once

#include <QByteArray>
#include <QImage>

// JPEG bytes of a key picture, written straight through libjpeg into memory: the key image
// output encodes every key, often several times to meet its byte budget, and Qt's image
// writer spends more on setting itself up per image than the compression takes for a
// 96 x 96 key. Baseline JPEG, 4:2:0, the density of the picture; quality -1 is 75, as
// Qt's writer has it. Empty when the picture is null or libjpeg fails.
class KeyJpegWriter
{
public:
    KeyJpegWriter() = delete;

    static QByteArray encode(const QImage &image, int quality);
    // The encoder function of KeyImageEncoder: JPEG here, PNG through KeyPngWriter, any other
    // format through Qt.
    static QByteArray encodeForKey(const QImage &image, const char *format, int quality);
};
