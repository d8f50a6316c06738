// KXDeviceDisplayWidget: the background packet ("BGPIC") of one picture.
#include "devicemodels/modelkeys.h"
#include "deviceview/kxdevicedisplaywidget.h"

#include "common/utilities.h"
#include "deviceview/deviceviewmodelgroups.h"

#include <QtEndian>

QByteArray KXDeviceDisplayWidget::constructImageData_BackGround(const QImage &image, int x, int y,
                                                                QByteArray &encoded, int layer, bool png) const
{
    QByteArray header = QByteArray("CRT", 3) + QByteArray(2, '\0') + QByteArray("BGPIC");
    if (png) {
        encoded = Utilities::QImageToQByteArray(image, "PNG", -1, false, 0, false, false);
    } else if (DeviceViewModelGroups::isGrelpFamilyView(m_modelKey)) {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 60, true, 270, false, false);
    } else if (m_modelKey == QLatin1String(ModelKeys::Ostrun)) {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 40, true, 180, false, false);
    } else {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 60, true, 180, false, false);
    }
    char numbers[13];
    qToBigEndian<quint32>(quint32(encoded.size()), numbers);
    qToBigEndian<quint16>(quint16(x), numbers + 4);
    qToBigEndian<quint16>(quint16(y), numbers + 6);
    qToBigEndian<quint16>(quint16(image.width()), numbers + 8);
    qToBigEndian<quint16>(quint16(image.height()), numbers + 10);
    numbers[12] = char(layer);
    header.append(numbers, 13);
    if (png)
        header.append(char(0xFF));
    return header;
}
