/*
 * Checks how a USB vendor and product id becomes a model key. The ModelTables tests read the
 * tables of DeviceDatasheet directly, while the Identification tests replace CatalogueServices
 * with hooks for the edition id and the supported display names and then look pairs up through
 * KXCoreConfiguration. The EditionFile test goes through the real services, fed from a file it
 * writes. Row order links these parts: of several rows with one pair, the first whose display name
 * the edition supports wins. Hooks and file path are process-wide, so both fixtures restore them
 * after each test.
 */
#include "editionfixture.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "testenvironment.h"

namespace {

// Shortens the lookup under test. The rows hold unsigned ids while the lookup takes ints, hence
// the casts. A pair that gives no supported model comes back as "UnknownDevice", not as an empty
// text.
QString id(quint32 vid, quint32 pid) { return KXCoreConfiguration::getDeviceByVidPid(int(vid), int(pid)); }

} // namespace

TEST(ModelTables, UsbIdTableHoldsItsRowsInOrder)
{
    const QList<VpidEntry> &rows = DeviceDatasheet::Vpid2UUID_Datasheet();
    // Fatal on purpose: the checks below index into the list up to row 194.
    ASSERT_EQ(rows.size(), 207);
    QSet<QString> keys;
    for (const VpidEntry &row : rows)
        keys.insert(row.uuid);
    // 207 rows share 200 keys, so seven rows repeat a key that already stands in another row.
    EXPECT_EQ(keys.size(), 200);
    EXPECT_EQ(rows.first().uuid, QStringLiteral("Trevix[Velkor]"));
    // Indexes count from 0 and the row numbers in the messages from 1, so at(102) is row 103.
    EXPECT_EQ(rows.at(102).uuid, QStringLiteral("Orvo-Tebbin ")) << "row 103 keeps its trailing blank";
    EXPECT_EQ(rows.at(193).uuid, QString::fromUtf8("KROV\u2013Glendro")) << "row 194 holds an en dash";
    EXPECT_EQ(rows.last().uuid, QStringLiteral("Tolvane"));

    // The pairs that more than one row holds, with their rows in order.
    QHash<QPair<quint32, quint32>, QStringList> byPair;
    // Rows are appended in table order, so each list keeps that order even though the hash has
    // none of its own.
    for (const VpidEntry &row : rows)
        byPair[{row.vid, row.pid}].append(row.uuid);
    QHash<QPair<quint32, quint32>, QStringList> shared;
    for (auto it = byPair.cbegin(); it != byPair.cend(); ++it) {
        if (it->size() > 1)
            shared.insert(it.key(), it.value());
    }
    // The order inside each list is part of the expectation, because identification tries the rows
    // of a pair from first to last. Swapping two rows in the table would change which model is
    // found.
    const QHash<QPair<quint32, quint32>, QStringList> expected = {
        {{0x0483, 0x5750}, {"Trevix[Velkor]", "HSQ-Denvrak"}},
        {{0x1500, 0x1000}, {"Yalder", "HSQ-Yalder"}},
        {{0x5548, 0x6670}, {"Trevix[VelkorS]", "HSQ-Yalder"}},
        {{0x1100, 0x1000}, {"VelkorS-R", "HSQ-Yalder"}},
        {{0x0600, 0x1000}, {"EDRUV_Pemmit", "Galdric_Pemmit"}},
        {{0x6602, 0x1000}, {"Orvo-Tebbin", "Sor-vand"}},
        {{0x1100, 0x1001}, {"Tebbin-R", "Sor-vand"}},
        {{0x1200, 0x2000}, {"Sorvand", "Sor-vand"}},
        {{0x5548, 0x6671}, {"Orvo-Dresk", "Bexmoor_HOME"}},
        {{0x5548, 0x6672}, {"Wolvin", "Pimora"}},
    };
    EXPECT_EQ(shared, expected);
}

