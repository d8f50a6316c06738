// Default scenes: the edition's first-start set, unpacked in parallel on the global pool, and
// one model's set, one archive after the other, when a device without scenes arrives.
#include "scenes/kxprofilemanager_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/zipmanager.h"
#include "scenes/defaultscenecatalogue.h"
#include "scenes/scenefolders.h"
#include "scenes/sceneunpacker.h"
#include "scenes/zipper/zipextractorbase.h"
#include "scenes/zipper/zipperexception.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>
#include <QWaitCondition>

#include <memory>

namespace {

// What the first-start call and its tasks share: one result slot per archive, and whether the
// call still waits (after that a finished task lists its scene itself, on the store's thread).
struct ExtractionRun
{
    // Guards the three members below; tasks and the waiting call touch them only while holding it,
    // once tasks are running.
    QMutex mutex;
    QWaitCondition finishedOne;
    // A slot stays an empty pair when its archive failed or has not finished. The pair is the
    // other way round from the work items in extractDefaultProfiles, which hold the scene folder
    // first.
    QList<QPair<QString, QString>> results; // (archive copy, scene folder) per work item
    // Counts failed and never started items as well as good ones, because the wait ends when it
    // reaches the number of items.
    int finished = 0;
    // Turns false under the mutex in the same step that copies the results. A finished scene is
    // thus either in that copy or listed by its own task, not both and not neither.
    bool callerWaiting = true;
};

// Unpacks when no other extraction was set. Errors are passed on rather than swallowed, since
// run() takes a normal return as success and would keep the folder.
void defaultExtraction(const QString &archivePath, const QString &folder)
{
    std::unique_ptr<ZipExtractorBase> zipper;
    try {
        zipper = std::make_unique<ZipExtractorBase>(archivePath);
    } catch (const ZipperException &error) {
        qCritical() << "construct ZipExtractorBase failed: " << error.what();
        qCritical() << "zipper_ is null, skip extract";
        throw;
    }
    zipper->extractTo(folder);
}

// Unpacks one archive copy into its scene folder on a pool thread. The copy is removed
// whatever happens; a folder whose unpacking failed is removed with what reached it.
class ZipExtractorRunnable : public QRunnable
{
public:
    ZipExtractorRunnable(int slot, QString archivePath, QString folder, KXProfileManager::DefaultSceneExtraction extract,
                         std::shared_ptr<ExtractionRun> run, QPointer<KXProfileManager> store)
        : m_slot(slot), m_archivePath(std::move(archivePath)), m_folder(std::move(folder)),
          m_extract(std::move(extract)), m_run(std::move(run)), m_store(std::move(store))
    {
        // The pool deletes the task after run(), so nothing may use its pointer once it has been
        // started.
        setAutoDelete(true);
    }

    // Unpacks and cleans up without the lock, so tasks run side by side, and takes the mutex just
    // to report the outcome.
    void run() override
    {
        bool ok = false;
        try {
            m_extract(m_archivePath, m_folder);
            ok = true;
        } catch (const ZipperException &error) {
            qCritical() << error.what();
            qCritical() << "KXProfileManager::extractDefaultProfiles  extract failed: " << m_archivePath << m_folder;
        } catch (...) {
            qCritical() << "ZipExtractorRunnable::run(), something unknown error...";
        }
        // Only the copy's file name is needed from here on: extractSuccessCallback uses the path
        // as a label and does not open the archive.
        Utilities::deleteFile(m_archivePath);
        if (!ok)
            Utilities::deleteFolder(m_folder);
        bool late = false;
        {
            // Writing the slot, raising the count and reading callerWaiting form one step under
            // the lock. If the call gave up just before, late becomes true and the result it did
            // not see is handed over below.
            QMutexLocker locker(&m_run->mutex);
            if (ok)
                m_run->results[m_slot] = {m_archivePath, m_folder};
            ++m_run->finished;
            late = !m_run->callerWaiting;
            // Sent for failures too, as the waiting call has to count them.
            m_run->finishedOne.wakeAll();
        }
        // The call stopped waiting: the scene is listed now rather than lost.
        if (ok && late && m_store) {
            // Local copies, because the queued call may run after the pool has deleted this task
            // and its members.
            const QString archive = m_archivePath;
            const QString folder = m_folder;
            QPointer<KXProfileManager> store = m_store;
            // Queued so that the scene is loaded and listed on the store's own thread instead of
            // this pool thread. The pointer is tested again inside, as the store may be destroyed
            // before the event is handled.
            QMetaObject::invokeMethod(store.data(), [store, archive, folder] {
                if (store)
                    store->extractSuccessCallback(archive, folder);
            }, Qt::QueuedConnection);
        }
    }

private:
    int m_slot;
    QString m_archivePath;
    QString m_folder;
    KXProfileManager::DefaultSceneExtraction m_extract;
    // Shared ownership keeps the mutex and the slots alive for a task that finishes after
    // extractDefaultProfiles has timed out and returned.
    std::shared_ptr<ExtractionRun> m_run;
    QPointer<KXProfileManager> m_store;
};

// The result ends in a separator, which callers rely on when they append an archive name directly.
// Folder "F" and language "en" give ".../defaultData/defaultProfiles/F/en/".
QString candidateFolder(const QString &folder, const QString &language)
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/defaultData/defaultProfiles/")
                                    + folder + QLatin1Char('/') + language + QLatin1Char('/'));
}

} // namespace

