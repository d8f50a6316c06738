// Families of pads with knobs: the Tebbin three-knob pads, the Grelp pads, the Pirrel and
// Pirrel Pro touch-strip pads, the Nevrok pad and the Dresk six-knob pad.
#include "canvas/kxactioncanvaswidget.h"
#include "canvas/kxactioncanvaswidget_event.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/drivers/dreskpaddriver.h"
#include "devicemodels/drivers/grelppaddriver.h"
#include "devicemodels/drivers/nevrokpaddriver.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/drivers/tebbinpaddriver.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QSet>

// Handles pads that mix keys, knobs, buttons and touch strips by sorting each report code into one
// of those groups. Side buttons and strip codes are tested first, then knob codes, and what
// remains is looked up as a key. Knobs are mostly described by KnobCode tables, which runKnobCode
// searches before handing the key to runKnobPress or runKnobTurn; the Tebbin pads use
// runThreeKnobCode instead. The handlers return true once they claim a report, even if no key is
// found. The Grelp handler and the Pirrel handler in its pro form do no model test, so their
// caller must pick the device first.
bool KXActionCanvasWidget::handleTebbinPad(const Event &event, bool v25)
{
    const DeviceModelRecord &record = DeviceModelRecords::of(event.modelKey);
    if (!(v25 ? record.isTebbinV25Pad() : record.isTebbinPad()))
        return false;
    const int code = event.code;
    const int location = TebbinPadDriver::knobOrKeyLocation(code);
    // A button number of 0 means the code is no button, and the block is skipped. Button keys sit
    // right after position 5: button 1 is at position 6, button 2 at 7 and button 3 at 8.
    if (const int button = TebbinPadDriver::buttonOf(code)) {
        // Looked up only by the models whose buttons are keys.
        const auto buttonKey = [&] { return keyAtPosition(event, 5 + button); };
        const QString pressedText = QStringLiteral("Button %1 pressed").arg(button);
        if (!v25) {
            const bool oneShotModel = DeviceModelRecords::of(event.modelKey).hasOneShotButtons();
            // Button 1 is logged only on one-shot models, further down; buttons above 1 are logged
            // on both kinds.
            if (button > 1)
                logText(pressedText);
            if (oneShotModel) {
                if (button == 1)
                    logText(pressedText);
                if (HardwareEventKey *key = buttonKey())
                    runOncePerPress(event, key);
            } else if (event.value != 0) {
                // Button 1 gives -1, button 2 gives 0 and button 3 gives 1. Value 0 is left out,
                // so the scene changes on the press and not again on the release.
                emitSceneSignal(event, button - 2);
            }
            return true;
        }
        const bool oldFirmware = Utilities::isVersionInRange(event.device->getFirmwareVersion(),
                                                             QStringLiteral("00.000"), QStringLiteral("02.010"), true,
                                                             true);
        // This case must come before the hasTebbinButtonKeys test: with older firmware these
        // models run the button through runOncePerPress and return, instead of using separate down
        // and up actions.
        if (oldFirmware
            && DeviceModelRecords::of(event.modelKey).hasButtonKeysWithOlderFirmware()) {
            logText(pressedText);
            if (HardwareEventKey *key = buttonKey())
                runOncePerPress(event, key);
            return true;
        }
        // With button keys, value 1 runs the down action and value 0 the up action. Without them a
        // press does nothing.
        const bool buttonKeys = record.hasTebbinButtonKeys();
        if (event.value == 1 && buttonKeys) {
            logText(pressedText);
            if (HardwareEventKey *key = buttonKey())
                key->performActionKeyDown();
        } else if (event.value == 0) {
            if (buttonKeys) {
                logText(QStringLiteral("Button %1 released").arg(button));
                if (HardwareEventKey *key = buttonKey())
                    key->performActionKeyUp();
            } else {
                // Unlike the branch for pads that are not v25, the scene changes here on value 0,
                // when the button is lifted.
                emitSceneSignal(event, button - 2);
            }
        }
        return true;
    }

    // The key may be null at this point. The null test waits until after the knob codes, so a knob
    // code is logged and claimed even when its location holds no key.
    HardwareEventKey *key = keyAtLocation(event, location);

    // The order of the press codes matters, because runThreeKnobCode picks the log text by index:
    // the second knob comes first and logs as 0x33, the third as 0x34 and the first as 0x35.
    if (runThreeKnobCode(event, key,
                         {TebbinPadDriver::kSecondKnobPress, TebbinPadDriver::kThirdKnobPress,
                          TebbinPadDriver::kFirstKnobPress},
                         v25 ? KnobPressVariant::WithEffect : KnobPressVariant::Single))
        return true;

    if (!key)
        return true;
    logKey(event, key, location);
    if (v25)
        runPressAndRelease(event, key, true);
    else
        runOncePerPress(event, key);
    return true;
}

