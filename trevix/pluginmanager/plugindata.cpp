/*
 * Turns a plug-in's manifest, a JSON object, into a PluginData value. The constructor goes through
 * it key by key and leaves a field at its declared default when the key is absent. A present key
 * of the wrong type is converted rather than rejected, so absent and malformed keys can give
 * different results. The helpers in the unnamed namespace do the conversions for whole numbers,
 * profiles and string lists, and no error is reported.
 */
#include "pluginmanager/plugindata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// An integer only from an integral JSON number; anything else is 0.
int integralOr(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // 2.0 gives 2. 2.5 fails the first test because the cast cuts it to 2, and 3000000000 fails
    // the last because it is above INT_MAX; both give the caller's fallback.
    if (number != double(qint64(number)) || number < double(INT_MIN) || number > double(INT_MAX))
        return fallback;
    return int(number);
}

QList<ProfilesData> profilesFrom(const QJsonValue &value)
{
    QJsonArray entries;
    // A lone object is taken as a list of one; any other type that is no array leaves the list
    // empty.
    if (value.isArray())
        entries = value.toArray();
    else if (value.isObject())
        entries.append(value);
    QList<ProfilesData> profiles;
    for (const QJsonValue &element : std::as_const(entries)) {
        const QJsonObject object = element.toObject();
        ProfilesData profile;
        profile.Name = object.value(QStringLiteral("Name")).toString();
        profile.DeviceType = integralOr(object.value(QStringLiteral("DeviceType")), -1);
        profile.ReadOnly = object.value(QStringLiteral("ReadOnly")).toBool(false);
        profile.DontAutoSwitchWhenInstalled = object.value(QStringLiteral("DontAutoSwitchWhenInstalled")).toBool(false);
        profile.AutoInstall = object.value(QStringLiteral("AutoInstall")).toBool(true);
        // An element that is no object reads as an empty object, so it has no name and is dropped
        // here too.
        if (!profile.Name.isEmpty())
            profiles.append(profile);
    }
    return profiles;
}

// Keeps one entry per array element: ["a", 5] gives "a" and an empty text, so positions stay the
// same. A value that is no array gives an empty list.
QStringList stringsOf(const QJsonValue &value)
{
    QStringList strings;
    for (const QJsonValue &element : value.toArray())
        strings.append(element.toString());
    return strings;
}

} // namespace

PluginData::PluginData() = default;

PluginData::PluginData(const QJsonObject &manifest)
{
    auto text = [&manifest](const char *key, QString &field) {
        const QString name = QLatin1String(key);
        if (manifest.contains(name))
            field = manifest.value(name).toString();
    };
    if (manifest.contains(QStringLiteral("Actions"))) {
        for (const QJsonValue &element : manifest.value(QStringLiteral("Actions")).toArray())
            Actions.append(ActionData(element.toObject()));
    }
    text("Author", Author);
    text("Category", Category);
    text("CategoryIcon", CategoryIcon);
    text("CodePath", CodePath);
    text("CodePathMac", CodePathMac);
    text("CodePathWin", CodePathWin);
    text("Description", Description);
    text("Icon", Icon);
    text("Name", Name);
    if (manifest.contains(QStringLiteral("Profiles")))
        Profiles = profilesFrom(manifest.value(QStringLiteral("Profiles")));
    text("PropertyInspectorPath", PropertyInspectorPath);
    if (manifest.contains(QStringLiteral("DefaultWindowSize"))) {
        const QJsonArray size = manifest.value(QStringLiteral("DefaultWindowSize")).toArray();
        // [800, 600] gives 800 by 600 and [800, "x"] gives 800 by 0, while any other number of
        // elements keeps the default size.
        if (size.size() == 2)
            DefaultWindowSize = QSize(integralOr(size.at(0), 0), integralOr(size.at(1), 0));
    }
    text("URL", URL);
    text("Version", Version);
    // An absent key leaves 2, but a present one that is no whole number, such as the text "2",
    // gives 0.
    if (manifest.contains(QStringLiteral("SDKVersion")))
        SDKVersion = integralOr(manifest.value(QStringLiteral("SDKVersion")), 0);
    if (manifest.contains(QStringLiteral("OS"))) {
        // An element that is no object is still appended, as an entry with both texts empty.
        for (const QJsonValue &element : manifest.value(QStringLiteral("OS")).toArray()) {
            const QJsonObject object = element.toObject();
            OSData os;
            if (object.contains(QStringLiteral("Platform")))
                os.Platform = object.value(QStringLiteral("Platform")).toString();
            if (object.contains(QStringLiteral("MinimumVersion")))
                os.MinimumVersion = object.value(QStringLiteral("MinimumVersion")).toString();
            OS.append(os);
        }
    }
    if (manifest.contains(QStringLiteral("Software"))) {
        const QJsonObject software = manifest.value(QStringLiteral("Software")).toObject();
        if (software.contains(QStringLiteral("MinimumVersion")))
            Software.MinimumVersion = software.value(QStringLiteral("MinimumVersion")).toString();
    }
    if (manifest.contains(QStringLiteral("ApplicationsToMonitor"))) {
        const QJsonObject monitored = manifest.value(QStringLiteral("ApplicationsToMonitor")).toObject();
        if (monitored.contains(QStringLiteral("mac")))
            ApplicationsToMonitor.mac = stringsOf(monitored.value(QStringLiteral("mac")));
        if (monitored.contains(QStringLiteral("windows")))
            ApplicationsToMonitor.windows = stringsOf(monitored.value(QStringLiteral("windows")));
    }
    if (manifest.contains(QStringLiteral("PrivateAPI")))
        PrivateAPI = manifest.value(QStringLiteral("PrivateAPI")).toBool(false);
}
