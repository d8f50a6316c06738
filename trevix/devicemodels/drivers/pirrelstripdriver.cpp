/*
 * Decodes the reports of the Pirrel and Pirrel Pro pads, and makes the reader that turns the
 * strip's own byte reports into the same events. The reader picks touches or strip codes by model
 * and firmware and sends the resulting codes back through decodeReport. decodeReport runs
 * decodePirrel once, or twice when the window's touch-slide setting matters, because that setting
 * is not known here. The events of the two readings are then gated so that each applies under its
 * own setting.
 */
#include "devicemodels/drivers/pirrelstripdriver.h"

#include "devicemodels/drivers/keyeventrules.h"
#include "devicemodels/drivers/pirrelprostriptouches.h"
#include "devicemodels/drivers/pirrelstripcodes.h"

#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/protocol/kxreportcodec.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The strip's reports: the touch firmware's touches, or the strip codes of the firmware
// before it, each decoded as the device's own key reports are.
class PirrelStripReader : public DeviceReportReader
{
public:
    // The parameter is moved into m_output first, so both inner readers are built from the member.
    // This relies on m_output being declared before them. The driver is held by reference and must
    // outlive the reader.
    PirrelStripReader(const DeviceDriver &driver, Output output)
        : m_output(std::move(output)),
          m_codes([this, &driver](int code, int value) { decode(driver, code, value); }, m_output.schedule),
          m_touches(driver, m_output)
    {
    }

    bool read(const DeviceReport &report) override
    {
        // Set before either reader runs, because m_codes may call decode during its read; its
        // delayed hold and lift steps also use the last report stored here.
        m_context = report;
        return PirrelStripDriver::reportsTouches(report) ? m_touches.read(report) : m_codes.read(report);
    }

private:
    // A strip code, read as a key report of the device of the last report.
    void decode(const DeviceDriver &driver, int code, int value)
    {
        DeviceReport report = m_context;
        report.bytes.clear();
        report.code = code;
        report.value = value;
        const DeviceKeyEvents events = driver.decodeReport(report);
        if (!events.isEmpty() && m_output.events)
            m_output.events(events);
    }

    Output m_output;
    DeviceReport m_context;
    PirrelStripCodes m_codes;
    PirrelProStripTouches m_touches;
};

} // namespace

bool PirrelStripDriver::drives(const QString &modelKey) const
{
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(modelKey);
    return origin == OriginPirrel || origin == OriginPirrelPro;
}

std::unique_ptr<DeviceReportReader> PirrelStripDriver::makeReportReader(DeviceReportReader::Output output) const
{
    return std::make_unique<PirrelStripReader>(*this, std::move(output));
}

int PirrelStripDriver::firmwareNumber(const QString &version)
{
    // Finds the last run of digits: "V1.0.12" gives 12, not 1. A version without digits, or with a
    // number too large for int, gives -1.
    static const QRegularExpression digits(QStringLiteral("(\\d+)(?!.*\\d)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = digits.match(version.trimmed());
    bool ok = false;
    const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    return ok ? number : -1;
}

bool PirrelStripDriver::reportsTouches(const DeviceReport &report)
{
    if (DeviceDatasheet::getOriginType(report.modelKey) != OriginPirrelPro)
        return false;
    int number = firmwareNumber(report.firmwareVersion);
    // The dotted form is tried only when the version as reported holds no usable number.
    if (number < 0)
        number = firmwareNumber(KXReportCodec::dottedVersion(report.firmwareVersion));
    return number >= kTouchFirmware;
}

namespace {

// The decoding with the window's touch-slide setting given; usedSlide says whether it
// mattered. The strip's mode and what a swipe steps are the modes the report carries.
void decodePirrel(const DeviceReport &report, bool pro, bool slide, bool *usedSlide, DeviceKeyEvents &out)
{
    using namespace KeyEventRules;
    using P = PirrelStripDriver;
    const int code = report.code;
    const bool stripMode = report.modes.stripControlBar;
    const auto strip = [&](DeviceKeyEvent::StripStep step, int value) {
        DeviceKeyEvent made = event(report, DeviceKeyEvent::StripReport);
        made.kind = DeviceKeyEvent::Touch;
        made.stripStep = step;
        made.value = value;
        out << made;
    };
    // The order of the tests decides the meaning of a code: mode key, strip area, knobs, swipe,
    // touched knob, and last an ordinary key. A Pro's slide code with the setting off is not
    // finished here and goes on to the later tests.
    if (P::isSlide(code)) {
        if (pro)
            *usedSlide = true;
        if (!pro || slide) {
            strip(DeviceKeyEvent::StripMode, stripMode ? 1 : 0);
            return;
        }
    }
    if (stripMode) {
        // Covered codes give no event at all while the control bar is shown.
        if (P::isCoveredByStripMode(code))
            return;
        if (code == P::kStripTouch && pro)
            *usedSlide = true;
        // The press, hold and lift codes do not depend on the setting. Only kStripTouch on a Pro
        // does, and with the setting off it is decoded further down.
        if ((code == P::kStripTouch && (!pro || slide)) || P::isStripArea(code)) {
            static const QHash<int, DeviceKeyEvent::StripStep> steps{{P::kStripTouch, DeviceKeyEvent::StripSlide},
                                                                     {P::kStripPress, DeviceKeyEvent::StripPress},
                                                                     {P::kStripHold, DeviceKeyEvent::StripHold},
                                                                     {P::kStripLift, DeviceKeyEvent::StripLift}};
            // A code missing from the table would get the default step, so a code added to
            // isStripArea needs an entry here too.
            strip(steps.value(code), report.value);
            return;
        }
    }
    // Worked out for every code that gets this far; -1 stands for a code of no knob, which
    // numberedKnobEvent is expected to turn down.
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
        // Marked as using the setting even when nothing is made: the off reading is empty, and in
        // the control-bar mode both are. In the knob mode a swipe left with swipeTurnsPages gives
        // a PageStep of -1; a swipe right without it gives a SceneStep of +1.
        if (slide && !stripMode) {
            const bool left = code == P::kSwipeLeft;
            const DeviceKeyEvent::Target target =
                report.modes.swipeTurnsPages ? DeviceKeyEvent::PageStep : DeviceKeyEvent::SceneStep;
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
        // This gate lasts only while usedSlide stays false; otherwise decodeReport replaces it
        // with a touch-slide gate.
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
    // The first reading assumes the setting is on. The flag is only ever raised, so it must start
    // false, and a code that never meets the setting returns here with its own gates untouched.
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
    // For a Pro's slide code this joins the StripMode event, gated on, with whatever the later
    // tests made of the same code, gated off. For a swipe the second list is empty, so nothing
    // happens with the setting off.
    return on + off;
}
