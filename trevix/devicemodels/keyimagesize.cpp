#include "keyimagesize.h"

#include "common/utilities.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/modelselector.h"

#include <QList>

namespace {

// Rows 1 to 19 of the size table; anything else is 96 x 96.
const QList<ModelSelector> &rows()
{
    static const QList<ModelSelector> table = [] {
        QList<ModelSelector> selectors;
        for (int order = 1; order <= 19; ++order)
            selectors.append(ModelSelector(ModelTables::imageSizeRow(order)));
        return selectors;
    }();
    return table;
}

int rowOf(const QString &modelKey)
{
    const QList<ModelSelector> &table = rows();
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).matches(modelKey))
            return i + 1;
    }
    return 20;
}

QSize square(int side) { return {side, side}; }

} // namespace

QSize KeyImageSize::forKey(const QString &modelKey, const QString &controller, const QSize &widgetSize,
                           int stripFlag, const QString &serialNumber)
{
    const bool onStrip = stripFlag != 0;
    const bool information = controller == QLatin1String("Information");
    switch (rowOf(modelKey)) {
    case 1:
        return Utilities::useLargeIcon() ? square(126) : square(100);
    case 2:
        if (controller == QLatin1String("Knob"))
            return onStrip ? QSize(200, 112) : QSize(176, 112);
        if (onStrip && controller == QLatin1String("Keypad"))
            return widgetSize * 2;
        return square(112);
    case 3:
        return {widgetSize.width() == 186 ? 560 : widgetSize.width() * 3, widgetSize.height() * 3};
    case 4:
        return square(64);
    case 5:
    case 6:
        return square(100);
    case 7:
        return square(60);
    case 8:
        return information ? square(80) : square(85);
    case 9:
        return information ? square(80) : square(96);
    case 10:
        return square(96);
    case 11:
        return widgetSize == QSize(36, 36) ? square(80) : square(96);
    case 12:
        return square(60);
    case 13:
        return square(64);
    case 14:
        return square(70);
    case 15:
        return square(80);
    case 16:
        return square(74);
    case 17:
        return DeviceFirmwareFlags::instance().isNewFirmware(modelKey, serialNumber) ? square(64) : square(70);
    case 18:
        return square(96);
    case 19:
        if ((controller == QLatin1String("Keypad") && onStrip) || controller == QLatin1String("Card"))
            return widgetSize * 3;
        return square(96);
    default:
        return square(96);
    }
}
