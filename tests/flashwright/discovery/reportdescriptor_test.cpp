// The report-descriptor summary, the dock report choice and the switch report bytes.
#include <gtest/gtest.h>

#include "discovery/bootloaderswitch.h"
#include "discovery/hidreportdescriptor.h"
#include "discovery/modelfamilies.h"

#include <QByteArray>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// Report ID id, Report Size 8, Report Count count, Output.
QByteArray outputReport(int id, int count)
{
    return bytes({0x85, id, 0x75, 0x08, 0x95, count, 0x91, 0x02});
}

}

TEST(ReportDescriptor, SummaryFollowsGlobalsPushAndPop)
{
    // Report Size 8, Report Count 4, Push, Report ID 2, Report Size 16, Output, Pop, Output.
    const HidReportDescriptor summary =
        HidReportDescriptor::parse(bytes({0x75, 0x08, 0x95, 0x04, 0xA4, 0x85, 0x02, 0x75, 0x10, 0x91, 0x02, 0xB4, 0x91, 0x02}));
    EXPECT_EQ(summary.outputBitsByReportId.value(2), 64u);
    EXPECT_EQ(summary.outputBitsByReportId.value(0), 32u);
    EXPECT_TRUE(summary.hasReportIds);
    EXPECT_FALSE(summary.hasInputReport);

    // Input items count, long items are skipped whole, 4-byte data reads little-endian.
    const HidReportDescriptor input = HidReportDescriptor::parse(
        bytes({0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x77, 0x08, 0x00, 0x00, 0x00, 0x95, 0x02, 0x81, 0x02, 0x91, 0x02}));
    EXPECT_TRUE(input.hasInputReport);
    EXPECT_FALSE(input.hasReportIds);
    EXPECT_EQ(input.outputBitsByReportId.value(0), 16u);
}

TEST(ReportDescriptor, BrokenDescriptorsGiveTheEmptySummary)
{
    const struct
    {
        const char *name;
        QByteArray descriptor;
    } cases[] = {
        {"report id 0", bytes({0x85, 0x00, 0x75, 0x08, 0x95, 0x10, 0x91, 0x02})},
        {"report id 256", bytes({0x86, 0x00, 0x01, 0x75, 0x08, 0x95, 0x10, 0x91, 0x02})},
        {"pop on an empty stack", bytes({0x75, 0x08, 0x95, 0x10, 0x91, 0x02, 0xB4})},
        {"short item cut off", bytes({0x75, 0x08, 0x96, 0x10})},
        {"long item cut off", bytes({0x75, 0x08, 0x95, 0x10, 0x91, 0x02, 0xFE, 0x05, 0x00, 0x01})},
        {"output past 65535 bytes", bytes({0x75, 0x08, 0x96, 0xFF, 0xFF, 0x91, 0x02, 0x95, 0x01, 0x91, 0x02})},
    };
    for (const auto &c : cases) {
        const HidReportDescriptor summary = HidReportDescriptor::parse(c.descriptor);
        EXPECT_TRUE(summary.outputBitsByReportId.isEmpty()) << c.name;
        EXPECT_FALSE(summary.hasReportIds) << c.name;
        EXPECT_FALSE(summary.hasInputReport) << c.name;
    }
    EXPECT_TRUE(HidReportDescriptor::parse(QByteArray()).outputBitsByReportId.isEmpty());
    // Exactly 65535 bytes is still a descriptor.
    EXPECT_EQ(HidReportDescriptor::parse(bytes({0x75, 0x08, 0x96, 0xFF, 0xFF, 0x91, 0x02})).outputBitsByReportId.value(0),
              524280u);
}

TEST(ReportDescriptor, DockReportChoice)
{
    const struct
    {
        const char *name;
        QByteArray descriptor;
        int reportId;
        int payload;
    } cases[] = {
        {"id 4 wins over a larger one", outputReport(1, 64) + outputReport(4, 32), 4, 32},
        {"two usable reports choose nothing", outputReport(1, 64) + outputReport(2, 64), 0, 0},
        {"10 bytes are too few", outputReport(3, 10), 0, 0},
        {"one of 11 bytes", outputReport(3, 11), 3, 11},
        {"small ones are ignored", outputReport(1, 4) + outputReport(2, 20), 2, 20},
        {"id 4 under 11 bytes is ignored", outputReport(4, 8) + outputReport(2, 20), 2, 20},
        {"no report id", bytes({0x75, 0x08, 0x95, 0x40, 0x91, 0x02}), 0, 64},
    };
    for (const auto &c : cases) {
        const HidReportDescriptor::Choice choice = HidReportDescriptor::parse(c.descriptor).dockSwitchReport();
        EXPECT_EQ(choice.reportId, c.reportId) << c.name;
        EXPECT_EQ(choice.payloadSize, c.payload) << c.name;
    }
}

TEST(SwitchReport, BytesPerFamily)
{
    const QByteArray command("CRT\0\0APPNEW", 11);
    const BootloaderSwitch::Report plain = BootloaderSwitch::plainReport();
    EXPECT_EQ(plain.bytes.size(), 513);
    EXPECT_EQ(plain.bytes.left(11), command);
    EXPECT_EQ(plain.bytes.mid(11), QByteArray(502, '\0'));
    EXPECT_EQ(plain.commandKind, 4);

    const BootloaderSwitch::Report keyboard = BootloaderSwitch::prefixedReport(0x04, 1025);
    EXPECT_EQ(keyboard.bytes.size(), 1025);
    EXPECT_EQ(keyboard.bytes.at(0), 0x04);
    EXPECT_EQ(keyboard.bytes.mid(1, 11), command);
    EXPECT_EQ(keyboard.bytes.mid(12), QByteArray(1013, '\0'));
    EXPECT_EQ(keyboard.commandKind, 3);

    const BootloaderSwitch::Report unnumbered = BootloaderSwitch::prefixedReport(0x00, 65);
    EXPECT_EQ(unnumbered.bytes.at(0), 0x00);
    EXPECT_EQ(unnumbered.bytes.size(), 65);
}

TEST(ModelFamilies, SetsAreDisjointWhereTheyMustBe)
{
    EXPECT_TRUE(ModelFamilies::usesVarnokUpgradeInterface(QStringLiteral("QARNVarnokPro")));
    EXPECT_FALSE(ModelFamilies::usesVarnokUpgradeInterface(QStringLiteral("varnokpro")));
    EXPECT_TRUE(ModelFamilies::usesMacDockUpgradeReport(QStringLiteral("Orvo-Pirrel E")));
    EXPECT_FALSE(ModelFamilies::usesMacDockUpgradeReport(QStringLiteral("Lovask")));
    EXPECT_TRUE(ModelFamilies::inMi00Devices(QStringLiteral("Tramb X")));
    for (const char *name : {"USBHIDsorvand", "Bimrose", "Trinvek_DP", "Kastrel", "VarnokProZH", "VarnokPro", "QARNVarnokPro",
                             "VarnokW", "Sorvand", "Harfell", "Hulmek", "VarnokProEU", "Tolvane"}) {
        EXPECT_TRUE(ModelFamilies::inCol04Devices(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(ModelFamilies::inMi00Devices(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(ModelFamilies::isHidDriven(QString::fromLatin1(name))) << name;
    }
    EXPECT_TRUE(ModelFamilies::isHidDriven(QStringLiteral("QARNPirrelPro")));
    EXPECT_EQ(ModelFamilies::displayModelName(QStringLiteral("QARNVarnokPro")), QStringLiteral("VarnokPro"));
}
