// The main window's construction: the start phases in their fixed order, the scene
// archives of the download tool, the preload page, the process-wide servers, the scenes,
// the plug-ins and the timers.
#include "mainwindow/trevix.h"
#include "deviceview/deviceviewservices.h"
#include "mainwindow/trevix_p.h"
#include "mainwindow/firstuselibrarycheck.h"

#include "account/kxuser.h"
#include "actionlist/kxactiontreewidget.h"
#include "canvas/deviceadmission.h"
#include "canvas/kxactioncanvaswidget.h"
#include "capture/kxuploaddialog.h"
#include "capture/multimediamodule.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicebar/kxdebugger.h"
#include "edition/customsoftwareinfofetcher.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "kxlibrary/zipmanager.h"
#include "mcp/mcpserver.h"
#include "mainwindow/keypresssocket.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxsystemtrayicon.h"
#include "mainwindow/settingswindowpane.h"
#include "mainwindow/startphaserecovery.h"
#include "mainwindow/starttiming.h"
#include "mainwindow/traypane.h"
#include "mainwindow/windowframepacer.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginmanager/monitorpluginprogresstool.h"
#include "pluginmanager/webenginemodule.h"
#include "pluginmanager/webenginestartup.h"
#include "pluginserver/kxpluginserver.h"
#include "sceneeditor/scenemissingpluginsdialog.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>

#include <memory>
#include <unistd.h>

namespace {

std::function<void(int)> &phaseObserver()
{
    static std::function<void(int)> observer;
    return observer;
}

// The download tool's scene archives come from the shared temporary location, which any
// user can fill: only a folder of ours that nobody else can write is trusted.
bool isTrustedFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid())
        return false;
    for (QString part = QDir::cleanPath(path); !part.isEmpty(); part = QFileInfo(part).absolutePath()) {
        const QFileInfo level(part);
        if (part == QDir::cleanPath(QDir::tempPath()) || level.isRoot())
            break;
        if (level.ownerId() != ::getuid() || level.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
            return false;
    }
    return true;
}

// A scene as the scene bar shows it: the name of its entry in the store's scene list, else the
// name its manifest holds. Empty when neither is there (a folder that is gone).
QString shownSceneName(const QString &folderPath)
{
    const QString wanted = QDir::cleanPath(QDir::fromNativeSeparators(folderPath));
    const QHash<QString, QList<ProfileInformation>> lists = KXProfileManager::instance()->getManifestProfileNameList();
    for (const QList<ProfileInformation> &scenes : lists)
        for (const ProfileInformation &scene : scenes)
            if (!scene.Name.isEmpty() && QDir::cleanPath(QDir::fromNativeSeparators(scene.folderPath)) == wanted)
                return scene.Name;
    if (!QFileInfo::exists(SceneFolders::manifestPathOf(folderPath)))
        return QString();
    return Utilities::getManifestJsonData(folderPath).value(QStringLiteral("Name")).toString();
}

// The missing scene for the user: its name when it is still known, then where it was.
QString missingSceneLabel(const QString &folderPath)
{
    const QString name = shownSceneName(folderPath);
    const QString path = QDir::toNativeSeparators(folderPath);
    return name.isEmpty() ? path : QStringLiteral("\"%1\"\n%2").arg(name, path);
}

} // namespace

void Trevix::setStartPhaseObserver(std::function<void(int)> observer) { phaseObserver() = std::move(observer); }

