// Families of pads with keys only, or keys with a few side buttons and one knob: the 15-
// and 32-key pads, the direct-code pads, Sor-vand, Ravlin, Lorva, the Mundrik group and the
// Obrech and Dunvel pads.
#include "canvas/kxactioncanvaswidget.h"
#include "canvas/kxactioncanvaswidget_event.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/drivers/fendolpaddriver.h"
#include "devicemodels/drivers/lorvapaddriver.h"
#include "devicemodels/drivers/obrechpaddriver.h"
#include "devicemodels/drivers/tazmerpaddriver.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QSet>

using namespace CanvasActionIds;

namespace {

// Turns raw key, side-button and knob reports of the key-centred pads into actions. Each handler
// tests the event's model against a model set, a record flag or an origin and returns false to
// decline it. Past that test it returns true, even when no key is found or nothing runs, so true
// means claimed, not acted on. A claimed code becomes a location or position, the key there is
// looked up and logged, and the report then runs an action or changes scene, page or device mode.
// The model sets are function statics shared by later calls.
const QSet<QString> &pressAndReleaseModels()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid, but records changed after that call would not show up here. The other model sets
    // below work the same way.
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::PressAndReleasePads);
    return keys;
}

const QSet<QString> &sideButtonModels()
{
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::SideButtonPads);
    return keys;
}

const QSet<QString> &fendolButtonModels()
{
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::FendolPads);
    return keys;
}

const QSet<QString> &directCodeModels()
{
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::DirectCodePads);
    return keys;
}

const QSet<QString> &ravlinModels()
{
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::RavlinPads);
    return keys;
}

const QSet<QString> &lorvaModels()
{
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::LorvaScreens);
    return keys;
}

const QSet<QString> &mundrikModels()
{
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::MundrikPads);
    return keys;
}

const QSet<QString> &dunvelModels()
{
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::DunvelV3Line);
    return keys;
}

// The origin is tested first, so hasV2Firmware is asked only for OriginVelkorS models. The answer
// depends on the device as well as the model, so it cannot be one of the static sets above.
bool isNewVelkorS(const QString &modelKey, KXDevice *device)
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginVelkorS
        && !hasV2Firmware(device);
}

// The firmware the reporting device was recorded with; a device never recorded reads the
// line entry of the Mundrik and Dunvel models.
bool mundrikFirmwareFlag(const QString &modelKey, const QString &serialNumber)
{
    return Utilities::Dev_firmware_Ver.forDevice(modelKey, serialNumber);
}

} // namespace

// One report can pass through two stages here: a side button may change the scene or page, and the
// same report then still goes through the key lookup.
bool KXActionCanvasWidget::handleFifteenKeyPad(const Event &event)
{
    const QString &model = event.modelKey;
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(model);
    const bool newVelkorS = isNewVelkorS(model, event.device);
    if (!(newVelkorS || DeviceModelRecords::of(model).decodesFifteenKeys()))
        return false;

    // Value 0 skips the switch, so lifting a side button does not change the scene or page a
    // second time.
    if ((sideButtonModels().contains(model) || origin == OriginTazmer) && TazmerPadDriver::isSideButton(event.code)
        && event.value != 0) {
        // The toggle setting helps decide what a side button means. It is read anew for each such
        // report, so a changed setting applies from the next one.
        switch (TazmerPadDriver::sideButton(event.code, Utilities::getTazmerToggleSwitch())) {
        case TazmerPadDriver::kScenePrevious: emitSceneSignal(event, -1); break;
        case TazmerPadDriver::kSceneFirst: emitSceneSignal(event, 0); break;
        case TazmerPadDriver::kSceneNext: emitSceneSignal(event, 1); break;
        case TazmerPadDriver::kPagePrevious: gotoPreviousPage(event.device); break;
        case TazmerPadDriver::kPageFirst: gotoPage(event.device, 1); break;
        case TazmerPadDriver::kPageNext: gotoNextPage(event.device); break;
        default: break;
        }
    }

    HardwareEventKey *key = keyAtLocation(event, Utilities::mapToSoftwareLocation(model, event.code));
    if (!key)
        return true;
    logKey(event, key, key->getLocation());
    if (!(newVelkorS || pressAndReleaseModels().contains(model) || origin == OriginTazmer)) {
        // Pads whose every report is a step of its own: the press runs it.
        runOncePerPress(event, key);
        return true;
    }

    // buttonOf gives 0 for a code that is no button; such codes go on to runPressAndRelease below.
    const int button = FendolPadDriver::buttonOf(event.code);
    if (fendolButtonModels().contains(model) && button != 0) {
        HardwareEventKey *buttonKey = keyAtPosition(event, FendolPadDriver::buttonKeyPosition(button));
        if (event.value == 1) {
            // The key found through the mapped code decides whether the button acts as a key,
            // while the action itself runs on the key at the button's position.
            if (key->haveAction()) {
                logText(QStringLiteral("Button %1 pressed").arg(button));
                if (buttonKey)
                    buttonKey->performActionKeyDown();
            } else {
                // Button 1 gives -1, button 2 gives 0 and button 3 gives 1, the same previous,
                // first and next steps that the side buttons send above.
                emitSceneSignal(event, button - 2);
            }
        } else if (event.value == 0) {
            logText(QStringLiteral("Button %1 released").arg(button));
            if (buttonKey)
                buttonKey->performActionKeyUp();
        }
        return true;
    }
    runPressAndRelease(event, key, false);
    return true;
}

