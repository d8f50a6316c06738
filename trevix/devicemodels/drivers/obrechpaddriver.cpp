/*
 * Decodes the twelve-key pads that share codes 1 to 12 for keys and the codes from 49 for their
 * buttons. The recorded firmware splits the listed Mundrik models between the two static decoders:
 * decodeMundrikPad takes them without the current firmware, decodeObrechPad with it. decodeReport
 * uses only the second, whose origin test is the same as the one in drives.
 */
#include "devicemodels/drivers/obrechpaddriver.h"

#include "devicemodels/drivers/keyeventrules.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"

#include <QSet>

bool ObrechPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginObrech;
}

namespace {

const QSet<QString> &mundrikModels()
{
    // Built on the first call and kept for the life of the program, so the records must be ready
    // before the first report is decoded.
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::MundrikPads);
    return keys;
}

const QSet<QString> &dunvelModels()
{
    static const QSet<QString> keys = DeviceModelRecords::keySet(ModelList::DunvelV3Line);
    return keys;
}

// The firmware the reporting device was recorded with; a device never recorded reads the
// line entry of the Mundrik and Dunvel models.
bool currentFirmware(const DeviceReport &report)
{
    return Utilities::Dev_firmware_Ver.forDevice(report.modelKey, report.serialNumber);
}

} // namespace

bool ObrechPadDriver::decodeMundrikPad(const DeviceReport &report, DeviceKeyEvents &out)
{
    using namespace KeyEventRules;
    const QString &model = report.modelKey;
    // The firmware matters only for the listed models; the four named ones are accepted here
    // whatever it is.
    if (!((mundrikModels().contains(model) && !currentFirmware(report)) || model == QLatin1String(ModelKeys::Gravlo)
          || model == QLatin1String(ModelKeys::Obbern) || model == QLatin1String(ModelKeys::TrevixKelmot)
          || model == QLatin1String(ModelKeys::Brodvak)))
        return false;
    if (isKeyCode(report.code))
        out << keyAtPosition(report, keyPositionOf(report.code), DeviceKeyEvent::OncePerPressShowsNext, report.code);
    else if (isMundrikModeCode(report.code))
        out << event(report, DeviceKeyEvent::ModeReport);
    // A code that is neither key nor mode, such as 52, is still handled: true with nothing added.
    return true;
}

bool ObrechPadDriver::decodeObrechPad(const DeviceReport &report, DeviceKeyEvents &out)
{
    using namespace KeyEventRules;
    const QString &model = report.modelKey;
    const bool obrech = DeviceDatasheet::getOriginType(model) == OriginObrech;
    if (!(obrech || (currentFirmware(report) && (mundrikModels().contains(model) || dunvelModels().contains(model)))))
        return false;
    const int code = report.code;
    if (isKeyCode(code)) {
        // The action runs once, on release.
        out << keyAtPosition(report, keyPositionOf(code), DeviceKeyEvent::RunsOnRelease, code);
        return true;
    }
    DeviceKeyEvent made;
    // The models differ over code 51: in this branch it is the previous-page button and gives a
    // step of -1, with 52 giving +1, while the branch below reads 49 to 51 all as mode reports.
    if (obrech || model == QLatin1String(ModelKeys::TrevixMundrik)
        || model == QLatin1String(ModelKeys::TrevixMundrikCHDevice)) {
        if (isModeCode(code))
            made = event(report, DeviceKeyEvent::ModeReport);
        else if (isPageCode(code))
            made = step(report, DeviceKeyEvent::KeyPageStep, code == kPreviousPageCode ? -1 : 1);
        else
            return true;
    } else if (isMundrikModeCode(code) && currentFirmware(report)) {
        made = event(report, DeviceKeyEvent::ModeReport);
    } else {
        return true;
    }
    // Reached only by mode and page buttons; key events have already been returned without this
    // mark being set here.
    made.activity = true;
    out << made;
    return true;
}

DeviceKeyEvents ObrechPadDriver::decodeReport(const DeviceReport &report) const
{
    DeviceKeyEvents out;
    decodeObrechPad(report, out);
    return out;
}
