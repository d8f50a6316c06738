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

// The family dispatch of the device view: rows tried in order, the first hit wins. A row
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

class DeviceViewFamilies
{
public:
    static const QList<DeviceViewDispatchRow> &dispatchRows();
    // The first row that matches; null when none does.
    static const DeviceViewDispatchRow *rowFor(const QString &modelKey);
    static DeviceViewLayout layoutFor(const QString &modelKey);

    // The Lorva key pads of the assembly's display-mode step.
    static bool isLorvaModel(const QString &modelKey);
    // Where a Lorva key pad's display mode is stored; empty for other models.
    static QString lorvaDisplayModeKey(const QString &modelKey);
    // Tebbin models with three key rows (the others have two and scene buttons).
    static bool isThreeRowTebbin(const QString &modelKey);
};
