#pragma once

#include "devicemodels/drivers/devicedriver.h"

#include <QPoint>
#include <QtGlobal>

#include <optional>

// The Dunvel screens and the Mundrik pads: at arrival the firmware generation is recorded
// (the newer generation changes key images and orientation), the mode command follows after a
// delay, and the screen direction the user chose is sent again.
class DunvelDriver : public DeviceDriver
{
public:
    static constexpr quint8 kArrivalMode = 50;

    QString familyName() const override { return QStringLiteral("Dunvel screens"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const override;

    // The stored screen direction ("Direction" of the settings store), sent as soon as a
    // Dunvel screen connects; other models get nothing.
    static void sendStoredDirection(KXDevice *device, const QString &modelKey);
    // The left-hand orientation is set: anything but the stored direction 1 (the right hand).
    static bool isLeftHanded();
    // A full-screen click lies in the corner square of the orientation (direction: the stored
    // one, none when nothing is stored; a direction other than 0 and 1 has no corner).
    static bool isInCorner(QPoint point, std::optional<int> direction);
    // True when the device's second version text names the newer generation ("V25" or "V3").
    static bool runsCurrentGeneration(const QString &hardwareVersion);
};
