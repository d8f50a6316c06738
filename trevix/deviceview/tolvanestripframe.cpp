#include "deviceview/tolvanestripframe.h"

#include "common/utilities.h"
#include "kxlibrary/protocol/deviceprotocol.h"

namespace TolvaneStripFrame {

QList<QByteArray> encodeParts(const QImage &frame)
{
    QList<QByteArray> parts;
    for (int part = 0; part < kParts; ++part) {
        const QImage cut = frame.copy(part * kPartWidth, 0, kPartWidth, kHeight);
        parts.append(Utilities::QImageToQByteArray(cut, "JPG", -1, true, 270, false, false));
    }
    return parts;
}

QList<ImageStruct> records(const QList<QByteArray> &parts, quint8 counter)
{
    QList<ImageStruct> out;
    for (int part = 0; part < parts.size(); ++part) {
        out.append(DeviceProtocol::commandRecord(
            DeviceProtocol::tolvaneStripHeader(qint8(part), qint8(counter), quint32(parts.at(part).size()))));
        out.append(DeviceProtocol::commandRecord(parts.at(part)));
    }
    return out;
}

} // namespace TolvaneStripFrame
