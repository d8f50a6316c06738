#include "devicemodels/drivers/viewlayouts.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

namespace {

QList<DeviceViewDispatchRow> makeRows()
{
    using L = DeviceViewLayout;
    return {
        {1, L::VelkorGrid, DeviceModelRecords::keysListed(ModelList::VelkorGridViews),
         OriginUnknown, false},
        {2, L::TazmerArea, DeviceModelRecords::keysListed(ModelList::TazmerAreaViews), OriginTazmer, false},
        {3, L::FendolGrid, DeviceModelRecords::keysListed(ModelList::FendolGridViews),
         OriginUnknown, false},
        {4, L::VelkorSGrid, DeviceModelRecords::keysListed(ModelList::VelkorSGridViews),
         OriginUnknown, true},
        {5, L::GrelpArea, DeviceModelRecords::keysListed(ModelList::GrelpAreaViews), OriginUnknown, true},
        {6, L::Treggo1Grid, DeviceModelRecords::keysListed(ModelList::Treggo1GridViews), OriginUnknown, true},
        {7, L::MarvekGrid, DeviceModelRecords::keysListed(ModelList::MarvekGridViews), OriginUnknown, true},
        {8, L::SorvandGrid, DeviceModelRecords::keysListed(ModelList::SorvandGridViews), OriginUnknown, false},
        {9, L::TebbinLayout, DeviceModelRecords::keysListed(ModelList::TebbinLayoutViews),
         OriginUnknown, false},
        {10, L::SorvandLargeGrid, DeviceModelRecords::keysListed(ModelList::SorvandLargeGridViews), OriginUnknown, false},
        {11, L::PirrelLayout, DeviceModelRecords::keysListed(ModelList::PirrelLayoutViews),
         OriginUnknown, true},
        {12, L::VarnokKeyboard, {}, OriginVarnok, false},
        {13, L::NevrokLayout, DeviceModelRecords::keysListed(ModelList::NevrokLayoutViews), OriginUnknown, true},
        {14, L::OrvoDreskLayout, DeviceModelRecords::keysListed(ModelList::OrvoDreskLayoutViews), OriginUnknown, false},
        {15, L::RavlinGrid, DeviceModelRecords::keysListed(ModelList::RavlinGridViews),
         OriginUnknown, false},
        {16, L::LorvaLayout, DeviceModelRecords::keysListed(ModelList::LorvaLayoutViews),
         OriginUnknown, false},
        {17, L::DunvelScreen, DeviceModelRecords::keysListed(ModelList::DunvelScreenViews),
         OriginUnknown, false},
        {18, L::ObrechScreen, {}, OriginObrech, false},
        {19, L::TulkaroKeyboard, DeviceModelRecords::keysListed(ModelList::TulkaroKeyboardViews), OriginUnknown, false},
        {20, L::TazmerMiniGrid, DeviceModelRecords::keysListed(ModelList::TazmerMiniGridViews), OriginUnknown, false},
        {21, L::HadrixDialpad, DeviceModelRecords::keysListed(ModelList::HadrixDialpadViews), OriginUnknown, false},
        {22, L::HadrixKeypad, DeviceModelRecords::keysListed(ModelList::HadrixKeypadViews), OriginUnknown, false},
        {23, L::JorskComposite, {}, OriginJorsk, false},
        {24, L::TolvaneKeyboard, DeviceModelRecords::keysListed(ModelList::TolvaneKeyboardViews), OriginUnknown, false},
        {25, L::VirtualDevice, DeviceModelRecords::keysListed(ModelList::VirtualDeviceViews), OriginUnknown, false},
    };
}

} // namespace

const QList<DeviceViewDispatchRow> &DeviceDrivers::viewLayoutRows()
{
    static const QList<DeviceViewDispatchRow> rows = makeRows();
    return rows;
}

const DeviceViewDispatchRow *DeviceDrivers::viewLayoutRow(const QString &modelKey)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    for (const DeviceViewDispatchRow &row : viewLayoutRows()) {
        if (row.modelKeys.contains(modelKey, Qt::CaseSensitive))
            return &row;
        if (row.family != OriginUnknown && row.family == family)
            return &row;
    }
    return nullptr;
}

