/*
 * Decodes a picture, turns it and encodes it again as JPEG in memory; a failure to decode or to
 * encode gives an empty array.
 */
#include "keyimages/fullscreenimage.h"

#include <QBuffer>
#include <QImage>
#include <QTransform>

QByteArray rotateAndConvertQByteArray(const QByteArray &bytes)
{
    QImage image;
    if (!image.loadFromData(bytes))
        return QByteArray();
    QTransform transform;
    transform.rotate(270);
    const QImage turned = image.transformed(transform, Qt::FastTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!turned.save(&buffer, "JPG"))
        return QByteArray();
    return jpeg;
}
