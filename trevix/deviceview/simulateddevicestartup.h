#pragma once

#include "kxlibrary/kxsimulateddevice.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Lets Trevix run without hardware: each model named by "--simulate-device <model>" (the
// option may be given more than once: one simulated device each) or by the settings key
// "Device/SimulateDevice" is attached as a simulated device, which the device list and
// device layer then treats like a connected one. "--simulate-device-if-absent <model>" (what
// scripts/run.sh passes) attaches it only when no supported device is there.
class SimulatedDeviceStartup
{
public:
    SimulatedDeviceStartup() = delete;

    // Whether the program builds a view for a model key (installed by the canvas at start).
    using ViewTest = std::function<bool(const QString &modelKey)>;
    static void setViewTest(ViewTest test);

    // The simulated device of a model, from the model catalogue (USB ids, HID interface,
    // report size); nothing for a model key the catalogue does not know. A second device of
    // the same model (ordinal 2, 3, ...) gets a serial number of its own.
    static std::optional<KXSimulatedDeviceModel> descriptionForModel(const QString &modelKey, int ordinal = 1);

    static QString fallbackOption() { return QStringLiteral("--simulate-device-if-absent"); }

    // The models "--simulate-device" offers, in catalogue order: those with USB ids whose
    // device this edition connects, and every model the program has a view for, even one no
    // edition connects for real (a simulated device is there to try its view). A model that
    // shares its ids with an earlier one is shown as that one, as its hardware would be.
    static QStringList offeredModels();
    // The offered models the program has a view for: those a refusal names.
    static QStringList viewedModels();
    // The model a "--simulate-device" value names: a model key as it stands; else the name
    // the device bar shows ("Pirrel PRO E"); else a key or shown name that differs only in
    // letter case and blanks ("pirrel pro e"). Where that fits several models, those that can
    // be simulated are preferred; empty when none or still several fit (candidates, when
    // given, then lists them).
    static QString modelForName(const QString &name, QStringList *candidates = nullptr);
    // Why a model is not offered (empty when it is): unknown, no USB device, or neither a
    // device of this edition nor one with a view. The text names the models with a view.
    static QString refusal(const QString &modelKey);

    // True when one of the listed HID interfaces (DeviceController::connectedInterfaces) is a
    // real device of a model this edition supports.
    static bool anySupportedDevice(const QList<QJsonObject> &devices);

    // Attaches every model asked for, in order; a model asked for twice gets two devices.
    // Models that cannot be simulated are left out, and error (when given) says why, one
    // line each; it also names a model attached but taken for another that shares its USB ids.
    static QList<std::shared_ptr<KXSimulatedDevice>> attachAllRequested(const QStringList &arguments,
                                                                        QString *error = nullptr);
    // The first of them; null when none is asked for or none can be simulated.
    static std::shared_ptr<KXSimulatedDevice> attachRequested(const QStringList &arguments,
                                                              QString *error = nullptr);
};
