// The family dispatch of the device view's assembly: for one model of every dispatch row, the
// keys the view makes, in list order, with locations, sizes, controllers and slice gaps.
#include "layoutfixture.h"

#include "deviceview/deviceviewfamilies.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Checks, row by row, that a model name selects the expected layout and that a view assembled for
// that name holds the expected keys. A case pairs the model with a function that computes its
// KeySpec list, built from mapped software indices and from raw locations that bypass the mapping.
// The main test compares that list with the view's own list by position, so the order in which the
// helpers join their parts matters. Further tests cover the numbering of the dispatch rows, grid
// cells, pixel positions and the special buttons of single models.
struct DispatchCase
{
    QString model;
    DeviceViewLayout layout;
    // Called in the test loop with the row's own model, so one function can serve several names,
    // as tebbinThreeRows does for three.
    std::function<QList<KeySpec>(const QString &model)> keys;
    // The views are assembled with direction 3. True expects displayDirection() to return that 3,
    // false expects 2.
    bool storesDirection = false;
};

// Joins the parts in the given order. The order counts, because the result is compared with the
// view's keys index by index.
QList<KeySpec> concat(std::initializer_list<QList<KeySpec>> parts)
{
    QList<KeySpec> all;
    for (const auto &part : parts)
        all += part;
    return all;
}

// For rows that expect no keys at all. Their views must still have a page bar, a help button and a
// root layout.
QList<KeySpec> none(const QString &) { return {}; }

// Twelve keys: indices 0 to 5 and 9 to 11 go through the location map, while 7, 8 and 9 in the
// last two parts are raw locations. The two meanings of 9 must not be mixed up.
QList<KeySpec> tebbinThreeRows(const QString &m)
{
    return concat({mappedKeys(m, 0, 5, 76), mappedKeys(m, 9, 11, 76),
                   {{7, QSize(112, 112), QStringLiteral("Knob")}}, rawKeys({8, 9}, 60, QStringLiteral("Knob"))});
}

// Three rows of six mapped keys, then seven raw ones, 25 in all. The first and last key of each
// row are knobs, so row 1 has them at indices 6 and 11. The raw keys take list positions 18 to 24,
// which the Scene Shift test relies on.
QList<KeySpec> orvoDresk(const QString &m)
{
    QList<KeySpec> keys;
    for (int row = 0; row < 3; ++row)
        for (int p = 0; p < 6; ++p)
            keys += mappedKeys(m, row * 6 + p, row * 6 + p, 64,
                               p == 0 || p == 5 ? QStringLiteral("Knob") : QStringLiteral("Keypad"));
    return keys + rawKeys({20, 21, 22, 23, 24, 25, 26}, 32, QStringLiteral("btn"));
}

// 65 keys of one size. The list is split only because indices 40 to 44 in the middle are knobs.
QList<KeySpec> tulkaro(const QString &m)
{
    return concat({mappedKeys(m, 0, 39, 48), mappedKeys(m, 40, 44, 48, QStringLiteral("Knob")), mappedKeys(m, 45, 64, 48)});
}

// Nine keys of 64 and three of 40, of which only index 10 is a knob. These are the twelve keys
// whose pixel positions a later test checks in the same order.
QList<KeySpec> hadrixKeypad(const QString &m)
{
    return concat({mappedKeys(m, 0, 8, 64), mappedKeys(m, 9, 9, 40), mappedKeys(m, 10, 10, 40, QStringLiteral("Knob")),
                   mappedKeys(m, 11, 11, 40)});
}

// One key without a location. QSize() is invalid, which tells the main test to skip the size
// comparison for it.
QList<KeySpec> hiddenKey(const QString &) { return {{KXActionCanvasLabel::kNoLocation, QSize(), QStringLiteral("Keypad")}}; }