QString KXProfileManager::DeviceNameToDevicePathName(QString deviceName)
{
    return DefaultSceneCatalogue::folderForModel(deviceName, KXCoreConfiguration::getSoftwareUUID());
}

// Second choice for a model whose own folder lacks the wanted language: looks up a folder by the
// model's origin type, given the one already tried.
QString KXProfileManager::getDefaultMapDeviceName(QString &modelKey, QString &triedFolder)
{
    return DefaultSceneCatalogue::familyFallbackFolder(int(DeviceDatasheet::getOriginType(modelKey)), triedFolder);
}

// Works in three passes: copy each archive found next to a freshly reserved scene folder, start
// one pool task per copy, then wait for a limited time and list what succeeded. The wait blocks
// the calling thread without running its event loop, so scenes that finish late are listed only
// after control returns there.
void KXProfileManager::extractDefaultProfiles(const QStringList &folders, const QStringList &fileNames)
{
    QList<QPair<QString, QString>> items; // (scene folder, archive copy)
    const QString sceneRoot = Utilities::getTrevixProfilePath();
    QDir().mkpath(sceneRoot);
    for (const QString &folder : folders) {
        for (const QString &fileName : fileNames) {
            const QString candidate = folder + fileName;
            if (!QFileInfo::exists(candidate))
                continue;
            // Creates the scene folder as well as naming it, which is why a failed copy has to
            // delete that folder again.
            const QString name = getNewKXProfileName(QString());
            if (name.isEmpty())
                continue; // never unpacked into the scene root itself
            const QString sceneFolder = sceneRoot + QLatin1Char('/') + name;
            // The copy lies beside its folder: scene folder "S" has "S.zip". Tasks delete the
            // archive they unpack, so they must be given a copy and not the shipped file.
            const QString copy = sceneFolder + QStringLiteral(".zip");
            if (Utilities::copyFileToPath(QFileInfo(candidate).absoluteFilePath(), copy, true))
                items.append({sceneFolder, copy});
            else
                Utilities::deleteFolder(sceneFolder);
        }
    }
    if (items.isEmpty())
        return;

    auto run = std::make_shared<ExtractionRun>();
    // Sized before the first task starts, since each task writes straight to its own index.
    run->results.resize(items.size());
    const DefaultSceneExtraction extract = d->defaults.extraction ? d->defaults.extraction : defaultExtraction;
    int started = 0;
    for (int i = 0; i < items.size(); ++i) {
        const QString folder = QFileInfo(items.at(i).first).absoluteFilePath();
        // An item whose folder cannot be made gets no task, so it is counted as finished here;
        // otherwise the loop below would wait the full time for it.
        if (!QDir().mkpath(QDir::toNativeSeparators(folder))) {
            qWarning() << "KXProfileManager::extractDefaultProfiles Failed to create directory:" << folder;
            Utilities::deleteFile(items.at(i).second);
            QMutexLocker locker(&run->mutex);
            ++run->finished;
            continue;
        }
        qInfo() << "KXProfileManager::extractDefaultProfiles Extracting " << items.at(i).second << " to " << folder;
        QThreadPool::globalInstance()->start(
            new ZipExtractorRunnable(i, items.at(i).second, folder, extract, run, QPointer<KXProfileManager>(this)), 0);
        ++started;
    }

    QList<QPair<QString, QString>> results;
    bool timedOut = false;
    {
        QMutexLocker locker(&run->mutex);
        // One deadline covers the whole set. It is not renewed when a task finishes, so ten
        // archives get no more time than one.
        QDeadlineTimer deadline(d->defaults.timings.extractionWaitMs, Qt::PreciseTimer);
        // Each wake-up means one more task is done, not all of them, so the count is tested again.
        // With three items of which one never started, the count begins at 1 and two finishing
        // tasks bring it to 3.
        while (run->finished < items.size()) {
            if (!run->finishedOne.wait(&run->mutex, deadline)) {
                // Looks at the count once more, as the last task may have finished just when the
                // deadline passed; that is no timeout.
                timedOut = run->finished < items.size();
                break;
            }
        }
        run->callerWaiting = false;
        results = run->results;
    }
    if (timedOut)
        qCritical() << "KXProfileManager::extractDefaultProfiles extract file timeout!";
    // Runs without the lock, so late tasks can still report while scenes are loaded. The order is
    // that of the work items, whichever task finished first; empty slots are skipped.
    for (const auto &[archive, folder] : std::as_const(results)) {
        if (!archive.isEmpty() && !folder.isEmpty())
            extractSuccessCallback(archive, folder);
    }
}

