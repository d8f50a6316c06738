#include "actionlist/storecacheenablement.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/utilities.h"
#include "store/kxstorecachehandler.h"

bool StoreCacheEnablement::isPluginEnabled(const QString &title, const QString &fileName)
{
    QFile file(KXStoreCacheHandler::storeCacheFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return false;
    const QString device = Utilities::getCurrentDevice();
    for (const QJsonValue &value : document.object().value(QStringLiteral("plugins")).toArray()) {
        const QJsonObject entry = value.toObject();
        const bool named = entry.value(QStringLiteral("title")).toString() == title
                           || (!fileName.isEmpty() && entry.value(QStringLiteral("fileName")).toString() == fileName);
        if (named && entry.value(QStringLiteral("device")).toArray().contains(QJsonValue(device)))
            return true;
    }
    return false;
}
