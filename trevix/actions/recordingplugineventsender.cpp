/*
 * Turns event calls into Event records. An event method packs its arguments into a JSON object and
 * passes it to record(), which appends to m_events; eventNames() and eventsNamed() read that list
 * back in call order. The constructor and destructor tie the recorder's lifetime to its place
 * behind PluginEventSender::instance(). Values are neither validated nor filtered on the way.
 */
#include "actions/recordingplugineventsender.h"

#include <QJsonArray>

namespace {

// Adds the two size members that the action events share. The object comes by value, so callers
// can hand over a braced list. Sizes are stored as given: 0 is recorded as 0, without the fallback
// to the settings that PluginPayload::insertSettings has.
QJsonObject sizeFields(QJsonObject fields, int width, int height)
{
    fields.insert(QStringLiteral("width"), width);
    fields.insert(QStringLiteral("height"), height);
    return fields;
}

// A point becomes a two-number array, x first: QPoint(12, 30) gives [12, 30].
QJsonArray pointArray(const QPoint &point)
{
    return QJsonArray{point.x(), point.y()};
}

} // namespace

// Replaces whatever sender was installed before and does not remember it, so destroying the
// recorder cannot bring that one back.
RecordingPluginEventSender::RecordingPluginEventSender()
{
    PluginEventSender::setInstance(this);
}

RecordingPluginEventSender::~RecordingPluginEventSender()
{
    // Resets the sender only if this object is still the current one. With recorder A and then B
    // installed, destroying A leaves B in place; destroying B afterwards brings back the dropping
    // sender. Without the reset, instance() would go on returning a destroyed object.
    if (PluginEventSender::instance() == this)
        PluginEventSender::setInstance(nullptr);
}

// Gives one name per recorded event, repeats included, so position i here belongs to position i of
// events().
QStringList RecordingPluginEventSender::eventNames() const
{
    QStringList names;
    for (const Event &event : m_events)
        names << event.name;
    return names;
}

// Matches the whole name, case included, and returns copies in recording order; an unknown name
// gives an empty list. The keyDown forms with and without a pointer share one name, so a search
// for it returns both kinds.
QList<RecordingPluginEventSender::Event> RecordingPluginEventSender::eventsNamed(const QString &name) const
{
    QList<Event> found;
    for (const Event &event : m_events)
        if (event.name == name)
            found << event;
    return found;
}

// The one place where m_events grows. Callers that have no uuid, context, model key or serial
// number pass an empty QString for it. The event holds values, so a caller that changes its
// settings object later does not alter the record. The list has no lock, so recording and reading
// must not overlap on different threads.
void RecordingPluginEventSender::record(const QString &name, const QString &uuid, const QString &context,
                                        const QString &modelKey, const QString &serialNumber,
                                        const QJsonObject &fields)
{
    m_events.append(Event{name, uuid, context, modelKey, serialNumber, fields});
}

// The four identity strings go to members of the Event and the remaining arguments to fields,
// under their parameter names.
void RecordingPluginEventSender::willAppear(const QString &uuid, const QString &context, const QString &modelKey,
                                            const QJsonObject &settings, int column, int row,
                                            const QString &controller, int state, bool isInMultiAction,
                                            const QString &serialNumber, int width, int height)
{
    record(QStringLiteral("willAppear"), uuid, context, modelKey, serialNumber,
           sizeFields({{"settings", settings}, {"column", column}, {"row", row}, {"controller", controller},
                       {"state", state}, {"isInMultiAction", isInMultiAction}},
                      width, height));
}

// Records the same field names as willAppear. QJsonObject does not keep insertion order, so the
// different order in the braced list has no effect: with equal arguments the fields of both events
// compare equal.
void RecordingPluginEventSender::willDisappear(const QString &uuid, const QString &context,
                                               const QString &modelKey, const QJsonObject &settings, int column,
                                               int row, int state, bool isInMultiAction, const QString &controller,
                                               const QString &serialNumber, int width, int height)
{
    record(QStringLiteral("willDisappear"), uuid, context, modelKey, serialNumber,
           sizeFields({{"settings", settings}, {"column", column}, {"row", row}, {"state", state},
                       {"isInMultiAction", isInMultiAction}, {"controller", controller}},
                      width, height));
}

// Differs from willDisappear in the event name alone, so a test has to look at the name to tell
// the two apart.
void RecordingPluginEventSender::deleteAction(const QString &uuid, const QString &context,
                                              const QString &modelKey, const QJsonObject &settings, int column,
                                              int row, int state, bool isInMultiAction, const QString &controller,
                                              const QString &serialNumber, int width, int height)
{
    record(QStringLiteral("deleteAction"), uuid, context, modelKey, serialNumber,
           sizeFields({{"settings", settings}, {"column", column}, {"row", row}, {"state", state},
                       {"isInMultiAction", isInMultiAction}, {"controller", controller}},
                      width, height));
}

