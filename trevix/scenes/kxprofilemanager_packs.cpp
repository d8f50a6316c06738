// Scene packs (one scene in several languages) and the test scenes beside the program.
#include "scenes/kxprofilemanager_p.h"

#include "common/languageutilities.h"
#include "kxlibrary/zipmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// Unpacks a scene pack into a staging folder and imports the one scene made for the user's
// language, and also imports the test scenes laid out per device. importScenePack starts the
// unpacking and returns; the rest happens in the two handlers connected to the ZipManager. The
// staging folder lives as long as a shared pointer to it does: the handlers hold it during
// unpacking, then importHeld takes it over for an import that has started. isPackSceneFile decides
// what counts as a scene: the first two suffixes must match exactly, the last two in any case, so
// "KXPROFILE" passes and "TrevixProfile" does not.
bool isPackSceneFile(const QFileInfo &file)
{
    const QString suffix = file.suffix();
    const QString lower = suffix.toLower();
    return suffix == QLatin1String("trevixProfile") || suffix == QLatin1String("gravosdeckProfile")
        || lower == QLatin1String("kxprofile") || lower == QLatin1String("polvekprofile");
}

} // namespace

bool KXProfileManager::isScenePack(const QString &path)
{
    return path.endsWith(QLatin1String(".KXScenePack"), Qt::CaseInsensitive);
}

void KXProfileManager::importScenePack(const QString &path, QSharedPointer<QTemporaryDir> staging)
{
    // A caller that already has a staging folder passes it in, so it stays on disk as long as the
    // import needs it; a null pointer gets a new one.
    if (!staging)
        staging = QSharedPointer<QTemporaryDir>::create();
    if (!staging->isValid()) {
        qWarning() << "Cannot create scene pack staging directory";
        return;
    }
    // Chinese picks "zh" and every other language falls back to "en", so a German user gets the
    // scene from "mac/en".
    const QString language =
        QLocale(LanguageUtilities::instance()->getLanguageString()).language() == QLocale::Chinese ? QStringLiteral("zh")
                                                                                                     : QStringLiteral("en");
    const QString stagingFolder = QDir(staging->path()).filePath(QStringLiteral("extracted"));
    auto *zip = new ZipManager(ZipManager::SevenZipLibrary, this);
    zip->set7zipLibraryFilePath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Frameworks/7z.so")));
    // A pack holds a scene per language: the limits of every package from outside.
    zip->setLimits(ZipManager::packageLimits());
    // Both handlers are connected before unPackage starts, so neither outcome can be missed.
    connect(zip, &ZipManager::unPackageError, this,
            [zip, staging](const QString &archive, const QString &reason, const QString &detail) mutable {
                qWarning() << "Cannot extract scene pack:" << archive << reason << detail;
                zip->deleteLater();
                staging.reset();
            });
    connect(zip, &ZipManager::unPackageFinish, this, [this, zip, staging, stagingFolder, language]() mutable {
        const QDir languageFolder(QDir(stagingFolder).filePath(QStringLiteral("mac/") + language));
        zip->deleteLater();
        QString scene;
        bool several = false;
        // Links are left out, so only real files in the language folder count. The order does not
        // matter, as a second scene file ends the search and nothing is imported.
        for (const QFileInfo &file : languageFolder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::NoSort)) {
            if (!isPackSceneFile(file))
                continue;
            if (!scene.isEmpty()) {
                several = true;
                qWarning() << "Scene pack contains multiple scenes in" << languageFolder.path();
                break;
            }
            scene = file.absoluteFilePath();
        }
        // importHeld is filled only once importProfile has accepted the scene; without that entry
        // the folder could vanish while the worker still reads from it. The second branch skips
        // the case of several scenes, which has already been logged.
        if (!several && !scene.isEmpty() && importProfile(scene))
            d->exchange.importHeld.insert(scene, staging); // the import copies the file on its worker
        else if (!several)
            qWarning() << "Cannot import the selected scene from the scene pack";
        staging.reset();
    });
    zip->unPackage(path, stagingFolder, QByteArrayLiteral("utf-8"), QString(), false);
}

void KXProfileManager::importTestProfile(QString deviceName)
{
    const QString testRoot = d->defaults.testProfilesRoot.isEmpty()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/TestProfiles")
        : d->defaults.testProfilesRoot;
    if (!QFileInfo(testRoot).isDir())
        return;
    const QString folder = QDir::toNativeSeparators(testRoot + QLatin1Char('/') + DeviceNameToDevicePathName(deviceName)
                                                    + QLatin1Char('/'));
    if (!QFileInfo(folder).isDir())
        return;
    // Files are handed over whatever their suffix; importProfile has to sort them out.
    for (const QString &file : QDir(folder).entryList(QDir::Files, QDir::NoSort))
        importProfile(folder + QLatin1Char('/') + file);
}

// An empty folder brings back the default, "TestProfiles" beside the program.
void KXProfileManager::setTestProfilesRoot(const QString &folder)
{
    d->defaults.testProfilesRoot = folder;
}
