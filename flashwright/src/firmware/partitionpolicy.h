#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// "PartitionNotBurning": target partitions an ArtInChip burn leaves out when the device
// already runs a firmware at least as new as the partition's boundary version.
namespace PartitionPolicy {

// Rule name ("spl", "env", "os", "rodata", "data"; "env_r" is "env") to boundary version.
bool parseRules(const QJsonObject &node, QMap<QString, QString> &rules, QString &error);
bool firmwarePartitionPolicyNeedsVersion(const QJsonObject &node, bool &versionNeeded, QString &error);
// Never falls back to a full burn: rules with an unreadable device version are an error.
bool firmwarePartitionsNotBurning(const QJsonObject &node, const QString &deviceVersion, QStringList &partitions,
                                  QString &error);

}
