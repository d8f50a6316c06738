#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>

class KXActionCanvasLabel;
class DeviceController;
class KXDeviceDisplayWidget;
class KXPluginServer;

// Plug-in commands carried out against a placed key or a device view: the relays between a
// plug-in and the property inspector of its key, lamp and light-strip data, and "setRGB".
class PluginKeyRelays : public QObject
{
    Q_OBJECT
public:
    using Keys = std::function<QList<KXActionCanvasLabel *>()>;
    using Views = std::function<QList<KXDeviceDisplayWidget *>()>;
    // The lamp-control accessories the canvas keeps, which have no view.
    using Lamps = std::function<QList<DeviceController *>()>;

    PluginKeyRelays(KXPluginServer *server, Keys keys, Views views, Lamps lamps, QObject *parent = nullptr);

    // One byte per element: numbers truncated to 32 bits keep their low eight bits, others give 0.
    static QList<quint8> byteList(const QJsonArray &array);
    // The light-strip data that fits one packet; the rest is cut with a warning.
    static QList<quint8> fitLightStrip(QList<quint8> bytes);

public slots:
    void onSendToPropertyInspector(const QString &context, const QString &message, const QString &action);
    void onSendToPlugin(const QString &context, const QString &message, const QString &action, const QJsonObject &payload);
    void onSendToDevice(const QString &context, const QString &action, const QJsonObject &payload);
    void onSetRGB(const QString &context, const QString &action, const QJsonObject &payload);

signals:
    void sigPrintLog(const QString &message);

private:
    KXActionCanvasLabel *findKey(const std::function<bool(KXActionCanvasLabel *)> &fits) const;
    KXDeviceDisplayWidget *viewOfDeviceId(const QString &deviceId) const;
    static QString withAction(const QString &message, const QString &actionUUID);

    Keys m_keys;
    Views m_views;
    Lamps m_lamps;
};
