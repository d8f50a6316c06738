// The version, variant and eligibility rules of the firmware information document.
#include <gtest/gtest.h>

#include "firmware/firmwareversion.h"

#include "qstringprinter.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace FirmwareVersion;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}

TEST(FirmwareVersion, VariantKeys)
{
    const struct
    {
        const char *version;
        const char *key;
    } cases[] = {
        {"V3.AB.02.007", "V3.AB"}, {"  V3.AB.02.007 \t", "V3.AB"}, {"V3.AB C.02.007", "V3.AB C"},
        {"AB.030.01.004", "AB.030"}, {"V3.AB.02.123456789012345678901234567890", "V3.AB"},
        {"V3.AB.2.007", ""}, {"V3.AB.02", ""}, {"V3..02.007", ""}, {"V3.AB.02.7a", ""}, {"V3.AB.02.007.1", ""},
        {"V3.AB.02.007.", ""}, {"V3.A\tB.02.007", ""}, {"V3.AB.002.007", ""}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firmwareVariantKey(QString::fromLatin1(c.version)), QString::fromLatin1(c.key)) << c.version;
}

TEST(FirmwareVersion, NumericSegmentsAndComparisons)
{
    EXPECT_EQ(compareNumericSegment(QStringLiteral("007"), QStringLiteral("7")), 0);
    EXPECT_EQ(compareNumericSegment(QStringLiteral("0"), QStringLiteral("000")), 0);
    EXPECT_GT(compareNumericSegment(QStringLiteral("10"), QStringLiteral("9")), 0);
    EXPECT_LT(compareNumericSegment(QStringLiteral("09"), QStringLiteral("10")), 0);
    EXPECT_GT(compareNumericSegment(QStringLiteral("123456789012345678901"), QStringLiteral("123456789012345678900")), 0);

    const struct
    {
        bool acrossMajors;
        const char *a;
        const char *b;
        bool compared;
        int sign;
    } cases[] = {
        {false, "V3.AB.02.010", "V3.AB.02.009", true, 1},
        {false, "V3.AB.03.001", "V3.AB.02.999", true, 1},
        {false, "V4.AB.02.010", "V3.AB.02.001", false, 0},
        {false, "V3.AB.02.007", "V3.AB.02.007", true, 0},
        {false, "V3.AB.02.007", "V3.CD.02.007", false, 0},
        {true, "V4.AB.01.001", "V3.AB.02.999", true, 1},
        {true, "V10.AB.00.000", "V9.AB.99.999", true, 1},
        {true, "V3.AB.02.007", "W3.AB.02.007", true, 0},
        {true, "V3.AB.02.007", "V3.CD.02.007", false, 0},
        {true, "V3.AB.02.006", "V3.AB.02.007", true, -1},
        {true, "bad", "V3.AB.02.007", false, 0},
    };
    for (const auto &c : cases) {
        int result = 99;
        const bool compared = c.acrossMajors ? compareFirmwareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b), result)
                                             : compareFirmwareRevisions(QString::fromLatin1(c.a), QString::fromLatin1(c.b), result);
        EXPECT_EQ(compared, c.compared) << c.a << " " << c.b;
        EXPECT_EQ(sign(result), c.sign) << c.a << " " << c.b;
    }
}

