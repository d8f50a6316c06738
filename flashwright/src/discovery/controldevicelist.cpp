#include "discovery/controldevicelist.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ControlDeviceList::ControlDeviceList(QString path, Log log)
    : m_path(std::move(path))
    , m_log(std::move(log))
{
}

bool ControlDeviceList::isModelOn(const QString &model) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open device list:" << m_path << file.errorString();
        m_log(QStringLiteral("Cannot open the device list %1: %2").arg(m_path, file.errorString()));
        return false;
    }
    qDebug() << m_path;
    return parseDevices(file.readAll(), model);
}

bool ControlDeviceList::parseDevices(const QByteArray &json, const QString &model) const
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) {
        qWarning() << "Invalid JSON format";
        m_log(QStringLiteral("Invalid JSON format!"));
        return false;
    }
    const QJsonValue devices = document.object().value(QStringLiteral("devices"));
    if (!devices.isArray()) {
        qWarning() << "No devices found in the JSON data.";
        m_log(QStringLiteral("No devices found in the JSON data.!"));
        return false;
    }
    for (const QJsonValue &value : devices.toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(QStringLiteral("id")).toString();
        if (id == model) {
            qDebug().noquote() << "Device found: " + id;
            m_log(QStringLiteral("Find dev for json dev: ") + id);
            return entry.value(QStringLiteral("is_on")).toBool(false);
        }
    }
    return false;
}
