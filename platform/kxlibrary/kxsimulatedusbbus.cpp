#include "kxlibrary/kxsimulatedusbbus.h"

#include <QStringList>

#include <cstdlib>

QString KXSimulatedUsbDescription::portPath() const
{
    QStringList ports;
    for (int port : portNumbers)
        ports << QString::number(port);
    return QStringLiteral("%1:%2").arg(busNumber).arg(ports.join(QLatin1Char('.')));
}

QByteArray KXSimulatedUsbDescription::hidPath() const
{
    QString path = QStringLiteral("sim-hid:%1:%2").arg(portPath()).arg(hidInterfaceNumber);
    if (hidNode != 0)
        path += QStringLiteral("/n%1").arg(hidNode);
    return path.toUtf8();
}

KXSimulatedUsbBus &KXSimulatedUsbBus::instance()
{
    static KXSimulatedUsbBus bus;
    return bus;
}

bool KXSimulatedUsbBus::selectedByEnvironment()
{
    const char *value = std::getenv(environmentVariable());
    return value && *value && QByteArray(value) != "0";
}

void KXSimulatedUsbBus::attach(const std::shared_ptr<KXSimulatedUsbDevice> &device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_devices.contains(device))
        m_devices.append(device);
}

void KXSimulatedUsbBus::detach(const std::shared_ptr<KXSimulatedUsbDevice> &device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.removeAll(device);
}

void KXSimulatedUsbBus::detachAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
}

QList<std::shared_ptr<KXSimulatedUsbDevice>> KXSimulatedUsbBus::enumerate()
{
    QList<std::shared_ptr<KXSimulatedUsbDevice>> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        all = m_devices;
    }
    QList<std::shared_ptr<KXSimulatedUsbDevice>> present;
    for (const auto &device : all) {
        device->onEnumerated();
        if (device->isPresent())
            present.append(device);
    }
    return present;
}

std::shared_ptr<KXSimulatedUsbDevice> KXSimulatedUsbBus::findByPortPath(const QString &portPath) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &device : m_devices) {
        if (device->isPresent() && device->description().portPath() == portPath)
            return device;
    }
    return nullptr;
}

std::shared_ptr<KXSimulatedUsbDevice> KXSimulatedUsbBus::findByHidPath(const QByteArray &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &device : m_devices) {
        const KXSimulatedUsbDescription description = device->description();
        if (device->isPresent() && description.hasHidInterface && description.hidPath() == path)
            return device;
    }
    return nullptr;
}
