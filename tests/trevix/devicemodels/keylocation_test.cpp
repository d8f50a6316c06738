/*
 * Pins how a model key, a view index, a reported code and a coordinate pair translate into key
 * locations. The group tests read the expected membership from the snapshot tables and drive the
 * numbering through one sample model per group; the others compare single results with fixed
 * numbers. The tests share only constants, so they can run in any order. View indexes start at 0
 * while locations and reported codes mostly start at 1, and the directions are separate mappings
 * that need not undo each other.
 */
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/keylocationmap.h"
#include "modellistsnapshot.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// A key in no group, used to pin the fallbacks: group 0, index + 1 for a view index, the code
// itself for a reported code, and -1 or (-1, -1) for coordinates.
const QString kUnknown = QStringLiteral("NoSuchModel");

// The view-index range each group numbers itself; outside it every index gives index + 1.
struct GroupRange
{
    // The letter groupOf must return for the sample; the test stops if it does not.
    char group;
    QString sample;
    int first;
    // Inclusive, so a row covers last - first + 1 keys: 0 to 31 is 32 keys.
    int last;
};

const QList<GroupRange> &groupRanges()
{
    static const QList<GroupRange> ranges = {
        {'A', "Trevix[VelkorS]", 0, 14}, {'C', "Orvo-Pirrel", 0, 13}, {'D', "Trevix[VelkorV2]", 0, 14},
        {'G', "VarnokPro", 0, 8}, {'H', "Tazmer", 0, 31}, {'K', "Wolvin", 0, 14}, {'L', "Grelp", 0, 14},
        {'M', "Kolsvar", 0, 5}, {'N', "HalvuD", 0, 14}, {'P', "Pascol", 0, 14}, {'Q', "Treggo-1", 0, 14},
        {'S', "Fosker", 0, 11}, {'T', "Dumbre", 0, 14}, {'U', "Sor-vand", 0, 5}, {'W', "Orvo-Hadrix-KeyPad", 0, 8},
        {'X', "Orvo-Dresk", 0, 17},
    };
    return ranges;
}

} // namespace

TEST(KeyGroups, GroupsAreDisjointAndSized)
{
    // Groups missing here, such as G, H and S, are still checked for overlap but not for size. A
    // model added to a sized group changes its number.
    const QHash<char, int> sizes = {{'A', 37}, {'B', 32}, {'C', 29}, {'D', 24}, {'E', 16}, {'F', 14}, {'I', 4},
                                    {'J', 4}, {'K', 3}, {'L', 3}, {'M', 2}, {'N', 2}, {'O', 2}, {'P', 2},
                                    {'Q', 2}, {'R', 2}};
    QSet<QString> seen;
    for (char group = 'A'; group <= 'Y'; ++group) {
        // An id that is not in the snapshot gives an empty list, so a letter without a table
        // passes through the loop below with nothing to compare.
        const QStringList keys = ModelListSnapshot::table(QByteArray("keyGroup").append(group).constData());
        if (sizes.contains(group)) {
            EXPECT_EQ(keys.size(), sizes.value(group)) << group;
        }
        for (const QString &key : keys) {
            // The set spans all groups, so a key repeated inside one group fails here as well.
            EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " is in two groups";
            seen.insert(key);
            EXPECT_EQ(KeyLocationMap::groupOf(key), group) << key.toStdString();
        }
    }
    EXPECT_EQ(KeyLocationMap::groupOf(QStringLiteral("DrubelPlayDeck")), 'E');
    EXPECT_EQ(KeyLocationMap::groupOf(QStringLiteral("Hennox PRO")), 'G');
    EXPECT_EQ(KeyLocationMap::groupOf(QStringLiteral("QARNTazmer")), 'H');
    // This is the char value zero, not the digit '0'.
    EXPECT_EQ(KeyLocationMap::groupOf(kUnknown), 0);
}

TEST(KeyGroups, EachRangeGivesDistinctLocationsInRange)
{
    for (const GroupRange &range : groupRanges()) {
        // A sample in another group would make the range below meaningless, hence ASSERT rather
        // than EXPECT.
        ASSERT_EQ(KeyLocationMap::groupOf(range.sample), range.group) << range.sample.toStdString();
        QSet<int> locations;
        const int keys = range.last - range.first + 1;
        for (int i = range.first; i <= range.last; ++i) {
            const int location = Utilities::mapToDeviceLocation(range.sample, i);
            EXPECT_GE(location, 1) << range.group << " index " << i;
            // For most groups this bound and the distinctness check together demand a permutation:
            // indexes 0 to 5 of group M must give 1 to 6, each once. C and S have fewer keys than
            // their highest location, so they need 15.
            EXPECT_LE(location, (range.group == 'C' || range.group == 'S') ? 15 : keys) << range.group << " index " << i;
            locations.insert(location);
        }
        EXPECT_EQ(locations.size(), keys) << "group " << range.group << " gives one location twice";
        // The first index past the range falls back to index + 1: for Tazmer index 32 gives 33.
        EXPECT_EQ(Utilities::mapToDeviceLocation(range.sample, range.last + 1), range.last + 2) << range.group;
        // The same fallback applies below the range without clamping, so -1 gives 0, which is no
        // key location.
        EXPECT_EQ(Utilities::mapToDeviceLocation(range.sample, -1), 0) << range.group;
    }
    // Group S numbers its twelve keys 4 to 15.
    EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Fosker"), 3), 4);
    // Group C numbers 0..13 only: index 14 falls to the default, the location of index 4.
    EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Pirrel"), 13), 4);
    EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Pirrel"), 14), 15);
    EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Pirrel"), 4), 15);
}

