// Lamp-control accessories and what plug-ins and pages send a device as it stands.
#include "devicecontrol/devicecontroller.h"

#include "common/languageutilities.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

QSharedPointer<DeviceController> DeviceController::openLamp(int vendorId, int productId, const QString &serialNumber,
                                                            const QString &softwareUuid)
{
    // No Qt parent: the controller owns the device object (deleted later, as events of its
    // threads may still wait).
    QSharedPointer<KXDevice> lamp(new KXDevice(LanguageUtilities::instance()), &QObject::deleteLater);
    lamp->setSoftwareUUID(softwareUuid);
    lamp->setCurrentDeviceUUID(QString());
    lamp->setSupportAdjustBrightness(false);
    lamp->setSupportDisplayLogoAfterUpload(false, 3000);
    lamp->setSupportGetDeviceVersion(false);
    lamp->setIsLampControlDevice(true);
    if (!lamp->openHidDeviceBySerialNumber(vendorId, productId, serialNumber, KXDevice::ModeWired))
        return {};
    return QSharedPointer<DeviceController>::create(lamp);
}

void DeviceController::closeLamp()
{
    if (m_device)
        m_device->closeHidDevice();
}

void DeviceController::sendLampControlFile(const QString &text, bool wakeFirst)
{
    if (m_device)
        m_device->sendLampControlFile(text, wakeFirst);
}

void DeviceController::sendLampControlData(const QList<quint8> &bytes, bool wakeFirst)
{
    if (m_device)
        m_device->sendLampControlData(bytes, wakeFirst);
}

int DeviceController::lightStripPayload()
{
    return DeviceProtocol::kLightStripPayload;
}

void DeviceController::relayLightStrip(const QList<quint8> &bytes)
{
    if (!m_device || !m_device->isHidDeviceOpen())
        return;
    m_device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::lightStrip(bytes), DeviceProtocol::kNoKey),
                           false);
}

bool DeviceController::relayPacket(const QByteArray &packet)
{
    if (!m_device || !m_device->isHidDeviceOpen())
        return false;
    ImageStruct record;
    record.command = ImageStructCommand::CommandPacket;
    record.payload = packet;
    m_device->submitRecord(record, false);
    return true;
}

bool DeviceController::isKeyboardLightColours(const QByteArray &packet)
{
    return DeviceProtocol::isKeyboardLightColours(packet);
}

int DeviceController::typedKeysMaxHeld()
{
    return DeviceProtocol::kTypedKeysMaxHeld;
}

QByteArray DeviceController::typedKeysPacket(quint8 modifiers, const QByteArray &heldKeys)
{
    return DeviceProtocol::typedKeys(modifiers, heldKeys);
}

QByteArray DeviceController::typedMediaKeyPacket(quint8 usage)
{
    return DeviceProtocol::typedMediaKey(usage);
}

bool DeviceController::sendTypedKeyPacket(const QByteArray &packet)
{
    if (!m_device || !m_device->isHidDeviceOpen())
        return false;
    m_device->submitRecord(DeviceProtocol::commandRecord(packet, DeviceProtocol::kNoKey), false);
    return true;
}
