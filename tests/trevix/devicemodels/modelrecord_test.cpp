// The model record against the snapshot of the lists it replaced: for every model key each
// predicate answers as the old list (and the family rule the old code added) did.
#include "modellistsnapshot.h"

#include "actionlist/actionlistmodellists.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/hidtransport.h"
#include "devicemodels/keylocationmap.h"
#include "devicemodels/plugindevicedescriptions.h"
#include "deviceview/deviceviewfamilies.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "keyimages/keyimagemodellists.h"

#include <QSet>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Snapshot = QStringList;

// Builds the same id as ModelListSnapshot::table, but from a QString, so that callers can append a
// row or family number to the name.
QString tableId(const QString &name) { return QStringLiteral("trevix/devicemodels/modeltables.cpp:") + name; }

// Every key any snapshot list names, and strings close to keys. Models added after the
// snapshot are not in it: their lists are checked where their behaviour is.
const QStringList &everyKey()
{
    // Built on the first call and reused, since nearly every test below walks the whole list. The
    // outer order comes from iterating a QHash and is arbitrary, so no test may depend on the
    // position of a key.
    static const QStringList keys = [] {
        QStringList all;
        QSet<QString> seen;
        const auto add = [&](const QString &key) {
            // The set answers the duplicate question quickly, the list holds the result. A key
            // named by many snapshot lists is therefore tested once per loop.
            if (!seen.contains(key)) {
                seen.insert(key);
                all.append(key);
            }
        };
        for (auto it = ModelListSnapshot::lists().cbegin(); it != ModelListSnapshot::lists().cend(); ++it) {
            for (const QString &key : it.value())
                add(key);
        }
        // Near misses catch a lookup that trims, folds case or matches prefixes: two trailing
        // blanks where the real key has one, lower case, an extra letter, a plain hyphen where the
        // real key has a dash. The empty string is looked up too.
        for (const char *near : {"UnknownDevice", "", "Orvo-Tebbin  ", "orvo-tebbin", "Orvo-TebbinE", "KROV-Glendro",
                                 "VarnokPro ", "NoSuchModel"})
            add(QString::fromUtf8(near));
        return all;
    }();
    return keys;
}

// The family of a key as the fifteen family tables gave it (a later table won).
int snapshotFamily(const QString &key)
{
    // 0 means that no family table names the key; the tests compare it directly with the numeric
    // value of the record's family.
    int family = 0;
    // The loop runs to the end on purpose: a key in both family4 and family9 must come out as 9,
    // which stopping at the first match would turn into 4.
    for (int f = 1; f <= 15; ++f) {
        if (ModelListSnapshot::list(tableId(QStringLiteral("family%1").arg(f))).contains(key))
            family = f;
    }
    return family;
}

// The first row of a numbered table that lists the key or names its family; 0 for none.
int firstRow(const QString &key, const QString &prefix, int rows, const QHash<int, QList<int>> &families = {})
{
    // The family is the same for every row, so it is looked up once before the loop.
    const int family = snapshotFamily(key);
    for (int row = 1; row <= rows; ++row) {
        // Name and family are both tried within one row before the next row is looked at. A family
        // match in row 1 thus beats the key's own name in row 5; checking all names first would
        // give other results.
        if (ModelListSnapshot::list(tableId(prefix + QString::number(row))).contains(key))
            return row;
        // The guard keeps a key without a family from matching through the number 0. A row with no
        // entry in the hash yields an empty list and matches by name only.
        if (family != 0 && families.value(row).contains(family))
            return row;
    }
    return 0;
}

// Looking up an unknown id gives an empty list instead of an error, and comparisons against it
// would then expect "not listed" for every key. This test makes a wrong id or a shortened snapshot
// show up directly.
TEST(ModelRecordSnapshot, EveryIdTheTestsNameIsInTheSnapshot)
{
    // A lower bound rather than an exact count: it catches a snapshot that was cut short.
    EXPECT_GE(ModelListSnapshot::lists().size(), 150);
    for (const char *id : {"trevix/actionlist/actionlistmodellists.cpp:listA.models",
                           "trevix/deviceview/deviceviewmodelgroups.cpp:alwaysRefreshKeys.keys",
                           "trevix/canvas/kxactioncanvaswidget_knobpads.cpp:tebbinV25Models.keys",
                           "trevix/keyimages/keyimagemodellists.cpp:KeyImageModelLists::isLargeTitleKey"})
        EXPECT_FALSE(ModelListSnapshot::list(QString::fromUtf8(id)).isEmpty()) << id;
    // The trailing blank belongs to the key and must have survived the way into the snapshot.
    EXPECT_TRUE(ModelListSnapshot::table("family4").contains(QStringLiteral("Orvo-Tebbin ")));
    // The snapshot keeps both mentions, while the record's keysOfFamily gives this key once.
    EXPECT_EQ(ModelListSnapshot::table("family4").count(QStringLiteral("VENTIK-TWO")), 2) << "repeats are kept";
}