TEST(FirmwareVersion, VariantEntriesAndReportIds)
{
    const QJsonObject node = json(R"({"variants":{
        "V3.AB":{"Version":"V3.AB.02.010","fileURL":" https://x/a.bin ","md5":"abc"},
        "V3.CD":{"Version":"V3.AB.02.010","fileURL":"u","md5":"abc"},
        "V3.EF":{"Version":"V3.EF.02.010","fileURL":"u","md5":"  "},
        "V3.GH":"not an object"}})");
    EXPECT_EQ(firmwareVariantNode(node, QStringLiteral("V3.AB")).value(QStringLiteral("md5")).toString(), QStringLiteral("abc"));
    EXPECT_TRUE(firmwareVariantNode(node, QStringLiteral("V3.CD")).isEmpty());
    EXPECT_TRUE(firmwareVariantNode(node, QStringLiteral("V3.EF")).isEmpty());
    EXPECT_TRUE(firmwareVariantNode(node, QStringLiteral("V3.GH")).isEmpty());
    EXPECT_TRUE(firmwareVariantNode(node, QString()).isEmpty());
    EXPECT_TRUE(firmwareVariantNode(QJsonObject(), QStringLiteral("V3.AB")).isEmpty());

    const struct
    {
        const char *node;
        bool ok;
        int id;
    } ids[] = {
        {"{}", true, 4}, {R"({"versionReportId":7})", true, 7}, {R"({"versionReportId":255})", true, 255},
        {R"({"versionReportId":0})", true, 0}, {R"({"versionReportId":256})", false, 99},
        {R"({"versionReportId":1.5})", false, 99}, {R"({"versionReportId":null})", false, 99},
        {R"({"versionReportId":"7"})", false, 99}, {R"({"versionReportId":-1})", false, 99},
    };
    for (const auto &c : ids) {
        quint8 id = 99;
        EXPECT_EQ(firmwareVersionReportId(json(c.node), id), c.ok) << c.node;
        EXPECT_EQ(id, c.id) << c.node;
    }
}

TEST(FirmwareVersion, UpdateEligibility)
{
    const struct
    {
        const char *node;
        const char *device;
        const char *expected;
    } cases[] = {
        {R"({"Version":"V3.AB.02.010"})", "V3.AB.02.009", "V3.AB.02.010"},
        {R"({"Version":"V3.AB.02.010"})", "V3.AB.02.010", ""},
        {R"({"Version":"V3.AB.02.010","Prohibited":["V3.AB.02.009"]})", "V3.AB.02.009", ""},
        {R"({"Version":"V3.AB.02.010","Prohibited":["V3.CD.02.009"]})", "V3.AB.02.009", "V3.AB.02.010"},
        {R"({"Version":"V3.AB.02.010","Prohibited":"V3.AB.02.009"})", "V3.AB.02.009", ""},
        {R"({"Version":"V3.AB.02.010","Prohibited":[7]})", "V3.AB.02.009", ""},
        {R"({"Version":"V3.AB.02.010","MiniVersion":"V3.AB.02.009"})", "V3.AB.02.009", "V3.AB.02.010"},
        {R"({"Version":"V3.AB.02.010","MiniVersion":"V3.AB.03.000"})", "V3.AB.02.009", ""},
        {R"({"Version":"V3.AB.02.010","MiniVersion":"  "})", "V3.AB.02.009", "V3.AB.02.010"},
        {R"({"Version":"V3.AB.02.010","MiniVersion":5})", "V3.AB.02.009", ""},
        {R"({"variants":{"V3.AB":{"Version":"V3.AB.02.010"}}})", "V3.AB.02.009", "V3.AB.02.010"},
        {R"({"variants":{"V3.AB":{"Version":"V3.AB.02.010","Prohibited":["V3.CD.02.009"]}}})", "V3.AB.02.009", ""},
        {R"({"variants":{"V3.AB":{"Version":"V3.CD.02.010"}}})", "V3.AB.02.009", ""},
        {R"({"variants":{"V3.AB":{"Version":"V3.AB.02.010"}}})", "broken", ""},
        {R"({"Version":"V3.AB.02.010"})", "broken", ""},
        {R"({"Version":"V4.AB.01.000"})", "V3.AB.09.999", "V4.AB.01.000"},
    };
    for (const auto &c : cases) {
        const QString result = serverFirmwareVersionForDevice(json(c.node), QString::fromLatin1(c.device));
        EXPECT_EQ(result, QString::fromLatin1(c.expected)) << c.node << " " << c.device;
        if (!*c.expected) {
            EXPECT_TRUE(result.isNull()) << c.node;
        }
    }
}
