/*
 * Asks the dial pad for its link state on arrival and turns its reports into knob, link-state or
 * key events. The status reply comes back through decodeReport like any other report, so nothing
 * waits for it here.
 */
#include "devicemodels/drivers/hadrixdialpaddriver.h"

#include "devicemodels/drivers/keyeventrules.h"

#include "devicemodels/modelkeys.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

bool HadrixDialPadDriver::drives(const QString &modelKey) const
{
    return modelKey == QLatin1String(ModelKeys::OrvoHadrixDialpod);
}

int HadrixDialPadDriver::knobOrKeyLocation(int code)
{
    if (code == kSecondKnobLeft || code == kSecondKnobRight)
        return kSecondKnobLocation;
    if (code == kFirstKnobPress || code == kFirstKnobLeft || code == kFirstKnobRight)
        return kFirstKnobLocation;
    return code;
}

int HadrixDialPadDriver::linkStateOf(int value)
{
    // The value is a character code: 'C' (67) becomes 3. Link states start at 1, which leaves 0
    // free to mean an unknown value.
    switch (value) {
    case 'C': return kLinkConnected;
    case 'D': return kLinkDisconnected;
    case 'S': return kLinkSleeping;
    default: return 0;
    }
}

void HadrixDialPadDriver::sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &) const
{
    if (!device || !drives(modelKey))
        return;
    device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::dialPadStatusRequest(), DeviceProtocol::kNoKey),
                         false);
}

DeviceKeyEvents HadrixDialPadDriver::decodeReport(const DeviceReport &report) const
{
    using namespace KeyEventRules;
    const int code = report.code;
    if (isKnobCode(code)) {
        const int location = knobOrKeyLocation(code);
        // Of the knob codes only kFirstKnobPress is neither a left nor a right turn, so the other
        // branch is always a press of the dial.
        DeviceKeyEvent event = isLeftTurn(code) || isRightTurn(code) ? knobTurn(report, location, isLeftTurn(code))
                                                                      : knobPress(report, location, DeviceKeyEvent::Single);
        // The action uses the knob's location while the raw code is what is shown: code 81 acts at
        // 4 and shows 81.
        event.shownLocation = code;
        return {event};
    }
    if (code == kStatusCode) {
        const int status = linkStateOf(report.value);
        // An unknown status letter produces no event, so a link state of 0 is never passed on.
        if (status == 0)
            return {};
        // The qualifier is needed: the local variable named event already hides the function in
        // its own initializer.
        DeviceKeyEvent event = KeyEventRules::event(report, DeviceKeyEvent::LinkState);
        // Only value is replaced; reportedValue keeps the letter, so 'D' gives value 1 and
        // reportedValue 68.
        event.value = status;
        return {event};
    }
    return {key(report, code, DeviceKeyEvent::OncePerPress, code)};
}