TEST(ModelRecordSnapshot, FamilyNumberingAndImageRulesMatchTheNumberedTables)
{
    // Each hash maps a row number to the families that row covers besides the keys it names. Row
    // 13 of the size table, for example, also takes every key of the Varnok family.
    const QHash<int, QList<int>> sizeFamilies = {{13, {OriginVarnok}}, {15, {OriginObrech, OriginTazmer}}};
    const QHash<int, QList<int>> turnFamilies = {{1, {OriginTazmer}}, {4, {OriginObrech}}, {5, {OriginVarnok}}};
    // Used only for a key that no keyGroup table names.
    const QHash<int, char> numberingOfFamily = {{OriginObrech, 'E'}, {OriginVarnok, 'G'}, {OriginTazmer, 'H'}};
    for (const QString &key : everyKey()) {
        const DeviceModelRecord &record = DeviceModelRecords::of(key);
        const std::string name = key.toStdString();
        const int family = snapshotFamily(key);
        // The record and the older getOriginType call must both give the snapshot's family, so
        // neither can drift from the other.
        EXPECT_EQ(int(record.family), family) << name;
        EXPECT_EQ(int(DeviceDatasheet::getOriginType(key)), family) << name;

        char numbering = 0;
        // A later group would overwrite an earlier one, but the groups share no key, so the
        // direction of the loop does not affect the result.
        for (char group = 'A'; group <= 'Y'; ++group) {
            if (ModelListSnapshot::table(QByteArray("keyGroup").append(group).constData()).contains(key))
                numbering = group;
        }
        // The tables come first and the family is the fallback: an Obrech key named in no table is
        // expected in 'E', while one named in a table keeps that table's letter. With neither, the
        // value stays 0.
        if (numbering == 0)
            numbering = numberingOfFamily.value(family, 0);
        EXPECT_EQ(record.keyNumbering, numbering) << name;
        EXPECT_EQ(KeyLocationMap::groupOf(key), numbering) << name;

        // The record stores the row number itself, with 0 for no row, so renumbering the rows
        // changes the expected values.
        EXPECT_EQ(int(record.imageSize), firstRow(key, QStringLiteral("imageSizeRow"), 19, sizeFamilies)) << name;
        EXPECT_EQ(int(record.imageTurn), firstRow(key, QStringLiteral("orientationRow"), 7, turnFamilies)) << name;
        // Being in the Tazmer family is enough, even if the table does not name the key.
        EXPECT_EQ(record.pngWhenTransparent,
                  ModelListSnapshot::table("pngWhenTransparentData").contains(key) || family == OriginTazmer)
            << name;
    }
}

TEST(ModelRecordSnapshot, TransportAndPluginGridMatchTheGroupTables)
{
    // Packet rows and report rows are numbered differently: Tazmer and Obrech are row 2 here but
    // row 1 for the report id, and Varnok is row 3 here but row 2 there.
    const QHash<int, QList<int>> packetFamilies = {{2, {OriginTazmer, OriginObrech}}, {3, {OriginVarnok}}};
    const QHash<int, QList<int>> reportFamilies = {{1, {OriginTazmer, OriginObrech}}, {2, {OriginVarnok}}};
    // One row of the plugin grid tables: a key belongs to it by name or by family.
    struct Grid
    {
        const char *table;
        // Width first, then height, so {5, 3} is five columns by three rows.
        QSize grid;
        QList<int> families;
    };
    // The order decides, because the search below stops at the first match. A Tazmer key that
    // pluginGrid5x3 names is expected to get 5 by 3, not the 8 by 4 of its family.
    const QList<Grid> grids = {{"pluginGrid5x3", {5, 3}, {}},       {"pluginGrid8x4", {8, 4}, {OriginTazmer}},
                               {"pluginGrid6x3", {6, 3}, {OriginVelkorS}}, {"pluginGrid4x3", {4, 3}, {OriginVarnok, OriginObrech}},
                               {"pluginGrid3x5", {3, 5}, {}},       {"pluginGrid3x4", {3, 4}, {}},
                               {"pluginGrid3x2", {3, 2}, {}},       {"pluginGrid2x3", {2, 3}, {}},
                               {"pluginGrid1x1", {1, 1}, {}}};
    for (const QString &key : everyKey()) {
        const std::string name = key.toStdString();
        const int family = snapshotFamily(key);
        const int packetRow = firstRow(key, QStringLiteral("packetGroup"), 3, packetFamilies);
        // Both are output arguments. Zero is none of the valid sizes, so a call that returns true
        // without writing them fails the size comparison.
        int size = 0, plusOne = 0;
        // The return value says whether the model has a packet row at all; the sizes are examined
        // only when it does.
        EXPECT_EQ(HidTransport::packetSize(key, size, plusOne), packetRow != 0) << name;
        if (packetRow != 0) {
            // Rows count from 1 and the list from 0, hence packetRow - 1: row 2 gives 512 and
            // plusOne 513.
            EXPECT_EQ(size, QList<int>({64, 512, 1024}).at(packetRow - 1)) << name;
            EXPECT_EQ(plusOne, size + 1);
        }
        const int reportRow = firstRow(key, QStringLiteral("reportIdGroup"), 2, reportFamilies);
        // -7 is neither 0 nor 4, so a report id that was never written cannot pass for a valid
        // one. The page and usage values are received but not compared.
        int page = 0, usage = 0, reportId = -7;
        EXPECT_EQ(HidTransport::usagePageUsageReportId(key, page, usage, reportId), reportRow != 0) << name;
        if (reportRow != 0) {
            // Row 1 expects report id 0 and row 2 expects 4. Since 0 is a valid id, the return
            // value is the only sign that a model has no row.
            EXPECT_EQ(reportId, reportRow == 1 ? 0 : 4) << name;
        }

        // A key that no row matches keeps 1 by 1, the same grid as the last row of the table.
        QSize grid(1, 1);
        for (const Grid &row : grids) {
            // The family test needs a family other than 0, so an unassigned key can match by name
            // only.
            if (ModelListSnapshot::table(row.table).contains(key) || (family != 0 && row.families.contains(family))) {
                grid = row.grid;
                // Going on would let a later row replace the match and reverse the precedence of
                // the table.
                break;
            }
        }
        EXPECT_EQ(PluginDeviceDescriptions::gridFor(key), grid) << name;
    }
}