// The lock query is optional, so it is tested for being set before it is called. While it reports
// a lock, the event is claimed and dropped, including knob turns. No path here returns false.
bool KXActionCanvasWidget::handleGrelpPad(const Event &event)
{
    if (m_screenLockQuery && m_screenLockQuery())
        return true;
    using G = GrelpPadDriver;
    // These rows hold a location in the column field and -1 in the row field. They must not go
    // through runKnobCode, which would read the two as coordinates. A kind of -1 marks a press,
    // and only press texts carry a %1.
    static const QList<KnobCode> knobs = {
        {G::kKnob3.press, "Knob 3 %1", G::kKnob3Location, -1, -1},
        {G::kKnob2.press, "Knob 2 %1", G::kKnob2Location, -1, -1},
        {G::kKnob1.press, "Knob 1 %1", G::kKnob1Location, -1, -1},
        {G::kKnob2.left, "Knob 2 CCW", G::kKnob2Location, -1, ::KnobRotateLeft},
        {G::kKnob2.right, "Knob 2 CW", G::kKnob2Location, -1, ::KnobRotateRight},
        {G::kKnob3.left, "Knob 3 CCW", G::kKnob3Location, -1, ::KnobRotateLeft},
        {G::kKnob3.right, "Knob 3 CW", G::kKnob3Location, -1, ::KnobRotateRight},
        {G::kKnob1.left, "Knob 1 CCW", G::kKnob1Location, -1, ::KnobRotateLeft},
        {G::kKnob1.right, "Knob 1 CW", G::kKnob1Location, -1, ::KnobRotateRight}};
    for (const KnobCode &knob : knobs) {
        if (knob.code != event.code)
            continue;
        // The column field is used directly as the location, without the coordinate step the other
        // tables need.
        HardwareEventKey *key = keyAtLocation(event, knob.column);
        if (knob.kind < 0) {
            // Press rows match on the way down and on the way up, so the text is filled from
            // event.pressed: "Knob 3 %1" becomes "Knob 3 down" or "Knob 3 up".
            logText(QString::fromLatin1(knob.log).arg(event.pressed ? QStringLiteral("down") : QStringLiteral("up")));
            runKnobPress(event, key, KnobPressVariant::PressAndLift);
        } else {
            logText(QString::fromLatin1(knob.log));
            runKnobTurn(key, knob.kind);
        }
        return true;
    }
    // Only codes missing from the knob table get here, so a code listed there is never mapped to a
    // key.
    HardwareEventKey *key = keyAtLocation(event, Utilities::mapToSoftwareLocation(event.modelKey, event.code));
    if (!key)
        return true;
    logKey(event, key, key->getLocation());
    if (DeviceModelRecords::of(event.modelKey).isGrelpScreen())
        runPressAndRelease(event, key, false);
    else
        runOncePerPress(event, key);
    return true;
}

