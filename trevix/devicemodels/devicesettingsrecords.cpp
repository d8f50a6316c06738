#include "devicesettingsrecords.h"

#include "common/utilities.h"
#include "devicemodels/catalogueservices.h"
#include "devicemodels/deviceorigintype.h"

#include <QSettings>

namespace {

QString serialKey(const QString &modelKey)
{
    return QStringLiteral("TrevixCurrentDevice/") + modelKey + QStringLiteral("/SerialNumber");
}

QString actionStateGroup(const QString &modelKey)
{
    return modelKey + QLatin1Char('/') + CatalogueServices::interfaceLanguage() + QStringLiteral("/ActionState");
}

} // namespace

int DeviceSettingsRecords::skinCap() { return Utilities::settingsValue(QStringLiteral("SkinCap/index"), 0).toInt(); }
void DeviceSettingsRecords::saveSkinCap(int index) { Utilities::setSettingsValue(QStringLiteral("SkinCap/index"), index); }

QString DeviceSettingsRecords::currentDevice()
{
    return Utilities::getCurrentDevice();
}

void DeviceSettingsRecords::saveCurrentDevice(const QString &modelKey)
{
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), modelKey);
}

QString DeviceSettingsRecords::deviceSerialNumber(const QString &modelKey)
{
    return Utilities::settingsValue(serialKey(modelKey), QString()).toString();
}

QString DeviceSettingsRecords::currentSerialNumber() { return deviceSerialNumber(currentDevice()); }

void DeviceSettingsRecords::saveCurrentSerialNumber(const QString &serialNumber)
{
    Utilities::setSettingsValue(serialKey(currentDevice()), serialNumber);
}

QString DeviceSettingsRecords::escapeActionKey(QString key)
{
    return key.replace(QLatin1String("\\"), QLatin1String("{BACKSLASH}")).replace(QLatin1String("/"), QLatin1String("{SLASH}"));
}

QString DeviceSettingsRecords::unescapeActionKey(QString key)
{
    return key.replace(QLatin1String("{BACKSLASH}"), QLatin1String("\\")).replace(QLatin1String("{SLASH}"), QLatin1String("/"));
}

void DeviceSettingsRecords::saveActionStates(const QString &modelKey, const ActionStates &states)
{
    Utilities::flushSettings();
    QSettings store(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    store.beginGroup(actionStateGroup(modelKey));
    for (auto outer = states.cbegin(); outer != states.cend(); ++outer) {
        store.beginGroup(outer.key());
        for (auto inner = outer->cbegin(); inner != outer->cend(); ++inner)
            store.setValue(escapeActionKey(inner.key()), inner.value());
        store.endGroup();
    }
    store.endGroup();
    store.sync();
}

DeviceSettingsRecords::ActionStates DeviceSettingsRecords::loadActionStates(const QString &modelKey)
{
    ActionStates states;
    Utilities::flushSettings();
    QSettings store(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    store.beginGroup(actionStateGroup(modelKey));
    const QStringList groups = store.childGroups();
    for (const QString &group : groups) {
        store.beginGroup(group);
        QMap<QString, int> inner;
        const QStringList keys = store.childKeys();
        for (const QString &key : keys)
            inner.insert(unescapeActionKey(key), store.value(key).toInt());
        store.endGroup();
        states.insert(group, inner);
    }
    store.endGroup();
    return states;
}

void DeviceSettingsRecords::saveScreenDeviceState(bool state)
{
    Utilities::setSettingsValue(QStringLiteral("ScreenDeviceState/ScreenDeviceState"), state);
}

bool DeviceSettingsRecords::screenDeviceState()
{
    return Utilities::settingsValue(QStringLiteral("ScreenDeviceState/ScreenDeviceState"), false).toBool();
}
