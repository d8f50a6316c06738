#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The key pads no other family drives: the 15- and 32-key pads, the pads whose code is the
// key location, the Sor-vand and Ravlin pads and the Mundrik group; a few listed with the
// Tebbin or Lorva pads. Their reports decode in this order, as the model's lists say.
class KeyPadDriver : public DeviceDriver
{
public:
    QString familyName() const override { return QStringLiteral("Key pads"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;

    // The 15- and 32-key pads (false: not one of them), the Tazmer and Fendol pads among
    // them: the Tazmer side-button rows (swapped by the pad's toggle) and the Fendol buttons.
    static bool decodeFifteenKeyPad(const DeviceReport &report, DeviceKeyEvents &out);
    static bool decodeDirectCodePad(const DeviceReport &report, DeviceKeyEvents &out);
    static bool decodeSorvandPad(const DeviceReport &report, DeviceKeyEvents &out);
    static bool decodeRavlinPad(const DeviceReport &report, DeviceKeyEvents &out);

    // The firmware generation of the VelkorS pads: a version beginning with "V2." (letter case
    // as written) keeps the older key layout; later ones decode as the 15-key pads.
    static bool hasV2Firmware(const QString &firmwareVersion);
};
