// Keyboards and the dial pad: the Varnok Pro keyboards (operating-system switch, knobs and
// keys), the Hadrix dial pad (knobs, keys, link state) and the Tolvane keyboard (scene
// buttons, keyboard areas).
#include "canvas/kxactioncanvaswidget.h"
#include "canvas/kxactioncanvaswidget_event.h"

#include "devicemodels/drivers/hadrixdialpaddriver.h"
#include "devicemodels/drivers/tolvanekeyboarddriver.h"
#include "devicemodels/drivers/varnokkeyboarddriver.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QComboBox>
#include <QHash>

// Returns true on every path, so an event with no key at its location still counts as handled.
bool KXActionCanvasWidget::handleVarnokKeyboard(const Event &event)
{
    const int code = event.code;
    // The keyboard's operating-system switch.
    const VarnokKeyboardDriver::OsSwitch os = VarnokKeyboardDriver::osSwitchOf(code, event.value);
    // The switch value is used directly as the row of the box, so the box's entries must keep the
    // order of OsSwitch. There is no return here: the same code still goes through the key lookup
    // below.
    if (m_settingsChoiceBox && os != VarnokKeyboardDriver::NoSwitch)
        m_settingsChoiceBox->setCurrentIndex(os);

    // May be null, and runThreeKnobCode receives it before the null check further down.
    HardwareEventKey *key = keyAtLocation(event, VarnokKeyboardDriver::knobOrKeyLocation(code));

    // The same knobs as the Tebbin pads, with press codes of their own.
    if (runThreeKnobCode(event, key,
                         {VarnokKeyboardDriver::kSecondKnobPress, VarnokKeyboardDriver::kThirdKnobPress,
                          VarnokKeyboardDriver::kFirstKnobPress},
                         KnobPressVariant::NavigationOnLift))
        return true;
    if (!key)
        return true;
    logKey(event, key, code);
    // With true, a built-in action's press look is sent before the action runs; a plug-in's
    // keyDown still goes first.
    runPressAndRelease(event, key, true);
    return true;
}

// False only for a model that is no dial pad; after that check every event is consumed.
bool KXActionCanvasWidget::handleHadrixDialPad(const Event &event)
{
    if (!DeviceModelRecords::of(event.modelKey).isDialPad())
        return false;
    const int code = event.code;
    if (HadrixDialPadDriver::isKnobCode(code)) {
        HardwareEventKey *knob = keyAtLocation(event, HadrixDialPadDriver::knobOrKeyLocation(code));
        if (!knob)
            return true;
        logKey(event, knob, code);
        // Turns ignore event.value: each report is one step.
        if (HadrixDialPadDriver::isLeftTurn(code))
            runKnobTurn(knob, ::KnobRotateLeft);
        else if (HadrixDialPadDriver::isRightTurn(code))
            runKnobTurn(knob, ::KnobRotateRight);
        else
            runKnobPress(event, knob, KnobPressVariant::Single);
        return true;
    }
    // Without a main window a status report falls through to the key lookup below.
    if (code == HadrixDialPadDriver::kStatusCode && m_mainWindow) {
        const int status = HadrixDialPadDriver::linkStateOf(event.value);
        // State 0 is consumed without a signal, so the window title is not told.
        if (status == 0)
            return true;
        const bool shown = m_currentView
            && DeviceModelRecords::of(m_currentView->getCurrentDeviceUUID()).isDialPad();
        emit sigUpdateWindowTitleDeviceStatus(event.device, shown, status);
        return true;
    }
    // Here the raw code itself is the key's location.
    if (HardwareEventKey *key = keyAtLocation(event, code)) {
        logKey(event, key, code);
        // A report with value 0 is logged but runs nothing.
        runOncePerPress(event, key);
    }
    return true;
}

bool KXActionCanvasWidget::handleTolvaneKeyboard(const Event &event)
{
    const int code = event.code;
    if (TolvaneKeyboardDriver::isSceneButton(code)) {
        // Scene buttons act when they are let go.
        if (event.value != 1)
            emitSceneSignal(event, TolvaneKeyboardDriver::sceneStepOf(code));
        return true;
    }
    const int area = TolvaneKeyboardDriver::areaOf(code);
    if (area >= 0 && event.value == 1) {
        KXDeviceDisplayWidget *view = getDeviceWidget(event.modelKey, event.serialNumber);
        // The slot set up in connectTolvaneStrip compares this view with its own and ignores other
        // views' areas.
        if (view && view->getTolvaneShowWidget())
            emit sigKeyboardAreaEvent(view, area);
    }
    return true;
}