TEST(ModelRecordSnapshot, ActionListGroupsStandAsTheyWere)
{
    const ActionListModelLists lists = ActionListModelLists::make();
    const QString file = QStringLiteral("trevix/actionlist/actionlistmodellists.cpp:");
    // Comparing QStringLists also compares order and repeats, so sorting or deduplicating one of
    // these lists fails even when the same models are in it.
    EXPECT_EQ(lists.modelListA, ModelListSnapshot::list(file + "listA.models"));
    EXPECT_EQ(lists.modelListB, ModelListSnapshot::list(file + "listB.models"));
    EXPECT_EQ(lists.modelListC, ModelListSnapshot::list(file + "listC.models"));
    EXPECT_EQ(lists.modelListD, ModelListSnapshot::list(file + "listD.models"));
    EXPECT_EQ(lists.modelListE, ModelListSnapshot::list(file + "listE.models"));
    // The same five groups again, this time through the flag on each model's record. This part
    // checks membership only, in both directions: listed models must have the flag and all others
    // must lack it.
    const QList<QPair<ModelList, const char *>> groups = {{ModelList::ActionListGroupA, "listA.models"},
                                                          {ModelList::ActionListGroupB, "listB.models"},
                                                          {ModelList::ActionListGroupC, "listC.models"},
                                                          {ModelList::ActionListGroupD, "listD.models"},
                                                          {ModelList::ActionListGroupE, "listE.models"}};
    for (const QString &key : everyKey()) {
        for (const auto &group : groups)
            EXPECT_EQ(DeviceModelRecords::of(key).isListed(group.first),
                      ModelListSnapshot::list(file + group.second).contains(key))
                << key.toStdString() << " " << group.second;
    }
}

// One predicate of an area against its old list and the family rule the old code added.
struct PinnedList
{
    const char *id;                                  // the snapshot list
    // A std::function, so that a row can hold either a static function or a lambda that first
    // fetches the record and then asks it.
    std::function<bool(const QString &)> predicate; // what callers ask today
    QList<int> families;                            // families that counted on top of the list
};

