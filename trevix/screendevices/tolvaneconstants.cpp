/*
 * Turns an arbitrary device width into one of the strip's four sizes, either as a table index or
 * as the closest table entry.
 */
#include "screendevices/tolvaneconstants.h"

#include <QtGlobal>

#include <cstdlib>

const QList<int> TolvaneConstants::TolvaneWidth{108, 231, 354, 477};
const QList<int> TolvaneConstants::TolvaneLabelWidth{36, 77, 118, 159};

int TolvaneConstants::widthClass(int deviceWidth)
{
    const int index = int(TolvaneWidth.indexOf(deviceWidth));
    if (index >= 0)
        return index;
    // Width 300 gives 300 / 108 = 2; 600 gives 5, cut to 3.
    return qBound(0, deviceWidth / 108, 3);
}

int TolvaneConstants::nearestWidth(int deviceWidth)
{
    int best = TolvaneWidth.first();
    for (int width : TolvaneWidth) {
        if (std::abs(width - deviceWidth) < std::abs(best - deviceWidth))
            best = width;
    }
    return best;
}
