#include "firmware/firmwareversion.h"

#include "kxlibrary/digitruns.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <utility>

namespace {

// Compiled once (thread-safe static initialisation) and only matched afterwards.
const QRegularExpression &hardwareFormat()
{
    static const QRegularExpression pattern(QStringLiteral("^(?:[^.\\s]| )+$"));
    return pattern;
}

const QRegularExpression &minorFormat()
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{2}$"));
    return pattern;
}

const QRegularExpression &revisionFormat()
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+$"));
    return pattern;
}

// The four segments of a valid version, or an empty list.
QStringList segmentsOf(const QString &version)
{
    const QStringList segments = version.trimmed().split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (segments.size() != 4 || !hardwareFormat().match(segments.at(0)).hasMatch()
        || !hardwareFormat().match(segments.at(1)).hasMatch() || !minorFormat().match(segments.at(2)).hasMatch()
        || !revisionFormat().match(segments.at(3)).hasMatch())
        return {};
    return segments;
}

}

namespace FirmwareVersion {

QString firmwareVariantKey(const QString &version)
{
    const QStringList segments = segmentsOf(version);
    return segments.isEmpty() ? QString() : segments.at(0) + QLatin1Char('.') + segments.at(1);
}

int compareNumericSegment(QString a, QString b)
{
    return compareDigitRuns(std::move(a), std::move(b));
}

bool compareFirmwareRevisions(const QString &a, const QString &b, int &result)
{
    result = 0;
    const QString key = firmwareVariantKey(a);
    if (key.isEmpty() || key != firmwareVariantKey(b))
        return false;
    const QStringList first = segmentsOf(a);
    const QStringList second = segmentsOf(b);
    result = compareNumericSegment(first.at(2), second.at(2));
    if (result == 0)
        result = compareNumericSegment(first.at(3), second.at(3));
    return true;
}

bool compareFirmwareVersions(const QString &a, const QString &b, int &result)
{
    result = 0;
    const QStringList first = segmentsOf(a);
    const QStringList second = segmentsOf(b);
    if (first.isEmpty() || second.isEmpty() || first.at(1) != second.at(1))
        return false;
    result = compareNumericSegment(first.at(0).mid(1), second.at(0).mid(1));
    if (result == 0)
        result = compareNumericSegment(first.at(2), second.at(2));
    if (result == 0)
        result = compareNumericSegment(first.at(3), second.at(3));
    return true;
}

QJsonObject firmwareVariantNode(const QJsonObject &node, const QString &variantKey)
{
    if (!node.contains(QStringLiteral("variants")) || variantKey.isEmpty())
        return {};
    const QJsonObject entry = node.value(QStringLiteral("variants")).toObject().value(variantKey).toObject();
    if (entry.isEmpty())
        return {};
    if (firmwareVariantKey(entry.value(QStringLiteral("Version")).toString()) != variantKey
        || entry.value(QStringLiteral("fileURL")).toString().trimmed().isEmpty()
        || entry.value(QStringLiteral("md5")).toString().trimmed().isEmpty())
        return {};
    return entry;
}

bool firmwareVersionReportId(const QJsonObject &node, quint8 &reportId)
{
    if (!node.contains(QStringLiteral("versionReportId"))) {
        reportId = 4;
        return true;
    }
    const QJsonValue value = node.value(QStringLiteral("versionReportId"));
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < 0 || number > 255)
        return false;
    reportId = quint8(number);
    return true;
}

QString serverFirmwareVersionForDevice(const QJsonObject &node, const QString &deviceVersion)
{
    QString key;
    QJsonObject entry = node;
    if (node.contains(QStringLiteral("variants"))) {
        key = firmwareVariantKey(deviceVersion);
        if (key.isEmpty())
            return QString();
        entry = node.value(QStringLiteral("variants")).toObject().value(key).toObject();
        if (entry.isEmpty())
            return QString();
    }
    const QString serverVersion = entry.value(QStringLiteral("Version")).toString();
    if (!key.isEmpty() && firmwareVariantKey(serverVersion) != key)
        return QString();
    if (entry.contains(QStringLiteral("Prohibited"))) {
        const QJsonValue prohibited = entry.value(QStringLiteral("Prohibited"));
        if (!prohibited.isArray())
            return QString();
        const QJsonArray list = prohibited.toArray();
        if (!list.isEmpty() && firmwareVariantKey(deviceVersion).isEmpty())
            return QString();
        for (const QJsonValue &element : list) {
            if (!element.isString())
                return QString();
            const QString elementKey = firmwareVariantKey(element.toString());
            if (elementKey.isEmpty() || (!key.isEmpty() && elementKey != key))
                return QString();
            if (element.toString().trimmed() == deviceVersion.trimmed())
                return QString();
        }
    }
    if (entry.contains(QStringLiteral("MiniVersion"))) {
        const QJsonValue minimum = entry.value(QStringLiteral("MiniVersion"));
        if (!minimum.isString())
            return QString();
        const QString text = minimum.toString().trimmed();
        if (!text.isEmpty()) {
            if (!key.isEmpty() && firmwareVariantKey(text) != key)
                return QString();
            int result = 0;
            if (!compareFirmwareVersions(deviceVersion, text, result) || result < 0)
                return QString();
        }
    }
    int result = 0;
    if (compareFirmwareVersions(serverVersion, deviceVersion, result) && result > 0)
        return serverVersion;
    return QString();
}

}
