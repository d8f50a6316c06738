// "PartitionNotBurning": parsing, the need of the device version and the list per version.
#include <gtest/gtest.h>

#include "firmware/partitionpolicy.h"

#include "qstringprinter.h"

#include <QJsonDocument>

using namespace PartitionPolicy;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

}

TEST(PartitionPolicy, WorkedExample)
{
    const QJsonObject node =
        json(R"({"PartitionNotBurning":{"spl":"V3.AB.01.005","env_r":"V3.AB.02.000","rodata":"V3.CD.01.000"}})");
    const struct
    {
        const char *device;
        bool ok;
        QStringList list;
    } cases[] = {
        {"V3.AB.02.000", true, {"env", "spl"}},
        {"V3.AB.01.009", true, {"spl"}},
        {"V3.AB.01.005", true, {"spl"}},
        {"V3.AB.01.004", true, {}},
        {"V3.CD.05.000", true, {"rodata"}},
        {"V9.ZZ.01.000", true, {}},
        {"", false, {}},
    };
    for (const auto &c : cases) {
        QStringList list{QStringLiteral("stale")};
        QString error;
        EXPECT_EQ(firmwarePartitionsNotBurning(node, QString::fromLatin1(c.device), list, error), c.ok) << c.device;
        EXPECT_EQ(list, c.list) << c.device;
        if (!c.ok)
            EXPECT_EQ(error, QStringLiteral("The server partition plan needs the device's current version; a full flash by default is refused."));
        else
            EXPECT_TRUE(error.isEmpty());
    }
    bool needed = false;
    QString error;
    EXPECT_TRUE(firmwarePartitionPolicyNeedsVersion(node, needed, error));
    EXPECT_TRUE(needed);
}

TEST(PartitionPolicy, MalformedPoliciesAreRefused)
{
    const struct
    {
        const char *node;
        const char *error;
    } cases[] = {
        {R"({"PartitionNotBurning":["spl"]})", "PartitionNotBurning must be an object."},
        {R"({"PartitionNotBurning":"spl"})", "PartitionNotBurning must be an object."},
        {R"({"PartitionNotBurning":{"SPL":"V3.AB.01.000"}})", "PartitionNotBurning.SPL is not a supported target partition or its value is not a version string."},
        {R"({"PartitionNotBurning":{"kernel":"V3.AB.01.000"}})", "PartitionNotBurning.kernel is not a supported target partition or its value is not a version string."},
        {R"({"PartitionNotBurning":{"os":5}})", "PartitionNotBurning.os is not a supported target partition or its value is not a version string."},
        {R"({"PartitionNotBurning":{"os":" V3.AB.1.0 "}})", "PartitionNotBurning.os has an invalid version: V3.AB.1.0."},
        {R"({"PartitionNotBurning":{"env":"V3.AB.01.000","env_r":"V3.AB.02.000"}})", "env and env_r name different versions; set only env or give both the same value."},
        // The first failing member in name order decides.
        {R"({"PartitionNotBurning":{"spl":"bad","data":7}})", "PartitionNotBurning.data is not a supported target partition or its value is not a version string."},
    };
    for (const auto &c : cases) {
        QStringList list;
        QString error;
        EXPECT_FALSE(firmwarePartitionsNotBurning(json(c.node), QStringLiteral("V3.AB.05.000"), list, error)) << c.node;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.node;
        EXPECT_TRUE(list.isEmpty());
        bool needed = true;
        EXPECT_FALSE(firmwarePartitionPolicyNeedsVersion(json(c.node), needed, error));
        EXPECT_FALSE(needed);
    }
}

TEST(PartitionPolicy, AbsentOrBlankRulesNeedNoVersion)
{
    for (const char *text : {"{}", R"({"PartitionNotBurning":{"os":"  "}})", R"({"PartitionNotBurning":{}})"}) {
        bool needed = true;
        QString error;
        EXPECT_TRUE(firmwarePartitionPolicyNeedsVersion(json(text), needed, error)) << text;
        EXPECT_FALSE(needed) << text;
        QStringList list;
        EXPECT_TRUE(firmwarePartitionsNotBurning(json(text), QString(), list, error)) << text;
        EXPECT_TRUE(list.isEmpty());
    }
    QMap<QString, QString> rules;
    QString error;
    EXPECT_TRUE(parseRules(json(R"({"PartitionNotBurning":{"env":"V3.AB.01.000","env_r":" V3.AB.01.000"}})"), rules, error));
    EXPECT_EQ(rules.keys(), QStringList{QStringLiteral("env")});
}