// Each row is checked against every known key, so the test fails both when a model drops out of a
// predicate and when one slips in.
TEST(ModelRecordSnapshot, AreaPredicatesMatchTheirOldLists)
{
    // An id may stand in more than one row: grelpKeyModels backs a device view predicate as well
    // as a record predicate, and both must follow it. A new predicate needs its old list and the
    // families that were added to it, or an empty list for none.
    const QList<PinnedList> pinned = {
        // Device view.
        {"trevix/deviceview/deviceviewmodelgroups.cpp:modeDrivenKeys.keys", DeviceViewModelGroups::isModeDriven,
         {OriginObrech}},
        {"trevix/deviceview/deviceviewmodelgroups.cpp:sixKeyKeys.keys", DeviceViewModelGroups::isSixKeyModel,
         {OriginVarnok}},
        {"trevix/deviceview/deviceviewmodelgroups.cpp:alwaysRefreshKeys.keys", DeviceViewModelGroups::isAlwaysRefresh,
         {OriginPirrelPro, OriginVarnok, OriginTazmer, OriginObrech}},
        {"trevix/deviceview/deviceviewmodelgroups.cpp:DeviceViewModelGroups::isDunvelV3Family.keys",
         DeviceViewModelGroups::isDunvelV3Family, {}},
        {"trevix/canvas/kxactioncanvaswidget_knobpads.cpp:grelpKeyModels.keys", DeviceViewModelGroups::isGrelpFamilyView,
         {}},
        // Canvas.
        {"trevix/canvas/kxactioncanvaswidget_knobpads.cpp:tebbinModels.keys",
         [](const QString &k) { return DeviceModelRecords::of(k).isTebbinPad(); }, {}},
        {"trevix/canvas/kxactioncanvaswidget_knobpads.cpp:tebbinV25Models.keys",
         [](const QString &k) { return DeviceModelRecords::of(k).isTebbinV25Pad(); }, {}},
        {"trevix/canvas/kxactioncanvaswidget_knobpads.cpp:buttonKeyModels.keys",
         [](const QString &k) { return DeviceModelRecords::of(k).hasTebbinButtonKeys(); }, {}},
        {"trevix/canvas/kxactioncanvaswidget_knobpads.cpp:pirrelModels.keys",
         [](const QString &k) { return DeviceModelRecords::of(k).isPirrelPad(); }, {}},
        {"trevix/canvas/kxactioncanvaswidget_knobpads.cpp:grelpKeyModels.keys",
         [](const QString &k) { return DeviceModelRecords::of(k).isGrelpScreen(); }, {}},
        {"trevix/canvas/kxactioncanvaswidget_arrival.cpp:KXActionCanvasWidget::isScreenDisplayModel.keys",
         KXActionCanvasWidget::isScreenDisplayModel, {}},
        {"trevix/canvas/kxactioncanvaswidget_arrival.cpp:KXActionCanvasWidget::isDeferredRefreshModel.keys",
         KXActionCanvasWidget::isDeferredRefreshModel, {}},
        // Key images.
        {"trevix/keyimages/keyimagemodellists.cpp:KeyImageModelLists::isLorvaList", KeyImageModelLists::isLorvaList, {}},
        {"trevix/keyimages/keyimagemodellists.cpp:KeyImageModelLists::isTebbinList", KeyImageModelLists::isTebbinList,
         {}},
        {"trevix/keyimages/keyimagemodellists.cpp:KeyImageModelLists::isFendolList", KeyImageModelLists::isFendolList,
         {}},
        {"trevix/keyimages/keyimagemodellists.cpp:KeyImageModelLists::isTazmerList", KeyImageModelLists::isTazmerList,
         {OriginTazmer}},
        {"trevix/devicemodels/keyimageencoder.cpp:isTazmerLine",
         [](const QString &k) { return DeviceModelRecords::of(k).isTazmerLine(); }, {OriginTazmer}},
        {"trevix/keyimages/keyimagemodellists.cpp:KeyImageModelLists::isLargeButtonModel",
         KeyImageModelLists::isLargeButtonModel, {}},
    };
    for (const PinnedList &list : pinned) {
        const QStringList members = ModelListSnapshot::list(QString::fromUtf8(list.id));
        // An unknown id would leave an empty list and expect false for nearly every key. ASSERT
        // ends the whole test here, so the rows after it are not reached.
        ASSERT_FALSE(members.isEmpty()) << list.id;
        for (const QString &key : everyKey()) {
            // The list and the family rule are joined by "or": a Varnok key missing from
            // sixKeyKeys is still expected to be a six-key model. A key without a family has the
            // number 0, which no row names.
            const bool expected = members.contains(key) || list.families.contains(snapshotFamily(key));
            // The quotes make a trailing blank visible in the failure text, where two keys may
            // differ by nothing else.
            EXPECT_EQ(list.predicate(key), expected) << list.id << " for \"" << key.toStdString() << "\"";
        }
    }
}

// One predicate now answers for two old lists. A key in either list must give true, a key in
// neither must give false, and no family rule is added.
TEST(ModelRecordSnapshot, SleepAndWakeJoinTheKeyboardAndScreenLists)
{
    const QStringList keyboards =
        ModelListSnapshot::list(QStringLiteral("trevix/deviceview/deviceviewmodelgroups.cpp:sleepWakeKeyboards.keys"));
    const QStringList screens =
        ModelListSnapshot::list(QStringLiteral("trevix/deviceview/deviceviewmodelgroups.cpp:sleepWakeScreens.keys"));
    ASSERT_FALSE(keyboards.isEmpty());
    for (const QString &key : everyKey())
        EXPECT_EQ(DeviceViewModelGroups::isSleepWakeModel(key), keyboards.contains(key) || screens.contains(key))
            << key.toStdString();
}

