/*
 * Keeps plug-in events in memory so that tests can check what was sent. While a recorder is the
 * installed sender, code that sends through PluginEventSender::instance() reaches it without being
 * changed. Its event methods store one Event per call; a test then reads the list as a whole, by
 * names or by one name, and can start afresh with clear(). One sender is installed at a time, so a
 * later recorder takes over from an earlier one.
 */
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
    // One recorded call. The strings that identify its source are kept out of fields, so a test
    // finds them in the same place whatever the event; an event without one of them leaves it
    // empty.
    struct Event
    {
        QString name;       // the protocol's event name ("keyDown", "willAppear", ...)
        // Empty for sendToPropertyInspector too, which passes no type id.
        QString uuid;       // action type id; empty for keyDownCord and keyUpCord
        // Empty for keyDownCord and keyUpCord.
        QString context;
        // Empty, like serialNumber, for sendToPlugin and sendToPropertyInspector.
        QString modelKey;
        QString serialNumber;
        // An argument that an event does not have is missing here, not set to a default.
        QJsonObject fields; // every other argument: "settings", "column", "row", "state", ...
    };

    // Installs itself as the process-wide sender for its lifetime.
    RecordingPluginEventSender();
    // Code that fetched the sender pointer earlier must not use it after this.
    ~RecordingPluginEventSender() override;

    // Returns a copy, so a list taken earlier does not grow with later events and survives
    // clear().
    QList<Event> events() const { return m_events; }
    QStringList eventNames() const;
    QList<Event> eventsNamed(const QString &name) const;
    // Forgets the events but stays installed, so a test can drop what its setup sent before the
    // step it checks.
    void clear() { m_events.clear(); }

    void willAppear(const QString &uuid, const QString &context, const QString &modelKey,
                    const QJsonObject &settings, int column, int row, const QString &controller, int state,
                    bool isInMultiAction, const QString &serialNumber, int width, int height) override;
    // The controller comes after isInMultiAction here but before state in willAppear. It stands
    // next to serialNumber, also a QString, so swapping the two at a call still compiles.
    void willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                       const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                       const QString &controller, const QString &serialNumber, int width, int height) override;
    void deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                      const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                      const QString &controller, const QString &serialNumber, int width, int height) override;
    void keyDown(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                 const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                 const QString &serialNumber, int width, int height) override;
    void keyUp(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
               const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
               const QString &serialNumber, int width, int height) override;
    // The point and left arguments select this overload; they come before width and height.
    void keyDown(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                 const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                 const QString &serialNumber, const QPoint &point, bool left, int width, int height) override;
    void keyUp(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
               const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
               const QString &serialNumber, const QPoint &point, bool left, int width, int height) override;
    void sendDeviceCoordinates(const QString &uuid, const QString &context, const QString &modelKey,
                               const QString &controller, const QJsonObject &settings, int column, int row,
                               int state, bool isInMultiAction, const QString &serialNumber, const QPoint &point,
                               bool left, int width, int height) override;
    // Without a uuid or context parameter, the resulting event can be matched to a device but not
    // to a placed action.
    void keyDownCord(const QString &modelKey, const QString &controller, const QJsonObject &settings, int x, int y,
                     const QSize &screenSize, bool isInMultiAction, const QString &serialNumber) override;
    void keyUpCord(const QString &modelKey, const QString &controller, const QJsonObject &settings, int x, int y,
                   const QSize &screenSize, bool isInMultiAction, const QString &serialNumber) override;
    void dialDown(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                  const QJsonObject &settings, int column, int row, const QString &serialNumber, int width,
                  int height) override;
    void dialUp(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                const QJsonObject &settings, int column, int row, const QString &serialNumber, int width,
                int height) override;
    void dialRotate(const QString &uuid, const QString &context, const QString &modelKey,
                    const QJsonObject &settings, int column, int row, int ticks, bool pressed,
                    const QString &serialNumber, int width, int height) override;
    // Four ints stand side by side here: column and row place the item, x and y are the tap.
    void touchTap(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                  const QJsonObject &settings, int column, int row, int x, int y, const QString &serialNumber,
                  bool hold, const QJsonObject &resources, int width, int height) override;
    void titleParametersDidChange(const QString &uuid, const QString &context, const QString &modelKey,
                                  const QJsonObject &settings, int column, int row, int state, const QString &title,
                                  const QString &fontFamily, int fontSize, bool italic, bool bold, bool underline,
                                  bool showTitle, const QString &alignment, const QString &titleColor,
                                  const QString &controller, const QString &serialNumber, int width,
                                  int height) override;
    void propertyInspectorDidAppear(const QString &uuid, const QString &context, const QString &modelKey,
                                    const QString &serialNumber) override;
    void propertyInspectorDidDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                                       const QString &serialNumber) override;
    void sendToPlugin(const QString &uuid, const QString &context, const QString &message) override;
    // inspectorId has no member in Event and ends up in fields.
    void sendToPropertyInspector(const QString &inspectorId, const QString &context,
                                 const QString &message) override;

private:
    // Shared last step of the event methods; it takes the strings in the order of Event's members.
    void record(const QString &name, const QString &uuid, const QString &context, const QString &modelKey,
                const QString &serialNumber, const QJsonObject &fields);
    // Grows until clear(); the order of entries is the order of calls, which the name queries pass
    // on.
    QList<Event> m_events;
};
