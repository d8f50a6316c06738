/*
 * Maps an action type's identifier to the JSON settings a new sub-action starts with.
 * settingsFor() runs down a chain of exact, case-sensitive comparisons and returns at the first
 * match, with isPlainHotkey() and emptyHotkey() serving the hotkey types. Only the open-apps
 * branch goes beyond building constants: installedApplications() may trigger a scan, writes icon
 * files and empties a list in Utilities that other code can see.
 */
#include "multiaction/subactiondefaults.h"

#include "common/utilities.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QStandardPaths>

namespace SubActionDefaults {

QJsonObject emptyHotkey()
{
    return QJsonObject{{"KeyModifiers", 65536}, {"KeyCmd", false},    {"RKeyCmd", false},   {"KeyCtrl", false},
                       {"RKeyCtrl", false},     {"KeyOption", false}, {"RKeyOption", false}, {"KeyShift", false},
                       {"RKeyShift", false},    {"NativeCode", -1},   {"QTKeyCode", -1},    {"VKeyCode", -1},
                       {"VKeyCodes", QJsonArray()}};
}

// The hotkeySwitch type does not count here, because settingsFor() gives it an "Index" where these
// three carry "hotkeyRadioButtonIndex".
bool isPlainHotkey(const QString &actionUuid)
{
    return actionUuid == QLatin1String("com.quenby.trevix.system.hotkey")
        || actionUuid == QLatin1String("com.quenby.trevix.system.super.hotkey")
        || actionUuid == QLatin1String("com.quenby.trevix.hardware.system.hotkey");
}

QJsonArray installedApplications()
{
    const QString folder = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                                    + QStringLiteral("/images/appsImage"));
    // QImage::save() creates no folders, so the path has to exist before the loop writes the first
    // icon.
    QDir().mkpath(folder);
    // The scan runs only while no path is known; later calls reuse the lists in Utilities.
    if (Utilities::pathList.isEmpty())
        Utilities::getApps();
    QJsonArray applications;
    for (int i = 0; i < Utilities::nameList.size(); ++i) {
        // The lists run in parallel by index. value() gives an empty path where the path list is
        // shorter than the name list, so the loop stays in range.
        const QString path = Utilities::pathList.value(i);
        // The hash turns a path into a file name of 32 hex digits without separators. The same
        // path gives the same name on each call, so a record can point to an icon that an earlier
        // call saved.
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex());
        const QString image = folder + QLatin1Char('/') + hash + QStringLiteral(".jpg");
        // On a second call the image list is empty and nothing is saved, yet the record below
        // still names the file from the first call.
        if (i < Utilities::imageList.size())
            Utilities::imageList.at(i).save(image, "JPG");
        applications.append(QJsonObject{{"name", Utilities::nameList.at(i)}, {"path", path}, {"image", image}});
    }
    // Later adds save no icons until the lists are loaded again.
    Utilities::imageList.clear();
    return applications;
}

QJsonObject settingsFor(const QString &uuid)
{
    const auto is = [&uuid](const char *id) { return uuid == QLatin1String(id); };
    // Both hotkey branches share this list of three independent entries; it is built on each call,
    // whatever the type.
    const QJsonArray threeHotkeys{emptyHotkey(), emptyHotkey(), emptyHotkey()};
    if (is("com.quenby.trevix.system.website"))
        return {{"openInBrowser", true}, {"path", ""}};
    if (isPlainHotkey(uuid))
        return {{"Coalesce", true}, {"Hotkeys", threeHotkeys}, {"hotkeyRadioButtonIndex", 0}};
    if (is("com.quenby.trevix.system.hotkeySwitch"))
        return {{"Coalesce", true}, {"Index", 0}, {"Hotkeys", threeHotkeys}};
    if (is("com.quenby.trevix.system.open"))
        return {{"path", ""}};
    if (is("com.quenby.trevix.system.close"))
        return {{"path", ""}, {"forceOut", false}};
    if (is("com.quenby.trevix.system.text") || is("com.quenby.trevix.hardware.system.text")
        || is("com.quenby.trevix.system.password") || is("com.quenby.trevix.hardware.system.password"))
        return {{"isSendingEnter", false}, {"pastedText", ""}};
    if (is("com.quenby.trevix.system.multimedia") || is("com.quenby.trevix.system.volume"))
        return {{"actionIdx", 0}};
    if (is("com.quenby.trevix.soundboard.playaudio"))
        return {{"actionType", 0}, {"fadeType", 0}, {"fadeDuration", 1}, {"outputType", ""}, {"path", ""}, {"volume", 50}};
    if (is("com.quenby.trevix.obsstudio.scene"))
        return {{"sceneCollection", ""}, {"scene", ""}};
    if (is("com.quenby.trevix.obsstudio.source"))
        return {{"sceneCollection", ""}, {"sceneId", ""}, {"sceneItemId", ""}, {"sourceId", ""}, {"groupSourceId", ""}};
    if (is("com.quenby.trevix.obsstudio.mixeraudio"))
        return {{"sceneCollection", ""}, {"mixerSourceId", ""}};
    if (is("com.quenby.trevix.vmix.shortcut"))
        return {{"shortcutIdx", 0}};
    if (is("com.quenby.trevix.youtube.chatmessage"))
        return {{"chatmessage", ""}};
    // No application is chosen yet: the step starts nothing until the user picks one.
    if (is("com.quenby.trevix.system.openApps"))
        return {{"appId", -1}, {"applications", installedApplications()}};
    return {};
}

} // namespace SubActionDefaults
