#include "utilities.h"

#include "common/settingsstore.h"

// One shared copy of the settings file in memory (SettingsStore): reads never parse the file,
// and writes are applied to it in the background, coalesced, so no caller waits for the disk.

QVariant Utilities::settingsValue(const QString &key, const QVariant &defaultValue)
{
    return SettingsStore::application().value(key, defaultValue);
}

void Utilities::setSettingsValue(const QString &key, const QVariant &value)
{
    SettingsStore::application().setValue(key, value);
}

void Utilities::removeSettingsValue(const QString &key)
{
    SettingsStore::application().remove(key);
}

bool Utilities::containsSettingsValue(const QString &key)
{
    return SettingsStore::application().contains(key);
}

QStringList Utilities::settingsKeysIn(const QString &group)
{
    return SettingsStore::application().keysIn(group);
}

void Utilities::updateSettingsValues(const QStringList &removals, const QList<std::pair<QString, QVariant>> &values)
{
    SettingsStore::application().update(removals, values);
}

bool Utilities::flushSettings()
{
    return SettingsStore::application().flush();
}
