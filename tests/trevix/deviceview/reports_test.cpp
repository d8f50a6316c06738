/*
 * Hands raw reports and configuration text to the device display widget and checks how it sorts
 * them. A size header sets a continuation count in the widget, the reports after it draw that
 * count down, and once it is zero a report is forwarded on its own content alone. The header and
 * touch checks are static, but the touch corner reads the stored "Direction" setting, which
 * outlives a test and is therefore removed after each fixture test.
 */
#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QByteArray padded(QByteArray report, int length = 64)
{
    // qMax stops the count going negative, so a report already longer than the target is returned
    // whole, not cut.
    report.append(QByteArray(qMax(0, length - int(report.size())), '\0'));
    return report;
}

QByteArray sizeHeader(const QByteArray &afterColon, int length = 64)
{
    return padded(QByteArray("{\n\t\"size\"") + ':' + afterColon, length);
}

// A touch report with the point at bytes 12..15.
QByteArray touchReport(int x, int y, int length = 16)
{
    // The coordinates go in high byte first: y = 280 is 0x0118, stored as 0x01 and 0x18. A length
    // below 16 would leave no room for these writes.
    QByteArray report(length, '\0');
    report[12] = char(x >> 8);
    report[13] = char(x & 0xFF);
    report[14] = char(y >> 8);
    report[15] = char(y & 0xFF);
    return report;
}

class DeviceReports : public ::testing::Test
{
protected:
    void TearDown() override { Utilities::removeSettingsValue(QStringLiteral("Direction")); }
    KXDeviceDisplayWidget view{QStringLiteral("VarnokPro"), QStringLiteral("SER0001")};
};

} // namespace

TEST_F(DeviceReports, ASizeHeaderForwardsTheReportsItAnnounces)
{
    // 1000 bytes in 64-byte reports: this report and the next 16.
    EXPECT_TRUE(view.isSendWeb(sizeHeader("\t1000")));
    // 1000 / 64 is 15.6, rounded up to 16. The text means nothing to the widget, so these pass on
    // the count alone and the seventeenth is refused.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(view.isSendWeb(padded("anything"))) << i;
    EXPECT_FALSE(view.isSendWeb(padded("anything")));

    // Zero announced: only the header itself.
    EXPECT_TRUE(view.isSendWeb(sizeHeader("\t0")));
    EXPECT_EQ(view.webContinuationCount(), 0);
    EXPECT_FALSE(view.isSendWeb(padded("x")));

    // "rc:" while two are announced uses one of them up.
    EXPECT_TRUE(view.isSendWeb(sizeHeader("\t100")));
    EXPECT_EQ(view.webContinuationCount(), 2);
    EXPECT_TRUE(view.isSendWeb(padded("rc:ok")));
    EXPECT_EQ(view.webContinuationCount(), 1);
}

TEST_F(DeviceReports, MalformedSizeHeadersAreNotForwarded)
{
    // In turn: a space where the tab belongs, only padding after the tab, letters instead of
    // digits, no colon, and a report that ends at the colon. None may leave a count behind, or
    // later reports would be forwarded by mistake.
    for (const QByteArray &bad : {sizeHeader(" 100"), sizeHeader("\t"), sizeHeader("\tabc"),
                                  QByteArray("{\n\t\"size\"\t100"), QByteArray("{\n\t\"size\":")}) {
        EXPECT_FALSE(view.isSendWeb(bad)) << bad.toHex().toStdString();
        EXPECT_EQ(view.webContinuationCount(), 0);
    }
    // A number too large for an int announces nothing further.
    EXPECT_TRUE(view.isSendWeb(sizeHeader("\t99999999999")));
    EXPECT_EQ(view.webContinuationCount(), 0);
    EXPECT_TRUE(view.isSendWeb(padded("DEVCFG {}")));
    EXPECT_FALSE(view.isSendWeb(padded("DEVCF")));
}

TEST_F(DeviceReports, TwoKeyboardsKeepTheirOwnContinuationCounts)
{
    KXDeviceDisplayWidget second(QStringLiteral("VarnokPro"), QStringLiteral("SER0002"));
    // 128 fills two reports exactly, so rounding up adds no third. A count shared between widgets
    // would let the second one's report through below.
    EXPECT_TRUE(view.isSendWeb(sizeHeader("\t128")));
    EXPECT_EQ(view.webContinuationCount(), 2);
    // The other keyboard's own report is judged by what it holds.
    EXPECT_FALSE(second.isSendWeb(padded("key report")));
    EXPECT_TRUE(view.isSendWeb(padded("part 1")));
    EXPECT_TRUE(view.isSendWeb(padded("part 2")));
    EXPECT_FALSE(view.isSendWeb(padded("after")));
}

TEST(DeviceReportHeaders, ConfigurationAndTouchSignatures)
{
    struct Case
    {
        QByteArray data;
        int maxBytes;
        bool header;
    };
    // In the rows with a leading byte, DEVCFG fills index 1 to 6 and the answer turns on index 10,
    // which must be M or W. With two dots the M sits at index 9 and is refused, and "xDEVCFG.." is
    // not padded, so it ends at index 8.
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
        EXPECT_EQ(KXDeviceDisplayWidget::hasHeader(c.data, c.maxBytes), c.header) << c.data.toStdString();

    // The length is given because the signature holds a zero byte; without it the array would stop
    // after "ACK". With 4 bytes in front it ends at 4 + 7 = 11, just inside the limit; with 5 it
    // ends at 12 and is refused.
    const QByteArray signature("ACK\0ARX", 7);
    EXPECT_TRUE(KXDeviceDisplayWidget::hasHeader_DunvelV3(QByteArray(4, 'z') + signature + QByteArray(8, 0), 11));
    EXPECT_FALSE(KXDeviceDisplayWidget::hasHeader_DunvelV3(QByteArray(5, 'z') + signature + QByteArray(8, 0), 11));
    EXPECT_FALSE(KXDeviceDisplayWidget::hasHeader_DunvelV3(signature.left(6), 11));
}

