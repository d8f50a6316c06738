#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// How OBS's answers and events are read: a field that is absent or of another JSON type reads
// as the empty value of its type, never as an error.
namespace OBSJson {

QString string(const QJsonObject &data, const QString &key);
// 0 when absent or not an integer that fits 32 bits.
int int32(const QJsonObject &data, const QString &key);
// 0 when absent or not an integer; for byte counts and durations that pass 32 bits.
qint64 int64(const QJsonObject &data, const QString &key);
double number(const QJsonObject &data, const QString &key);
bool boolean(const QJsonObject &data, const QString &key);
QJsonObject object(const QJsonObject &data, const QString &key);
QJsonArray array(const QJsonObject &data, const QString &key);
// One string per element, in order; a non-string element gives an empty string.
QStringList strings(const QJsonArray &array);
// "responseData" of "d" of a whole message text; empty when any of it is missing.
QJsonObject responseDataOf(const QString &messageText);

template <typename Record>
QList<Record> records(const QJsonArray &array)
{
    QList<Record> list;
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(Record(element.toObject()));
    return list;
}

} // namespace OBSJson
