/*
 * Sorts a model key into a family by its device record and answers the editor's fixed sizes and
 * key grid from that family. The two size functions weigh their arguments differently: targetSize
 * looks at the fullScreen flag first, deviceAreaSize at the family first. Without the flag a
 * Tazmer model therefore gets a 400-wide target but still a 1024 x 600 device area.
 */
#include "screenmedia/editor/backgroundeditorfamily.h"

#include "devicemodels/devicemodelrecord.h"

#include <QStringList>

#include <cmath>

namespace BackgroundEditorFamily {

namespace {

// Rounds to the nearest whole pixel and stays at 1 or more: 1920 gives 640, 462 gives 154 and 408
// gives 136.
int thirdOf(int side)
{
    const int third = int(std::lround(side / 3.0));
    return third < 2 ? 1 : third;
}

} // namespace

Family familyOf(const QString &modelKey)
{
    const DeviceModelRecord &record = DeviceModelRecords::of(modelKey);
    // Tested before the record's own family, so a record that meets both conditions counts as
    // Grelp.
    if (record.isGrelpScreen())
        return Family::Grelp;
    switch (record.family) {
    case OriginTazmer:
        return Family::Tazmer;
    case OriginTolvane:
        return Family::Tolvane;
    case OriginJorsk:
        return Family::Jorsk;
    default:
        break;
    }
    // A record with another origin can still belong to Tazmer through this list.
    if (record.isListed(ModelList::TazmerLine))
        return Family::Tazmer;
    return Family::Other;
}

bool isFullScreen(Family family)
{
    return family != Family::Other;
}

QSize jorskScreenSize(const QString &modelKey)
{
    return QSize(1920, DeviceModelRecords::of(modelKey).jorskScreenHeight());
}

QSizeF targetSize(const QString &modelKey, bool keyArea, bool fullScreen)
{
    if (!fullScreen)
        return keyArea ? QSizeF(400, 144) : QSizeF(400, 65);
    switch (familyOf(modelKey)) {
    case Family::Tazmer:
        return {532, 312};
    case Family::Jorsk: {
        const QSize screen = jorskScreenSize(modelKey);
        return QSizeF(thirdOf(screen.width()), thirdOf(screen.height()));
    }
    case Family::Tolvane:
        return {560, 59};
    // Grelp and Other share this size.
    default:
        return {532, 320};
    }
}

QSize deviceAreaSize(const QString &modelKey, bool keyArea, bool fullScreen)
{
    switch (familyOf(modelKey)) {
    case Family::Grelp:
        return {854, 480};
    case Family::Tazmer:
        return {1024, 600};
    case Family::Jorsk:
        return jorskScreenSize(modelKey);
    case Family::Tolvane:
        return {1680, 176};
    case Family::Other:
        break;
    }
    // The flags matter just for Other; the families above have returned by now.
    if (fullScreen)
        return {800, 480};
    return keyArea ? QSize(800, 300) : QSize(800, 150);
}

CellGrid cellGrid(Family family)
{
    switch (family) {
    case Family::Grelp:
        return {5, 3, 0, false};
    case Family::Tazmer:
        return {8, 4, 0, false};
    case Family::Other:
        return {5, 2, 15, true};
    default:
        return {};
    }
}

} // namespace BackgroundEditorFamily
