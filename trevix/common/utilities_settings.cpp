#include "utilities.h"

#include <QSettings>

// A fresh QSettings per call: the store is used from several threads, and QSettings
// instances on one file synchronise through the file itself.
#define TREVIX_SETTINGS_STORE(name) QSettings name(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat)

QVariant Utilities::settingsValue(const QString &key, const QVariant &defaultValue)
{
    TREVIX_SETTINGS_STORE(store);
    return store.value(key, defaultValue);
}

void Utilities::setSettingsValue(const QString &key, const QVariant &value)
{
    TREVIX_SETTINGS_STORE(store);
    store.setValue(key, value);
    store.sync();
}

void Utilities::removeSettingsValue(const QString &key)
{
    TREVIX_SETTINGS_STORE(store);
    store.remove(key);
    store.sync();
}

bool Utilities::containsSettingsValue(const QString &key)
{
    TREVIX_SETTINGS_STORE(store);
    return store.contains(key);
}
