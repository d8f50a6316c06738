/*
 * Answers questions about a model by looking up its origin type, its membership of a model list or
 * its exact key, with no state of its own. The yes-or-no traits are independent, so a model can
 * have several. canvasViewOf combines the same lookups into one view description, where the order
 * of the tests decides which group wins.
 */
#include "devicemodels/drivers/familytraits.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"

#include <QSet>

namespace FamilyTraits {

namespace {

bool listed(const QString &modelKey, ModelList list)
{
    return DeviceModelRecords::of(modelKey).isListed(list);
}

} // namespace

bool isWebPageKeyboard(const QString &modelKey)
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginVarnok;
}

bool hasKeyMode(const QString &modelKey)
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginObrech;
}

bool isKeyboard(const QString &modelKey)
{
    // Tolvane is matched by its key, whatever its origin type. Each model that passes
    // isWebPageKeyboard is a keyboard here too.
    return DeviceDatasheet::getOriginType(modelKey) == OriginVarnok || modelKey == QLatin1String(ModelKeys::Tolvane);
}

bool playsStripVideo(const QString &modelKey)
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginPirrelPro;
}

bool drawsBackgroundInThread(const QString &modelKey)
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginGrelp;
}

bool drawsOwnKnobLevel(const QString &modelKey)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    // Wider than playsStripVideo: OriginPirrel pads draw their level without counting as video
    // players.
    return family == OriginPirrel || family == OriginPirrelPro;
}

bool writesKeysOnlyWhileViewSends(const QString &modelKey)
{
    // Obrech pads qualify by origin alone; a model of another family has to be in the list.
    return listed(modelKey, ModelList::PluginLookGatedScreens) || DeviceDatasheet::getOriginType(modelKey) == OriginObrech;
}

CanvasView canvasViewOf(const QString &modelKey)
{
    // A model that fits neither group gets these defaults back: Unsupported, direction 0, arrows
    // as built.
    CanvasView view;
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(modelKey);
    // Group A views are built with direction 2. Two of its keys end with a blank.
    if (listed(modelKey, ModelList::CanvasViewGroupA) || origin == OriginJorsk || origin == OriginTazmer
        || origin == OriginVarnok || origin == OriginObrech) {
        view.group = CanvasView::GroupA;
        view.direction = 2;
        // The list is tested first, so a listed model shows its arrows even if it is one of the
        // two named below. Group A models outside both tests stay AsBuilt.
        if (listed(modelKey, ModelList::PageArrowScreens))
            view.arrows = CanvasView::Shown;
        else if (modelKey == QLatin1String(ModelKeys::Brodvak) || modelKey == QLatin1String(ModelKeys::TrevixKelmot))
            view.arrows = CanvasView::Hidden;
        // Returning here gives group A precedence for a model that would also fit group B.
        return view;
    }
    if (origin == OriginVelkorS || listed(modelKey, ModelList::CanvasViewGroupB)) {
        view.group = CanvasView::GroupB;
        // A listed group B model gets direction 3 unless it is in DirectionZeroViews or of the
        // VelkorS origin. Arrows stay AsBuilt for the whole group.
        view.direction = (origin == OriginVelkorS || listed(modelKey, ModelList::DirectionZeroViews)) ? 0 : 3;
    }
    return view;
}

} // namespace FamilyTraits
