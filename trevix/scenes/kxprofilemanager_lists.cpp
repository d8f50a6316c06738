// The per-device scene lists: summaries, application bindings, serial numbers, display
// order and the theme keys of a scene; and the default names of new scenes.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "scenes/scenefolders.h"

#include <QDir>
#include <QHash>
#include <QMutexLocker>
#include <QSet>

namespace {

// Registering and unregistering share this test, so that both pass over the same applications and
// their entries pair up.
bool isBound(const QString &application)
{
    return !application.isEmpty() && application != QLatin1String("*");
}

// Folder name and folder path together identify a scene, compared as plain text. The display name
// takes no part, so a renamed scene is still found. Gives -1 when the list holds no such scene.
int indexIn(const QList<ProfileInformation> &list, const ProfileInformation &profile)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).folderName == profile.folderName && list.at(i).folderPath == profile.folderPath)
            return i;
    }
    return -1;
}

} // namespace

// Expands a scene into one binding per application: AppIdentifiers of "a", "", "*" and "b" give
// two bindings, for a and b. The list and the front application monitor are filled together, and
// unregisterBindings has to undo both.
void KXProfileManager::registerBindings(const ProfileInformation &profile)
{
    for (const QString &application : profile.AppIdentifiers) {
        if (!isBound(application))
            continue;
        ProfileInformation binding = profile;
        binding.AppIdentifier = application;
        d->lists.registeredBindings.append(binding);
        // The monitor reports this summary back when the application comes to the front.
        MonitorDisplayFrontApplicationTool::instance()->addMonitorProfile(application, profile.DeviceUUID,
                                                                          profile.folderPath, QVariant::fromValue(binding));
    }
}

// Expects the AppIdentifiers the scene was registered with, since these decide which bindings are
// looked for; a summary already changed would leave those of dropped applications behind.
void KXProfileManager::unregisterBindings(const ProfileInformation &profile)
{
    for (const QString &application : profile.AppIdentifiers) {
        if (!isBound(application))
            continue;
        for (int i = 0; i < d->lists.registeredBindings.size(); ++i) {
            const ProfileInformation &binding = d->lists.registeredBindings.at(i);
            if (binding.folderName == profile.folderName && binding.folderPath == profile.folderPath
                && binding.AppIdentifier == application) {
                // One entry goes per listed application, matching the one append in
                // registerBindings. Leaving the loop at once also matters because the reference
                // binding is no longer usable after removeAt.
                d->lists.registeredBindings.removeAt(i);
                break;
            }
        }
        MonitorDisplayFrontApplicationTool::instance()->removeMonitorProfile(application, profile.DeviceUUID,
                                                                             profile.folderPath);
    }
}

// Adds a scene to the list of its device, creating that list if there is none yet. A second entry
// for the same folder is refused before its bindings are registered, which would otherwise be
// doubled.
void KXProfileManager::insertManifestProfileName(const ProfileInformation &profile)
{
    QList<ProfileInformation> &list = d->lists.manifestProfileNames[profile.DeviceUUID];
    if (indexIn(list, profile) >= 0) {
        qCritical() << "insertManifestProfileName" << "A scene of that name exists already";
        return;
    }
    list.append(profile);
    registerBindings(profile);
}

// Carries one change of a listed scene through the summary, the manifest and the application
// bindings. The callback edits the manifest root, whichever branch below supplies it; for a scene
// that is not listed it does not run.
void KXProfileManager::changeListedManifest(const ProfileInformation &profile,
                                            const std::function<void(QJsonObject &root)> &change)
{
    QList<ProfileInformation> list = d->lists.manifestProfileNames.value(Utilities::getCurrentDevice());
    const int index = indexIn(list, profile);
    if (index < 0)
        return;
    const ProfileInformation old = list.at(index);
    list[index] = profile;
    d->lists.manifestProfileNames.insert(profile.DeviceUUID, list);

    // Held from the lookup to the end of the write, so that another thread cannot load or drop the
    // scene between choosing a branch and changing its manifest.
    QMutexLocker locker(&d->scenes.mutex);
    const bool loaded = indexOfLoaded(profile.folderName, QDir::toNativeSeparators(profile.folderPath)) >= 0;
    if (loaded) {
        modifyLoadedProfile(profile.folderName, profile.folderPath, "changeListedManifest", [&](QJsonObject &root) {
            change(root);
            return true;
        });
    } else {
        // The manifest of an encrypted package is written back as a package, not beside it.
        const QString manifestPath = QDir::toNativeSeparators(SceneFolders::manifestPathOf(profile.folderPath));
        QJsonObject root = readProfile(manifestPath).object();
        change(root);
        saveProfile(manifestPath, QJsonDocument(root));
    }
    locker.unlock();
    // The old bindings go first. With old applications a and b and new ones b and c, the other
    // order would register b and then take it away from the monitor again.
    unregisterBindings(old);
    registerBindings(profile);
}