QList<DispatchCase> dispatchCases()
{
    using L = DeviceViewLayout;
    // Both strings are captured by value below, since the stored functions run after this function
    // has returned and references to its locals would dangle.
    const QString knob = QStringLiteral("Knob");
    const QString info = QStringLiteral("Information");
    // Names count to the last character: Orvo-Tebbin with one trailing space has a layout, with
    // two it expects None, and Sorvand and Sor-vand differ in layout and key size. Raw locations
    // stand in list order, not sorted: Treggo-1 expects 18, 17, 16 where Marvek expects 16, 17,
    // 18.
    return {
        {QStringLiteral("VelkorV3"), L::VelkorGrid, [](const QString &m) { return mappedKeys(m, 0, 14, 76); }},
        {QStringLiteral("QARNTazmer"), L::TazmerArea, [](const QString &m) { return mappedKeys(m, 0, 31, 52, QStringLiteral("Keypad"), 16); }},
        {QStringLiteral("TazmerE"), L::TazmerArea, [](const QString &m) { return mappedKeys(m, 0, 31, 52, QStringLiteral("Keypad"), 16); }},
        {QStringLiteral("FendolV3"), L::FendolGrid, [](const QString &m) { return concat({mappedKeys(m, 0, 14, 76), mappedKeys(m, 15, 17, 50)}); }},
        {QStringLiteral("Trevix[VelkorS]"), L::VelkorSGrid, [info](const QString &m) { return concat({mappedKeys(m, 0, 14, 64), rawKeys({16, 17, 18}, 64, info)}); }, true},
        {QStringLiteral("Grelp"), L::GrelpArea, [knob](const QString &m) { return concat({mappedKeys(m, 0, 14, 64, QStringLiteral("Keypad"), 16), rawKeys({16, 17, 18}, 51, knob)}); }, true},
        {QStringLiteral("Treggo-1"), L::Treggo1Grid, [info](const QString &m) { return concat({mappedKeys(m, 0, 14, 64), rawKeys({18, 17, 16}, 64, info)}); }, true},
        {QStringLiteral("Marvek"), L::MarvekGrid, [info](const QString &m) { return concat({mappedKeys(m, 0, 14, 64), rawKeys({16, 17, 18}, 64, info)}); }, true},
        {QStringLiteral("Sorvand"), L::SorvandGrid, [](const QString &m) { return mappedKeys(m, 0, 5, 64); }},
        {QStringLiteral("Orvo-Tebbin"), L::TebbinLayout, tebbinThreeRows},
        {QStringLiteral("Orvo-Tebbin "), L::TebbinLayout, tebbinThreeRows},
        {QStringLiteral("Corvask"), L::TebbinLayout, tebbinThreeRows},
        {QStringLiteral("Pilvane"), L::TebbinLayout, [knob](const QString &m) { return concat({mappedKeys(m, 0, 5, 76), {{7, QSize(112, 112), knob}}, rawKeys({8, 9}, 60, knob)}); }},
        {QStringLiteral("Sor-vand"), L::SorvandLargeGrid, [](const QString &m) { return mappedKeys(m, 0, 5, 76); }},
        {QStringLiteral("Orvo-Pirrel"), L::PirrelLayout, [knob](const QString &m) {
             // The knobs are 100 wide and 64 high. mappedKeys cannot set the knob gap, so it is
             // changed from -1 to 0 afterwards, while their background gap stays -1.
             QList<KeySpec> knobs = mappedKeys(m, 10, 13, 100, knob, -1, 64);
             for (KeySpec &k : knobs)
                 k.knobGap = 0;
             return concat({mappedKeys(m, 0, 9, 64, QStringLiteral("Keypad"), 16), knobs}); }, true},
        {QStringLiteral("PirrelPro"), L::PirrelLayout, [knob](const QString &m) {
             // The same expectation as for Orvo-Pirrel: ten keys with a background gap of 16, then
             // four knobs with a knob gap of 0.
             QList<KeySpec> knobs = mappedKeys(m, 10, 13, 100, knob, -1, 64);
             for (KeySpec &k : knobs)
                 k.knobGap = 0;
             return concat({mappedKeys(m, 0, 9, 64, QStringLiteral("Keypad"), 16), knobs}); }, true},
        {firstModelOf(OriginVarnok), L::VarnokKeyboard, [knob](const QString &m) { return concat({mappedKeys(m, 0, 5, 46), mappedKeys(m, 6, 8, 41, knob)}); }},
        {QStringLiteral("Nevrok"), L::NevrokLayout, [knob](const QString &m) { return concat({mappedKeys(m, 0, 9, 64), mappedKeys(m, 10, 13, 64, knob)}); }, true},
        {QStringLiteral("Orvo-Dresk"), L::OrvoDreskLayout, orvoDresk},
        {QStringLiteral("Wolvin"), L::RavlinGrid, [](const QString &m) { return mappedKeys(m, 0, 14, 64); }},
        {QStringLiteral("Orvo-Lorva"), L::LorvaLayout, [knob](const QString &m) {
             // The three raw keys come first here, so software index 0 is at list position 3.
             return concat({rawKeys({16, 17}, 36, QStringLiteral("Keypad")), rawKeys({18}, 36, knob), mappedKeys(m, 0, 14, 50)}); }},
        {QStringLiteral("DunvelV3"), L::DunvelScreen, [](const QString &m) { return mappedKeys(m, 0, 11, 76); }},
        {QStringLiteral("KROV–Glendro"), L::DunvelScreen, [](const QString &m) { return mappedKeys(m, 0, 11, 76); }},
        {firstModelOf(OriginObrech), L::ObrechScreen, [](const QString &m) { return mappedKeys(m, 0, 11, 76); }},
        {QStringLiteral("TULKARO"), L::TulkaroKeyboard, tulkaro},
        {QStringLiteral("TazmerMini"), L::TazmerMiniGrid, [](const QString &m) { return mappedKeys(m, 0, 5, 76); }},
        {QStringLiteral("Orvo-Hadrix-Dialpod"), L::HadrixDialpad, none},
        {QStringLiteral("Orvo-Hadrix-KeyPad"), L::HadrixKeypad, hadrixKeypad},
        {firstModelOf(OriginJorsk), L::JorskComposite, hiddenKey},
        {QStringLiteral("Tolvane"), L::TolvaneKeyboard, hiddenKey},
        // The stored 2 x 2 grid of the on-screen virtual device.
        {QStringLiteral("VirtualTrevix"), L::VirtualDevice, [](const QString &) { return rawKeys({0, 1, 8, 9}, 90, QStringLiteral("Keypad")); }},
        {QStringLiteral("Orvo-Tebbin  "), L::None, none},
        {QStringLiteral("NoSuchModel"), L::None, none},
    };
}

} // namespace

