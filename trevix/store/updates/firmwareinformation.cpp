/*
 * Reads versions out of the firmware information document without reporting errors: a missing
 * member or one of the wrong type turns into an empty object or string through Qt's JSON defaults,
 * so callers test for emptiness.
 */
#include "store/updates/firmwareinformation.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

QJsonObject FirmwareInformation::parse(const QByteArray &document)
{
    const QJsonDocument json = QJsonDocument::fromJson(document);
    return json.isObject() ? json.object() : QJsonObject();
}

bool FirmwareInformation::hasDevice(const QJsonObject &document, const QString &toolName)
{
    return document.value(QStringLiteral("CurrentVersion")).toObject().value(toolName).isObject();
}

QString FirmwareInformation::offeredVersion(const QJsonObject &document, const QString &toolName,
                                            const QString &localVersion)
{
    const QJsonObject node = document.value(QStringLiteral("CurrentVersion")).toObject().value(toolName).toObject();
    if (!node.contains(QStringLiteral("variants")))
        return node.value(QStringLiteral("Version")).toString().trimmed();
    const QStringList fields = localVersion.split(QLatin1Char('.'));
    if (fields.size() < 2)
        return QString();
    const QString variant = fields.at(0) + QLatin1Char('.') + fields.at(1);
    return node.value(QStringLiteral("variants")).toObject().value(variant).toObject().value(QStringLiteral("Version")).toString().trimmed();
}

bool FirmwareInformation::isPlainVersion(const QString &version)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // The + refuses an empty version.
    return version.size() <= kMaxVersionLength && plain.match(version).hasMatch();
}
