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

    // The models "--simulate-device" offers: those with USB ids whose device this edition
    // connects, in catalogue order. A model that shares its ids with an earlier one is shown
    // as that one, as its hardware would be.
    static QStringList offeredModels();
    // Why a model is not offered (empty when it is): unknown, no USB device, or not a
    // device of this edition. The text names the offered models.
    static QString refusal(const QString &modelKey);

    // True when one of the listed HID interfaces (KXDevice::getAllConnectedDevices) is a
    // real device of a model this edition supports.
    static bool anySupportedDevice(const QList<QJsonObject> &devices);

    // Attaches the model asked for; null when none is asked for or the model is unknown
    // (then error, when given, says why).
    static std::shared_ptr<KXSimulatedDevice> attachRequested(const QStringList &arguments,
                                                              QString *error = nullptr);
};
