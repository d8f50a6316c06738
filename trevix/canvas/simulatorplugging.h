#pragma once

#include <QList>
#include <QString>

#include <memory>

class KXSimulatedDevice;

// The simulator's unplug and replug (scripts/simulate-key.sh): a simulated device leaves and
// comes back through the device library's plug events, as a real one does when its cable is
// pulled and put back; the program then takes the same road as for USB removal and arrival.
// Which device: by serial number, or by model (key or shown name) when one device of it
// fits; without a name the device shown, and for a replug the one unplugged last.
class SimulatorPlugging
{
public:
    // "ok ..." or "error: ...".
    QString unplug(const QString &which, const std::shared_ptr<KXSimulatedDevice> &shown);
    QString replug(const QString &which);

    // The simulated device a name means among these; null with the reason in error.
    static std::shared_ptr<KXSimulatedDevice> choose(const QString &which,
                                                     const QList<std::shared_ptr<KXSimulatedDevice>> &devices,
                                                     QString *error);
    // Every simulated device, plugged in or unplugged here, for the records.
    QList<std::shared_ptr<KXSimulatedDevice>> allDevices() const;

private:
    QList<std::shared_ptr<KXSimulatedDevice>> m_unplugged; // last unplugged last
};
