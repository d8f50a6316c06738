#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Fendol pads: fifteen screen keys and three buttons beside them. The buttons report codes
// 16 to 18 and are the three keys after the screen keys in the pad's key list.
class FendolPadDriver : public DeviceDriver
{
public:
    static constexpr int kFirstButtonCode = 16;
    static constexpr int kLastButtonCode = 18;
    static constexpr int kScreenKeys = 15;

    QString familyName() const override { return QStringLiteral("Fendol pads"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;

    // The button (1 to 3) a code reports; 0 for other codes.
    static int buttonOf(int code)
    {
        return code >= kFirstButtonCode && code <= kLastButtonCode ? code - kFirstButtonCode + 1 : 0;
    }
    // The button's index in the pad's key list.
    static int buttonKeyPosition(int button) { return kScreenKeys - 1 + button; }
};
