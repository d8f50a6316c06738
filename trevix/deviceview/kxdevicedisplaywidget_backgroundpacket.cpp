// KXDeviceDisplayWidget: the background packet ("BGPIC") of one picture.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewmodelgroups.h"

#include "kxlibrary/protocol/deviceprotocol.h"

QByteArray KXDeviceDisplayWidget::constructImageData_BackGround(const QImage &image, int x, int y,
                                                                QByteArray &encoded, int layer, bool png) const
{
    if (png) {
        encoded = Utilities::QImageToQByteArray(image, "PNG", -1, false, 0, false, false);
    } else if (DeviceViewModelGroups::isGrelpFamilyView(d->m_modelKey)) {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 60, true, 270, false, false);
    } else if (DeviceModelRecords::of(d->m_modelKey).hasLowQualityBackgrounds()) {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 40, true, 180, false, false);
    } else {
        encoded = Utilities::QImageToQByteArray(image, "JPG", 60, true, 180, false, false);
    }
    return DeviceProtocol::backgroundPictureHeader(quint32(encoded.size()), x, y, image.width(), image.height(),
                                                   layer, png);
}