// Turns an unpacked folder into a listed scene, on the store's thread. A folder that does not load
// as a scene is deleted, so it does not stay in the scene root.
void KXProfileManager::extractSuccessCallback(const QString &archivePath, const QString &sceneFolderPath)
{
    Utilities::updateLoadingErrorInfo(QFileInfo(archivePath).fileName());
    ProfileData profile = loadImportedProfile(QFileInfo(sceneFolderPath).fileName());
    if (profile.folderName.isEmpty() || profile.folderPath.isEmpty()) {
        Utilities::deleteFolder(sceneFolderPath);
        return;
    }
    const QJsonObject manifest = profile.manifest.object();
    ProfileInformation summary;
    summary.folderName = profile.folderName;
    summary.folderPath = profile.folderPath;
    summary.DeviceUUID = profile.DeviceUUID;
    summary.DeviceSerialNumber = profile.DeviceSerialNumber;
    // The list entry gets a name checked against the device's other scenes. If it differs from the
    // one in the archive, the manifest has to follow, which the block below does.
    summary.Name = getNewManifestProfileCopyName(profile.DeviceUUID, profile.Name, QString());
    summary.AppIdentifier = manifest.value(QLatin1String("AppIdentifier")).toString();
    // Reads the numbered keys AppIdentifier0, AppIdentifier1 and so on, as many as the summary has
    // places for; an absent key gives an empty string.
    for (int k = 0; k < summary.AppIdentifiers.size(); ++k)
        summary.AppIdentifiers[k] = manifest.value(QStringLiteral("AppIdentifier%1").arg(k)).toString();
    // Rewrites the manifest only after a rename, and renews the cached profile with it so that
    // memory and disk carry the same name.
    if (summary.Name != profile.Name) {
        profile.Name = summary.Name;
        QJsonObject root = manifest;
        root.insert(QLatin1String("AppIdentifier"), summary.AppIdentifier);
        for (int k = 0; k < summary.AppIdentifiers.size(); ++k)
            root.insert(QStringLiteral("AppIdentifier%1").arg(k), summary.AppIdentifiers.at(k));
        root.insert(QLatin1String("Name"), summary.Name);
        profile.manifest = QJsonDocument(root);
        saveProfile(profile.manifestPath, profile.manifest);
        addTemporaryProfileData(profile);
    }
    insertManifestProfileName(summary);
}