// The form without a pointer: fields has no "mouse" member, which separates it from the other
// keyDown overload.
void RecordingPluginEventSender::keyDown(const QString &uuid, const QString &context, const QString &modelKey,
                                         const QString &controller, const QJsonObject &settings, int column,
                                         int row, int state, bool isInMultiAction, const QString &serialNumber,
                                         int width, int height)
{
    record(QStringLiteral("keyDown"), uuid, context, modelKey, serialNumber,
           sizeFields({{"controller", controller}, {"settings", settings}, {"column", column}, {"row", row},
                       {"state", state}, {"isInMultiAction", isInMultiAction}},
                      width, height));
}

// Keeps the same fields as the keyDown without a pointer, so a press and its release can be
// compared field by field.
void RecordingPluginEventSender::keyUp(const QString &uuid, const QString &context, const QString &modelKey,
                                       const QString &controller, const QJsonObject &settings, int column, int row,
                                       int state, bool isInMultiAction, const QString &serialNumber, int width,
                                       int height)
{
    record(QStringLiteral("keyUp"), uuid, context, modelKey, serialNumber,
           sizeFields({{"controller", controller}, {"settings", settings}, {"column", column}, {"row", row},
                       {"state", state}, {"isInMultiAction", isInMultiAction}},
                      width, height));
}

// Adds a nested object to the plain key fields. For point (5, 7) and left true, "mouse" holds
// "point" [5, 7] and "left" true, so a reader has to go through "mouse" to reach them.
void RecordingPluginEventSender::keyDown(const QString &uuid, const QString &context, const QString &modelKey,
                                         const QString &controller, const QJsonObject &settings, int column,
                                         int row, int state, bool isInMultiAction, const QString &serialNumber,
                                         const QPoint &point, bool left, int width, int height)
{
    record(QStringLiteral("keyDown"), uuid, context, modelKey, serialNumber,
           sizeFields({{"controller", controller}, {"settings", settings}, {"column", column}, {"row", row},
                       {"state", state}, {"isInMultiAction", isInMultiAction},
                       {"mouse", QJsonObject{{"point", pointArray(point)}, {"left", left}}}},
                      width, height));
}

// Nests the pointer in "mouse" just as the matching keyDown does.
void RecordingPluginEventSender::keyUp(const QString &uuid, const QString &context, const QString &modelKey,
                                       const QString &controller, const QJsonObject &settings, int column, int row,
                                       int state, bool isInMultiAction, const QString &serialNumber,
                                       const QPoint &point, bool left, int width, int height)
{
    record(QStringLiteral("keyUp"), uuid, context, modelKey, serialNumber,
           sizeFields({{"controller", controller}, {"settings", settings}, {"column", column}, {"row", row},
                       {"state", state}, {"isInMultiAction", isInMultiAction},
                       {"mouse", QJsonObject{{"point", pointArray(point)}, {"left", left}}}},
                      width, height));
}

// The recorded name is "deviceCoordinates", not the method's name, so eventsNamed() must be asked
// for that. "point" and "left" sit directly in fields here, with no "mouse" object around them.
void RecordingPluginEventSender::sendDeviceCoordinates(const QString &uuid, const QString &context,
                                                       const QString &modelKey, const QString &controller,
                                                       const QJsonObject &settings, int column, int row, int state,
                                                       bool isInMultiAction, const QString &serialNumber,
                                                       const QPoint &point, bool left, int width, int height)
{
    record(QStringLiteral("deviceCoordinates"), uuid, context, modelKey, serialNumber,
           sizeFields({{"controller", controller}, {"settings", settings}, {"column", column}, {"row", row},
                       {"state", state}, {"isInMultiAction", isInMultiAction}, {"point", pointArray(point)},
                       {"left", left}},
                      width, height));
}

// The call has no action and no context, so both are recorded empty. The position stays as
// separate "x" and "y" numbers, and the size is the screen's. Column, row, state, width and height
// are absent; reading one of them with toInt() gives 0.
void RecordingPluginEventSender::keyDownCord(const QString &modelKey, const QString &controller,
                                             const QJsonObject &settings, int x, int y, const QSize &screenSize,
                                             bool isInMultiAction, const QString &serialNumber)
{
    record(QStringLiteral("keyDownCord"), QString(), QString(), modelKey, serialNumber,
           {{"controller", controller}, {"settings", settings}, {"x", x}, {"y", y},
            {"screenWidth", screenSize.width()}, {"screenHeight", screenSize.height()},
            {"isInMultiAction", isInMultiAction}});
}

// Same fields as keyDownCord; the name alone marks the release.
void RecordingPluginEventSender::keyUpCord(const QString &modelKey, const QString &controller,
                                           const QJsonObject &settings, int x, int y, const QSize &screenSize,
                                           bool isInMultiAction, const QString &serialNumber)
{
    record(QStringLiteral("keyUpCord"), QString(), QString(), modelKey, serialNumber,
           {{"controller", controller}, {"settings", settings}, {"x", x}, {"y", y},
            {"screenWidth", screenSize.width()}, {"screenHeight", screenSize.height()},
            {"isInMultiAction", isInMultiAction}});
}

