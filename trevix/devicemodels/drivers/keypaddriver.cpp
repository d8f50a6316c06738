/*
 * Decodes the pads that no other driver claims, by offering each report to a chain of decoders
 * until one recognises the model. A decoder returns true when the model is its own, even if it
 * adds no event, and false to let the next one try. The decoders are static and work from the
 * report, so another driver can call one directly, as FendolPadDriver does. The Tazmer toggle
 * switch is outside state read while decoding.
 */
#include "devicemodels/drivers/keypaddriver.h"

#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/fendolpaddriver.h"
#include "devicemodels/drivers/keyeventrules.h"
#include "devicemodels/drivers/lorvapaddriver.h"
#include "devicemodels/drivers/obrechpaddriver.h"
#include "devicemodels/drivers/tazmerpaddriver.h"
#include "devicemodels/drivers/tebbinpaddriver.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"

#include <QSet>

namespace {

bool listed(const QString &modelKey, ModelList list)
{
    return DeviceModelRecords::of(modelKey).isListed(list);
}

// Models of the 15- and 32-key decoding whatever their firmware.
bool isFifteenKeyModel(const QString &model, DeviceOriginType origin)
{
    // drives() and decodeFifteenKeyPad share this test, so a model added here is both claimed and
    // decoded.
    return model == QLatin1String(ModelKeys::TrevixVelkor) || model == QLatin1String(ModelKeys::Fivrel)
        || listed(model, ModelList::FifteenKeyPadsA) || origin == OriginTazmer || listed(model, ModelList::FifteenKeyPadsB);
}

} // namespace

bool KeyPadDriver::drives(const QString &modelKey) const
{
    const DeviceModelRecord &record = DeviceModelRecords::of(modelKey);
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(modelKey);
    // This set has to cover the models the decoder chain accepts: one known only to a decoder
    // would not be claimed here. VelkorS pads are taken whatever their firmware, since the version
    // is known only once a report arrives.
    const bool decoded = isFifteenKeyModel(modelKey, origin) || origin == OriginVelkorS
        || record.isListed(ModelList::DirectCodePads) || record.isTebbinPad() || record.isTebbinV25Pad()
        || modelKey == QLatin1String(ModelKeys::SorDashVand) || record.isListed(ModelList::RavlinPads)
        || record.isListed(ModelList::LorvaScreens) || record.isListed(ModelList::MundrikPads)
        || modelKey == QLatin1String(ModelKeys::Gravlo) || modelKey == QLatin1String(ModelKeys::Obbern)
        || modelKey == QLatin1String(ModelKeys::TrevixKelmot) || modelKey == QLatin1String(ModelKeys::Brodvak);
    if (!decoded)
        return false;
    // The family drivers come first; this one takes the rest.
    for (const DeviceDriver *driver : DeviceDrivers::all()) {
        // Skipping itself prevents endless recursion through drives(). A second driver that asked
        // all the others in this way would recurse with this one.
        if (driver != this && driver->drives(modelKey))
            return false;
    }
    return true;
}

bool KeyPadDriver::hasV2Firmware(const QString &firmwareVersion)
{
    // The dot matters: "V2.10" matches, "V25.1" does not. Any text without this prefix, a blank
    // one included, counts as newer firmware.
    return firmwareVersion.startsWith(QLatin1String("V2."));
}

DeviceKeyEvents KeyPadDriver::decodeReport(const DeviceReport &report) const
{
    // The || chain stops at the first decoder that returns true, so its order is the precedence
    // for a model that several would accept. If none accepts, the returned list is empty.
    DeviceKeyEvents out;
    (void)(decodeFifteenKeyPad(report, out) || decodeDirectCodePad(report, out)
           || TebbinPadDriver::decodeTebbinPad(report, false, out) || TebbinPadDriver::decodeTebbinPad(report, true, out)
           || decodeSorvandPad(report, out) || decodeRavlinPad(report, out) || LorvaPadDriver::decodeLorvaPad(report, out)
           || ObrechPadDriver::decodeMundrikPad(report, out) || ObrechPadDriver::decodeObrechPad(report, out));
    return out;
}

