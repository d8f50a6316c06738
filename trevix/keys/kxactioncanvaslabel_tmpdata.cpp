// What a plug-in or a built-in display pushes onto a key for display at run time. None of
// it is stored in the scene; the image data is guarded by the temporary data lock.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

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
    d->model.image().tmpDisplayString = text;
    tryToStartMotionGraphMovie();
}

void KXActionCanvasLabel::setTmpDisplayImageData(const QByteArray &bytes)
{
    const bool tolvane = DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == DeviceOriginType::OriginTolvane;
    const QByteArray stored = tolvane && looksLikeSvg(bytes) ? svgAsPng(bytes) : bytes;
    d->model.image().setDisplayImageData(stored);
}

QByteArray KXActionCanvasLabel::getTmpDisplayImageData() const
{
    return d->model.image().displayImageData();
}

void KXActionCanvasLabel::setTmpBackgroundImage(const QImage &image)
{
    d->model.image().tmpBackgroundImage = pngBytes(image);
}

void KXActionCanvasLabel::setTmpTopPictureImage(const QImage &image)
{
    d->model.image().tmpTopPictureImage = pngBytes(image);
}

void KXActionCanvasLabel::setTmpTransparentBackgroundImage(const QImage &image)
{
    d->model.image().tmpTransparentBackgroundImage = pngBytes(image);
}

// ---- Accessors of the key's parts

QString KXActionCanvasLabel::getTmpDisplayString() const
{
    return d->model.image().tmpDisplayString;
}

void KXActionCanvasLabel::setTarget(int target)
{
    d->model.image().target = target;
}

int KXActionCanvasLabel::getTarget() const
{
    return d->model.image().target;
}

void KXActionCanvasLabel::setTmpBackgroundImageRect(const QRect &rect)
{
    d->model.image().tmpBackgroundImageRect = rect;
}

QRect KXActionCanvasLabel::getTmpBackgroundImageRect() const
{
    return d->model.image().tmpBackgroundImageRect;
}

QByteArray KXActionCanvasLabel::getTmpBackgroundImage() const
{
    return d->model.image().tmpBackgroundImage;
}

QByteArray KXActionCanvasLabel::getTmpTopPictureImage() const
{
    return d->model.image().tmpTopPictureImage;
}

QByteArray KXActionCanvasLabel::getTmpTransparentBackgroundImage() const
{
    return d->model.image().tmpTransparentBackgroundImage;
}

void KXActionCanvasLabel::setTmpMotionGraphImage(const QImage &image)
{
    d->model.image().tmpMotionGraphImage = image;
}

QImage KXActionCanvasLabel::getTmpMotionGraphImage() const
{
    return d->model.image().tmpMotionGraphImage;
}

QString KXActionCanvasLabel::temporaryImageFormat() const
{
    return d->model.image().tmpImageFormat;
}

void KXActionCanvasLabel::setTemporaryImageFormat(const QString &format)
{
    d->model.image().tmpImageFormat = format;
}
