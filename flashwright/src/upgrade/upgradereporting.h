#pragma once

#include <QString>

class UpgradeControl;

// How an upgrade run speaks to the window from its worker: the status title (translated)
// and the log window, both through the controller's queued signals.
void upgradeStatus(UpgradeControl &controller, const char *key, const QString &fallback);
void upgradeLog(UpgradeControl &controller, const QString &text);
// "0x" and four lower-case hexadecimal digits.
QString upgradeHex4(int value);