// Changes the display name, not the folder. The name lives in three places: changeListedManifest
// covers the summary and the manifest, and the loaded record's own field is set afterwards.
void KXProfileManager::renameManifestProfileName(const ProfileInformation &profile)
{
    changeListedManifest(profile, [&](QJsonObject &root) { root.insert(QLatin1String("Name"), profile.Name); });
    QMutexLocker locker(&d->scenes.mutex);
    const int index = indexOfLoaded(profile.folderName, QDir::toNativeSeparators(profile.folderPath));
    if (index >= 0)
        d->scenes.profiles[index].Name = profile.Name;
}

void KXProfileManager::saveProfileAppIdentifier(const ProfileInformation &profile)
{
    changeListedManifest(profile, [&](QJsonObject &root) {
        // Slots count from 0: applications x and y are written as AppIdentifier0 = x and
        // AppIdentifier1 = y.
        for (int slot = 0; slot < profile.AppIdentifiers.size(); ++slot)
            root.insert(QStringLiteral("AppIdentifier%1").arg(slot), profile.AppIdentifiers.at(slot));
        root.insert(QLatin1String("AppIdentifier"), profile.AppIdentifier);
    });
}

// Takes the scene off the list and drops the bindings of the applications passed in; its files and
// its loaded record are not touched. An unknown device or scene changes nothing.
void KXProfileManager::removeManifestProfileName(const ProfileInformation &profile)
{
    auto found = d->lists.manifestProfileNames.find(profile.DeviceUUID);
    if (found == d->lists.manifestProfileNames.end())
        return;
    const int index = indexIn(*found, profile);
    if (index < 0)
        return;
    found->removeAt(index);
    unregisterBindings(profile);
}

QHash<QString, QList<ProfileInformation>> KXProfileManager::getManifestProfileNameList() const
{
    return d->lists.manifestProfileNames;
}

void KXProfileManager::updateDeviceProfileData(const QString &deviceUUID, const QList<ProfileInformation> &profiles)
{
    d->lists.manifestProfileNames.insert(deviceUUID, profiles);
}

// Reorders the list without gaining or losing a scene: names with no scene are skipped, and scenes
// that no name took follow at the end.
void KXProfileManager::updateOrderdeviceUUIDManifestProfileNameList(const QString &deviceUUID,
                                                                    const QList<QString> &folderNames)
{
    // Each name takes the first scene of that name not taken yet; the rest keep their order.
    // By a table of positions per name, so a long list costs no more than its length.
    const QList<ProfileInformation> listed = d->lists.manifestProfileNames.value(deviceUUID);
    QHash<QString, QList<qsizetype>> positions;
    for (qsizetype i = 0; i < listed.size(); ++i)
        positions[listed.at(i).folderName].append(i);
    QList<bool> taken(listed.size(), false);
    QList<ProfileInformation> ordered;
    ordered.reserve(listed.size());
    for (const QString &name : folderNames) {
        const auto found = positions.find(name);
        if (found == positions.end() || found->isEmpty())
            continue;
        // Taking the position out makes a repeated name reach the next scene of that folder name.
        // With scenes A1, B, A2, where A1 and A2 share the name A, the names A, C, A, A give A1,
        // A2 and then B.
        const qsizetype i = found->takeFirst();
        taken[i] = true;
        ordered.append(listed.at(i));
    }
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (!taken.at(i))
            ordered.append(listed.at(i));
    }
    d->lists.manifestProfileNames.insert(deviceUUID, ordered);
}

// Compares display names exactly, case included, within the scene's device. Folders are not
// compared, so a scene that is listed already finds itself.
bool KXProfileManager::existedProfileName(const ProfileInformation &profile) const
{
    if (profile.Name.isEmpty())
        return false;
    for (const ProfileInformation &listed : d->lists.manifestProfileNames.value(profile.DeviceUUID)) {
        if (listed.Name == profile.Name)
            return true;
    }
    return false;
}

// Gives the scenes in display order without changing the stored list. If the stored names are A,
// B, C and the display order comes back as C, X, A, then B is appended, X finds no scene, and the
// result is C, A, B.
QList<ProfileInformation> KXProfileManager::getProfileInformationList(const QString &deviceUUID)
{
    const QList<ProfileInformation> list = d->lists.manifestProfileNames.value(deviceUUID);
    QList<QString> names;
    for (const ProfileInformation &profile : list)
        names.append(profile.folderName);
    QList<QString> order = Utilities::getDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), deviceUUID, names);
    // Sets and an index rather than searches of the lists: a model with a thousand scenes
    // made this quadratic, and the scene bar asks for it at every start.
    QSet<QString> ordered(order.cbegin(), order.cend());
    for (const QString &name : std::as_const(names)) {
        if (!ordered.contains(name)) {
            ordered.insert(name);
            order.append(name);
        }
    }
    // Where scenes share a folder name the first one listed wins, because the display order holds
    // names and cannot tell their paths apart.
    QHash<QString, qsizetype> firstByFolder;
    firstByFolder.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!firstByFolder.contains(list.at(i).folderName))
            firstByFolder.insert(list.at(i).folderName, i);
    }
    QList<ProfileInformation> result;
    result.reserve(order.size());
    for (const QString &name : std::as_const(order)) {
        const auto found = firstByFolder.constFind(name);
        if (found != firstByFolder.cend())
            result.append(list.at(found.value()));
    }
    return result;
}

