// What a key asks of its device: its image, clearing it, and the commands key actions send to
// the device itself. Records go to the device's writer thread, which orders every write; no
// caller needs a lock of its own.
#include "devicecontrol/devicecontroller.h"

#include "devicecontrol/devicecommands.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

namespace {

void submitCommand(KXDevice *device, const QByteArray &packet)
{
    if (device && !packet.isEmpty())
        DeviceCommands::send(device, packet, DeviceProtocol::kNoKey);
}

} // namespace

void DeviceController::connectKeyImageSignals()
{
    if (!m_device)
        return;
    connect(m_device.data(), &KXDevice::sigClosedHidDeviceConnection, this, &DeviceController::deviceClosed);
    connect(m_device.data(), &KXDevice::sigClosedHidDeviceConnectionOnError, this, &DeviceController::deviceClosed);
}

int DeviceController::currentBrightness() const
{
    return m_device ? m_device->currentBrightness() : 0;
}

int DeviceController::connectionMethod() const
{
    return m_device ? m_device->getCurrentConnectMethod() : 0;
}

void DeviceController::setKeyImage(const ImageStruct &record, bool followUp)
{
    setKeyImages({record}, followUp);
}

void DeviceController::setKeyImages(const QList<ImageStruct> &records, bool followUp)
{
    if (records.isEmpty() || !isOpen())
        return;
    QList<ImageStruct> list = records;
    if (followUp)
        list.append(m_device->imageFollowUpRecord());
    m_device->submitRecordList(list, false);
}

void DeviceController::setKeyImageToEncode(const ImageStruct &record, std::function<QByteArray()> encode,
                                           qint64 expectedBytes, bool followUp)
{
    if (!encode || !isOpen())
        return;
    QList<ImageStruct> list{record};
    if (followUp)
        list.append(m_device->imageFollowUpRecord());
    m_device->submitKeyImageToEncode(list, std::move(encode), expectedBytes);
}

void DeviceController::clearKeyImage(int location)
{
    if (isOpen())
        m_device->clearKeyImage(quint8(location & 0xFF));
}

void DeviceController::clearAllKeyImages()
{
    if (isOpen())
        m_device->clearAllImages();
}

void DeviceController::refreshKeyImages()
{
    if (isOpen())
        m_device->sendRefreshCommand();
}

void DeviceController::stepBrightness(int delta)
{
    if (!m_device || delta == 0)
        return;
    if (delta > 0)
        m_device->increaseBrightness(delta);
    else
        m_device->decreaseBrightness(-delta);
}

void DeviceController::enterSleep()
{
    if (m_device)
        m_device->enterSleep();
}

void DeviceController::sendSleepCommand()
{
    submitCommand(m_device.data(), DeviceProtocol::deviceSleepAction());
}

void DeviceController::noteUserActivity()
{
    if (m_device)
        m_device->noteUserActivity();
}

void DeviceController::noteUserActivity(qint64 value)
{
    if (m_device)
        m_device->noteUserActivity(value);
}

void DeviceController::setKeyboardLayout(bool windows)
{
    submitCommand(m_device.data(), DeviceProtocol::keyLayout(windows));
}

void DeviceController::setLedMode(int mode)
{
    submitCommand(m_device.data(), DeviceProtocol::ledMode(mode));
}

void DeviceController::setKeyboardLedBrightness(int level)
{
    submitCommand(m_device.data(), DeviceProtocol::ledBrightness(level));
}

void DeviceController::setLedSpeed(int speed)
{
    submitCommand(m_device.data(), DeviceProtocol::ledSpeed(speed));
}

bool DeviceController::pressKeyboardKeys(const KeyPairs &keys)
{
    if (!isOpen() || keys.isEmpty())
        return true;
    const QByteArray report = DeviceProtocol::keyReport(keys);
    if (report.isEmpty()) {
        qWarning("A key report holds at most %d keys besides modifiers; the combination is not sent",
                 DeviceProtocol::kKeyReportSlots);
        return false;
    }
    submitCommand(m_device.data(), report);
    return true;
}

void DeviceController::releaseKeyboardKeys()
{
    if (isOpen())
        submitCommand(m_device.data(), DeviceProtocol::keyReleaseAll());
}

void DeviceController::sendConsumerCode(quint8 code)
{
    if (isOpen())
        submitCommand(m_device.data(), DeviceProtocol::consumerCode(code));
}

bool DeviceController::sendLightStripColours(const QList<quint8> &colours)
{
    if (!isOpen())
        return true;
    const QByteArray packet = DeviceProtocol::lightStrip(colours);
    if (packet.isEmpty()) {
        qWarning("A light-strip packet holds at most %d colour bytes; %lld were given and none is sent",
                 DeviceProtocol::kLightStripPayload, qlonglong(colours.size()));
        return false;
    }
    submitCommand(m_device.data(), packet);
    return true;
}

void DeviceController::sendTextCommand(const QString &command)
{
    if (isOpen())
        m_device->sendTextCommand(command, true);
}

void DeviceController::sendByteCommand(const QByteArray &bytes)
{
    if (isOpen())
        m_device->sendByteCommand(bytes, true);
}
