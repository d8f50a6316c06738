/*
 * Reads single fields out of parsed JSON with a type check at each step, so callers need no error
 * path. int32 narrows what int64 accepted, and responseDataOf chains lookups that give an empty
 * object as soon as one level is absent, including when the text does not parse.
 */
#include "obsjson.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace OBSJson {

QString string(const QJsonObject &data, const QString &key)
{
    const QJsonValue value = data.value(key);
    return value.isString() ? value.toString() : QString();
}

qint64 int64(const QJsonObject &data, const QString &key)
{
    const QJsonValue value = data.value(key);
    if (!value.isDouble())
        return 0;
    // The double serves the whole-number test alone: 1.5 gives 0, while toInteger reads the
    // original value and so keeps digits a double would round off.
    const double asDouble = value.toDouble();
    if (!std::isfinite(asDouble) || std::floor(asDouble) != asDouble)
        return 0;
    return value.toInteger(0);
}

int int32(const QJsonObject &data, const QString &key)
{
    const qint64 value = int64(data, key);
    // Checked before the cast, which would wrap: 3000000000 gives 0 here, not -1294967296.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

double number(const QJsonObject &data, const QString &key)
{
    const QJsonValue value = data.value(key);
    return value.isDouble() ? value.toDouble() : 0.0;
}

bool boolean(const QJsonObject &data, const QString &key)
{
    const QJsonValue value = data.value(key);
    return value.isBool() && value.toBool();
}

QJsonObject object(const QJsonObject &data, const QString &key)
{
    return data.value(key).toObject();
}

QJsonArray array(const QJsonObject &data, const QString &key)
{
    return data.value(key).toArray();
}

QStringList strings(const QJsonArray &array)
{
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(element.isString() ? element.toString() : QString());
    return list;
}

QJsonObject responseDataOf(const QString &messageText)
{
    const QJsonDocument document = QJsonDocument::fromJson(messageText.toUtf8());
    return document.object().value(QStringLiteral("d")).toObject().value(QStringLiteral("responseData")).toObject();
}

} // namespace OBSJson
