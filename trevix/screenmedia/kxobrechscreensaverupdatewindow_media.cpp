// The media functions of the four-position screensaver window: picture turns, the in-place
// 180-degree turn of a decoded frame, GIF frames and the video writers (all through the
// video engine).
#include "screenmedia/kxobrechscreensaverupdatewindow.h"

#include "kxlibrary/dataformatconversion.h"
#include "screenmedia/engine/mediaconversion.h"
#include "screenmedia/kxscreensaverupdatewindow.h"

#include <QDebug>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <utility>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {

// Every sample (x, y) of a width x height plane changes place with (width-1-x, height-1-y):
// rows swap from the outside in, each reversed, and an odd middle row is reversed in itself.
void rotatePlane180(uint8_t *data, int lineSize, int width, int height)
{
    if (!data || width <= 0 || height <= 0)
        return;
    for (int top = 0, bottom = height - 1; top <= bottom; ++top, --bottom) {
        uint8_t *a = data + std::ptrdiff_t(top) * lineSize;
        uint8_t *b = data + std::ptrdiff_t(bottom) * lineSize;
        if (top == bottom) {
            std::reverse(a, a + width);
            break;
        }
        for (int x = 0; x < width; ++x)
            std::swap(a[x], b[width - 1 - x]);
    }
}

MediaConversion::VideoOptions options(int width, int height, int frameRate, int bitRate, int rotation, int codecId)
{
    MediaConversion::VideoOptions made;
    made.width = width;
    made.height = height;
    made.scale = 1.0;
    made.frameRate = frameRate;
    made.bitRate = bitRate;
    made.rotation = rotation;
    made.codecId = codecId;
    return made;
}

} // namespace

QImage KXObrechScreensaverUpdateWindow::rotateAndSaveImage(const QImage &image, float angle)
{
    return ::rotateAndSaveImage(image, angle);
}

// A 4:2:0 chroma plane covers odd widths and heights with a last half-used sample, so it is
// ceil(w/2) x ceil(h/2); turning it at that size keeps every colour on its own pixels.
void KXObrechScreensaverUpdateWindow::rotate180YUV420P(AVFrame *frame)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return;
    const int format = frame->format;
    if (format != AV_PIX_FMT_YUV420P && format != AV_PIX_FMT_YUVJ420P)
        return;
    const int width = frame->width;
    const int height = frame->height;
    rotatePlane180(frame->data[0], frame->linesize[0], width, height);
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    rotatePlane180(frame->data[1], frame->linesize[1], chromaWidth, chromaHeight);
    rotatePlane180(frame->data[2], frame->linesize[2], chromaWidth, chromaHeight);
}

bool KXObrechScreensaverUpdateWindow::convertMP4toMOV(const QString &source, const QString &target, int width,
                                                       int height, bool rotate)
{
    return MediaConversion::transcodeVideo(source, target, options(width, height, 0, 8000000, rotate ? 180 : 0, 7), {},
                                           {});
}

QList<QByteArray> KXObrechScreensaverUpdateWindow::extractFramesFromGif(const QString &path, int &width, int &height)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        qWarning() << "Cannot read GIF file:" << path;
        return {};
    }
    QList<QByteArray> frames;
    int maxWidth = 1;
    int maxHeight = 1;
    while (reader.canRead()) {
        const int before = reader.currentImageNumber();
        const QImage frame = reader.read();
        if (frame.isNull()) {
            // A reader that cannot move on would be asked forever.
            if (reader.currentImageNumber() == before)
                break;
            continue;
        }
        const QImage turned = frame.transformed(QTransform().rotate(-90), Qt::FastTransformation);
        maxWidth = std::max(maxWidth, turned.width());
        maxHeight = std::max(maxHeight, turned.height());
        frames.append(DataFormatConversion::QImageToQByteArray(turned, "JPG", 100, false, 0.0, false, false));
    }
    width = maxWidth;
    height = maxHeight;
    return frames;
}

bool KXObrechScreensaverUpdateWindow::imagesToMp4_MAC(const QList<QByteArray> &images, const QString &target,
                                                      int width, int height, int frameRate, int bitRate, int codecId)
{
    return MediaConversion::encodeImages(images, target, options(width, height, frameRate, bitRate, 0, codecId), {},
                                         {});
}

void KXObrechScreensaverUpdateWindow::createMp4FromImage(const QList<QByteArray> &images, const QString &target,
                                                         int width, int height, int frameRate, int bitRate)
{
    imagesToMp4_MAC(images, target, width, height, frameRate, bitRate, 12);
}

bool KXObrechScreensaverUpdateWindow::imagesToMov(const QList<QImage> &images, const QString &target, int frameRate)
{
    if (images.isEmpty())
        return false;
    if (!MediaConversion::imagesToMov(images, target, frameRate)) {
        qCritical() << "imagesToMov: cannot write" << target;
        return false;
    }
    return true;
}
