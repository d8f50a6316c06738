#include "deviceview/tolvanestripframe.h"

#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"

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
    return DeviceController::tolvaneStripRecords(parts, counter);
}

} // namespace TolvaneStripFrame
