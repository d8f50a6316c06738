// KXDeviceDisplayWidget: the background packet ("BGPIC") of one picture.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewmodelgroups.h"


QByteArray KXDeviceDisplayWidget::constructImageData_BackGround(const QImage &image, int x, int y,
                                                                QByteArray &encoded, int layer, bool png) const
{
    // The encoding is the model's: the controller knows it.
    if (!d->m_controller) {
        encoded.clear();
        return {};
    }
    return d->m_controller->backgroundPicturePacket(image, x, y, encoded, layer, png);
}