TEST(KeyNumbering, ViewIndexes)
{
    const QString velkorV2 = QStringLiteral("Trevix[VelkorV2]");
    // The values fit three rows of five with the top and bottom rows exchanged: index 0 gives 11,
    // and index 14, the end of the last row, gives 5.
    EXPECT_EQ(Utilities::mapToDeviceLocation(velkorV2, 0), 11);
    EXPECT_EQ(Utilities::mapToDeviceLocation(velkorV2, 4), 15);
    EXPECT_EQ(Utilities::mapToDeviceLocation(velkorV2, 14), 5);
    EXPECT_EQ(Utilities::mapToDeviceLocation(velkorV2, 15), 16);
    // These three indexes lie outside 0 to 8 yet have fixed locations; plain index + 1 would give
    // 38, 50 and 81.
    EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Hadrix-KeyPad"), 37), 10);
    EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Hadrix-KeyPad"), 49), 12);
    EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Hadrix-KeyPad"), 80), 11);
    EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("HalvuD"), 0), 11);
    EXPECT_EQ(Utilities::mapToDeviceLocation(kUnknown, 7), 8);
    // The view counts along rows of six, the device up columns of three. The second column,
    // indexes 13, 7 and 1, gives 1, 2 and 3; the first column comes last with 16, 17 and 18.
    const QList<int> dresk = {18, 3, 6, 9, 12, 15, 17, 2, 5, 8, 11, 14, 16, 1, 4, 7, 10, 13};
    for (int i = 0; i < dresk.size(); ++i)
        EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Dresk"), i), dresk.at(i));
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Hadrix-Dialpod"), i), i + 1);
    for (int i = 7; i <= 14; ++i)
        EXPECT_EQ(Utilities::mapToDeviceLocation(QStringLiteral("Orvo-Hadrix-ActionRing"), i), i + 1);
}

TEST(KeyNumbering, ReportedCodes)
{
    // Entry code - 1 holds the result for a code. The first and third rows of five change places,
    // the middle row stays, and 16 to 18 pass through.
    const QList<int> grelp = {11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 16, 17, 18};
    for (int code = 1; code <= 18; ++code)
        EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("Grelp"), code), grelp.at(code - 1)) << code;
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("Trevix[VelkorV2]"), 1), 11);
    // Code 37 has a different meaning per model: 16, 26 or 12 here, and unchanged for VarnokPro.
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("VelkorV3"), 37), 16);
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("Orvo-Dresk"), 37), 26);
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("Orvo-Dresk"), 33), 21);
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("Orvo-Hadrix-KeyPad"), 37), 12);
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("VarnokPro"), 37), 37);
    // Four rows of eight are turned upside down: code 1 in the first row becomes 25 in the last,
    // code 9 in the second becomes 17 in the third.
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("Tazmer"), 1), 25);
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("Tazmer"), 9), 17);
    EXPECT_EQ(Utilities::mapToSoftwareLocation(QStringLiteral("Fosker"), 10), 4);
    EXPECT_EQ(Utilities::mapToSoftwareLocation(kUnknown, 7), 7);
}

