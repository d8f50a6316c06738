#include "devicesettingsrecords.h"

#include "common/utilities.h"
#include "devicemodels/catalogueservices.h"
#include "devicemodels/deviceorigintype.h"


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
    const QString group = actionStateGroup(modelKey) + QLatin1Char('/');
    QList<std::pair<QString, QVariant>> values;
    for (auto outer = states.cbegin(); outer != states.cend(); ++outer)
        for (auto inner = outer->cbegin(); inner != outer->cend(); ++inner)
            values.append({group + outer.key() + QLatin1Char('/') + escapeActionKey(inner.key()), inner.value()});
    Utilities::updateSettingsValues({}, values);
}

DeviceSettingsRecords::ActionStates DeviceSettingsRecords::loadActionStates(const QString &modelKey)
{
    ActionStates states;
    const QString group = actionStateGroup(modelKey) + QLatin1Char('/');
    // "<action>/<escaped state key>"; the escaping keeps slashes out of the state key.
    for (const QString &key : Utilities::settingsKeysIn(actionStateGroup(modelKey))) {
        const int slash = key.indexOf(QLatin1Char('/'));
        if (slash <= 0 || key.indexOf(QLatin1Char('/'), slash + 1) >= 0)
            continue;
        states[key.left(slash)].insert(unescapeActionKey(key.mid(slash + 1)),
                                       Utilities::settingsValue(group + key).toInt());
    }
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