// Runs the first-start import once: the flag set at the end stops later calls, even if no archive
// was found or some failed to unpack.
void KXProfileManager::importDefaultProfile()
{
    if (Utilities::isCopyDefaultProfile())
        return;
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QStringList names = DefaultSceneCatalogue::archiveNames(edition, true);
    QStringList folders;
    for (const QString &entry : DefaultSceneCatalogue::firstStartFolders(edition, Utilities::getLanguage(edition))) {
        // Splits a catalogue entry at its first slash: "F/en" gives folder "F" and language "en".
        const QString folder = entry.section(QLatin1Char('/'), 0, 0);
        const QString language = entry.section(QLatin1Char('/'), 1);
        folders.append(candidateFolder(folder, language));
    }
    extractDefaultProfiles(folders, names);
    // Scenes whose unpacking outlasts the wait are still listed when they finish.
    Utilities::alreadyCopyDefaultProfile();
}

// Installs one model's scenes archive by archive. Each wait runs a nested event loop, so other
// events of this thread are handled meanwhile and callers must expect state to change during the
// call. An empty deviceName stands for the current device.
void KXProfileManager::importCurrentDefaultProfile(QString deviceName, QString serialNumber, bool force)
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    QString language = DefaultSceneCatalogue::deviceLanguage(LanguageUtilities::instance()->getLanguageString(), edition);
    // Noted before deviceName is filled in, because the background step at the end must still know
    // whether the caller named a device.
    const bool shownDevice = deviceName.isEmpty();
    if (shownDevice)
        deviceName = Utilities::getCurrentDevice();
    QString folder = DeviceNameToDevicePathName(deviceName);
    // Without force, scenes are installed only after a reset or on the first run. Leaving here
    // also keeps the touch settings below untouched.
    if (!force && !Utilities::isResetCurrentData() && !Utilities::isFirstRun())
        return;
    const QString root = Utilities::defaultProfilesRoot();
    QDir().mkpath(root);
    // The downloader has to be done when it returns: the folder is looked up again right below,
    // and nothing waits for a later arrival.
    if (!QFileInfo(root + folder).isDir()) {
        // The download lands in the default-data tree, never among the scenes; what it holds
        // is unpacked below under the same entry rules as every archive.
        if (d->defaults.downloader)
            d->defaults.downloader(root, folder);
        else
            qInfo() << "importCurrentDefaultProfile" << "no default scenes for" << folder;
    }
    const QStringList names = DefaultSceneCatalogue::archiveNames(edition, false);
    QString folderPath = candidateFolder(folder, language);
    // Falls back to the family's folder, where the language is narrowed to two choices: "zh"
    // stays, anything else, say "de", becomes "en". The variable folder now names the fallback,
    // and the background step at the end uses that value too.
    if (!QFileInfo(folderPath).isDir()) {
        folder = getDefaultMapDeviceName(deviceName, folder);
        language = language == QLatin1String("zh") ? QStringLiteral("zh") : QStringLiteral("en");
        folderPath = candidateFolder(folder, language);
    }

    const QString sceneRoot = Utilities::getTrevixProfilePath();
    QDir().mkpath(sceneRoot);
    for (const QString &fileName : names) {
        const QString archive = folderPath + fileName;
        if (!QFileInfo::exists(archive))
            continue;
        const QString name = getNewKXProfileName(QString());
        if (name.isEmpty())
            continue;
        const QString sceneFolder = sceneRoot + QLatin1Char('/') + name;
        const QString copy = sceneFolder + QStringLiteral(".zip");
        if (!Utilities::copyFileToPath(QFileInfo(archive).absoluteFilePath(), copy, true)) {
            Utilities::deleteFolder(sceneFolder);
            continue;
        }
        // Loop, timer and outcome belong to one archive, and the handlers below hold references to
        // them. The unpacker must therefore be deleted before this pass of the for loop ends.
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(d->defaults.timings.unpackWaitMs);
        // Waiting is left only by one of the two unpacker signals. The timer just ends the loop,
        // so an outcome still Waiting afterwards means the time ran out.
        enum class Outcome { Waiting, Finished, Failed } outcome = Outcome::Waiting;
        connect(&timer, &QTimer::timeout, this, [&loop] {
            if (loop.isRunning())
                loop.quit();
        });
        ZipManager *zip = newSceneUnpacker(this);
        // Set before unPackage, so the limits are in place when the unpacking begins.
        zip->setLimits(ZipManager::packageLimits());
        connect(zip, &ZipManager::unPackageError, this,
                [&loop, &outcome](const QString &archivePath, const QString &reason, const QString &detail) {
                    qWarning() << "importCurrentDefaultProfile" << "cannot unpack" << archivePath << reason << detail;
                    outcome = Outcome::Failed;
                    if (loop.isRunning())
                        loop.quit();
                });
        // The scene is registered within this handler, before the loop is told to quit, so
        // Finished means unpacked and listed, not merely unpacked.
        connect(zip, &ZipManager::unPackageFinish, this,
                [this, &loop, &outcome, sceneFolder, serialNumber](const QString &, const QString &topName) {
                    Utilities::updateLoadingErrorInfo(topName);
                    // An archive that unpacked into something other than a scene (no manifest)
                    // leaves no folder among the scenes, as a failed one does.
                    outcome = registerDefaultScene(sceneFolder, serialNumber) ? Outcome::Finished : Outcome::Failed;
                    if (loop.isRunning())
                        loop.quit();
                });
        zip->unPackage(copy, sceneFolder, QByteArrayLiteral("utf-8"), QString(), false);
        timer.start();
        // A signal may arrive while unPackage is still running. quit() has no effect on a loop
        // that has not started, so entering it then would wait for the timer with the result
        // already known.
        if (outcome == Outcome::Waiting)
            loop.exec();
        timer.stop();
        if (outcome == Outcome::Waiting) {
            // Too late: the unpacking stops here and its folder goes, so no late notification
            // ever reaches a wait that has ended.
            qWarning() << "importCurrentDefaultProfile" << "unpacking timed out:" << archive;
            zip->cancel();
        }
        delete zip; // waits for the worker; no notification follows
        // Covers failure and timeout alike. It comes after the unpacker is deleted, so no worker
        // is still writing into the folder being removed.
        if (outcome != Outcome::Finished)
            Utilities::deleteFolder(sceneFolder);
        Utilities::deleteFile(copy);
    }

    // Clears the reset mark, so the same reset does not let a later call without force install the
    // scenes again. This and the touch settings apply even if no archive was found.
    Utilities::updateResetCurrentDataState(false);
    Utilities::setTouchSlide(true);
    Utilities::setTouchClick(true);
    Utilities::setEnableVibration(true);

    // The type is asked for the folder in use, which may be the family fallback instead of the
    // model's own. Without an applier the background is left alone.
    if (int(DeviceDatasheet::getOriginType(folder)) == 8 && d->defaults.backgroundApplier) {
        // A set resource folder takes precedence; otherwise the Resources folder next to the
        // executable's own is used, as laid out in a macOS application bundle.
        const QString resources = d->defaults.resourceFolder.isEmpty()
            ? QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources")
            : d->defaults.resourceFolder;
        const QString video = QDir::toNativeSeparators(resources + QStringLiteral("/defaultData/defaultProfiles/") + folder
                                                       + QStringLiteral("/default.mp4"));
        // The device the scenes were installed for, not whichever the UI shows; when that is
        // the shown device (the start-up call names no serial number), its serial number.
        d->defaults.backgroundApplier(video, deviceName,
                                      shownDevice && serialNumber.isEmpty() ? Utilities::getCurrentSerialNumber() : serialNumber);
    }
}

