#pragma once

#include <QString>

// The model sets that decide how a device is switched into its boot loader and which HID
// interface stands for it. Names compare exactly.
namespace ModelFamilies {

// The keyboard models: switched on report id 4 over interface 1 (the VarnokPro family).
bool usesVarnokUpgradeInterface(const QString &model);
// The dock models: the switch report id and size come from the report descriptor.
bool usesMacDockUpgradeReport(const QString &model);
// Models represented by one fixed HID interface: 1 for the VarnokPro family, 0 for the rest
// of the col04 set and for the mi00 set.
bool inCol04Devices(const QString &model);
bool inMi00Devices(const QString &model);
// The connection check opens these models' HID interface ("HID-driven").
bool isHidDriven(const QString &model);
// Application devices with an IAP boot loader.
bool isIapModel(const QString &model);
// "QARNVarnokPro" is shown as "VarnokPro".
QString displayModelName(const QString &model);

}
