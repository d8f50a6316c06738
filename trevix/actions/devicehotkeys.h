#pragma once

#include <QList>
#include <QPair>
#include <QString>

// What key actions decide about a device hotkey before its packets are built
// (DeviceProtocol builds them).
namespace DeviceHotkeys {

// Key code and whether it is held, in the order the device's key report lists them (the
// pairs the device protocol's key report takes).
using KeyPairs = QList<QPair<quint8, bool>>;

// The order a device hotkey's keys are let go: n-2, n-3, ..., 0, then n-1.
KeyPairs releaseOrder(const KeyPairs &pressed);

} // namespace DeviceHotkeys

// The value of the last run of decimal digits in the text; -1 when there is none or it does
// not fit in 32 bits.
int lastNumberInString(const QString &text);