TEST(ModelRecordSnapshot, LargeTitleKeyIsRowThreeColumnZeroOfTheListedModels)
{
    const QStringList listed =
        ModelListSnapshot::list(QStringLiteral("trevix/keyimages/keyimagemodellists.cpp:KeyImageModelLists::isLargeTitleKey"));
    ASSERT_FALSE(listed.isEmpty());
    // The location is taken from VarnokPro and used for every key of the family, so the check does
    // not depend on each of those keys having its own coordinate table.
    const int varnokLocation = Utilities::getLocationByCoordinates(QStringLiteral("VarnokPro"), 0, 3);
    for (const QString &key : everyKey()) {
        const std::string name = key.toStdString();
        // For this family the list is not consulted: membership alone makes the key at column 0,
        // row 3 a large title key.
        if (snapshotFamily(key) == OriginVarnok) {
            EXPECT_TRUE(KeyImageModelLists::isLargeTitleKey(key, varnokLocation)) << name;
            // The neighbouring location must be refused, which shows that the location is tested
            // and not just the family.
            EXPECT_FALSE(KeyImageModelLists::isLargeTitleKey(key, varnokLocation + 1)) << name;
            // Skips the list rule below, which would expect false for a Varnok key the list does
            // not name.
            continue;
        }
        // Column 0, row 3 has a different number on each model, so it is looked up per key. A
        // model without that coordinate gives -1, and the list alone still decides the expected
        // answer.
        const int location = Utilities::getLocationByCoordinates(key, 0, 3);
        EXPECT_EQ(KeyImageModelLists::isLargeTitleKey(key, location), listed.contains(key)) << name;
    }
}

// The lists that moved from the areas as they stood: every key is in the record's list
// exactly when it was in the area's.
TEST(ModelRecordSnapshot, MovedAreaListsKeepTheirMembership)
{
    // Pairs the id of an old list with the record list that took its place. Two ids lead to
    // DunvelV3Line, so those two old lists must have the same members. An id ending in #2 is the
    // second list found under the same name.
    const QList<QPair<const char *, ModelList>> moved = {
        {"trevix/actionlist/kxactiontreewidget_filter.cpp:profileRotateKnobModels.models", ModelList::ProfileRotateKnobPads},
        {"trevix/actions/keyboardlayoutsetting.cpp:KeyBrightnessLimits::maximumKeyBrightness.limited", ModelList::LimitedKeyBrightness},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:fifteenKeyListA.keys", ModelList::FifteenKeyPadsA},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:fifteenKeyListB.keys", ModelList::FifteenKeyPadsB},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:pressAndReleaseModels.keys", ModelList::PressAndReleasePads},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:sideButtonModels.keys", ModelList::SideButtonPads},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:fendolButtonModels.keys", ModelList::FendolPads},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:directCodeModels.keys", ModelList::DirectCodePads},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:ravlinModels.keys", ModelList::RavlinPads},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:lorvaModels.keys", ModelList::LorvaScreens},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:mundrikModels.keys", ModelList::MundrikPads},
        {"trevix/canvas/kxactioncanvaswidget_keypads.cpp:dunvelModels.keys", ModelList::DunvelV3Line},
        {"trevix/canvas/kxactioncanvaswidget_pluginlooks.cpp:KXActionCanvasWidget::isGatedModel.models", ModelList::PluginLookGatedScreens},
        {"trevix/canvas/kxactioncanvaswidget_pluginpresence.cpp:isObsRestrictedModel.models", ModelList::ObsRestrictedModels},
        {"trevix/canvas/kxactioncanvaswidget_views.cpp:groupAModels.keys", ModelList::CanvasViewGroupA},
        {"trevix/canvas/kxactioncanvaswidget_views.cpp:shownArrowModels.keys", ModelList::PageArrowScreens},
        {"trevix/canvas/kxactioncanvaswidget_views.cpp:groupBModels.keys", ModelList::CanvasViewGroupB},
        {"trevix/canvas/kxactioncanvaswidget_views.cpp:directionZeroModels.keys", ModelList::DirectionZeroViews},
        {"trevix/deviceview/kxdevicedisplaywidget_keyboardscenes.cpp:if.standard", ModelList::StandardLayoutKeyboards},
        {"trevix/deviceview/kxdevicedisplaywidget_modes.cpp:fixedGateModels.models", ModelList::ModeAnimationGate},
        {"trevix/deviceview/kxdevicedisplaywidget_replies.cpp:KXDeviceDisplayWidget::onFullScreenClickReport.fullScreenModels", ModelList::FullScreenClickScreens},
        {"trevix/deviceview/kxdevicedisplaywidget_scenedata.cpp:displayModeModels.models", ModelList::DisplayModeScreens},
        {"trevix/actionlist/builtinactioncatalogue.cpp:switch", ModelList::VmixExcludedModels},
        {"trevix/actionlist/builtinactioncatalogue.cpp:switch#2", ModelList::SleepExcludedModels},
        {"trevix/keys/kxactioncanvaslabel_defaults.cpp:pirrelKnobDefaultImageModel.models", ModelList::PirrelKnobDefaultImages},
        {"trevix/keys/kxactioncanvaslabel_image.cpp:KXActionCanvasLabel::changeDeviceImage.variantList", ModelList::PirrelImageVariants},
        {"trevix/keys/kxactioncanvaslabel_imagebackground.cpp:sceneForm.models", ModelList::SceneFormBackgrounds},
        {"trevix/keys/kxactioncanvaslabel_imagechoosers.cpp:pirrelModels.models", ModelList::PirrelImageChoosers},
        {"trevix/keys/kxactioncanvaslabel_install.cpp:endsFullScreenImageMode.models", ModelList::FullScreenImageModeEnders},
        {"trevix/mainwindow/trevix_devices.cpp:directionModels.models", ModelList::DunvelV3Line},
        {"trevix/mainwindow/trevix_devices.cpp:dunvelGenerationModels.models", ModelList::FirmwareGenerationScreens},
        {"trevix/pluginmanager/kxpluginmanager_checks.cpp:listsBuiltInPluginsPerModel.models", ModelList::BuiltInPluginsPerModel},
        {"trevix/scenes/kxprofilemanager_folders.cpp:KXProfileManager::backKeyPosition.column0Row2", ModelList::BackKeyColumn0Row2},
        {"trevix/scenes/kxprofilemanager_folders.cpp:KXProfileManager::backKeyPosition.column2Row2", ModelList::BackKeyColumn2Row2},
        {"trevix/scenes/kxprofilemanager_folders.cpp:KXProfileManager::backKeyPosition.column0Row0", ModelList::BackKeyColumn0Row0},
        {"trevix/scenes/kxprofilemanager_folders.cpp:KXProfileManager::backKeyPosition.pirrelColumn0Row2", ModelList::BackKeyPirrelColumn0Row2},        {"trevix/actionlist/builtinmodellists.inc:youTubeExcludedModels.models", ModelList::YouTubeExcludedModels},
        {"trevix/actionlist/builtinmodellists.inc:obsExcludedModels.models", ModelList::ObsExcludedModels},
        {"trevix/actionlist/builtinmodellists.inc:superHotkeyModelsFirst.models", ModelList::SuperHotkeyModelsFirst},
        {"trevix/actionlist/builtinmodellists.inc:superHotkeyModelsSecond.models", ModelList::SuperHotkeyModelsSecond},
        {"trevix/actionlist/builtinmodellists.inc:microphoneToolboxModels.models", ModelList::MicrophoneToolboxModels},
        {"trevix/actionlist/builtinmodellists.inc:toolboxExtraModels.models", ModelList::ToolboxExtraModels},
        {"trevix/actionlist/builtinmodellists.inc:obsCategoryDisabledModels.models", ModelList::ObsCategoryDisabledModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList1.models", ModelList::KeysTabModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList2.models", ModelList::KeysTabModelsSecond},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList3.models", ModelList::KeysTabModelsThird},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList4.models", ModelList::KeysInformationTabModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList5.models", ModelList::KeysKnobsTabModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList6.models", ModelList::KeysKnobsTabModelsSecond},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList7.models", ModelList::SecondaryScreenTabModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList8.models", ModelList::KeysKnobsTabModelsLast},
    };
    for (const auto &entry : moved) {
        const QStringList members = ModelListSnapshot::list(QString::fromUtf8(entry.first));
        // Stops at an id the snapshot does not have, because an empty list would turn the checks
        // below into "no model is listed".
        ASSERT_FALSE(members.isEmpty()) << entry.first;
        // Fetched once per list, outside the loop over the keys.
        const QSet<QString> set = DeviceModelRecords::keySet(entry.second);
        for (const QString &key : everyKey()) {
            // The same membership can be read in two ways, from the flag on a model's record and
            // from the set of keys of a list. Both are compared with the snapshot so that they
            // cannot disagree with each other.
            EXPECT_EQ(DeviceModelRecords::of(key).isListed(entry.second), members.contains(key))
                << entry.first << " for \"" << key.toStdString() << "\"";
            EXPECT_EQ(set.contains(key), members.contains(key)) << entry.first;
        }
    }
}

