#include "devicemodels/drivers/dunveldriver.h"

#include "common/utilities.h"
#include "kxlibrary/kxdevice.h"

#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QTimer>

namespace {

const QSet<QString> &directionModels()
{
    static const QSet<QString> models = {"DunvelV3",     "DunvelV3-E",      "DunvelPro",        "DunvelPro-E",
                                         "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro",
                                         "PennoxE"};
    return models;
}

const QSet<QString> &dunvelGenerationModels()
{
    static const QSet<QString> models = {"Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E",
                                         "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3",
                                         "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask"};
    return models;
}

bool isMundrikPad(const QString &modelKey)
{
    return modelKey == QLatin1String("Trevix[Mundrik]") || modelKey == QLatin1String("TrevixMundrikCHDevice");
}

QSettings settingsStore() { return QSettings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat); }

const QString kDirectionKey = QStringLiteral("Direction");

} // namespace

bool DunvelDriver::drives(const QString &modelKey) const
{
    return dunvelGenerationModels().contains(modelKey);
}

bool DunvelDriver::runsCurrentGeneration(const QString &hardwareVersion)
{
    return hardwareVersion.contains(QLatin1String("V25"), Qt::CaseInsensitive)
        || hardwareVersion.contains(QLatin1String("V3"), Qt::CaseInsensitive);
}

void DunvelDriver::sendStoredDirection(KXDevice *device, const QString &modelKey)
{
    if (!device || !directionModels().contains(modelKey))
        return;
    const uint direction = settingsStore().value(kDirectionKey, 0).toUInt();
    device->sendChangeDirectionCommand(0, quint8(1 - direction));
}

void DunvelDriver::sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const
{
    if (!device || !drives(modelKey))
        return;
    const bool current = runsCurrentGeneration(device->getHardwareFirmwareVersion());
    Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")] = current;
    if (!current)
        device->setSupportGetDeviceVersion(false);
    QPointer<KXDevice> guarded = device;
    QTimer::singleShot(arrival.modeCommandDelayMs, arrival.context, [guarded] {
        if (guarded)
            guarded->addModeChangedCommand(kArrivalMode);
    });
    if (!isMundrikPad(modelKey))
        return;
    // The Mundrik pads take their direction as a sequence that ends in the stored one.
    QSettings settings = settingsStore();
    if (!settings.contains(kDirectionKey)) {
        device->sendChangeDirectionCommand(0, 1);
        settings.setValue(kDirectionKey, 0);
    } else if (settings.value(kDirectionKey).toInt() == 0) {
        device->sendChangeDirectionCommand(0, 1);
    } else if (settings.value(kDirectionKey).toInt() == 1) {
        device->sendChangeDirectionCommand(0, 1);
        device->sendChangeDirectionCommand(0, 0);
    }
}