// With pro set, the model record is not consulted and the report is claimed on every path.
bool KXActionCanvasWidget::handlePirrelPad(const Event &event, bool pro)
{
    if (!pro && !DeviceModelRecords::of(event.modelKey).isPirrelPad())
        return false;
    // Both the view and its strip widget can be missing. The strip signals below are then left
    // out, but their reports are still claimed and do not turn into key presses.
    KXDeviceDisplayWidget *view = getDeviceWidget(event.modelKey, event.serialNumber);
    QWidget *strip = view ? view->getTouchBarWidget() : nullptr;
    const bool stripMode = Utilities::isTouchBarMode(event.modelKey, event.serialNumber);
    const int code = event.code;

    // The pro form honours the slide setting; the plain form takes slides regardless. A pro slide
    // with the setting off is not claimed here and goes on to the tests below.
    if (PirrelStripDriver::isSlide(code) && (!pro || m_touchSlideEnabled)) {
        // The last argument tells whether strip mode is on, as 1 or 0. The strip signal further
        // down sends the event's own value in that place.
        if (strip)
            emit sigTouchStripEvent(view, code, stripMode ? 1 : 0);
        return true;
    }
    // This must stay ahead of the knob table and the key lookup, since in strip mode the covered
    // codes are swallowed and touches go to the strip instead of to keys.
    if (stripMode) {
        if (PirrelStripDriver::isCoveredByStripMode(code))
            return true;
        if ((code == PirrelStripDriver::kStripTouch && (!pro || m_touchSlideEnabled))
            || PirrelStripDriver::isStripArea(code)) {
            if (strip)
                emit sigTouchStripEvent(view, code, event.value);
            return true;
        }
    }

    // Applies to the physical knobs only; touching the screen area of a knob uses Single in both
    // forms.
    const KnobPressVariant press = pro ? KnobPressVariant::NavigationOnPress : KnobPressVariant::Single;
    using P = PirrelStripDriver;
    // Column and row are coordinates that runKnobCode turns into a location for the model. Built
    // once, on the first call, and shared by plain and pro pads.
    static const QList<KnobCode> knobs = {
        {P::kKnob3.press, "Knob 3 pressed", P::knobColumn(3), P::kKnobRow, -1},
        {P::kKnob2.press, "Knob 2 pressed", P::knobColumn(2), P::kKnobRow, -1},
        {P::kKnob4.press, "Knob 4 pressed", P::knobColumn(4), P::kKnobRow, -1},
        {P::kKnob1.press, "Knob 1 pressed", P::knobColumn(1), P::kKnobRow, -1},
        {P::kKnob2.left, "Knob 2 CCW", P::knobColumn(2), P::kKnobRow, ::KnobRotateLeft},
        {P::kKnob2.right, "Knob 2 CW", P::knobColumn(2), P::kKnobRow, ::KnobRotateRight},
        {P::kKnob4.left, "Knob 4 CCW", P::knobColumn(4), P::kKnobRow, ::KnobRotateLeft},
        {P::kKnob4.right, "Knob 4 CW", P::knobColumn(4), P::kKnobRow, ::KnobRotateRight},
        {P::kKnob3.left, "Knob 3 CCW", P::knobColumn(3), P::kKnobRow, ::KnobRotateLeft},
        {P::kKnob3.right, "Knob 3 CW", P::knobColumn(3), P::kKnobRow, ::KnobRotateRight},
        {P::kKnob1.left, "Knob 1 CCW", P::knobColumn(1), P::kKnobRow, ::KnobRotateLeft},
        {P::kKnob1.right, "Knob 1 CW", P::knobColumn(1), P::kKnobRow, ::KnobRotateRight}};
    if (runKnobCode(event, knobs, press))
        return true;
    if (P::isSwipe(code)) {
        // A swipe acts only with sliding enabled and outside strip mode. Otherwise it is still
        // claimed, so it cannot reach the key lookup at the end.
        if (m_touchSlideEnabled && !stripMode) {
            const bool left = code == P::kSwipeLeft;
            logText(left ? QStringLiteral("Touchscreen swipe left") : QStringLiteral("Touchscreen swipe right"));
            // The setting is kept per serial number: 0 makes a swipe change the scene, another
            // value makes it change the page. Left means previous in both cases, as page back or
            // scene step -1.
            if (Utilities::getSlideSwitchMode(event.serialNumber) != 0) {
                if (left)
                    gotoPreviousPage(event.device);
                else
                    gotoNextPage(event.device);
            } else {
                emitSceneSignal(event, left ? -1 : 1);
            }
        }
        return true;
    }
    // A result of 0 means the code is no knob touch. With touch clicks disabled the touch is
    // claimed without running anything.
    if (const int knobNumber = P::touchedKnobOf(code)) {
        if (m_touchClickEnabled) {
            logText(QStringLiteral("Knob %1 touchscreen pressed").arg(knobNumber));
            // A touch resolves to the same column and row as the knob's own table rows, so it runs
            // the key that pressing that knob would run.
            HardwareEventKey *knob = knobAtCoordinate(event, P::knobColumn(knobNumber), P::kKnobRow);
            runKnobPress(event, knob, KnobPressVariant::Single);
        }
        return true;
    }

    runKeypadOrOneShot(event);
    return true;
}

