// The keyboard and screen reports as the device layer reads them: configuration reports, the
// replies for a keyboard's web page, the one-line configuration form and the Dunvel screens'
// full-screen clicks.
#include "common/utilities.h"
#include "devicemodels/drivers/devicereports.h"
#include "devicemodels/drivers/dunveldriver.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QByteArray padded(QByteArray report, int length = 64)
{
    report.append(QByteArray(qMax(0, length - int(report.size())), '\0'));
    return report;
}

QByteArray sizeHeader(const QByteArray &afterColon, int length = 64)
{
    return padded(QByteArray("{\n\t\"size\"") + ':' + afterColon, length);
}

// A full-screen click: the signature at offset 0, the point at bytes 10..13.
QByteArray clickReport(int x, int y, int length = 14)
{
    QByteArray report = QByteArray("ACK\0ARX", 7) + QByteArray(qMax(0, length - 7), '\0');
    report[10] = char(x >> 8);
    report[11] = char(x & 0xFF);
    report[12] = char(y >> 8);
    report[13] = char(y & 0xFF);
    return report.left(length);
}

} // namespace

TEST(WebPageReplies, ASizeHeaderAnnouncesTheReportsThatFollowIt)
{
    // 1000 bytes in 64-byte reports: the header and the next 16.
    EXPECT_EQ(DeviceReports::webReply(sizeHeader("\t1000")), 16);
    // Zero announced: only the header itself.
    EXPECT_EQ(DeviceReports::webReply(sizeHeader("\t0")), 0);
    EXPECT_EQ(DeviceReports::webReply(sizeHeader("\t100")), 2);
    // The length of the header report counts.
    EXPECT_EQ(DeviceReports::webReply(sizeHeader("\t128", 32)), 4);
    // "rc:" replies and configuration reports stand alone; anything else is no reply.
    EXPECT_EQ(DeviceReports::webReply(padded("rc:ok")), 0);
    EXPECT_EQ(DeviceReports::webReply(padded("DEVCFG {}")), 0);
    EXPECT_FALSE(DeviceReports::webReply(padded("anything")).has_value());
    EXPECT_FALSE(DeviceReports::webReply(padded("DEVCF")).has_value());
}

TEST(WebPageReplies, MalformedSizeHeadersAreNoReplies)
{
    for (const QByteArray &bad : {sizeHeader(" 100"), sizeHeader("\t"), sizeHeader("\tabc"),
                                  QByteArray("{\n\t\"size\"\t100"), QByteArray("{\n\t\"size\":")})
        EXPECT_FALSE(DeviceReports::webReply(bad).has_value()) << bad.toHex().toStdString();
    // A number too large for an int announces nothing further.
    EXPECT_EQ(DeviceReports::webReply(sizeHeader("\t99999999999")), 0);
}