// Lists a freshly unpacked scene for one device, much like extractSuccessCallback but bound to a
// serial number. False means the folder holds no loadable scene; nothing is listed then, and the
// caller removes the folder.
bool KXProfileManager::registerDefaultScene(const QString &folderPath, const QString &serialNumber)
{
    ProfileData profile = loadImportedProfile(QFileInfo(folderPath).fileName());
    if (profile.folderName.isEmpty() || profile.folderPath.isEmpty() || profile.manifest.isEmpty())
        return false;
    importOriginalProfile(profile);
    ProfileInformation summary(profile.folderName, profile.folderPath, profile.DeviceUUID, QString(), QString(), QString());
    summary.Name = getNewManifestProfileCopyName(profile.DeviceUUID, profile.Name, QString());
    importVarnokMultiKeyboradProfile(profile, summary);
    summary.DeviceSerialNumber = serialNumber;
    profile.DeviceSerialNumber = serialNumber;
    // Taken once the import steps above have had the profile. Both saves below build on this one
    // object, so the second keeps the changes of the first.
    QJsonObject root = profile.manifest.object();
    summary.AppIdentifier = root.value(QLatin1String("AppIdentifier")).toString();
    summary.NameTag = root.value(QLatin1String("NameTag")).toString();
    // A manifest with a NameTag is listed under the translation of that tag; the name worked out
    // above is handed over along with it.
    if (!summary.NameTag.isEmpty())
        summary.Name = LanguageUtilities::instance()->getTranslation(summary.NameTag, summary.Name, QString());
    for (int k = 0; k < summary.AppIdentifiers.size(); ++k)
        summary.AppIdentifiers[k] = root.value(QStringLiteral("AppIdentifier%1").arg(k)).toString();
    // Writes the new name back to the manifest, so the scene keeps it when it is loaded from disk
    // next time.
    if (summary.Name != profile.Name) {
        profile.Name = summary.Name;
        root.insert(QLatin1String("AppIdentifier"), summary.AppIdentifier);
        for (int k = 0; k < summary.AppIdentifiers.size(); ++k)
            root.insert(QStringLiteral("AppIdentifier%1").arg(k), summary.AppIdentifiers.at(k));
        root.insert(QLatin1String("Name"), summary.Name);
        profile.manifest = QJsonDocument(root);
        saveProfile(profile.manifestPath, profile.manifest);
        addTemporaryProfileData(profile);
    }
    // An empty serial number leaves the manifest's own entry as it came. Otherwise the manifest is
    // saved with the number, which keepOrReplaceScene later compares with the device's; without it
    // the scene would be replaced by a new one.
    if (!serialNumber.isEmpty()) {
        root.insert(QLatin1String("DeviceSerialNumber"), serialNumber);
        profile.manifest = QJsonDocument(root);
        saveProfile(profile.manifestPath, profile.manifest);
        addTemporaryProfileData(profile);
    }
    // Done last, so the list entry appears when the manifest already has its final name and serial
    // number.
    insertManifestProfileName(summary);
    return true;
}

