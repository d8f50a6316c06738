#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Hadrix dial pad: asked for its status as soon as it is open.
class HadrixDialPadDriver : public DeviceDriver
{
public:
    QString familyName() const override { return QStringLiteral("Hadrix dial pad"); }
    bool drives(const QString &modelKey) const override;
    void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const override;
};