// The reported code is itself the key location here, so it is looked up without
// mapToSoftwareLocation.
bool KXActionCanvasWidget::handleDirectCodePad(const Event &event)
{
    if (!directCodeModels().contains(event.modelKey))
        return false;
    if (HardwareEventKey *key = keyAtLocation(event, event.code)) {
        logKey(event, key, event.code);
        // A trigger shows its next state at once.
        if (runOncePerPress(event, key) && key->getActionUUID() == kActionTrigger) {
            key->updateThisPixmap();
            key->sendThisPixmap();
        }
    }
    return true;
}

// Same path as handleDirectCodePad, except that the family is chosen by a record flag and no
// trigger redraw follows the action.
bool KXActionCanvasWidget::handleSorvandPad(const Event &event)
{
    if (!DeviceModelRecords::of(event.modelKey).decodesSorDashVandKeys())
        return false;
    if (HardwareEventKey *key = keyAtLocation(event, event.code)) {
        logKey(event, key, event.code);
        runOncePerPress(event, key);
    }
    return true;
}

bool KXActionCanvasWidget::handleRavlinPad(const Event &event)
{
    if (!ravlinModels().contains(event.modelKey))
        return false;
    // Codes outside 1 to 15 are claimed but dropped before the lookup: code 16 returns true and
    // touches no key.
    if (event.code < 1 || event.code > 15)
        return true;
    if (HardwareEventKey *key = keyAtLocation(event, event.code)) {
        logKey(event, key, event.code);
        runOncePerPress(event, key);
    }
    return true;
}

bool KXActionCanvasWidget::handleLorvaPad(const Event &event)
{
    if (!lorvaModels().contains(event.modelKey))
        return false;
    // A mode report is told apart by its value, not its code, so this test must come before the
    // code is read as a key or knob. With no view for the device the report is still claimed.
    if (event.value == LorvaPadDriver::kModeReportValue) {
        if (KXDeviceDisplayWidget *view = getDeviceWidget(event.modelKey, event.serialNumber))
            emit sigDeviceModeReport(view, event.code, LorvaPadDriver::kModeReportValue);
        return true;
    }
    const int location = LorvaPadDriver::keyLocationOf(event.code);
    HardwareEventKey *key = nullptr;
    if (LorvaPadDriver::isKeyLocation(location)) {
        key = keyAtLocation(event, location);
        if (key)
            logKey(event, key, location);
    }
    // Knob codes return inside this block, so press and release handling further down is reached
    // only by codes that are not the knob's.
    if (LorvaPadDriver::isKnobCode(event.code)) {
        HardwareEventKey *knob = keyAtLocation(event, LorvaPadDriver::kKnobLocation);
        if (event.code == LorvaPadDriver::kKnobPress) {
            logText(QStringLiteral("Knob pressed"));
            if (!knob)
                return true;
            // Values 1 and 2 only change how the knob is shown: 1 passes true to onKeyDown, 2
            // passes false. No action runs yet.
            if (event.value == 1 || event.value == 2) {
                knob->onKeyDown(event.value == 1);
                knob->sendThisPixmap();
            } else if (event.value == 0) {
                // The press runs when the knob is lifted.
                knob->onKeyDown(false);
                knob->sendThisPixmap();
                knob->performActionKnob(::KnobPress, false, QString());
            }
        } else {
            // Press was handled above, so a knob code other than kKnobLeft counts as a clockwise
            // turn.
            const bool left = event.code == LorvaPadDriver::kKnobLeft;
            logText(left ? QStringLiteral("Knob CCW") : QStringLiteral("Knob CW"));
            runKnobTurn(knob, left ? ::KnobRotateLeft : ::KnobRotateRight);
        }
        return true;
    }
    if (key)
        runPressAndRelease(event, key, true);
    return true;
}