// Takes neither state nor isInMultiAction, so fields lacks both; contains() tells a missing state
// from a state of 0.
void RecordingPluginEventSender::dialDown(const QString &uuid, const QString &context, const QString &modelKey,
                                          const QString &controller, const QJsonObject &settings, int column,
                                          int row, const QString &serialNumber, int width, int height)
{
    record(QStringLiteral("dialDown"), uuid, context, modelKey, serialNumber,
           sizeFields({{"controller", controller}, {"settings", settings}, {"column", column}, {"row", row}},
                      width, height));
}

// Has the same fields as dialDown.
void RecordingPluginEventSender::dialUp(const QString &uuid, const QString &context, const QString &modelKey,
                                        const QString &controller, const QJsonObject &settings, int column, int row,
                                        const QString &serialNumber, int width, int height)
{
    record(QStringLiteral("dialUp"), uuid, context, modelKey, serialNumber,
           sizeFields({{"controller", controller}, {"settings", settings}, {"column", column}, {"row", row}},
                      width, height));
}

// Has no controller argument, so fields holds none, unlike dialDown and dialUp. Ticks are stored
// with their sign and not summed: calls with 1 and -3 give two events, not one of -2.
void RecordingPluginEventSender::dialRotate(const QString &uuid, const QString &context, const QString &modelKey,
                                            const QJsonObject &settings, int column, int row, int ticks,
                                            bool pressed, const QString &serialNumber, int width, int height)
{
    record(QStringLiteral("dialRotate"), uuid, context, modelKey, serialNumber,
           sizeFields({{"settings", settings}, {"column", column}, {"row", row}, {"ticks", ticks},
                       {"pressed", pressed}},
                      width, height));
}

// Joins x and y into one array, so a tap at x 40 and y 10 is stored as "tapPos" [40, 10]. There is
// no state field.
void RecordingPluginEventSender::touchTap(const QString &uuid, const QString &context, const QString &modelKey,
                                          const QString &controller, const QJsonObject &settings, int column,
                                          int row, int x, int y, const QString &serialNumber, bool hold,
                                          const QJsonObject &resources, int width, int height)
{
    record(QStringLiteral("touchTap"), uuid, context, modelKey, serialNumber,
           sizeFields({{"controller", controller}, {"settings", settings}, {"column", column}, {"row", row},
                       {"tapPos", QJsonArray{x, y}}, {"hold", hold}, {"resources", resources}},
                      width, height));
}

// The alignment is stored as "titleAlignment", while the other style arguments keep their
// parameter names. Four bools stand side by side here, so a swapped pair at a call still compiles
// and shows only in the recorded values.
void RecordingPluginEventSender::titleParametersDidChange(
    const QString &uuid, const QString &context, const QString &modelKey, const QJsonObject &settings, int column,
    int row, int state, const QString &title, const QString &fontFamily, int fontSize, bool italic, bool bold,
    bool underline, bool showTitle, const QString &alignment, const QString &titleColor, const QString &controller,
    const QString &serialNumber, int width, int height)
{
    record(QStringLiteral("titleParametersDidChange"), uuid, context, modelKey, serialNumber,
           sizeFields({{"settings", settings}, {"column", column}, {"row", row}, {"state", state},
                       {"title", title}, {"fontFamily", fontFamily}, {"fontSize", fontSize}, {"italic", italic},
                       {"bold", bold}, {"underline", underline}, {"showTitle", showTitle},
                       {"titleAlignment", alignment}, {"titleColor", titleColor}, {"controller", controller}},
                      width, height));
}

// Carries identity only: fields is an empty object, with no settings, position or size.
void RecordingPluginEventSender::propertyInspectorDidAppear(const QString &uuid, const QString &context,
                                                            const QString &modelKey, const QString &serialNumber)
{
    record(QStringLiteral("propertyInspectorDidAppear"), uuid, context, modelKey, serialNumber, {});
}

void RecordingPluginEventSender::propertyInspectorDidDisappear(const QString &uuid, const QString &context,
                                                               const QString &modelKey,
                                                               const QString &serialNumber)
{
    record(QStringLiteral("propertyInspectorDidDisappear"), uuid, context, modelKey, serialNumber, {});
}

// The message is kept as the string it came as, not parsed into JSON. The call names no device, so
// model key and serial number are empty.
void RecordingPluginEventSender::sendToPlugin(const QString &uuid, const QString &context, const QString &message)
{
    record(QStringLiteral("sendToPlugin"), uuid, context, QString(), QString(), {{"message", message}});
}

// Leaves uuid empty as well as the device strings; the inspector's id is found in fields, next to
// the message.
void RecordingPluginEventSender::sendToPropertyInspector(const QString &inspectorId, const QString &context,
                                                         const QString &message)
{
    record(QStringLiteral("sendToPropertyInspector"), QString(), context, QString(), QString(),
           {{"inspectorId", inspectorId}, {"message", message}});
}
