#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Varnok keyboards: asked for their configuration ("INFO") a moment after they are open;
// the keyboard needs the pause, and a timer keeps the window responsive and the steps in order.
class VarnokKeyboardDriver : public DeviceDriver
{
public:
    QString familyName() const override { return QStringLiteral("Varnok keyboards"); }
    bool drives(const QString &modelKey) const override;
    void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const override;
};
