/*
 * Reads progress from index 4, so reports need five bytes.
 */
#include "devicecontrol/controller.h"

int DeviceController::progress(const QByteArray &report) { return report.at(4); }
