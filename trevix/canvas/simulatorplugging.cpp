/*
 * Moves simulated devices between the hub's plugged list and m_unplugged, which keeps them alive
 * and in order while they are out. Both commands resolve a name through choose, each against its
 * own list, and look in the other list if that fails, to give a more fitting error. The hub's
 * detach and reattach do the actual plugging.
 */
#include "canvas/simulatorplugging.h"

#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <QStringList>

namespace {

QString named(const std::shared_ptr<KXSimulatedDevice> &device)
{
    return QStringLiteral("%1 %2").arg(device->model().modelKey, device->model().serialNumber);
}

QString listed(const QList<std::shared_ptr<KXSimulatedDevice>> &devices)
{
    QStringList names;
    for (const auto &device : devices)
        names << named(device);
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

} // namespace

// The error pointer is written on each failure without a null check, so callers pass a real string
// even when they ignore it.
std::shared_ptr<KXSimulatedDevice> SimulatorPlugging::choose(const QString &which,
                                                             const QList<std::shared_ptr<KXSimulatedDevice>> &devices,
                                                             QString *error)
{
    // Serial numbers go first, so an exact one decides even when several devices share a model.
    for (const auto &device : devices) {
        if (device->model().serialNumber == which)
            return device;
    }
    // Empty when the name stands for no model; the test in the loop then keeps it from matching
    // anything.
    const QString model = SimulatedDeviceStartup::modelForName(which);
    QList<std::shared_ptr<KXSimulatedDevice>> fitting;
    for (const auto &device : devices) {
        if (device->model().modelKey == which || (!model.isEmpty() && device->model().modelKey == model))
            fitting << device;
    }
    // A model name decides only when it is unique: with two devices of that model plugged in, the
    // caller gets an error listing both serial numbers.
    if (fitting.size() == 1)
        return fitting.first();
    if (fitting.isEmpty())
        *error = QStringLiteral("error: no simulated device %1 here (there are: %2)").arg(which, listed(devices));
    else
        *error = QStringLiteral("error: %1 names %2 devices: name one by its serial number (%3)")
                     .arg(which)
                     .arg(fitting.size())
                     .arg(listed(fitting));
    return nullptr;
}

QList<std::shared_ptr<KXSimulatedDevice>> SimulatorPlugging::allDevices() const
{
    return KXSimulatedDeviceHub::instance().devices() + m_unplugged;
}

QString SimulatorPlugging::unplug(const QString &which, const std::shared_ptr<KXSimulatedDevice> &shown)
{
    const QList<std::shared_ptr<KXSimulatedDevice>> plugged = KXSimulatedDeviceHub::instance().devices();
    std::shared_ptr<KXSimulatedDevice> device;
    if (!which.isEmpty()) {
        QString error;
        device = choose(which, plugged, &error);
        if (!device) {
            // Named among the unplugged ones, it is out already.
            QString ignored;
            if (const auto gone = choose(which, m_unplugged, &ignored))
                return QStringLiteral("error: %1 is unplugged already (replug puts it back)").arg(named(gone));
            return error;
        }
    } else if (shown && plugged.contains(shown)) {
        // The shown device counts only while it is plugged in; otherwise a sole plugged device is
        // taken, and with several the caller must name one.
        device = shown;
    } else if (plugged.size() == 1) {
        device = plugged.first();
    } else if (plugged.isEmpty()) {
        return QStringLiteral("error: no simulated device is plugged in");
    } else {
        return QStringLiteral("error: which device? name one by model or serial number (%1)").arg(listed(plugged));
    }
    // Removing before appending keeps one entry per device and puts it last, where a replug
    // without a name looks.
    m_unplugged.removeAll(device);
    // Listed before the hub detaches it, so allDevices still finds the device while detach runs.
    m_unplugged.append(device);
    KXSimulatedDeviceHub::instance().detach(device);
    return QStringLiteral("ok %1 unplugged").arg(named(device));
}

QString SimulatorPlugging::replug(const QString &which)
{
    // Also guards last() below, which needs a list that is not empty.
    if (m_unplugged.isEmpty())
        return QStringLiteral("error: no simulated device was unplugged");
    std::shared_ptr<KXSimulatedDevice> device;
    if (which.isEmpty()) {
        // After unplugging A and then B, the first nameless replug brings back B and the next one
        // A.
        device = m_unplugged.last();
    } else {
        QString error;
        device = choose(which, m_unplugged, &error);
        if (!device) {
            QString ignored;
            if (const auto there = choose(which, KXSimulatedDeviceHub::instance().devices(), &ignored))
                return QStringLiteral("error: %1 is plugged in").arg(named(there));
            return error;
        }
    }
    m_unplugged.removeAll(device);
    KXSimulatedDeviceHub::instance().reattach(device);
    return QStringLiteral("ok %1 plugged in").arg(named(device));
}
