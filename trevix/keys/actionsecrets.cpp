#include "keys/actionsecrets.h"

#include <QJsonArray>

#include "model/actiondata.h"
#include "kxlibrary/qtaeshandler.h"

namespace {

const QString kPastedText = QStringLiteral("pastedText");
const QString kSealedPrefix = QStringLiteral("gcm1:");

} // namespace

bool ActionSecrets::isPasswordAction(const QString &uuid)
{
    return uuid == QLatin1String("com.quenby.trevix.system.password")
        || uuid == QLatin1String("com.quenby.trevix.hardware.system.password");
}

bool ActionSecrets::isSealed(const QString &text)
{
    return text.startsWith(kSealedPrefix);
}

QJsonObject ActionSecrets::sealedSettings(const QString &uuid, const QJsonObject &settings)
{
    if (!isPasswordAction(uuid))
        return settings;
    const QString text = settings.value(kPastedText).toString();
    if (text.isEmpty() || isSealed(text))
        return settings;
    const QString sealed = QtAESHandler::sealWithInstallationKey(text);
    QJsonObject result = settings;
    // A text that cannot be sealed (no key can be made) is not stored at all rather than
    // stored in the clear.
    result.insert(kPastedText, sealed);
    return result;
}

bool ActionSecrets::canBeSealed(const QString &text)
{
    return text.isEmpty() || isSealed(text) || !QtAESHandler::sealWithInstallationKey(text).isEmpty();
}

ActionData ActionSecrets::sealedForStorage(const ActionData &action)
{
    ActionData stored = action;
    stored.Settings = sealedSettings(action.UUID, action.Settings);
    QJsonArray items;
    bool changed = false;
    for (const QJsonValue &value : action.Actions) {
        QJsonObject item = value.toObject();
        const QString uuid = item.value(QStringLiteral("UUID")).toString();
        if (isPasswordAction(uuid)) {
            item.insert(QStringLiteral("Settings"),
                        sealedSettings(uuid, item.value(QStringLiteral("Settings")).toObject()));
            changed = true;
        }
        items.append(value.isObject() ? QJsonValue(item) : value);
    }
    if (changed)
        stored.Actions = items;
    return stored;
}

QString ActionSecrets::openText(const QString &stored)
{
    if (!isSealed(stored))
        return stored;
    return QtAESHandler::openWithInstallationKey(stored);
}

QJsonObject ActionSecrets::withoutSecrets(const QString &uuid, const QJsonObject &settings)
{
    if (!isPasswordAction(uuid))
        return settings;
    QJsonObject result = settings;
    result.remove(kPastedText);
    return result;
}
