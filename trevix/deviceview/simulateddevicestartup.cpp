#include "deviceview/simulateddevicestartup.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"

#include <QRegularExpression>

#include <algorithm>

std::optional<KXSimulatedDeviceModel> SimulatedDeviceStartup::descriptionForModel(const QString &modelKey)
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    // Ids wider than 16 bits belong to network devices, which no USB device can be.
    if (modelKey.isEmpty() || (ids.first == 0 && ids.second == 0) || ids.first > 0xFFFF || ids.second > 0xFFFF)
        return std::nullopt;
    KXSimulatedDeviceModel description;
    description.modelKey = modelKey;
    description.vendorId = int(ids.first);
    description.productId = int(ids.second);
    int usagePage = 0, usage = 0, reportId = 0;
    if (Utilities::get_usagePage_usage_reportId(usagePage, usage, reportId, modelKey)) {
        description.usagePage = usagePage;
        description.usage = usage;
    }
    int packetSize = 0, packetSizePlusOne = 0;
    if (Utilities::getDevicePacketSize(modelKey, packetSize, packetSizePlusOne))
        description.reportSize = packetSize;
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9]"));
    description.serialNumber = QStringLiteral("SIM-") + QString(modelKey).remove(unsafe).toUpper();
    description.productString = modelKey + QStringLiteral(" (simulated)");
    return description;
}

bool SimulatedDeviceStartup::anySupportedDevice(const QList<QJsonObject> &devices)
{
    return std::any_of(devices.cbegin(), devices.cend(), [](const QJsonObject &device) {
        return !device.value(QStringLiteral("Simulated")).toBool()
            && !DeviceDatasheet::getDeviceUUIDByVpid(quint32(device.value(QStringLiteral("VID")).toInt()),
                                                     quint32(device.value(QStringLiteral("PID")).toInt())).isEmpty();
    });
}

std::shared_ptr<KXSimulatedDevice> SimulatedDeviceStartup::attachRequested(const QStringList &arguments,
                                                                            QString *error)
{
    QString model = KXSimulatedDeviceHub::requestedModel(
        arguments, Utilities::settingsValue(KXSimulatedDeviceHub::settingKey()).toString());
    if (model.isEmpty()) {
        model = KXSimulatedDeviceHub::optionValue(arguments, fallbackOption());
        if (model.isEmpty() || anySupportedDevice(KXDevice::getAllConnectedDevices()))
            return nullptr;
    }
    const std::optional<KXSimulatedDeviceModel> description = descriptionForModel(model);
    if (!description) {
        if (error)
            *error = QStringLiteral("No device model \"%1\" is known; no simulated device was started.").arg(model);
        return nullptr;
    }
    if (auto existing = KXSimulatedDeviceHub::instance().find(description->vendorId, description->productId, description->serialNumber))
        return existing;
    return KXSimulatedDeviceHub::instance().attach(*description);
}
