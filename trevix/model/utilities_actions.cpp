/*
 * Converts action records between ActionData and the JSON object in which they are stored.
 * getActionDataObject writes and QJsonObjectToActionData reads the same set of keys, so a new
 * stored field has to be added to both. The two are not exact mirrors: child actions are written
 * only for certain kinds, the size only when positive, and the touch-bar size keys are dropped
 * from the settings.
 */
#include "model/utilities_actions.h"

#include <QSet>

#include "model/actiondata.h"

namespace {

// Action kinds whose items are stored with the record.
bool storesChildActions(const QString &uuid)
{
    // Built on the first call and shared by later ones. A kind that is neither listed here nor
    // starts with "touchbar" loses its child actions when its record is stored, so a new container
    // kind must be entered here.
    static const QSet<QString> kinds = {
        QStringLiteral("com.quenby.trevix.multiactions.routine"),
        QStringLiteral("com.quenby.trevix.multiactions.random"),
        QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup"),
        QStringLiteral("com.quenby.trevix.multiactions.toggle"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"),
        QStringLiteral("com.quenby.trevix.multiactions.LunBo"),
        QStringLiteral("jorskV2CardList"),
        QStringLiteral("jorskV2QuickList"),
        QStringLiteral("jorskV2FocusList"),
        QStringLiteral("jorskV2KeyList"),
    };
    return kinds.contains(uuid) || uuid.startsWith(QStringLiteral("touchbar"));
}

} // namespace

QJsonObject Utilities::getActionDataObject(const ActionData &action)
{
    // Works on a copy, so the caller's record keeps its touch-bar keys. They repeat Width and
    // Height, which are written as keys of their own below.
    QJsonObject settings = action.Settings;
    settings.remove(QStringLiteral("touchbarWidth"));
    settings.remove(QStringLiteral("touchbarHeight"));

    QJsonObject object;
    object.insert(QStringLiteral("ActionID"), action.ActionID);
    if (storesChildActions(action.UUID))
        object.insert(QStringLiteral("Actions"), action.Actions);
    object.insert(QStringLiteral("Name"), action.Name);
    object.insert(QStringLiteral("Settings"), settings);
    // A size of 0 or less means none and is left out; reading the object back then gives 0 again.
    if (action.Width > 0)
        object.insert(QStringLiteral("Width"), action.Width);
    if (action.Height > 0)
        object.insert(QStringLiteral("Height"), action.Height);
    object.insert(QStringLiteral("State"), action.State);
    object.insert(QStringLiteral("States"), action.States);
    object.insert(QStringLiteral("Controller"), action.Controller);
    object.insert(QStringLiteral("UUID"), action.UUID);
    object.insert(QStringLiteral("SoftwareSettings"), action.SoftwareSettings);
    return object;
}

// Missing keys become empty values or 0. The size comes from "Width" and "Height" alone, and
// nothing is copied into the settings, unlike in ProfileData::getActionDataList. Fields not
// assigned here keep the defaults of ActionData.
ActionData Utilities::QJsonObjectToActionData(const QJsonObject &object)
{
    // Coordinates stay "-1,-1": the caller knows the slot from the record's key.
    ActionData action;
    action.ActionID = object.value(QStringLiteral("ActionID")).toString();
    action.Actions = object.value(QStringLiteral("Actions")).toArray();
    action.Name = object.value(QStringLiteral("Name")).toString();
    action.Settings = object.value(QStringLiteral("Settings")).toObject();
    action.State = object.value(QStringLiteral("State")).toInt();
    action.States = object.value(QStringLiteral("States")).toArray();
    action.Controller = object.value(QStringLiteral("Controller")).toString();
    action.UUID = object.value(QStringLiteral("UUID")).toString();
    action.SoftwareSettings = object.value(QStringLiteral("SoftwareSettings")).toObject();
    action.Width = object.value(QStringLiteral("Width")).toInt();
    action.Height = object.value(QStringLiteral("Height")).toInt();
    return action;
}
