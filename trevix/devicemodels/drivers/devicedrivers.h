#pragma once

#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/viewlayouts.h"

#include <QList>

// The one table of device families: their drivers, in the order a model is looked up, and
// (viewlayouts.h) the layout rows that choose each family's device view.
namespace DeviceDrivers {

const QList<const DeviceDriver *> &all();
// The driver of the model's family; nullptr for models no driver covers.
const DeviceDriver *forModel(const QString &modelKey);
// Runs the arrival of every driver that drives the model, in table order.
void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival);

} // namespace DeviceDrivers
