#include "firmware/partitionpolicy.h"

#include "firmware/firmwareversion.h"

#include <QJsonValue>

namespace PartitionPolicy {

bool parseRules(const QJsonObject &node, QMap<QString, QString> &rules, QString &error)
{
    rules.clear();
    error.clear();
    if (!node.contains(QStringLiteral("PartitionNotBurning")))
        return true;
    const QJsonValue member = node.value(QStringLiteral("PartitionNotBurning"));
    if (!member.isObject()) {
        error = QStringLiteral("PartitionNotBurning must be an object.");
        return false;
    }
    static const QStringList names{"spl", "env", "env_r", "os", "rodata", "data"};
    const QJsonObject policy = member.toObject();
    // QJsonObject keeps its keys sorted, so members are examined in ascending name order.
    for (auto it = policy.constBegin(); it != policy.constEnd(); ++it) {
        const QString name = it.key();
        if (!names.contains(name) || !it.value().isString()) {
            rules.clear();
            error = QStringLiteral("PartitionNotBurning.%1 is not a supported target partition or its value is not a version string.").arg(name);
            return false;
        }
        const QString boundary = it.value().toString().trimmed();
        if (boundary.isEmpty())
            continue;
        if (FirmwareVersion::firmwareVariantKey(boundary).isEmpty()) {
            rules.clear();
            error = QStringLiteral("PartitionNotBurning.%1 has an invalid version: %2.").arg(name, boundary);
            return false;
        }
        const QString rule = name == QLatin1String("env_r") ? QStringLiteral("env") : name;
        if (rules.contains(rule) && rules.value(rule) != boundary) {
            rules.clear();
            error = QStringLiteral("env and env_r name different versions; set only env or give both the same value.");
            return false;
        }
        rules.insert(rule, boundary);
    }
    return true;
}

bool firmwarePartitionPolicyNeedsVersion(const QJsonObject &node, bool &versionNeeded, QString &error)
{
    versionNeeded = false;
    QMap<QString, QString> rules;
    const bool ok = parseRules(node, rules, error);
    versionNeeded = ok && !rules.isEmpty();
    return ok;
}

bool firmwarePartitionsNotBurning(const QJsonObject &node, const QString &deviceVersion, QStringList &partitions,
                                  QString &error)
{
    partitions.clear();
    QMap<QString, QString> rules;
    if (!parseRules(node, rules, error))
        return false;
    if (rules.isEmpty())
        return true;
    const QString deviceKey = FirmwareVersion::firmwareVariantKey(deviceVersion);
    if (deviceKey.isEmpty()) {
        error = QStringLiteral("The server partition plan needs the device's current version; a full flash by default is refused.");
        return false;
    }
    for (auto it = rules.constBegin(); it != rules.constEnd(); ++it) {
        if (FirmwareVersion::firmwareVariantKey(it.value()) != deviceKey)
            continue;
        int result = 0;
        if (FirmwareVersion::compareFirmwareRevisions(deviceVersion, it.value(), result) && result >= 0)
            partitions.append(it.key());
    }
    return true;
}

}
