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
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &shown) { shown.text = text; });
    tryToStartMotionGraphMovie();
}

void KXActionCanvasLabel::setTmpDisplayImageData(const QByteArray &bytes)
{
    const bool tolvane = DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == DeviceOriginType::OriginTolvane;
    const QByteArray stored = tolvane && looksLikeSvg(bytes) ? svgAsPng(bytes) : bytes;
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &shown) { shown.imageData = stored; });
}

QByteArray KXActionCanvasLabel::getTmpDisplayImageData() const
{
    return d->model.image().temporaryDisplay().imageData;
}

void KXActionCanvasLabel::setTmpBackgroundImage(const QImage &image)
{
    const QByteArray bytes = pngBytes(image);
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &shown) { shown.background = bytes; });
}

void KXActionCanvasLabel::setTmpTopPictureImage(const QImage &image)
{
    const QByteArray bytes = pngBytes(image);
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &shown) { shown.topPicture = bytes; });
}

void KXActionCanvasLabel::setTmpTransparentBackgroundImage(const QImage &image)
{
    const QByteArray bytes = pngBytes(image);
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &shown) { shown.transparentBackground = bytes; });
}

// ---- Accessors of the key's parts

QString KXActionCanvasLabel::getTmpDisplayString() const
{
    return d->model.image().temporaryDisplay().text;
}

void KXActionCanvasLabel::setTarget(int target)
{
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &shown) { shown.target = target; });
}

int KXActionCanvasLabel::getTarget() const
{
    return d->model.image().temporaryDisplay().target;
}

void KXActionCanvasLabel::setTmpBackgroundImageRect(const QRect &rect)
{
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &shown) { shown.backgroundRect = rect; });
}

QRect KXActionCanvasLabel::getTmpBackgroundImageRect() const
{
    return d->model.image().temporaryDisplay().backgroundRect;
}

QByteArray KXActionCanvasLabel::getTmpBackgroundImage() const
{
    return d->model.image().temporaryDisplay().background;
}

QByteArray KXActionCanvasLabel::getTmpTopPictureImage() const
{
    return d->model.image().temporaryDisplay().topPicture;
}

QByteArray KXActionCanvasLabel::getTmpTransparentBackgroundImage() const
{
    return d->model.image().temporaryDisplay().transparentBackground;
}

void KXActionCanvasLabel::setTmpMotionGraphImage(const QImage &image)
{
    d->model.image().setCurrentFrame(image);
}

QImage KXActionCanvasLabel::getTmpMotionGraphImage() const
{
    return d->model.image().currentFrame();
}

QString KXActionCanvasLabel::temporaryImageFormat() const
{
    return d->model.image().temporaryDisplay().imageFormat;
}

void KXActionCanvasLabel::setTemporaryImageFormat(const QString &format)
{
    d->model.image().changeTemporaryDisplay([&](KeyImageComposer::TemporaryDisplay &shown) { shown.imageFormat = format; });
}