// Lists the areas iterate keep their order and repeats.
TEST(ModelRecordSnapshot, OrderedListsKeepTheirOrder)
{
    // Each of these pairs also stands in the membership test above, which fails on an empty list;
    // that is why there is no such check here. Order and repeats are what this test adds.
    const QList<QPair<const char *, ModelList>> ordered = {
        {"trevix/actionlist/kxactiontreewidget_filter.cpp:profileRotateKnobModels.models", ModelList::ProfileRotateKnobPads},
        {"trevix/actions/keyboardlayoutsetting.cpp:KeyBrightnessLimits::maximumKeyBrightness.limited",
         ModelList::LimitedKeyBrightness},
        {"trevix/deviceview/kxdevicedisplaywidget_replies.cpp:KXDeviceDisplayWidget::onFullScreenClickReport.fullScreenModels",
         ModelList::FullScreenClickScreens},
        {"trevix/keys/kxactioncanvaslabel_image.cpp:KXActionCanvasLabel::changeDeviceImage.variantList",
         ModelList::PirrelImageVariants},
        {"trevix/keys/kxactioncanvaslabel_imagechoosers.cpp:pirrelModels.models", ModelList::PirrelImageChoosers},
        {"trevix/pluginmanager/kxpluginmanager_checks.cpp:listsBuiltInPluginsPerModel.models",
         ModelList::BuiltInPluginsPerModel},
        {"trevix/deviceview/kxdevicedisplaywidget_scenedata.cpp:displayModeModels.models", ModelList::DisplayModeScreens},        {"trevix/actionlist/builtinmodellists.inc:youTubeExcludedModels.models", ModelList::YouTubeExcludedModels},
        {"trevix/actionlist/builtinmodellists.inc:obsExcludedModels.models", ModelList::ObsExcludedModels},
        {"trevix/actionlist/builtinmodellists.inc:superHotkeyModelsFirst.models", ModelList::SuperHotkeyModelsFirst},
        {"trevix/actionlist/builtinmodellists.inc:superHotkeyModelsSecond.models", ModelList::SuperHotkeyModelsSecond},
        {"trevix/actionlist/builtinmodellists.inc:microphoneToolboxModels.models", ModelList::MicrophoneToolboxModels},
        {"trevix/actionlist/builtinmodellists.inc:toolboxExtraModels.models", ModelList::ToolboxExtraModels},
        {"trevix/actionlist/builtinmodellists.inc:obsCategoryDisabledModels.models", ModelList::ObsCategoryDisabledModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList1.models", ModelList::KeysTabModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList2.models", ModelList::KeysTabModelsSecond},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList3.models", ModelList::KeysTabModelsThird},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList4.models", ModelList::KeysInformationTabModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList5.models", ModelList::KeysKnobsTabModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList6.models", ModelList::KeysKnobsTabModelsSecond},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList7.models", ModelList::SecondaryScreenTabModels},
        {"trevix/actionlist/controllertabmodels.inc:tabModelList8.models", ModelList::KeysKnobsTabModelsLast},
    };
    // The whole lists are compared, so moving one key fails even though membership is unchanged.
    for (const auto &entry : ordered)
        EXPECT_EQ(DeviceModelRecords::keysListed(entry.second), ModelListSnapshot::list(QString::fromUtf8(entry.first)))
            << entry.first;
}

