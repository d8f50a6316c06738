/*
 * Compares the device inspection report with its expected text, first row by row and then as the
 * whole file. InspectionReport::write() takes the function that lists the devices, so a test can
 * pass the simulated hub, an empty list or the real enumeration. Each write adds a complete report
 * to the file that FileDebugStream names, and the tests read that file back and count its lines.
 * The run stamp is fixed before each test and the hub is emptied after it.
 */
#include "support/filedebugstream.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Written out in full, so that a change of width or title in the program shows up. The columns are
// 5, 8, 8, 20, 10, 8, 30, 10 and 15 characters wide, with one bar between them.
const QString kHeader = QStringLiteral(
    "index|     VID|     PID|        SerialNumber| UsagePage|   Usage|                       Product| Interface|   Manufacturer");
const QString kSeparator = QStringLiteral(
    "-----|--------|--------|--------------------|----------|--------|------------------------------|----------|---------------");

class InspectionReportTest : public ::testing::Test
{
protected:
    void SetUp() override { FileDebugStream::setRunStamp(QStringLiteral("2026-01-02-03-04-05")); }
    void TearDown() override { KXSimulatedDeviceHub::instance().detachAll(); }
    // The report ends with "\n", so the last item of the list is an empty string, which the
    // expected line counts include.
    static QStringList reportLines()
    {
        return QString::fromUtf8(TestEnvironment::readFile(FileDebugStream::reportFilePath())).split(QLatin1Char('\n'));
    }
};

TEST_F(InspectionReportTest, RowsAreCutAlignedAndFilledInOnePass)
{
    struct Case
    {
        const char *what;
        QJsonObject device;
        QString expected;
    };
    // Serials are cut to their first 20 characters and short values are padded on the left. Ids
    // become four hex digits, so 0xabc reads 0x0abc, while usage page and usage stay decimal.
    // Missing keys give 0 or blanks. The last case needs all values filled in at once: with
    // chained arg() calls, a "%2" inside a value would be replaced by a later one.
    const QList<Case> cases{
        {"long serial, short product",
         QJsonObject{{"VID", 0x5548}, {"PID", 0x1028}, {"SerialNumber", "ABCDEFGHIJKLMNOPQRSTUVWXY"}, {"UsagePage", 65440},
                     {"Usage", 1}, {"ProductString", "Pad"}, {"InterfaceNumber", 0}, {"ManufacturerString", "Trevix"}},
         QStringLiteral("    0|  0x5548|  0x1028|ABCDEFGHIJKLMNOPQRST|     65440|       1|                           Pad|         0|         Trevix")},
        {"VID 0 and missing keys",
         QJsonObject{{"VID", 0}},
         QStringLiteral("    0|  0x0000|  0x0000|                    |         0|       0|                              |         0|               ")},
        {"markers in the strings stay",
         QJsonObject{{"VID", 0xabc}, {"PID", 0x10}, {"SerialNumber", "%9"}, {"ProductString", "Deck %3 %1"},
                     {"ManufacturerString", "%2"}},
         QStringLiteral("    0|  0x0abc|  0x0010|                  %9|         0|       0|                    Deck %3 %1|         0|             %2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InspectionReport::dataRow(0, c.device), c.expected);
    }
    EXPECT_EQ(InspectionReport::headerRow(), kHeader);
    EXPECT_EQ(InspectionReport::separatorRow(), kSeparator);
    // Five digits fill the index column exactly, so no space stands before the number.
    EXPECT_TRUE(InspectionReport::dataRow(12345, {}).startsWith(QStringLiteral("12345|")));
}

// Two reports of one run end up one after the other in the same file, each complete.
TEST_F(InspectionReportTest, TwoReportsInOneFileFromSimulatedDevices)
{
    KXSimulatedDeviceModel first;
    first.serialNumber = QStringLiteral("SERIAL-NUMBER-25-CHARS-X");
    first.serialNumber += QLatin1Char('Y');
    first.productString = QStringLiteral("Pad");
    KXSimulatedDeviceModel second;
    // A vendor id of 0 must still give a row, with 0x0000 in it.
    second.vendorId = 0;
    second.productId = 0x1001;
    second.serialNumber = QStringLiteral("S2");
    second.productString = QStringLiteral("Deck %3");
    KXSimulatedDeviceHub::instance().attach(first);
    KXSimulatedDeviceHub::instance().attach(second);
    ASSERT_EQ(first.serialNumber.size(), 25);

    // Lists the hub's devices alone, so hardware plugged into the machine cannot change the count
    // or the rows.
    const auto simulatedOnly = [] { return KXSimulatedDeviceHub::instance().enumerationEntries(); };
    InspectionReport::write(simulatedOnly);
    InspectionReport::write(simulatedOnly);

    const QStringList lines = reportLines();
    // 15 lines of each report, then the empty rest after the last "\n".
    ASSERT_EQ(lines.size(), 2 * 15 + 1) << lines.join(QLatin1Char('\n')).toStdString();
    for (int start : {0, 15}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(lines.at(start + 2), QStringLiteral(" "));
        EXPECT_EQ(lines.at(start + 7), QStringLiteral("Connect to devices..."));
        EXPECT_EQ(lines.at(start + 8), QStringLiteral("Devices number:2"));
        // The measured time differs from run to run, so only the text around the number is
        // compared.
        EXPECT_TRUE(lines.at(start + 9).startsWith(QStringLiteral("Elapsed time:")));
        EXPECT_TRUE(lines.at(start + 9).endsWith(QStringLiteral("ms")));
        EXPECT_EQ(lines.at(start + 11), kHeader);
        EXPECT_EQ(lines.at(start + 12), kSeparator);
        // The 25-character serial is cut after "CHA". Ids, usage page, usage and manufacturer were
        // not set above, so they are the model's defaults.
        EXPECT_EQ(lines.at(start + 13),
                  QStringLiteral("    0|  0x5548|  0x1028|SERIAL-NUMBER-25-CHA|     65440|       1|                           Pad|         0|         Trevix"));
        EXPECT_EQ(lines.at(start + 14),
                  QStringLiteral("    1|  0x0000|  0x1001|                  S2|     65440|       1|                       Deck %3|         0|         Trevix"));
    }
    EXPECT_TRUE(lines.last().isEmpty());
}

// The real enumeration lists the simulated device too, and no devices still give the frame.
TEST_F(InspectionReportTest, DeviceLibraryEnumerationAndAnEmptyList)
{
    InspectionReport::write([] { return QList<QJsonObject>(); });
    QStringList lines = reportLines();
    // Without devices the 13 fixed lines remain, plus the empty item after the last line end. The
    // count assumes that no earlier report lies under this run stamp.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines.at(8), QStringLiteral("Devices number:0"));
    EXPECT_EQ(lines.at(12), kSeparator);

    KXSimulatedDeviceModel model;
    model.serialNumber = QStringLiteral("REPORTED-1");
    KXSimulatedDeviceHub::instance().attach(model);
    // This enumeration may also find real devices, so the test looks for the simulated one's row
    // and does not count lines.
    InspectionReport::write(KXDevice::getAllConnectedDevices);
    lines = reportLines();
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        // REPORTED-1 has 10 characters, so 10 spaces fill the 20-character column; the bars on
        // both sides make sure the whole cell is matched.
        return line.contains(QStringLiteral("|          REPORTED-1|"));
    }));
}

} // namespace
