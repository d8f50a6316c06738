// Launch of one plug-in: the code file, the four registration values, the hidden page or the
// process, its handlers and its record.
#include "pluginmanager/kxpluginmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "pluginmanager/webenginestartup.h"
#include "pluginmanager/pluginlaunchcontract.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "pluginmanager/pluginserverendpoint.h"

using PluginLaunchContract::Kind;

namespace {

QProcessEnvironment pluginEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString path = environment.value(QStringLiteral("PATH"));
    environment.insert(QStringLiteral("PATH"), path + QDir::listSeparator()
                                                   + QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    return environment;
}

bool isInsideFolder(const QString &folderPath, const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QString folder = QFileInfo(folderPath).canonicalFilePath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QString KXPluginManager::nodeProgramFor(const QJsonObject &manifest) const
{
    if (!m_nodeProgram.isEmpty())
        return m_nodeProgram;
    const QString shipped = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Helpers/node")
                                                     + PluginLaunchContract::nodeVersion(manifest));
    if (QFileInfo(shipped).isExecutable())
        return shipped;
    // Debian's Node.js is one program for every manifest version.
    const QString system = QStandardPaths::findExecutable(QStringLiteral("node"));
    return system.isEmpty() ? shipped : system;
}

QString KXPluginManager::registrationInfoText(const QString &folderName, const QJsonObject &manifest) const
{
    // The devices connected at launch; those that connect later are announced by
    // deviceDidConnect, and at registration the plug-in hears of every open device.
    const QList<QPair<QString, QString>> devices =
        m_pluginDevices ? *m_pluginDevices
                        : (m_connectedDevices ? m_connectedDevices() : QList<QPair<QString, QString>>());
    return PluginLaunchContract::escapedInfoText(Utilities::prepareInfo(softwareUUID(), folderName, manifest, devices));
}

void KXPluginManager::LoadPrivatePlugin(const QString &folderPath)
{
    Utilities::updateLoadingState(4);
    Utilities::updateLoadingErrorInfo(QDir(folderPath).absolutePath());
    const QString folderName = QFileInfo(folderPath).fileName();
    const QJsonObject manifest = Utilities::getManifestJsonData(folderPath);
    if (!manifest.isEmpty()) {
        registerManifest(folderPath, manifest);
        launch(folderName, folderPath, manifest, LaunchKind::Private, PluginCode());
    }
    Utilities::updateLoadingState(0);
    Utilities::updateLoadingErrorInfo(QString());
}

QPair<QString, QJsonObject> KXPluginManager::loadPlugin(const QString &folderPath)
{
    const QString folderName = QFileInfo(folderPath).fileName();
    const QJsonObject manifest = Utilities::getManifestJsonData(folderPath);
    if (manifest.isEmpty())
        return {};
    registerManifest(folderPath, manifest);
    launch(folderName, folderPath, manifest, LaunchKind::Installed, PluginCode());
    return {folderName, manifest};
}

void KXPluginManager::deferLaunches() { m_deferringLaunches = true; }

void KXPluginManager::startDeferredLaunches(int firstDelayMs, int spacingMs)
{
    if (!m_deferringLaunches)
        return;
    if (!m_deferredLaunchTimer) {
        m_deferredLaunchTimer = new QTimer(this);
        m_deferredLaunchTimer->setSingleShot(true);
        connect(m_deferredLaunchTimer, &QTimer::timeout, this, [this, spacingMs] {
            if (m_isClosing)
                return;
            if (m_deferredLaunches.isEmpty()) {
                m_deferringLaunches = false;
                return;
            }
            const DeferredLaunch next = m_deferredLaunches.takeFirst();
            launch(next.folderName, next.folderPath, next.manifest, next.kind, PluginCode(), true);
            m_deferredLaunchTimer->start(spacingMs);
        });
    }
    m_deferredLaunchTimer->start(firstDelayMs);
}

void KXPluginManager::launch(const QString &folderName, const QString &folderPath, const QJsonObject &manifest,
                             LaunchKind kind, const PluginCode &previous, bool now)
{
    // A built-in plug-in without code (the OBS Studio one: its keys are served by the OBS pane
    // inside Trevix) has nothing to start, and nothing has failed; it is loaded as a built-in
    // or, when the user enables it, like an installed one.
    const bool builtIn = kind == LaunchKind::Private || manifest.value(QStringLiteral("PrivateAPI")).toBool(false);
    if (builtIn && !PluginLaunchContract::namesCode(manifest))
        return;
    QString refusal;
    const QString codePath = PluginLaunchContract::resolveCodePath(folderPath, manifest, &refusal);
    if (codePath.isEmpty()) {
        // Said while the plug-in loads, also when its launch would wait.
        qCritical().noquote() << refusal << folderPath;
        return;
    }
    if (m_deferringLaunches && !now && kind != LaunchKind::Restart) {
        // A plug-in loaded again while it waits (an update) waits once, with its new manifest.
        for (DeferredLaunch &waiting : m_deferredLaunches) {
            if (waiting.folderPath == folderPath) {
                waiting = {folderName, folderPath, manifest, kind};
                return;
            }
        }
        m_deferredLaunches.append({folderName, folderPath, manifest, kind});
        return;
    }
    const quint16 port = PluginServerEndpoint::serverPort();
    const QString info = registrationInfoText(folderName, manifest);

    PluginCode record;
    record.pluginUUID = getPluginUUID();
    record.pluginName = folderName;
    record.pluginPath = folderPath;
    record.codePath = QDir::toNativeSeparators(codePath);
    record.manifestUUID = getPluginIdentifier(manifest, folderPath);
    if (kind == LaunchKind::Restart) {
        record.restartCount = previous.restartCount + 1;
        // The page that wakes up is a new instance; it must still hear systemDidWakeUp.
        record.isWakeUp = previous.isWakeUp;
    }
    const QStringList registration = PluginLaunchContract::registrationArguments(port, record.pluginUUID, info);

    switch (PluginLaunchContract::kindOf(codePath)) {
    case Kind::Page:
        startPage(record, manifest, info, port, kind);
        break;
    case Kind::Script: {
        QStringList arguments;
        const QString debug = PluginLaunchContract::nodeDebugOption(manifest);
        const QString askedDebug =
            manifest.value(QStringLiteral("Nodejs")).toObject().value(QStringLiteral("Debug")).toString();
        if (!debug.isEmpty())
            arguments << debug;
        else if (!askedDebug.isEmpty())
            qWarning().noquote() << "Node.js option ignored (only an inspector on 127.0.0.1 is allowed):" << askedDebug
                                 << folderName;
        arguments << codePath << registration;
        startProcess(record, nodeProgramFor(manifest), arguments, folderPath);
        break;
    }
    case Kind::Program:
        if (codePath.endsWith(QLatin1String(".app"))) {
            qWarning().noquote() << "Application bundles do not run on this system; not started:" << codePath;
            break;
        }
        if (manifest.value(QStringLiteral("RunAsAdministrator")).toBool()) {
            if (QSysInfo::productType().contains(QLatin1String("win")))
                break;
            qInfo().noquote() << "RunAsAdministrator: the plugin runs with the user's rights:" << folderName;
        }
        if (kind == LaunchKind::Installed) {
            // Archives lose the execute bit; only the user who installed the plug-in runs it.
            QFile::setPermissions(codePath, QFile::permissions(codePath) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        }
        startProcess(record, codePath, registration, QFileInfo(codePath).absolutePath());
        break;
    }
    setPluginCode(record.pluginUUID, record);
}

void KXPluginManager::startPage(PluginCode &record, const QJsonObject &manifest, const QString &info, quint16 port,
                                LaunchKind kind)
{
    QCefSetting setting;
    setting.backgroundColor = QColor::fromString(WebEngineStartup::cefBackgroundColor());
    // Created empty so that the handlers are in place before the first load starts.
    auto *view = new QtCefViewWidget(QString(), &setting, nullptr);
    view->setPageAttribute(WebPageAttribute::JavascriptEnabled, true);
    view->setPageAttribute(WebPageAttribute::JavascriptCanAccessClipboard, true);
    // The page is the plug-in's process: its clocks, countdowns and polling keep their rate.
    view->keepRunningWhileHidden();
    view->setProperty("pluginName", record.pluginName);
    view->setProperty("jsCommand", PluginLaunchContract::connectScript(manifest, port, record.pluginUUID, info));
    const QPointer<QtCefViewWidget> guarded(view);
    const QString folderPath = record.pluginPath;
    const bool formatted = kind == LaunchKind::Private;
    connect(view, &QtCefViewWidget::sigLoadingChanged, this,
            [guarded, folderPath, formatted](const WebLoading &loading) {
                if (!guarded)
                    return;
                switch (loading.status) {
                case WebLoading::Started:
                    guarded->setLoadStateChangedBeforeCefBrowserCreated(false);
                    break;
                case WebLoading::Succeeded:
                    // Once per finished load of the main frame, and only while it shows the
                    // plug-in's own page: frames and sites it opens never see the id.
                    if (isInsideFolder(folderPath, guarded->url())) {
                        const QString page = QStringLiteral("The page of %1").arg(guarded->property("pluginName").toString());
                        guarded->runJavaScript(guarded->property("jsCommand").toString(), [page](const QVariant &answer) {
                            PluginLaunchContract::logConnectAnswer(page, answer);
                        });
                    }
                    break;
                case WebLoading::Failed: {
                    const QString name = guarded->property("pluginName").toString();
                    if (formatted) {
                        qCritical().noquote()
                            << QStringLiteral("QCefView::loadError, browserId = %1, frameId = %2, isMainFrame = %3, "
                                              "errorCode = %4, errorMsg = %5, failedUrl = %6, %7")
                                   .arg(QString::number(0), QString::number(0), QString::number(1),
                                        QString::number(loading.errorCode), loading.errorString,
                                        loading.url.toString(), name);
                    } else {
                        qCritical() << "QCefView::loadError" << ", browserId:" << 0 << ", frameId:" << 0
                                    << ", isMainFrame:" << true << ", errorCode:" << loading.errorCode
                                    << ", errorMsg:" << loading.errorString << ", failedUrl:"
                                    << loading.url.toString() << ", " << name;
                    }
                    break;
                }
                default:
                    break;
                }
            });
    connect(view, &QtCefViewWidget::sigLoadStarted, this, [guarded] {
        if (guarded)
            guarded->setLoadStateChangedBeforeCefBrowserCreated(false);
    });
    // A local file URL keeps "#", "?" and "%" of folder names as part of the path.
    view->load(QUrl::fromLocalFile(QFileInfo(record.codePath).absoluteFilePath()));
    record.webView = view;
}

void KXPluginManager::startProcess(PluginCode &record, const QString &program, const QStringList &arguments,
                                   const QString &workingFolder)
{
    auto *process = new QProcess;
    process->setProperty("pluginName", record.pluginName);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QProcess> guarded(process);
    // Queued: a start that fails at once is reported after the record is in the table.
    connect(process, &QProcess::errorOccurred, this,
            [this, guarded](QProcess::ProcessError error) { onProcessError(guarded, error); }, Qt::QueuedConnection);
    // Every end by a signal is logged with it, also one that the lost socket's restart hears of
    // first (stopPlugin has the end reported before it stops listening).
    connect(process, &QProcess::finished, this, [guarded](int exitCode, QProcess::ExitStatus status) {
        if (guarded && status == QProcess::CrashExit)
            qCritical().noquote() << QStringLiteral("The plugin '%1' crashed: %2 (%3)")
                                         .arg(guarded->property("pluginName").toString(), guarded->errorString(),
                                              PluginLaunchContract::signalName(exitCode));
    });
    process->setWorkingDirectory(workingFolder);
    process->setProcessEnvironment(pluginEnvironment());
    // A plug-in gets standard input, output and error and nothing else of Trevix: no socket,
    // pipe, shared memory or listening port outlives Trevix in an orphaned plug-in.
    // It keeps Trevix's scheduling priority: a lower one (nice) leaves a woken plug-in waiting
    // behind whatever Trevix's own threads compose next, a key's keyDown for milliseconds.
    // It ends with Trevix, however Trevix ends: a crash of Trevix leaves no plug-in running.
    const long trevix = QCoreApplication::applicationPid();
    process->setChildProcessModifier([trevix] {
        PluginLaunchContract::closeInheritedDescriptors();
        PluginLaunchContract::endWithParent(trevix);
    });
    // Not waited for: the GUI thread goes on with the next plug-in while the starter's thread
    // starts this one, and a program that cannot start is reported by errorOccurred.
    m_processStarter.start(process, program, arguments);
    record.process = process;
}

void KXPluginManager::onProcessError(const QPointer<QProcess> &process, QProcess::ProcessError error)
{
    if ((error != QProcess::Crashed && error != QProcess::FailedToStart) || m_isClosing || !process)
        return;
    m_processStarter.waitUntilBack(process.data());
    std::lock_guard locker(releaseMutex);
    PluginCode record = getPluginCode(process);
    if (record.pluginUUID.isEmpty())
        return;
    record.isCrashed = true;
    record.isConnected = false;
    m_pluginCodes.insert(record.pluginUUID, record);
    if (error == QProcess::FailedToStart) {
        qCritical().noquote() << QStringLiteral("The plugin '%1' FailedToStart: %2")
                                     .arg(process->property("pluginName").toString(), process->errorString());
        return;
    }
    // The crash itself was logged, with its signal, when the process's end was reported.
    // A plug-in with a live socket is restarted when the socket drops; one that crashed
    // before it registered (or after its socket dropped) has no socket left to tell.
    if (!record.webSocket) {
        const QString id = record.pluginUUID;
        QTimer::singleShot(0, this, [this, id] { restartPlugin(id); });
    }
}
