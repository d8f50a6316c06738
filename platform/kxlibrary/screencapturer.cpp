#include "kxlibrary/screencapturer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

ScreenCapturer::ScreenCapturer(QObject *parent)
    : QObject(parent)
{
}

void ScreenCapturer::captureScreen()
{
    // Screens can only be read on the GUI thread; the answer always comes later, never from
    // inside this call, so callers may queue their requester first.
    QPointer<ScreenCapturer> self(this);
    QMetaObject::invokeMethod(qApp, [self] { if (self) self->captureNow(); }, Qt::QueuedConnection);
}

void ScreenCapturer::captureNow()
{
    QByteArray result;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QImage image = screen->grabWindow(0).toImage();
        if (!image.isNull()) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", 85))
                result = QByteArrayLiteral("data:image/jpeg;base64,") + jpeg.toBase64();
        }
    }
    if (result.isEmpty())
        qWarning("Screen capture: the screen could not be read");
    emit sigCaptureComplete(result);
}