// Assembles a new view for each case and checks the layout choice first, then every key against
// its KeySpec.
TEST(DeviceViewDispatch, EveryRowBuildsItsKeysInOrder)
{
    for (const DispatchCase &c : dispatchCases()) {
        SCOPED_TRACE(c.model.toStdString());
        // firstModelOf gives an empty string for a family without models. The assertion ends the
        // whole test there, not just this row.
        ASSERT_FALSE(c.model.isEmpty());
        EXPECT_EQ(DeviceViewFamilies::layoutFor(c.model), c.layout);
        // Direction 3 differs from the 2 expected of the other models, so a stored direction can
        // be told from an ignored one.
        auto view = assembledView(c.model, 3);
        const QList<KeySpec> expected = c.keys(c.model);
        const QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelListRef();
        // Must be an assertion, because the loop below indexes both lists with the same i.
        ASSERT_EQ(keys.size(), expected.size());
        for (int i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(keys[i]->getLocation(), expected[i].location);
            if (expected[i].size.isValid()) {
                EXPECT_EQ(keys[i]->size(), expected[i].size);
            }
            EXPECT_EQ(keys[i]->getController(), expected[i].controller);
            EXPECT_EQ(KeySliceGaps::backgroundGap(keys[i]), expected[i].backgroundGap);
            EXPECT_EQ(KeySliceGaps::knobBackgroundGap(keys[i]), expected[i].knobGap);
            // SER0001 is the serial number assembledView gives the view, so this shows that the
            // view passes it on to each key.
            EXPECT_EQ(static_cast<const PluginEventKey &>(*keys[i]).getThisSerialNumber(), QStringLiteral("SER0001"));
        }
        EXPECT_EQ(view->displayDirection(), c.storesDirection ? 3 : 2);
        // Page bar, help button and root layout exist for every model, also without keys.
        EXPECT_NE(view->pageBar(), nullptr);
        EXPECT_NE(view->helpButton(), nullptr);
        EXPECT_NE(view->layout(), nullptr);
    }
}

TEST(DeviceViewDispatch, ModelKeysCompareExactlyAndFamiliesByOrigin)
{
    EXPECT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("QARNTazmer")), OriginTazmer);
    // The row found for this name does not list it among its model keys, so the match rests on the
    // origin type checked above.
    EXPECT_FALSE(DeviceViewFamilies::rowFor(QStringLiteral("QARNTazmer"))->modelKeys.contains(QStringLiteral("QARNTazmer")));
    // The name differs from Orvo-Tebbin only in case and already finds no layout.
    EXPECT_EQ(DeviceViewFamilies::layoutFor(QStringLiteral("orvo-tebbin")), DeviceViewLayout::None);
    // Corvask and Pilvane share TebbinLayout. This query tells them apart, in line with the three
    // extra mapped keys that only Corvask expects.
    EXPECT_TRUE(DeviceViewFamilies::isThreeRowTebbin(QStringLiteral("Corvask")));
    EXPECT_FALSE(DeviceViewFamilies::isThreeRowTebbin(QStringLiteral("Pilvane")));
    // The rows are tried in order: 25 of them, numbered 1 to 25.
    const auto &rows = DeviceViewFamilies::dispatchRows();
    // A row inserted in the middle needs this count raised and the order of all rows after it
    // moved up by one.
    ASSERT_EQ(rows.size(), 25);
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].order, i + 1);
}