TEST(DeviceReportHeaders, ConfigurationAndScreenClickSignatures)
{
    struct Case
    {
        QByteArray data;
        int maxBytes;
        bool header;
    };
    const Case cases[] = {
        {padded("DEVCFG{\"os\":\"Mac\"}"), 7, true},
        {padded("xDEVCFG{}"), 7, false},
        {padded("xDEVCFG...M"), 16, true},
        {padded("xDEVCFG...W"), 16, true},
        {padded("xDEVCFG..M"), 16, false},
        {padded("xDEVCFG...Q"), 16, false},
        {QByteArray("xDEVCFG.."), 16, false},
        {QByteArray("DEV"), 7, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeviceReports::isConfigurationReport(c.data, c.maxBytes), c.header) << c.data.toStdString();

    const QByteArray signature("ACK\0ARX", 7);
    EXPECT_TRUE(DeviceReports::hasScreenClickSignature(QByteArray(4, 'z') + signature + QByteArray(8, 0), 11));
    EXPECT_FALSE(DeviceReports::hasScreenClickSignature(QByteArray(5, 'z') + signature + QByteArray(8, 0), 11));
    EXPECT_FALSE(DeviceReports::hasScreenClickSignature(signature.left(6), 11));
}

// The click's point is read at bytes 10..13, where the full-screen click handler has always
// read it; the corner square follows the orientation.
TEST(DeviceReportHeaders, TheClickPointAndTheCornerOfTheOrientation)
{
    EXPECT_EQ(DeviceReports::screenClick(clickReport(10, 280)), QPoint(10, 280));
    EXPECT_FALSE(DeviceReports::screenClick(clickReport(10, 280, 13)).has_value()); // too short for the point
    struct Case
    {
        QPoint point;
        std::optional<int> direction;
        bool inside;
    };
    const Case cases[] = {
        {{10, 280}, std::nullopt, true}, {{200, 10}, std::nullopt, false}, {{10, 280}, 0, true},
        {{200, 10}, 1, true},            {{10, 280}, 1, false},            {{200, 10}, 2, false},
        {{10, 280}, 2, false},
    };
    for (const Case &c : cases) {
        const std::optional<QPoint> point = DeviceReports::screenClick(clickReport(c.point.x(), c.point.y()));
        ASSERT_TRUE(point);
        EXPECT_EQ(DunvelDriver::isInCorner(*point, c.direction), c.inside)
            << c.point.x() << "," << c.point.y() << " direction " << c.direction.value_or(-1);
    }
}

TEST(DunvelOrientation, OnlyTheStoredDirectionOneIsTheRightHand)
{
    const QString key = QStringLiteral("Direction");
    Utilities::removeSettingsValue(key);
    EXPECT_TRUE(DunvelDriver::isLeftHanded());
    Utilities::setSettingsValue(key, 1);
    EXPECT_FALSE(DunvelDriver::isLeftHanded());
    Utilities::setSettingsValue(key, 2);
    EXPECT_TRUE(DunvelDriver::isLeftHanded());
    Utilities::removeSettingsValue(key);
}

TEST(SingleLineConfiguration, KeysQuotesAndFirstOccurrences)
{
    const QMap<QString, QString> plain =
        DeviceReports::configurationLine(QStringLiteral(".DEVCFG version:1.0   os:'Mac'"));
    EXPECT_EQ(plain.size(), 8);
    EXPECT_EQ(plain.value(QStringLiteral("version")).toStdString(), "1.0");
    EXPECT_EQ(plain.value(QStringLiteral("os")).toStdString(), "Mac");
    for (const char *key : {"scr", "style", "led_info", "mode", "speed", "brightness"})
        EXPECT_TRUE(plain.contains(QLatin1String(key)) && plain.value(QLatin1String(key)).isEmpty()) << key;

    const QMap<QString, QString> quoted = DeviceReports::configurationLine(
        QStringLiteral(".DEVCFG brightness 80\t\"style\" : \"3\" 'mode':2\nspeed: 4"));
    EXPECT_EQ(quoted.value(QStringLiteral("style")).toStdString(), "3");
    EXPECT_EQ(quoted.value(QStringLiteral("mode")).toStdString(), "2");
    EXPECT_EQ(quoted.value(QStringLiteral("speed")).toStdString(), "4");
    EXPECT_EQ(quoted.value(QStringLiteral("brightness")).toStdString(), "80");

    // The first "os" stands inside the version value and has nothing after it.
    const QMap<QString, QString> inside =
        DeviceReports::configurationLine(QStringLiteral(".DEVCFG version:2.0os os:Mac"));
    EXPECT_TRUE(inside.value(QStringLiteral("os")).isEmpty());
}

TEST(DeviceReportHeaders, RandomReportsNeverCrashTheReaders)
{
    QRandomGenerator random(20261219);
    for (int i = 0; i < 2000; ++i) {
        QByteArray report(int(random.bounded(0, 80)), '\0');
        for (char &byte : report)
            byte = char(random.bounded(256));
        if (i % 7 == 0)
            report.prepend(QByteArray("{\n\t\"size\":\t"));
        DeviceReports::isConfigurationReport(report, int(random.bounded(0, 80)));
        DeviceReports::hasScreenClickSignature(report, int(random.bounded(0, 80)));
        DeviceReports::screenClick(report);
        DeviceReports::screenTouch(report);
        DeviceReports::stripTouch(report);
        ASSERT_GE(DeviceReports::webReply(report).value_or(0), 0);
        DeviceReports::configurationLine(QString::fromLatin1(report));
    }
}
