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
    // The families are disjoint: the order only decides the look-up's speed.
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

} // namespace DeviceDrivers
