#include "devicemodels/drivers/varnokkeyboarddriver.h"

#include "devicemodels/drivers/keyeventrules.h"
#include "devicemodels/drivers/tebbinpaddriver.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/drivers/knobcodes.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QPointer>
#include <QTimer>

bool VarnokKeyboardDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginVarnok;
}

int VarnokKeyboardDriver::knobOrKeyLocation(int code)
{
    constexpr KnobCodes knobs[] = {{kFirstKnobPress, kFirstKnobLeft, kFirstKnobRight},
                                   {kSecondKnobPress, kSecondKnobLeft, kSecondKnobRight},
                                   {kThirdKnobPress, kThirdKnobLeft, kThirdKnobRight}};
    constexpr int locations[] = {kFirstKnobLocation, kSecondKnobLocation, kThirdKnobLocation};
    return knobLocationOrCode(knobs, locations, code);
}

VarnokKeyboardDriver::OsSwitch VarnokKeyboardDriver::osSwitchOf(int code, int value)
{
    if (code == kWindowsCode && value == kWindowsValue)
        return SwitchedToWindows;
    if (code == kMacCode && value == kMacValue)
        return SwitchedToMac;
    return NoSwitch;
}

void VarnokKeyboardDriver::sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const
{
    if (!device || !drives(modelKey))
        return;
    QPointer<KXDevice> guarded = device;
    const std::function<void()> asked = arrival.keyboardAsked;
    QTimer::singleShot(arrival.infoPacketDelayMs, arrival.context, [guarded, asked] {
        if (!guarded || !guarded->isHidDeviceOpen())
            return;
        guarded->submitRecord(
            DeviceProtocol::commandRecord(DeviceProtocol::keyboardInformationRequest(), DeviceProtocol::kNoKey), false);
        if (asked)
            asked();
    });
}

DeviceKeyEvents VarnokKeyboardDriver::decodeReport(const DeviceReport &report) const
{
    using namespace KeyEventRules;
    DeviceKeyEvents out;
    const OsSwitch os = osSwitchOf(report.code, report.value);
    if (os != NoSwitch) {
        DeviceKeyEvent choice = event(report, DeviceKeyEvent::SystemChoice);
        choice.value = os;
        out << choice;
    }
    const int location = knobOrKeyLocation(report.code);
    // The same knobs as the Tebbin pads, with press codes of their own.
    if (!TebbinPadDriver::threeKnobEvent(report, location, {kSecondKnobPress, kThirdKnobPress, kFirstKnobPress},
                                         DeviceKeyEvent::NavigationOnLift, out))
        out << key(report, location, DeviceKeyEvent::PressAndReleaseLookFirst, report.code);
    return out;
}
