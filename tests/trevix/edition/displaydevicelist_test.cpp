#include "editionfixture.h"

#include "common/utilities.h"
#include "common/datacachedatabase.h"
#include "edition/datacachequeries.h"

#include <QDir>
#include <QFile>

namespace {

class DisplayDeviceList : public EditionTest
{
protected:
    void SetUp() override
    {
        useEdition(QStringLiteral("quenby-three-devices.json"));
        ASSERT_TRUE(QDir().mkpath(Utilities::getTrevixConfigPath()));
    }

    static QList<QStringList> list() { return KXCoreConfiguration::getDisplayDeviceList(); }

    static QStringList storedNames(const QString &table)
    {
        DataCacheDatabase connection;
        QList<QVariantList> rows;
        QStringList names;
        if (DataCacheQueries::select(connection.database(), QStringLiteral("SELECT \"Device\" FROM %1 ORDER BY rowid").arg(DataCacheDatabase::quoteIdentifier(table)),
                            {}, rows)) {
            for (const QVariantList &row : rows)
                names.append(row.value(0).toString());
        }
        return names;
    }

    static const QStringList &editionDevices()
    {
        static const QStringList devices{QStringLiteral("Tebbin"), QStringLiteral("Trevix VelkorS"), QStringLiteral("Pirrel PRO")};
        return devices;
    }
};

TEST_F(DisplayDeviceList, AnEmptyTableIsFilledFromTheEditionsDevices)
{
    EXPECT_FALSE(KXCoreConfiguration::isSoftwareRunning());
    const QList<QStringList> devices = list();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0), editionDevices());
    EXPECT_EQ(devices.at(1), (QStringList{QString(), QString(), QString()}));
    EXPECT_TRUE(KXCoreConfiguration::isSoftwareRunning());
    // Reading again neither duplicates nor reorders.
    EXPECT_EQ(list(), devices);
}

TEST_F(DisplayDeviceList, TheCurrentDeviceIsAddedWithItsSerialNumber)
{
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), QStringLiteral("Orvo-Tebbin"));
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Orvo-Tebbin/SerialNumber"), QStringLiteral("SN00004321"));
    const QList<QStringList> devices = list();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0), editionDevices() + QStringList{QStringLiteral("Tebbin_4321")});
    EXPECT_EQ(devices.at(1).last(), QStringLiteral("SN00004321"));
    EXPECT_EQ(list(), devices);
}

TEST_F(DisplayDeviceList, AnUnsupportedCurrentDeviceIsNotAdded)
{
    // "Tebbin E " (trailing blank) is neither listed nor hidden in that edition.
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), QStringLiteral("Orvo-TebbinE "));
    useEdition(QStringLiteral("full-edition.json"));
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Tebbin"), QString());
    const QList<QStringList> devices = list();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0), QStringList{QStringLiteral("Tebbin")});
}

TEST_F(DisplayDeviceList, RowsOfDevicesTheEditionNoLongerSupportsAreDropped)
{
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Tebbin_AB12"), QStringLiteral("XYAB12"));
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Retired Pad_AB12"), QStringLiteral("ZZAB12"));
    const QList<QStringList> devices = list();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0), QStringList{QStringLiteral("Tebbin_AB12")});
    EXPECT_EQ(devices.at(1), QStringList{QStringLiteral("XYAB12")});
    EXPECT_EQ(storedNames(QStringLiteral("Quenby")), QStringList{QStringLiteral("Tebbin_AB12")});
}

TEST_F(DisplayDeviceList, UpdateAddsOnceAndRemoveMatchesNameAndSerialNumber)
{
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Tebbin_0001"), QStringLiteral("A0001"));
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Tebbin_0001"), QStringLiteral("A0001"));
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Tebbin_0001"), QStringLiteral("B0001"));
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Pirrel PRO"), QString());
    EXPECT_EQ(list().value(0), (QStringList{QStringLiteral("Tebbin_0001"), QStringLiteral("Tebbin_0001"), QStringLiteral("Pirrel PRO")}));

    EXPECT_TRUE(KXCoreConfiguration::removeDisplayDevice(QStringLiteral("Tebbin_0001"), QStringLiteral("B0001")));
    EXPECT_TRUE(KXCoreConfiguration::removeDisplayDevice(QStringLiteral("Pirrel PRO"), QString()));
    EXPECT_EQ(list().value(1), QStringList{QStringLiteral("A0001")});

    EXPECT_TRUE(KXCoreConfiguration::changeDisplayDevice(QStringLiteral("Tebbin_0001"), QStringLiteral("A0001"),
                                                         QStringLiteral("Tebbin_9999"), QStringLiteral("A9999")));
    EXPECT_EQ(list().value(0), QStringList{QStringLiteral("Tebbin_9999")});
}

