#include "kxlibrary/dataformatconversion.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>
#include <QtEndian>
#include <QtGlobal>

#include <cmath>

namespace {

QImage onBlack(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage canvas(image.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    return canvas;
}

} // namespace

QImage DataFormatConversion::transformed(const QImage &image, bool rotate, qreal angle, bool mirrorHorizontal,
                                         bool mirrorVertical)
{
    if (image.isNull())
        return QImage();
    QImage result = image;
    if (rotate) {
        const int degrees = int(std::lround(angle)) % 360;
        const int normalised = degrees < 0 ? degrees + 360 : degrees;
        if (normalised != 0) {
            const bool quarter = normalised % 90 == 0;
            result = result.transformed(QTransform().rotate(normalised),
                                        quarter ? Qt::FastTransformation : Qt::SmoothTransformation);
        }
        if (result.isNull())
            return QImage();
    }
    if (mirrorHorizontal || mirrorVertical)
        result = result.mirrored(mirrorHorizontal, mirrorVertical);
    return result;
}

QByteArray DataFormatConversion::QImageToQByteArray(const QImage &image, const char *format, int quality, bool rotate,
                                                    qreal angle, bool mirrorHorizontal, bool mirrorVertical)
{
    const QImage picture = transformed(image, rotate, angle, mirrorHorizontal, mirrorVertical);
    if (picture.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format, quality)) {
        qCritical("Image encoding in the format %s failed", format ? format : "(none)");
        return QByteArray();
    }
    return bytes;
}

QByteArray DataFormatConversion::QPixmapToQByteArrayUseQBuffer(const QPixmap &pixmap, const char *format, int quality,
                                                               bool rotate, qreal angle)
{
    return QImageToQByteArray(pixmap.toImage(), format, quality, rotate, angle, false, false);
}

QByteArray DataFormatConversion::rawPixels(const QImage &source, QImage::Format pixelFormat)
{
    if (source.isNull())
        return QByteArray();
    const QImage image = onBlack(source).convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    QByteArray out;
    switch (pixelFormat) {
    case QImage::Format_RGB16: {
        out.resize(qsizetype(width) * height * 2);
        uchar *p = reinterpret_cast<uchar *>(out.data());
        for (int y = 0; y < height; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb c = line[x];
                const quint16 v = quint16(((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3));
                qToLittleEndian(v, p);
                p += 2;
            }
        }
        return out;
    }
    case QImage::Format_BGR888:
    case QImage::Format_RGB888: {
        const bool bgr = pixelFormat == QImage::Format_BGR888;
        out.resize(qsizetype(width) * height * 3);
        uchar *p = reinterpret_cast<uchar *>(out.data());
        for (int y = 0; y < height; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb c = line[x];
                *p++ = uchar(bgr ? qBlue(c) : qRed(c));
                *p++ = uchar(qGreen(c));
                *p++ = uchar(bgr ? qRed(c) : qBlue(c));
            }
        }
        return out;
    }
    default: {
        const QImage converted = source.convertToFormat(pixelFormat);
        if (converted.isNull() || converted.depth() < 8)
            return QByteArray();
        const qsizetype rowBytes = qsizetype(width) * (converted.depth() / 8);
        out.reserve(rowBytes * height);
        for (int y = 0; y < height; ++y)
            out.append(reinterpret_cast<const char *>(converted.constScanLine(y)), rowBytes);
        return out;
    }
    }
}

QByteArray DataFormatConversion::imageToBin(const QImage &image, QImage::Format pixelFormat, bool rotate, qreal angle,
                                            bool mirrorHorizontal, bool mirrorVertical)
{
    return rawPixels(transformed(image, rotate, angle, mirrorHorizontal, mirrorVertical), pixelFormat);
}

QByteArray DataFormatConversion::imageToBin(const QString &filePath, QImage::Format pixelFormat, bool rotate,
                                            qreal angle, bool mirrorHorizontal, bool mirrorVertical)
{
    return imageToBin(QImage(filePath), pixelFormat, rotate, angle, mirrorHorizontal, mirrorVertical);
}

QByteArray DataFormatConversion::gifToBin(QList<QImage> &frames, int &count, QImage::Format pixelFormat,
                                          bool withHeader, bool rotate, qreal angle, bool mirrorHorizontal,
                                          bool mirrorVertical)
{
    count = qBound(0, count, int(frames.size()));
    if (count == 0)
        return QByteArray();
    const QSize size = frames.first().size();
    QByteArray pixels;
    QSize outSize;
    qsizetype frameBytes = 0;
    for (int i = 0; i < count; ++i) {
        QImage frame = frames.at(i);
        if (frame.size() != size) {
            QImage canvas(size, QImage::Format_RGB32);
            canvas.fill(Qt::black);
            QPainter painter(&canvas);
            painter.drawImage(0, 0, frame);
            painter.end();
            frame = canvas;
        }
        const QImage turned = transformed(frame, rotate, angle, mirrorHorizontal, mirrorVertical);
        const QByteArray raw = rawPixels(turned, pixelFormat);
        if (i == 0) {
            outSize = turned.size();
            frameBytes = raw.size();
            pixels.reserve(frameBytes * count);
        }
        pixels.append(raw);
    }
    if (!withHeader)
        return pixels;
    QByteArray header(16, '\0');
    uchar *h = reinterpret_cast<uchar *>(header.data());
    qToLittleEndian(quint32(count), h);
    qToLittleEndian(quint32(outSize.width()), h + 4);
    qToLittleEndian(quint32(outSize.height()), h + 8);
    qToLittleEndian(quint32(frameBytes), h + 12);
    return header + pixels;
}
