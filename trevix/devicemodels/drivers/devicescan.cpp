/*
 * Decides from the numbers in one HID interface record whether the program drives that interface,
 * keeping no state between calls.
 */
#include "devicemodels/drivers/devicescan.h"

namespace {

constexpr int kControllerUsage = 1;
constexpr int kControllerUsagePage = 0xFFA0;
constexpr int kWirelessControllerUsagePage = 0x8C;
constexpr int kGenericChipVendorId = 0x0483;
constexpr int kGenericChipProductId = 0x5750;

} // namespace

namespace DeviceScan {

bool isCandidateInterface(const QJsonObject &record)
{
    // toInt() gives 0 for a missing or non-numeric field, and 0 equals none of the constants, so
    // an incomplete record cannot match through that field.
    const int vid = record.value(QStringLiteral("VID")).toInt();
    const int pid = record.value(QStringLiteral("PID")).toInt();
    const int usagePage = record.value(QStringLiteral("UsagePage")).toInt();
    const int usage = record.value(QStringLiteral("Usage")).toInt();
    return (usage == kControllerUsage && (usagePage == kControllerUsagePage || usagePage == kWirelessControllerUsagePage))
        || (vid == kGenericChipVendorId && pid == kGenericChipProductId);
}

} // namespace DeviceScan