// The device view's dispatch rows keep their keys in their order (the first row that names a
// model decides its layout).
TEST(ModelRecordSnapshot, DeviceViewDispatchRowsStandAsTheyWere)
{
    // The id without a number is the first row and #2 to #12 are the following ones. Inserting a
    // row in the middle shifts the number of each row after it. The pairs are compared one at a
    // time, so this covers the keys within a row, not the sequence of the rows.
    const QList<QPair<const char *, ModelList>> rows = {
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows", ModelList::VelkorGridViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#2", ModelList::TazmerAreaViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#3", ModelList::FendolGridViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#4", ModelList::VelkorSGridViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#5", ModelList::GrelpAreaViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#6", ModelList::Treggo1GridViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#7", ModelList::TebbinLayoutViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#8", ModelList::PirrelLayoutViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#9", ModelList::RavlinGridViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#10", ModelList::LorvaLayoutViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#11", ModelList::DunvelScreenViews},
        {"trevix/deviceview/deviceviewfamilies.cpp:makeRows#12", ModelList::TazmerMiniGridViews},
    };
    // Compares keys, order and repeats row by row; a failure names the snapshot id of the row.
    for (const auto &row : rows)
        EXPECT_EQ(DeviceModelRecords::keysListed(row.second), ModelListSnapshot::list(QString::fromUtf8(row.first)))
            << row.first;
    const QStringList threeRows =
        ModelListSnapshot::list(QStringLiteral("trevix/deviceview/deviceviewfamilies.cpp:DeviceViewFamilies::isThreeRowTebbin"));
    ASSERT_FALSE(threeRows.isEmpty());
    // Run over every key and not just the listed ones, so a model wrongly taken for a three-row
    // one is found too.
    for (const QString &key : everyKey())
        EXPECT_EQ(DeviceViewFamilies::isThreeRowTebbin(key), threeRows.contains(key)) << key.toStdString();
    // For this model the settings key is its leading part followed by "/actionLocation". A model
    // outside the group gets an empty string, which callers can test for.
    EXPECT_EQ(DeviceViewFamilies::lorvaDisplayModeKey(QStringLiteral("QARNLorva")), QStringLiteral("QARN/actionLocation"));
    EXPECT_TRUE(DeviceViewFamilies::lorvaDisplayModeKey(QStringLiteral("Orvo-Tebbin")).isEmpty());
    // A fixed count: adding or removing a display mode settings key means changing this number as
    // well.
    EXPECT_EQ(DeviceModelRecords::displayModeSettingsKeys().size(), 14);
}

