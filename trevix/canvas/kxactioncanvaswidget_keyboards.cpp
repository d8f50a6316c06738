// Keyboards and the dial pad: the Varnok Pro keyboards (operating-system switch, knobs and
// keys), the Hadrix dial pad (knobs, keys, link state) and the Tolvane keyboard (scene
// buttons, keyboard areas).
#include "canvas/kxactioncanvaswidget.h"
#include "canvas/kxactioncanvaswidget_event.h"

#include "devicemodels/modelkeys.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QComboBox>
#include <QHash>

bool KXActionCanvasWidget::handleVarnokKeyboard(const Event &event)
{
    const int code = event.code;
    // The keyboard's operating-system switch: "WI" and "MA".
    if (m_settingsChoiceBox) {
        if (code == 87 && event.value == 73)
            m_settingsChoiceBox->setCurrentIndex(0);
        else if (code == 77 && event.value == 65)
            m_settingsChoiceBox->setCurrentIndex(1);
    }

    const int c = code - 37;
    int location = code;
    if (c == 0 || c == 43 || c == 44)
        location = 7;
    else if (c == 11 || c == 59 || c == 60)
        location = 9;
    else if (c == 12 || code == 144 || code == 145)
        location = 8;
    HardwareEventKey *key = keyAtLocation(event, location);

    // The same knobs as the Tebbin pads; their press codes are 49, 48 and 37.
    if (runThreeKnobCode(event, key, {49, 48, 37}, KnobPressVariant::NavigationOnLift))
        return true;
    if (!key)
        return true;
    logKey(event, key, code);
    runPressAndRelease(event, key, true);
    return true;
}

bool KXActionCanvasWidget::handleHadrixDialPad(const Event &event)
{
    if (event.modelKey != QLatin1String(ModelKeys::OrvoHadrixDialpod))
        return false;
    const int code = event.code;
    if (code == 4 || code == 80 || code == 81 || code == 96 || code == 97) {
        HardwareEventKey *knob = keyAtLocation(event, code == 96 || code == 97 ? 5 : 4);
        if (!knob)
            return true;
        logKey(event, knob, code);
        if (code == 80 || code == 96)
            runKnobTurn(knob, ::KnobRotateLeft);
        else if (code == 81 || code == 97)
            runKnobTurn(knob, ::KnobRotateRight);
        else
            runKnobPress(event, knob, KnobPressVariant::Single);
        return true;
    }
    if (code == 0 && m_mainWindow) {
        int status = 0;
        if (event.value == 'C')
            status = 3;
        else if (event.value == 'D')
            status = 1;
        else if (event.value == 'S')
            status = 2;
        else
            return true;
        const bool shown = m_currentView
            && m_currentView->getCurrentDeviceUUID() == QLatin1String(ModelKeys::OrvoHadrixDialpod);
        emit sigUpdateWindowTitleDeviceStatus(event.device, shown, status);
        return true;
    }
    if (HardwareEventKey *key = keyAtLocation(event, code)) {
        logKey(event, key, code);
        runOncePerPress(event, key);
    }
    return true;
}

bool KXActionCanvasWidget::handleTolvaneKeyboard(const Event &event)
{
    const int code = event.code;
    if (code == 177 || code == 178 || code == 179) {
        // Scene buttons act when they are let go.
        if (event.value != 1)
            emitSceneSignal(event, code == 177 ? -1 : (code == 178 ? 1 : 0));
        return true;
    }
    if ((code == 'L' || code == 'M' || code == 'R') && event.value == 1) {
        KXDeviceDisplayWidget *view = getDeviceWidget(event.modelKey, event.serialNumber);
        if (view && view->getTolvaneShowWidget())
            emit sigKeyboardAreaEvent(view, code == 'L' ? 0 : (code == 'M' ? 1 : 2));
    }
    return true;
}
