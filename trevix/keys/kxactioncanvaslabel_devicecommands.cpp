// Commands that key actions send to the device itself (keyboard lighting and layout, key
// reports, media codes, light strips) and the text they type on this computer. Every command
// record goes to the device under the process-wide device-write lock.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keydeviceoutput.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QMutexLocker>

#include "actions/desktopactions.h"
#include "actions/keyboardlayoutsetting.h"
#include "keys/actionsecrets.h"
#include "keys/keyhost.h"
#include "kxlibrary/kxdevice.h"

QRecursiveMutex &KXActionCanvasLabel::deviceWriteMutex()
{
    return KeyDeviceOutput::writeMutex();
}

void KXActionCanvasLabel::sendCommandPacket(const QByteArray &packet)
{
    if (!d->output->device)
        return;
    QMutexLocker lock(&deviceWriteMutex());
    d->output->device->submitRequest(DeviceProtocol::commandRecord(packet, DeviceProtocol::kNoKey), false);
}

void KXActionCanvasLabel::UpDateVarnokProDevData()
{
    sendCommandPacket(DeviceProtocol::keyboardInformationRequest());
}

void KXActionCanvasLabel::SendChangeWincMacMode(bool windows)
{
    sendCommandPacket(DeviceProtocol::keyLayout(windows));
}

void KXActionCanvasLabel::ChangeWincMac()
{
    KeyboardLayoutSetting *setting = KeyboardLayoutSetting::instance();
    if (!setting)
        return;
    if (setting->currentText() != QLatin1String("Windows")) {
        setting->setCurrentText(QStringLiteral("Windows"));
        setState(0);
    } else {
        setting->setCurrentText(QStringLiteral("Mac"));
        setState(1);
    }
}

int KXActionCanvasLabel::GetLEDModeSpeedMax(int) const
{
    return 7;
}

void KXActionCanvasLabel::LEDModeChange()
{
    KeyHost *host = keyHost();
    if (!d->output->device || !host)
        return;
    KeyHost::LedState state = host->ledState();
    state.mode = (state.mode + 1) % 10;
    host->setLedState(state);
    sendCommandPacket(DeviceProtocol::ledMode(state.mode));
}

void KXActionCanvasLabel::SendLEDLight(int level)
{
    sendCommandPacket(DeviceProtocol::ledBrightness(level));
}

void KXActionCanvasLabel::stepLedValue(int KeyHost::LedState::*field, int delta, int lowest, int highest,
                                       void (KXActionCanvasLabel::*send)(int))
{
    KeyHost *host = keyHost();
    if (!d->output->device || !host)
        return;
    KeyHost::LedState state = host->ledState();
    const int next = state.*field + delta;
    if (next < lowest || next > highest)
        return;
    (this->*send)(next);
    state.*field = next;
    host->setLedState(state);
}

void KXActionCanvasLabel::LEDLightADD()
{
    stepLedValue(&KeyHost::LedState::brightness, 1, 0, 5, &KXActionCanvasLabel::SendLEDLight);
}

void KXActionCanvasLabel::LEDLightSUB()
{
    stepLedValue(&KeyHost::LedState::brightness, -1, 0, 5, &KXActionCanvasLabel::SendLEDLight);
}

void KXActionCanvasLabel::SendLEDSpeed(int speed)
{
    sendCommandPacket(DeviceProtocol::ledSpeed(speed));
}

void KXActionCanvasLabel::SendLEDSpeedADD()
{
    stepLedValue(&KeyHost::LedState::speed, 1, 1, GetLEDModeSpeedMax(), &KXActionCanvasLabel::SendLEDSpeed);
}

void KXActionCanvasLabel::SendLEDSpeedSUB()
{
    stepLedValue(&KeyHost::LedState::speed, -1, 1, GetLEDModeSpeedMax(), &KXActionCanvasLabel::SendLEDSpeed);
}

void KXActionCanvasLabel::sendKeyboardDownCommand(DeviceProtocol::KeyPairs keys)
{
    QMutexLocker lock(&deviceWriteMutex());
    if (!d->output->device || !d->output->device->isHidDeviceOpen() || keys.isEmpty())
        return;
    const QByteArray report = DeviceProtocol::keyReport(keys);
    if (report.isEmpty()) {
        qWarning("A key report holds at most %d keys besides modifiers; the combination is not sent",
                 DeviceProtocol::kKeyReportSlots);
        return;
    }
    d->output->device->submitRequest(DeviceProtocol::commandRecord(report, DeviceProtocol::kNoKey), false);
}

void KXActionCanvasLabel::sendKeyboardUpCommand(DeviceProtocol::KeyPairs keys)
{
    QMutexLocker lock(&deviceWriteMutex());
    if (!d->output->device || !d->output->device->isHidDeviceOpen() || keys.isEmpty())
        return;
    d->output->device->submitRequest(DeviceProtocol::commandRecord(DeviceProtocol::keyReleaseAll(), DeviceProtocol::kNoKey), false);
}

void KXActionCanvasLabel::sendVolumeControlActionCommand(quint8 code)
{
    QMutexLocker lock(&deviceWriteMutex());
    if (!d->output->device || !d->output->device->isHidDeviceOpen())
        return;
    d->output->device->submitRequest(DeviceProtocol::commandRecord(DeviceProtocol::consumerCode(code), DeviceProtocol::kNoKey), false);
}

void KXActionCanvasLabel::addLampControlCommand_SETLB(QList<quint8> bytes)
{
    if (!d->output->device || !d->output->device->isHidDeviceOpen())
        return;
    const QByteArray packet = DeviceProtocol::lightStrip(bytes);
    if (packet.isEmpty()) {
        qWarning("A light-strip packet holds at most %d colour bytes; %lld were given and none is sent",
                 DeviceProtocol::kLightStripPayload, qlonglong(bytes.size()));
        return;
    }
    if (d->output->device)
        d->output->device->submitRequest(DeviceProtocol::commandRecord(packet, DeviceProtocol::kNoKey), false);
}

void KXActionCanvasLabel::sendToDevice(const QString &command)
{
    if (d->output->device && d->output->device->isHidDeviceOpen())
        d->output->device->sendTextCommand(command, true);
}

void KXActionCanvasLabel::sendToDevice(const QList<quint8> &bytes)
{
    if (!d->output->device || !d->output->device->isHidDeviceOpen())
        return;
    QByteArray data;
    for (quint8 byte : bytes)
        data.append(char(byte));
    d->output->device->sendByteCommand(data, true);
}

void KXActionCanvasLabel::onSendString(const QString &text, bool sendEnterKey)
{
    DesktopActions::instance()->typeText(text, sendEnterKey);
}

void KXActionCanvasLabel::onCopyPasteTextData(const QString &text, bool sendEnterKey)
{
    // A password pasted through the clipboard never stays there: it is marked sensitive and
    // the clipboard's earlier content comes back after the paste.
    DesktopActions::instance()->pasteText(text, ActionSecrets::isPasswordAction(getActionUUID()), sendEnterKey);
}