TEST(ModelRecordSnapshot, FeaturesMatchTheFeatureLists)
{
    for (const QString &key : everyKey()) {
        const ModelFeatureFlags &features = DeviceModelRecords::of(key).features;
        const std::string name = key.toStdString();
        // Captures the key by reference and is used only within this pass of the loop, while the
        // key is still there.
        const auto listed = [&key](const char *table) { return ModelListSnapshot::table(table).contains(key); };
        EXPECT_EQ(features.logoAfterUpload, listed("feature_logo")) << name;
        EXPECT_EQ(features.adjustableLed, listed("feature_led")) << name;
        EXPECT_EQ(features.adjustableBrightness, listed("feature_brightness")) << name;
        EXPECT_EQ(features.reportsVersion, listed("feature_version")) << name;
        EXPECT_EQ(features.pages, listed("feature_pages")) << name;
        // A separate list and not the opposite of the pages list, so a model can be in neither of
        // the two.
        EXPECT_EQ(features.withoutPages, listed("feature_nopages")) << name;
        // The first matching list wins, so the order of the conditions is the rule: a key in both
        // the always and the flag list is expected to be Always. A key in none of the three lists
        // is expected to be Never.
        const MotionRule motion = listed("feature_motion_always") ? MotionRule::Always
                                  : listed("feature_motion_flag")  ? MotionRule::ByRecordedFirmware
                                  : listed("feature_motion_version") ? MotionRule::ByVersionText
                                                                     : MotionRule::Never;
        EXPECT_EQ(features.motion, motion) << name;
        // The older call must give the same answer as the flag on the record.
        EXPECT_EQ(Utilities::isSupportDisplayLogoAfterUpload(key), listed("feature_logo")) << name;
    }
    EXPECT_EQ(DeviceModelRecords::of(QStringLiteral("Tazmer")).keyGrid, QSize(8, 4));
    // An unknown model has an invalid key grid, not an empty or 1 by 1 one, so callers can tell it
    // apart with isValid. Its plugin grid, in contrast, is a usable 1 by 1.
    EXPECT_FALSE(DeviceModelRecords::of(QStringLiteral("UnknownDevice")).keyGrid.isValid());
}

// Two keys that differ by one trailing blank are two models with their own ids and their own
// lists. Trimming a key anywhere on the way to the lookup would merge them.
TEST(ModelRecord, CarriesIdsAndKeepsTrailingBlanksApart)
{
    const DeviceModelRecord &withBlank = DeviceModelRecords::of(QStringLiteral("Orvo-Tebbin "));
    const DeviceModelRecord &without = DeviceModelRecords::of(QStringLiteral("Orvo-Tebbin"));
    EXPECT_EQ(withBlank.key, QStringLiteral("Orvo-Tebbin "));
    // Reduces each interface to its two ids, so the lists can be compared by value and other
    // fields of the interface do not matter.
    const auto ids = [](const DeviceModelRecord &record) {
        QList<QPair<quint32, quint32>> pairs;
        for (const UsbInterface &face : record.usbInterfaces)
            pairs.append({face.vendorId, face.productId});
        return pairs;
    };
    // The extra parentheses are needed: without them the macro would split its arguments at the
    // commas inside the template and the braces. The comparison also fixes the number of
    // interfaces at one for each of the two models.
    EXPECT_EQ(ids(withBlank), (QList<QPair<quint32, quint32>>{{0x6603, 0x1002}}));
    EXPECT_EQ(ids(without), (QList<QPair<quint32, quint32>>{{0x6602, 0x1000}}));
    // The V25 list names only the key with the blank, so the lookup must keep it to get this
    // right.
    EXPECT_TRUE(withBlank.isTebbinV25Pad());
    EXPECT_FALSE(without.isTebbinV25Pad());
    EXPECT_TRUE(without.isTebbinPad());
    // A model may have more than one USB interface, so code that reads only the first entry would
    // miss one here.
    EXPECT_EQ(DeviceModelRecords::of(QStringLiteral("TazmerMiniW")).usbInterfaces.size(), 2);
    // The key contains a dash outside ASCII. The spelling with a plain hyphen is a different
    // string and is among the near misses in everyKey.
    EXPECT_TRUE(DeviceModelRecords::of(QString::fromUtf8("KROV–Glendro")).isDunvelV3Line());

    // An unknown key still yields a record with usable defaults, so callers have to ask isKnown to
    // tell it from a real model.
    const DeviceModelRecord &unknown = DeviceModelRecords::of(QStringLiteral("UnknownDevice"));
    EXPECT_FALSE(unknown.isKnown());
    EXPECT_EQ(unknown.family, OriginUnknown);
    EXPECT_EQ(unknown.pluginGrid, QSize(1, 1));
    EXPECT_TRUE(DeviceModelRecords::of(QStringLiteral("Tolvane")).isKnown());

    // Pins which key comes first in the family. On an empty list value(0) gives an empty string,
    // so the check would fail without reading past the end.
    EXPECT_EQ(DeviceModelRecords::keysOfFamily(OriginVarnok).value(0), QStringLiteral("VarnokPro"));
    // The family4 table names this key twice, but the family list must hold it once, or a caller
    // walking the list would handle the model two times.
    EXPECT_EQ(DeviceModelRecords::keysOfFamily(OriginTebbin).count(QStringLiteral("VENTIK-TWO")), 1);
    // Asking for the unknown family gives nothing, not the collection of all keys without a
    // family.
    EXPECT_TRUE(DeviceModelRecords::keysOfFamily(OriginUnknown).isEmpty());
}

} // namespace
