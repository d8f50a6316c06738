// Families of pads with knobs: the Tebbin three-knob pads, the Grelp pads, the Pirrel and
// Pirrel Pro touch-strip pads, the Nevrok pad and the Dresk six-knob pad.
#include "canvas/kxactioncanvaswidget.h"
#include "canvas/kxactioncanvaswidget_event.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/drivers/tebbinpaddriver.h"
#include "devicemodels/modelkeys.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QSet>

bool KXActionCanvasWidget::handleTebbinPad(const Event &event, bool v25)
{
    const DeviceModelRecord &record = DeviceModelRecords::of(event.modelKey);
    if (!(v25 ? record.isTebbinV25Pad() : record.isTebbinPad()))
        return false;
    const int code = event.code;
    const int location = TebbinPadDriver::knobOrKeyLocation(code);
    if (const int button = TebbinPadDriver::buttonOf(code)) {
        // Looked up only by the models whose buttons are keys.
        const auto buttonKey = [&] { return keyAtPosition(event, 5 + button); };
        const QString pressedText = QStringLiteral("Button %1 pressed").arg(button);
        if (!v25) {
            const bool oneShotModel =
                event.modelKey == QLatin1String(ModelKeys::OrvoTebbin)
                    || event.modelKey == QLatin1String(ModelKeys::OrvoTebbinE);
            if (button > 1)
                logText(pressedText);
            if (oneShotModel) {
                if (button == 1)
                    logText(pressedText);
                if (HardwareEventKey *key = buttonKey())
                    runOncePerPress(event, key);
            } else if (event.value != 0) {
                emitSceneSignal(event, button - 2);
            }
            return true;
        }
        const bool oldFirmware = Utilities::isVersionInRange(event.device->getFirmwareVersion(),
                                                             QStringLiteral("00.000"), QStringLiteral("02.010"), true,
                                                             true);
        if (oldFirmware
            && (event.modelKey == QLatin1String(ModelKeys::OrvoTebbinWithBlank)
                || event.modelKey == QLatin1String(ModelKeys::OrvoTebbinEWithBlank))) {
            logText(pressedText);
            if (HardwareEventKey *key = buttonKey())
                runOncePerPress(event, key);
            return true;
        }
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
                emitSceneSignal(event, button - 2);
            }
        }
        return true;
    }

    HardwareEventKey *key = keyAtLocation(event, location);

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

