/*
 * Checks and decodes image bytes under size limits, and keeps decoded pictures in one process-wide
 * table keyed by the bytes themselves. A decode asks the table first, then runs the header check,
 * reads the pixels, checks the real size and only then stores the result, so a kept picture has
 * already passed every limit. The header check alone answers whether bytes are acceptable and
 * leaves the table untouched. A mutex guards the table, while readers and buffers are local to
 * each call.
 */
#include "keyimages/pluginimagedecoder.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>

#include <mutex>

namespace {

bool refuse(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// The order matters: the byte count is tested before the reader looks at the data, and the
// dimensions come from the header without decoding pixels. Both limits are inclusive, so 8192 x
// 8192 passes and 8193 x 1 is refused. A format that cannot report its size yields -1 x -1, which
// passes here; decode() therefore measures the picture again.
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

// Pictures decoded from pushed bytes, by the bytes: a key composes its pushed picture on every
// refresh, press and title change, and the bytes only change with the next setImage. Bounded
// by count and by pixels; pictures larger than a quarter of the bound are not kept.
class DecodedPictures
{
public:
    static constexpr int kCapacity = 128;
    // 16,777,216 pixels in total; a quarter is 4,194,304, so a 2048 x 2048 picture is still kept
    // and a 2049 x 2048 one is not.
    static constexpr qint64 kMaxPixels = 16 * 1024 * 1024;

    bool find(const QByteArray &bytes, QImage &image)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_pictures.constFind(bytes);
        if (found == m_pictures.constEnd())
            return false;
        image = *found;
        return true;
    }

    void keep(const QByteArray &bytes, const QImage &image)
    {
        const qint64 pixels = qint64(image.width()) * image.height();
        if (pixels > kMaxPixels / 4)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        // A full table is emptied rather than trimmed, and the quarter limit guarantees that the
        // new picture fits afterwards.
        if (m_pictures.size() >= kCapacity || m_pixels + pixels > kMaxPixels) {
            m_pictures.clear();
            m_pixels = 0;
        }
        // Two threads may decode the same bytes at once; the second must not add its pixels again,
        // or m_pixels would exceed the sum of the stored pictures.
        if (!m_pictures.contains(bytes)) {
            m_pictures.insert(bytes, image);
            m_pixels += pixels;
        }
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pictures.clear();
        m_pixels = 0;
    }

private:
    std::mutex m_mutex;
    QHash<QByteArray, QImage> m_pictures;
    qint64 m_pixels = 0;
};

DecodedPictures &decodedPictures()
{
    static DecodedPictures pictures;
    return pictures;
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
    QImage kept;
    // Empty input skips the table so that the header check can supply its reason. A hit leaves the
    // reason untouched.
    if (!bytes.isEmpty() && decodedPictures().find(bytes, kept))
        return kept;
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
    decodedPictures().keep(bytes, image);
    return image;
}

void PluginImageDecoder::forgetDecodedPictures()
{
    decodedPictures().clear();
}
