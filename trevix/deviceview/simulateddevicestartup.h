#pragma once

#include "kxlibrary/kxsimulateddevice.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Lets Trevix run without hardware: the model named by "--simulate-device <model>" or by
// the settings key "Device/SimulateDevice" is attached as a simulated device, which the
// device list and KXDevice then treat like a connected one.
class SimulatedDeviceStartup
{
public:
    SimulatedDeviceStartup() = delete;

    // The simulated device of a model, from the model catalogue (USB ids, HID interface,
    // report size); nothing for a model key the catalogue does not know.
    static std::optional<KXSimulatedDeviceSpec> specForModel(const QString &modelKey);

    // Attaches the model asked for; null when none is asked for or the model is unknown
    // (then error, when given, says why).
    static std::shared_ptr<KXSimulatedDevice> attachRequested(const QStringList &arguments,
                                                              QString *error = nullptr);
};
