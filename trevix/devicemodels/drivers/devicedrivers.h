#pragma once

#include "devicemodels/drivers/devicedriver.h"

#include <QList>

// The one table of device family drivers, in the order a model is looked up.
namespace DeviceDrivers {

const QList<const DeviceDriver *> &all();
// The driver of the model's family; nullptr for models no driver covers.
const DeviceDriver *forModel(const QString &modelKey);
// Runs the arrival of every driver that drives the model, in table order.
void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival);

} // namespace DeviceDrivers