// Rows written by the first start carry no serial number column at all.
TEST_F(DisplayDeviceList, ATableOfAnEarlierVersionGetsItsSerialNumberColumn)
{
    {
        DataCacheDatabase connection;
        ASSERT_TRUE(DataCacheQueries::exec(connection.database(), QStringLiteral("CREATE TABLE \"Quenby\" (\"Device\" TEXT)")));
        ASSERT_TRUE(DataCacheQueries::exec(connection.database(), QStringLiteral("INSERT INTO \"Quenby\" (\"Device\") VALUES (?)"),
                                           {QStringLiteral("Pirrel PRO")}));
    }
    const QList<QStringList> devices = list();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0), QStringList{QStringLiteral("Pirrel PRO")});
    EXPECT_EQ(devices.at(1), QStringList{QString()});
    DataCacheDatabase connection;
    EXPECT_TRUE(DataCacheQueries::hasColumn(connection.database(), QStringLiteral("Quenby"), QStringLiteral("serialNumber")));
}

// Edition ids and device names reach SQL as a quoted identifier and bound values.
TEST_F(DisplayDeviceList, NamesNeverChangeTheStatements)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/edition.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"SoftwareUUID": "Odd\"; DROP TABLE \"Keep\"; --", "SupportDevices": ["Tebbin"]})");
    file.close();
    {
        DataCacheDatabase connection;
        ASSERT_TRUE(DataCacheQueries::exec(connection.database(), QStringLiteral("CREATE TABLE \"Keep\" (\"Profile\" TEXT)")));
    }
    KXCoreConfiguration::setCoreConfigurationFilePath(path);
    const QString oddName = QStringLiteral("Tebbin_\"'); DELETE FROM \"Keep\"; --");
    KXCoreConfiguration::updateDisplayDeviceList(oddName, QStringLiteral("'1"));
    const QList<QStringList> devices = list();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0), QStringList{oddName});
    EXPECT_EQ(devices.at(1), QStringList{QStringLiteral("'1")});
    DataCacheDatabase connection;
    EXPECT_TRUE(DataCacheQueries::tableExists(connection.database(), QStringLiteral("Keep")));
    EXPECT_TRUE(DataCacheQueries::tableExists(connection.database(), QStringLiteral("Odd\"; DROP TABLE \"Keep\"; --")));
}

TEST_F(DisplayDeviceList, AnUnreadableDatabaseGivesFewerThanTwoLists)
{
    ASSERT_TRUE(QDir().mkpath(KXCoreConfiguration::getDataCacheFilePath())); // a folder in its place
    EXPECT_LT(list().size(), 2);
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Tebbin"), QString());
    EXPECT_FALSE(KXCoreConfiguration::removeDisplayDevice(QStringLiteral("Tebbin"), QString()));
    EXPECT_FALSE(KXCoreConfiguration::isSoftwareRunning());
}

TEST_F(DisplayDeviceList, WithoutADatabaseNothingIsRemoved)
{
    EXPECT_FALSE(KXCoreConfiguration::removeDisplayDevice(QStringLiteral("Tebbin"), QString()));
    EXPECT_FALSE(QFile::exists(KXCoreConfiguration::getDataCacheFilePath()));
}

// Plug-ins see model keys: display names (suffix dropped) translated back.
TEST_F(DisplayDeviceList, PluginDeviceListUsesModelKeysAndStaysForTheRun)
{
    ASSERT_EQ(list().value(0), editionDevices());
    KXCoreConfiguration::updateDisplayDeviceList(QStringLiteral("Tebbin_4321"), QStringLiteral("SN4321"));
    const QList<QPair<QString, QString>> devices = KXCoreConfiguration::getDeviceUUIDandSerialNumber();
    ASSERT_GE(devices.size(), 2);
    EXPECT_EQ(devices.first(), qMakePair(QStringLiteral("Orvo-Tebbin"), QString()));
    EXPECT_TRUE(devices.contains(qMakePair(QStringLiteral("Orvo-Tebbin"), QStringLiteral("SN4321"))));
    KXCoreConfiguration::removeDisplayDevice(QStringLiteral("Tebbin_4321"), QStringLiteral("SN4321"));
    EXPECT_EQ(KXCoreConfiguration::getDeviceUUIDandSerialNumber(), devices);
}

} // namespace
