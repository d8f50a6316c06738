/*
 * Turns a scene's manifest document into records the rest of the program can use. The long
 * constructor only stores what it is given; readManifestHeader takes the header fields from a root
 * object, and getActionDataList reads the stored manifest afresh on each call. Nothing is cached,
 * so a change to the manifest member shows in the next list, while the header fields change only
 * when readManifestHeader runs or they are assigned. Missing or mistyped JSON values end as empty
 * or zero values, not as errors.
 */
#include "profiledata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Runs once during static initialisation, so the types are registered with the meta-object system
// before they are needed in queued signal arguments. The bool exists only to give the lambda
// something to initialise.
const bool registeredTypes = [] {
    qRegisterMetaType<ProfileData>();
    qRegisterMetaType<ProfileInformation>();
    qRegisterMetaType<SettingsData>();
    qRegisterMetaType<ActionData>();
    qRegisterMetaType<ProfileNameTable>();
    return true;
}();

// A size stored in the record itself, else the touch-bar size its settings carry.
int sizeOf(const QJsonObject &entry, const QJsonObject &settings, const char *key, const char *settingsKey)
{
    // toInt(0) also yields 0 for a missing key or a value that is no whole number, so those fall
    // through to the settings like a stored 0 does. With no "Width" in the record and
    // "touchbarWidth": 3 in the settings the result is 3; with "Width": 2 it is 2 whatever the
    // settings say.
    int value = entry.value(QLatin1String(key)).toInt(0);
    if (value <= 0)
        value = settings.value(QLatin1String(settingsKey)).toInt(0);
    return value;
}

} // namespace

// sceneCategory has no parameter here and stays empty until somebody assigns it.
ProfileData::ProfileData(const QString &folderName, const QString &folderPath, const QString &manifestPath,
                         const QJsonDocument &manifest, const QString &deviceModel, const QString &deviceUUID,
                         const QString &deviceSerialNumber, const QString &name, const QString &version,
                         const QString &themeBackground, const QString &themeBackgroundCover,
                         int themeBackgroundRotateAngle)
    : folderName(folderName)
    , folderPath(folderPath)
    , manifestPath(manifestPath)
    , manifest(manifest)
    , DeviceModel(deviceModel)
    , DeviceUUID(deviceUUID)
    , DeviceSerialNumber(deviceSerialNumber)
    , Name(name)
    , Version(version)
    , ThemeBackground(themeBackground)
    , ThemeBackgroundCover(themeBackgroundCover)
    , ThemeBackgroundRotateAngle(themeBackgroundRotateAngle)
{
    Q_UNUSED(registeredTypes);
}

// A manifest that is empty, holds an array or lacks "Actions" gives an empty list. The records are
// copies: changing one does not change the manifest.
QList<ActionData> ProfileData::getActionDataList() const
{
    QList<ActionData> list;
    if (manifest.isEmpty() || !manifest.isObject())
        return list;
    const QJsonObject root = manifest.object();
    if (!root.contains(QLatin1String("Actions")))
        return list;
    const QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
    list.reserve(actions.size());
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it) {
        // These values are what a record keeps for every key its entry lacks, which is why the
        // fields below are assigned only after a contains() check.
        ActionData record(-1, -1, QString(), QJsonArray(), QString(), QString(), QString(), 0, QJsonArray(),
                          QJsonArray(), true, false, QString(), QString(), false, true, true);
        const QJsonObject entry = it.value().toObject();
        // An empty or non-object entry still yields a record, with the initial values and without
        // its key as coordinates. The list therefore has as many records as "Actions" has keys.
        if (entry.isEmpty()) {
            list.append(record);
            continue;
        }
        record.coordinates = it.key();
        if (entry.contains(QLatin1String("ActionID")))
            record.ActionID = entry.value(QLatin1String("ActionID")).toString();
        if (entry.contains(QLatin1String("Actions")))
            record.Actions = entry.value(QLatin1String("Actions")).toArray();
        if (entry.contains(QLatin1String("Name")))
            record.Name = entry.value(QLatin1String("Name")).toString();
        if (entry.contains(QLatin1String("Settings")))
            record.Settings = entry.value(QLatin1String("Settings")).toObject();
        // Must follow the reading of Settings, since the fallback size comes from there.
        record.Width = sizeOf(entry, record.Settings, "Width", "touchbarWidth");
        record.Height = sizeOf(entry, record.Settings, "Height", "touchbarHeight");
        // The size found is mirrored into the settings, so both places agree: an entry with
        // "Width": 3 and no touch-bar keys gets touchbarWidth 3. Utilities::getActionDataObject
        // takes these two keys out again when the record is stored.
        if (record.Width > 0)
            record.Settings.insert(QLatin1String("touchbarWidth"), record.Width);
        if (record.Height > 0)
            record.Settings.insert(QLatin1String("touchbarHeight"), record.Height);
        if (entry.contains(QLatin1String("SoftwareSettings")))
            record.SoftwareSettings = entry.value(QLatin1String("SoftwareSettings")).toObject();
        if (entry.contains(QLatin1String("State")))
            record.State = entry.value(QLatin1String("State")).toInt(0);
        if (entry.contains(QLatin1String("States")))
            record.States = entry.value(QLatin1String("States")).toArray();
        if (entry.contains(QLatin1String("UUID")))
            record.UUID = entry.value(QLatin1String("UUID")).toString();
        if (entry.contains(QLatin1String("Controller")))
            record.Controller = entry.value(QLatin1String("Controller")).toString();
        if (entry.contains(QLatin1String("setTitleString")))
            record.setTitleString = entry.value(QLatin1String("setTitleString")).toString();
        if (entry.contains(QLatin1String("setImageString")))
            record.setImageString = entry.value(QLatin1String("setImageString")).toString();
        list.append(record);
    }
    return list;
}

ProfileInformation::ProfileInformation(const QString &folderName, const QString &folderPath,
                                       const QString &deviceUUID, const QString &name,
                                       const QString &appIdentifier, const QString &deviceSerialNumber)
    : folderName(folderName)
    , folderPath(folderPath)
    , DeviceUUID(deviceUUID)
    , Name(name)
    , AppIdentifier(appIdentifier)
    , DeviceSerialNumber(deviceSerialNumber)
{
}

// Every field listed is overwritten, so a key missing from root clears the former value instead of
// keeping it. The folder fields, the serial number and the manifest member are left as they are.
void ProfileData::readManifestHeader(const QJsonObject &root)
{
    const auto text = [&root](const char *key) { return root.value(QLatin1String(key)).toString(); };
    DeviceModel = text("DeviceModel");
    DeviceUUID = text("DeviceUUID");
    Name = text("Name");
    Version = text("Version");
    ThemeBackground = text("ThemeBackground");
    ThemeBackgroundCover = text("ThemeBackgroundCover");
    ThemeBackgroundRotateAngle = root.value(QLatin1String("ThemeBackgroundRotateAngle")).toInt(0);
}