Trevix::Trevix(QWidget *parent) : QWidget(parent), d(new TrevixPrivate)
{
    d->user = new KXUser(this);
    d->notification = new KXNotificationWidget(this);
    qInfo() << "Init app - begin";
    // The keys' Copy and Paste commands share the window's list of copied keys.
    DeviceViewServices::instance().keyCopyList = [window = QPointer<Trevix>(this)]() -> QList<QMimeData *> * {
        return window ? &window->d->keyClipboard : nullptr;
    };

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    // Keys changed by plug-ins many times a second are painted together, once per frame.
    new WindowFramePacer(this);
    setMinimumSize(CustomSoftwareInfoFetcher::buildMainWindowSize(KXCoreConfiguration::getSoftwareUUID()));
    setWindowTitle(productTitle());
    setWindowIcon(KXSystemTrayIcon::applicationIcon());

    // A restore interrupted between its renames left the user's scenes aside: they are put
    // back before anything below makes the data folders (an empty scene root among them).
    KXProfileManager::recoverInterruptedSceneRestore();
    // A file in place of the scene folder (a sync tool, a user's mistake) is set aside, so
    // that the scenes can be restored into, and made in, a folder again.
    StartPhaseRecovery::repairSceneRoot();
    const int previousPhase = Utilities::getLoadingState();
    StartPhaseRecovery::recover(previousPhase, Utilities::getLoadingErrorInfo());

    enterPhase(1);
    unpackSceneArchives();
    checkRuntimeEnvironment();
    Utilities::updateLoadingErrorInfo(QString());

    createSingletons();

    enterPhase(3);
    loadScenes();
    if (Utilities::isFirstRun())
        Utilities::setFirstRunFinished();

    enterPhase(4);
    loadPlugins();
    Utilities::updateLoadingErrorInfo(QString());

    enterPhase(0);
    qInfo() << "initWidget - start";
    initWidget();
    // The preload page warms the browser up for pages that open later: the first window shows
    // none, so it is made once the window is shown, its phase recorded while it is made.
    // The browser module (Qt WebEngine) is loaded and the engine starts with its profile:
    // after the window, before any page, each in a turn of its own.
    afterFirstShow([] {
        WebEngineModule::instance();
        StartTiming::mark("browser module");
    });
    afterFirstShow([] {
        MultimediaModule::instance();
        StartTiming::mark("multimedia module");
    });
    // Nothing the first window shows needs the MCP server: it listens (and its threads start)
    // once the window is shown, after both modules: the HTTP library is loaded with the
    // server, and a load while a worker maps a module's libraries waits for all of them.
    // A child of the window, so a window made again (tests) frees the port first; the window
    // itself lives as long as the program.
    afterFirstShow([this] { d->mcp = new mcpServer(this); });
    afterFirstShow([] {
        WebEngineStartup::configureDefaultProfile();
        StartTiming::mark("browser profile");
    });
    // Whether every library loaded on first use can be loaded, asked of a copy of the program
    // on a worker: one that cannot is named to the user now, not at its first use.
    if (!FirstUseLibraryCheck::program().isEmpty())
        afterFirstShow([this] { checkFirstUseLibraries(); });
    // A first call that cannot be loaded all the same ends the run as a quit does: what the
    // user changed is written first.
    FirstUseLibraryCheck::setLastWork([window = QPointer<Trevix>(this)] {
        if (window)
            window->flushPendingData();
    });
    if (previousPhase != 2) {
        afterFirstShow([this] {
            enterPhase(2);
            qInfo() << "Load preload html - begin";
            createPreloadPage();
            qInfo() << "Load preload html - end";
            Utilities::updateLoadingErrorInfo(QString());
            enterPhase(0);
        });
    }
    wireSessionKeysAndCommands();
    wireSceneExchange();

    QTimer::singleShot(0, this, &Trevix::createTrayIcon);
    // The daily scene backup, once the event loop runs.
    QTimer::singleShot(0, KXProfileManager::instance(), &KXProfileManager::runDailySceneBackup);
    // The background software update check, once the window is up.
    QTimer::singleShot(250, this, [this] {
        if (d->settings)
            d->settings->withWindow([](KXSetting *setting) { setting->checkForUpdatesInBackground2(2); });
    });

    d->keyPressSocket = new KeyPressSocket(this);
    d->keyPressSocket->setHandler([this](const QString &request) {
        return d->admission ? d->admission->simulateInput(request) : QStringLiteral("error: no device is shown");
    });
    d->keyPressSocket->listen(KeyPressSocket::defaultPath());
    qInfo() << "Init app - end";
}

void Trevix::enterPhase(int phase)
{
    const char *const names[] = {"phase 0 (panes)", "phase 1 (archives)", "phase 2 (preload page)", "phase 3 (scenes)", "phase 4 (plug-ins)"};
    StartTiming::mark(phase >= 0 && phase <= 4 ? names[phase] : "phase");
    d->loadingPhase = phase;
    Utilities::updateLoadingState(phase);
    if (phaseObserver())
        phaseObserver()(phase);
}

void Trevix::GetWH(int &width, int &height) const
{
    width = this->width();
    height = this->height();
}

QString Trevix::getCefBackgroundColor() { return WebEngineStartup::cefBackgroundColor(); }