// Finds the view by the identity of its device object rather than by model and serial number, and
// signals the first match only. If no view shows the device, nothing is emitted.
void KXActionCanvasWidget::changeModeOfDeviceView(const Event &event, int code)
{
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        if (view->getCurrentDevice().data() == event.device) {
            emit sigDeviceModeReport(view, code, event.value);
            return;
        }
    }
}

bool KXActionCanvasWidget::handleMundrikPad(const Event &event)
{
    const QString &model = event.modelKey;
    // A Mundrik model whose firmware flag is set is declined here and taken by handleObrechPad,
    // unless its record has decodesMundrikKeysAlways, which overrides the flag.
    if (!((mundrikModels().contains(model) && !mundrikFirmwareFlag(event.modelKey, event.serialNumber))
        || DeviceModelRecords::of(model).decodesMundrikKeysAlways()))
        return false;
    if (ObrechPadDriver::isKeyCode(event.code)) {
        if (HardwareEventKey *key = keyAtPosition(event, ObrechPadDriver::keyPositionOf(event.code))) {
            logKey(event, key, event.code);
            // The key is redrawn only when runOncePerPress returns true, so other reports leave
            // its picture alone.
            if (runOncePerPress(event, key)) {
                key->updateThisPixmap();
                key->sendThisPixmap();
            }
        }
    } else if (ObrechPadDriver::isMundrikModeCode(event.code)) {
        changeModeOfDeviceView(event, event.code);
    }
    return true;
}

bool KXActionCanvasWidget::handleObrechPad(const Event &event)
{
    const QString &model = event.modelKey;
    const bool obrech = DeviceDatasheet::getOriginType(model) == OriginObrech;
    // The flag here is the opposite of the one handleMundrikPad tests, so the two conditions must
    // be changed together. Dunvel models need the flag as well; Obrech models do not.
    if (!(obrech || (mundrikFirmwareFlag(event.modelKey, event.serialNumber) && (mundrikModels().contains(model) || dunvelModels().contains(model)))))
        return false;
    if (ObrechPadDriver::isKeyCode(event.code)) {
        HardwareEventKey *key = keyAtPosition(event, ObrechPadDriver::keyPositionOf(event.code));
        if (!key)
            return true;
        logKey(event, key, event.code);
        // A key without an action shows no pressed state either, as this return comes before
        // onKeyDown.
        if (!key->haveAction())
            return true;
        if (event.value == 1 || event.value == 2) {
            key->onKeyDown(event.value == 1);
            key->sendThisPixmap();
        } else if (event.value == 0) {
            // The action runs once, on release.
            key->onKeyDown(false);
            runOneShot(key);
            key->updateThisPixmap();
            key->sendThisPixmap();
        }
        return true;
    }
    // Models with these buttons return from this block whatever the code, so they do not reach the
    // Mundrik mode step at the end.
    if (DeviceModelRecords::of(model).hasObrechModeButtons()) {
        if (ObrechPadDriver::isModeCode(event.code)) {
            changeModeOfDeviceView(event, event.code);
            event.device->noteUserActivity(-1);
        } else if (ObrechPadDriver::isPageCode(event.code)) {
            event.device->noteUserActivity(-1);
            // Page changes are requested through the key at position 0, so without a key there the
            // page stays as it is, though the activity has already been noted.
            if (HardwareEventKey *first = keyAtPosition(event, 0)) {
                if (event.code == ObrechPadDriver::kPreviousPageCode)
                    first->requestPreviousPage();
                else
                    first->requestNextPage();
            }
        }
        return true;
    }
    if (ObrechPadDriver::isMundrikModeCode(event.code) && mundrikFirmwareFlag(event.modelKey, event.serialNumber)) {
        changeModeOfDeviceView(event, event.code);
        event.device->noteUserActivity(-1);
    }
    return true;
}
