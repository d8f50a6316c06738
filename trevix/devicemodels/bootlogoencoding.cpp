#include "devicemodels/bootlogoencoding.h"

#include "kxlibrary/dataformatconversion.h"

#include <QPainter>

namespace {

constexpr char kJpeg[] = "JPG";

} // namespace

BootLogoEncoder BootLogoEncoder::standard()
{
    BootLogoEncoder encoder;
    encoder.pixmapJpeg = &DataFormatConversion::QPixmapToQByteArrayUseQBuffer;
    encoder.imageJpeg = &DataFormatConversion::QImageToQByteArray;
    encoder.fileRaw = [](const QString &path, QImage::Format format, bool rotate, qreal angle, bool h, bool v) {
        return DataFormatConversion::imageToBin(path, format, rotate, angle, h, v);
    };
    encoder.gifRaw = &DataFormatConversion::gifToBin;
    return encoder;
}

QByteArray BootLogoEncoding::convertStill(const BootLogoConversion &c, const QString &path, const BootLogoEncoder &encoder)
{
    using R = BootLogoConversion::Routine;
    switch (c.routine) {
    case R::PixmapJpeg:
        return encoder.pixmapJpeg(QPixmap::fromImage(QImage(path)), kJpeg, c.quality, c.rotate, c.angle);
    case R::ImageJpeg: {
        const QImage image(path);
        if (c.ladderTarget <= 0)
            return encoder.imageJpeg(image, kJpeg, c.quality, c.rotate, c.angle, c.mirrored, c.mirrored);
        QByteArray bytes;
        for (int quality = 100; quality >= 0; quality -= 10) {
            bytes = encoder.imageJpeg(image, kJpeg, quality, c.rotate, c.angle, c.mirrored, c.mirrored);
            if (bytes.size() <= c.ladderTarget)
                break;
        }
        return bytes;
    }
    case R::FileRaw:
        return encoder.fileRaw(path, c.pixelFormat, c.rotate, c.angle, c.mirrored, c.mirrored);
    }
    return {};
}

QByteArray BootLogoEncoding::encodeFrame(const QImage &frame, qint64 budget, const BootLogoEncoder &encoder)
{
    for (int quality = 100; quality >= BootLogoModels::kFrameLadderLowest; quality -= BootLogoModels::kFrameLadderStep) {
        QByteArray bytes = encoder.imageJpeg(frame, kJpeg, quality, false, 0, true, true);
        if (bytes.size() <= budget)
            return bytes;
    }
    return encoder.imageJpeg(frame, kJpeg, -1, false, 0, true, true);
}

QImage BootLogoEncoding::padFrame(const QImage &frame, const QSize &screen)
{
    if (frame.size() == screen)
        return frame;
    QImage padded(screen, frame.format() == QImage::Format_Invalid ? QImage::Format_ARGB32 : frame.format());
    if (padded.isNull())
        return frame;
    padded.fill(QColor(0, 0, 0, 255));
    QPainter painter(&padded);
    painter.drawImage(QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2), frame);
    return padded;
}

ImageStruct BootLogoEncoding::baseRecord()
{
    ImageStruct record;
    record.flag = false;
    record.keyIndex = 1;
    return record;
}

ImageStruct BootLogoEncoding::stillRecord(const BootLogoConversion &conversion, const QByteArray &payload)
{
    ImageStruct record = baseRecord();
    record.command = ImageStructCommand::UploadStart;
    record.keyIndex = conversion.keyIndex;
    record.payload = payload;
    return record;
}

ImageStruct BootLogoEncoding::frameRecord(int frameNumber, int frameCount, const QByteArray &payload)
{
    ImageStruct record = baseRecord();
    record.command = ImageStructCommand::Logo;
    record.keyIndex = frameNumber;
    record.flag = frameNumber == frameCount;
    record.payload = payload;
    return record;
}

ImageStruct BootLogoEncoding::animationRecord(const QByteArray &payload)
{
    ImageStruct record = baseRecord();
    record.command = ImageStructCommand::Animation;
    record.payload = payload;
    return record;
}

QByteArray BootLogoEncoding::animationPayload(QList<QImage> &frames, int &count, const BootLogoEncoder &encoder)
{
    return encoder.gifRaw(frames, count, QImage::Format_BGR888, false, true, 180, false, false);
}
