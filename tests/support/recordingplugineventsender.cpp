/*
 * Takes the place of the plug-in event sender and keeps each event as a record instead of sending
 * it. The constructor installs the object as the shared instance; from then on every event method
 * packs its arguments into JSON fields and ends in record(), which appends to m_events. Events
 * that carry the full placement go through recordKeyEvent, the cord events through
 * recordCordEvent, and the others list their own narrower fields. Tests read the result in call
 * order through eventNames and eventsNamed.
 */
#include "recordingplugineventsender.h"

#include <QJsonArray>

namespace {

// Takes the fields by value, so a caller can pass a braced list and get it back with the two sizes
// added.
QJsonObject sizeFields(QJsonObject fields, const PluginEventContext &key)
{
    fields.insert(QStringLiteral("width"), key.width);
    fields.insert(QStringLiteral("height"), key.height);
    return fields;
}

// A point becomes a two-element array, x first: QPoint(3, 7) is stored as [3, 7].
QJsonArray pointArray(const QPoint &point)
{
    return QJsonArray{point.x(), point.y()};
}

// What the appearance events read of the key besides its identity.
QJsonObject placedFields(const PluginEventContext &key)
{
    // The identity (action, context, model, serial number) is left out because record() takes it
    // as arguments of its own.
    return sizeFields({{"settings", key.settings},
                       {"column", key.column},
                       {"row", key.row},
                       {"controller", key.controller},
                       {"state", key.state},
                       {"isInMultiAction", key.isInMultiAction}},
                      key);
}

} // namespace

RecordingPluginEventSender::RecordingPluginEventSender()
{
    PluginEventSender::setInstance(this);
}

RecordingPluginEventSender::~RecordingPluginEventSender()
{
    // Withdraws only itself. If a second recorder was installed after this one, it stays in place
    // when this one goes; when the second goes, the instance becomes null and does not fall back
    // to the first.
    if (PluginEventSender::instance() == this)
        PluginEventSender::setInstance(nullptr);
}

QStringList RecordingPluginEventSender::eventNames() const
{
    QStringList names;
    for (const Event &event : m_events)
        names << event.name;
    return names;
}

// Returns copies in the order of arrival, or an empty list if the name never occurred. Names match
// exactly, and overloads share one: "keyDown" finds presses with and without a mouse point.
QList<RecordingPluginEventSender::Event> RecordingPluginEventSender::eventsNamed(const QString &name) const
{
    QList<Event> found;
    for (const Event &event : m_events)
        if (event.name == name)
            found << event;
    return found;
}

// The one place that appends to m_events, so the list order is the order of the calls. The values
// fill Event by position: a change to the order of its members must be made here too.
void RecordingPluginEventSender::record(const QString &name, const QString &uuid, const QString &context,
                                        const QString &modelKey, const QString &serialNumber,
                                        const QJsonObject &fields)
{
    m_events.append(Event{name, uuid, context, modelKey, serialNumber, fields});
}

void RecordingPluginEventSender::recordKeyEvent(const QString &name, const PluginEventContext &key,
                                                QJsonObject extra)
{
    QJsonObject fields = placedFields(key);
    // Extras go in last, so one named like a placement field would replace it. The names passed
    // today ("mouse", "point", "left") do not collide with any.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        fields.insert(it.key(), it.value());
    record(name, key.actionUUID, key.context, key.modelKey, key.serialNumber, fields);
}

// Cord events belong to a device and not to a placed action: action and context stay empty, and
// column, row and key size are not recorded. The point is stored as separate x and y, unlike the
// arrays of the other events.
void RecordingPluginEventSender::recordCordEvent(const QString &name, const PluginEventContext &key,
                                                 const QPoint &point, const QSize &screenSize)
{
    record(name, QString(), QString(), key.modelKey, key.serialNumber,
           {{"controller", key.controller},
            {"settings", key.settings},
            {"x", point.x()},
            {"y", point.y()},
            {"screenWidth", screenSize.width()},
            {"screenHeight", screenSize.height()},
            {"isInMultiAction", key.isInMultiAction}});
}

void RecordingPluginEventSender::willAppear(const PluginEventContext &key)
{
    recordKeyEvent(QStringLiteral("willAppear"), key, {});
}

void RecordingPluginEventSender::willDisappear(const PluginEventContext &key)
{
    recordKeyEvent(QStringLiteral("willDisappear"), key, {});
}

void RecordingPluginEventSender::deleteAction(const PluginEventContext &key)
{
    recordKeyEvent(QStringLiteral("deleteAction"), key, {});
}

// Joins the key's placement with the title's look in one flat object. Unlike the events of
// recordKeyEvent it has no isInMultiAction field.
void RecordingPluginEventSender::titleParametersDidChange(const PluginEventContext &key,
                                                          const PluginTitleParameters &title)
{
    record(QStringLiteral("titleParametersDidChange"), key.actionUUID, key.context, key.modelKey, key.serialNumber,
           sizeFields({{"settings", key.settings},
                       {"column", key.column},
                       {"row", key.row},
                       {"state", key.state},
                       {"controller", key.controller},
                       {"title", title.title},
                       {"fontFamily", title.fontFamily},
                       {"fontSize", title.fontSize},
                       {"italic", title.italic},
                       {"bold", title.bold},
                       {"underline", title.underline},
                       {"showTitle", title.showTitle},
                       {"titleAlignment", title.alignment},
                       {"titleColor", title.color}},
                      key));
}