TEST(KeyNumbering, CoordinatesBothWays)
{
    const QString fesko = QStringLiteral("Trevix[Fesko]");
    // The text is "x,y" with five keys to a row: 1 * 5 + 2 + 1 = 8. Exactly two parts are
    // required, but a part that is not a number counts as 0, so "a,1" gives 6.
    EXPECT_EQ(Utilities::getLocationByCoordinates(fesko, QStringLiteral("2,1")), 8);
    EXPECT_EQ(Utilities::getLocationByCoordinates(fesko, QStringLiteral("1,2,3")), -1);
    EXPECT_EQ(Utilities::getLocationByCoordinates(fesko, QStringLiteral("3")), -1);
    EXPECT_EQ(Utilities::getLocationByCoordinates(fesko, QStringLiteral("a,1")), 6);
    EXPECT_EQ(Utilities::getLocationByCoordinates(fesko, QStringLiteral("99999999999,1")), 6) << "beyond 32 bits reads as 0";
    EXPECT_EQ(Utilities::getLocationByCoordinates(fesko, QStringLiteral(",1")), 6);
    EXPECT_EQ(Utilities::getCoordinatesByLocation(fesko, 12), QPoint(1, 2));
    // Location 16 is beyond the 15 grid keys and gets its own point; the row rule would have given
    // (0, 3).
    EXPECT_EQ(Utilities::getCoordinatesByLocation(fesko, 16), QPoint(5, 0));
    // Three keys to a row: (1, 1) is 3 + 1 + 1 = 5 and (2, 5) is 15 + 2 + 1 = 18.
    EXPECT_EQ(Utilities::getLocationByCoordinates(QStringLiteral("Orvo-Lorva"), 1, 1), 5);
    EXPECT_EQ(Utilities::getCoordinatesByLocation(QStringLiteral("Orvo-Lorva"), 5), QPoint(1, 1));
    EXPECT_EQ(Utilities::getLocationByCoordinates(QStringLiteral("Orvo-Lorva"), QPoint(2, 5)), 18);
    EXPECT_EQ(Utilities::getCoordinatesByLocation(QStringLiteral("Tolvane"), 100), QPoint(100, 100));
    EXPECT_EQ(Utilities::getLocationByCoordinates(QStringLiteral("Tolvane"), 4, 7), 7);
    // Locations count from 0 with eight to a row, 2 * 8 + 3 = 19, and the way back returns the row
    // first, so the point is (2, 3) and not (3, 2).
    EXPECT_EQ(Utilities::getLocationByCoordinates(QStringLiteral("VirtualTrevix"), 3, 2), 19);
    EXPECT_EQ(Utilities::getCoordinatesByLocation(QStringLiteral("VirtualTrevix"), 19), QPoint(2, 3));
    EXPECT_EQ(Utilities::getCoordinatesByLocation(QStringLiteral("VirtualTrevix"), -1), QPoint(0, -1));
    EXPECT_EQ(Utilities::getCoordinatesByLocation(QStringLiteral("Orvo-Hadrix-Dialpod"), 3), QPoint(0, 2));
    EXPECT_EQ(Utilities::getLocationByCoordinates(QStringLiteral("Orvo-Tebbin"), 3, 0), 7);
    EXPECT_EQ(Utilities::getLocationByCoordinates(QStringLiteral("KilvaroJubble"), 3, 0), 7);
    // HalvuD has a point for location 1, yet the same point gives no location back.
    EXPECT_EQ(Utilities::getCoordinatesByLocation(QStringLiteral("HalvuD"), 1), QPoint(0, 0));
    EXPECT_EQ(Utilities::getLocationByCoordinates(QStringLiteral("HalvuD"), 0, 0), -1);
    EXPECT_EQ(Utilities::getCoordinatesByLocation(QStringLiteral("Grelp"), 100), QPoint(10, 10));
    // Group C: the two directions are separate tables.
    EXPECT_EQ(Utilities::getCoordinatesByLocation(QStringLiteral("Orvo-Pirrel"), 1), QPoint(0, 0));
    // Location 1 gives (0, 0), but it is (0, 2) that gives location 1, so a round trip does not
    // return to its start.
    EXPECT_EQ(Utilities::getLocationByCoordinates(QStringLiteral("Orvo-Pirrel"), 0, 2), 1);
    EXPECT_EQ(Utilities::getLocationByCoordinates(kUnknown, 1, 1), -1);
    EXPECT_EQ(Utilities::getCoordinatesByLocation(kUnknown, 3), QPoint(-1, -1));
}

TEST(KeyNumbering, CoordinateTablesGiveDistinctLocations)
{
    // Within one model no two coordinates name the same key location.
    for (const QString &model : {QStringLiteral("Trevix[Fesko]"), QStringLiteral("Orvo-Tebbin"), QStringLiteral("Orvo-Pirrel"),
                                 QStringLiteral("Tazmer"), QStringLiteral("Orvo-Lorva"), QStringLiteral("Orvo-Dresk"),
                                 QStringLiteral("Pascol"), QStringLiteral("Grelp"), QStringLiteral("Trevix[Ravlin]"),
                                 QStringLiteral("DunvelV3"), QStringLiteral("Orvo-Hadrix-KeyPad"), QStringLiteral("TazmerMini")}) {
        QHash<int, QPoint> seen;
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 10; ++y) {
                const int location = Utilities::getLocationByCoordinates(model, x, y);
                // A negative result means no key at that coordinate, which is expected for much of
                // the 10 by 10 area.
                if (location < 0)
                    continue;
                EXPECT_FALSE(seen.contains(location)) << model.toStdString() << " location " << location;
                seen.insert(location, QPoint(x, y));
            }
        }
        // Without this, a model that answers -1 everywhere would pass.
        EXPECT_FALSE(seen.isEmpty()) << model.toStdString();
    }
}
