/*
 * Turns a composed key image into the picture that the on-screen device window shows, and hands it
 * over by signal. sendThisPixmap does this through the static windowPicture, which needs no key
 * object.
 */
#include "deviceview/kxactioncanvasvirtualdevicelabel.h"
#include "devicecontrol/devicecontroller.h"

#include <QPainter>
#include <QPainterPath>

KXActionCanvasVirtualDeviceLabel::KXActionCanvasVirtualDeviceLabel(DeviceController *controller)
    : KXActionCanvasLabel(controller, nullptr)
{
}

QImage KXActionCanvasVirtualDeviceLabel::windowPicture(const QImage &keyImage)
{
    const int width = keyImage.width();
    const int height = keyImage.height();
    QImage canvas(qMax(width, 0), qMax(height, 0), QImage::Format_ARGB32);
    // A null key image measures 0 x 0 and comes back as a null picture, before a painter opens on
    // it.
    if (canvas.isNull())
        return canvas;
    // A new QImage holds uninitialised pixels, so without this fill the corners outside the clip
    // would show noise.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width, height), height / 4, height / 4, Qt::AbsoluteSize);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, keyImage);
    painter.end();
    return canvas;
}

void KXActionCanvasVirtualDeviceLabel::sendThisPixmap()
{
    const QImage picture = windowPicture(getThisImage(true));
    emit sigIconChanged(picture, getLocation());
}

void KXActionCanvasVirtualDeviceLabel::tryToStartMotionGraphMovie()
{
    startOwnTimerAnimation();
}