void RecordingPluginEventSender::keyDown(const PluginEventContext &key)
{
    recordKeyEvent(QStringLiteral("keyDown"), key, {});
}

void RecordingPluginEventSender::keyUp(const PluginEventContext &key)
{
    recordKeyEvent(QStringLiteral("keyUp"), key, {});
}

// The point and button sit in a nested "mouse" object. The overload without a point adds no such
// field, so its presence tells the two apart.
void RecordingPluginEventSender::keyDown(const PluginEventContext &key, const QPoint &point, bool left)
{
    recordKeyEvent(QStringLiteral("keyDown"), key,
                   {{"mouse", QJsonObject{{"point", pointArray(point)}, {"left", left}}}});
}

void RecordingPluginEventSender::keyUp(const PluginEventContext &key, const QPoint &point, bool left)
{
    recordKeyEvent(QStringLiteral("keyUp"), key, {{"mouse", QJsonObject{{"point", pointArray(point)}, {"left", left}}}});
}

void RecordingPluginEventSender::sendDeviceCoordinates(const PluginEventContext &key, const QPoint &point, bool left)
{
    // The recorded name is "deviceCoordinates", not the method's name, and point and left lie at
    // the top level instead of inside "mouse".
    recordKeyEvent(QStringLiteral("deviceCoordinates"), key, {{"point", pointArray(point)}, {"left", left}});
}

void RecordingPluginEventSender::keyDownCord(const PluginEventContext &key, const QPoint &point,
                                             const QSize &screenSize)
{
    recordCordEvent(QStringLiteral("keyDownCord"), key, point, screenSize);
}

void RecordingPluginEventSender::keyUpCord(const PluginEventContext &key, const QPoint &point,
                                           const QSize &screenSize)
{
    recordCordEvent(QStringLiteral("keyUpCord"), key, point, screenSize);
}

void RecordingPluginEventSender::dialDown(const PluginEventContext &key)
{
    // Dial presses carry neither state nor isInMultiAction, so a test that looks for those here
    // finds an undefined value.
    record(QStringLiteral("dialDown"), key.actionUUID, key.context, key.modelKey, key.serialNumber,
           sizeFields({{"controller", key.controller}, {"settings", key.settings}, {"column", key.column},
                       {"row", key.row}},
                      key));
}

void RecordingPluginEventSender::dialUp(const PluginEventContext &key)
{
    record(QStringLiteral("dialUp"), key.actionUUID, key.context, key.modelKey, key.serialNumber,
           sizeFields({{"controller", key.controller}, {"settings", key.settings}, {"column", key.column},
                       {"row", key.row}},
                      key));
}

void RecordingPluginEventSender::dialRotate(const PluginEventContext &key, int ticks, bool pressed)
{
    // The controller is not among the fields of a rotation, though dialDown and dialUp have it.
    // The tick count is stored as given, sign included.
    record(QStringLiteral("dialRotate"), key.actionUUID, key.context, key.modelKey, key.serialNumber,
           sizeFields({{"settings", key.settings}, {"column", key.column}, {"row", key.row}, {"ticks", ticks},
                       {"pressed", pressed}},
                      key));
}

void RecordingPluginEventSender::touchTap(const PluginEventContext &key, const QPoint &tap, bool hold,
                                          const QJsonObject &resources)
{
    // The tap position is an [x, y] array, while resources stays a nested object and is not merged
    // into the fields.
    record(QStringLiteral("touchTap"), key.actionUUID, key.context, key.modelKey, key.serialNumber,
           sizeFields({{"controller", key.controller}, {"settings", key.settings}, {"column", key.column},
                       {"row", key.row}, {"tapPos", pointArray(tap)}, {"hold", hold}, {"resources", resources}},
                      key));
}

void RecordingPluginEventSender::propertyInspectorDidAppear(const PluginEventContext &key)
{
    // Only the identity is recorded; the field object is empty, even if the key has settings.
    record(QStringLiteral("propertyInspectorDidAppear"), key.actionUUID, key.context, key.modelKey,
           key.serialNumber, {});
}

void RecordingPluginEventSender::propertyInspectorDidDisappear(const PluginEventContext &key)
{
    record(QStringLiteral("propertyInspectorDidDisappear"), key.actionUUID, key.context, key.modelKey,
           key.serialNumber, {});
}

void RecordingPluginEventSender::sendToPlugin(const PluginEventContext &key, const QString &message)
{
    // Model and serial number stay empty even if the key has them. The message is kept as the
    // string it came as, not parsed into JSON.
    record(QStringLiteral("sendToPlugin"), key.actionUUID, key.context, QString(), QString(), {{"message", message}});
}

void RecordingPluginEventSender::sendToPropertyInspector(const QString &inspectorId, const PluginEventContext &key,
                                                         const QString &message)
{
    // The action is left empty and the inspector's id goes into the fields, so a test finds the
    // receiver under "inspectorId" and not in the record's uuid.
    record(QStringLiteral("sendToPropertyInspector"), QString(), key.context, QString(), QString(),
           {{"inspectorId", inspectorId}, {"message", message}});
}