void Trevix::unpackSceneArchives()
{
    QString temporary = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (temporary.isEmpty())
        temporary = QDir::tempPath();
    const QString source = QDir(temporary).filePath(QStringLiteral("DovrinDownloadToolData/SceneFiles"));
    const QString target = Utilities::defaultProfilesRoot();
    QDir().mkpath(target);
    if (!QFileInfo::exists(source))
        return;
    if (!isTrustedFolder(source)) {
        qWarning().noquote() << "Scene archives left alone: the folder is not ours alone:" << source;
        return;
    }
    auto archives = std::make_shared<QStringList>();
    for (const QFileInfo &file : QDir(source).entryInfoList({QStringLiteral("*.zip")}, QDir::Files | QDir::NoSymLinks, QDir::Unsorted))
        archives->append(file.absoluteFilePath());
    if (archives->isEmpty())
        return;

    // One archive after the other: the manager runs one job at a time.
    auto *zip = new ZipManager(ZipManager::ZipLibraryType(1));
    zip->set7zipLibraryFilePath(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                         + QStringLiteral("/../Frameworks/7z.so")));
    zip->setLimits(ZipManager::packageLimits());
    auto next = std::make_shared<std::function<void()>>();
    *next = [zip, archives, target] {
        if (archives->isEmpty()) {
            zip->deleteLater();
            return;
        }
        zip->unPackage(archives->takeFirst(), target, "utf-8", QString(), true);
    };
    connect(zip, &ZipManager::unPackageFinish, zip, [next] { (*next)(); });
    connect(zip, &ZipManager::unPackageError, zip, [next](const QString &archive, const QString &reason, const QString &detail) {
        qInfo().noquote() << "Unpacking the initial scene archive failed: " + reason + detail + archive;
        (*next)();
    });
    (*next)();
}

void Trevix::createSingletons()
{
    // A theme the account downloaded is installed by the action list, once there is one; the
    // account hears how it ended, so a theme that did not install is never shown as installed.
    connect(
        d->user, &KXUser::sigLoadThemePlugin, this,
        [this](const QString &path, bool removeSource) {
            const QPointer<KXUser> user = d->user;
            const auto finished = [user, path](const QString &installed, const QString &failure) {
                if (user)
                    user->onThemeInstallFinished(path, installed, failure);
            };
            KXActionTreeWidget *list = actionList();
            const bool started = list && list->importThemePlugins(path, removeSource, [finished](const PackageImportResult &result) {
                if (result.outcome == PackageImportResult::Installed)
                    finished(result.pluginsFolder + QLatin1Char('/') + result.name, QString());
                else
                    finished(QString(), result.reason);
            });
            if (!started)
                finished(QString(), list ? LanguageUtilities::text("ThemeImportNotThemePackage", QStringLiteral("it is no theme package"))
                                         : LanguageUtilities::text("ThemeImportNoActionList", QStringLiteral("the action list is not there yet")));
        },
        Qt::DirectConnection);
    // The missing-plug-in check of imported scenes and of the inspector's "View Now" signs in
    // with this account and hands it the products to install.
    SceneMissingPluginsDialog::setAccount(SceneMissingPluginsDialog::accountService());
    qInfo() << "MonitorApplicationsTool - start";
    MonitorApplicationsTool::instance();
    MonitorDisplayFrontApplicationTool::instance();
    MonitorPluginProgressTool::instance();
    qInfo() << "MonitorApplicationsTool - end";
    KXWebsocketServer::instance();
    qInfo() << "KXWebsocketServer - end";
    KXPluginServer::instance();
    qInfo() << "KXPluginServer instance - end";
}

