#include "devicemodels/drivers/devicedrivers.h"

#include "devicemodels/drivers/dreskpaddriver.h"
#include "devicemodels/drivers/dunveldriver.h"
#include "devicemodels/drivers/fendolpaddriver.h"
#include "devicemodels/drivers/grelppaddriver.h"
#include "devicemodels/drivers/hadrixdialpaddriver.h"
#include "devicemodels/drivers/keypaddriver.h"
#include "devicemodels/drivers/lorvapaddriver.h"
#include "devicemodels/drivers/nevrokpaddriver.h"
#include "devicemodels/drivers/obrechpaddriver.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/drivers/tazmerpaddriver.h"
#include "devicemodels/drivers/tebbinpaddriver.h"
#include "devicemodels/drivers/tolvanekeyboarddriver.h"
#include "devicemodels/drivers/varnokkeyboarddriver.h"

void DeviceDriver::sendArrival(KXDevice *, const QString &, const DeviceArrival &) const {}

DeviceKeyEvents DeviceDriver::decodeReport(const DeviceReport &) const
{
    return {};
}

std::unique_ptr<DeviceReportReader> DeviceDriver::makeReportReader(DeviceReportReader::Output) const
{
    return nullptr;
}

namespace DeviceDrivers {

const QList<const DeviceDriver *> &all()
{
    // The families are disjoint; arrivals run in this order (screens and the dial pad before
    // the keyboards' delayed request).
    static const TazmerPadDriver tazmer;
    static const TebbinPadDriver tebbin;
    static const PirrelStripDriver pirrel;
    static const LorvaPadDriver lorva;
    static const DunvelDriver dunvel;
    static const HadrixDialPadDriver hadrix;
    static const VarnokKeyboardDriver varnok;
    static const GrelpPadDriver grelp;
    static const NevrokPadDriver nevrok;
    static const DreskPadDriver dresk;
    static const ObrechPadDriver obrech;
    static const TolvaneKeyboardDriver tolvane;
    static const FendolPadDriver fendol;
    // Last: it takes the key pads no family above drives.
    static const KeyPadDriver keyPads;
    static const QList<const DeviceDriver *> drivers = {&tazmer, &tebbin, &pirrel,  &lorva,   &dunvel,  &hadrix, &varnok,
                                                        &grelp,  &nevrok, &dresk,   &obrech, &tolvane, &fendol, &keyPads};
    return drivers;
}

const DeviceDriver *forModel(const QString &modelKey)
{
    for (const DeviceDriver *driver : all()) {
        if (driver->drives(modelKey))
            return driver;
    }
    return nullptr;
}

void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival)
{
    for (const DeviceDriver *driver : all()) {
        if (driver->drives(modelKey))
            driver->sendArrival(device, modelKey, arrival);
    }
}

} // namespace DeviceDrivers
