#include "devicecontrol/simulatedrequestrecords.h"

#include "devicemodels/keyimageencoder.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QDir>
#include <QImage>
#include <QStringList>

#include <cctype>

namespace {

bool carriesPicture(int command)
{
    return command == ImageStructCommand::KeyImage || command == ImageStructCommand::SecondaryScreenImage
        || command == ImageStructCommand::CompositeFrame || command == ImageStructCommand::SettingsImage;
}

bool hasKey(int command)
{
    return command == ImageStructCommand::KeyImage || command == ImageStructCommand::SecondaryScreenImage
        || command == ImageStructCommand::SettingsImage;
}

} // namespace

QString SimulatedRequestRecords::kindName(int command)
{
    switch (command) {
    case ImageStructCommand::UploadStart: return QStringLiteral("upload start");
    case ImageStructCommand::Screensaver: return QStringLiteral("screensaver");
    case ImageStructCommand::Animation: return QStringLiteral("animation");
    case ImageStructCommand::KeyImage: return QStringLiteral("key image");
    case ImageStructCommand::SettingsImage: return QStringLiteral("settings image");
    case ImageStructCommand::AddressDocument: return QStringLiteral("address document");
    case ImageStructCommand::CommandPacket: return QStringLiteral("command");
    case ImageStructCommand::CompositeFrame: return QStringLiteral("frame");
    case ImageStructCommand::UploadEnd: return QStringLiteral("upload end");
    case ImageStructCommand::SecondaryScreenImage: return QStringLiteral("screen image");
    case ImageStructCommand::Logo: return QStringLiteral("logo");
    default: return QStringLiteral("request %1").arg(command);
    }
}

QString SimulatedRequestRecords::line(const KXSimulatedRequest &request, qint64 firstAtMs)
{
    const ImageStruct &record = request.record;
    QStringList words{QString::number(request.sequence), QStringLiteral("+%1ms").arg(request.receivedAtMs - firstAtMs),
                      kindName(record.command)};
    if (record.command == ImageStructCommand::CommandPacket) {
        // The tag's letters: a parameter may follow it without a gap.
        QByteArray tag = DeviceProtocol::tagOf(record.payload);
        for (qsizetype i = 0; i < tag.size(); ++i) {
            if (!std::isalnum(static_cast<unsigned char>(tag.at(i)))) {
                tag.truncate(i);
                break;
            }
        }
        if (!tag.isEmpty())
            words << QStringLiteral("\"%1\"").arg(QString::fromLatin1(tag));
    }
    if (hasKey(record.command))
        words << QStringLiteral("key %1").arg(record.keyIndex);
    if (!record.targetRect.isNull())
        words << QStringLiteral("rect %1,%2 %3x%4")
                     .arg(record.targetRect.x())
                     .arg(record.targetRect.y())
                     .arg(record.targetRect.width())
                     .arg(record.targetRect.height());
    words << QStringLiteral("%1 bytes").arg(request.payloadSize);
    // The send parameters, where a builder did not leave the defaults.
    if (record.sendParameters != ImageStruct::kDefaultSendParameters) {
        QStringList parameters;
        for (qint32 value : record.sendParameters)
            parameters << QString::number(value);
        words << QStringLiteral("parameters ") + parameters.join(QLatin1Char(','));
    }
    // The record's own flag byte, and the flag its batch was handed over with (uploads).
    if (record.flag)
        words << QStringLiteral("flag");
    if (request.flag)
        words << QStringLiteral("flagged batch");
    if (!request.completed)
        words << QStringLiteral("stopped");
    if (!request.payloadKept)
        words << QStringLiteral("(payload no longer kept)");
    return words.join(QLatin1Char(' '));
}

QString SimulatedRequestRecords::describe(const KXSimulatedDevice &device, const QString &imageFolder)
{
    if (!imageFolder.isEmpty() && !QDir().mkpath(imageFolder))
        return QStringLiteral("error: cannot make the folder %1").arg(imageFolder);
    const QList<KXSimulatedRequest> requests = device.requests();
    const KXSimulatedDeviceModel &model = device.model();
    QStringList lines;
    QString head = QStringLiteral("ok %1 requests to %2 %3").arg(requests.size()).arg(model.modelKey, model.serialNumber);
    if (const qint64 dropped = device.droppedRequestCount())
        head += QStringLiteral(" (the %1 before them are no longer kept)").arg(dropped);
    lines << head;
    const qint64 first = requests.isEmpty() ? 0 : requests.first().receivedAtMs;
    const KeyImageEncoder::Settings settings = KeyImageEncoder::readSettings(model.modelKey, model.serialNumber);
    const KeyImageOrientation orientation = KeyImageEncoder::orientation(model.modelKey, settings);
    for (const KXSimulatedRequest &request : requests) {
        QString text = line(request, first);
        const int command = request.record.command;
        if (!imageFolder.isEmpty() && carriesPicture(command) && request.payloadKept && !request.record.payload.isEmpty()) {
            QImage picture = QImage::fromData(request.record.payload);
            if (picture.isNull()) {
                text += QStringLiteral(" (not a picture)");
            } else {
                if (hasKey(command))
                    picture = KeyImageEncoder::upright(picture, orientation, settings);
                const QString name = hasKey(command) ? QStringLiteral("%1-key%2.png").arg(request.sequence).arg(request.record.keyIndex)
                                                     : QStringLiteral("%1-frame.png").arg(request.sequence);
                const QString path = QDir(imageFolder).absoluteFilePath(name);
                if (!picture.save(path, "PNG"))
                    return QStringLiteral("error: cannot write %1").arg(path);
                text += QStringLiteral(" -> ") + path;
            }
        }
        lines << text;
    }
    return lines.join(QLatin1Char('\n'));
}