TEST(ModelTables, FamilyTableHoldsEachFamily)
{
    int total = 0;
    // Family number to number of keys. A family missing here would read as 0, so adding one to the
    // enum range means adding its size as well.
    const QHash<int, int> sizes = {{1, 8}, {2, 25}, {3, 11}, {4, 28}, {5, 13}, {6, 18}, {7, 6}, {8, 10},
                                   {9, 7}, {10, 6}, {11, 3}, {12, 2}, {13, 3}, {14, 1}, {15, 2}};
    // Relies on the enum values running without a gap from OriginVelkor to OriginJorsk.
    for (int family = OriginVelkor; family <= OriginJorsk; ++family) {
        const QSet<QString> keys = DeviceDatasheet::getCustomUUIDsForType(DeviceOriginType(family));
        EXPECT_EQ(keys.size(), sizes.value(family)) << "family " << family;
        total += int(keys.size());
        // Looks each key up in the other direction. getOriginType gives one family per key, so a
        // key listed in two families would fail for one of them, and the total below counts each
        // key once.
        for (const QString &key : keys)
            EXPECT_EQ(DeviceDatasheet::getOriginType(key), family) << key.toStdString();
    }
    EXPECT_EQ(total, 143);
    EXPECT_TRUE(DeviceDatasheet::getCustomUUIDsForType(OriginUnknown).isEmpty());
    EXPECT_EQ(DeviceDatasheet::getCustomUUIDsForType(OriginTolvane), QSet<QString>{QStringLiteral("Tolvane")});
}

TEST(ModelTables, FamiliesCompareKeysExactly)
{
    // The key with the trailing blank and the one without are both listed for the family; the
    // blank is not trimmed. A difference in case or a hyphen in place of the en dash finds no
    // family.
    EXPECT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("Orvo-Tebbin ")), OriginTebbin);
    EXPECT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("Orvo-Tebbin")), OriginTebbin);
    EXPECT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("orvo-tebbin")), OriginUnknown);
    EXPECT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("Trevix[Fesko]")), OriginUnknown);
    EXPECT_EQ(DeviceDatasheet::getOriginType(QString()), OriginUnknown);
    EXPECT_EQ(DeviceDatasheet::getOriginType(QString::fromUtf8("KROV\u2013Glendro")), OriginDunvel);
    EXPECT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("KROV-Glendro")), OriginUnknown);

    EXPECT_TRUE(DeviceDatasheet::isSameOriginType(QStringLiteral("Tazmer"), QStringLiteral("QARNTazmer")));
    EXPECT_TRUE(DeviceDatasheet::isSameOriginType(QStringLiteral("Jorsk"), QStringLiteral("Zebrun")));
    // Trevix[Fesko] belongs to no family, and that alone does not make it match another key. Equal
    // keys do match, as the UnknownDevice line below shows.
    EXPECT_FALSE(DeviceDatasheet::isSameOriginType(QStringLiteral("Trevix[Fesko]"), QStringLiteral("Trevix[Wimbo]")));
    EXPECT_TRUE(DeviceDatasheet::isSameOriginType(QStringLiteral("UnknownDevice"), QStringLiteral("UnknownDevice")));
    EXPECT_TRUE(DeviceDatasheet::isMappedToType(QStringLiteral("UnknownDevice"), OriginUnknown));
    EXPECT_FALSE(DeviceDatasheet::isMappedToType(QStringLiteral("Tazmer"), OriginMini));
}

TEST(ModelTables, IdsOfAModelComeFromItsFirstRow)
{
    using Ids = QPair<quint32, quint32>;
    // This key stands in three rows with different pairs; the answer is the pair of the topmost
    // one, so reordering rows changes it.
    EXPECT_EQ(DeviceDatasheet::getDeviceVpidByUUID(QStringLiteral("HSQ-Yalder")), Ids(0x5548, 0x6670));
    EXPECT_EQ(DeviceDatasheet::getDeviceVpidByUUID(QStringLiteral("Sor-vand")), Ids(0x6602, 0x1000));
    EXPECT_EQ(DeviceDatasheet::getDeviceVpidByUUID(QStringLiteral("TazmerMiniW")), Ids(0x5548, 0x1040));
    // A key in no row gives the pair 0, 0. VENTIK-TWO is such a key although identification can
    // return it: it stems from the dial pair's special handling and not from a row of its own.
    for (const QString &key : {QStringLiteral("VENTIK-TWO"), QStringLiteral("UnknownDevice"), QString()})
        EXPECT_EQ(DeviceDatasheet::getDeviceVpidByUUID(key), Ids(0, 0)) << key.toStdString();
}

using Identification = EditionTest;

TEST_F(Identification, EarlierRowWinsWhenTheEditionSupportsIt)
{
    // Support is decided by display name and not by key: "Trevix Velkor" is what makes the key
    // Trevix[Velkor] acceptable.
    useEdition(QStringLiteral("Quenby"), {QStringLiteral("Trevix Velkor"), QStringLiteral("HSQ-Denvrak")});
    EXPECT_EQ(id(0x0483, 0x5750), QStringLiteral("Trevix[Velkor]"));

    // The display name depends on the edition as well: here HSQ-Denvrak is accepted under the name
    // "Quorvel", while the row before it is passed over as unsupported.
    useEdition(QStringLiteral("Hestrand-Quorvel"), {QStringLiteral("Quorvel")});
    EXPECT_EQ(id(0x0483, 0x5750), QStringLiteral("HSQ-Denvrak"));

    useEdition(QStringLiteral("Other"), {});
    EXPECT_EQ(id(0x0483, 0x5750), QStringLiteral("UnknownDevice"));
}

