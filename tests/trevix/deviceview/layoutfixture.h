#pragma once

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/keyslicegaps.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"

#include <gtest/gtest.h>

#include <memory>

// What one key of a layout must be: its place in the key list, location, size, controller
// and slice gaps.
struct KeySpec
{
    int location;
    QSize size;
    QString controller = QStringLiteral("Keypad");
    int backgroundGap = -1;
    int knobGap = -1;
};

// Keys of software indices first..last, mapped through the model's location map.
inline QList<KeySpec> mappedKeys(const QString &model, int first, int last, int side,
                                 const QString &controller = QStringLiteral("Keypad"), int gap = -1, int height = -1)
{
    QList<KeySpec> keys;
    for (int i = first; i <= last; ++i)
        keys.append({Utilities::mapToDeviceLocation(model, i), QSize(side, height < 0 ? side : height), controller, gap});
    return keys;
}

inline QList<KeySpec> rawKeys(const QList<int> &locations, int side, const QString &controller)
{
    QList<KeySpec> keys;
    for (int location : locations)
        keys.append({location, QSize(side, side), controller});
    return keys;
}

// The first model key of a hardware family.
inline QString firstModelOf(DeviceOriginType family)
{
    return DeviceModelRecords::keysOfFamily(family).value(0);
}

inline std::unique_ptr<KXDeviceDisplayWidget> assembledView(const QString &model, int direction = 3)
{
    auto view = std::make_unique<KXDeviceDisplayWidget>(model, QStringLiteral("SER0001"));
    view->initWidget(model, direction);
    return view;
}

inline KXActionCanvasLabel *keyAt(const KXDeviceDisplayWidget &view, int i)
{
    return view.getActionCanvasLabelListRef().value(i);
}
