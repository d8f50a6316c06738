// What a plug-in or a built-in display pushes onto a key for display at run time. None of
// it is stored in the scene; the image data is guarded by the temporary data lock.
#include "keys/kxactioncanvaslabel.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"

namespace {

bool looksLikeSvg(const QByteArray &bytes)
{
    const QByteArray prefix = bytes.left(512).trimmed().toLower();
    return prefix.startsWith("<svg") || prefix.startsWith("<?xml") || prefix.contains("<svg");
}

// SVG bytes as PNG bytes; the bytes as they came when either step fails.
QByteArray svgAsPng(const QByteArray &bytes)
{
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source, "SVG");
    const QImage image = reader.read();
    if (image.isNull())
        return bytes;
    QByteArray png;
    QBuffer target(&png);
    target.open(QIODevice::WriteOnly);
    if (!image.save(&target, "PNG"))
        return bytes;
    return png;
}

QByteArray pngBytes(const QImage &image)
{
    return Utilities::QImageToQByteArray(image, "png", 100, false, 0, false, false);
}

} // namespace

void KXActionCanvasLabel::setTmpDisplayString(const QString &text)
{
    m_tmpDisplayString = text;
    tryToStartMotionGraphMovie();
}

void KXActionCanvasLabel::setTmpDisplayImageData(const QByteArray &bytes)
{
    const bool tolvane = DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == DeviceOriginType::OriginTolvane;
    const QByteArray stored = tolvane && looksLikeSvg(bytes) ? svgAsPng(bytes) : bytes;
    std::unique_lock<std::shared_mutex> lock(m_tmpDataLock);
    m_tmpDisplayImageData = stored;
}

QByteArray KXActionCanvasLabel::getTmpDisplayImageData() const
{
    std::shared_lock<std::shared_mutex> lock(m_tmpDataLock);
    return m_tmpDisplayImageData;
}

void KXActionCanvasLabel::setTmpBackgroundImage(const QImage &image)
{
    m_tmpBackgroundImage = pngBytes(image);
}

void KXActionCanvasLabel::setTmpTopPictureImage(const QImage &image)
{
    m_tmpTopPictureImage = pngBytes(image);
}

void KXActionCanvasLabel::setTmpTransparentBackgroundImage(const QImage &image)
{
    m_tmpTransparentBackgroundImage = pngBytes(image);
}