TEST_F(Identification, RowsOfOnePairAreTriedInOrder)
{
    // "Tebbin" is the name of row 88, the hyphenated key of row 91 is shown as itself.
    useEdition(QStringLiteral("Quenby"), {QStringLiteral("Tebbin"), QStringLiteral("Sor-vand")});
    EXPECT_EQ(id(0x6602, 0x1000), QStringLiteral("Orvo-Tebbin"));
    // Without "Tebbin" the first row of the pair is skipped and the search goes on to the next one
    // instead of giving up.
    useEdition(QStringLiteral("Quenby"), {QStringLiteral("Sor-vand")});
    EXPECT_EQ(id(0x6602, 0x1000), QStringLiteral("Sor-vand"));
    useEdition(QStringLiteral("Quenby"), {QStringLiteral("Sorvand"), QStringLiteral("Sor-vand")});
    EXPECT_EQ(id(0x1200, 0x2000), QStringLiteral("Sorvand"));
}

TEST_F(Identification, KeyboardPairDependsOnTheEditionId)
{
    // Two spellings that differ only in the blanks around the name. They decide the outcome below,
    // so they must not be trimmed.
    const QStringList names = {QString::fromUtf8(" Varnok Pro "), QStringLiteral("Varnok Pro")};
    for (const QString &edition : {QStringLiteral("QARNDovrin"), QStringLiteral("CORVASH")}) {
        useEdition(edition, names);
        EXPECT_EQ(id(0x5548, 0x1025), QStringLiteral("QARNVarnokPro")) << edition.toStdString();
        // These two editions show the keyboard with the blanks around its name, so the plain
        // spelling does not support it and the pair stays unknown.
        useEdition(edition, {QStringLiteral("Varnok Pro")});
        EXPECT_EQ(id(0x5548, 0x1025), QStringLiteral("UnknownDevice")) << edition.toStdString();
    }
    // Any other edition id leads to the US model, whose name is the spelling without blanks or is
    // covered by the two given here.
    useEdition(QStringLiteral("Quenby"), names);
    EXPECT_EQ(id(0x5548, 0x1025), QStringLiteral("VarnokProUS"));
    useEdition(QStringLiteral("qarndovrin"), names);
    EXPECT_EQ(id(0x5548, 0x1025), QStringLiteral("VarnokProUS")) << "edition ids compare with their case";
    useEdition(QString(), {});
    EXPECT_EQ(id(0x5548, 0x1025), QStringLiteral("UnknownDevice"));
}

TEST_F(Identification, DialPairFollowsTheStoredFirmwareFlag)
{
    // The two names differ in a trailing blank, and the model for the newer firmware needs the one
    // that has it.
    useEdition(QStringLiteral("VENTIK-ONE"), {QStringLiteral("VENTIK-TWO"), QStringLiteral("VENTIK-TWO ")});
    EXPECT_EQ(id(0x0B00, 0x1001), QStringLiteral("VENTIK-TWO")) << "no settings file reads as false";
    Utilities::setSettingsValue(QStringLiteral("greaterThanV2"), true);
    EXPECT_EQ(id(0x0B00, 0x1001), QStringLiteral("VENTIK-TWOV25"));
    Utilities::setSettingsValue(QStringLiteral("greaterThanV2"), false);
    EXPECT_EQ(id(0x0B00, 0x1001), QStringLiteral("VENTIK-TWO"));

    // With only the plain name supported, a set flag leads to a model the edition does not accept;
    // the lookup does not fall back to VENTIK-TWO. The flag is set again because the step above
    // left it false.
    useEdition(QStringLiteral("VENTIK-ONE"), {QStringLiteral("VENTIK-TWO")});
    Utilities::setSettingsValue(QStringLiteral("greaterThanV2"), true);
    EXPECT_EQ(id(0x0B00, 0x1001), QStringLiteral("UnknownDevice"));
}

