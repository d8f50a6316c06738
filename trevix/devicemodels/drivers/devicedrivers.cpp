#include "devicemodels/drivers/devicedrivers.h"

#include "devicemodels/drivers/dunveldriver.h"
#include "devicemodels/drivers/hadrixdialpaddriver.h"
#include "devicemodels/drivers/lorvapaddriver.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/drivers/tazmerpaddriver.h"
#include "devicemodels/drivers/tebbinpaddriver.h"
#include "devicemodels/drivers/varnokkeyboarddriver.h"

void DeviceDriver::sendArrival(KXDevice *, const QString &, const DeviceArrival &) const {}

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
    static const QList<const DeviceDriver *> drivers = {&tazmer, &tebbin, &pirrel, &lorva, &dunvel, &hadrix, &varnok};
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
