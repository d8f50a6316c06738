#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QSize>
#include <QString>

#include <functional>

// The device descriptions plug-ins receive ({"id", "name", "size", "type"}, plus
// "hardwareInfo" for plain HID devices). One device keeps one id for the whole run: every
// description is cached, and ids are made unique against the cache. Asked from the GUI
// thread and from multi-action workers; one request holds the lock throughout.
class PluginDeviceDescriptions
{
public:
    static PluginDeviceDescriptions &instance();

    QJsonObject describe(const QString &modelKey, const QString &serialNumber);
    QJsonObject describeHidDevice(int vendorId, int productId, const QString &serialNumber);

    // The key grid plug-ins are told for a model (1 x 1 when no row names it).
    static QSize gridFor(const QString &modelKey);

    // 32 lower-case hex digits of the MD5 of the text's UTF-8 bytes.
    static QString digestId(const QString &text);

    // "vvvv:pppp", at least four lower-case hex digits each.
    static QString hidDeviceName(int vendorId, int productId);

private:
    PluginDeviceDescriptions() = default;
    QString uniqueId(const QString &candidate) const;
    // The cached description of the device, else the one make builds (under the lock, so
    // that its id is unique), cached from then on.
    QJsonObject cachedOrMade(const QString &name, const QString &serialNumber,
                             const std::function<QJsonObject()> &make);

    QMutex m_mutex;
    QHash<QString, QJsonObject> m_cache;
};
