#include "screendevices/devicecommand.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewservices.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "devicemodels/lightstripmodels.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

namespace {

DeviceCommand::Clock &commandClock()
{
    static DeviceCommand::Clock current;
    return current;
}

bool isOpen(KXDevice *device) { return device && device->isHidDeviceOpen(); }

bool isFamily(KXDevice *device, DeviceOriginType family)
{
    return DeviceDatasheet::getOriginType(device->getCurrentDeviceUUID()) == family;
}

void submit(KXDevice *device, const QByteArray &packet)
{
    device->submitImageStruct(DeviceProtocol::commandRecord(packet), false);
}

// The LED brightness, the strip's colours and modes, and its four segments: one write lock each.
QRecursiveMutex &ledBrightnessLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QRecursiveMutex &stripColourLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QRecursiveMutex &stripSegmentLock()
{
    static QRecursiveMutex lock;
    return lock;
}

bool hasColourStrip(KXDevice *device)
{
    return isOpen(device) && LightStripModels::hasColour(device->getCurrentDeviceUUID());
}

void sendStripControl(KXDevice *device, const QByteArray &packet)
{
    QMutexLocker lock(&stripColourLock());
    device->sendControlPacket(DeviceProtocol::commandRecord(packet), false);
}

} // namespace

void DeviceCommand::sendLedBrightness(KXDevice *device, quint8 brightness, bool longPacket)
{
    if (!isOpen(device) || !LightStripModels::hasBrightness(device->getCurrentDeviceUUID()))
        return;
    QMutexLocker lock(&ledBrightnessLock());
    device->sendCommandRecord(DeviceProtocol::commandRecord(DeviceProtocol::ledStripBrightness(
                                  brightness, longPacket ? DeviceProtocol::kLongLightPacketSize : 12)),
                              false);
}

void DeviceCommand::sendLightStripMode(KXDevice *device, quint8 mode)
{
    if (mode != 0 && hasColourStrip(device))
        sendStripControl(device, DeviceProtocol::lightStripMode(mode));
}

void DeviceCommand::sendLightStripDeviceColours(KXDevice *device)
{
    if (hasColourStrip(device))
        sendStripControl(device, DeviceProtocol::lightStripDeviceColours());
}

void DeviceCommand::sendLightStripColour(KXDevice *device, quint8 red, quint8 green, quint8 blue)
{
    if (!hasColourStrip(device))
        return;
    const DeviceProtocol::Rgb capped = DeviceProtocol::cappedStripColour(red, green, blue);
    sendStripControl(device, DeviceProtocol::lightStripSolidColour(capped.red, capped.green, capped.blue,
                                                                   LightStripModels::ledCount(device->getCurrentDeviceUUID())));
}

void DeviceCommand::sendLightStripSegments(KXDevice *device, const QList<DeviceProtocol::Rgb> &segments)
{
    if (!isOpen(device) || !isFamily(device, OriginPirrelPro))
        return;
    QMutexLocker lock(&stripSegmentLock());
    device->sendCommandRecord(DeviceProtocol::commandRecord(DeviceProtocol::lightStripSegments(segments)), false);
}

void DeviceCommand::setClock(Clock clock) { commandClock() = std::move(clock); }

void DeviceCommand::sendTolvaneDeviceChangePage(KXDevice *device, int page)
{
    if (isOpen(device))
        submit(device, DeviceProtocol::tolvaneLayer(page));
}

void DeviceCommand::sendTolvaneDeviceConnect(KXDevice *device)
{
    if (isOpen(device))
        submit(device, DeviceProtocol::tolvaneConnect());
}

void DeviceCommand::sendTolvaneDeviceTimeUpdate(KXDevice *device)
{
    if (!isOpen(device) || !isFamily(device, OriginTolvane))
        return;
    const QDateTime now = commandClock() ? commandClock()() : QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    submit(device, DeviceProtocol::tolvaneClock(
                       {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()}));
}

void DeviceCommand::sendDefaultLightControlAndVibration(KXDevice *device)
{
    if (isOpen(device) && isFamily(device, OriginPirrelPro))
        submit(device, DeviceProtocol::lightControlAndVibration(Utilities::getLightControlMode() != 0,
                                                                Utilities::getEnableVibration()));
}

void DeviceCommand::sendElbrinSensitivity(KXDevice *device)
{
    if (isOpen(device) && isFamily(device, OriginGrelp))
        submit(device, DeviceProtocol::keySensitivity(
                           Utilities::getSensitivityValue(device->getCurrentDeviceUUID(), device->getSerialNumber())));
}

bool DeviceCommand::sendZebrunScreenSwitch(KXDevice *device, bool on)
{
    if (!device || !DeviceModelRecords::of(device->getCurrentDeviceUUID()).hasScreenSwitch() || !device->isHidDeviceOpen())
        return false;
    submit(device, DeviceProtocol::screenSwitch(on));
    return true;
}

void DeviceCommand::calibrateFunction(KXDevice *device)
{
    if (isOpen(device))
        submit(device, DeviceProtocol::calibrationStart());
}

int DeviceCommand::isCalibrationAckCommand(const QByteArray &data) { return DeviceProtocol::calibrationAckStatus(data); }

void DeviceCommand::installDeviceViewServices()
{
    DeviceViewServices &services = DeviceViewServices::instance();
    services.afterDeviceOpened = [](KXDevice *device) {
        sendTolvaneDeviceTimeUpdate(device);
        sendDefaultLightControlAndVibration(device);
        sendElbrinSensitivity(device);
    };
    services.sendTolvaneChangePage = &DeviceCommand::sendTolvaneDeviceChangePage;
    services.sendTolvaneConnect = &DeviceCommand::sendTolvaneDeviceConnect;
    services.sendTolvaneTimeUpdate = &DeviceCommand::sendTolvaneDeviceTimeUpdate;
}