// Asking for a serial number also claims scenes: one without a number takes the number asked for,
// in the list and in its manifest. After a call with S1, a later call with S2 no longer gets it.
// An empty number claims nothing and finds the scenes still unclaimed.
QList<ProfileInformation> KXProfileManager::getDeviceSerialNumberProfileNameList(const QString &deviceUUID,
                                                                                 const QString &serialNumber)
{
    QList<ProfileInformation> list = d->lists.manifestProfileNames.value(deviceUUID);
    QList<ProfileInformation> result;
    // A reference into the local copy, so that a claimed number is part of the list put back at
    // the end.
    for (ProfileInformation &profile : list) {
        if (!serialNumber.isEmpty() && profile.DeviceSerialNumber.isEmpty()) {
            profile.DeviceSerialNumber = serialNumber;
            setManifestKey(profile.folderName, profile.folderPath, QStringLiteral("DeviceSerialNumber"), serialNumber,
                           [&](ProfileData &record) { record.DeviceSerialNumber = serialNumber; });
        }
        if (profile.DeviceSerialNumber == serialNumber || profile.sceneCategory == QLatin1String("TrevixProfileTest"))
            result.append(profile);
    }
    d->lists.manifestProfileNames.insert(deviceUUID, list);
    return result;
}

// Sets one manifest key of a scene, loaded or not. For a loaded scene, field then brings the
// matching member of its record in line; for an unloaded one it is not called. The lock covers the
// whole read, change and write.
void KXProfileManager::setManifestKey(const QString &folderName, const QString &folderPath, const QString &key,
                                      const QJsonValue &value, const std::function<void(ProfileData &)> &field)
{
    QMutexLocker locker(&d->scenes.mutex);
    const int index = indexOfLoaded(folderName, QDir::toNativeSeparators(folderPath));
    if (index >= 0) {
        modifyLoadedProfile(folderName, folderPath, "setManifestKey", [&](QJsonObject &root) {
            root.insert(key, value);
            return true;
        });
        const int updated = indexOfLoaded(folderName, QDir::toNativeSeparators(folderPath));
        if (updated >= 0 && field)
            field(d->scenes.profiles[updated]);
        return;
    }
    // A listed scene that is not loaded: change the manifest on disk, keeping its other keys.
    const QString manifestPath = QDir::toNativeSeparators(SceneFolders::manifestPathOf(folderPath));
    if (!QFileInfo::exists(manifestPath))
        return;
    QJsonObject root = readProfile(manifestPath).object();
    root.insert(key, value);
    saveProfile(manifestPath, QJsonDocument(root));
}

void KXProfileManager::saveThemeBackground(const QString &value, const QString &folderName, const QString &folderPath)
{
    setManifestKey(folderName, folderPath, QStringLiteral("ThemeBackground"), value,
                   [&](ProfileData &record) { record.ThemeBackground = value; });
}

void KXProfileManager::saveThemeBackgroundCover(const QString &value, const QString &folderName,
                                                const QString &folderPath)
{
    setManifestKey(folderName, folderPath, QStringLiteral("ThemeBackgroundCover"), value,
                   [&](ProfileData &record) { record.ThemeBackgroundCover = value; });
}

// The angle is stored as given: 370 stays 370, with no reduction to a full turn here.
void KXProfileManager::saveThemeRotateAngle(int angle, const QString &folderName, const QString &folderPath)
{
    setManifestKey(folderName, folderPath, QStringLiteral("ThemeBackgroundRotateAngle"), angle,
                   [&](ProfileData &record) { record.ThemeBackgroundRotateAngle = angle; });
}

// ---- Default names of new scenes

QString KXProfileManager::getNewManifestProfileName(const QString &deviceUUID)
{
    // Names already shown for this device. The name returned is not reserved, so two calls without
    // an insert in between give the same one.
    QSet<QString> taken;
    for (const ProfileInformation &profile : d->lists.manifestProfileNames.value(deviceUUID))
        taken.insert(profile.Name);
    const bool themed = DeviceModelRecords::of(deviceUUID).hasThemeScenes();
    if (themed) {
        const QString first = Utilities::getCurrentLanguageSceneName(QStringLiteral("DefaultTheme"),
                                                                     QStringLiteral("默认主题"));
        if (!taken.contains(first))
            return first;
    }
    const QString word = themed
        ? Utilities::getCurrentLanguageSceneName(QStringLiteral("Theme"), QStringLiteral("主题"))
        : Utilities::getCurrentLanguageSceneName(QStringLiteral("Scene"), QStringLiteral("场景"));
    // The lowest free number wins, so gaps are filled: with 1 and 3 taken the result ends in 2.
    // The loop ends because the set of taken names is finite.
    for (quint64 number = 1;; ++number) {
        const QString candidate = QStringLiteral("%1 %2").arg(word).arg(number);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QList<ProfileInformation> KXProfileManager::registeredApplicationBindings() const
{
    return d->lists.registeredBindings;
}