// Sets how long the two imports wait, in milliseconds: extractionWaitMs for the whole first-start
// set, unpackWaitMs for each single archive of a model's set.
void KXProfileManager::setDefaultSceneTimings(const DefaultSceneTimings &timings)
{
    d->defaults.timings = timings;
}

// Replaces the unpacking of the first-start set; an empty function brings back defaultExtraction.
// The function is called on pool threads, several at a time, and has to throw to report a failure.
// The model's set does not use it.
void KXProfileManager::setDefaultSceneExtraction(DefaultSceneExtraction extract)
{
    d->defaults.extraction = std::move(extract);
}

// Called with the default-data root and the folder wanted, when that folder is not there yet. With
// none set, the import logs the gap and goes on to the family fallback.
void KXProfileManager::setSceneFileDownloader(SceneFileDownloader download)
{
    d->defaults.downloader = std::move(download);
}

// Receives the video path, the device and its serial number at the end of
// importCurrentDefaultProfile. The path is not checked for existence there, so the function has to
// cope with an absent file.
void KXProfileManager::setDefaultBackgroundApplier(DefaultBackgroundApplier apply)
{
    d->defaults.backgroundApplier = std::move(apply);
}

// Affects only where the default background video is looked up; the scene archives come from the
// application's data folder. An empty string restores the path relative to the executable.
void KXProfileManager::setResourceFolder(const QString &folder)
{
    d->defaults.resourceFolder = folder;
}
