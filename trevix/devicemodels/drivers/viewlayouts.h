#pragma once

#include "devicemodels/deviceorigintype.h"

#include <QList>
#include <QString>
#include <QStringList>

// The layout a device view builds for its model key.
enum class DeviceViewLayout {
    None,
    VelkorGrid,
    TazmerArea,
    FendolGrid,
    VelkorSGrid,
    GrelpArea,
    Treggo1Grid,
    MarvekGrid,
    SorvandGrid,
    TebbinLayout,
    SorvandLargeGrid,
    PirrelLayout,
    VarnokKeyboard,
    NevrokLayout,
    OrvoDreskLayout,
    RavlinGrid,
    LorvaLayout,
    DunvelScreen,
    ObrechScreen,
    TulkaroKeyboard,
    TazmerMiniGrid,
    HadrixDialpad,
    HadrixKeypad,
    JorskComposite,
    TolvaneKeyboard,
    VirtualDevice,
};

// Which layout a family's device view builds, one row per family of views: rows tried in order, the first hit wins. A row
// matches a model key by exact, case-sensitive comparison with its list (a key with a
// trailing blank is a key of its own) or by the key's family.
struct DeviceViewDispatchRow
{
    int order = 0;
    DeviceViewLayout layout = DeviceViewLayout::None;
    QStringList modelKeys;
    DeviceOriginType family = OriginUnknown; // OriginUnknown: no family test
    bool storesDirection = false;
};

namespace DeviceDrivers {

// The view layout rows of the family table, in the order they are tried.
const QList<DeviceViewDispatchRow> &viewLayoutRows();
// The first row that matches the model key; null when none does.
const DeviceViewDispatchRow *viewLayoutRow(const QString &modelKey);

} // namespace DeviceDrivers
