// The supported-device table and the device name the third launch mode resolves from it.
#include <gtest/gtest.h>

#include "controller/supporteddevicetable.h"

namespace {

TEST(SupportedDevices, TableKeepsItsOrderAndValues)
{
    const QVector<SupportedDeviceRow> rows = SupportedDeviceTable::rows();
    // This stops the test on a shorter table, because the fixed indices 3 and 140 below would then
    // reach past its end.
    ASSERT_EQ(rows.size(), 160);
    EXPECT_EQ(rows.first().name, "Hadrix");
    EXPECT_EQ(rows.first().method, SupportedDeviceRow::HidOta);
    EXPECT_EQ(rows.at(3).name, "USB2");
    EXPECT_EQ(rows.at(3).vid, 0x33C3);
    EXPECT_EQ(rows.at(3).pid, 0x6677);
    EXPECT_EQ(rows.at(140).name, "Yandrel");
    EXPECT_EQ(rows.at(140).method, SupportedDeviceRow::Iap);
    EXPECT_EQ(rows.last().name, "USBD");
    EXPECT_EQ(rows.last().pid, 0x8899);
    // The endpoint values are the same in all rows, so a row that needs another interface or
    // report id has to change this loop too.
    for (const SupportedDeviceRow &row : rows) {
        EXPECT_EQ(row.endpoint.interfaceNumber, 3);
        EXPECT_EQ(row.endpoint.usagePage, -1);
        EXPECT_EQ(row.endpoint.usage, -1);
        EXPECT_TRUE(row.endpoint.pathContains.isEmpty());
        EXPECT_EQ(row.endpoint.reportId, 0);
    }
}

TEST(SupportedDevices, DecimalIdsResolveToOneNameOrAConfigurationError)
{
    const QVector<SupportedDeviceRow> rows = SupportedDeviceTable::rows();
    // The PID comes first and the VID second. The numbers are decimal, as a launch passes them:
    // 4117 is 0x1015 and 21832 is 0x5548.
    EXPECT_EQ(SupportedDeviceTable::resolve(rows, 4117, 21832).deviceName, "Hadrix");
    // Two rows of the same name share these ids.
    const auto kembril = SupportedDeviceTable::resolve(rows, 0x3012, 0x1600);
    EXPECT_EQ(kembril.deviceName, "Kembril");
    EXPECT_TRUE(kembril.errorCode.isEmpty());

    // Here the ids match rows with different names, so no name is chosen and the message lists the
    // candidates. 0x0060 and 0x3142 appear in it as 96 and 12610.
    const auto halvu = SupportedDeviceTable::resolve(rows, 0x0060, 0x3142);
    EXPECT_TRUE(halvu.deviceName.isEmpty());
    EXPECT_EQ(halvu.errorCode, "AMBIGUOUS_VPID");
    EXPECT_EQ(halvu.errorMessage, "Decimal PID=96, VID=12610 maps to multiple firmware devices: Halvu, HalvuPro.");

    // An error leaves its code and message in the same result object, so callers tell success by
    // an empty errorCode.
    const auto none = SupportedDeviceTable::resolve(rows, 1, 2);
    EXPECT_EQ(none.errorCode, "UNSUPPORTED_VPID");
    EXPECT_EQ(none.errorMessage, "No firmware device mapping for decimal PID=1, VID=2.");
}

} // namespace

#include <QFile>

#include "testenvironment.h"

namespace {

TEST(SupportedDevices, EveryModelAndBootloaderIsOpenedToTheSeatByTheUdevRule)
{
    // The rules are read from the source tree, so the test checks the file as it is kept there and
    // not an installed copy.
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/platform/udev/70-trevix-devices.rules"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString rules = QString::fromUtf8(file.readAll());
    for (const SupportedDeviceRow &row : SupportedDeviceTable::rows()) {
        // udev compares these ids as text, so they need four lower-case hex digits with leading
        // zeros: 0x33C3 becomes "33c3" and 0x0060 becomes "0060".
        const QString vid = QStringLiteral("%1").arg(row.vid, 4, 16, QLatin1Char('0'));
        const QString pid = QStringLiteral("%1").arg(row.pid, 4, 16, QLatin1Char('0'));
        // ATTR looks at the device itself and ATTRS also at its parents, so the table's ids must
        // stand in the rules in both forms.
        for (const char *attribute : {"ATTRS", "ATTR"}) {
            // The call replaces both places of %1 at once. For the row USB2 the first line is
            // ATTRS{idVendor}=="33c3", ATTRS{idProduct}=="6677", TAG+="uaccess", and the rules
            // must hold it character for character.
            const QString line = QStringLiteral(R"(%1{idVendor}=="%2", %1{idProduct}=="%3", TAG+="uaccess")")
                                     .arg(QLatin1String(attribute), vid, pid);
            EXPECT_TRUE(rules.contains(line)) << row.name.toStdString() << " " << line.toStdString();
        }
    }
}

} // namespace

#include "devicemodels/modeltables.h"

// Trevix decides whether to start Flashwright for a model, and with which name, by the rows
// of this table it keeps among its model tables (name and ids): the two tables are one.
TEST(SupportedDevices, TrevixKnowsExactlyTheRowsOfTheTable)
{
    int count = 0;
    const ModelTables::VidPidRow *trevixRows = ModelTables::firmwareUpgraderRows(&count);
    const QVector<SupportedDeviceRow> rows = SupportedDeviceTable::rows();
    // The sizes must agree before the loop, which uses count as the bound for both the plain array
    // and the vector.
    ASSERT_EQ(count, rows.size());
    for (int i = 0; i < count; ++i) {
        // Adds the row index to the message of a failed check, since the values alone don't tell
        // which row differs.
        SCOPED_TRACE(i);
        EXPECT_EQ(QString::fromUtf8(trevixRows[i].key), rows.at(i).name);
        EXPECT_EQ(qint32(trevixRows[i].vid), rows.at(i).vid);
        EXPECT_EQ(qint32(trevixRows[i].pid), rows.at(i).pid);
    }
}
