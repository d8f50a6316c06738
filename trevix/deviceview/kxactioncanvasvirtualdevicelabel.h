#pragma once

#include "keys/kxactioncanvaslabel.h"

class DeviceController;

// A key of the on-screen virtual device: composes like any key, but its device output is
// the finished picture (rounded with radius H / 4) handed to the virtual device window
// through sigIconChanged; it never writes to a device. Its animation runs on a timer of its
// own, at least 16 ms a frame, on any model.
class KXActionCanvasVirtualDeviceLabel : public KXActionCanvasLabel
{
    Q_OBJECT

public:
    explicit KXActionCanvasVirtualDeviceLabel(DeviceController *controller = nullptr);

    void sendThisPixmap() override;
    // Starts the key's animation on its own timer, whatever the device is.
    void tryToStartMotionGraphMovie() override;
    // One frame of the own timer (tests step it directly).
    void stepAnimation() { onVirtualFrameTimer(); }
    // The rounded picture the window shows for a composed key image.
    static QImage windowPicture(const QImage &keyImage);
};
