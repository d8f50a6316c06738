#pragma once

#include "actions/plugineventsender.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// A sender that keeps every event it is given, in order, with its arguments named as the
// plug-in protocol names the payload fields. Tests install it in place of the plug-in server.
class RecordingPluginEventSender : public PluginEventSender
{
public:
    struct Event
    {
        QString name;       // the protocol's event name ("keyDown", "willAppear", ...)
        QString uuid;       // action type id; empty for keyDownCord, keyUpCord, sendToPropertyInspector
        QString context;
        QString modelKey;
        QString serialNumber;
        QJsonObject fields; // every other member the event reads: "settings", "column", "row", "state", ...
    };

    // Installs itself as the process-wide sender for its lifetime.
    RecordingPluginEventSender();
    ~RecordingPluginEventSender() override;

    QList<Event> events() const { return m_events; }
    QStringList eventNames() const;
    QList<Event> eventsNamed(const QString &name) const;
    void clear() { m_events.clear(); }

    void willAppear(const PluginEventContext &key) override;
    void willDisappear(const PluginEventContext &key) override;
    void deleteAction(const PluginEventContext &key) override;
    void titleParametersDidChange(const PluginEventContext &key, const PluginTitleParameters &title) override;
    void keyDown(const PluginEventContext &key) override;
    void keyUp(const PluginEventContext &key) override;
    void keyDown(const PluginEventContext &key, const QPoint &point, bool left) override;
    void keyUp(const PluginEventContext &key, const QPoint &point, bool left) override;
    void sendDeviceCoordinates(const PluginEventContext &key, const QPoint &point, bool left) override;
    void keyDownCord(const PluginEventContext &key, const QPoint &point, const QSize &screenSize) override;
    void keyUpCord(const PluginEventContext &key, const QPoint &point, const QSize &screenSize) override;
    void dialDown(const PluginEventContext &key) override;
    void dialUp(const PluginEventContext &key) override;
    void dialRotate(const PluginEventContext &key, int ticks, bool pressed) override;
    void touchTap(const PluginEventContext &key, const QPoint &tap, bool hold, const QJsonObject &resources) override;
    void propertyInspectorDidAppear(const PluginEventContext &key) override;
    void propertyInspectorDidDisappear(const PluginEventContext &key) override;
    void sendToPlugin(const PluginEventContext &key, const QString &message) override;
    void sendToPropertyInspector(const QString &inspectorId, const PluginEventContext &key,
                                 const QString &message) override;

private:
    void record(const QString &name, const QString &uuid, const QString &context, const QString &modelKey,
                const QString &serialNumber, const QJsonObject &fields);
    void recordKeyEvent(const QString &name, const PluginEventContext &key, QJsonObject extra);
    void recordCordEvent(const QString &name, const PluginEventContext &key, const QPoint &point,
                         const QSize &screenSize);
    QList<Event> m_events;
};
