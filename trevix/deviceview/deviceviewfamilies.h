#pragma once

#include "devicemodels/drivers/viewlayouts.h"

#include <QList>
#include <QString>

// The device view's questions to the family table (DeviceDrivers::viewLayoutRows) and the
// model record.
class DeviceViewFamilies
{
public:
    static const QList<DeviceViewDispatchRow> &dispatchRows();
    // The first row that matches; null when none does.
    static const DeviceViewDispatchRow *rowFor(const QString &modelKey);
    static DeviceViewLayout layoutFor(const QString &modelKey);

    // The Lorva key pads of the assembly's display-mode step.
    static bool isLorvaModel(const QString &modelKey);
    // Where a Lorva key pad's display mode is stored; empty for other models.
    static QString lorvaDisplayModeKey(const QString &modelKey);
    // Tebbin models with three key rows (the others have two and scene buttons).
    static bool isThreeRowTebbin(const QString &modelKey);
};