// Row and column of a key in whichever grid of the view holds it; (-1, -1) when none does.
static QPoint gridCellOf(const KXDeviceDisplayWidget &view, KXActionCanvasLabel *key)
{
    // Written only when a grid holds the key, so -1 remains as the mark for not found.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    // The search is recursive and also finds grids of nested widgets. indexOf gives -1 for a grid
    // that does not hold the key itself.
    for (QGridLayout *grid : view.findChildren<QGridLayout *>()) {
        const int at = grid->indexOf(key);
        if (at >= 0)
            grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    }
    // x is the column and y the row, the reverse of the order getItemPosition fills them in.
    return QPoint(column, row);
}

TEST(DeviceViewDispatch, GridCellsFollowTheirIndex)
{
    // A Marvek pad has five rows of three: index 3 is row 1, column 0.
    auto marvek = assembledView(QStringLiteral("Marvek"));
    // keyAt takes a position in the key list. For Marvek the mapped keys come first, so position
    // and software index agree: 3 / 3 is row 1, with remainder 0 as the column.
    KXActionCanvasLabel *index3 = keyAt(*marvek, 3);
    EXPECT_EQ(gridCellOf(*marvek, index3), QPoint(0, 1));

    // A Tazmer key at row 2, column 5 has index 21.
    auto tazmer = assembledView(QStringLiteral("Tazmer"));
    // The 32 keys lie eight to a row: 2 * 8 + 5 = 21.
    KXActionCanvasLabel *key21 = keyAt(*tazmer, 21);
    EXPECT_EQ(gridCellOf(*tazmer, key21), QPoint(5, 2));
    EXPECT_EQ(KeySliceGaps::backgroundGap(key21), 16);
}

TEST(DeviceViewDispatch, HadrixKeypadPositionsFollowThePlacedKeys)
{
    auto view = assembledView(QStringLiteral("Orvo-Hadrix-KeyPad"));
    // In key list order: three rows of three keys, then the three smaller ones. pos() is relative
    // to the key's parent widget.
    const QList<QPoint> positions{{252, 86}, {324, 86}, {395, 86}, {252, 154}, {324, 154}, {395, 154},
                                  {252, 222}, {324, 222}, {395, 222}, {242, 306}, {331, 306}, {427, 306}};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        KXActionCanvasLabel *key = keyAt(*view, i);
        EXPECT_EQ(key->pos(), positions[i]);
        // The point holds the column in x and the row in y, hence the crossed comparison with
        // getRow and getColumn.
        const QPoint cell = Utilities::getCoordinatesByLocation(QStringLiteral("Orvo-Hadrix-KeyPad"), key->getLocation());
        EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getRow(), cell.y());
        EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getColumn(), cell.x());
    }
}

TEST(DeviceViewDispatch, OrvoDreskSceneShiftKeysCarryTheRotateAction)
{
    auto view = assembledView(QStringLiteral("Orvo-Dresk"));
    // List positions, not locations: the 18 mapped keys come first, so 18 to 24 are the keys at
    // locations 20 to 26.
    for (int i = 18; i < 25; ++i) {
        KXActionCanvasLabel *key = keyAt(*view, i);
        EXPECT_EQ(key->getThisActionUUID(), QStringLiteral("com.quenby.trevix.profile.rotate"));
        EXPECT_EQ(key->getActionData().Name, QStringLiteral("Scene Shift"));
        // Without drop acceptance Qt delivers no drag or drop events to the key, so no other
        // action can be dropped on it.
        EXPECT_FALSE(key->acceptDrops());
    }
}

TEST(DeviceViewDispatch, TebbinTwoRowModelsHaveSceneButtonsThatAreNoKeys)
{
    auto pilvane = assembledView(QStringLiteral("Pilvane"));
    // Found by the start of their object name. The nine keys expected for Pilvane in the dispatch
    // cases do not include these three labels.
    EXPECT_EQ(pilvane->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^sceneButton"))).size(), 3);
    auto corvask = assembledView(QStringLiteral("Corvask"));
    EXPECT_TRUE(corvask->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^sceneButton"))).isEmpty());
}
