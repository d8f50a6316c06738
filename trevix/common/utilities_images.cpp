// Image encoding for devices and data URIs from plug-ins.
#include "utilities.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTransform>
#include <QtDebug>

namespace {

enum class TurnMode { SmoothOnly, FastQuarterTurns };

QByteArray encode(const QImage &source, const char *format, int quality, bool rotate, qreal angle,
                  bool mirrorHorizontal, bool mirrorVertical, TurnMode mode, const char *logName)
{
    if (source.isNull())
        return QByteArray();
    QImage image = source;
    if (rotate) {
        const int degrees = qRound(angle) % 360;
        if (degrees == 180 || degrees == -180) {
            image = image.mirrored(true, true);
        } else if (mode == TurnMode::FastQuarterTurns && degrees == 0) {
            // left alone
        } else {
            const bool quarter = qAbs(degrees) == 90 || qAbs(degrees) == 270;
            const Qt::TransformationMode transformation =
                (mode == TurnMode::FastQuarterTurns && quarter) ? Qt::FastTransformation : Qt::SmoothTransformation;
            image = image.transformed(QTransform().rotate(degrees), transformation);
        }
        if (image.isNull())
            return QByteArray();
    }
    if (mirrorHorizontal)
        image = image.mirrored(true, false);
    if (mirrorVertical)
        image = image.mirrored(false, true);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        qCritical() << logName << "Can't convert QImage to" << format;
    return bytes;
}

} // namespace

QByteArray Utilities::QImageToQByteArray(const QImage &image, const char *format, qint32 quality, bool rotate,
                                         qreal angle, bool mirrorHorizontal, bool mirrorVertical)
{
    return encode(image, format, quality, rotate, angle, mirrorHorizontal, mirrorVertical, TurnMode::SmoothOnly,
                  "QImageToQByteArray");
}

QByteArray Utilities::QImageToQByteArray2(const QImage &image, const char *format, int quality, bool rotate,
                                          double angle, bool mirrorHorizontal, bool mirrorVertical)
{
    return encode(image, format, quality, rotate, angle, mirrorHorizontal, mirrorVertical,
                  TurnMode::FastQuarterTurns, "QImageToQByteArray2");
}

QByteArray Utilities::getImageFromDataURIScheme(const QString &uri)
{
    static const QRegularExpression prefix(
        QStringLiteral("^data:image/(png|jpg|jpeg|bmp|svg\\+xml|webp|gif|x-icon);"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = prefix.match(uri);
    if (!match.hasMatch())
        return QByteArray();
    // Parameters (charset=, name=, utf8, ...) run up to the first comma; without one there
    // is no payload. Only a final "base64" changes how the payload reads.
    const QStringView rest = QStringView(uri).mid(match.capturedLength());
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QByteArray();
    const QStringView parameters = rest.left(comma);
    const QStringView payload = rest.mid(comma + 1);
    const qsizetype lastSeparator = parameters.lastIndexOf(QLatin1Char(';'));
    const QStringView lastParameter = parameters.mid(lastSeparator + 1).trimmed();
    if (lastParameter.compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
        return QByteArray::fromBase64(payload.toLatin1());
    // Percent escapes stand for bytes, not for UTF-8 text: a binary payload keeps them all.
    return QByteArray::fromPercentEncoding(payload.toUtf8());
}
