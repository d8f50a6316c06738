#include "keyimages/pluginimagedecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace {

bool refuse(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

bool checkHeader(QImageReader &reader, qsizetype byteCount, QString *reason)
{
    if (byteCount == 0)
        return refuse(reason, QStringLiteral("no image bytes"));
    if (byteCount > PluginImageDecoder::kMaxBytes)
        return refuse(reason, QStringLiteral("%1 bytes are more than the 16 MiB a key image may have").arg(byteCount));
    if (!reader.canRead())
        return refuse(reason, QStringLiteral("the bytes are no image"));
    const QSize size = reader.size();
    if (size.width() > PluginImageDecoder::kMaxSide || size.height() > PluginImageDecoder::kMaxSide)
        return refuse(reason, QStringLiteral("%1 x %2 pixels are more than %3 a side")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(PluginImageDecoder::kMaxSide));
    return true;
}

} // namespace

bool PluginImageDecoder::accepts(const QByteArray &bytes, QString *reason)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return checkHeader(reader, bytes.size(), reason);
}

QImage PluginImageDecoder::decode(const QByteArray &bytes, QString *reason)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!checkHeader(reader, bytes.size(), reason))
        return QImage();
    const QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) {
        refuse(reason, image.isNull() ? QStringLiteral("the bytes do not decode") : QStringLiteral("the picture is too large"));
        return QImage();
    }
    return image;
}
