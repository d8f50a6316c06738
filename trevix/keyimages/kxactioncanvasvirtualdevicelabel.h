#pragma once

#include "keys/kxactioncanvaslabel.h"

// A key of the on-screen virtual device: composes like any key, but its device output is
// the finished picture (rounded with radius H / 4) handed to the virtual device window
// through sigIconChanged; it never writes to a device.
class KXActionCanvasVirtualDeviceLabel : public KXActionCanvasLabel
{
    Q_OBJECT

public:
    explicit KXActionCanvasVirtualDeviceLabel(KXDevice *device = nullptr);

    void sendThisPixmap() override;
    // The rounded picture the window shows for a composed key image.
    static QImage windowPicture(const QImage &keyImage);
};
