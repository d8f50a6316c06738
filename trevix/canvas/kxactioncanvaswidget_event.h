#pragma once

#include "canvas/kxactioncanvaswidget.h"
#include "keys/hardwareeventkey.h"

#include <QList>
#include <QString>

class DeviceController;

// One decoded input event as the canvas's behaviours see it: the device it came from and the
// keys of its view.
struct KXActionCanvasWidget::Event
{
    DeviceController *controller = nullptr;
    // The view of the controller, whose keys these are.
    KXDeviceDisplayWidget *view = nullptr;
    QString modelKey;
    QString serialNumber;
    // Model key, serial number and the raw code: the id of the physical key.
    QString eventId;
    int code = 0;
    int value = 0;
    bool pressed = false;
    QList<HardwareEventKey *> keys;
};

namespace CanvasActionIds {
inline const QString kRoutine = QStringLiteral("com.quenby.trevix.multiactions.routine");
inline const QString kProfileRotate = QStringLiteral("com.quenby.trevix.profile.rotate");
inline const QString kPageChange = QStringLiteral("com.quenby.trevix.page.change");
inline const QString kActionTrigger = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
} // namespace CanvasActionIds
