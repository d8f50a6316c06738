/*
 * Brings a newly connected screen into its working state and hands its reports to the Obrech
 * decoders. Arrival records the firmware generation, schedules the mode command and, for two pads,
 * sends the direction at once. The stored "Direction" setting is the state shared by the arrival
 * code, sendStoredDirection and isLeftHanded; a missing entry counts as 0.
 */
#include "devicemodels/drivers/dunveldriver.h"

#include "devicemodels/drivers/obrechpaddriver.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"
#include "kxlibrary/kxdevice.h"

#include <QPointer>
#include <QTimer>

namespace {

// The two Mundrik pads that take the direction sequence on arrival.
bool isMundrikPad(const QString &modelKey)
{
    return modelKey == QLatin1String(ModelKeys::TrevixMundrik)
        || modelKey == QLatin1String(ModelKeys::TrevixMundrikCHDevice);
}

const QString kDirectionKey = QStringLiteral("Direction");

} // namespace

bool DunvelDriver::drives(const QString &modelKey) const
{
    return DeviceModelRecords::of(modelKey).isListed(ModelList::FirmwareGenerationScreens);
}

bool DunvelDriver::runsCurrentGeneration(const QString &hardwareVersion)
{
    return hardwareVersion.contains(QLatin1String("V25"), Qt::CaseInsensitive)
        || hardwareVersion.contains(QLatin1String("V3"), Qt::CaseInsensitive);
}

void DunvelDriver::sendStoredDirection(KXDevice *device, const QString &modelKey)
{
    // The model test is separate from drives(), so a model this driver handles may still get no
    // command here.
    if (!device || !DeviceModelRecords::of(modelKey).isDunvelV3Line())
        return;
    const uint direction = Utilities::settingsValue(kDirectionKey, 0).toUInt();
    // The command takes the inverse of the stored value: stored 0 sends 1, stored 1 sends 0.
    device->sendChangeDirectionCommand(0, quint8(1 - direction));
}

void DunvelDriver::sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const
{
    if (!device || !drives(modelKey))
        return;
    const bool current = runsCurrentGeneration(device->getHardwareFirmwareVersion());
    // The device's own entry, and the model entry callers without a device read.
    Utilities::Dev_firmware_Ver.recordDevice(modelKey, device->getSerialNumber(), current);
    // The flag is only ever cleared here; with newer firmware the device keeps the setting it had.
    if (!current)
        device->setSupportGetDeviceVersion(false);
    // The device can be deleted while the delay runs. The guarded pointer is then null and the
    // command is dropped, where a raw pointer would dangle.
    QPointer<KXDevice> guarded = device;
    QTimer::singleShot(arrival.modeCommandDelayMs, arrival.context, [guarded] {
        if (guarded)
            guarded->addModeChangedCommand(kArrivalMode);
    });
    if (!isMundrikPad(modelKey))
        return;
    // The Mundrik pads take their direction as a sequence that ends in the stored one.
    if (!Utilities::containsSettingsValue(kDirectionKey)) {
        // With nothing stored, 1 is sent, the inverse of the default 0. Storing that 0 sends the
        // next arrival through the branch below.
        device->sendChangeDirectionCommand(0, 1);
        Utilities::setSettingsValue(kDirectionKey, 0);
    } else if (Utilities::settingsValue(kDirectionKey).toInt() == 0) {
        device->sendChangeDirectionCommand(0, 1);
    } else if (Utilities::settingsValue(kDirectionKey).toInt() == 1) {
        // The last command decides: 0 is the inverse of the stored 1. The 1 before it makes this a
        // change of direction and not a single command.
        device->sendChangeDirectionCommand(0, 1);
        device->sendChangeDirectionCommand(0, 0);
    }
}

bool DunvelDriver::isLeftHanded()
{
    return !(Utilities::containsSettingsValue(kDirectionKey) && Utilities::settingsValue(kDirectionKey).toInt() == 1);
}

bool DunvelDriver::isInCorner(QPoint point, std::optional<int> direction)
{
    // An empty optional never equals 1, so this branch needs a stored direction. The point (200,
    // 50) lies in its corner, (200, 100) does not.
    if (direction == 1)
        return point.x() >= 173 && point.y() <= 67;
    // Nothing stored is treated as direction 0 and uses the corner below, so (50, 260) matches.
    if (direction.value_or(0) != 0)
        return false;
    return point.x() <= 67 && point.y() >= 253;
}

DeviceKeyEvents DunvelDriver::decodeReport(const DeviceReport &report) const
{
    // The screens of the Mundrik group decode as the Obrech pads once their firmware is current.
    DeviceKeyEvents out;
    // The Obrech decoding runs only when the Mundrik one returns false; its own result is not
    // checked.
    if (!ObrechPadDriver::decodeMundrikPad(report, out))
        ObrechPadDriver::decodeObrechPad(report, out);
    return out;
}
