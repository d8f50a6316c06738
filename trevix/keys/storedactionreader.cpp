#include "keys/storedactionreader.h"

#include <QJsonObject>

#include "actions/builtinactiontypes.h"
#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "model/utilities_actions.h"

namespace {

struct FieldType
{
    const char *key;
    QJsonValue::Type type;
};

// Every field the manifest form carries, with its JSON type.
constexpr FieldType kFields[] = {
    {"ActionID", QJsonValue::String},   {"Actions", QJsonValue::Array},
    {"Name", QJsonValue::String},       {"Settings", QJsonValue::Object},
    {"Width", QJsonValue::Double},      {"Height", QJsonValue::Double},
    {"State", QJsonValue::Double},      {"States", QJsonValue::Array},
    {"Controller", QJsonValue::String}, {"UUID", QJsonValue::String},
    {"SoftwareSettings", QJsonValue::Object},
};

const char *typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Double: return "a number";
    case QJsonValue::Bool: return "a boolean";
    case QJsonValue::Null: return "null";
    default: return "undefined";
    }
}

StoredActionReader::Result refuse(const QString &storageKey, const QString &why)
{
    StoredActionReader::Result result;
    result.warning = QStringLiteral("The action stored at %1 is not loaded: %2").arg(storageKey, why);
    return result;
}

} // namespace

StoredActionReader::Result StoredActionReader::read(const QString &storageKey, const QJsonValue &stored)
{
    if (!stored.isObject())
        return refuse(storageKey, QStringLiteral("the record is %1, not an object").arg(typeName(stored.type())));
    const QJsonObject object = stored.toObject();
    for (const FieldType &field : kFields) {
        const auto it = object.constFind(QLatin1String(field.key));
        if (it != object.constEnd() && it->type() != field.type)
            return refuse(storageKey, QStringLiteral("\"%1\" is %2, not %3")
                                          .arg(QLatin1String(field.key), typeName(it->type()), typeName(field.type)));
    }
    for (const QJsonValue &state : object.value(QStringLiteral("States")).toArray())
        if (!state.isObject())
            return refuse(storageKey, QStringLiteral("a state is %1, not an object").arg(typeName(state.type())));

    const QString uuid = object.value(QStringLiteral("UUID")).toString();
    if (BuiltinActionTypes::isBuiltinNamespace(uuid) && !BuiltinActionTypes::isBuiltin(uuid)
        && PluginActionLookup::instance()->findPluginPathByUUID(uuid).isEmpty())
        return refuse(storageKey, QStringLiteral("the action type \"%1\" is unknown").arg(uuid));

    Result result;
    result.action = Utilities::QJsonObjectToActionData(object);
    result.action.coordinates = storageKey;
    result.accepted = true;
    return result;
}
