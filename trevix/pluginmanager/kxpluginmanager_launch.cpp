// Launch of one plug-in: code file, the four registration values, the process and its record.
#include "pluginmanager/kxpluginmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginserver/kxpluginserver.h"

namespace {

// The code file named by the manifest, trying the suffixes a manifest may leave out.
QString resolveCodePath(const QString &folderPath, const QJsonObject &manifest)
{
    QString relative = manifest.value(QStringLiteral("CodePathMac")).toString();
    if (relative.isEmpty())
        relative = manifest.value(QStringLiteral("CodePath")).toString();
    const QString candidate = QDir::toNativeSeparators(folderPath + QLatin1Char('/') + relative);
    if (QFileInfo::exists(candidate))
        return candidate;
    for (const char *suffix : {".html", ".app", ".js", ".mjs", ".cjs"}) {
        if (QFileInfo::exists(candidate + QLatin1String(suffix)))
            return candidate + QLatin1String(suffix);
    }
    qCritical() << "Can't find the code path file";
    return {};
}

bool isScript(const QString &codePath)
{
    return codePath.endsWith(QLatin1String(".js")) || codePath.endsWith(QLatin1String(".mjs"))
           || codePath.endsWith(QLatin1String(".cjs"));
}

QProcessEnvironment pluginEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString path = environment.value(QStringLiteral("PATH"));
    environment.insert(QStringLiteral("PATH"), path + QDir::listSeparator()
                                                   + QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    return environment;
}

QString pluginIdentifier(const QJsonObject &manifest, const QString &folderPath)
{
    const QString uuid = manifest.value(QStringLiteral("UUID")).toString().trimmed();
    return uuid.isEmpty() ? QFileInfo(folderPath).fileName() : uuid;
}

} // namespace

QString KXPluginManager::nodeProgramFor(const QJsonObject &manifest) const
{
    if (!m_nodeProgram.isEmpty())
        return m_nodeProgram;
    const QString version = manifest.value(QStringLiteral("Nodejs")).toObject().value(QStringLiteral("Version")).toString();
    const QString shipped = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                     + QStringLiteral("/../Helpers/node") + version);
    if (QFileInfo(shipped).isExecutable())
        return shipped;
    // Debian's Node.js is one program for every manifest version.
    const QString system = QStandardPaths::findExecutable(QStringLiteral("node"));
    return system.isEmpty() ? shipped : system;
}

QString KXPluginManager::registrationInfoText(const QString &folderName, const QJsonObject &manifest) const
{
    const QJsonObject info = Utilities::prepareInfo(m_softwareUUID, folderName, manifest,
                                                    KXCoreConfiguration::getDeviceUUIDandSerialNumber());
    QString text = QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
    // The text is also placed inside a quoted script argument of HTML plug-ins.
    text.replace(QLatin1Char('\''), QStringLiteral("\\u0027"));
    return text;
}

QPair<QString, QJsonObject> KXPluginManager::loadPlugin(const QString &folderPath)
{
    const QString folderName = QFileInfo(folderPath).fileName();
    const QJsonObject manifest = Utilities::getManifestJsonData(folderPath);
    if (manifest.isEmpty())
        return {};
    registerManifest(folderPath, manifest);

    const QString codePath = resolveCodePath(folderPath, manifest);
    if (codePath.isEmpty() || !QFileInfo::exists(codePath))
        return {folderName, manifest};

    PluginCode record;
    record.pluginUUID = getPluginUUID();
    record.pluginName = folderName;
    record.pluginPath = folderPath;
    record.codePath = codePath;
    record.manifestUUID = pluginIdentifier(manifest, folderPath);

    const QStringList registration{QStringLiteral("-port"),
                                   QString::number(KXPluginServer::instance()->getServerPort()),
                                   QStringLiteral("-pluginUUID"), record.pluginUUID,
                                   QStringLiteral("-registerEvent"), QStringLiteral("registerPlugin"),
                                   QStringLiteral("-info"), registrationInfoText(folderName, manifest)};
    if (codePath.endsWith(QLatin1String(".html"))) {
        qWarning() << "HTML plug-ins need the embedded browser, which is not available; not started:" << codePath;
        return {folderName, manifest};
    }
    if (isScript(codePath)) {
        QStringList arguments;
        const QString debug = manifest.value(QStringLiteral("Nodejs")).toObject().value(QStringLiteral("Debug")).toString();
        if (!debug.isEmpty())
            arguments << debug;
        arguments << codePath << registration;
        startProcess(record, nodeProgramFor(manifest), arguments, folderPath);
    } else {
        QFile::setPermissions(codePath, QFile::permissions(codePath) | QFileDevice::ExeOwner
                                            | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        startProcess(record, codePath, registration, QFileInfo(codePath).absolutePath());
    }
    setPluginCode(record.pluginUUID, record);
    return {folderName, manifest};
}

void KXPluginManager::startProcess(PluginCode &record, const QString &program, const QStringList &arguments,
                                   const QString &workingFolder)
{
    auto *process = new QProcess;
    process->setProperty("pluginName", record.pluginName);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QProcess> guarded(process);
    connect(process, &QProcess::errorOccurred, this,
            [this, guarded](QProcess::ProcessError error) { onProcessError(guarded, error); });
    process->setWorkingDirectory(workingFolder);
    process->setProcessEnvironment(pluginEnvironment());
    process->start(program, arguments, QIODevice::ReadWrite);
    process->waitForStarted(30000);
    record.process = process;
}

void KXPluginManager::onProcessError(const QPointer<QProcess> &process, QProcess::ProcessError error)
{
    if (error != QProcess::Crashed || m_isClosing || !process)
        return;
    QMutexLocker locker(&releaseMutex);
    PluginCode record = getPluginCode(process);
    if (record.pluginUUID.isEmpty())
        return;
    record.isCrashed = true;
    record.isConnected = false;
    m_pluginCodes.insert(record.pluginUUID, record);
    qCritical().noquote() << QStringLiteral("The plugin '%1' crashed: %2")
                                 .arg(process->property("pluginName").toString(), process->errorString());
}
