#include "devicemodels/drivers/pirrelstripdriver.h"

#include "devicemodels/drivers/keyeventrules.h"
#include "devicemodels/drivers/pirrelstripcodes.h"

#include "common/utilities.h"

#include "devicemodels/devicedatasheet.h"

#include <QHash>
#include <QRegularExpression>

bool PirrelStripDriver::drives(const QString &modelKey) const
{
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(modelKey);
    return origin == OriginPirrel || origin == OriginPirrelPro;
}

std::unique_ptr<DeviceReportReader> PirrelStripDriver::makeReportReader(DeviceReportReader::KeyReport keyReport,
                                                                        DeviceReportReader::Schedule schedule) const
{
    return std::make_unique<PirrelStripCodes>(std::move(keyReport), std::move(schedule));
}

int PirrelStripDriver::firmwareNumber(const QString &version)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)(?!.*\\d)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = digits.match(version.trimmed());
    bool ok = false;
    const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    return ok ? number : -1;
}

bool PirrelStripDriver::reportsTouches(const QString &modelKey, const QString &firmware, const QString &dottedFirmware)
{
    if (DeviceDatasheet::getOriginType(modelKey) != OriginPirrelPro)
        return false;
    int number = firmwareNumber(firmware);
    if (number < 0)
        number = firmwareNumber(dottedFirmware);
    return number >= kTouchFirmware;
}

namespace {

// The decoding with the window's touch-slide setting given; usedSlide says whether it
// mattered.
void decodePirrel(const DeviceReport &report, bool pro, bool slide, bool *usedSlide, DeviceKeyEvents &out)
{
    using namespace KeyEventRules;
    using P = PirrelStripDriver;
    const int code = report.code;
    const bool stripMode = Utilities::isTouchBarMode(report.modelKey, report.serialNumber);
    const auto strip = [&](DeviceKeyEvent::StripStep step, int value) {
        DeviceKeyEvent made = event(report, DeviceKeyEvent::StripReport);
        made.kind = DeviceKeyEvent::Touch;
        made.stripStep = step;
        made.value = value;
        out << made;
    };
    if (P::isSlide(code)) {
        if (pro)
            *usedSlide = true;
        if (!pro || slide) {
            strip(DeviceKeyEvent::StripMode, stripMode ? 1 : 0);
            return;
        }
    }
    if (stripMode) {
        if (P::isCoveredByStripMode(code))
            return;
        if (code == P::kStripTouch && pro)
            *usedSlide = true;
        if ((code == P::kStripTouch && (!pro || slide)) || P::isStripArea(code)) {
            static const QHash<int, DeviceKeyEvent::StripStep> steps{{P::kStripTouch, DeviceKeyEvent::StripSlide},
                                                                     {P::kStripPress, DeviceKeyEvent::StripPress},
                                                                     {P::kStripHold, DeviceKeyEvent::StripHold},
                                                                     {P::kStripLift, DeviceKeyEvent::StripLift}};
            strip(steps.value(code), report.value);
            return;
        }
    }
    const int knobLocation = [&] {
        KnobCode::Does does;
        const int number = knobOf({P::kKnob1, P::kKnob2, P::kKnob3, P::kKnob4}, code, &does);
        return number ? Utilities::getLocationByCoordinates(report.modelKey, P::knobColumn(number), P::kKnobRow) : -1;
    }();
    if (numberedKnobEvent(report, {P::kKnob1, P::kKnob2, P::kKnob3, P::kKnob4}, knobLocation,
                          pro ? DeviceKeyEvent::NavigationOnPress : DeviceKeyEvent::Single,
                          QStringLiteral("Knob %1 pressed"), QStringLiteral("Knob %1"), 1, out))
        return;
    if (P::isSwipe(code)) {
        *usedSlide = true;
        if (slide && !stripMode) {
            const bool left = code == P::kSwipeLeft;
            const DeviceKeyEvent::Target target = Utilities::getSlideSwitchMode(report.serialNumber) != 0
                ? DeviceKeyEvent::PageStep
                : DeviceKeyEvent::SceneStep;
            DeviceKeyEvent made = withNote(step(report, target, left ? -1 : 1),
                                           left ? QStringLiteral("Touchscreen swipe left")
                                                : QStringLiteral("Touchscreen swipe right"));
            made.kind = DeviceKeyEvent::Swipe;
            out << made;
        }
        return;
    }
    if (const int knob = P::touchedKnobOf(code)) {
        DeviceKeyEvent made = knobPress(report,
                                        Utilities::getLocationByCoordinates(report.modelKey, P::knobColumn(knob), P::kKnobRow),
                                        DeviceKeyEvent::Single, QStringLiteral("Knob %1 touchscreen pressed").arg(knob));
        made.gate = DeviceKeyEvent::TouchClickOn;
        out << made;
        return;
    }
    out << key(report, Utilities::mapToSoftwareLocation(report.modelKey, code), DeviceKeyEvent::KeypadOrOncePerPress);
}

} // namespace

DeviceKeyEvents PirrelStripDriver::decodeReport(const DeviceReport &report) const
{
    const bool pro = DeviceDatasheet::getOriginType(report.modelKey) == OriginPirrelPro;
    DeviceKeyEvents on;
    bool usedSlide = false;
    decodePirrel(report, pro, true, &usedSlide, on);
    if (!usedSlide)
        return on;
    // The touch-slide setting of the window decides: both readings go, each for its setting.
    DeviceKeyEvents off;
    decodePirrel(report, pro, false, &usedSlide, off);
    for (DeviceKeyEvent &event : on)
        event.gate = DeviceKeyEvent::TouchSlideOn;
    for (DeviceKeyEvent &event : off)
        event.gate = DeviceKeyEvent::TouchSlideOff;
    return on + off;
}