void Trevix::loadScenes()
{
    KXProfileManager *scenes = KXProfileManager::instance();
    connect(scenes, &KXProfileManager::sigSceneBackupRestartRequested, this, &Trevix::restartApp, Qt::QueuedConnection);
    // Before the scenes load: a manifest restored from its backup at start is told too, once
    // the event loop runs.
    connect(scenes, &KXProfileManager::sigProfileRestored, this, &Trevix::onProfileRestored, Qt::QueuedConnection);
    // A data folder moved or copied from elsewhere: the user learns why another scene shows.
    connect(scenes, &KXProfileManager::sigStoredSceneMissing, this, [this](const QString &stored, const QString &shown) {
        // No scene could take its place (the data folder cannot be written): no other is shown.
        const QString shownName = shownSceneName(shown);
        const QString text = shown.isEmpty()
            ? LanguageUtilities::text("StoredSceneMissingNoneMade",
                                      "The scene this device showed was not found in the data folder:\n%1\n\n"
                                      "No other scene could be made in its place: the data folder cannot be written.")
                  .arg(missingSceneLabel(stored))
            : LanguageUtilities::text("StoredSceneMissing",
                                      "The scene this device showed was not found in the data folder:\n%1\n\n"
                                      "It is not there under its folder name either, so the scene \"%2\" is shown.")
                  .arg(missingSceneLabel(stored), shownName.isEmpty() ? QDir::toNativeSeparators(shown) : shownName);
        auto *box = new QMessageBox(QMessageBox::Warning, KXCoreConfiguration::getSoftwareName(), text, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("storedSceneMissing"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    }, Qt::QueuedConnection);
    qInfo() << "KXProfileManager instance - end";
    // A plug-in's preconfigured scene, once unpacked, reaches the scene bar.
    connect(scenes, &KXProfileManager::sigPluginProfileImported, this, &Trevix::onPluginProfileImported);
    // Before any scene is loaded, so that a restore replaces the scene root first.
    scenes->initializeSceneBackups(this);
    scenes->offerEmptyProfilesRecovery(this);

    const QStringList names = scenes->getAllMainKXProfileNames();
    // Every manifest is read and parsed on the thread pool first; the loop below then only
    // lists the scenes from them, in order, on this thread. Their loading (keys, pages,
    // folder scenes) waits for the first show (loadDeferredScenes), except where something
    // looks a scene up before: the store loads it then.
    QStringList folders;
    folders.reserve(names.size());
    for (const QString &name : names)
        folders << QDir::toNativeSeparators(Utilities::getTrevixProfilePath() + QLatin1Char('/') + name);
    scenes->prefetchManifests(folders);
    for (const QString &name : names) {
        Utilities::updateLoadingErrorInfo(name);
        if (phaseObserver())
            phaseObserver()(30); // a scene is being loaded
        ProfileData scene = scenes->deferProfileLoad(name);
        if (scene.folderName.isEmpty())
            scene = scenes->loadProfile(name);
        if (scene.folderName.isEmpty() || scene.folderPath.isEmpty())
            continue;
        ProfileInformation summary(scene.folderName, scene.folderPath, scene.DeviceUUID, scene.Name, QString(),
                                   scene.DeviceSerialNumber);
        // The manifest as the store just read it: reading the file again doubled this loop.
        const QJsonObject manifest =
            scene.manifest.isObject() ? scene.manifest.object() : Utilities::getManifestJsonData(scene.folderPath);
        summary.AppIdentifier = manifest.value(QStringLiteral("AppIdentifier")).toString();
        for (int i = 0; i < 3; ++i)
            summary.AppIdentifiers[i] = manifest.value(QStringLiteral("AppIdentifier%1").arg(i)).toString();
        summary.NameTag = manifest.value(QStringLiteral("NameTag")).toString();
        if (!summary.NameTag.isEmpty())
            summary.Name = LanguageUtilities::instance()->getTranslation(summary.NameTag, summary.Name);
        scenes->insertManifestProfileName(summary);
    }
    scenes->dropPrefetchedManifests();
    installDefaultScenes();
    scenes->loadCurrentProfileData();
    Utilities::updateLoadingErrorInfo(QString());
    if (scenes->hasDeferredScenes())
        afterFirstShow([this] { loadDeferredScenes(); });
}

void Trevix::loadDeferredScenes()
{
    // A slice of a few milliseconds per turn of the event loop, so the window paints and
    // answers meanwhile. Each scene is named in the start marker while it loads, as in
    // phase 3 before the window: a scene that kills the program is set aside at the next start.
    KXProfileManager *scenes = KXProfileManager::instance();
    const bool more = scenes->loadDeferredScenes(8, [](const QString &name) {
        Utilities::updateLoadingState(3);
        Utilities::updateLoadingErrorInfo(name);
    });
    Utilities::updateLoadingErrorInfo(QString());
    Utilities::updateLoadingState(d->loadingPhase);
    if (more)
        QTimer::singleShot(0, this, &Trevix::loadDeferredScenes);
    else
        StartTiming::mark("scenes loaded");
}

void Trevix::loadPlugins()
{
    qInfo() << "init plugins mamnger ~~~~~~~~~~~~~";
    KXPluginManager *plugins = KXPluginManager::instance(LanguageUtilities::instance(), nullptr);
    qInfo() << "init plugins mamnger  end ~~~~~~~~~~~~~";
    if (!plugins)
        return; // released: the application is quitting
    plugins->setSoftwareUUID(KXCoreConfiguration::getSoftwareUUID());
    plugins->setSoftwareCategory(KXCoreConfiguration::getCategory());
    // The manifests are read now (the action list shows them); the programs and pages start
    // once the window is shown (onFirstShow), one after the other.
    plugins->deferLaunches();
    plugins->getPrivatePluginsData();
    plugins->getThirdPartyPluginsData();
}

void Trevix::createTrayIcon()
{
    d->tray = new TrayPane(this);
    d->tray->wire();
}

void Trevix::setPluginProfileImporter(std::function<void(const PluginProfileImport &)> importer)
{
    d->pluginProfileImporter = std::move(importer);
}

void Trevix::setOpenConfirmation(std::function<bool(const QString &what, const QString &from)> confirm)
{
    d->openConfirmation = std::move(confirm);
}

void Trevix::setOpenRequestObserver(std::function<void(const QString &request)> observer)
{
    d->openRequestObserver = std::move(observer);
}

void Trevix::setGlobalCefContext(QObject *context) { d->cefContext = context; }

int Trevix::loadingPhase() const { return d->loadingPhase; }

bool Trevix::preloadPageCreated() const { return d->preloadCreated; }

bool Trevix::deferredStartPending() const
{
    return !d->afterFirstShow.isEmpty() || (d->dataTightening.isValid() && !d->dataTightening.isFinished())
        || (d->iconWriting.isValid() && !d->iconWriting.isFinished())
        || KXProfileManager::instance()->hasDeferredScenes();
}

KXUser *Trevix::user() const { return d->user; }

KXNotificationWidget *Trevix::notificationWidget() const { return d->notification; }

KXSystemTrayIcon *Trevix::trayIcon() const { return d->tray ? d->tray->widget() : nullptr; }

QHBoxLayout *Trevix::windowLayout() const { return d->windowLayout; }

bool Trevix::isMaximizedFlag() const { return d->maximized; }

QRect Trevix::savedGeometry() const { return d->savedGeometry; }

int Trevix::eventCount(const QString &name) const { return d->eventCounters.value(name); }

DeviceAdmission *Trevix::deviceAdmission() const { return d->admission; }

void Trevix::setInfoPacketDelay(int ms) { d->infoPacketDelayMs = ms; }

void Trevix::setModeCommandDelay(int ms) { d->modeCommandDelayMs = ms; }

void Trevix::setClipboardOwnedQuery(std::function<bool()> query) { d->clipboardOwned = std::move(query); }

void Trevix::setSessionTimings(const SessionTimings &timings) { d->sessionTimings = timings; }

Trevix::SessionTimings Trevix::sessionTimings() const { return d->sessionTimings; }

QTimer *Trevix::wakeUpTimer() const { return d->wakeUpTimer; }

QDialog *Trevix::exitDialog() const { return d->exitDialog; }

void Trevix::setTrayAvailableQuery(std::function<bool()> query) { d->trayAvailable = std::move(query); }

void Trevix::setApplicationExit(std::function<void(int)> exit) { d->applicationExit = std::move(exit); }

void Trevix::setRestartStart(std::function<void(const QString &, const QStringList &)> start)
{
    d->restartStart = std::move(start);
}

QWidget *Trevix::iconLibraryWindow() const { return d->iconLibrary; }

KXPropertyAnimationTips *Trevix::animationTips() const { return d->tips; }

QTimer *Trevix::packetRateTimer() const { return d->packetRateTimer; }

KXUploadDialog *Trevix::uploadDialog() const
{
    // Made when first asked for: a start with no upload does not make the dialog.
    // Top-level without parent; the window's destructor releases and deletes it.
    if (!d->uploadDialog)
        d->uploadDialog = new KXUploadDialog();
    return d->uploadDialog;
}

KXDownloadProgressWidget *Trevix::downloadList() const { return d->downloadList; }

QWidget *Trevix::preloadView() const { return d->preloadView; }

mcpServer *Trevix::mcpServerInstance() const { return d->mcp; }

const QList<QMimeData *> &Trevix::keyClipboard() const { return d->keyClipboard; }

bool Trevix::isMultiSelect() const { return d->multiSelect; }

int Trevix::lastCreatedSceneLayout() const { return d->lastCreatedSceneLayout; }

void Trevix::checkFirstUseLibraries()
{
    auto *check = new FirstUseLibraryCheck(this);
    connect(check, &FirstUseLibraryCheck::sigChecked, this, [this, check](const QList<FirstUseLibraryCheck::Missing> &missing) {
        check->deleteLater();
        if (missing.isEmpty())
            return;
        FirstUseLibraryCheck::logMissing(missing);
        FirstUseLibraryCheck::showMissing(missing, this);
    });
    check->start(FirstUseLibraryCheck::program());
}
