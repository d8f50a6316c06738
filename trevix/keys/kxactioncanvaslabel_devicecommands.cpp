// Commands that key actions send to the device itself (keyboard lighting and layout, key
// reports, media codes, light strips) and the text they type on this computer. The device's
// controller builds the records; its writer thread orders them with every other write.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keydeviceoutput.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "actions/desktopactions.h"
#include "actions/keyboardlayoutsetting.h"
#include "keys/actionsecrets.h"
#include "keys/keyhost.h"
#include "devicecontrol/devicecontroller.h"

void KXActionCanvasLabel::UpDateVarnokProDevData()
{
    d->model.output().requestKeyboardInformation();
}

// Sends the layout only; the stored setting and the key's shown state are changed in
// ChangeWincMac.
void KXActionCanvasLabel::SendChangeWincMacMode(bool windows)
{
    d->model.output().setKeyboardLayout(windows);
}

void KXActionCanvasLabel::ChangeWincMac()
{
    KeyboardLayoutSetting *setting = KeyboardLayoutSetting::instance();
    if (!setting)
        return;
    // Any text other than exactly "Windows", an empty one included, switches to Windows with state
    // 0; only "Windows" itself switches to Mac with state 1.
    if (setting->currentText() != QLatin1String("Windows")) {
        setting->setCurrentText(QStringLiteral("Windows"));
        setState(0);
    } else {
        setting->setCurrentText(QStringLiteral("Mac"));
        setState(1);
    }
}

// The mode argument is ignored, so the speed steps share one upper bound whatever mode is set.
int KXActionCanvasLabel::GetLEDModeSpeedMax(int) const
{
    return 7;
}

void KXActionCanvasLabel::LEDModeChange()
{
    KeyHost *host = keyHost();
    if (!d->model.output().controller() || !host)
        return;
    KeyHost::LedState state = host->ledState();
    // The modes wrap around within 0 to 9: mode 9 gives (9 + 1) % 10 = 0.
    state.mode = (state.mode + 1) % 10;
    host->setLedState(state);
    d->model.output().setLedMode(state.mode);
}

// The level goes out unchecked and the host's LED state is not updated; stepLedValue does both
// around this call.
void KXActionCanvasLabel::SendLEDLight(int level)
{
    d->model.output().setKeyboardLedBrightness(level);
}

// One step for brightness and speed alike: the member pointers name the value to change and the
// method that sends it. Without a controller or a host nothing is sent or stored.
void KXActionCanvasLabel::stepLedValue(int KeyHost::LedState::*field, int delta, int lowest, int highest,
                                       void (KXActionCanvasLabel::*send)(int))
{
    KeyHost *host = keyHost();
    if (!d->model.output().controller() || !host)
        return;
    KeyHost::LedState state = host->ledState();
    const int next = state.*field + delta;
    // A step past either end is dropped, not clamped: brightness 5 plus 1 gives 6, above 5, so the
    // device and the stored state both stay as they are.
    if (next < lowest || next > highest)
        return;
    (this->*send)(next);
    // The state is a local copy, so the new value reaches the host only through setLedState.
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
    d->model.output().setLedSpeed(speed);
}

void KXActionCanvasLabel::SendLEDSpeedADD()
{
    // Speed starts at 1, not at 0 as brightness does: a step down from 1 is dropped.
    stepLedValue(&KeyHost::LedState::speed, 1, 1, GetLEDModeSpeedMax(), &KXActionCanvasLabel::SendLEDSpeed);
}

void KXActionCanvasLabel::SendLEDSpeedSUB()
{
    stepLedValue(&KeyHost::LedState::speed, -1, 1, GetLEDModeSpeedMax(), &KXActionCanvasLabel::SendLEDSpeed);
}

void KXActionCanvasLabel::sendKeyboardDownCommand(DeviceController::KeyPairs keys)
{
    d->model.output().pressKeyboardKeys(keys);
}

void KXActionCanvasLabel::sendKeyboardUpCommand(DeviceController::KeyPairs keys)
{
    d->model.output().releaseKeyboardKeys(keys);
}

void KXActionCanvasLabel::sendVolumeControlActionCommand(quint8 code)
{
    d->model.output().sendConsumerCode(code);
}

void KXActionCanvasLabel::addLampControlCommand_SETLB(QList<quint8> bytes)
{
    d->model.output().sendLightStripColours(bytes);
}

void KXActionCanvasLabel::sendToDevice(const QString &command)
{
    d->model.output().sendTextCommand(command);
}

void KXActionCanvasLabel::sendToDevice(const QList<quint8> &bytes)
{
    d->model.output().sendBytes(bytes);
}

void KXActionCanvasLabel::onSendString(const QString &text, bool sendEnterKey)
{
    DesktopActions::instance()->typeText(text, sendEnterKey);
}

// The key's current action, not the text, decides whether the paste counts as a password, so the
// key must still hold the action the text belongs to.
void KXActionCanvasLabel::onCopyPasteTextData(const QString &text, bool sendEnterKey)
{
    // A password pasted through the clipboard never stays there: it is marked sensitive and
    // the clipboard's earlier content comes back after the paste.
    DesktopActions::instance()->pasteText(text, ActionSecrets::isPasswordAction(getActionUUID()), sendEnterKey);
}