bool KXActionCanvasWidget::handleGrelpPad(const Event &event)
{
    if (m_screenLockQuery && m_screenLockQuery())
        return true;
    static const QList<KnobCode> knobs = {
        {51, "Knob 3 %1", 17, -1, -1},          {53, "Knob 2 %1", 16, -1, -1},
        {55, "Knob 1 %1", 18, -1, -1},          {80, "Knob 2 CCW", 16, -1, ::KnobRotateLeft},
        {81, "Knob 2 CW", 16, -1, ::KnobRotateRight},   {144, "Knob 3 CCW", 17, -1, ::KnobRotateLeft},
        {145, "Knob 3 CW", 17, -1, ::KnobRotateRight},  {160, "Knob 1 CCW", 18, -1, ::KnobRotateLeft},
        {161, "Knob 1 CW", 18, -1, ::KnobRotateRight}};
    for (const KnobCode &knob : knobs) {
        if (knob.code != event.code)
            continue;
        HardwareEventKey *key = keyAtLocation(event, knob.column);
        if (knob.kind < 0) {
            logText(QString::fromLatin1(knob.log).arg(event.pressed ? QStringLiteral("down") : QStringLiteral("up")));
            runKnobPress(event, key, KnobPressVariant::PressAndLift);
        } else {
            logText(QString::fromLatin1(knob.log));
            runKnobTurn(key, knob.kind);
        }
        return true;
    }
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

bool KXActionCanvasWidget::handlePirrelPad(const Event &event, bool pro)
{
    if (!pro && !DeviceModelRecords::of(event.modelKey).isPirrelPad())
        return false;
    KXDeviceDisplayWidget *view = getDeviceWidget(event.modelKey, event.serialNumber);
    QWidget *strip = view ? view->getTouchBarWidget() : nullptr;
    const bool stripMode = Utilities::isTouchBarMode(event.modelKey, event.serialNumber);
    const int code = event.code;

    if (PirrelStripDriver::isSlide(code) && (!pro || m_touchSlideEnabled)) {
        if (strip)
            emit sigTouchStripEvent(view, code, stripMode ? 1 : 0);
        return true;
    }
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

    const KnobPressVariant press = pro ? KnobPressVariant::NavigationOnPress : KnobPressVariant::Single;
    static const QList<KnobCode> knobs = {
        {51, "Knob 3 pressed", 2, 2, -1},  {53, "Knob 2 pressed", 1, 2, -1}, {54, "Knob 4 pressed", 3, 2, -1},
        {55, "Knob 1 pressed", 0, 2, -1},  {80, "Knob 2 CCW", 1, 2, ::KnobRotateLeft},
        {81, "Knob 2 CW", 1, 2, ::KnobRotateRight},   {112, "Knob 4 CCW", 3, 2, ::KnobRotateLeft},
        {113, "Knob 4 CW", 3, 2, ::KnobRotateRight},  {144, "Knob 3 CCW", 2, 2, ::KnobRotateLeft},
        {145, "Knob 3 CW", 2, 2, ::KnobRotateRight},  {160, "Knob 1 CCW", 0, 2, ::KnobRotateLeft},
        {161, "Knob 1 CW", 0, 2, ::KnobRotateRight}};
    if (runKnobCode(event, knobs, press))
        return true;
    if (code == 56 || code == 57) {
        if (m_touchSlideEnabled && !stripMode) {
            const bool left = code == 56;
            logText(left ? QStringLiteral("Touchscreen swipe left") : QStringLiteral("Touchscreen swipe right"));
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
    if (code >= 64 && code <= 67) {
        static const int columns[] = {0, 1, 2, 3};
        const int knobNumber = code - 63;
        if (m_touchClickEnabled) {
            logText(QStringLiteral("Knob %1 touchscreen pressed").arg(knobNumber));
            runKnobPress(event, knobAtCoordinate(event, columns[knobNumber - 1], 2), KnobPressVariant::Single);
        }
        return true;
    }

    runKeypadOrOneShot(event);
    return true;
}

bool KXActionCanvasWidget::handleNevrokPad(const Event &event)
{
    if (event.modelKey != QLatin1String(ModelKeys::Nevrok))
        return false;
    static const QList<KnobCode> knobs = {
        {51, "Knob 3 pressed", 2, 2, -1},  {53, "Knob 2 pressed", 3, 2, -1}, {54, "Knob 4 pressed", 1, 2, -1},
        {55, "Knob 1 pressed", 0, 2, -1},  {80, "Knob 2 CCW", 3, 2, ::KnobRotateLeft},
        {81, "Knob 2 CW", 3, 2, ::KnobRotateRight},   {112, "Knob 4 CCW", 1, 2, ::KnobRotateLeft},
        {113, "Knob 4 CW", 1, 2, ::KnobRotateRight},  {144, "Knob 3 CCW", 2, 2, ::KnobRotateLeft},
        {145, "Knob 3 CW", 2, 2, ::KnobRotateRight},  {160, "Knob 1 CCW", 0, 2, ::KnobRotateLeft},
        {161, "Knob 1 CW", 0, 2, ::KnobRotateRight}};
    if (runKnobCode(event, knobs, KnobPressVariant::Single))
        return true;
    runKeypadOrOneShot(event);
    return true;
}

bool KXActionCanvasWidget::handleDreskPad(const Event &event)
{
    if (event.modelKey != QLatin1String(ModelKeys::OrvoDresk))
        return false;
    static const QList<KnobCode> knobs = {
        {51, "J5 knob pressed", 0, 2, -1},  {144, "J5 knob CCW", 0, 2, ::KnobRotateLeft},
        {145, "J5 knob CW", 0, 2, ::KnobRotateRight},   {52, "J6 knob pressed", 0, 1, -1},
        {96, "J6 knob CCW", 0, 1, ::KnobRotateLeft},    {97, "J6 knob CW", 0, 1, ::KnobRotateRight},
        {50, "J7 knob pressed", 5, 2, -1},  {128, "J7 knob CCW", 5, 2, ::KnobRotateLeft},
        {129, "J7 knob CW", 5, 2, ::KnobRotateRight},   {53, "J8 knob pressed", 0, 0, -1},
        {80, "J8 knob CCW", 0, 0, ::KnobRotateLeft},    {81, "J8 knob CW", 0, 0, ::KnobRotateRight},
        {55, "J9 knob pressed", 5, 0, -1},  {160, "J9 knob CCW", 5, 0, ::KnobRotateLeft},
        {161, "J9 knob CW", 5, 0, ::KnobRotateRight},   {54, "J10 knob pressed", 5, 1, -1},
        {112, "J10 knob CCW", 5, 1, ::KnobRotateLeft},  {113, "J10 knob CW", 5, 1, ::KnobRotateRight}};
    if (runKnobCode(event, knobs, KnobPressVariant::Single))
        return true;
    HardwareEventKey *key = keyAtLocation(event, Utilities::mapToSoftwareLocation(event.modelKey, event.code));
    if (!key)
        return true;
    logKey(event, key, key->getLocation());
    if (key->getLocation() >= 20 && key->getLocation() <= 26)
        runOncePerPress(event, key);
    else
        runPressAndRelease(event, key, true);
    return true;
}

// ---- Shared steps of the knob families

bool KXActionCanvasWidget::runThreeKnobCode(const Event &event, HardwareEventKey *key,
                                            const std::array<int, 3> &pressCodes, KnobPressVariant press)
{
    static const char *const pressTexts[] = {"0x33 knob pressed", "0x34 knob pressed", "0x35 knob pressed"};
    for (int i = 0; i < 3; ++i) {
        if (event.code == pressCodes[size_t(i)]) {
            logText(QString::fromLatin1(pressTexts[i]));
            runKnobPress(event, key, press);
            return true;
        }
    }
    static const QHash<int, QPair<const char *, int>> turns = {
        {80, {"0x50 knob CCW", ::KnobRotateLeft}}, {81, {"0x51 knob CW", ::KnobRotateRight}},
        {96, {"0x60 knob CCW", ::KnobRotateLeft}}, {97, {"J10 knob CW", ::KnobRotateRight}},
        {144, {"0x90 knob CCW", ::KnobRotateLeft}}, {145, {"0x91 knob CW", ::KnobRotateRight}}};
    const auto turn = turns.constFind(event.code);
    if (turn == turns.cend())
        return false;
    logText(QString::fromLatin1(turn->first));
    runKnobTurn(key, turn->second);
    return true;
}

HardwareEventKey *KXActionCanvasWidget::knobAtCoordinate(const Event &event, int column, int row) const
{
    return keyAtLocation(event, Utilities::getLocationByCoordinates(event.modelKey, column, row));
}

bool KXActionCanvasWidget::runKnobCode(const Event &event, const QList<KnobCode> &table, KnobPressVariant press)
{
    for (const KnobCode &knob : table) {
        if (knob.code != event.code)
            continue;
        logText(QString::fromLatin1(knob.log));
        HardwareEventKey *key = knobAtCoordinate(event, knob.column, knob.row);
        if (knob.kind < 0)
            runKnobPress(event, key, press);
        else
            runKnobTurn(key, knob.kind);
        return true;
    }
    return false;
}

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
