// Keyboards, dial pads and the screen-device commands: pages, clock, sensitivity, F-keys,
// screen switch, calibration, macros and the key-cap skin and key-style choices.
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicemodelrecord.h"

#include "common/utilities.h"
#include "devicecontrol/devicetransferhandle.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modelkeys.h"
#include "devicecontrol/devicecommands.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

namespace {

DeviceController::Clock &installedClock()
{
    static DeviceController::Clock current;
    return current;
}

} // namespace

using DeviceCommands::deviceOpen;
using DeviceCommands::isFamily;
using DeviceCommands::send;

void DeviceController::setModelKey(const QString &modelKey)
{
    if (m_device)
        m_device->setCurrentDeviceUUID(modelKey);
}

void DeviceController::setKeySensitivity(int storedSensitivity)
{
    if (deviceOpen(m_device.data()))
        send(m_device.data(), DeviceProtocol::keySensitivity(storedSensitivity));
}

void DeviceController::setKnobSensitivity(int knob, int value)
{
    if (deviceOpen(m_device.data()))
        send(m_device.data(), DeviceProtocol::knobSensitivity(quint8(knob & 0xFF), quint8(value & 0xFF)));
}

void DeviceController::requestDialPadStatus()
{
    if (deviceOpen(m_device.data()))
        send(m_device.data(), DeviceProtocol::dialPadStatusRequest());
}

void DeviceController::setFunctionKeys(const QList<int> &functions)
{
    if (!deviceOpen(m_device.data()))
        return;
    QList<QByteArray> codes;
    for (int key = 0; key < DeviceProtocol::kFunctionKeyCount; ++key)
        codes << DeviceProtocol::functionKeyCode(key < functions.size() ? functions.at(key) : -1);
    send(m_device.data(), DeviceProtocol::functionKeyTable(codes));
}

void DeviceController::setClock(Clock clock) { installedClock() = std::move(clock); }

void DeviceController::selectTolvanePage(int page)
{
    if (deviceOpen(m_device.data()))
        send(m_device.data(), DeviceProtocol::tolvaneLayer(page));
}

void DeviceController::connectTolvane()
{
    if (deviceOpen(m_device.data()))
        send(m_device.data(), DeviceProtocol::tolvaneConnect());
}

void DeviceController::sendTolvaneClock()
{
    if (!isFamily(m_device.data(), OriginTolvane))
        return;
    const QDateTime now = installedClock() ? installedClock()() : QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    send(m_device.data(), DeviceProtocol::tolvaneClock(
                              {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()}));
}

void DeviceController::sendOpenDefaults()
{
    KXDevice *device = m_device.data();
    sendTolvaneClock();
    setLightControlAndVibration(Utilities::getLightControlMode() != 0, Utilities::getEnableVibration());
    if (isFamily(device, OriginGrelp))
        setKeySensitivity(Utilities::getSensitivityValue(device->getCurrentDeviceUUID(), device->getSerialNumber()));
}

bool DeviceController::switchScreen(bool on)
{
    KXDevice *device = m_device.data();
    if (!deviceOpen(device) || !DeviceModelRecords::of(device->getCurrentDeviceUUID()).hasScreenSwitch())
        return false;
    send(device, DeviceProtocol::screenSwitch(on));
    return true;
}

void DeviceController::sendMacroPacket(const QByteArray &packet)
{
    if (m_device)
        send(m_device.data(), packet);
}

bool DeviceController::readsReports() const { return m_device && m_device->isReadReportEnabled(); }

void DeviceController::setReadsReports(bool enabled)
{
    if (m_device)
        m_device->setReadReportEnabled(enabled);
}

void DeviceController::selectKeycapSkin(int index)
{
    if (deviceOpen(m_device.data()))
        m_device->submitRecordList({DeviceProtocol::commandRecord(DeviceProtocol::keycapSkinSelect(quint8(index & 0xFF)))},
                                   false);
}

void DeviceController::selectKeyStyle(int slotNumber)
{
    if (m_device)
        m_device->submitRecordList(
            {DeviceProtocol::commandRecord(DeviceProtocol::keyStyleSelect(quint8(slotNumber)), slotNumber)}, false);
}

DeviceTransferHandle DeviceController::transferHandle() const { return DeviceTransferHandle(m_device); }
