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
        error = QStringLiteral("PartitionNotBurning 必须是对象。");
        return false;
    }
    static const QStringList names{"spl", "env", "env_r", "os", "rodata", "data"};
    const QJsonObject policy = member.toObject();
    // QJsonObject keeps its keys sorted, so members are examined in ascending name order.
    for (auto it = policy.constBegin(); it != policy.constEnd(); ++it) {
        const QString name = it.key();
        if (!names.contains(name) || !it.value().isString()) {
            rules.clear();
            error = QStringLiteral("PartitionNotBurning.%1 不是支持的目标分区或其值不是版本字符串。").arg(name);
            return false;
        }
        const QString boundary = it.value().toString().trimmed();
        if (boundary.isEmpty())
            continue;
        if (FirmwareVersion::firmwareVariantKey(boundary).isEmpty()) {
            rules.clear();
            error = QStringLiteral("PartitionNotBurning.%1 的版本格式无效：%2。").arg(name, boundary);
            return false;
        }
        const QString rule = name == QLatin1String("env_r") ? QStringLiteral("env") : name;
        if (rules.contains(rule) && rules.value(rule) != boundary) {
            rules.clear();
            error = QStringLiteral("env 与 env_r 的版本边界冲突，请只配置 env 或使用相同值。");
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
        error = QStringLiteral("服务器分区策略需要有效的设备当前版本，拒绝默认全量烧录。");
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
