#pragma once

#include <QJsonObject>
#include <QString>

// Firmware versions "major.hardware.minor.revision" (minor two digits, revision any digits):
// the variant key (major.hardware) that says which versions compare, the comparisons, the
// choice of a variant entry, the report id of the version query and the update rule.
namespace FirmwareVersion {

// Empty when the version is not four valid segments.
QString firmwareVariantKey(const QString &version);
// Decimal digit strings of any length, as numbers: the sign of a - b.
int compareNumericSegment(QString a, QString b);
// Same variant key: minor, then revision. False (result 0) otherwise.
bool compareFirmwareRevisions(const QString &a, const QString &b, int &result);
// Same hardware segment: major without its first character, minor, revision.
bool compareFirmwareVersions(const QString &a, const QString &b, int &result);
// The node's entry under "variants" for the key, when its Version, fileURL and md5 hold.
QJsonObject firmwareVariantNode(const QJsonObject &node, const QString &variantKey);
// 4 without "versionReportId"; an integral 0..255 is taken; anything else is false.
bool firmwareVersionReportId(const QJsonObject &node, quint8 &reportId);
// The document's version when it is an allowed update of the running version, else null.
QString serverFirmwareVersionForDevice(const QJsonObject &node, const QString &deviceVersion);

}