bool KXActionCanvasWidget::handleNevrokPad(const Event &event)
{
    if (!DeviceModelRecords::of(event.modelKey).decodesNevrokKeys())
        return false;
    using N = NevrokPadDriver;
    // Same row layout as the Pirrel table: code, log text, column, row and kind, where -1 in the
    // last field marks a press.
    static const QList<KnobCode> knobs = {
        {N::kKnob3.press, "Knob 3 pressed", N::kKnob3Column, N::kKnobRow, -1},
        {N::kKnob2.press, "Knob 2 pressed", N::kKnob2Column, N::kKnobRow, -1},
        {N::kKnob4.press, "Knob 4 pressed", N::kKnob4Column, N::kKnobRow, -1},
        {N::kKnob1.press, "Knob 1 pressed", N::kKnob1Column, N::kKnobRow, -1},
        {N::kKnob2.left, "Knob 2 CCW", N::kKnob2Column, N::kKnobRow, ::KnobRotateLeft},
        {N::kKnob2.right, "Knob 2 CW", N::kKnob2Column, N::kKnobRow, ::KnobRotateRight},
        {N::kKnob4.left, "Knob 4 CCW", N::kKnob4Column, N::kKnobRow, ::KnobRotateLeft},
        {N::kKnob4.right, "Knob 4 CW", N::kKnob4Column, N::kKnobRow, ::KnobRotateRight},
        {N::kKnob3.left, "Knob 3 CCW", N::kKnob3Column, N::kKnobRow, ::KnobRotateLeft},
        {N::kKnob3.right, "Knob 3 CW", N::kKnob3Column, N::kKnobRow, ::KnobRotateRight},
        {N::kKnob1.left, "Knob 1 CCW", N::kKnob1Column, N::kKnobRow, ::KnobRotateLeft},
        {N::kKnob1.right, "Knob 1 CW", N::kKnob1Column, N::kKnobRow, ::KnobRotateRight}};
    // Knobs go first; a code found in the table does not reach runKeypadOrOneShot.
    if (runKnobCode(event, knobs, KnobPressVariant::Single))
        return true;
    runKeypadOrOneShot(event);
    return true;
}

bool KXActionCanvasWidget::handleDreskPad(const Event &event)
{
    if (!DeviceModelRecords::of(event.modelKey).decodesDreskKeys())
        return false;
    using D = DreskPadDriver;
    // Each of the six knobs has three rows, for press, left and right. The rows of one knob must
    // share its column and row, or its turns would reach another key than its press.
    static const QList<KnobCode> knobs = {
        {D::kKnobJ5.codes.press, "J5 knob pressed", D::kKnobJ5.column, D::kKnobJ5.row, -1},
        {D::kKnobJ5.codes.left, "J5 knob CCW", D::kKnobJ5.column, D::kKnobJ5.row, ::KnobRotateLeft},
        {D::kKnobJ5.codes.right, "J5 knob CW", D::kKnobJ5.column, D::kKnobJ5.row, ::KnobRotateRight},
        {D::kKnobJ6.codes.press, "J6 knob pressed", D::kKnobJ6.column, D::kKnobJ6.row, -1},
        {D::kKnobJ6.codes.left, "J6 knob CCW", D::kKnobJ6.column, D::kKnobJ6.row, ::KnobRotateLeft},
        {D::kKnobJ6.codes.right, "J6 knob CW", D::kKnobJ6.column, D::kKnobJ6.row, ::KnobRotateRight},
        {D::kKnobJ7.codes.press, "J7 knob pressed", D::kKnobJ7.column, D::kKnobJ7.row, -1},
        {D::kKnobJ7.codes.left, "J7 knob CCW", D::kKnobJ7.column, D::kKnobJ7.row, ::KnobRotateLeft},
        {D::kKnobJ7.codes.right, "J7 knob CW", D::kKnobJ7.column, D::kKnobJ7.row, ::KnobRotateRight},
        {D::kKnobJ8.codes.press, "J8 knob pressed", D::kKnobJ8.column, D::kKnobJ8.row, -1},
        {D::kKnobJ8.codes.left, "J8 knob CCW", D::kKnobJ8.column, D::kKnobJ8.row, ::KnobRotateLeft},
        {D::kKnobJ8.codes.right, "J8 knob CW", D::kKnobJ8.column, D::kKnobJ8.row, ::KnobRotateRight},
        {D::kKnobJ9.codes.press, "J9 knob pressed", D::kKnobJ9.column, D::kKnobJ9.row, -1},
        {D::kKnobJ9.codes.left, "J9 knob CCW", D::kKnobJ9.column, D::kKnobJ9.row, ::KnobRotateLeft},
        {D::kKnobJ9.codes.right, "J9 knob CW", D::kKnobJ9.column, D::kKnobJ9.row, ::KnobRotateRight},
        {D::kKnobJ10.codes.press, "J10 knob pressed", D::kKnobJ10.column, D::kKnobJ10.row, -1},
        {D::kKnobJ10.codes.left, "J10 knob CCW", D::kKnobJ10.column, D::kKnobJ10.row, ::KnobRotateLeft},
        {D::kKnobJ10.codes.right, "J10 knob CW", D::kKnobJ10.column, D::kKnobJ10.row, ::KnobRotateRight}};
    if (runKnobCode(event, knobs, KnobPressVariant::Single))
        return true;
    HardwareEventKey *key = keyAtLocation(event, Utilities::mapToSoftwareLocation(event.modelKey, event.code));
    if (!key)
        return true;
    logKey(event, key, key->getLocation());
    // The choice is made by key location, not by controller name as in runKeypadOrOneShot, which
    // is why this pad does the last step itself.
    if (DreskPadDriver::actsOncePerPress(key->getLocation()))
        runOncePerPress(event, key);
    else
        runPressAndRelease(event, key, true);
    return true;
}

