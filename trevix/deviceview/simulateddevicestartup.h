#pragma once

#include "kxlibrary/kxsimulateddevice.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Lets Trevix run without hardware: the model named by "--simulate-device <model>" or by
// the settings key "Device/SimulateDevice" is attached as a simulated device, which the
// device list and KXDevice then treat like a connected one. "--simulate-device-if-absent
// <model>" (what scripts/run.sh passes) attaches it only when no supported device is there.
class SimulatedDeviceStartup
{
public:
    SimulatedDeviceStartup() = delete;

    // The simulated device of a model, from the model catalogue (USB ids, HID interface,
    // report size); nothing for a model key the catalogue does not know.
    static std::optional<KXSimulatedDeviceModel> descriptionForModel(const QString &modelKey);

    static QString fallbackOption() { return QStringLiteral("--simulate-device-if-absent"); }

    // True when one of the listed HID interfaces (KXDevice::getAllConnectedDevices) is a
    // real device of a model this edition supports.
    static bool anySupportedDevice(const QList<QJsonObject> &devices);

    // Attaches the model asked for; null when none is asked for or the model is unknown
    // (then error, when given, says why).
    static std::shared_ptr<KXSimulatedDevice> attachRequested(const QStringList &arguments,
                                                              QString *error = nullptr);
};