TEST_F(DeviceReports, TheTouchCornerFollowsTheOrientation)
{
    EXPECT_TRUE(KXDeviceDisplayWidget::isDunvelV3_left());
    EXPECT_TRUE(KXDeviceDisplayWidget::isInside_DunvelV3(touchReport(10, 280)));
    EXPECT_FALSE(KXDeviceDisplayWidget::isInside_DunvelV3(touchReport(200, 10)));
    Utilities::setSettingsValue(QStringLiteral("Direction"), 1);
    EXPECT_FALSE(KXDeviceDisplayWidget::isDunvelV3_left());
    EXPECT_TRUE(KXDeviceDisplayWidget::isInside_DunvelV3(touchReport(200, 10)));
    EXPECT_FALSE(KXDeviceDisplayWidget::isInside_DunvelV3(touchReport(10, 280)));
    // Direction 2 still answers true to the left check, yet neither point is inside, so one
    // function cannot stand in for the other.
    Utilities::setSettingsValue(QStringLiteral("Direction"), 2);
    EXPECT_TRUE(KXDeviceDisplayWidget::isDunvelV3_left());
    EXPECT_FALSE(KXDeviceDisplayWidget::isInside_DunvelV3(touchReport(200, 10)));
    EXPECT_FALSE(KXDeviceDisplayWidget::isInside_DunvelV3(touchReport(10, 280)));
    // Left at 2, the point would be refused at any length and the short report would prove
    // nothing.
    Utilities::setSettingsValue(QStringLiteral("Direction"), 0);
    // Too short to hold the point: never inside.
    EXPECT_FALSE(KXDeviceDisplayWidget::isInside_DunvelV3(touchReport(10, 280).left(15)));
    EXPECT_FALSE(KXDeviceDisplayWidget::isInside_DunvelV3(QByteArray()));
}

TEST(SingleLineConfiguration, KeysQuotesAndFirstOccurrences)
{
    const QMap<QString, QString> plain =
        KXDeviceDisplayWidget::parseSingleLineDevCfg(QStringLiteral(".DEVCFG version:1.0   os:'Mac'"));
    // The result holds all eight known keys even when the text names two; the other six map to
    // empty text.
    EXPECT_EQ(plain.size(), 8);
    EXPECT_EQ(plain.value(QStringLiteral("version")).toStdString(), "1.0");
    EXPECT_EQ(plain.value(QStringLiteral("os")).toStdString(), "Mac");
    for (const char *key : {"scr", "style", "led_info", "mode", "speed", "brightness"})
        EXPECT_TRUE(plain.contains(QLatin1String(key)) && plain.value(QLatin1String(key)).isEmpty()) << key;

    const QMap<QString, QString> quoted = KXDeviceDisplayWidget::parseSingleLineDevCfg(
        QStringLiteral(".DEVCFG brightness 80\t\"style\" : \"3\" 'mode':2\nspeed: 4"));
    EXPECT_EQ(quoted.value(QStringLiteral("style")).toStdString(), "3");
    EXPECT_EQ(quoted.value(QStringLiteral("mode")).toStdString(), "2");
    EXPECT_EQ(quoted.value(QStringLiteral("speed")).toStdString(), "4");
    EXPECT_EQ(quoted.value(QStringLiteral("brightness")).toStdString(), "80");

    // The first "os" stands inside the version value and has nothing after it.
    const QMap<QString, QString> inside =
        KXDeviceDisplayWidget::parseSingleLineDevCfg(QStringLiteral(".DEVCFG version:2.0os os:Mac"));
    // The search stops at the first match, so the later os:Mac is not used as a fallback.
    EXPECT_TRUE(inside.value(QStringLiteral("os")).isEmpty());
}

TEST(DeviceReportHeaders, RandomReportsNeverCrashTheRecognisers)
{
    KXDeviceDisplayWidget view(QStringLiteral("VarnokPro"), QStringLiteral("SER0003"));
    QRandomGenerator random(20261219);
    for (int i = 0; i < 2000; ++i) {
        QByteArray report(int(random.bounded(0, 80)), '\0');
        for (char &byte : report)
            byte = char(random.bounded(256));
        // Random bytes would hardly ever form a size header, so every seventh report gets one in
        // front to reach the counting code.
        if (i % 7 == 0)
            report.prepend(QByteArray("{\n\t\"size\":\t"));
        KXDeviceDisplayWidget::hasHeader(report, int(random.bounded(0, 80)));
        KXDeviceDisplayWidget::hasHeader_DunvelV3(report, int(random.bounded(0, 80)));
        KXDeviceDisplayWidget::isInside_DunvelV3(report);
        view.isSendWeb(report);
        ASSERT_GE(view.webContinuationCount(), 0);
        KXDeviceDisplayWidget::parseSingleLineDevCfg(QString::fromLatin1(report));
    }
}