// ---- Shared steps of the knob families

bool KXActionCanvasWidget::runThreeKnobCode(const Event &event, HardwareEventKey *key,
                                            const std::array<int, 3> &pressCodes, KnobPressVariant press)
{
    // Entry i goes with pressCodes[i], so this list and the array built by the caller must keep
    // the same order and length. With the codes from handleTebbinPad, the third knob's press is at
    // index 1 and logs "0x34 knob pressed".
    static const char *const pressTexts[] = {"0x33 knob pressed", "0x34 knob pressed", "0x35 knob pressed"};
    for (int i = 0; i < 3; ++i) {
        if (event.code == pressCodes[size_t(i)]) {
            logText(QString::fromLatin1(pressTexts[i]));
            runKnobPress(event, key, press);
            return true;
        }
    }
    // The turn codes are the Tebbin pads' (the keyboards share them).
    using T = TebbinPadDriver;
    // Filled once, on the first call. The turn codes must differ from one another, as a hash keeps
    // one entry per code and a repeated code would lose one of its meanings.
    static const QHash<int, QPair<const char *, int>> turns = {
        {T::kFirstKnobLeft, {"0x50 knob CCW", ::KnobRotateLeft}},
        {T::kFirstKnobRight, {"0x51 knob CW", ::KnobRotateRight}},
        {T::kThirdKnobLeft, {"0x60 knob CCW", ::KnobRotateLeft}},
        {T::kThirdKnobRight, {"J10 knob CW", ::KnobRotateRight}},
        {T::kSecondKnobLeft, {"0x90 knob CCW", ::KnobRotateLeft}},
        {T::kSecondKnobRight, {"0x91 knob CW", ::KnobRotateRight}}};
    // A code that is neither press nor turn returns false, which lets the caller go on to treat it
    // as a normal key. constFind looks the code up without adding an entry.
    const auto turn = turns.constFind(event.code);
    if (turn == turns.cend())
        return false;
    // The iterator gives access to the stored pair: first is the log text, second the turn
    // direction.
    logText(QString::fromLatin1(turn->first));
    runKnobTurn(key, turn->second);
    return true;
}

// Goes through the model's own layout, so the same column and row can mean a different location on
// another model.
HardwareEventKey *KXActionCanvasWidget::knobAtCoordinate(const Event &event, int column, int row) const
{
    return keyAtLocation(event, Utilities::getLocationByCoordinates(event.modelKey, column, row));
}

// Searches the table in order and stops at the first row with the event's code. Returns true for a
// match even when no key sits at the coordinates, and false only when no row matches, so the
// caller can try the code as a key.
bool KXActionCanvasWidget::runKnobCode(const Event &event, const QList<KnobCode> &table, KnobPressVariant press)
{
    for (const KnobCode &knob : table) {
        if (knob.code != event.code)
            continue;
        logText(QString::fromLatin1(knob.log));
        // The key is looked up only after a match, so a report that is no knob code costs no
        // coordinate lookup.
        HardwareEventKey *key = knobAtCoordinate(event, knob.column, knob.row);
        // The press marker is a negative kind, so the turn kinds used in the tables have to be
        // zero or more.
        if (knob.kind < 0)
            runKnobPress(event, key, press);
        else
            runKnobTurn(key, knob.kind);
        return true;
    }
    return false;
}

// Last step for the Pirrel and Nevrok pads, called after their knob and strip codes have been
// ruled out. It returns nothing because the callers claim the report either way, also when the
// mapped location has no key.
void KXActionCanvasWidget::runKeypadOrOneShot(const Event &event)
{
    HardwareEventKey *key = keyAtLocation(event, Utilities::mapToSoftwareLocation(event.modelKey, event.code));
    if (!key)
        return;
    logKey(event, key, key->getLocation());
    // Keys get press and release; knobs and strip items one step per report.
    if (key->getController() == QLatin1String("Keypad"))
        runPressAndRelease(event, key, true);
    else
        runOncePerPress(event, key);
}