TEST_F(Identification, PairsOutsideTheTable)
{
    useEditionSupportingAll();
    EXPECT_EQ(id(0, 0), QStringLiteral("UnknownDevice"));
    // Has to stand before the lookups below, since the counter adds up over the whole test.
    EXPECT_EQ(m_supportChecks, 0) << "a pair in no row asks the edition nothing";
    EXPECT_EQ(id(0x27BC86AA, 0x27BC86AA), QStringLiteral("Obrech")) << "ids wider than 16 bits (network devices)";
    EXPECT_EQ(id(0x66031, 0x10021), QStringLiteral("Orvo-Hadrix-KeyPad"));
    // The table's own lookup answers an unknown pair with an empty text; "UnknownDevice" is added
    // by the layer above it.
    EXPECT_EQ(DeviceDatasheet::getDeviceUUIDByVpid(1, 2), QString());

    useEdition(QStringLiteral("Quenby"), {QStringLiteral("Obrech")});
    EXPECT_EQ(id(0x6603, 0x0001), QStringLiteral("UnknownDevice")) << "the lamp row has no display name";
}

TEST_F(Identification, EveryRowIsFoundInAnEditionSupportingItsName)
{
    // For every row, an edition supporting exactly that row's display name finds a key for
    // its pair: the row's own key unless an earlier row of the pair has the same name.
    for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        const QString name = KXCoreConfiguration::getDeviceInfoName(row.uuid);
        // A row without a display name cannot be supported by any list of names; the lamp row
        // above is an example.
        if (name.isEmpty())
            continue;
        useEdition(QStringLiteral("Test"), {name});
        const QString found = id(row.vid, row.pid);
        // Names are compared and not keys, because an earlier row of the same pair may carry the
        // same name and is then found first.
        EXPECT_EQ(KXCoreConfiguration::getDeviceInfoName(found), name) << row.uuid.toStdString();
    }
}

TEST_F(Identification, DefaultEditionAcceptsItsHiddenDevices)
{
    CatalogueServices::restoreDefaults();
    // The expectations below hold for Quenby's own device lists only, so a build for another
    // edition skips them.
    if (CatalogueServices::editionId() != QLatin1String("Quenby"))
        GTEST_SKIP() << "built for another edition";
    EXPECT_EQ(id(0x6602, 0x1000), QStringLiteral("Orvo-Tebbin")) << "\"Tebbin\" is a hidden device of Quenby";
    EXPECT_EQ(id(0x5548, 0x6667), QStringLiteral("Trevix[Mundrik]"));
}

namespace {

// Runs the real edition configuration from a file written by the test.
class EditionFile : public ::testing::Test
{
protected:
    // The path is cleared first, so that the restored services no longer refer to the test's file.
    void TearDown() override
    {
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        CatalogueServices::restoreDefaults();
    }

    // Writes an edition configuration and makes the real services use it. Opening for writing
    // empties an existing file, so a second call in the same test replaces the first edition.
    void useEditionFile(const QString &softwareUuid, const QStringList &supportDevices)
    {
        const QString path = TestEnvironment::currentHome() + QStringLiteral("/edition.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"SoftwareUUID", softwareUuid},
                                             {"SupportDevices", QJsonArray::fromStringList(supportDevices)}})
                       .toJson());
        // Closed before the path is handed over, so that the whole text is on disk when the
        // configuration is read.
        file.close();
        KXCoreConfiguration::setCoreConfigurationFilePath(path);
        CatalogueServices::restoreDefaults();
    }
};

} // namespace

TEST_F(EditionFile, IdentificationFollowsTheEditionConfiguration)
{
    useEditionFile(QStringLiteral("QARNDovrin"), {QStringLiteral(" Varnok Pro "), QStringLiteral("HSQ-Denvrak")});
    EXPECT_EQ(id(0x5548, 0x1025), QStringLiteral("QARNVarnokPro"));
    EXPECT_EQ(id(0x0483, 0x5750), QStringLiteral("HSQ-Denvrak")) << "Trevix Velkor is not supported here";
    EXPECT_EQ(id(0x6602, 0x1000), QStringLiteral("UnknownDevice")) << "\"Tebbin\" without blanks is not listed";
    // A hidden device counts as supported without being listed in the file's SupportDevices.
    EXPECT_EQ(id(0x5548, 0x1001), QStringLiteral("QARNTebbin")) << "\" Tebbin \" is a hidden device of QARNDovrin";

    // In this edition Trevix[Velkor] is shown as "Plindor Dock", so listing that one name is
    // enough to find it by its pair.
    useEditionFile(QStringLiteral("Plindor"), {QStringLiteral("Plindor Dock")});
    EXPECT_EQ(id(0x0483, 0x5750), QStringLiteral("Trevix[Velkor]"));
    EXPECT_EQ(KXCoreConfiguration::getDeviceInfoName(QStringLiteral("Trevix[Velkor]")), QStringLiteral("Plindor Dock"));
}
