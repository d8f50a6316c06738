/*
 * Takes a device's background entries out of its scene manifest or the settings store and deletes
 * the files they named. Both forms walk entryKeys() and note the file names while the entries
 * still exist. Once the change is stored, deleteInside() gets each name and checks it against the
 * folder allowed for that form.
 */
#include "keyimages/devicebackgroundentries.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keyimages/keyimagefiles.h"
#include "scenes/kxprofilemanager.h"

#include <QFileInfo>
#include <QJsonObject>

namespace {

// Skips an empty path, one outside root and one that is no existing file; isFile() is false for a
// folder, so an entry naming a folder deletes nothing.
void deleteInside(const QString &root, const QString &path)
{
    if (!path.isEmpty() && Utilities::isPathInside(root, path) && QFileInfo(path).isFile())
        Utilities::deleteFile(path);
}

} // namespace

const QStringList &DeviceBackgroundEntries::entryKeys()
{
    static const QStringList keys = {
        QStringLiteral("TopPixMap_UI"),    QStringLiteral("TopPixMap_DEV"),    QStringLiteral("TopPixMap_VEDIO_DEV"),
        QStringLiteral("BottomPixMap_UI"), QStringLiteral("BottomPixMap_DEV"), QStringLiteral("BottomPixMap_VEDIO_DEV"),
        QStringLiteral("FullPixMap_UI"),   QStringLiteral("FullPixMap_DEV"),   QStringLiteral("FullPixMap_VEDIO_DEV")};
    return keys;
}

bool DeviceBackgroundEntries::clearSceneForm(const QString &modelKey, const QString &serialNumber)
{
    QString name, folder;
    Utilities::getDeviceConfig(modelKey, name, folder, serialNumber);
    ProfileData scene = KXProfileManager::instance()->getProfileData(name, folder);
    if (scene.manifest.isEmpty() || scene.folderPath.isEmpty())
        return false;
    QJsonObject manifest = scene.manifest.object();
    const QString images = scene.folderPath + QStringLiteral("/Images");
    QStringList files;
    for (const QString &key : entryKeys()) {
        // The name is read before remove(), which would lose it.
        files.append(KeyImageFiles::inImagesFolder(images, manifest.value(key).toString()));
        manifest.remove(key);
    }
    // manifest.object() gave a copy, so the edited object has to be put back before the scene is
    // saved.
    scene.manifest.setObject(manifest);
    // The files go only once the saved manifest no longer names them.
    if (KXProfileManager::instance()->saveProfileData(scene)) {
        for (const QString &file : std::as_const(files))
            deleteInside(images, file);
    }
    return true;
}

void DeviceBackgroundEntries::clearSettingsForm(const QString &modelKey, const QString &serialNumber)
{
    const QString group = modelKey + serialNumber;
    const QString ownData = Utilities::getAppDataLocation();
    QStringList removals;
    QStringList files;
    for (const QString &key : entryKeys()) {
        const QString entry = group + QLatin1Char('/') + key;
        // An entry that is not stored gives the empty default, which deleteInside() skips.
        files.append(Utilities::settingsValue(entry, QString()).toString());
        removals.append(entry);
    }
    // The files go only once the settings no longer name them: a full disk keeps both.
    Utilities::updateSettingsValues(removals, {});
    if (!Utilities::flushSettings())
        return;
    for (const QString &file : std::as_const(files))
        deleteInside(ownData, file);
}