bool KeyPadDriver::decodeFifteenKeyPad(const DeviceReport &report, DeviceKeyEvents &out)
{
    using namespace KeyEventRules;
    const QString &model = report.modelKey;
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(model);
    // The VelkorS pads decode here from their V3 firmware on.
    const bool newVelkorS = origin == OriginVelkorS && !hasV2Firmware(report.firmwareVersion);
    // out is still untouched here, so the next decoder starts clean. A VelkorS pad on "V2."
    // firmware leaves at this point unless it also passes the fifteen-key test.
    if (!(newVelkorS || isFifteenKeyModel(model, origin)))
        return false;
    const bool tazmer = origin == OriginTazmer;

    // A side button press adds its step in front of the key event made further down, not in place
    // of it. The release, value 0, adds no step.
    if ((tazmer || listed(model, ModelList::SideButtonPads)) && TazmerPadDriver::isSideButton(report.code)
        && report.value != 0) {
        // The toggle switch is read for each press, so a change to it applies from the next one.
        // Steps are relative, -1 back and 1 forward, except 0, which stands for the first scene or
        // page.
        switch (TazmerPadDriver::sideButton(report.code, Utilities::getTazmerToggleSwitch())) {
        case TazmerPadDriver::kScenePrevious: out << step(report, DeviceKeyEvent::SceneStep, -1); break;
        case TazmerPadDriver::kSceneFirst: out << step(report, DeviceKeyEvent::SceneStep, 0); break;
        case TazmerPadDriver::kSceneNext: out << step(report, DeviceKeyEvent::SceneStep, 1); break;
        case TazmerPadDriver::kPagePrevious: out << step(report, DeviceKeyEvent::PageStep, -1); break;
        case TazmerPadDriver::kPageFirst: out << step(report, DeviceKeyEvent::PageStep, 0); break;
        case TazmerPadDriver::kPageNext: out << step(report, DeviceKeyEvent::PageStep, 1); break;
        default: break;
        }
    }

    const int location = Utilities::mapToSoftwareLocation(model, report.code);
    // Pads outside these three groups finish here. A Fendol pad that is in none of them never
    // reaches the button branch below, and its buttons act as plain keys.
    if (!(newVelkorS || tazmer || listed(model, ModelList::PressAndReleasePads))) {
        // Pads whose keys run in one step: the press runs it, the release report does nothing
        // (a second run would undo a toggle and fire a hotkey twice).
        out << key(report, location, DeviceKeyEvent::OncePerPress);
        return true;
    }
    const int button = FendolPadDriver::buttonOf(report.code);
    // Codes 16 to 18 are also possible on pads without these buttons, so the code alone is not
    // enough.
    if (button != 0 && listed(model, ModelList::FendolPads)) {
        DeviceKeyEvent made = key(report, location, DeviceKeyEvent::DownAndUp);
        made.target = DeviceKeyEvent::SideButton;
        // Code 17 is button 2: its position in the key list is 15 - 1 + 2 = 16 and its step 2 - 2
        // = 0. Codes 16 and 18 give steps -1 and 1. The position is separate from location, which
        // comes from the model's map.
        made.position = FendolPadDriver::buttonKeyPosition(button);
        made.step = button - 2;
        // A value other than 0 or 1 still produces the event, only without a note.
        if (report.value == 1)
            made.note = QStringLiteral("Button %1 pressed").arg(button);
        else if (report.value == 0)
            made.note = QStringLiteral("Button %1 released").arg(button);
        out << made;
        return true;
    }
    out << key(report, location, DeviceKeyEvent::PressAndRelease);
    return true;
}

// The reported code is used unchanged as both the key's location and its shown location, with no
// location map in between. The Sorvand and Ravlin decoders do the same.
bool KeyPadDriver::decodeDirectCodePad(const DeviceReport &report, DeviceKeyEvents &out)
{
    if (!listed(report.modelKey, ModelList::DirectCodePads))
        return false;
    // A trigger shows its next state at once.
    out << KeyEventRules::key(report, report.code, DeviceKeyEvent::TriggerShowsNext, report.code);
    return true;
}

bool KeyPadDriver::decodeSorvandPad(const DeviceReport &report, DeviceKeyEvents &out)
{
    if (report.modelKey != QLatin1String(ModelKeys::SorDashVand))
        return false;
    // Differs from the direct-code pads only in the behaviour: the key acts once for each press.
    out << KeyEventRules::key(report, report.code, DeviceKeyEvent::OncePerPress, report.code);
    return true;
}

bool KeyPadDriver::decodeRavlinPad(const DeviceReport &report, DeviceKeyEvents &out)
{
    if (!listed(report.modelKey, ModelList::RavlinPads))
        return false;
    // Codes past the fifteen keys are dropped.
    if (report.code >= 1 && report.code <= 15)
        out << KeyEventRules::key(report, report.code, DeviceKeyEvent::OncePerPress, report.code);
    // True is returned for a dropped code as well: code 16 adds no event, yet the later decoders
    // must not try the report.
    return true;
}
